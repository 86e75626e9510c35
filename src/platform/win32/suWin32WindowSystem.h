#pragma once

#include <windows.h>

#include "platform/suWindowSystem.h"
#include "platform/win32/suWin32ScopedHandles.h"

// Other programs' windows through the window enumeration functions. The
// stretches of activity are counted by a hidden top-level window of the
// program's own, which Windows tells (WM_ACTIVATEAPP) whenever another
// thread's window becomes the active one; the count is read on the thread
// that made the object, which must handle messages.
class TWin32WindowSystem : public IWindowSystem {
public:
    TWin32WindowSystem();
    TWin32WindowSystem(const TWin32WindowSystem&) = delete;
    TWin32WindowSystem& operator=(const TWin32WindowSystem&) = delete;

    std::vector<TWindowText> TopLevelWindows() override;
    std::vector<TWindowText> DescendantClasses(TWindowHandle parent) override;
    bool ScrollPosition(TWindowHandle scrollBar, int32_t& position) override;
    uint64_t ActiveStretch() override;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    TWindow m_window;
    uint64_t m_breaks = 0;
};
