#include "ui/win32/suWin32FormWindow.h"

#include "ui/suStdControls.h"
#include "ui/suUiEnvironment.h"
#include "ui/win32/suWin32ApplicationWindow.h"
#include "ui/win32/suWin32ControlKinds.h"
#include "ui/win32/suWin32Dpi.h"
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
    environment.Dpi = SystemDpi();
    const TUiScale scale(environment.Dpi);
    environment.ScreenSize = {scale.Units(GetSystemMetrics(SM_CXSCREEN)),
                              scale.Units(GetSystemMetrics(SM_CYSCREEN))};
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
TWin32FormWindow::TWin32FormWindow(TForm& form) : m_form(form) {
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
    // A window that opens on a screen of another scale than the system's
    // (one of several monitors) is laid out anew before it shows.
    if (const TUiScale actual(WindowDpi(m_window.Get())); actual != Scale())
        Rescale(actual.Dpi(), nullptr);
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

// Before the window exists its frame is what the system says a frame of its
// styles is at the scale; afterwards it is measured, as a system that does
// not scale frames per monitor (Wine) keeps drawing the old one.
void TWin32FormWindow::SetFrame(DWORD style, DWORD exStyle) {
    m_style = style;
    m_exStyle = exStyle;
    const TUiScale scale = Scale();
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectForDpi(frame, style, exStyle, scale.Dpi());
    m_frame = {-frame.left, -frame.top, frame.right, frame.bottom};
    if (const HWND window = m_window.Get()) {
        RECT outer, client;
        GetWindowRect(window, &outer);
        GetClientRect(window, &client);
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
        m_frame = {client.left - outer.left, client.top - outer.top, outer.right - client.right,
                   outer.bottom - client.bottom};
    }
    m_form.SetFrameInsets({scale.Units(m_frame.left), scale.Units(m_frame.top), scale.Units(m_frame.right),
                           scale.Units(m_frame.bottom)});
}

// The client area is scaled as one length, so the frame's own rounding in
// units does not change the client's size in pixels.
RECT TWin32FormWindow::DeviceWindowRect() const {
    const TUiScale scale = Scale();
    const int left = scale.Edge(m_form.Left());
    const int top = scale.Edge(m_form.Top());
    return {left, top, left + scale.Length(m_form.ClientWidth()) + m_frame.left + m_frame.right,
            top + scale.Length(m_form.ClientHeight()) + m_frame.top + m_frame.bottom};
}

int TWin32FormWindow::DeviceOuterWidth(int units) const {
    const TFrameInsets& insets = m_form.FrameInsets();
    return Scale().Length(units - insets.left - insets.right) + m_frame.left + m_frame.right;
}

int TWin32FormWindow::DeviceOuterHeight(int units) const {
    const TFrameInsets& insets = m_form.FrameInsets();
    return Scale().Length(units - insets.top - insets.bottom) + m_frame.top + m_frame.bottom;
}

// The children have update regions of their own, which UpdateWindow of the
// form's window alone would leave to the next paint.
void TWin32FormWindow::Update() {
    RedrawWindow(m_window.Get(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

std::optional<TBounds> TWin32FormWindow::ScreenRect() const {
    RECT r;
    if (!m_window || !GetWindowRect(m_window.Get(), &r))
        return std::nullopt;
    return TBounds{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void TWin32FormWindow::FormHidden() {
    for (auto& peer : m_peers)
        if (!peer->Gone())
            peer->FormHidden();
}

HFONT TWin32FormWindow::FormFont() {
    return m_fonts.For(m_form.Font(), Scale());
}

void TWin32FormWindow::Rescale(int dpi, const RECT* suggested) {
    m_form.SetScale(TUiScale(dpi));
    SetFrame(m_style, m_exStyle);
    for (auto& peer : m_peers)
        if (!peer->Gone() && &peer->Control() != &m_form)
            peer->Rescaled();
    if (suggested) {
        SetWindowPos(m_window.Get(), nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SetFrame(m_style, m_exStyle); // as drawn around the new size
    } else if (m_peers.front()) {
        m_peers.front()->Changed(TChange::Bounds);
    }
    InvalidateRect(m_window.Get(), nullptr, TRUE);
}
