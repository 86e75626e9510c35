#include "ui/win32/suWin32Dpi.h"

#include "ui/win32/suWin32GuiHandles.h"

namespace {

using TGetDpiForSystem = UINT(WINAPI*)();
using TGetDpiForWindow = UINT(WINAPI*)(HWND);
using TAdjustWindowRectExForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
using TGetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
constexpr int kEffectiveDpi = 0; // MDT_EFFECTIVE_DPI

// The function of that name in USER32, or null where this Windows lacks it.
template <typename TFunction> TFunction User32Function(const char* name) {
    const HMODULE user32 = GetModuleHandleA("user32.dll");
    return user32 ? reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                  : nullptr;
}

// Windows 8.1 tells each monitor's scale, but only through SHCORE, a DLL
// older Windows lack; it is loaded from the system folder only, never from
// beside the program. On a Windows without it the flag is refused and the
// DLL is not loaded.
TGetDpiForMonitor ShcoreGetDpiForMonitor() {
    const HMODULE shcore = LoadLibraryExA("shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return shcore ? reinterpret_cast<TGetDpiForMonitor>(
                        reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                  : nullptr;
}

} // namespace

int SystemDpi() {
    static const TGetDpiForSystem getDpiForSystem = User32Function<TGetDpiForSystem>("GetDpiForSystem");
    if (getDpiForSystem)
        return static_cast<int>(getDpiForSystem());
    TWindowDc screen(nullptr);
    return GetDeviceCaps(screen.Get(), LOGPIXELSX);
}

int MonitorDpi(HWND window) {
    static const TGetDpiForMonitor getDpiForMonitor = ShcoreGetDpiForMonitor();
    UINT x = 0, y = 0;
    if (getDpiForMonitor && window &&
        SUCCEEDED(
            getDpiForMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), kEffectiveDpi, &x, &y)) &&
        x != 0)
        return static_cast<int>(x);
    return 0;
}

// A window of a program that is not aware of each monitor's scale answers
// the system's; so does one on a Windows that cannot tell. Windows 8.1 has
// no scale of a window, but one of the monitor it is on, which is the same
// for a program aware of each monitor's scale (as the manifest declares).
int WindowDpi(HWND window) {
    static const TGetDpiForWindow getDpiForWindow = User32Function<TGetDpiForWindow>("GetDpiForWindow");
    if (getDpiForWindow && window) {
        if (const UINT dpi = getDpiForWindow(window); dpi != 0)
            return static_cast<int>(dpi);
    }
    if (const int dpi = MonitorDpi(window); dpi != 0)
        return dpi;
    return SystemDpi();
}

void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi) {
    static const TAdjustWindowRectExForDpi adjust =
        User32Function<TAdjustWindowRectExForDpi>("AdjustWindowRectExForDpi");
    if (!adjust || !adjust(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}
