// A soak of the plugin's long-running paths under Wine: N preview pushes of a
// 640x480 8-bit frame straight through the host link to a hidden host
// stand-in, each with a new palette, then M history steps in the real palette
// window (a recorded colour change, its undo and its redo, with the window
// repainting in between). It samples the process's handles, the GDI and USER
// objects our handle owners hold, its memory and what the history holds, after
// a warm-up, every K pushes and steps and at the end, prints them as a table,
// and fails naming what grew beyond its slack after the warm-up. The history
// keeps every step unless --rewind=R sends it back to its first line with
// undo every R steps (the next step then frees the undone ones).
//
//   soak.exe [--pushes=N] [--steps=M] [--every=K] [--rewind=R]
#include "platform/win32/suWin32ScopedHandles.h"

#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/suDlgFloatingPalette.h"
#include "history/hiColorPaletteOperation.h"
#include "host/suPluginInterface.h"
#include "host/suProjectEntry.h"
#include "hsHostSimProcess.h"
#include "platform/win32/suWin32Platform.h"
#include "ui/win32/suWin32FormWindow.h"

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr int kWarmUpPushes = 50;
constexpr int kWarmUpSteps = 100;
constexpr int kSpotCheckEvery = 500;
// Slack after the warm-up: a few handles and objects may come and go with
// Wine's own caches and the message queue; anything that grows with the
// number of pushes or steps exceeds these long before the end of a run.
constexpr long kHandleSlack = 8;
constexpr long kGdiSlack = 4;
constexpr long kUserSlack = 4;
// Heap bytes in use beyond what the history itself grew by: the history
// list's lines and Wine's own caches. A leak of one palette snapshot (7 KiB)
// per step, or of one frame's clipboard block (300 KiB) per hundred pushes,
// exceeds it many times over in a full run.
constexpr long long kMemorySlack = 4ll << 20;
// The committed private pages also hold the heaps' free space, which grows in
// large steps as the heaps fragment; they are held to a looser bound, which
// still catches a leak of the pushes (no history growth there) or of a
// snapshot per step.
constexpr long long kCommittedFactor = 2;
constexpr long long kCommittedSlack = 16ll << 20;
const char kHostTitle[] = "KromixSoakHost";

double NowMs() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The bytes the history holds: every recorded operation with its snapshots
// and its name's heap block, and the list's slots.
long long HistoryBytes() {
    if (!CurrentProject || !CurrentProject->History)
        return 0;
    const TOperationHistory& history = *CurrentProject->History;
    long long bytes = static_cast<long long>(history.Count()) * static_cast<long long>(sizeof(void*));
    for (int slot = 1; slot < history.Count(); ++slot) {
        const TProcessedOperation* operation = history.Items(slot);
        if (operation == nullptr)
            continue;
        bytes += dynamic_cast<const TColorPaletteOperation*>(operation) ? sizeof(TColorPaletteOperation)
                                                                       : sizeof(TProcessedOperation);
        if (operation->Name.capacity() > std::string().capacity())
            bytes += static_cast<long long>(operation->Name.capacity()) + 1;
    }
    return bytes;
}

// The handles open in this process, found by asking for each possible handle
// value's flags: under Wine GetProcessHandleCount answers 0.
long ProbedHandleCount() {
    long count = 0;
    for (uintptr_t value = 4; value < (1u << 16); value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags))
            ++count;
    }
    return count;
}

// The committed private memory of this process, from a walk of its address
// space: under Wine GetProcessMemoryInfo leaves PrivateUsage at 0.
long long CommittedPrivateBytes() {
    long long bytes = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (const char* address = nullptr;
         VirtualQuery(address, &region, sizeof region) == sizeof region;
         address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            bytes += static_cast<long long>(region.RegionSize);
        if (region.RegionSize == 0)
            break;
    }
    return bytes;
}

// The bytes in use in the blocks of all the process's heaps (the C runtime's
// included), from a walk of each heap: what the program holds, without the
// heaps' free space.
long long HeapBytesInUse() {
    std::vector<HANDLE> heaps(64);
    DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    if (count > heaps.size()) {
        heaps.resize(count);
        count = GetProcessHeaps(count, heaps.data());
    }
    long long bytes = 0;
    for (DWORD i = 0; i < count && i < heaps.size(); ++i) {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry)) {
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0)
                bytes += static_cast<long long>(entry.cbData);
        }
        HeapUnlock(heaps[i]);
    }
    return bytes;
}

struct TSample {
    std::string Label;
    double Seconds = 0;
    DWORD ApiHandles = 0;
    long Handles = 0;
    long Gdi = 0;
    long User = 0;
    long long ApiPrivate = 0;
    long long Private = 0;
    long long WorkingSet = 0;
    long long HeapInUse = 0;
    long long History = 0;
};

class TSoak {
public:
    TSoak(int pushes, int steps, int every, int rewind)
        : m_pushes(pushes), m_steps(steps), m_every(every), m_rewind(rewind) {}
    int Run();

private:
    bool Push(int n);
    bool SpotCheck(int n);
    bool Step(int n);
    bool Rewind(int n);
    void Sample(const std::string& label);
    bool Check();
    void SetPushPalette(int n);

    int m_pushes, m_steps, m_every, m_rewind;
    double m_start = NowMs();
    std::vector<TSample> m_samples;
    std::unique_ptr<TPluginInterface> m_link;
    TDlgFloatingPalette* m_form = nullptr;
    std::vector<uint32_t> m_startPalette;
    std::string m_failure;
};

void TSoak::SetPushPalette(int n) {
    uint8_t entries[TFrameBitmap8::kPaletteBytes];
    for (int i = 0; i < 256; ++i) {
        entries[4 * i] = static_cast<uint8_t>(i + n);
        entries[4 * i + 1] = static_cast<uint8_t>(3 * i + 7 * n);
        entries[4 * i + 2] = static_cast<uint8_t>(255 - i + n / 256);
        entries[4 * i + 3] = 0;
    }
    m_link->Frame.SetPalette(entries, false);
}

bool TSoak::Push(int n) {
    SetPushPalette(n);
    if (!m_link->PushFrame()) {
        m_failure = "preview push " + std::to_string(n) + " failed: " + m_link->LastReply;
        return false;
    }
    return n % kSpotCheckEvery != 0 || SpotCheck(n);
}

// The host's current frame, fetched back, is the one just pushed: its palette
// and its pixels.
bool TSoak::SpotCheck(int n) {
    uint8_t expected[TFrameBitmap8::kPaletteBytes];
    std::memcpy(expected, m_link->Frame.Palette(), sizeof expected);
    if (!m_link->FetchFrame()) {
        m_failure = "fetching the frame back after push " + std::to_string(n) + " failed: " + m_link->LastReply;
        return false;
    }
    const TFrameBitmap8& frame = m_link->Frame;
    bool same = frame.Width() == kFrameWidth && frame.Height() == kFrameHeight;
    for (int i = 0; same && i < 256; ++i)
        same = std::memcmp(frame.Palette() + 4 * i, expected + 4 * i, 3) == 0;
    for (int i = 0; same && i < kFrameWidth * kFrameHeight; i += 997)
        same = frame.PixelData()[i] == static_cast<uint8_t>(i * 13);
    if (!same)
        m_failure = "the host's frame after push " + std::to_string(n) + " is not the frame pushed";
    return same;
}

// One step: a cell is selected with the mouse and its colour inverted through
// the window's action, which records it; then undo and redo through their
// actions. Each move is checked on the history and the palette, and the
// window's messages are pumped after each, so it repaints.
bool TSoak::Step(int n) {
    TDlgFloatingPalette& form = *m_form;
    const TOperationHistory& history = *CurrentProject->History;
    const int cell = (n * 37) % 256;
    const int cellWidth = form.PaintboxPalette.Width() / 16;
    const int cellHeight = form.PaintboxPalette.Height() / 16;
    const int x = (cell % 16) * cellWidth + cellWidth / 2, y = (cell / 16) * cellHeight + cellHeight / 2;
    form.PaintboxPalette.MouseDown(TMouseButton::Left, {}, x, y);
    form.PaintboxPalette.MouseUp(TMouseButton::Left, {}, x, y);
    PumpMessages();
    const uint32_t before = WorkingPalette->GetColor(cell);
    const int count = history.CurrentIndex() + 1;
    form.ActionInvertColors.Execute();
    PumpMessages();
    const uint32_t inverted = WorkingPalette->GetColor(cell);
    const std::string at = " at step " + std::to_string(n);
    if (history.Count() != count + 1 || history.CurrentIndex() != count || inverted != (before ^ 0xFFFFFFu)) {
        m_failure = "inverting cell " + std::to_string(cell) + " recorded no step or changed nothing" + at;
        return false;
    }
    form.ActionUndo.Execute();
    PumpMessages();
    if (history.CurrentIndex() != count - 1 || WorkingPalette->GetColor(cell) != before) {
        m_failure = "undo did not restore cell " + std::to_string(cell) + at;
        return false;
    }
    form.ActionRedo.Execute();
    PumpMessages();
    if (history.CurrentIndex() != count || WorkingPalette->GetColor(cell) != inverted) {
        m_failure = "redo did not invert cell " + std::to_string(cell) + " again" + at;
        return false;
    }
    return m_rewind == 0 || n % m_rewind != 0 || Rewind(n);
}

// Back at the first line, after undoing every step held, the palette is the
// one the soak started with.
bool TSoak::Rewind(int n) {
    const TOperationHistory& history = *CurrentProject->History;
    for (int moves = 0; history.CurrentIndex() > 0 && moves < m_rewind + 1; ++moves) {
        m_form->ActionUndo.Execute();
        PumpMessages();
    }
    bool same = history.CurrentIndex() == 0;
    for (int i = 0; same && i < kPaletteEntries; ++i)
        same = WorkingPalette->GetColor(i) == m_startPalette[static_cast<size_t>(i)];
    if (!same)
        m_failure = "undoing back to the first line after step " + std::to_string(n) +
                    " did not give back the starting palette";
    return same;
}

void TSoak::Sample(const std::string& label) {
    PumpMessages();
    TSample sample;
    sample.Label = label;
    sample.Seconds = (NowMs() - m_start) / 1000.0;
    GetProcessHandleCount(GetCurrentProcess(), &sample.ApiHandles);
    sample.Handles = sample.ApiHandles != 0 ? static_cast<long>(sample.ApiHandles) : ProbedHandleCount();
    sample.Gdi = TGuiObjectCounts::Gdi();
    sample.User = TGuiObjectCounts::User();
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                             sizeof memory)) {
        sample.ApiPrivate = static_cast<long long>(memory.PrivateUsage);
        sample.WorkingSet = static_cast<long long>(memory.WorkingSetSize);
    }
    sample.Private = sample.ApiPrivate != 0 ? sample.ApiPrivate : CommittedPrivateBytes();
    sample.HeapInUse = HeapBytesInUse();
    sample.History = HistoryBytes();
    m_samples.push_back(sample);
    std::printf("%-12s %8.1f %8lu %8ld %5ld %5ld %12lld %12lld %12lld %12lld %10lld\n", sample.Label.c_str(),
                sample.Seconds, static_cast<unsigned long>(sample.ApiHandles), sample.Handles, sample.Gdi,
                sample.User, sample.ApiPrivate, sample.Private, sample.WorkingSet, sample.HeapInUse,
                sample.History);
    std::fflush(stdout);
}

// Every sample after the warm-up (the second) against the warm-up: the
// counts within their slack, the heap bytes in use within what the history
// grew by plus the memory slack, and the committed private bytes within the
// looser bound.
bool TSoak::Check() {
    const TSample& base = m_samples.at(1);
    std::vector<std::string> grown;
    for (size_t i = 2; i < m_samples.size(); ++i) {
        const TSample& s = m_samples[i];
        const auto report = [&](const char* what, long long from, long long to, long long allowed) {
            if (to - from > allowed)
                grown.push_back(std::string(what) + " grew from " + std::to_string(from) + " to " +
                                std::to_string(to) + " by " + s.Label + " (allowed " + std::to_string(allowed) +
                                ")");
        };
        report("process handles", base.Handles, s.Handles, kHandleSlack);
        report("GDI objects", base.Gdi, s.Gdi, kGdiSlack);
        report("USER objects", base.User, s.User, kUserSlack);
        const long long historyGrowth = s.History - base.History;
        report("heap bytes in use", base.HeapInUse, s.HeapInUse, historyGrowth + kMemorySlack);
        report("private bytes", base.Private, s.Private, kCommittedFactor * historyGrowth + kCommittedSlack);
    }
    for (const std::string& line : grown)
        std::printf("soak: %s\n", line.c_str());
    return grown.empty();
}

int TSoak::Run() {
    THostSimProcess host("--frames=1", kHostTitle);
    if (!host.IsReady()) {
        std::printf("soak: hostsim.exe did not start beside soak.exe\n");
        return 1;
    }
    TWin32Platform windows("soak");
    m_link = std::make_unique<TPluginInterface>(windows.Platform());
    if (!m_link->Connect()) {
        std::printf("soak: cannot connect to the host stand-in: %s\n", m_link->LastReply.c_str());
        return 1;
    }
    m_link->Frame.SetSize(kFrameWidth, kFrameHeight);
    for (int i = 0; i < kFrameWidth * kFrameHeight; ++i)
        m_link->Frame.PixelData()[i] = static_cast<uint8_t>(i * 13);

    TRGBPalette palette;
    for (int i = 0; i < kPaletteEntries; ++i)
        palette.SetRGB(i, i, 255 - i, (i * 37) & 0xFF);
    TScopedWorkingPalette working(palette);
    for (int i = 0; i < kPaletteEntries; ++i)
        m_startPalette.push_back(palette.GetColor(i));
    TScopedCurrentProject project;
    CurrentProject = std::make_unique<TProjectEntry>(1, 1);
    TScopedUiEnvironment ui(Win32UiEnvironment());
    TDlgFloatingPalette form;
    m_form = &form;
    form.SetBounds(60, 60, 205, 290);
    form.Show();
    form.RefreshHistoryList();
    form.PageControlModes.SetActivePage(&form.tabSheetEdit);
    PumpMessages();
    if (TWin32FormWindow::HandleOf(form) == nullptr) {
        std::printf("soak: the palette window has no window\n");
        return 1;
    }

    std::printf("handles: GetProcessHandleCount, then the count checked (the API's, or probed where it "
                "answers 0)\nprivate: GetProcessMemoryInfo's PrivateUsage, then the bytes checked (the API's, or "
                "the committed private pages where it answers 0)\nheap in use: the bytes in the busy blocks of every heap "
                "of the process\n");
    std::printf("%-12s %8s %8s %8s %5s %5s %12s %12s %12s %12s %10s\n", "sample", "seconds", "handles",
                "checked", "GDI", "USER", "private", "checked", "working set", "heap in use", "history");
    Sample("start");
    bool ok = true;
    for (int n = 1; ok && n <= kWarmUpPushes; ++n)
        ok = Push(n);
    for (int n = 1; ok && n <= kWarmUpSteps; ++n)
        ok = Step(n);
    if (ok)
        Sample("warm-up");
    const double pushStart = NowMs();
    for (int n = 1; ok && n <= m_pushes; ++n) {
        ok = Push(kWarmUpPushes + n);
        if (ok && n % m_every == 0 && n < m_pushes)
            Sample("push " + std::to_string(n));
    }
    const double stepStart = NowMs();
    if (ok)
        Sample("pushes done");
    for (int n = 1; ok && n <= m_steps; ++n) {
        ok = Step(kWarmUpSteps + n);
        if (ok && n % m_every == 0 && n < m_steps)
            Sample("step " + std::to_string(n));
    }
    const double end = NowMs();
    if (!ok) {
        std::printf("soak: %s\n", m_failure.c_str());
        return 1;
    }
    Sample("end");
    std::printf("%d pushes of %dx%d in %.1f s (%.2f ms each), %d history steps in %.1f s (%.2f ms each)\n",
                m_pushes, kFrameWidth, kFrameHeight, (stepStart - pushStart) / 1000.0,
                (stepStart - pushStart) / m_pushes, m_steps, (end - stepStart) / 1000.0,
                (end - stepStart) / m_steps);
    if (m_rewind > 0)
        std::printf("history rewound to its first line every %d steps\n", m_rewind);
    else
        std::printf("history holds every step: %d at the end\n", CurrentProject->History->Count() - 1);
    std::printf("slack after the warm-up: %ld handles, %ld GDI objects, %ld USER objects, heap in use the "
                "history's growth + %lld MiB, private bytes %lld x the history's growth + %lld MiB\n",
                kHandleSlack, kGdiSlack, kUserSlack, kMemorySlack >> 20, kCommittedFactor,
                kCommittedSlack >> 20);
    if (!Check())
        return 1;
    std::printf("soak: nothing grew\n");
    return 0;
}

// A count option's value, or the default when it is not given; a bad value
// is reported and ends the run.
bool ParseCount(const std::string& arg, const std::string& name, int& value) {
    const std::string prefix = "--" + name + "=";
    if (arg.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string text = arg.substr(prefix.size());
    char* rest = nullptr;
    const long parsed = std::strtol(text.c_str(), &rest, 10);
    if (text.empty() || *rest != '\0' || parsed < 1 || parsed > 10000000) {
        std::printf("soak: %s needs a whole number from 1 to 10000000, not \"%s\"\n", prefix.c_str(),
                    text.c_str());
        std::exit(2);
    }
    value = static_cast<int>(parsed);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int pushes = 10000, steps = 10000, every = 1000, rewind = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!ParseCount(arg, "pushes", pushes) && !ParseCount(arg, "steps", steps) &&
            !ParseCount(arg, "every", every) && !ParseCount(arg, "rewind", rewind)) {
            std::printf("soak: unknown option \"%s\"; options: --pushes=N --steps=M --every=K --rewind=R\n",
                        arg.c_str());
            return 2;
        }
    }
    return TSoak(pushes, steps, every, rewind).Run();
}
