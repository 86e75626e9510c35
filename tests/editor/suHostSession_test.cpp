#include "editor/suHostSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/suProjectEntry.h"
#include "hsFakeHost.h"
#include "hsHostModel.h"
#include "palette/apRGBPalette.h"
#include "platform/fake/suFakePlatform.h"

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
        host = std::make_unique<TFakeHost>(*model);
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
    std::unique_ptr<TFakeHost> host;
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
