// The floor of the input-to-pixels path under Wine: a bare window that fills
// itself with the next of two colours on every mouse press, mouse move and key
// press, and does nothing else. scripts/measure-latency.sh probes it beside
// the palette window. Usage: latencyfloor [X Y W H]
// The floor of a preview: latencyfloor --push=N FILE is a bare DDEML and
// clipboard client that fetches the host stand-in's current frame once and
// pushes it back N times (clipboard written, RECEIVEFRAME answered), each
// time also fetching it first (SENDFRAME answered, clipboard read) and
// pushing it, as a preview that checks the host's frame before it writes
// does; it writes the median and 95th percentile in milliseconds of a push,
// then of a fetch and push, to FILE, on one line.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hbBareClient.h"

namespace {

int g_colour = 0;

void Next(HWND window) {
    g_colour ^= 1;
    InvalidateRect(window, nullptr, FALSE);
}

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_KEYDOWN:
        Next(window);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH brush = CreateSolidBrush(g_colour ? RGB(200, 40, 40) : RGB(40, 40, 200));
        FillRect(dc, &paint.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

double NowMs() {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Summary(FILE* file, std::vector<double>& times) {
    std::sort(times.begin(), times.end());
    const size_t p95 = std::min(times.size() - 1, static_cast<size_t>(times.size() * 0.95 + 0.5));
    std::fprintf(file, "%.2f %.2f ", times[times.size() / 2], times[p95]);
}

int Push(int count, const char* out) {
    TBareClient bare;
    std::vector<uint8_t> block;
    if (!bare.Connect() || bare.Command("SENDFRAME").empty() || !BareRead(block))
        return 1;
    std::vector<double> pushes, cycles;
    for (int i = 0; i < count; ++i) {
        double start = NowMs();
        if (!BareWrite(block) || bare.Command("RECEIVEFRAME") != "OK")
            return 1;
        pushes.push_back(NowMs() - start);
        start = NowMs();
        if (bare.Command("SENDFRAME").empty() || !BareRead(block) || !BareWrite(block) ||
            bare.Command("RECEIVEFRAME") != "OK")
            return 1;
        cycles.push_back(NowMs() - start);
    }
    FILE* file = std::fopen(out, "w");
    if (!file)
        return 1;
    Summary(file, pushes);
    Summary(file, cycles);
    std::fprintf(file, "\n");
    std::fclose(file);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strncmp(argv[1], "--push=", 7) == 0)
        return Push(std::max(1, std::atoi(argv[1] + 7)), argv[2]);
    int bounds[4] = {0, 0, 205, 290};
    for (int i = 0; i < 4 && i + 1 < argc; ++i)
        bounds[i] = std::atoi(argv[i + 1]);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = FloorProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "KromixLatencyFloor";
    if (!RegisterClassA(&windowClass))
        return 1;
    HWND window =
        CreateWindowExA(0, windowClass.lpszClassName, "Latency floor", WS_OVERLAPPEDWINDOW, bounds[0],
                        bounds[1], bounds[2], bounds[3], nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    ShowWindow(window, SW_SHOWNORMAL);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
