#include "ui/win32/suWin32Peer.h"

#include "ui/win32/suWin32FormMenus.h"
#include "ui/win32/suWin32FormMessages.h"
#include "ui/win32/suWin32FormPaint.h"
#include "ui/win32/suWin32FormWindow.h"

bool TWin32Peer::Destroying() const {
    return m_owner.m_destroying;
}

// Set on a key the form used, so that the character the message loop makes
// of it is dropped too; one flag for the whole form window.
bool& TWin32Peer::SwallowChar() {
    return m_owner.m_swallowChar;
}

// The tooltip keeps a pointer to the text it is shown, so the text lives in
// the form window until the next tip is asked for.
std::string& TWin32Peer::TipText() {
    return m_owner.m_tipText;
}

HBRUSH TWin32Peer::Brush(COLORREF color) {
    return m_owner.m_brushes.For(color);
}

HFONT TWin32Peer::Font(const TFont& font) {
    return m_owner.m_fonts.For(font, m_owner.Scale());
}

TUiScale TWin32Peer::Scale() const {
    return m_owner.Scale();
}

void TWin32Peer::Rescaled() {
    ApplyFont();
    Place();
    SyncAll();
    Invalidate(true);
}

// A graphic window unless the kind says otherwise: it draws itself and gets
// the mouse through the graphic window procedure.
TWin32WindowSpec TWin32Peer::Spec() const {
    return {kGraphicWindowClass, 0, 0, false};
}

// Each control gets its window at its model's place, under its parent's
// window, and above the siblings made before it, as they were declared. The
// parent's window destroys it; the peer, which goes right after the form's
// window, only keeps it in the count of USER objects.
void TWin32Peer::Create(HWND parent) {
    const TWin32WindowSpec spec = Spec();
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (m_control.Visible() ? WS_VISIBLE : 0) | spec.style;
    const std::string text = ShownText().value_or(std::string());
    const TBounds b = DeviceBounds(m_control, Scale());
    m_hwnd = CreateWindowExA(spec.exStyle, spec.className, text.c_str(), style, b.left, b.top, b.width,
                             b.height, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    m_childWindow.Reset(m_hwnd);
    BindPeer(m_hwnd, this);
    if (spec.subclass)
        SubclassControl(m_hwnd, *this);
    Created(parent);
    m_control.SetPeer(this);
    ApplyFont();
    if (!m_control.Enabled())
        Changed(TChange::Enabled);
    SyncAll();
    Place();
    SetWindowPos(m_hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// A control that goes before its form's window leaves a window that no
// message may lead back to it.
void TWin32Peer::Detach() {
    m_gone = true;
    if (!m_hwnd)
        return;
    BindPeer(m_hwnd, nullptr);
    UnsubclassControl(m_hwnd);
}

// A window's children are placed by their edges in the form, so when it moves
// or changes size they may shift by a pixel within it though their own units
// stay; the form's children are in its client area and never shift.
void TWin32Peer::PlaceDescendants(const TControl& control) {
    if (control.Kind() == TControlKind::Form)
        return;
    for (const TControl* child : control.Children()) {
        if (auto* peer = dynamic_cast<TWin32Peer*>(child->Peer()); peer && peer->m_hwnd && !peer->m_gone)
            peer->Place();
        PlaceDescendants(*child);
    }
}

// The window's own notices of a move are the model's, not the user's. Its
// place on the screen is the model's scaled by its edges.
void TWin32Peer::Place() {
    m_syncing = true;
    PlaceWindow(DeviceBounds(m_control, Scale()));
    m_syncing = false;
}

void TWin32Peer::PlaceWindow(const TBounds& b) {
    MoveWindow(m_hwnd, b.left, b.top, b.width, b.height, TRUE);
}

void TWin32Peer::Show(bool visible) {
    ShowWindow(m_hwnd, visible ? SW_SHOWNA : SW_HIDE);
}

void TWin32Peer::Enable(bool enabled) {
    EnableWindow(m_hwnd, enabled);
    Invalidate();
}

// Kinds that only draw show their state in their picture.
void TWin32Peer::SyncState() {
    Invalidate();
}

void TWin32Peer::PictureChanged() {
    Invalidate();
}

void TWin32Peer::ApplyFont() {
    SendMessageA(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(Font(m_control.Font())), TRUE);
}

// The window's text is only set when it differs, and its change notice then
// is not taken for the user's typing.
void TWin32Peer::SetText(const std::string& text) {
    if (WindowText() == text)
        return;
    m_syncing = true;
    SetWindowTextA(m_hwnd, text.c_str());
    m_syncing = false;
}

std::string TWin32Peer::WindowText() const {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(m_hwnd)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(m_hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

void TWin32Peer::Changed(TChange what) {
    if (what == TChange::Destroyed) {
        Detach();
        return;
    }
    if (!m_hwnd || m_syncing)
        return;
    switch (what) {
    case TChange::Bounds:
        Place();
        if (!Scale().IsDesign()) // at the design's scale every edge is whole
            PlaceDescendants(m_control);
        break;
    case TChange::Visible:
        Show(m_control.Visible());
        break;
    case TChange::Enabled:
        Enable(m_control.Enabled());
        break;
    case TChange::Text:
        if (const std::optional<std::string> text = ShownText())
            SetText(*text);
        else
            Invalidate();
        break;
    case TChange::State:
        SyncState();
        break;
    case TChange::Items:
        SyncItems();
        break;
    case TChange::Picture:
        PictureChanged();
        break;
    case TChange::Font:
        ApplyFont();
        for (TControl* child : m_control.Children())
            if (IControlPeer* p = child->Peer())
                p->Changed(TChange::Font);
        break;
    case TChange::Color:
        Invalidate(true);
        break;
    case TChange::Focus:
        if (GetFocus() != m_hwnd)
            SetFocus(m_hwnd);
        break;
    case TChange::Modal:
        ModalChanged();
        break;
    case TChange::Destroyed:
        break; // handled above
    }
}

void TWin32Peer::TrackPopup(TPopupMenu& menu, TPoint screen) {
    const TUiScale scale = Scale();
    ShowPopupMenu(m_hwnd, menu, {scale.Edge(screen.x), scale.Edge(screen.y)});
}

// The notices a control's window sends its parent; a kind that has none
// leaves them to the parent's default handling.
bool TWin32Peer::Command(int /*code*/) {
    return false;
}

bool TWin32Peer::Notify(const NMHDR& /*header*/, LRESULT& /*result*/) {
    return false;
}

bool TWin32Peer::Scroll(int /*code*/, int /*thumb*/) {
    return false;
}

// The colour behind a common control's text.
COLORREF TWin32Peer::BackColor() const {
    return FaceColor(m_control.EffectiveColor());
}

void TWin32Peer::Paint(HDC dc, const RECT& rc) {
    FillRect(dc, &rc, Brush(FaceColor(m_control.EffectiveColor())));
}

// The pointer over a window that draws itself: the first move after it came
// in asks Windows for the leave notice and makes the control hot; the kind
// shows hotness its own way.
void TWin32Peer::PointerMoved() {
    if (m_tracking)
        return;
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hwnd, 0};
    m_tracking = TrackMouseEvent(&tme) != FALSE;
    m_hot = true;
    HotChanged();
    m_control.MouseEnter();
}

void TWin32Peer::PointerLeft() {
    m_tracking = false;
    m_hot = false;
    HotChanged();
    m_control.MouseLeave();
}
