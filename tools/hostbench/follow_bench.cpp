// Timings of the preview that follows the host's frame, under Wine against the
// host stand-in, run by hand. First the cost of the frame watch while idle:
// the commands the stand-in receives each second and the processor time each
// second of this process and of the stand-in, with the session loaded and
// watching, beside the same seconds before the watch starts (an idle plugin
// as it was: nothing but the message loop). Then the time from a
// step of the host's control panel (a line to the right, as a click on its
// arrow makes it) to the end of the push of that frame with the edit, beside
// one fetch and push of the same frame on the link, at 320 x 200 and
// 1920 x 1080. Then colour cycling played faster than the host takes it: the
// steps a second that reach the host beside bare pushes a second of the same
// frame. Prints medians and ratios.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "editor/suHostSession.h"
#include "hbTiming.h"
#include "host/suProjectEntry.h"
#include "hsHostSimProcess.h"
#include "palette/apColorCycles.h"
#include "palette/apRGBPalette.h"
#include "platform/win32/suWin32Platform.h"

namespace {

constexpr int kFrames = 24;
constexpr double kIdleSeconds = 8.0;
constexpr int kSteps = 12;

// Processor time (kernel and user) of a process so far, in milliseconds.
double CpuMs(HANDLE process) {
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(process, &created, &ended, &kernel, &user))
        return 0;
    const auto ms = [](const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                                   t.dwLowDateTime) /
               10000.0;
    };
    return ms(kernel) + ms(user);
}

// Under Wine GetProcessTimes of another process gives the caller's own
// times, so the stand-in's are read from the system's process table (the
// Unix root is drive Z:): user and system clock ticks (100 a second) of the
// process whose command line names hostsim.exe; -1 when there is none.
double StandInCpuMs() {
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA("Z:\\proc\\*", &found);
    if (search == INVALID_HANDLE_VALUE)
        return -1;
    double ms = -1;
    do {
        const std::string pid = found.cFileName;
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream command("Z:\\proc\\" + pid + "\\cmdline", std::ios::binary);
        const std::string line((std::istreambuf_iterator<char>(command)), std::istreambuf_iterator<char>());
        if (line.find("hostsim.exe") == std::string::npos)
            continue;
        std::ifstream stat("Z:\\proc\\" + pid + "\\stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const size_t close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        double ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14 || i == 15)
                ticks += std::stod(field);
        }
        ms = 10.0 * ticks;
        break;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return ms;
}

size_t LinesIn(const std::string& path) {
    std::ifstream in(path);
    size_t lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

// The message loop turning as the palette window's does, for a while, or
// until done says so; false when the time ran out first.
bool Pump(IEventLoop& loop, double ms, const std::function<bool()>& done = nullptr) {
    const double until = NowMs() + ms;
    while (NowMs() < until) {
        if (done && done())
            return true;
        loop.WaitForMessage(done ? 5 : 100);
        loop.ProcessMessages();
    }
    return done == nullptr;
}

struct TLoaded {
    TRGBPalette working;
    TScopedWorkingPalette scopedWorking{working};
    TScopedCurrentProject scopedProject;
    THostSession session;
};

// The session loaded as the window loads it, with an edit that reverses the
// palette, "Remap" on and the frames sharing one palette followed.
bool Load(const TPlatform& platform, TLoaded& loaded) {
    THostSession& session = loaded.session;
    session.IsRemapOn = [] { return true; };
    session.FollowsHostFrame = [] { return true; };
    session.Attach(platform);
    TPluginInterface& link = *session.HostLink;
    if (!link.Connect() || !link.GotoFrame(1) || !link.FetchFrame() || !session.KeepLoadedFrame())
        return false;
    const uint8_t* palette = link.Frame.Palette();
    CurrentProject = std::make_unique<TProjectEntry>(1, kFrames);
    CurrentProject->CurrentFrame = 1;
    CurrentProject->SetInitialPalette(1, palette);
    CurrentProject->SetCurrentPalette(1, palette);
    for (int i = 0; i < 256; ++i)
        loaded.working.SetRGB(i, palette[4 * (255 - i)], palette[4 * (255 - i) + 1],
                              palette[4 * (255 - i) + 2]);
    return true;
}

bool MeasureIdle(const std::string& log) {
    THostSimProcess host(std::string("--frames=") + std::to_string(kFrames) + " --log=" + log);
    if (!host.IsReady())
        return false;
    TWin32Platform windows("follow_bench");
    IEventLoop& loop = *windows.Platform().EventLoop;
    TLoaded loaded;
    if (!Load(windows.Platform(), loaded))
        return false;
    struct TIdle {
        double Commands = 0, OwnCpu = 0, HostCpu = 0;
    };
    // The same seconds of the message loop, before and after the watch starts.
    const auto measure = [&] {
        const size_t commands = LinesIn(log);
        const double own = CpuMs(GetCurrentProcess()), other = StandInCpuMs();
        Pump(loop, 1000.0 * kIdleSeconds);
        TIdle idle;
        idle.Commands = static_cast<double>(LinesIn(log) - commands) / kIdleSeconds;
        idle.OwnCpu = (CpuMs(GetCurrentProcess()) - own) / kIdleSeconds;
        idle.HostCpu = (StandInCpuMs() - other) / kIdleSeconds;
        return idle;
    };
    const TIdle before = measure();
    loaded.session.LoadFinished();
    loaded.session.Preview();
    Pump(loop, 500);
    const TIdle watching = measure();
    const auto print = [](const char* label, const TIdle& idle) {
        std::printf(
            "idle, %s: %.1f commands/s, processor %.2f ms/s in the plugin, %.2f ms/s in the stand-in\n",
            label, idle.Commands, idle.OwnCpu, idle.HostCpu);
    };
    print("message loop only (before the watch)", before);
    print("watching the host's frame", watching);
    return true;
}

// Steps the host a frame on, as its arrow does, and times until the push of
// that frame with the edit has ended; beside one fetch and push on the link.
bool MeasureFollow(int width, int height) {
    THostSimProcess host(std::string("--frames=") + std::to_string(kFrames) +
                         " --frame-size=" + std::to_string(width) + "x" + std::to_string(height));
    if (!host.IsReady())
        return false;
    TWin32Platform windows("follow_bench");
    IEventLoop& loop = *windows.Platform().EventLoop;
    TLoaded loaded;
    if (!Load(windows.Platform(), loaded))
        return false;
    THostSession& session = loaded.session;
    session.LoadFinished();
    session.Preview();
    Pump(loop, 600);
    std::vector<double> follow, plain;
    for (int32_t frame = 2; frame < 2 + kSteps; ++frame) {
        const double stepped = NowMs();
        PostMessageA(host.Window(), WM_HSCROLL, SB_LINERIGHT, 0);
        if (!Pump(loop, 5000, [&] { return session.Ledger().IsWritten(frame) && !session.PreviewBusy(); }))
            return false;
        follow.push_back(NowMs() - stepped);
        Pump(loop, 100);
        // The watch is idle now: time one fetch and push of the same frame.
        TPluginInterface& link = *session.HostLink;
        const double start = NowMs();
        if (!link.FetchFrame() || !link.PushFrame())
            return false;
        plain.push_back(NowMs() - start);
    }
    std::printf(
        "follow, %dx%d, median of %d: step to pushed frame %.1f ms, one fetch + push %.1f ms, ratio %.1f\n",
        width, height, kSteps, Median(follow), Median(plain), Median(follow) / Median(plain));
    return true;
}

// Colour cycling played as the window plays it when the steps come faster
// than the host takes them (three cycles at 60, 59.75 and 59.5 steps a
// second: a new palette is due at almost every moment): each push starts as
// soon as the last one ended. The pushes the host took in a few seconds,
// beside bare pushes of the same frame (clipboard and RECEIVEFRAME, nothing
// else) back to back for as long right after.
bool MeasurePlay(int width, int height) {
    constexpr double kSeconds = 4.0;
    THostSimProcess host(std::string("--frames=") + std::to_string(kFrames) +
                         " --frame-size=" + std::to_string(width) + "x" + std::to_string(height));
    if (!host.IsReady())
        return false;
    TWin32Platform windows("follow_bench");
    const TPlatform& platform = windows.Platform();
    IEventLoop& loop = *platform.EventLoop;
    TLoaded loaded;
    if (!Load(platform, loaded))
        return false;
    THostSession& session = loaded.session;
    session.IsPreviewOn = [] { return false; };
    session.LoadFinished();
    TColorCycles cycles;
    for (int c = 0; c < 3; ++c) {
        TColorCycle cycle;
        for (int i = 0; i < 16; ++i)
            cycle.Entries.push_back(16 * (c + 1) + i);
        cycle.RateQuarters = kMaxCycleRateQuarters - c;
        if (!cycles.Add(cycle).empty())
            return false;
    }
    const double start = NowMs();
    int pushes = 0;
    session.ShowCycles = [&](uint8_t* palette) {
        ++pushes;
        cycles.ShowAt(static_cast<int64_t>(NowMs() - start), palette, palette);
    };
    session.Preview(); // the first step writes the frame in full
    const int before = pushes;
    const double played = NowMs();
    while (NowMs() - played < 1000.0 * kSeconds) {
        session.Preview();
        loop.ProcessMessages();
    }
    const double playRate = (pushes - before) / ((NowMs() - played) / 1000.0);
    session.ShowCycles = nullptr;
    Pump(loop, 300);

    // The link's own push of the frame it holds (clipboard, RECEIVEFRAME),
    // back to back: the least a step can cost.
    TPluginInterface& link = *session.HostLink;
    int barePushes = 0;
    const double bareStart = NowMs();
    while (NowMs() - bareStart < 1000.0 * kSeconds) {
        if (!link.PushFrame())
            return false;
        ++barePushes;
    }
    const double bareRate = barePushes / ((NowMs() - bareStart) / 1000.0);

    // Every step first asks which frame the host shows, so that nothing
    // lands on a frame the host stepped to: the most a step can reach is a
    // bare push with that question added.
    constexpr int kQuestions = 400;
    int32_t shown = 0;
    const double askStart = NowMs();
    for (int i = 0; i < kQuestions; ++i)
        if (!link.GetCurrentFrameNumber(shown))
            return false;
    const double askMs = (NowMs() - askStart) / kQuestions;
    const double bareMs = 1000.0 / bareRate;
    std::printf(
        "play, %dx%d: %.1f steps/s reach the host, bare pushes of the frame %.1f a second, ratio %.2f "
        "(goal at least 0.80%s)\n"
        "  one bare push %.2f ms, the frame question %.2f ms: a push after the question reaches at most "
        "%.2f of the bare rate\n",
        width, height, playRate, bareRate, playRate / bareRate,
        width * height <= 320 * 200 ? ", and 30 steps/s" : "", bareMs, askMs, bareMs / (bareMs + askMs));
    return true;
}

} // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0); // each figure shows as it comes
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string log = std::string(folder) + "follow_bench_commands.log";
    if (!MeasureIdle(log) || !MeasureFollow(320, 200) || !MeasureFollow(1920, 1080) ||
        !MeasurePlay(320, 200) || !MeasurePlay(1920, 1080)) {
        std::printf("follow bench failed\n");
        return 1;
    }
    DeleteFileA(log.c_str());
    return 0;
}
