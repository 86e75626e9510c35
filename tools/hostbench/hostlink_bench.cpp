// Timings of the host link against the host stand-in under Wine, run by hand:
// a command round trip through TPluginInterface beside the same round trip
// made by a bare DDEML client, measured alternately in one run, and the
// frame transfers both ways at two sizes. Prints medians and the ratio.
// Then the start-up usage walk's steps (GOTOFRAME, SENDFRAME, clipboard read)
// on a second link, against a hidden host and a host whose window is on the
// screen, each twice in turn, so that what the host spends on showing the
// frame is told apart from what the plugin spends. Host programs named on the
// command line (beside this one) are walked in turn as well, to compare
// builds of the stand-in in one run.
#include "platform/win32/suWin32ScopedHandles.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/suPluginInterface.h"
#include "hbBareClient.h"
#include "hbTiming.h"
#include "hsHostSimProcess.h"
#include "platform/win32/suWin32Platform.h"

namespace {

constexpr int kRounds = 300;
constexpr int kFrameRounds = 30;
constexpr int kWalkFrames = 24;
constexpr int kWalkRounds = 2 * kWalkFrames;
constexpr int kItemWalkFrames = 100;
constexpr int kItemWalkTurns = 5;
const char kHostTitle[] = "QuelmarBenchHost";

// The stand-in's options for a sample of the given number of frames.
// The plugin's link is timed beside a bare DDEML client on the same host. With
// the host's item shared, every reply would also reach the other client's
// advise link, and under Wine one DdePostAdvise for several links loses
// notices; the bare client has none of the plugin's remedies. So these hosts
// keep an item per conversation; the shared item is timed on its own
// (MeasureItemWalk).
const char kOwnItems[] = " --item-per-conversation";

std::string FramesOption(int frames) {
    return "--frames=" + std::to_string(frames);
}


void FillFrame(TFrameBitmap8& frame, int width, int height) {
    frame.SetSize(width, height);
    for (int i = 0; i < width * height; ++i)
        frame.PixelData()[i] = static_cast<uint8_t>(i * 13);
}

struct TWalkTimes {
    std::vector<double> Goto, Send, Read, Frame, BareGoto, BareSend;
};

// One frame of the walk at a time, as the palette window's walk makes it,
// on a link of its own beside the main one.
bool MeasureWalk(const std::string& hostProgram, bool hidden, TWalkTimes& times) {
    THostSimProcess host(FramesOption(kWalkFrames) + kOwnItems, kHostTitle, hidden, hostProgram);
    if (!host.IsReady())
        return false;
    TWin32Platform windows("hostlink_bench");
    TPluginInterface main(windows.Platform());
    TPluginInterface walker(windows.Platform());
    TBareClient bare;
    if (!main.Connect() || !walker.Connect() || !bare.Connect())
        return false;
    for (int round = 0; round < kWalkRounds; ++round) {
        const int32_t frame = round % kWalkFrames + 1;
        const double start = NowMs();
        const bool moved = walker.GotoFrame(frame);
        const double moveEnd = NowMs();
        walker.SendCommand("SENDFRAME");
        const bool sent = walker.Succeeded;
        const double sendEnd = NowMs();
        std::string error;
        walker.ReadFrameFromClipboard(error);
        const double end = NowMs();
        if (!moved || !sent || !error.empty())
            return false;
        times.Goto.push_back(moveEnd - start);
        times.Send.push_back(sendEnd - moveEnd);
        times.Read.push_back(end - sendEnd);
        times.Frame.push_back(end - start);
        const std::string command = "GOTOFRAME(" + std::to_string(kWalkFrames - frame + 1) + ")";
        const double bareStart = NowMs();
        bare.Command(command.c_str());
        const double bareMoveEnd = NowMs();
        bare.Command("SENDFRAME");
        times.BareGoto.push_back(bareMoveEnd - bareStart);
        times.BareSend.push_back(NowMs() - bareMoveEnd);
    }
    return true;
}

// The whole usage walk as the palette window makes it (the main link idle,
// a second link walking every frame), against a host whose reply item every
// conversation shares or one with an item per conversation.
bool MeasureItemWalk(const std::string& itemOption, std::vector<double>& perFrame) {
    THostSimProcess host(FramesOption(kItemWalkFrames) + (itemOption.empty() ? "" : " " + itemOption),
                         kHostTitle);
    if (!host.IsReady())
        return false;
    TWin32Platform windows("hostlink_bench");
    TPluginInterface main(windows.Platform());
    TPluginInterface walker(windows.Platform());
    if (!main.Connect() || !walker.Connect())
        return false;
    const double start = NowMs();
    for (int32_t frame = 1; frame <= kItemWalkFrames; ++frame)
        if (!walker.GotoFrame(frame) || !walker.FetchFrame())
            return false;
    perFrame.push_back((NowMs() - start) / kItemWalkFrames);
    return true;
}

void PrintWalk(const std::string& hostProgram, const char* label, const TWalkTimes& times) {
    std::printf("walk, %s %s, median of %zu frames: GOTOFRAME %.3f ms, SENDFRAME %.3f ms, clipboard read "
                "%.3f ms, frame %.3f ms; bare DDEML GOTOFRAME %.3f ms, SENDFRAME %.3f ms\n",
                hostProgram.c_str(), label, times.Frame.size(), Median(times.Goto), Median(times.Send), Median(times.Read),
                Median(times.Frame), Median(times.BareGoto), Median(times.BareSend));
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> hosts{"hostsim.exe"};
    hosts.insert(hosts.end(), argv + 1, argv + argc);
    std::vector<double> sharedItem, ownItems;
    for (int turn = 0; turn < kItemWalkTurns; ++turn) {
        if (!MeasureItemWalk("", sharedItem) || !MeasureItemWalk("--item-per-conversation", ownItems)) {
            std::printf("item walk failed\n");
            return 1;
        }
    }
    std::printf("usage walk of %d frames beside an idle main link, median of %d walks per walked frame: "
                "one item for all conversations %.3f ms, an item per conversation %.3f ms, ratio %.2f\n",
                kItemWalkFrames, kItemWalkTurns, Median(sharedItem), Median(ownItems),
                Median(sharedItem) / Median(ownItems));

    std::vector<TWalkTimes> hidden(hosts.size()), shown(hosts.size());
    for (int turn = 0; turn < 2; ++turn) {
        for (size_t h = 0; h < hosts.size(); ++h) {
            if (!MeasureWalk(hosts[h], true, hidden[h]) || !MeasureWalk(hosts[h], false, shown[h])) {
                std::printf("walk failed with %s\n", hosts[h].c_str());
                return 1;
            }
        }
    }
    for (size_t h = 0; h < hosts.size(); ++h) {
        PrintWalk(hosts[h], "hidden", hidden[h]);
        PrintWalk(hosts[h], "shown ", shown[h]);
    }

    THostSimProcess host(FramesOption(kWalkFrames) + kOwnItems, kHostTitle);
    if (!host.IsReady()) {
        std::printf("hostsim.exe did not start\n");
        return 1;
    }
    TWin32Platform windows("hostlink_bench");
    TPluginInterface link(windows.Platform());
    TBareClient bare;
    if (!link.Connect() || !bare.Connect()) {
        std::printf("cannot connect\n");
        return 1;
    }
    std::vector<double> linkTimes, bareTimes;
    for (int i = 0; i < kRounds; ++i) {
        double start = NowMs();
        link.SendCommand("GETFRAMECOUNT");
        linkTimes.push_back(NowMs() - start);
        start = NowMs();
        const std::string reply = bare.Command("GETFRAMECOUNT");
        bareTimes.push_back(NowMs() - start);
        if (!link.Succeeded || link.FrameCount != 24 || reply != "24") {
            std::printf("wrong reply\n");
            return 1;
        }
    }
    const double linkMedian = Median(linkTimes), bareMedian = Median(bareTimes);
    std::printf(
        "command round trip, median of %d: TPluginInterface %.3f ms, bare DDEML %.3f ms, ratio %.2f\n",
        kRounds, linkMedian, bareMedian, linkMedian / bareMedian);

    for (const auto& size : {std::pair<int, int>(320, 200), std::pair<int, int>(1920, 1080)}) {
        std::vector<double> fetchTimes, pushTimes;
        for (int i = 0; i < kFrameRounds; ++i) {
            FillFrame(link.Frame, size.first, size.second);
            double start = NowMs();
            const bool pushed = link.PushFrame();
            pushTimes.push_back(NowMs() - start);
            start = NowMs();
            const bool fetched = link.FetchFrame();
            fetchTimes.push_back(NowMs() - start);
            if (!pushed || !fetched || link.Frame.Width() != size.first) {
                std::printf("transfer failed: %s\n", link.LastReply.c_str());
                return 1;
            }
        }
        std::printf("%dx%d, median of %d: PushFrame %.3f ms, FetchFrame %.3f ms\n", size.first, size.second,
                    kFrameRounds, Median(pushTimes), Median(fetchTimes));
    }
    return 0;
}
