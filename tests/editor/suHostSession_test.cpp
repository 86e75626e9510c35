#include "editor/suHostSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/suProjectEntry.h"
#include "hsHostModel.h"
#include "palette/apRGBPalette.h"
#include "platform/fake/suFakePlatform.h"
#include "tsScriptedHost.h"

namespace {

const char kHostSilent[] = "Quelmar does not answer. The plugin ends without sending the frame again.";

// The session on its own over the in-process fake host: three 4 x 2 frames,
// frame 2 shown and edited. The window's three answers are plain fields, and
// the project and working palette are set up as the load leaves them.
class HostSession : public ::testing::Test {
protected:
    void SetUp() override {
        model = std::make_unique<THostModel>(options, clipboard);
        model->AddTestFrames(3, 4, 2);
        model->SetCurrentFrame(2);
        host = std::make_unique<TScriptedHost>(*model);
        network.Server = host.get();

        session = std::make_unique<THostSession>();
        session->IsPreviewOn = [this] { return previewOn; };
        session->IsRemapOn = [this] { return remapOn; };
        session->OnPushFailed = [this] { ++pushFailures; };
        session->Attach(platform);
    }

    void TearDown() override {
        session.reset();
    }

    // The load as the window runs it, without the usage walk: the frame is
    // fetched and kept, the project stores its palette and the working palette
    // takes it. Pushes stay held until LoadFinished.
    void Load() {
        ASSERT_TRUE(session->HostLink->Connect());
        ASSERT_TRUE(session->HostLink->FetchFrame());
        const uint8_t* loaded = session->HostLink->Frame.Palette();
        CurrentProject = std::make_unique<TProjectEntry>(1, 3);
        CurrentProject->CurrentFrame = 2;
        CurrentProject->SetInitialPalette(2, loaded);
        CurrentProject->SetCurrentPalette(2, loaded);
        palette.SetPalette(loaded);
        ASSERT_TRUE(session->KeepLoadedFrame());
        loadedPixels = Pixels(model->Frame(2));
        loadedPalette = Palette(model->Frame(2));
    }

    void Loaded() {
        Load();
        session->LoadFinished();
    }

    void ChangeEntry(int index, uint8_t value) {
        std::fill_n(WorkingPalette->Entries() + 4 * index, 3, value);
    }

    void RunFor(uint32_t ms) { loop.RunFor(ms); }

    int Pushes() const {
        const std::vector<std::string>& commands = model->Commands();
        return static_cast<int>(std::count(commands.begin(), commands.end(), "RECEIVEFRAME"));
    }
    uint8_t HostEntry(int index) { return model->Frame(2).Palette()[4 * index]; }
    uint8_t StoredEntry(int index) const { return CurrentProject->GetCurrentPalette(2)->Colors()[4 * index]; }
    static std::vector<uint8_t> Pixels(const TFrameBitmap8& frame) {
        return {frame.PixelData(), frame.PixelData() + frame.PixelCount()};
    }
    static std::vector<uint8_t> Palette(const TFrameBitmap8& frame) {
        return {frame.Palette(), frame.Palette() + kPaletteBytes};
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& shown : messages.Shown)
            out.push_back(shown.Text);
        return out;
    }

    TFakePlatform fakes;
    TFakeEventLoop& loop = fakes.EventLoop;
    TFakeClipboard& clipboard = fakes.Clipboard;
    TFakeMessageBox& messages = fakes.MessageBox;
    TFakeDdeNetwork& network = fakes.Network;
    TPlatform& platform = fakes.Platform;
    THostOptions options;
    std::unique_ptr<THostModel> model;
    std::unique_ptr<TScriptedHost> host;
    TRGBPalette palette;
    std::unique_ptr<THostSession> session;

    bool previewOn = true;
    bool remapOn = false;
    int pushFailures = 0;
    std::vector<uint8_t> loadedPixels;
    std::vector<uint8_t> loadedPalette;

private:
    TScopedCurrentProject m_project;
    TScopedWorkingPalette m_working{palette};
};

// A preview stores the working palette in the project and, with "Preview" on,
// pushes it; with it off only the store happens. The final commit pushes
// regardless, and the restore gives the host its loaded pixels and palette
// back, also after a remapped push.
TEST_F(HostSession, PreviewCommitAndRestore) {
    Loaded();
    remapOn = true;
    ChangeEntry(loadedPixels[0], 0);
    session->Preview();
    EXPECT_EQ(Pushes(), 1);
    EXPECT_EQ(HostEntry(loadedPixels[0]), 0);
    EXPECT_NE(Pixels(model->Frame(2)), loadedPixels);

    previewOn = false;
    ChangeEntry(200, 7);
    session->Preview();
    EXPECT_EQ(Pushes(), 1);
    EXPECT_EQ(StoredEntry(200), 7);
    EXPECT_NE(HostEntry(200), 7);

    EXPECT_TRUE(session->CommitFinalFrame());
    EXPECT_EQ(Pushes(), 2);
    EXPECT_EQ(HostEntry(200), 7);

    session->RestoreLoadedFrame();
    EXPECT_EQ(Pushes(), 3);
    EXPECT_EQ(Pixels(model->Frame(2)), loadedPixels);
    EXPECT_EQ(Palette(model->Frame(2)), loadedPalette);
    EXPECT_EQ(pushFailures, 0);
    EXPECT_TRUE(messages.Shown.empty());
}

// Nothing is pushed during the load. When the walk left the host on another
// frame, previews stay held; the final commit first sends the host back to
// the edited frame, and from then on previews go out without that detour.
TEST_F(HostSession, PushesWaitUntilTheHostIsBackOnTheEditedFrame) {
    Load();
    ChangeEntry(0, 1);
    session->Preview();
    EXPECT_EQ(Pushes(), 0);

    model->SetCurrentFrame(1);
    session->HostLeftEditedFrame(2);
    session->LoadFinished();
    session->Preview();
    EXPECT_EQ(Pushes(), 0);

    EXPECT_TRUE(session->CommitFinalFrame());
    const std::vector<std::string>& commands = model->Commands();
    ASSERT_GE(commands.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(commands.end() - 4, commands.end()),
              (std::vector<std::string>{"GOTOFRAME(2)", "SENDFRAME", "GETCURRENTFRAMENUMBER", "RECEIVEFRAME"}));
    EXPECT_EQ(HostEntry(0), 1);

    const size_t before = commands.size();
    ChangeEntry(0, 2);
    session->Preview();
    EXPECT_EQ(std::vector<std::string>(commands.begin() + static_cast<long>(before), commands.end()),
              (std::vector<std::string>{"SENDFRAME", "GETCURRENTFRAMENUMBER", "RECEIVEFRAME"}));
    EXPECT_EQ(HostEntry(0), 2);
}

// While the plugin stays the active program the frame it wrote is not fetched
// again before the next preview: the user cannot have drawn on it. Once the
// user was in another program it is, and a drawing made there is kept.
TEST_F(HostSession, FrameIsFetchedAgainOnlyAfterTheUserWasElsewhere) {
    Loaded();
    TFakeWindowSystem& windows = fakes.WindowSystem;
    const std::vector<std::string>& commands = model->Commands();
    const auto previewSends = [&](uint8_t value) {
        const size_t before = commands.size();
        ChangeEntry(0, value);
        session->Preview();
        EXPECT_EQ(HostEntry(0), value);
        return std::vector<std::string>(commands.begin() + static_cast<long>(before), commands.end());
    };
    const std::vector<std::string> checked{"SENDFRAME", "GETCURRENTFRAMENUMBER", "RECEIVEFRAME"};
    const std::vector<std::string> trusted{"GETCURRENTFRAMENUMBER", "RECEIVEFRAME"};

    windows.Activate();
    EXPECT_EQ(previewSends(1), checked); // seen in an earlier stretch of activity
    EXPECT_EQ(previewSends(2), trusted);
    EXPECT_EQ(previewSends(3), trusted);

    windows.Leave();
    EXPECT_EQ(previewSends(4), checked); // the user is elsewhere right now
    model->Frame(2).PixelData()[0] = 77;
    windows.Activate();
    const size_t before = commands.size();
    ChangeEntry(0, 5);
    session->Preview();
    EXPECT_EQ(std::vector<std::string>(commands.begin() + static_cast<long>(before), commands.end()),
              (std::vector<std::string>{"SENDFRAME"}));
    EXPECT_EQ(model->Frame(2).PixelData()[0], 77);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Frame 2 was changed in Quelmar after the plugin wrote it; it "
                                                 "is left as you made it."}));
}

// Previews that come due while a push waits send no command of their own; the
// push, once answered, sends one more with the last palette.
TEST_F(HostSession, PreviewDueDuringAPushIsSentWhenItEnds) {
    Loaded();
    model->Options().ReplyDelayMs = 300;
    ChangeEntry(0, 1);
    std::vector<size_t> sentInside;
    for (const uint8_t value : {2, 3}) {
        loop.Post(100u * (value - 1u), [&, value] {
            EXPECT_TRUE(session->PreviewBusy());
            const size_t before = model->Commands().size();
            ChangeEntry(0, value);
            session->Preview();
            sentInside.push_back(model->Commands().size() - before);
        });
    }
    session->Preview();
    EXPECT_EQ(sentInside, (std::vector<size_t>{0, 0}));
    EXPECT_FALSE(session->PreviewBusy());
    EXPECT_EQ(Pushes(), 2);
    EXPECT_EQ(HostEntry(0), 3);
    EXPECT_EQ(StoredEntry(0), 3);
}

// With no push waiting the caller closes at once. A close asked for during a
// push is kept (the last one wins) and carried out once the push ended; the
// preview owed by then is dropped, and the host is no longer watched.
TEST_F(HostSession, CloseDuringAPushIsCarriedOutWhenItEnds) {
    Loaded();
    std::vector<std::string> closes;
    EXPECT_FALSE(session->PutOffClose([&] { closes.push_back("idle"); }));

    model->Options().ReplyDelayMs = 300;
    ChangeEntry(0, 1);
    loop.Post(100, [&] {
        ChangeEntry(0, 2);
        session->Preview();
        EXPECT_TRUE(session->PutOffClose([&] { closes.push_back("first"); }));
    });
    loop.Post(200, [&] {
        const size_t before = model->Commands().size();
        EXPECT_TRUE(session->PutOffClose([&] {
            EXPECT_FALSE(session->PreviewBusy());
            closes.push_back("last");
        }));
        EXPECT_EQ(model->Commands().size(), before);
    });
    session->Preview();
    EXPECT_EQ(closes, (std::vector<std::string>{"last"}));
    EXPECT_EQ(Pushes(), 1);
    EXPECT_EQ(HostEntry(0), 1);
    EXPECT_EQ(StoredEntry(0), 2);
    RunFor(10000);
    EXPECT_TRUE(messages.Shown.empty());
}

// "EXIT" in answer to a push ends the run: the preview owed meanwhile is not
// sent, nor is any later one.
TEST_F(HostSession, ExitDuringAPushSendsNothingMore) {
    Loaded();
    model->Options().ReplyDelayMs = 300;
    // A push is SENDFRAME, GETCURRENTFRAMENUMBER, RECEIVEFRAME: EXIT answers
    // the last.
    model->Options().ExitAfterCommands = static_cast<int>(model->Commands().size()) + 3;
    ChangeEntry(0, 1);
    loop.Post(100, [&] {
        ChangeEntry(0, 2);
        session->Preview();
    });
    session->Preview();
    EXPECT_TRUE(loop.ExitRequested());
    EXPECT_FALSE(session->PreviewBusy());
    ChangeEntry(0, 3);
    session->Preview();
    EXPECT_EQ(Pushes(), 1);
    EXPECT_EQ(StoredEntry(0), 3);
    EXPECT_EQ(pushFailures, 0) << "EXIT ends the run without an error box";
}

// Stepping the host to other frames while the edit applies to all frames
// that share one palette: the preview follows the frame once it held still
// for one check, and each frame shows the edit over its own picture. The
// edit reverses the palette, so with "Remap" every pixel p becomes 255 - p.
class HostSessionFollowing : public HostSession {
protected:
    void SetUp() override {
        HostSession::SetUp();
        session->FollowsHostFrame = [this] { return follows; };
        session->OnPreviewPaused = [this](const std::string& text) { pauses.push_back(text); };
    }

    void LoadAndReverse() {
        Loaded();
        for (int32_t f = 1; f <= 3; ++f)
            loaded.push_back({Pixels(model->Frame(f)), Palette(model->Frame(f))});
        for (int i = 0; i < 256; ++i)
            std::copy_n(loadedPalette.data() + 4 * (255 - i), 3, WorkingPalette->Entries() + 4 * i);
        remapOn = true;
        session->Preview();
    }

    // The host shows another frame, and the watch gets two looks at it.
    void StepHostTo(int32_t frame) {
        model->SetCurrentFrame(frame);
        RunFor(2 * THostSession::kWatchIntervalMs + 10);
    }

    std::vector<uint8_t> Reversed(int32_t frame) const {
        std::vector<uint8_t> pixels = loaded[static_cast<size_t>(frame - 1)].first;
        for (uint8_t& p : pixels)
            p = static_cast<uint8_t>(255 - p);
        return pixels;
    }

    bool AsLoaded(int32_t frame) {
        return Pixels(model->Frame(frame)) == loaded[static_cast<size_t>(frame - 1)].first &&
               Palette(model->Frame(frame)) == loaded[static_cast<size_t>(frame - 1)].second;
    }

    bool follows = true;
    bool armed = false;
    std::vector<std::string> pauses;
    std::vector<std::pair<std::vector<uint8_t>, std::vector<uint8_t>>> loaded;
};

TEST_F(HostSessionFollowing, VisitedFramesPreviewAndCancelPutsEveryFrameBack) {
    LoadAndReverse();
    StepHostTo(3);
    EXPECT_EQ(model->ReceivedOn(), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(Pixels(model->Frame(3)), Reversed(3));
    StepHostTo(1);
    ChangeEntry(100, 1); // a change while elsewhere previews there
    session->Preview();
    EXPECT_EQ(model->ReceivedOn(), (std::vector<int32_t>{2, 3, 1, 1}));
    EXPECT_EQ(Pixels(model->Frame(1)), Reversed(1));

    EXPECT_TRUE(session->RestoreLoadedFrame());
    for (int32_t f = 1; f <= 3; ++f)
        EXPECT_TRUE(AsLoaded(f)) << "frame " << f;
    // Latest first, the open frame last, and the host ends on it.
    EXPECT_EQ(model->ReceivedOn(), (std::vector<int32_t>{2, 3, 1, 1, 1, 3, 2}));
    EXPECT_EQ(model->CurrentFrame(), 2);
    EXPECT_TRUE(messages.Shown.empty());
    EXPECT_EQ(pushFailures, 0);
    EXPECT_TRUE(pauses.empty());
}

// However often and in whatever order frames were previewed, OK writes each
// frame at most once more, from its original: every pixel is its loaded
// pixel remapped once.
TEST_F(HostSessionFollowing, OkWritesEveryFrameOnceFromItsOriginal) {
    LoadAndReverse();
    StepHostTo(3);
    StepHostTo(1);
    StepHostTo(3);
    ChangeEntry(100, 1);
    session->Preview();
    const size_t before = model->ReceivedOn().size();
    EXPECT_TRUE(session->CommitAllFrames(2, 3, nullptr).Committed);
    // The open frame always; frames 1 and 3 hold their final pictures already
    // (the host keeps one palette, and the last change moved none of their
    // pixels), so they are not written again.
    EXPECT_EQ(std::vector<int32_t>(model->ReceivedOn().begin() + static_cast<long>(before), model->ReceivedOn().end()),
              (std::vector<int32_t>{2}));
    for (int32_t f = 1; f <= 3; ++f) {
        EXPECT_EQ(Pixels(model->Frame(f)), Reversed(f)) << "frame " << f;
        EXPECT_EQ(Palette(model->Frame(f)), Palette(model->Frame(2))) << "frame " << f;
    }
    EXPECT_EQ(model->CurrentFrame(), 2);
}

// With palettes of their own (or the edit on the open frame only) nothing is
// pushed while the host shows another frame, and the status line says why;
// OK and Cancel first bring the host back to the open frame.
TEST_F(HostSessionFollowing, ElsewhereWithoutFollowingPausesAndClosesReturnFirst) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        follows = false;
        pauses.clear();
        model->Options().PalettePerFrame = true;
        LoadAndReverse();
        StepHostTo(3);
        ChangeEntry(100, 1);
        session->Preview();
        EXPECT_EQ(model->ReceivedOn(), (std::vector<int32_t>{2}));
        EXPECT_EQ(pauses, (std::vector<std::string>{"Preview paused: the paint program shows frame 3; you are "
                                                     "editing frame 2"}));
        EXPECT_TRUE(AsLoaded(3));
        EXPECT_TRUE(ok ? session->CommitFinalFrame() : session->RestoreLoadedFrame());
        EXPECT_EQ(model->ReceivedOn(), (std::vector<int32_t>{2, 2}));
        EXPECT_EQ(model->CurrentFrame(), 2);
        EXPECT_TRUE(AsLoaded(3));
        EXPECT_EQ(AsLoaded(2), !ok);
        StepHostTo(2); // nothing is paused any more
        EXPECT_EQ(pauses.back(), "");
        TearDown();
        SetUp();
        loaded.clear();
    }
}

// A frame the user drew on after the preview wrote it is not written again
// nor put back: it is left as the user made it and named.
TEST_F(HostSessionFollowing, FrameDrawnOnInTheHostIsLeftAsMade) {
    LoadAndReverse();
    StepHostTo(3);
    model->Frame(3).PixelData()[0] = 77;
    const std::vector<uint8_t> drawn = Pixels(model->Frame(3));
    ChangeEntry(100, 1);
    session->Preview();
    EXPECT_EQ(Pixels(model->Frame(3)), drawn);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Frame 3 was changed in Quelmar after the plugin wrote it; it "
                                                 "is left as you made it."}));
    // Its picture is now its original: the next change previews over it.
    ChangeEntry(101, 1);
    session->Preview();
    EXPECT_EQ(Pixels(model->Frame(3))[0], 255 - 77);

    // Drawn on again, then Cancel: the other frames go back, this one stays.
    model->Frame(3).PixelData()[1] = 78;
    const std::vector<uint8_t> drawnAgain = Pixels(model->Frame(3));
    messages.Shown.clear();
    EXPECT_TRUE(session->RestoreLoadedFrame());
    EXPECT_EQ(Pixels(model->Frame(3)), drawnAgain);
    EXPECT_TRUE(AsLoaded(2));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Frame 3 was changed in Quelmar after the plugin wrote it; it "
                                                 "is left as you made it."}));
}

// With "Apply to all frames" turned off after the preview wrote other frames,
// OK commits the open frame only: the others get their own pixels back first.
TEST_F(HostSessionFollowing, OkOnTheOpenFrameOnlyPutsTheVisitedFramesBack) {
    LoadAndReverse();
    StepHostTo(3);
    follows = false;
    EXPECT_TRUE(session->CommitFinalFrame());
    EXPECT_EQ(model->ReceivedOn(), (std::vector<int32_t>{2, 3, 3, 2}));
    EXPECT_EQ(Pixels(model->Frame(3)), loaded[2].first);
    EXPECT_EQ(Pixels(model->Frame(2)), Reversed(2));
    EXPECT_EQ(model->CurrentFrame(), 2);
}

// A modal dialog opened by a click handled inside the watch's wait keeps the
// watch from returning until the dialog closes; the changes made in the
// dialog are previewed all the same once the watch's answer is in.
TEST_F(HostSessionFollowing, ChangesInADialogOpenedDuringTheWatchArePreviewed) {
    LoadAndReverse();
    bool opened = false;
    size_t receivedInDialog = 0;
    host->OnCommand = [&](const std::string& command) {
        if (command != "GETCURRENTPROJECT" || opened)
            return;
        opened = true;
        loop.Post(0, [&] {
            RunFor(50); // the dialog's own loop: the watch's answer arrives
            ChangeEntry(100, 1);
            session->Preview();
            receivedInDialog = model->ReceivedOn().size();
        });
    };
    RunFor(THostSession::kWatchIntervalMs + 100);
    EXPECT_TRUE(opened);
    EXPECT_EQ(receivedInDialog, 2u);
}

// Another project in the host is never written into: previews pause until
// it comes back, and Cancel keeps the window open meanwhile.
TEST_F(HostSessionFollowing, AnotherProjectIsNeverWrittenInto) {
    LoadAndReverse();
    model->Options().Project = 4;
    RunFor(THostSession::kWatchIntervalMs + 10);
    ChangeEntry(100, 1);
    session->Preview();
    EXPECT_EQ(model->ReceivedOn(), (std::vector<int32_t>{2}));
    EXPECT_EQ(pauses.back(), "Preview paused: the paint program shows another project");
    EXPECT_FALSE(session->RestoreLoadedFrame());
    EXPECT_FALSE(session->CommitFinalFrame());
    EXPECT_EQ(model->ReceivedOn(), (std::vector<int32_t>{2}));
    EXPECT_EQ(Texts().front(), "Quelmar shows another project. Switch back to project 1 first.");

    model->Options().Project = 1;
    RunFor(THostSession::kWatchIntervalMs + 10);
    EXPECT_EQ(model->ReceivedOn(), (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(pauses.back(), "");
}

// The frame a push meant is checked after the clipboard is written: a host
// stepped meanwhile gets no RECEIVEFRAME, and the watch previews on the frame
// it shows once it held still.
TEST_F(HostSessionFollowing, PushNeverLandsOnAFrameItDidNotMean) {
    LoadAndReverse();
    host->OnCommand = [this](const std::string& command) {
        if (command == "GETCURRENTFRAMENUMBER" && armed) {
            model->SetCurrentFrame(3);
            armed = false;
        }
    };
    armed = true;
    ChangeEntry(100, 1);
    session->Preview();
    EXPECT_EQ(model->ReceivedOn(), (std::vector<int32_t>{2}));
    EXPECT_EQ(pushFailures, 0);
    RunFor(2 * THostSession::kWatchIntervalMs + 10);
    EXPECT_EQ(model->ReceivedOn(), (std::vector<int32_t>{2, 3}));
}

// A preview that falls due while the closing push (the final frame on OK, the
// loaded frame on any other close) waits for a slow host is not sent: it
// would be a second command on the link, and its reply would end the closing
// push's wait while the host still takes the preview, leaving it with the
// wrong palette.
class HostSessionClosingPush : public HostSession, public ::testing::WithParamInterface<bool> {};

TEST_P(HostSessionClosingPush, PreviewDueMeanwhileIsNotSent) {
    const bool ok = GetParam();
    Loaded();
    model->Options().ReplyDelayMs = 300;
    ChangeEntry(0, 9);
    loop.Post(20, [&] { session->Preview(); });
    if (ok)
        EXPECT_TRUE(session->CommitFinalFrame());
    else
        session->RestoreLoadedFrame();
    RunFor(1000);
    EXPECT_EQ(Pushes(), 1);
    EXPECT_EQ(HostEntry(0), ok ? 9 : loadedPalette[0]);
    EXPECT_EQ(Pixels(model->Frame(2)), loadedPixels);
}

INSTANTIATE_TEST_SUITE_P(OkAndCancel, HostSessionClosingPush, ::testing::Bool());

} // namespace
