#include "platform/win32/suWin32WindowSystem.h"

#include <windows.h>

namespace {

// Texts are read as at most 255 characters.
constexpr int kTextBuffer = 256;

TWindowHandle ToHandle(HWND window) {
    return reinterpret_cast<TWindowHandle>(window);
}

BOOL CALLBACK AddTitle(HWND window, LPARAM list) {
    char text[kTextBuffer] = {};
    const int length = GetWindowTextA(window, text, kTextBuffer);
    reinterpret_cast<std::vector<TWindowText>*>(list)->push_back(
        {ToHandle(window), std::string(text, static_cast<size_t>(length > 0 ? length : 0))});
    return TRUE;
}

BOOL CALLBACK AddClass(HWND window, LPARAM list) {
    char text[kTextBuffer] = {};
    const int length = GetClassNameA(window, text, kTextBuffer);
    reinterpret_cast<std::vector<TWindowText>*>(list)->push_back(
        {ToHandle(window), std::string(text, static_cast<size_t>(length > 0 ? length : 0))});
    return TRUE;
}

constexpr char kWatchClass[] = "kxActivityWatch";

} // namespace

// Hidden and never activated, but top-level: WM_ACTIVATEAPP goes to every
// top-level window of the threads concerned, and not to message-only windows.
TWin32WindowSystem::TWin32WindowSystem() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kWatchClass;
    RegisterClassA(&windowClass);
    m_window.Reset(CreateWindowExA(WS_EX_TOOLWINDOW, kWatchClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr));
    SetWindowLongPtrA(m_window.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

LRESULT CALLBACK TWin32WindowSystem::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ACTIVATEAPP && !wParam) {
        if (auto* self = reinterpret_cast<TWin32WindowSystem*>(GetWindowLongPtrA(window, GWLP_USERDATA)))
            ++self->m_breaks;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Without its watch window the program never counts as active, so nothing
// is taken on trust.
uint64_t TWin32WindowSystem::ActiveStretch() {
    DWORD process = 0;
    HWND active = GetForegroundWindow();
    if (m_window.Get() == nullptr || active == nullptr || GetWindowThreadProcessId(active, &process) == 0 ||
        process != GetCurrentProcessId())
        return 0;
    return m_breaks + 1;
}

std::vector<TWindowText> TWin32WindowSystem::TopLevelWindows() {
    std::vector<TWindowText> windows;
    EnumWindows(AddTitle, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// EnumChildWindows walks children of children too, parents before their
// children.
std::vector<TWindowText> TWin32WindowSystem::DescendantClasses(TWindowHandle parent) {
    std::vector<TWindowText> windows;
    EnumChildWindows(reinterpret_cast<HWND>(parent), AddClass, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

bool TWin32WindowSystem::ScrollPosition(TWindowHandle scrollBar, int32_t& position) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(reinterpret_cast<HWND>(scrollBar), SB_CTL, &info))
        return false;
    position = info.nPos;
    return true;
}
