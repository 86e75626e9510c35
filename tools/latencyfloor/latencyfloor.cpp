// The floor of the input-to-pixels path under Wine: a bare window that fills
// itself with the next of two colours on every mouse press, mouse move and key
// press, and does nothing else. scripts/measure-latency.sh probes it beside
// the palette window. Usage: latencyfloor [X Y W H]
#include <windows.h>

#include <cstdlib>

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

}  // namespace

int main(int argc, char** argv) {
    int bounds[4] = {0, 0, 205, 290};
    for (int i = 0; i < 4 && i + 1 < argc; ++i) bounds[i] = std::atoi(argv[i + 1]);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = FloorProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "KromixLatencyFloor";
    if (!RegisterClassA(&windowClass)) return 1;
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "Latency floor", WS_OVERLAPPEDWINDOW, bounds[0],
                                  bounds[1], bounds[2], bounds[3], nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, SW_SHOWNORMAL);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
