#include "platform/win32/suWin32DdeChannel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/suPluginInterface.h"
#include "hsHostSimProcess.h"
#include "tsWin32TestPlatform.h"

// The host link over DDEML against the host stand-in in its own process.
namespace {

const char kConnectError[] = "Could not create DDE-connection to host-application! Quelmar not running.";

// The program's event loop, counting the waits for a message, so a test can
// tell a command that failed at once from one that waited for the host
// without reading a clock.
class TCountingEventLoop : public IEventLoop {
public:
    explicit TCountingEventLoop(IEventLoop& loop) : m_loop(loop) {}

    void ProcessMessages() override { m_loop.ProcessMessages(); }
    bool WaitForMessage(uint32_t timeoutMs) override {
        ++Waits;
        return m_loop.WaitForMessage(timeoutMs);
    }
    uint64_t NowMs() override { return m_loop.NowMs(); }
    TTimerId StartTimer(uint32_t delayMs, std::function<void()> onFire) override {
        return m_loop.StartTimer(delayMs, std::move(onFire));
    }
    void StopTimer(TTimerId id) override { m_loop.StopTimer(id); }
    TTimerId Post(std::function<void()> onRun) override { return m_loop.Post(std::move(onRun)); }
    void Run() override { m_loop.Run(); }
    void RequestExit() override { m_loop.RequestExit(); }
    bool ExitRequested() const override { return m_loop.ExitRequested(); }

    int Waits = 0;

private:
    IEventLoop& m_loop;
};

class DdeLink : public ::testing::Test {
protected:
    DdeLink() { platform.Platform.EventLoop = &counting; }

    std::unique_ptr<TPluginInterface> Connected() {
        auto link = std::make_unique<TPluginInterface>(platform.Platform);
        EXPECT_TRUE(link->Connect());
        return link;
    }

    uint64_t MillisecondsOf(const std::function<void()>& action) {
        const uint64_t start = platform.EventLoop.NowMs();
        action();
        return platform.EventLoop.NowMs() - start;
    }

    // How many times the action waited for a message: none means it ended
    // without waiting for anything.
    int WaitsOf(const std::function<void()>& action) {
        const int before = counting.Waits;
        action();
        return counting.Waits - before;
    }

    TTestPlatform platform;
    TCountingEventLoop counting{platform.EventLoop};
};

struct TCommandCase {
    const char* Command;
    bool Succeeded;
    int32_t THostReplyFields::*Field;
    int32_t Value;
};

// Every command of the table, with the host's replies as the plugin reads
// them, in both orders of the change notice and the acknowledgement.
class DdeLinkNoticeOrder : public DdeLink, public ::testing::WithParamInterface<const char*> {};

TEST_P(DdeLinkNoticeOrder, EveryCommandRoundTrips) {
    THostSimProcess host(std::string("--scroll=3 ") + GetParam());
    ASSERT_TRUE(host.IsReady());
    auto link = Connected();
    const TCommandCase cases[] = {
        {"GETFRAMECOUNT", true, &THostReplyFields::FrameCount, 24},
        {"GETCURRENTFRAMENUMBER", true, &THostReplyFields::CurrentFrame, 3},
        {"GETFRAMEWIDTH", true, &THostReplyFields::FrameWidth, 320},
        {"GETFRAMEHEIGHT", true, &THostReplyFields::FrameHeight, 200},
        {"GOTOFRAME(12)", true, &THostReplyFields::CurrentFrame, 12},
        {"GOTONEXTFRAME", true, &THostReplyFields::CurrentFrame, 13},
        {"GOTOPREVIOUSFRAME", true, &THostReplyFields::CurrentFrame, 12},
        {"GOTOFRAME(99)", false, &THostReplyFields::CurrentFrame, -1},
        {"GOTOFIRSTFRAME", true, nullptr, 0},
        {"GETFIRSTSELECTEDFRAME", true, &THostReplyFields::FirstSelectedFrame, 1},
        {"GETLASTSELECTEDFRAME", true, &THostReplyFields::LastSelectedFrame, 24},
        {"SETCURRENTDELAY(40)", true, nullptr, 0},
        {"GETCURRENTDELAY", true, &THostReplyFields::CurrentDelay, 40},
        {"GETCURRENTBGCOLOR", true, &THostReplyFields::BgColor, 0},
        {"GETCURRENTFGCOLOR", true, &THostReplyFields::FgColor, 15},
        {"GETCURRENTPROJECT", true, &THostReplyFields::CurrentProjectNumber, 1},
        {"SETCURRENTPROJECT(1)", true, nullptr, 0},
        {"NEW", false, &THostReplyFields::NewProjectNumber, -1},
        {"SETFRAMECOUNT(30)", false, &THostReplyFields::FrameCount, -1},
        {"GETFREEPROJECT", false, &THostReplyFields::FreeProjectNumber, -1},
        {"SETCURRENTFILENAME(walk.qmr)", true, nullptr, 0},
    };
    for (const TCommandCase& c : cases) {
        link->SendCommand(c.Command);
        EXPECT_EQ(link->Succeeded, c.Succeeded) << c.Command << " replied " << link->LastReply;
        EXPECT_TRUE(link->PendingCommand.empty()) << c.Command;
        if (c.Field != nullptr) {
            EXPECT_EQ(link.get()->*c.Field, c.Value) << c.Command;
        }
    }
    std::string name;
    EXPECT_TRUE(link->GetCurrentFileName(name));
    EXPECT_EQ(name, "walk.qmr");
    bool equal = false;
    EXPECT_TRUE(link->GetPalettesEqual(equal));
    EXPECT_TRUE(equal);
    int32_t frame = 0;
    EXPECT_TRUE(link->GotoFrame(7));
    EXPECT_TRUE(link->GetCurrentFrameNumber(frame));
    EXPECT_EQ(frame, 7);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, DdeLinkNoticeOrder, ::testing::Values("", "--notice-before-ack"));

TEST_F(DdeLink, OwnPalettesAndNoFileName) {
    THostSimProcess host("--sample=own --file-name=");
    ASSERT_TRUE(host.IsReady());
    auto link = Connected();
    bool equal = true;
    std::string name = "x";
    EXPECT_TRUE(link->GetPalettesEqual(equal));
    EXPECT_FALSE(equal);
    EXPECT_TRUE(link->GetCurrentFileName(name));
    EXPECT_EQ(name, "");
    EXPECT_EQ(link->LastReply, "none");
}

// A slow host keeps the wait going while messages (here a timer) are handled,
// in either notice order.
TEST_F(DdeLink, SlowHostIsWaitedForWhileMessagesFlow) {
    for (const char* order : {"", "--notice-before-ack"}) {
        THostSimProcess host(std::string("--reply-delay=250 ") + order);
        ASSERT_TRUE(host.IsReady());
        auto link = Connected();
        bool timerFired = false;
        platform.EventLoop.StartTimer(20, [&] { timerFired = true; });
        int32_t count = 0;
        const uint64_t elapsed = MillisecondsOf([&] { EXPECT_TRUE(link->GetFrameCount(count)); });
        EXPECT_EQ(count, 24) << order;
        EXPECT_TRUE(link->PendingCommand.empty()) << order; // the reply ended the wait, not a close
        EXPECT_GE(elapsed, 240u) << order;
        EXPECT_TRUE(timerFired) << order;
        EXPECT_TRUE(link->GotoFrame(4)) << order;
        EXPECT_EQ(link->CurrentFrame, 4) << order;
    }
}

// The host ends the conversation instead of answering the second command:
// the wait ends with failure, the command stays pending, and every later
// command fails at once.
TEST_F(DdeLink, HostClosingTheConversationEndsTheWait) {
    THostSimProcess host("--close-after=2");
    ASSERT_TRUE(host.IsReady());
    auto link = Connected();
    int32_t count = 0;
    EXPECT_TRUE(link->GetFrameCount(count));
    EXPECT_FALSE(link->GetCurrentFrameNumber(count));
    EXPECT_TRUE(link->Done);
    EXPECT_EQ(link->PendingCommand, "GETCURRENTFRAMENUMBER");
    EXPECT_EQ(WaitsOf([&] { EXPECT_FALSE(link->GotoFrame(2)); }), 0);
    EXPECT_EQ(link->PendingCommand, "GOTOFRAME(2)");
}

// A host that never answers keeps the plugin waiting but responsive; when
// that host dies meanwhile, the wait ends.
TEST_F(DdeLink, UnansweredCommandWaitsUntilTheHostIsGone) {
    THostSimProcess host("--never-reply=GETFRAMECOUNT");
    ASSERT_TRUE(host.IsReady());
    auto link = Connected();
    int32_t count = 0;
    platform.EventLoop.StartTimer(300, [&] { host.Kill(); });
    const uint64_t elapsed = MillisecondsOf([&] { EXPECT_FALSE(link->GetFrameCount(count)); });
    EXPECT_GE(elapsed, 290u);
    EXPECT_EQ(link->PendingCommand, "GETFRAMECOUNT");
    EXPECT_FALSE(link->GotoFrame(1));
}

TEST_F(DdeLink, ExitReplyIsParsedThenEndsTheProgram) {
    THostSimProcess host("--exit-after=2");
    ASSERT_TRUE(host.IsReady());
    auto link = Connected();
    EXPECT_TRUE(link->GotoFrame(5));
    EXPECT_FALSE(platform.EventLoop.ExitRequested());
    EXPECT_FALSE(link->GotoFrame(6));
    EXPECT_EQ(link->LastReply, "EXIT");
    EXPECT_EQ(link->CurrentFrame, -1);
    EXPECT_TRUE(platform.EventLoop.ExitRequested());
}

TEST_F(DdeLink, NoHostShowsTheMessageOnceAndTriesToStartItOnce) {
    TPluginInterface link(platform.Platform);
    EXPECT_FALSE(link.Connect());
    ASSERT_EQ(platform.MessageBox.Shown.size(), 1u);
    EXPECT_EQ(platform.MessageBox.Shown[0].Text, kConnectError);
    EXPECT_EQ(platform.MessageBox.Shown[0].Icon, TMessageIcon::Error);
    EXPECT_EQ(platform.ProcessStarter.Started, std::vector<std::string>{"vostrel"});
    int32_t count = 0;
    EXPECT_EQ(WaitsOf([&] { EXPECT_FALSE(link.GetFrameCount(count)); }), 0);
}

TEST_F(DdeLink, RefusedAdviseLinkFailsTheConnection) {
    THostSimProcess host("--refuse-advise");
    ASSERT_TRUE(host.IsReady());
    TPluginInterface link(platform.Platform);
    EXPECT_FALSE(link.Connect());
    ASSERT_EQ(platform.MessageBox.Shown.size(), 1u);
    EXPECT_EQ(platform.MessageBox.Shown[0].Text, kConnectError);
    EXPECT_TRUE(platform.ProcessStarter.Started.empty());
    int32_t count = 0;
    EXPECT_FALSE(link.GetFrameCount(count));
}

// Two links to one host (as the usage walk uses) each get only their own
// replies.
TEST_F(DdeLink, TwoLinksGetTheirOwnReplies) {
    THostSimProcess host("");
    ASSERT_TRUE(host.IsReady());
    auto first = Connected();
    auto second = Connected();
    EXPECT_TRUE(first->GotoFrame(9));
    int32_t count = 0;
    EXPECT_TRUE(second->GetFrameCount(count));
    EXPECT_EQ(count, 24);
    EXPECT_EQ(second->CurrentFrame, 0);
    EXPECT_EQ(first->CurrentFrame, 9);
}

} // namespace
