#pragma once

#include <windows.h>

#include <string>

#include "ui/win32/suWin32GuiHandles.h"

// The program's entry on the taskbar and in Alt+Tab. A tool window has no
// taskbar button, and a window's button shows the window's own caption; so
// the program keeps this window of no size, titled with the application's
// title, visible, and main forms are made owned by it (an owned window gets no
// button of its own and stays above its owner). Activating the entry activates
// the main form; closing it closes the main form as its close box does;
// minimising it hides the main form with it. It is made hidden, before the
// main form, and must outlive the main form's window (an owner takes its owned
// windows with it); Show puts it on the taskbar. The newest one is the one main
// forms are owned by.
class TWin32ApplicationWindow {
public:
    explicit TWin32ApplicationWindow(const std::string& title);
    ~TWin32ApplicationWindow();
    TWin32ApplicationWindow(const TWin32ApplicationWindow&) = delete;
    TWin32ApplicationWindow& operator=(const TWin32ApplicationWindow&) = delete;

    HWND Handle() const { return m_window.Get(); }
    void Show();
    // The entry main forms are owned by; none when the program made none.
    static HWND Current();

private:
    TScopedWindow m_window;
    HWND m_previous;
};
