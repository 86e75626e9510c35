#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "hsHostModel.h"
#include "hsImageServer.h"
#include "platform/win32/suWin32ScopedHandles.h"

// The host stand-in's main window: the current frame enlarged with its
// palette beside it, and below them the control panel, whose "TScrollBar"
// shows and sets the current frame and whose button sends "EXIT" to every
// conversation. It owns the image server, whose messages reach it. The screen
// follows the commands once for a burst of them, or, drawing at once, as soon
// as a command that changed the frame shown is answered.
class THostWindow {
public:
    THostWindow(THostModel& model, int32_t scrollPosition, bool drawAtOnce = false);
    ~THostWindow();
    THostWindow(const THostWindow&) = delete;
    THostWindow& operator=(const THostWindow&) = delete;

    bool Create(const std::string& title, bool show);
    HWND Handle() const { return m_window; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Layout();
    void Paint(HDC dc);
    void Scroll(WPARAM request);
    void ShowCurrentFrame(const std::string& command);
    void DrawNow();
    void UpdateScrollBar(int32_t position);
    void ShowPanel();
    void Repaint();

    THostModel& m_model;
    int32_t m_scrollPosition;
    bool m_drawAtOnce;
    bool m_drawPosted = false;
    int32_t m_shownFrameCount = -1;
    bool m_panelStale = false;
    bool m_frameStale = false;
    bool m_repaintPending = false;
    HWND m_window = nullptr;
    HWND m_panel = nullptr;
    HWND m_scrollBar = nullptr;
    HWND m_label = nullptr;
    HWND m_exitButton = nullptr;
    std::unique_ptr<THostImageServer> m_server;
};
