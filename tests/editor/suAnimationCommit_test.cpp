#include "editor/suAnimationCommit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/suHostSession.h"
#include "host/suDibCodec.h"
#include "host/suProjectEntry.h"
#include "hsHostModel.h"
#include "palette/apRGBPalette.h"
#include "platform/fake/suFakePlatform.h"
#include "tsScriptedHost.h"

namespace {

constexpr int32_t kFrames = 3;
constexpr int32_t kOpenFrame = 2;

// The commit across an animation through the session, over the in-process
// fake host: three 32 x 2 frames sharing one palette, frame 2 shown and
// edited, the host keeping one palette for all frames or one per frame (the
// parameter). The edit swaps the colours of entries 20..22 with those of
// 23..25, which every frame uses. Each test case gets a world of its own.
struct TCommitWorld {
    explicit TCommitWorld(bool perFrame) {
        options.PalettePerFrame = perFrame;
        model = std::make_unique<THostModel>(options, fakes.Clipboard);
        model->AddTestFrames(kFrames, 32, 2);
        model->SetCurrentFrame(kOpenFrame);
        host = std::make_unique<TScriptedHost>(*model);
        fakes.Network.Server = host.get();
        session = std::make_unique<THostSession>();
        session->IsRemapOn = [this] { return remapOn; };
        session->IsPreviewOn = [this] { return previewOn; };
        session->OnPushFailed = [this] { ++pushFailures; };
        session->Attach(fakes.Platform);
    }

    ~TCommitWorld() { session.reset(); }

    TFakePlatform fakes;
    THostOptions options;
    std::unique_ptr<THostModel> model;
    std::unique_ptr<TScriptedHost> host;
    TRGBPalette working;
    TScopedCurrentProject project;
    TScopedWorkingPalette scopedWorking{working};
    std::unique_ptr<THostSession> session;
    bool remapOn = true;
    // Off, so that a rolled-back commit is not previewed again over the
    // frames it put back.
    bool previewOn = false;
    int pushFailures = 0;
};

class AnimationCommit : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { NewWorld(); }

    void NewWorld() {
        world.reset();
        world = std::make_unique<TCommitWorld>(GetParam());
        progress.clear();
        stopAt = 0;
        Snapshot();
        THostSession& session = *world->session;
        ASSERT_TRUE(session.HostLink->Connect());
        ASSERT_TRUE(session.HostLink->FetchFrame());
        const uint8_t* palette = session.HostLink->Frame.Palette();
        CurrentProject = std::make_unique<TProjectEntry>(1, kFrames);
        CurrentProject->CurrentFrame = kOpenFrame;
        CurrentProject->SetInitialPalette(kOpenFrame, palette);
        CurrentProject->SetCurrentPalette(kOpenFrame, palette);
        world->working.SetPalette(palette);
        ASSERT_TRUE(session.KeepLoadedFrame());
        session.LoadFinished();
        for (int i = 0; i < 3; ++i) {
            std::copy_n(palette + 4 * (20 + i), 4, world->working.Entries() + 4 * (23 + i));
            std::copy_n(palette + 4 * (23 + i), 4, world->working.Entries() + 4 * (20 + i));
        }
        finalPalette.assign(world->working.Entries(), world->working.Entries() + kPaletteBytes);
    }

    void Snapshot() {
        loaded.clear();
        for (int32_t f = 1; f <= kFrames; ++f)
            loaded.push_back(Frame(f));
    }

    // Pixels and palette of a host frame as it holds them now.
    struct TShot {
        std::vector<uint8_t> Pixels;
        std::vector<uint8_t> Palette;
        bool operator==(const TShot& o) const { return Pixels == o.Pixels && Palette == o.Palette; }
    };
    TShot Frame(int32_t f) {
        const TFrameBitmap8& frame = world->model->Frame(f);
        return {{frame.PixelData(), frame.PixelData() + frame.PixelCount()},
                {frame.Palette(), frame.Palette() + kPaletteBytes}};
    }
    // The colours a frame shows, pixel by pixel.
    static std::vector<uint32_t> Look(const TShot& shot) {
        std::vector<uint32_t> look;
        for (uint8_t p : shot.Pixels)
            look.push_back(shot.Palette[4 * p] | shot.Palette[4 * p + 1] << 8 |
                           shot.Palette[4 * p + 2] << 16);
        return look;
    }

    TAnimationCommitOutcome Commit() {
        return world->session->CommitAllFrames(kOpenFrame, kFrames, [this](int32_t k, int32_t n) {
            progress.push_back(std::to_string(k) + "/" + std::to_string(n));
            if (k == stopAt)
                world->session->StopCommit();
        });
    }

    int Count(const std::string& command) const {
        const std::vector<std::string>& commands = world->model->Commands();
        return static_cast<int>(std::count(commands.begin(), commands.end(), command));
    }

    void ExpectAllAsLoaded() {
        for (int32_t f = 1; f <= kFrames; ++f)
            EXPECT_TRUE(Frame(f) == loaded[static_cast<size_t>(f - 1)]) << "frame " << f;
    }

    std::string ScratchPath() const {
        return "C:\\Temp\\kmx" + std::to_string(world->fakes.FileSystem.ScratchFilesMade) + ".tmp";
    }

    std::unique_ptr<TCommitWorld> world;
    std::vector<TShot> loaded;
    std::vector<uint8_t> finalPalette;
    std::vector<std::string> progress;
    int32_t stopAt = 0;
};

// With "Remap" on every frame keeps its look under the final palette, which
// all frames now share; the open frame goes first, the host ends on the
// control panel's frame, and the originals file is gone.
TEST_P(AnimationCommit, RemapKeepsEveryFrameLookAndOnePalette) {
    const TAnimationCommitOutcome outcome = Commit();
    EXPECT_TRUE(outcome.Committed) << outcome.Message;
    for (int32_t f = 1; f <= kFrames; ++f) {
        EXPECT_EQ(Look(Frame(f)), Look(loaded[static_cast<size_t>(f - 1)])) << "frame " << f;
        EXPECT_EQ(Frame(f).Palette, finalPalette) << "frame " << f;
        EXPECT_NE(Frame(f).Pixels, loaded[static_cast<size_t>(f - 1)].Pixels) << "frame " << f;
    }
    EXPECT_EQ(Count("RECEIVEFRAME"), kFrames);
    EXPECT_EQ(world->model->Commands().back(), "GOTOFRAME(2)");
    EXPECT_EQ(world->model->CurrentFrame(), kOpenFrame);
    EXPECT_EQ(progress, (std::vector<std::string>{"1/3", "2/3", "3/3"}));
    EXPECT_EQ(world->fakes.FileSystem.ScratchFilesMade, 1);
    EXPECT_FALSE(world->fakes.FileSystem.Exists(ScratchPath()));
    EXPECT_TRUE(world->fakes.MessageBox.Shown.empty());
    EXPECT_EQ(world->pushFailures, 0);
}

// With "Remap" off the pixels stay and the palette changes; a host that keeps
// one palette has the final palette on every frame after the open frame's
// push, so the other frames need no write.
TEST_P(AnimationCommit, RemapOffChangesOnlyThePalette) {
    world->remapOn = false;
    EXPECT_TRUE(Commit().Committed);
    for (int32_t f = 1; f <= kFrames; ++f) {
        EXPECT_EQ(Frame(f).Pixels, loaded[static_cast<size_t>(f - 1)].Pixels) << "frame " << f;
        EXPECT_EQ(Frame(f).Palette, finalPalette) << "frame " << f;
    }
    EXPECT_EQ(Count("RECEIVEFRAME"), GetParam() ? kFrames : 1);
}

// Every way a commit can stop before its end leaves each frame exactly as
// loaded, the open frame included, and says why, naming the frame.
struct TStopCase {
    const char* name;
    void (*arrange)(THostModel& model, TFakeFileSystem& files, int32_t& stopAt);
    const char* message;
    bool byUser;
};

const TStopCase kStopCases[] = {
    {"frame changed meanwhile",
     [](THostModel& model, TFakeFileSystem&, int32_t&) { model.Frame(3).Palette()[4 * 200] ^= 0xFF; },
     "Frame 3 is no longer the frame the plugin loaded: its size or palette was changed in Quelmar. Every "
     "frame written (frames 2 and 1) was put back as it was loaded.",
     false},
    {"frame resized meanwhile",
     [](THostModel& model, TFakeFileSystem&, int32_t&) { model.Frame(1).SetSize(16, 3); },
     "Frame 1 is no longer the frame the plugin loaded: its size or palette was changed in Quelmar. Every "
     "frame written (frame 2) was put back as it was loaded.",
     false},
    {"refusal at the second frame",
     [](THostModel& model, TFakeFileSystem&, int32_t&) {
         model.Options().RefuseOn = "RECEIVEFRAME";
         model.Options().RefuseOnCount = 2;
     },
     "Could not save frame 1 (ERROR). Every frame written (frames 2 and 1) was put back as it was loaded.",
     false},
    {"Esc at the third frame", [](THostModel&, TFakeFileSystem&, int32_t& stopAt) { stopAt = 3; },
     "Saving the animation was stopped. Every frame written (frames 2 and 1) was put back as it was loaded.",
     true},
    {"full disk", [](THostModel&, TFakeFileSystem& files, int32_t&) { files.FreeBytes = 0; },
     "Could not keep the original of frame 2 in C:\\Temp\\kmx1.tmp (There is not enough space on the disk.). "
     "No frame was changed.",
     false},
};

TEST_P(AnimationCommit, EveryStopRollsBackExactly) {
    for (const TStopCase& c : kStopCases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        c.arrange(*world->model, world->fakes.FileSystem, stopAt);
        Snapshot();
        const TAnimationCommitOutcome outcome = Commit();
        EXPECT_FALSE(outcome.Committed);
        EXPECT_FALSE(outcome.RunEnds);
        EXPECT_TRUE(outcome.AllPutBack);
        EXPECT_EQ(outcome.StoppedByUser, c.byUser);
        EXPECT_EQ(outcome.Message, c.message);
        ExpectAllAsLoaded();
        EXPECT_EQ(world->model->CurrentFrame(), kOpenFrame);
        EXPECT_FALSE(world->fakes.FileSystem.Exists(ScratchPath()));
        EXPECT_EQ(world->pushFailures, 0);
        // The edit is intact: a second OK commits.
        if (c.byUser) {
            stopAt = 0;
            EXPECT_TRUE(Commit().Committed);
        }
    }
}

// A host that dies or ends the conversation at the commit's third push:
// nothing can be put back, and the message names every frame written, the
// frames not put back and the originals file, which is kept and holds them.
TEST_P(AnimationCommit, HostGoneNamesFramesAndKeepsOriginals) {
    for (bool dies : {true, false}) {
        SCOPED_TRACE(dies ? "dies" : "closes");
        NewWorld();
        THostOptions& host = world->model->Options();
        (dies ? host.DieOn : host.CloseOn) = "RECEIVEFRAME";
        (dies ? host.DieOnCount : host.CloseOnCount) = 3;
        const TAnimationCommitOutcome outcome = Commit();
        EXPECT_FALSE(outcome.Committed);
        EXPECT_TRUE(outcome.RunEnds);
        EXPECT_FALSE(outcome.AllPutBack);
        const std::string path = ScratchPath();
        EXPECT_EQ(outcome.Message,
                  "Could not save frame 3 (The DDE-connection to Quelmar was closed.). Frames "
                  "written: 2, 1 and 3. Frames 2, 1 and 3 could not be put back as loaded. "
                  "The originals of frames 2, 1 and 3 (BMP pictures one after another, in that "
                  "order) are kept in " +
                      path + ".");
        const std::string kept = world->fakes.FileSystem.Contents(path);
        ASSERT_FALSE(kept.empty());
        TFrameBitmap8 first;
        const size_t record = kept.size() / 3;
        ASSERT_EQ(DecodeDib(reinterpret_cast<const uint8_t*>(kept.data()) + record + 14, record - 14, first), "");
        EXPECT_EQ(std::vector<uint8_t>(first.PixelData(), first.PixelData() + first.PixelCount()),
                  loaded[0].Pixels);
        EXPECT_EQ(std::vector<uint8_t>(first.Palette(), first.Palette() + kPaletteBytes), loaded[0].Palette);
    }
}

// A host that stops answering a push is given up after a few seconds: the
// run ends, and the frames written are named as not put back.
TEST_P(AnimationCommit, SilentHostIsGivenUp) {
    world->model->Options().NeverReplyTo = "RECEIVEFRAME";
    const TAnimationCommitOutcome outcome = Commit();
    EXPECT_FALSE(outcome.Committed);
    EXPECT_TRUE(outcome.RunEnds);
    EXPECT_EQ(outcome.Message,
              "Quelmar does not answer while frame 2 is saved. Frames written: 2. Frame 2 could "
              "not be put back as loaded. The originals of frame 2 (BMP pictures one after another, in that "
              "order) are kept in " +
                  ScratchPath() + ".");
    EXPECT_EQ(Count("RECEIVEFRAME"), 1);
}

// The animation must stay the one the editor opened: a frame count changed
// before the walk, a frame gone during it (a host that clamps the number it
// is asked for answers with another frame), or a frame added meanwhile stop
// the commit, and every frame written goes back.
TEST_P(AnimationCommit, ChangedAnimationStopsAndRollsBack) {
    struct TCase {
        const char* name;
        std::function<void(THostModel&)> before;
        std::function<void(THostModel&)> atThirdFrame;
        const char* message;
    };
    const TCase cases[] = {
        {"count changed before", [](THostModel& m) { m.RemoveLastFrame(); }, nullptr,
         "The animation changed in the paint program: it has 2 frames now, 3 when the editor opened. No "
         "frame was changed."},
        {"frame gone, clamping host", [](THostModel& m) { m.Options().ClampFrames = true; },
         [](THostModel& m) { m.RemoveLastFrame(); },
         "Quelmar answered with frame 2 when frame 3 was asked for. Every frame written (frames 2 and 1) was "
         "put back as it was loaded."},
        {"frame added", nullptr,
         [](THostModel& m) {
             const TFrameBitmap8& last = m.Frame(m.FrameCount());
             m.AddFrame(last.Width(), last.Height(), last.PixelData(), last.Palette());
         },
         "The animation changed in the paint program: it has 4 frames now, 3 when the editor opened. Every "
         "frame written (frames 2, 1 and 3) was put back as it was loaded."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        if (c.before)
            c.before(*world->model);
        const TAnimationCommitOutcome outcome =
            world->session->CommitAllFrames(kOpenFrame, kFrames, [&](int32_t k, int32_t) {
                if (k == 3 && c.atThirdFrame)
                    c.atThirdFrame(*world->model);
            });
        EXPECT_FALSE(outcome.Committed);
        EXPECT_TRUE(outcome.AllPutBack);
        EXPECT_EQ(outcome.Message, c.message);
        for (int32_t f = 1; f <= std::min(kFrames, world->model->FrameCount()); ++f)
            EXPECT_TRUE(Frame(f) == loaded[static_cast<size_t>(f - 1)]) << "frame " << f;
    }
}

// A restore the host refuses while staying alive leaves that frame in the
// ledger with its kept original: the second OK writes it from there, never
// from what the host holds now, so it ends remapped once.
TEST_P(AnimationCommit, RefusedRestoreThenSecondOk) {
    int receives = 0;
    world->host->Script = [&](const std::string& command, std::string& reply) {
        if (command != "RECEIVEFRAME")
            return false;
        ++receives; // 1 frame 2, 2 frame 1, 3 frame 3 refused; then 3, 1 (refused), 2 put back
        if (receives != 3 && receives != 5)
            return false;
        reply = "ERROR";
        return true;
    };
    const TAnimationCommitOutcome first = Commit();
    EXPECT_FALSE(first.Committed);
    EXPECT_FALSE(first.RunEnds);
    EXPECT_FALSE(first.AllPutBack);
    EXPECT_EQ(first.Message, "Could not save frame 3 (ERROR). Frames written: 2, 1 and 3. Frame 1 could not be put "
                             "back as loaded. The originals of frames 2, 1 and 3 (BMP pictures one after another, "
                             "in that order) are kept in " +
                                 ScratchPath() + ".");
    EXPECT_TRUE(Frame(2) == loaded[1]);
    EXPECT_FALSE(Frame(1) == loaded[0]);

    const TAnimationCommitOutcome second = Commit();
    EXPECT_TRUE(second.Committed) << second.Message;
    for (int32_t f = 1; f <= kFrames; ++f) {
        EXPECT_EQ(Look(Frame(f)), Look(loaded[static_cast<size_t>(f - 1)])) << "frame " << f;
        EXPECT_EQ(Frame(f).Palette, finalPalette) << "frame " << f;
    }
    EXPECT_FALSE(world->fakes.FileSystem.Exists(ScratchPath()));
}

// In the commit across frames a remap that cannot get its resources fails
// the commit for the open frame too, rather than writing it unremapped.
TEST_P(AnimationCommit, FailingRemapOfTheOpenFrameRollsBack) {
    class TFailingNearestIndex : public INearestColorIndex {
    public:
        bool FindNearest(const uint8_t*, const uint32_t*, int, uint8_t*) override { return false; }
    } failing;
    world->session->NearestIndex = &failing;
    const TAnimationCommitOutcome outcome = Commit();
    world->session->NearestIndex = nullptr;
    EXPECT_FALSE(outcome.Committed);
    EXPECT_EQ(outcome.Message,
              "Could not remap colors because of insufficient resources. No frame was changed.");
    ExpectAllAsLoaded();
}

// A frame the user drew on after the preview wrote it stops the commit: it
// is left as made, the frames written go back, and its picture becomes its
// original, so a second OK commits over it.
TEST_P(AnimationCommit, FrameDrawnOnStopsTheCommitAndASecondOkKeepsIt) {
    world->previewOn = true;
    world->session->Preview(); // frame 2 shows the edit
    world->model->Frame(kOpenFrame).PixelData()[0] = 200;
    const TAnimationCommitOutcome first = Commit();
    EXPECT_FALSE(first.Committed);
    EXPECT_EQ(first.Message, "Frame 2 was changed in Quelmar after the plugin wrote it; it is left as you made "
                             "it. No frame was changed.");
    EXPECT_EQ(Frame(kOpenFrame).Pixels[0], 200);
    const TAnimationCommitOutcome second = Commit();
    EXPECT_TRUE(second.Committed) << second.Message;
    EXPECT_EQ(Frame(kOpenFrame).Palette, finalPalette);
}

INSTANTIATE_TEST_SUITE_P(Palettes, AnimationCommit, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("PerFrame") : std::string("OneShared");
                         });

} // namespace
