/*
 * Tests TPluginInterface, a DDE client, against a simulated host: a TFakeHost serving a THostModel
 * through the fake network, event loop, clipboard, message box and process starter of
 * TFakePlatform. Each command is sent, the link turns the fake loop until a reply, a closed
 * conversation or an exit arrives, and the reply is parsed into the link's public fields such as
 * CurrentFrame, LastReply, PendingCommand and Succeeded. Frames travel as DIB blocks on the
 * clipboard: SENDFRAME fetches a frame and RECEIVEFRAME pushes one. Tests that need their own
 * timing or a clean state build a separate TFakePlatform and host for each loop pass.
 */
#include "host/suPluginInterface.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/suDibCodec.h"
#include "hsFakeHost.h"
#include "hsHostModel.h"
#include "platform/fake/suFakePlatform.h"

namespace {

const char kConnectError[] = "Could not create DDE-connection to host-application! Quelmar not running.";

class PluginInterface : public ::testing::Test {
protected:
    // The host with three 5 x 3 frames, the second one current.
    void StartHost() {
        // The model copies its settings from options here, so a test sets options before the host
        // starts. Registering the host as the network's server is what lets Connect find it.
        model = std::make_unique<THostModel>(options, clipboard);
        model->AddTestFrames(3, 5, 3);
        model->SetCurrentFrame(2);
        host = std::make_unique<TFakeHost>(*model);
        network.Server = host.get();
    }

    std::unique_ptr<TPluginInterface> NewLink() { return std::make_unique<TPluginInterface>(fakes.Platform); }

    std::unique_ptr<TPluginInterface> ConnectedLink() {
        // The host starts only once, so a second link in the same test joins the same host.
        if (!model)
            StartHost();
        auto link = NewLink();
        EXPECT_TRUE(link->Connect());
        return link;
    }

    // Runs action as soon as the host has carried out a command and before
    // its reply (sent after ReplyDelayMs) arrives.
    void BetweenCommandAndReply(std::function<void()> action) {
        options.ReplyDelayMs = 50;
        StartHost();
        host_action = std::move(action);
    }

    TFakePlatform fakes;
    // These are references into fakes, so a test can drive or inspect each fake directly.
    TFakeEventLoop& loop = fakes.EventLoop;
    TFakeClipboard& clipboard = fakes.Clipboard;
    TFakeMessageBox& messages = fakes.MessageBox;
    TFakeProcessStarter& starter = fakes.ProcessStarter;
    TFakeDdeNetwork& network = fakes.Network;
    THostOptions options;
    std::unique_ptr<THostModel> model;
    std::unique_ptr<TFakeHost> host;
    std::function<void()> host_action;
};

TEST_F(PluginInterface, CommandsOfTheTableAgainstTheHost) {
    // With no file name set, the link reports an empty name through GetCurrentFileName.
    options.FileName = "";
    auto link = ConnectedLink();
    int32_t n = 0;
    bool equal = false;
    std::string name = "x";
    EXPECT_TRUE(link->GetFrameCount(n));
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(link->GetCurrentFrameNumber(n));
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(link->GotoFrame(3));
    EXPECT_EQ(link->CurrentFrame, 3);
    EXPECT_EQ(model->CurrentFrame(), 3);
    // A refused GOTOFRAME leaves CurrentFrame at the parsed -1 and keeps the raw reply in
    // LastReply.
    EXPECT_FALSE(link->GotoFrame(12));
    EXPECT_EQ(link->CurrentFrame, -1);
    EXPECT_EQ(link->LastReply, "-1");
    EXPECT_TRUE(link->GetPalettesEqual(equal));
    EXPECT_TRUE(equal);
    EXPECT_TRUE(link->GetCurrentFileName(name));
    EXPECT_EQ(name, "");
    EXPECT_TRUE(link->GetCurrentFgColor(n));
    EXPECT_EQ(n, 15);
    EXPECT_TRUE(link->GetCurrentProject(n));
    EXPECT_EQ(n, 1);
    // The model logs each command as sent, with its argument in parentheses.
    const std::vector<std::string> sent = {"GETFRAMECOUNT",     "GETCURRENTFRAMENUMBER", "GOTOFRAME(3)",
                                           "GOTOFRAME(12)",     "PALETTESEQUAL",         "GETCURRENTFILENAME",
                                           "GETCURRENTFGCOLOR", "GETCURRENTPROJECT"};
    EXPECT_EQ(model->Commands(), sent);
    // A command that was answered is no longer pending.
    EXPECT_TRUE(link->PendingCommand.empty());
    EXPECT_FALSE(loop.ExitRequested());
}

// The reply is taken the moment it arrives: the wait never sleeps longer than
// 10 ms at a time and ends exactly when the slow host answers.
TEST_F(PluginInterface, WaitTakesTheReplyAsSoonAsItArrives) {
    // A delay of 237 ms is not a multiple of 10. The wait ending at exactly 237 ms shows that it
    // checks for the reply after every short sleep, rather than rounding up to whole sleeps.
    options.ReplyDelayMs = 237;
    auto link = ConnectedLink();
    bool timerRan = false;
    loop.StartTimer(100, [&] { timerRan = true; });
    const uint64_t start = loop.NowMs();
    int32_t n = 0;
    EXPECT_TRUE(link->GetFrameCount(n));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(loop.NowMs() - start, 237u);
    EXPECT_LE(loop.LongestWaitMs(), 10u);
    EXPECT_TRUE(timerRan) << "messages are handled during the wait";
}

TEST_F(PluginInterface, NoticesAreReadAgainstThePendingCommand) {
    // The host never answers GETFRAMECOUNT, so notices are the only text that can reach the link
    // as a reply to it.
    options.NeverReplyTo = "GETFRAMECOUNT";
    auto link = ConnectedLink();
    host->SendNotice("42");
    // With no command pending, notice "42" lands in LastReply but sets no field and is not a
    // success.
    loop.ProcessMessages();
    EXPECT_EQ(link->LastReply, "42");
    EXPECT_FALSE(link->Succeeded);
    EXPECT_EQ(link->FrameCount, 0);

    // This notice arrives 30 ms in, while GETFRAMECOUNT waits, and is taken as its reply. CR and
    // LF show up as two blanks in LastReply.
    host->SendNotice("15\r\n", 30);
    int32_t n = 0;
    EXPECT_TRUE(link->GetFrameCount(n));
    EXPECT_EQ(n, 15);
    EXPECT_EQ(link->LastReply, "15  ");

    // A notice already waiting when the command goes out is its reply.
    options.NeverReplyTo.clear();
    // The model keeps its own copy of the options, so both copies are cleared.
    model->Options().NeverReplyTo.clear();
    host->SendNotice("7");
    EXPECT_TRUE(link->GetCurrentFrameNumber(n));
    EXPECT_EQ(n, 7);
    loop.Run();
    // The host's own reply "2" arrives after the command was already answered by the queued
    // notice. It is read against no pending command, so CurrentFrame keeps 7.
    EXPECT_EQ(link->LastReply, "2");
    EXPECT_EQ(link->CurrentFrame, 7);
}

TEST_F(PluginInterface, EmptyReplySucceedsAndKeepsThePendingCommand) {
    options.NeverReplyTo = "GETFRAMECOUNT";
    auto link = ConnectedLink();
    // After an empty reply, the command stays pending and FrameCount keeps the value set here.
    link->FrameCount = 9;
    host->SendNotice("", 5);
    int32_t n = 0;
    EXPECT_TRUE(link->GetFrameCount(n));
    EXPECT_EQ(n, 9);
    EXPECT_EQ(link->PendingCommand, "GETFRAMECOUNT");
}

// "EXIT" ends the program at the next turn of the message loop: the command
// it answered is parsed and its caller finishes, but nothing later runs.
TEST_F(PluginInterface, ExitInAnyCaseEndsTheProgramAfterTheCommand) {
    for (const char* exitText : {"EXIT", "exit", "Exit"}) {
        TFakePlatform run;
        TFakeEventLoop& runLoop = run.EventLoop;
        THostOptions runOptions;
        runOptions.NeverReplyTo = "GETFRAMECOUNT";
        THostModel runModel(runOptions, run.Clipboard);
        runModel.AddTestFrames(1, 4, 4);
        TFakeHost runHost(runModel);
        run.Network.Server = &runHost;
        TPluginInterface link(run.Platform);
        ASSERT_TRUE(link.Connect());

        bool finished = false;
        bool later = false;
        int32_t n = 0;
        bool ok = false;
        // At 10 ms the callback sends GETFRAMECOUNT, and the exit notice at 20 ms answers it. The
        // call returns success with n = -1, the callback finishes, and the loop then ends before
        // the job posted at 500 ms.
        runLoop.Post(10, [&] {
            runHost.SendNotice(exitText, 20);
            ok = link.GetFrameCount(n);
            finished = true;
        });
        runLoop.Post(500, [&] { later = true; });
        runLoop.Run();
        EXPECT_TRUE(runLoop.ExitRequested()) << exitText;
        EXPECT_TRUE(finished) << exitText;
        EXPECT_TRUE(ok) << exitText;
        EXPECT_EQ(n, -1) << exitText;
        EXPECT_FALSE(later) << exitText;
        EXPECT_EQ(runModel.ReceivedFrames(), 0);
    }
}

TEST_F(PluginInterface, HostExitAfterNthCommandIsTheReply) {
    // The host replies EXIT to its second command. GotoFrame(2) fails because "EXIT" is not 2, and
    // the loop is asked to exit.
    options.ExitAfterCommands = 2;
    auto link = ConnectedLink();
    EXPECT_TRUE(link->GotoFrame(1));
    EXPECT_FALSE(loop.ExitRequested());
    EXPECT_FALSE(link->GotoFrame(2));
    EXPECT_EQ(link->LastReply, "EXIT");
    EXPECT_TRUE(loop.ExitRequested());
}

// Announced or only seen by polling, a closed conversation ends the wait as a
// failure and every later command fails at once, without waiting.
TEST_F(PluginInterface, HostClosingTheConversationFailsTheWaitAndLaterCommands) {
    // announce picks whether the host announces the close or the link has to find it by polling.
    for (bool announce : {true, false}) {
        TFakePlatform run;
        TFakeEventLoop& runLoop = run.EventLoop;
        THostOptions runOptions;
        runOptions.CloseAfterCommands = 2;
        runOptions.ReplyDelayMs = 30;
        THostModel runModel(runOptions, run.Clipboard);
        runModel.AddTestFrames(2, 4, 4);
        TFakeHost runHost(runModel);
        runHost.AnnounceClose = announce;
        run.Network.Server = &runHost;
        TPluginInterface link(run.Platform);
        ASSERT_TRUE(link.Connect());
        int32_t n = 0;
        EXPECT_TRUE(link.GetFrameCount(n));
        EXPECT_FALSE(link.GetCurrentFrameNumber(n)) << announce;
        EXPECT_TRUE(link.Done);
        EXPECT_EQ(link.PendingCommand, "GETCURRENTFRAMENUMBER");
        EXPECT_EQ(link.LastReply, kErrorConnectionClosed);
        link.LastReply.clear();
        // The wait count and the clock are recorded, to prove that the later commands fail without
        // waiting at all.
        const int waits = runLoop.WaitCount();
        const uint64_t now = runLoop.NowMs();
        EXPECT_FALSE(link.GotoFrame(1));
        EXPECT_EQ(link.LastReply, kErrorConnectionClosed);
        EXPECT_FALSE(link.PushFrame()) << "the clipboard write works, the command cannot go out";
        EXPECT_EQ(link.LastReply, kErrorConnectionClosed);
        EXPECT_FALSE(link.FetchFrame());
        EXPECT_EQ(runLoop.WaitCount(), waits);
        EXPECT_EQ(runLoop.NowMs(), now);
        // Only the two commands sent before the close reached the host.
        EXPECT_EQ(runModel.Commands().size(), 2u);
    }
}

TEST_F(PluginInterface, NoHostShowsTheMessageOnceTriesToStartItOnceAndFailsCommandsAtOnce) {
    auto link = NewLink();
    // Nothing serves the network, so Connect shows one error box, asks the process starter to
    // start the host once, and still fails.
    EXPECT_FALSE(link->Connect());
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Text, kConnectError);
    EXPECT_EQ(messages.Shown[0].Icon, TMessageIcon::Error);
    EXPECT_EQ(starter.Started, std::vector<std::string>{"vostrel"});
    int32_t n = 0;
    EXPECT_FALSE(link->GetFrameCount(n));
    EXPECT_FALSE(link->PushFrame());
    EXPECT_EQ(link->LastReply, "") << "no host ever answered: the load's box ends in \"()\"";
    EXPECT_EQ(loop.WaitCount(), 0);
    EXPECT_EQ(loop.NowMs(), 0u);

    // When the link setup fails after the connection itself, each of the two failed steps shows
    // its own message.
    network.SetLinkFails = true;
    messages.Shown.clear();
    EXPECT_FALSE(NewLink()->Connect());
    EXPECT_EQ(messages.Shown.size(), 2u) << "one message per failed step";
}

TEST_F(PluginInterface, StartingTheHostLetsTheSecondAttemptConnect) {
    // Starting the host builds it, so the attempt after the start connects without showing any
    // message.
    starter.OnStart = [this](const std::string&) {
        StartHost();
        return true;
    };
    auto link = NewLink();
    EXPECT_TRUE(link->Connect());
    EXPECT_TRUE(messages.Shown.empty());
    EXPECT_EQ(starter.Started.size(), 1u);
    int32_t n = 0;
    EXPECT_TRUE(link->GetFrameCount(n));
    EXPECT_EQ(n, 3);
}

TEST_F(PluginInterface, RefusedAdviseLinkFailsConnect) {
    // The host refuses the advise link, so Connect fails and no conversation stays open, and later
    // commands never reach the model.
    options.RefuseAdvise = true;
    StartHost();
    auto link = NewLink();
    EXPECT_FALSE(link->Connect());
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Text, kConnectError);
    EXPECT_EQ(host->Conversations(), 0);
    int32_t n = 0;
    EXPECT_FALSE(link->GetFrameCount(n));
    EXPECT_TRUE(model->Commands().empty());
}

TEST_F(PluginInterface, TwoLinksToOneHostEachGetTheirOwnReplies) {
    auto first = ConnectedLink();
    auto second = ConnectedLink();
    // Each link reads only its own replies: the first link's GetCurrentFrameNumber sees the move
    // made by the second link, and the second link's CurrentFrame is untouched by the first link's
    // reply.
    EXPECT_TRUE(second->GotoFrame(1));
    int32_t n = 0;
    EXPECT_TRUE(first->GetCurrentFrameNumber(n));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(second->CurrentFrame, 1);
    EXPECT_EQ(host->Conversations(), 2);
}

// The usage walk's situation against a host whose reply item every advise
// link sees: the walking link gets each of its replies, the idle main link
// reads every change as a reply to nothing, and its next command gets its own
// reply. With an item per conversation the main link sees none of the walk.
TEST_F(PluginInterface, WalkOnASecondLinkWithTheItemSharedOrNot) {
    for (const bool perConversation : {false, true}) {
        SCOPED_TRACE(perConversation ? "item per conversation" : "one item");
        options.ItemPerConversation = perConversation;
        options.ReplyDelayMs = 3;
        model = std::make_unique<THostModel>(options, clipboard);
        model->AddTestFrames(100, 5, 3);
        host = std::make_unique<TFakeHost>(*model);
        network.Server = host.get();
        auto main = ConnectedLink();
        auto walker = ConnectedLink();
        for (int32_t frame = 1; frame <= 100; ++frame) {
            ASSERT_TRUE(walker->GotoFrame(frame)) << frame;
            ASSERT_EQ(walker->CurrentFrame, frame);
            ASSERT_TRUE(walker->FetchFrame()) << frame;
            ASSERT_EQ(walker->CurrentFrame, frame);
            // With one shared item, main reads every walk reply, which is the frame number for
            // both GOTOFRAME and SENDFRAME. It has nothing pending, so its CurrentFrame stays 0.
            ASSERT_EQ(main->LastReply, perConversation ? "" : std::to_string(frame));
        }
        EXPECT_TRUE(main->PendingCommand.empty());
        EXPECT_EQ(main->CurrentFrame, 0);
        // Closing the walker's conversation leaves main alone on the host before its own command.
        walker.reset();
        EXPECT_TRUE(main->GotoFrame(7));
        EXPECT_EQ(main->CurrentFrame, 7);
        EXPECT_EQ(main->LastReply, "7");
    }
}

TEST_F(PluginInterface, FetchAndPushCarryTheFrameBothWays) {
    // A folder named from the steady clock, so runs do not collide. The host writes each frame it
    // receives into it.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("kx_dump_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    options.DumpFolder = folder.string();
    auto link = ConnectedLink();
    ASSERT_TRUE(link->FetchFrame());
    EXPECT_EQ(link->LastReply, "");
    // FetchFrame leaves LastReply empty on success, and the SENDFRAME reply sets CurrentFrame to
    // the host's current frame, 2.
    EXPECT_EQ(link->CurrentFrame, 2);
    TFrameBitmap8& hostFrame = model->Frame(2);
    ASSERT_EQ(link->Frame.Width(), 5);
    ASSERT_EQ(link->Frame.Height(), 3);
    EXPECT_EQ(0, std::memcmp(link->Frame.PixelData(), hostFrame.PixelData(), 15));
    EXPECT_EQ(0, std::memcmp(link->Frame.Palette(), hostFrame.Palette(), 1024));

    // The pushed frame replaces the host's frame, so changes to both a pixel and a palette entry
    // must show up there.
    link->Frame.PixelData()[0] = 200;
    link->Frame.Palette()[4 * 200] = 1;
    ASSERT_TRUE(link->PushFrame());
    EXPECT_EQ(model->ReceivedFrames(), 1);
    EXPECT_EQ(hostFrame.PixelData()[0], 200);
    EXPECT_EQ(hostFrame.Palette()[4 * 200], 1);
    EXPECT_EQ(0, std::memcmp(link->Frame.PixelData(), hostFrame.PixelData(), 15));

    // The dump file is a 14-byte file header followed by the DIB block.
    EXPECT_EQ(std::filesystem::file_size(folder / "received_0001.bmp"), 14u + DibBlockSize(5, 3));
    std::filesystem::remove_all(folder);
}

TEST_F(PluginInterface, FailedSendFrameReplyLeavesTheClipboardUnread) {
    options.HoldClipboard = true;
    auto link = ConnectedLink();
    TFrameBitmap8 other;
    other.SetSize(2, 2);
    std::vector<uint8_t> block(DibBlockSize(2, 2));
    EncodeDib(other, block.data());
    clipboard.Put(kClipboardFormatDib, block);
    EXPECT_FALSE(link->FetchFrame());
    EXPECT_EQ(link->LastReply, "-1");
    EXPECT_EQ(clipboard.Reads, 0);
    // The frame keeps its starting width of 4 because the clipboard was never read.
    EXPECT_EQ(link->Frame.Width(), 4);
}

// Whatever goes wrong with the clipboard between the host's SENDFRAME and
// its reply, the fetch fails with its message and the frame stays as it was.
TEST_F(PluginInterface, FetchFailuresReportTheirMessageAndKeepTheFrame) {
    struct TCase {
        const char* Name;
        std::function<void(TFakeClipboard&)> Spoil;
        const char* Error;
    };
    const TCase cases[] = {
        {"held open", [](TFakeClipboard& c) { c.HeldOpenByOther = true; }, "Cannot open clipboard"},
        {"emptied", [](TFakeClipboard& c) { c.Content.clear(); }, "Error while receiving image data!"},
        {"cannot lock", [](TFakeClipboard& c) { c.FailLock = true; }, "Not enough memory available!"},
        {"24 bits", [](TFakeClipboard& c) { c.Content[kClipboardFormatDib][14] = 24; },
         "Not a 256 color image!"},
        {"truncated", [](TFakeClipboard& c) { c.Content[kClipboardFormatDib].resize(1064); },
         kErrorDamagedImage},
    };
    for (const TCase& c : cases) {
        TFakePlatform run;
        THostOptions slow;
        slow.ReplyDelayMs = 50;
        THostModel slowModel(slow, run.Clipboard);
        slowModel.AddTestFrames(1, 6, 2);
        TFakeHost slowHost(slowModel);
        run.Network.Server = &slowHost;
        TPluginInterface link(run.Platform);
        ASSERT_TRUE(link.Connect());
        // The link's frame starts 4 x 4, so these 16 bytes are all of its pixels.
        std::memset(link.Frame.PixelData(), 9, 16);
        // The spoiling runs at 20 ms: after the host has put its frame on the clipboard and before
        // its reply at 50 ms.
        run.EventLoop.Post(20, [&] { c.Spoil(run.Clipboard); });
        EXPECT_FALSE(link.FetchFrame()) << c.Name;
        EXPECT_EQ(link.LastReply, c.Error) << c.Name;
        EXPECT_EQ(link.Frame.Width(), 4) << c.Name;
        EXPECT_EQ(link.Frame.PixelData()[15], 9) << c.Name;
    }
}

TEST_F(PluginInterface, PushFailuresSendNoReceiveFrameAndReleaseTheBlock) {
    auto link = ConnectedLink();
    // With the clipboard held, the one block allocated for the push is still released.
    clipboard.HeldOpenByOther = true;
    EXPECT_FALSE(link->PushFrame());
    EXPECT_EQ(link->LastReply, "Cannot open clipboard");
    EXPECT_EQ(clipboard.Allocated, 1);
    EXPECT_EQ(clipboard.Released, 1);

    clipboard.HeldOpenByOther = false;
    clipboard.FailAllocation = true;
    EXPECT_FALSE(link->PushFrame());
    EXPECT_EQ(link->LastReply, "Not enough memory available!");
    EXPECT_TRUE(model->Commands().empty());

    clipboard.FailAllocation = false;
    // The host never answers RECEIVEFRAME, so the notice "ok" at 40 ms is taken as the reply.
    // Lower case fails, because RECEIVEFRAME needs "OK".
    model->Options().NeverReplyTo = "RECEIVEFRAME";
    host->SendNotice("ok", 40);
    EXPECT_FALSE(link->PushFrame());
    EXPECT_EQ(link->LastReply, "ok");
}

} // namespace
