// Timings of the work over a whole animation under Wine against the host
// stand-in, run by hand: the start-up usage walk per frame (GOTOFRAME,
// SENDFRAME, the bitmap read) through TPluginInterface beside a bare DDEML
// and clipboard client doing the same, frame by frame in turn; and the commit
// across the animation per frame (TAnimationCommit: go to the frame, fetch,
// check, store the original, remap, check the frame shown, push) beside the bare client's GOTOFRAME, SENDFRAME, read,
// write and RECEIVEFRAME, in turns. Prints medians and ratios, and how much
// the process's committed private memory grew at most during a commit of 100
// frames of 1920 x 1080; and the commit of a bake of colour cycles beside the
// plain commit, per frame.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "editor/suAnimationCommit.h"
#include "palette/apColorCycles.h"
#include "hbBareClient.h"
#include "hbTiming.h"
#include "host/suPluginInterface.h"
#include "imaging/apRGBNearestColorIndex.h"
#include "hsHostSimProcess.h"
#include "platform/win32/suWin32Platform.h"

namespace {

// Under Wine GetProcessMemoryInfo leaves PrivateUsage at 0: the committed
// private pages are counted from a walk of the address space instead.
long long CommittedPrivateBytes() {
    long long bytes = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (const char* address = nullptr; VirtualQuery(address, &region, sizeof region) == sizeof region;
         address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            bytes += static_cast<long long>(region.RegionSize);
        if (region.RegionSize == 0)
            break;
    }
    return bytes;
}

std::string HostOptions(int frames, int width, int height) {
    return "--frames=" + std::to_string(frames) + " --frame-size=" + std::to_string(width) + "x" +
           std::to_string(height) + " --item-per-conversation";
}

// The walk, a frame of the link and a frame of the bare client in turn.
bool MeasureWalk(int frames, int width, int height) {
    THostSimProcess host(HostOptions(frames, width, height));
    if (!host.IsReady())
        return false;
    TWin32Platform windows("animation_bench");
    const TPlatform& platform = windows.Platform();
    TPluginInterface walker(platform);
    TBareClient bare;
    if (!walker.Connect() || !bare.Connect())
        return false;
    std::vector<double> link, plain;
    std::vector<uint8_t> block;
    for (int32_t frame = 1; frame <= frames; ++frame) {
        double start = NowMs();
        if (!walker.GotoFrame(frame) || !walker.FetchFrame())
            return false;
        link.push_back(NowMs() - start);
        const std::string command = "GOTOFRAME(" + std::to_string(frames - frame + 1) + ")";
        start = NowMs();
        bare.Command(command.c_str());
        bare.Command("SENDFRAME");
        if (!BareRead(block))
            return false;
        plain.push_back(NowMs() - start);
    }
    std::printf("walk, %d frames of %dx%d, median per frame: TPluginInterface %.3f ms, bare client %.3f ms, "
                "ratio %.2f\n",
                frames, width, height, Median(link), Median(plain), Median(link) / Median(plain));
    return true;
}

// One commit across the animation, as OK makes it; the time per frame, and the
// most the committed private memory grew while it ran.
bool RunCommit(const TPlatform& platform, int frames, double& perFrame, long long& growth,
               const std::function<IndexMap(int32_t frame)>& frameMap = nullptr) {
    TPluginInterface main(platform);
    if (!main.Connect() || !main.GotoFrame(1) || !main.FetchFrame())
        return false;
    TFrameBitmap8 loaded;
    loaded.SetSize(main.Frame.Width(), main.Frame.Height());
    main.Frame.CopyRect(loaded, MakeRect(0, 0, loaded.Width(), loaded.Height()), true);
    std::vector<uint8_t> final(loaded.Palette(), loaded.Palette() + TFrameBitmap8::kPaletteBytes);
    for (int i = 0; i < 3 * 4; ++i) // the sky ramp's first entries move three on
        std::swap(final[16 * 4 + i], final[19 * 4 + i]);
    TFrameLedger ledger(platform, main, loaded);
    ledger.OpenFrame = 1;
    TRGBNearestColorIndex nearest;
    TAnimationCommit commit(platform, ledger);
    commit.OpenFrame = 1;
    commit.ControlPanelFrame = 1;
    commit.FrameCount = frames;
    commit.Edit.Palette = final.data();
    commit.Edit.Remap = true;
    commit.Edit.NearestIndex = &nearest;
    commit.Edit.StrictRemap = true;
    commit.Edit.SkipUnchanged = true;
    commit.FrameMap = frameMap;
    const long long before = CommittedPrivateBytes();
    long long most = before;
    commit.OnProgress = [&](int32_t, int32_t) { most = std::max(most, CommittedPrivateBytes()); };
    const double start = NowMs();
    const bool ok = commit.Run();
    perFrame = (NowMs() - start) / frames;
    growth = std::max(most, CommittedPrivateBytes()) - before;
    if (!ok)
        std::printf("commit failed: %s\n", commit.Message().c_str());
    return ok;
}

// The bare client's share of a commit: each frame fetched, read, written back
// unchanged and received.
bool RunBareCommit(int frames, double& perFrame) {
    TBareClient bare;
    if (!bare.Connect())
        return false;
    std::vector<uint8_t> block;
    const double start = NowMs();
    for (int32_t frame = 1; frame <= frames; ++frame) {
        const std::string command = "GOTOFRAME(" + std::to_string(frame) + ")";
        bare.Command(command.c_str());
        bare.Command("SENDFRAME");
        if (!BareRead(block) || !BareWrite(block) ||
            bare.Command("RECEIVEFRAME") != "OK")
            return false;
    }
    perFrame = (NowMs() - start) / frames;
    return true;
}

bool MeasureCommit(int frames, int width, int height, int turns) {
    THostSimProcess host(HostOptions(frames, width, height));
    if (!host.IsReady())
        return false;
    TWin32Platform windows("animation_bench");
    std::vector<double> commits, bares;
    long long growth = 0;
    for (int turn = 0; turn < turns; ++turn) {
        double perFrame = 0;
        long long grown = 0;
        if (!RunCommit(windows.Platform(), frames, perFrame, grown))
            return false;
        commits.push_back(perFrame);
        growth = std::max(growth, grown);
        if (!RunBareCommit(frames, perFrame))
            return false;
        bares.push_back(perFrame);
    }
    std::printf("commit, %d frames of %dx%d, median of %d per frame: TAnimationCommit %.3f ms, bare client "
                "%.3f ms, ratio %.2f; committed private memory grew at most %.1f MB\n",
                frames, width, height, turns, Median(commits), Median(bares), Median(commits) / Median(bares),
                static_cast<double>(growth) / (1024.0 * 1024.0));
    return true;
}

// The commit of a bake (each frame's pixels moved to its step of a cycle of
// 32 entries at 10 steps a second, 100 ms a frame) beside the plain commit of
// the same edit, in turns.
bool MeasureBake(int frames, int width, int height, int turns) {
    THostSimProcess host(HostOptions(frames, width, height));
    if (!host.IsReady())
        return false;
    TWin32Platform windows("animation_bench");
    TColorCycles cycles;
    SelectionFlags entries{};
    for (int i = 32; i < 64; ++i)
        entries[static_cast<size_t>(i)] = true;
    if (!cycles.Add(entries).empty())
        return false;
    const auto bake = [&cycles](int32_t frame) { return cycles.BakeMapAt(int64_t{frame - 1} * 100); };
    std::vector<double> commits, bakes;
    for (int turn = 0; turn < turns; ++turn) {
        double perFrame = 0;
        long long grown = 0;
        if (!RunCommit(windows.Platform(), frames, perFrame, grown))
            return false;
        commits.push_back(perFrame);
        if (!RunCommit(windows.Platform(), frames, perFrame, grown, bake))
            return false;
        bakes.push_back(perFrame);
    }
    std::printf("bake, %d frames of %dx%d, median of %d per frame: bake %.3f ms, commit %.3f ms, ratio %.2f "
                "(goal at most 1.10)\n",
                frames, width, height, turns, Median(bakes), Median(commits), Median(bakes) / Median(commits));
    return true;
}

} // namespace

int main() {
    if (!MeasureWalk(1000, 320, 200) || !MeasureWalk(100, 1920, 1080)) {
        std::printf("walk failed\n");
        return 1;
    }
    if (!MeasureCommit(100, 320, 200, 3) || !MeasureCommit(20, 1920, 1080, 3) ||
        !MeasureCommit(100, 1920, 1080, 1)) {
        std::printf("commit failed\n");
        return 1;
    }
    if (!MeasureBake(100, 320, 200, 11) || !MeasureBake(20, 1920, 1080, 7)) {
        std::printf("bake failed\n");
        return 1;
    }
    return 0;
}
