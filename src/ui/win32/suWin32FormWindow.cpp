#include "ui/win32/suWin32FormWindow.h"

#include "ui/suStdControls.h"
#include "ui/suUiEnvironment.h"
#include "ui/win32/suWin32ApplicationWindow.h"
#include "ui/win32/suWin32ControlKinds.h"
#include "ui/win32/suWin32FormMessages.h"
#include "ui/win32/suWin32OpenDialog.h"
#include "ui/win32/suWin32Peer.h"

// The screen is read once, when the services are made: before the first
// window, so a window placed by the screen's size (the settings' default
// position) is placed on the real screen.
TUiEnvironment Win32UiEnvironment() {
    TUiEnvironment environment;
    environment.WindowFactory = [](TForm& form) -> std::unique_ptr<IFormWindow> {
        return std::make_unique<TWin32FormWindow>(form);
    };
    environment.ScreenSize = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    environment.MeasureLabel = MeasureLabel;
    environment.OpenDialogHook = ExecuteWin32OpenDialog;
    environment.SaveDialogHook = ExecuteWin32SaveDialog;
    return environment;
}

HWND TWin32FormWindow::HandleOf(const TControl& control) {
    auto* peer = dynamic_cast<TWin32Peer*>(control.Peer());
    return peer ? peer->Handle() : nullptr;
}

// Every control's window is a tool of the form's one tooltip, which asks the
// control for its hint when it is about to show.
void TWin32FormWindow::RegisterTool(HWND window) {
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = m_window.Get();
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    tool.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(m_tooltip.Get(), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

// The form is shown only once its whole tree has windows. A main form without
// an owner form is owned by the program's taskbar entry, when it has one.
TWin32FormWindow::TWin32FormWindow(TForm& form) {
    RegisterFormWindowClasses();

    m_peers.push_back(MakePeer(*this, form));
    TWin32Peer& peer = *m_peers.back();
    HWND owner = form.Owner() ? HandleOf(*form.Owner()) : nullptr;
    if (!owner && form.IsMainForm())
        owner = TWin32ApplicationWindow::Current();
    peer.Create(owner);
    m_window.Reset(peer.Handle());

    m_tooltip.Reset(CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                                    WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, m_window.Get(), nullptr,
                                    GetModuleHandleA(nullptr), nullptr));
    SendMessageA(m_tooltip.Get(), TTM_SETMAXTIPWIDTH, 0, 400);

    for (TControl* child : form.Children())
        CreateTree(*child, m_window.Get());
    if (form.Visible())
        peer.Changed(TChange::Visible);
}

TWin32FormWindow::~TWin32FormWindow() {
    m_destroying = true;
    for (auto& peer : m_peers)
        if (!peer->Gone())
            peer->Control().SetPeer(nullptr);
    m_tooltip.Reset();
    m_window.Reset();
}

void TWin32FormWindow::CreateTree(TControl& control, HWND parent) {
    m_peers.push_back(MakePeer(*this, control));
    TWin32Peer& peer = *m_peers.back();
    peer.Create(parent);
    RegisterTool(peer.Handle());
    for (TControl* child : control.Children())
        CreateTree(*child, peer.Handle());
}
