#include "platform/win32/suWin32DdeChannel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "host/suPluginInterface.h"
#include "hsHostSimProcess.h"
#include "tsWin32TestPlatform.h"

// Two links of one plugin to a host whose reply item is one value for the
// whole server: every reply reaches both conversations' advise links. This is
// the usage walk's situation: the main link sits idle while a second link
// walks the animation.
namespace {

constexpr int kWalkFrames = 100;
// Far beyond a walk's real length (about a second); only a stalled wait gets
// here, and then the host is taken away so that the wait ends and the test
// fails instead of hanging.
constexpr uint32_t kStallLimitMs = 60000;

// Turns the message loop until the condition holds (an idle link's read may
// be retried after a busy answer) or a generous limit passed.
bool PumpUntil(IEventLoop& loop, const std::function<bool()>& condition) {
    const uint64_t end = loop.NowMs() + 5000;
    while (!condition() && loop.NowMs() < end) {
        loop.WaitForMessage(10);
        loop.ProcessMessages();
    }
    return condition();
}

class SharedItemWalk : public ::testing::TestWithParam<const char*> {
protected:
    std::unique_ptr<TPluginInterface> Connected() {
        auto link = std::make_unique<TPluginInterface>(platform.Platform);
        EXPECT_TRUE(link->Connect());
        return link;
    }

    TTestPlatform platform;
};

// Each walked command gets its own reply on the walking link, the idle link
// takes every change as a reply with no command pending, and afterwards the
// idle link's next command gets its own reply, not a walk's late one.
TEST_P(SharedItemWalk, EveryReplyReachesItsCommandAndNoneIsLost) {
    THostSimProcess host(std::string("--frames=") + std::to_string(kWalkFrames) + " " + GetParam());
    ASSERT_TRUE(host.IsReady());
    auto main = Connected();
    auto walker = Connected();
    bool stalled = false;
    const IEventLoop::TTimerId watchdog = platform.EventLoop.StartTimer(kStallLimitMs, [&] {
        stalled = true;
        host.Kill();
    });

    for (int32_t frame = 1; frame <= kWalkFrames && !stalled; ++frame) {
        ASSERT_TRUE(walker->GotoFrame(frame)) << "frame " << frame << ": " << walker->LastReply;
        ASSERT_EQ(walker->CurrentFrame, frame);
        ASSERT_TRUE(walker->FetchFrame()) << "frame " << frame << ": " << walker->LastReply;
        ASSERT_EQ(walker->CurrentFrame, frame);
        ASSERT_EQ(walker->Frame.Width(), 320);
    }
    if (std::string(GetParam()).find("--item-per-conversation") == std::string::npos) {
        const std::string last = std::to_string(kWalkFrames);
        EXPECT_TRUE(PumpUntil(platform.EventLoop, [&] { return main->LastReply == last; }))
            << "the idle link read " << main->LastReply;
    }
    EXPECT_TRUE(main->PendingCommand.empty());
    // The other way round: the older link sends while the newer one idles
    // (under Wine the notices of one change reach the links in the other
    // order, and the sender's own notice is the one most often lost).
    for (int32_t frame = 1; frame <= 20 && !stalled; ++frame) {
        ASSERT_TRUE(main->GotoFrame(frame)) << "frame " << frame << ": " << main->LastReply;
        ASSERT_EQ(main->CurrentFrame, frame);
    }
    walker.reset();

    EXPECT_TRUE(main->GotoFrame(3));
    EXPECT_EQ(main->CurrentFrame, 3);
    int32_t count = 0;
    EXPECT_TRUE(main->GetFrameCount(count));
    EXPECT_EQ(count, kWalkFrames);
    platform.EventLoop.StopTimer(watchdog);
    EXPECT_FALSE(stalled) << "a reply was lost and the wait stalled";
}

INSTANTIATE_TEST_SUITE_P(HostItems, SharedItemWalk,
                         ::testing::Values("--busy-first-request", "--busy-first-request --notice-before-ack", "",
                                           "--notice-before-ack", "--item-per-conversation"));

// An "EXIT" the host sends while the walking link waits reaches both links:
// the idle one too, so it is never lost by putting an idle link's request
// off.
TEST(SharedItemExit, ExitDuringAWalkEndsTheProgram) {
    TTestPlatform platform;
    THostSimProcess host("--busy-first-request --exit-after=7");
    ASSERT_TRUE(host.IsReady());
    TPluginInterface main(platform.Platform);
    ASSERT_TRUE(main.Connect());
    TPluginInterface walker(platform.Platform);
    ASSERT_TRUE(walker.Connect());
    int32_t frame = 1;
    while (walker.GotoFrame(frame) && walker.FetchFrame())
        ++frame;
    EXPECT_EQ(frame, 4);
    EXPECT_EQ(walker.LastReply, "EXIT");
    EXPECT_TRUE(PumpUntil(platform.EventLoop, [&] { return main.LastReply == "EXIT"; }))
        << "the idle link read " << main.LastReply;
    EXPECT_TRUE(platform.EventLoop.ExitRequested());
}

} // namespace
