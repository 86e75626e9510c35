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

} // namespace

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
