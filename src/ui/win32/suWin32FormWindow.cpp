#include "ui/win32/suWin32FormWindow.h"

#include <windowsx.h>

#include <algorithm>

#include "ui/suButtons.h"
#include "ui/suEdits.h"
#include "ui/suListBox.h"
#include "ui/suMenu.h"
#include "ui/suPageControl.h"
#include "ui/suPaintBox.h"
#include "ui/suScrollBar.h"
#include "ui/suStdControls.h"

namespace {

constexpr char kFormClass[] = "KromixForm";
constexpr char kPanelClass[] = "KromixPanel";
constexpr char kGraphicClass[] = "KromixGraphic";
constexpr int kSpinButtonWidth = 15;

std::map<int, HCURSOR>& Cursors() {
    static std::map<int, HCURSOR> cursors;
    return cursors;
}

COLORREF FaceColor(TColor c) {
    return c == kColorDefault ? GetSysColor(COLOR_BTNFACE) : static_cast<COLORREF>(c);
}

COLORREF ColorFromPixel(uint32_t p) {
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

void Blit(HDC dc, int x, int y, const TPixelImage& picture) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.Width();
    info.bmiHeader.biHeight = -picture.Height(); // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, x, y, picture.Width(), picture.Height(), 0, 0, 0, picture.Height(),
                      picture.Pixels(), &info, DIB_RGB_COLORS);
}

TShiftState ShiftFromKeyboard() {
    TShiftState s;
    s.shift = GetKeyState(VK_SHIFT) < 0;
    s.ctrl = GetKeyState(VK_CONTROL) < 0;
    s.alt = GetKeyState(VK_MENU) < 0;
    return s;
}

TShiftState ShiftFromMouse(WPARAM flags) {
    TShiftState s;
    s.shift = (flags & MK_SHIFT) != 0;
    s.ctrl = (flags & MK_CONTROL) != 0;
    s.alt = GetKeyState(VK_MENU) < 0;
    s.left = (flags & MK_LBUTTON) != 0;
    s.right = (flags & MK_RBUTTON) != 0;
    s.middle = (flags & MK_MBUTTON) != 0;
    return s;
}

std::string WindowText(HWND window) {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

LRESULT CALLBACK FormProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK PanelProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK GraphicProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ControlSubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

void RegisterClasses() {
    static bool done = false;
    if (done)
        return;
    done = true;
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS |
                                              ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    const struct {
        const char* name;
        WNDPROC proc;
        UINT style;
        HBRUSH background;
    } classes[] = {
        {kFormClass, FormProc, 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)},
        {kPanelClass, PanelProc, 0, nullptr},
        {kGraphicClass, GraphicProc, CS_DBLCLKS, nullptr},
    };
    for (const auto& c : classes) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.style = c.style;
        wc.lpfnWndProc = c.proc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = c.background;
        wc.lpszClassName = c.name;
        RegisterClassExA(&wc);
    }
}

} // namespace

// The backend's side of one control: its window (and the arrows of a spin
// edit), the state that only the screen has (hot and pressed flat buttons), and
// the guard that keeps a change made from the model from coming back as a user's.
class TWin32Peer : public IControlPeer {
public:
    TWin32Peer(TWin32FormWindow& owner, TControl& control) : m_owner(owner), m_control(control) {}

    void Changed(TChange what) override;
    void TrackPopup(TPopupMenu& menu, TPoint screen) override;

    void Detach();
    void Place();
    void SyncState();
    void SyncItems();
    void SyncTabs();
    void ApplyFont();
    void Paint(HDC dc);
    void PaintSpeedButton(HDC dc, const RECT& rc);

    bool& SwallowChar() { return m_owner.m_swallowChar; }
    bool Destroying() const { return m_owner.m_destroying; }
    std::string& TipText() { return m_owner.m_tipText; }
    HBRUSH Brush(COLORREF color) { return m_owner.BrushFor(color); }

    TWin32FormWindow& m_owner;
    TControl& m_control;
    HWND m_hwnd = nullptr;
    HWND m_updown = nullptr;
    TScopedImageList m_images;
    bool m_syncing = false;
    bool m_hot = false;
    bool m_pressed = false;
    bool m_tracking = false;
    bool m_gone = false;
};

namespace {

TWin32Peer* PeerOf(HWND window) {
    return window ? reinterpret_cast<TWin32Peer*>(GetWindowLongPtrA(window, GWLP_USERDATA)) : nullptr;
}

// Keys reach the form before the control: a key the form uses is not handed to
// the window, and neither is the character that the message loop made of it.
bool HandleKey(TWin32Peer& peer, UINT msg, WPARAM& wParam, LRESULT& result) {
    TForm* form = peer.m_control.Form();
    if (!form)
        return false;
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        peer.SwallowChar() = false;
        if (form->KeyDown(static_cast<TKey>(wParam), ShiftFromKeyboard())) {
            peer.SwallowChar() = true;
            result = 0;
            return true;
        }
        return false;
    case WM_CHAR:
    case WM_SYSCHAR:
        if (peer.SwallowChar()) {
            peer.SwallowChar() = false;
            result = 0;
            return true;
        }
        if (msg == WM_CHAR && wParam < 256) {
            const char key = form->KeyPress(static_cast<char>(wParam));
            if (key == 0) {
                result = 0;
                return true;
            }
            wParam = static_cast<unsigned char>(key); // the window gets the key as the form left it
        }
        return false;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        form->KeyUp(static_cast<TKey>(wParam), ShiftFromKeyboard());
        return false;
    default:
        return false;
    }
}

bool HandleCursor(TWin32Peer* peer, LPARAM lParam) {
    if (!peer || LOWORD(lParam) != HTCLIENT)
        return false;
    const int id = peer->m_control.Cursor();
    if (id == kCursorDefault)
        return false;
    HCURSOR cursor = nullptr;
    if (id == kCursorCross)
        cursor = LoadCursor(nullptr, IDC_CROSS);
    else if (id == kCursorHourGlass)
        cursor = LoadCursor(nullptr, IDC_WAIT);
    else if (id == kCursorArrow)
        cursor = LoadCursor(nullptr, IDC_ARROW);
    else if (auto it = Cursors().find(id); it != Cursors().end())
        cursor = it->second;
    if (!cursor)
        return false;
    SetCursor(cursor);
    return true;
}

bool HandleContextMenu(WPARAM wParam, LPARAM lParam) {
    TWin32Peer* peer = PeerOf(reinterpret_cast<HWND>(wParam));
    if (!peer || peer->m_owner.Handle() == nullptr)
        return false;
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (p.x == -1 && p.y == -1)
        p = {0, 0};
    else
        ScreenToClient(peer->m_hwnd, &p);
    return peer->m_control.ContextMenu(p.x, p.y);
}

TScrollCode ScrollCodeOf(int code) {
    switch (code) {
    case SB_LINEUP:
        return TScrollCode::LineUp;
    case SB_LINEDOWN:
        return TScrollCode::LineDown;
    case SB_PAGEUP:
        return TScrollCode::PageUp;
    case SB_PAGEDOWN:
        return TScrollCode::PageDown;
    case SB_THUMBPOSITION:
        return TScrollCode::Position;
    case SB_THUMBTRACK:
        return TScrollCode::Track;
    case SB_TOP:
        return TScrollCode::Top;
    case SB_BOTTOM:
        return TScrollCode::Bottom;
    default:
        return TScrollCode::EndScroll;
    }
}

// What every window that holds controls does for them: their commands,
// scrolling, notifications and colours arrive at the parent.
bool HandleChildMessages(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
    case WM_COMMAND: {
        TWin32Peer* peer = PeerOf(reinterpret_cast<HWND>(lParam));
        if (!peer || peer->Destroying())
            return false;
        TControl& c = peer->m_control;
        const int code = HIWORD(wParam);
        if (code == BN_CLICKED && c.Kind() == TControlKind::Button)
            static_cast<TButton&>(c).Click();
        else if (code == BN_CLICKED && c.Kind() == TControlKind::CheckBox)
            static_cast<TCheckBox&>(c).Click();
        else if (code == EN_CHANGE && !peer->m_syncing &&
                 (c.Kind() == TControlKind::Edit || c.Kind() == TControlKind::SpinEdit))
            static_cast<TEdit&>(c).TextChangedByUser(WindowText(peer->m_hwnd));
        else if (code == LBN_SELCHANGE && c.Kind() == TControlKind::ListBox)
            static_cast<TListBox&>(c).SelectByUser(
                static_cast<int>(SendMessageA(peer->m_hwnd, LB_GETCURSEL, 0, 0)));
        else
            return false;
        result = 0;
        return true;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
        TWin32Peer* peer = PeerOf(reinterpret_cast<HWND>(lParam));
        if (!peer || peer->m_control.Kind() != TControlKind::ScrollBar || peer->Destroying())
            return false;
        const int code = LOWORD(wParam);
        int thumb = static_cast<short>(HIWORD(wParam));
        if (code == SB_THUMBTRACK) {
            SCROLLINFO si{};
            si.cbSize = sizeof(si);
            si.fMask = SIF_TRACKPOS;
            GetScrollInfo(peer->m_hwnd, SB_CTL, &si);
            thumb = si.nTrackPos;
        }
        static_cast<TScrollBar&>(peer->m_control).ScrollByUser(ScrollCodeOf(code), thumb);
        result = 0;
        return true;
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        TWin32Peer* peer = PeerOf(header->hwndFrom);
        if (header->code == TTN_GETDISPINFOA) {
            auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
            TWin32Peer* tool = PeerOf(reinterpret_cast<HWND>(header->idFrom));
            if (!tool)
                return false;
            tool->TipText() = tool->m_control.ShowHint() ? tool->m_control.Hint() : std::string();
            info->lpszText = tool->TipText().data();
            info->hinst = nullptr;
            result = 0;
            return true;
        }
        if (!peer || peer->Destroying())
            return false;
        TControl& c = peer->m_control;
        if (c.Kind() == TControlKind::PageControl && header->code == TCN_SELCHANGING) {
            result = static_cast<TPageControl&>(c).CanChangeByUser() ? FALSE : TRUE;
            return true;
        }
        if (c.Kind() == TControlKind::PageControl && header->code == TCN_SELCHANGE) {
            static_cast<TPageControl&>(c).TabSelectedByUser(TabCtrl_GetCurSel(peer->m_hwnd));
            result = 0;
            return true;
        }
        if (c.Kind() == TControlKind::SpinEdit && header->code == UDN_DELTAPOS) {
            static_cast<TSpinEdit&>(c).StepByUser(reinterpret_cast<NMUPDOWN*>(lParam)->iDelta);
            result = TRUE; // the arrows keep no position of their own
            return true;
        }
        return false;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        TWin32Peer* peer = PeerOf(reinterpret_cast<HWND>(lParam));
        if (!peer)
            return false;
        const HDC dc = reinterpret_cast<HDC>(wParam);
        TControl& c = peer->m_control;
        COLORREF back = FaceColor(c.EffectiveColor());
        if (c.Kind() == TControlKind::Label && static_cast<TLabel&>(c).Transparent() && c.Parent())
            back = FaceColor(c.Parent()->EffectiveColor());
        SetTextColor(dc, c.Enabled() ? static_cast<COLORREF>(c.Font().color) : GetSysColor(COLOR_GRAYTEXT));
        SetBkColor(dc, back);
        result = reinterpret_cast<LRESULT>(peer->Brush(back));
        return true;
    }
    case WM_CONTEXTMENU:
        if (HandleContextMenu(wParam, lParam)) {
            result = 0;
            return true;
        }
        return false;
    default:
        (void)window;
        return false;
    }
}

// WM_PAINT for the windows of our own that the peer draws itself.
LRESULT PaintPeer(HWND window, TWin32Peer& peer) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window, &ps);
    peer.Paint(dc);
    EndPaint(window, &ps);
    return 0;
}

LRESULT CALLBACK FormProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    TWin32Peer* peer = PeerOf(window);
    if (!peer || peer->Destroying())
        return DefWindowProcA(window, msg, wParam, lParam);
    auto& form = static_cast<TForm&>(peer->m_control);
    LRESULT result = 0;
    if (HandleChildMessages(window, msg, wParam, lParam, result))
        return result;
    switch (msg) {
    case WM_CLOSE:
        form.Close();
        return 0;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED && !peer->m_syncing)
            form.WindowSizedByUser(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_MOVE:
        if (!peer->m_syncing) {
            RECT r;
            GetWindowRect(window, &r);
            form.WindowMovedByUser(r.left, r.top);
        }
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        const TSizeConstraints& c = form.Constraints();
        if (c.minWidth > 0)
            info->ptMinTrackSize.x = c.minWidth;
        if (c.minHeight > 0)
            info->ptMinTrackSize.y = c.minHeight;
        if (c.maxWidth > 0)
            info->ptMaxTrackSize.x = c.maxWidth;
        if (c.maxHeight > 0)
            info->ptMaxTrackSize.y = c.maxHeight;
        return 0;
    }
    case WM_SETFOCUS:
        if (TControl* focused = form.FocusedControl())
            if (HWND h = peer->m_owner.HandleOf(*focused))
                SetFocus(h);
        return 0;
    case WM_SETCURSOR:
        if (HandleCursor(PeerOf(reinterpret_cast<HWND>(wParam)), lParam))
            return TRUE;
        break;
    default:
        if (HandleKey(*peer, msg, wParam, result))
            return result;
        break;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

LRESULT CALLBACK PanelProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    TWin32Peer* peer = PeerOf(window);
    if (!peer || peer->Destroying())
        return DefWindowProcA(window, msg, wParam, lParam);
    LRESULT result = 0;
    if (HandleChildMessages(window, msg, wParam, lParam, result))
        return result;
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return PaintPeer(window, *peer);
    case WM_SETCURSOR:
        if (HandleCursor(PeerOf(reinterpret_cast<HWND>(wParam)), lParam))
            return TRUE;
        break;
    default:
        break;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

TMouseButton ButtonOf(UINT msg) {
    switch (msg) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return TMouseButton::Right;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return TMouseButton::Middle;
    default:
        return TMouseButton::Left;
    }
}

// Pictures, shapes and flat buttons: windows of our own that draw the model and
// report the mouse. The second press of a double click arrives as a press with
// the double flag, then the double click itself, as the handlers expect.
LRESULT CALLBACK GraphicProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    TWin32Peer* peer = PeerOf(window);
    if (!peer || peer->Destroying())
        return DefWindowProcA(window, msg, wParam, lParam);
    TControl& c = peer->m_control;
    const bool isButton = c.Kind() == TControlKind::SpeedButton;
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return PaintPeer(window, *peer);
    case BM_CLICK:
        if (isButton)
            static_cast<TSpeedButton&>(c).Click();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
        SetCapture(window);
        TShiftState shift = ShiftFromMouse(wParam);
        shift.dbl = msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
        if (isButton && ButtonOf(msg) == TMouseButton::Left) {
            peer->m_pressed = true;
            InvalidateRect(window, nullptr, FALSE);
        }
        c.MouseDown(ButtonOf(msg), shift, x, y);
        if (msg == WM_LBUTTONDBLCLK)
            c.DblClick();
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        if (!(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)))
            ReleaseCapture();
        c.MouseUp(ButtonOf(msg), ShiftFromMouse(wParam), x, y);
        if (isButton && msg == WM_LBUTTONUP && peer->m_pressed) {
            peer->m_pressed = false;
            RECT r;
            GetClientRect(window, &r);
            InvalidateRect(window, nullptr, FALSE);
            if (x >= 0 && y >= 0 && x < r.right && y < r.bottom)
                static_cast<TSpeedButton&>(c).Click();
        }
        if (msg == WM_RBUTTONUP && !isButton)
            return DefWindowProcA(window, msg, wParam, lParam); // asks for the context menu
        return 0;
    }
    case WM_MOUSEMOVE:
        if (!peer->m_tracking) {
            TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, window, 0};
            peer->m_tracking = TrackMouseEvent(&tme) != FALSE;
            peer->m_hot = true;
            if (isButton)
                InvalidateRect(window, nullptr, FALSE);
            c.MouseEnter();
        }
        c.MouseMove(ShiftFromMouse(wParam), x, y);
        return 0;
    case WM_MOUSELEAVE:
        peer->m_tracking = false;
        peer->m_hot = false;
        if (isButton)
            InvalidateRect(window, nullptr, FALSE);
        c.MouseLeave();
        return 0;
    case WM_CONTEXTMENU:
        if (HandleContextMenu(wParam, lParam))
            return 0;
        break;
    case WM_SETCURSOR:
        if (HandleCursor(peer, lParam))
            return TRUE;
        break;
    default:
        break;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

LRESULT CALLBACK ControlSubclassProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR data) {
    auto* peer = reinterpret_cast<TWin32Peer*>(data);
    if (peer->Destroying())
        return DefSubclassProc(window, msg, wParam, lParam);
    LRESULT result = 0;
    switch (msg) {
    case WM_SETFOCUS:
        if (TForm* form = peer->m_control.Form())
            form->FocusControl(&peer->m_control);
        break;
    case WM_SETCURSOR:
        if (HandleCursor(peer, lParam))
            return TRUE;
        break;
    case WM_CONTEXTMENU:
        if (HandleContextMenu(wParam, lParam))
            return 0;
        break;
    default:
        if (HandleKey(*peer, msg, wParam, result))
            return result;
        break;
    }
    return DefSubclassProc(window, msg, wParam, lParam);
}

} // namespace

// A control that goes before its form's window leaves a window that no
// message may lead back to it.
void TWin32Peer::Detach() {
    m_gone = true;
    if (!m_hwnd)
        return;
    SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, 0);
    RemoveWindowSubclass(m_hwnd, ControlSubclassProc, 1);
    if (m_updown)
        SetWindowLongPtrA(m_updown, GWLP_USERDATA, 0);
}

void TWin32Peer::Place() {
    const TBounds& b = m_control.Bounds();
    m_syncing = true;
    if (m_control.Kind() == TControlKind::Form) {
        RECT r;
        GetWindowRect(m_hwnd, &r);
        if (r.left != b.left || r.top != b.top || r.right - r.left != b.width || r.bottom - r.top != b.height)
            SetWindowPos(m_hwnd, nullptr, b.left, b.top, b.width, b.height, SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (m_updown) {
        const int field = std::max(b.width - kSpinButtonWidth, 0);
        MoveWindow(m_hwnd, b.left, b.top, field, b.height, TRUE);
        MoveWindow(m_updown, b.left + field, b.top, std::min(kSpinButtonWidth, b.width), b.height, TRUE);
    } else {
        MoveWindow(m_hwnd, b.left, b.top, b.width, b.height, TRUE);
    }
    m_syncing = false;
}

void TWin32Peer::SyncState() {
    TControl& c = m_control;
    switch (c.Kind()) {
    case TControlKind::CheckBox:
        SendMessageA(m_hwnd, BM_SETCHECK, static_cast<TCheckBox&>(c).Checked() ? BST_CHECKED : BST_UNCHECKED,
                     0);
        break;
    case TControlKind::ScrollBar: {
        auto& bar = static_cast<TScrollBar&>(c);
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE | SIF_DISABLENOSCROLL;
        si.nMin = bar.Min();
        si.nMax = bar.Max();
        si.nPage = 0;
        si.nPos = bar.Position();
        SetScrollInfo(m_hwnd, SB_CTL, &si, TRUE);
        break;
    }
    case TControlKind::ProgressBar: {
        auto& bar = static_cast<TProgressBar&>(c);
        SendMessageA(m_hwnd, PBM_SETRANGE32, bar.Min(), bar.Max());
        SendMessageA(m_hwnd, PBM_SETPOS, bar.Position(), 0);
        break;
    }
    case TControlKind::ListBox:
        SendMessageA(m_hwnd, LB_SETCURSEL, static_cast<WPARAM>(static_cast<TListBox&>(c).ItemIndex()), 0);
        break;
    case TControlKind::PageControl:
        TabCtrl_SetCurSel(m_hwnd, static_cast<TPageControl&>(c).ActivePageIndex());
        break;
    default:
        InvalidateRect(m_hwnd, nullptr, FALSE);
        break;
    }
}

void TWin32Peer::SyncItems() {
    auto& list = static_cast<TListBox&>(m_control);
    SendMessageA(m_hwnd, WM_SETREDRAW, FALSE, 0);
    SendMessageA(m_hwnd, LB_RESETCONTENT, 0, 0);
    for (const std::string& item : list.Items())
        SendMessageA(m_hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    SendMessageA(m_hwnd, LB_SETCURSEL, static_cast<WPARAM>(list.ItemIndex()), 0);
    SendMessageA(m_hwnd, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

// Tabs show their page's caption and icon; the icons' bottom-left pixel is their
// transparent colour. The page area that the control leaves is handed back to
// the model, which sizes the pages to it.
void TWin32Peer::SyncTabs() {
    auto& pages = static_cast<TPageControl&>(m_control);
    const auto& icons = pages.Images();
    if (!icons.empty()) {
        const int w = icons.front().Width();
        const int h = icons.front().Height();
        m_images.Reset(ImageList_Create(w, h, ILC_COLOR32 | ILC_MASK, static_cast<int>(icons.size()), 0));
        for (const TPixelImage& icon : icons) {
            TPixelImage sized;
            sized.SetSize(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    sized.Pixels()[y * w + x] = icon.Pixel(x, y);
            TWindowDc screen(nullptr);
            TScopedBitmap bitmap(CreateCompatibleBitmap(screen.Get(), w, h));
            {
                TScopedMemoryDc dc(CreateCompatibleDC(screen.Get()));
                TSelectObject select(dc.Get(), bitmap.Get());
                Blit(dc.Get(), 0, 0, sized);
            }
            ImageList_AddMasked(m_images.Get(), bitmap.Get(), ColorFromPixel(sized.Pixel(0, h - 1)));
        }
        TabCtrl_SetImageList(m_hwnd, m_images.Get());
    }
    TabCtrl_SetMinTabWidth(m_hwnd, 4);
    TabCtrl_DeleteAllItems(m_hwnd);
    int i = 0;
    for (TTabSheet* page : pages.Pages()) {
        TCITEMA item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        std::string caption = page->Caption();
        item.pszText = caption.data();
        item.iImage = page->ImageIndex();
        SendMessageA(m_hwnd, TCM_INSERTITEMA, i++, reinterpret_cast<LPARAM>(&item));
    }
    TabCtrl_SetCurSel(m_hwnd, pages.ActivePageIndex());
    RECT r{0, 0, std::max(pages.Width(), 40), std::max(pages.Height(), 60)};
    const int height = r.bottom;
    TabCtrl_AdjustRect(m_hwnd, FALSE, &r);
    pages.SetTabHeight(std::max(height - static_cast<int>(r.bottom - r.top) - 6, 0));
}

void TWin32Peer::ApplyFont() {
    SendMessageA(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_owner.FontFor(m_control.Font())), TRUE);
    if (m_control.Kind() == TControlKind::Label)
        static_cast<TLabel&>(m_control).SetAutoSize(static_cast<TLabel&>(m_control).AutoSize());
}

void TWin32Peer::Changed(TChange what) {
    if (what == TChange::Destroyed) {
        Detach();
        return;
    }
    if (!m_hwnd || m_syncing)
        return;
    TControl& c = m_control;
    switch (what) {
    case TChange::Bounds:
        Place();
        break;
    case TChange::Visible:
        if (c.Kind() == TControlKind::Form) {
            ShowWindow(m_hwnd, c.Visible() ? SW_SHOWNORMAL : SW_HIDE);
            if (c.Visible())
                UpdateWindow(m_hwnd);
        } else {
            ShowWindow(m_hwnd, c.Visible() ? SW_SHOWNA : SW_HIDE);
            if (m_updown)
                ShowWindow(m_updown, c.Visible() ? SW_SHOWNA : SW_HIDE);
        }
        break;
    case TChange::Enabled:
        EnableWindow(m_hwnd, c.Enabled());
        if (m_updown)
            EnableWindow(m_updown, c.Enabled());
        InvalidateRect(m_hwnd, nullptr, FALSE);
        break;
    case TChange::Text: {
        std::string text;
        switch (c.Kind()) {
        case TControlKind::Form:
            text = static_cast<TForm&>(c).Caption();
            break;
        case TControlKind::Label:
            text = static_cast<TLabel&>(c).Caption();
            break;
        case TControlKind::Button:
            text = static_cast<TButton&>(c).Caption();
            break;
        case TControlKind::CheckBox:
            text = static_cast<TCheckBox&>(c).Caption();
            break;
        case TControlKind::Edit:
        case TControlKind::SpinEdit:
            text = static_cast<TEdit&>(c).Text();
            break;
        default:
            InvalidateRect(m_hwnd, nullptr, FALSE);
            return;
        }
        if (WindowText(m_hwnd) != text) {
            m_syncing = true;
            SetWindowTextA(m_hwnd, text.c_str());
            m_syncing = false;
        }
        break;
    }
    case TChange::State:
        SyncState();
        break;
    case TChange::Items:
        SyncItems();
        break;
    case TChange::Picture:
        if (c.Kind() == TControlKind::PaintBox) {
            TWindowDc dc(m_hwnd);
            Blit(dc.Get(), 0, 0, static_cast<TPaintBox&>(c).Surface());
        } else {
            InvalidateRect(m_hwnd, nullptr, FALSE);
        }
        break;
    case TChange::Font:
        ApplyFont();
        for (TControl* child : c.Children())
            if (IControlPeer* p = child->Peer())
                p->Changed(TChange::Font);
        break;
    case TChange::Color:
        InvalidateRect(m_hwnd, nullptr, TRUE);
        break;
    case TChange::Focus:
        if (GetFocus() != m_hwnd)
            SetFocus(m_hwnd);
        break;
    case TChange::Modal: {
        // A modal form keeps its owner from taking input until it closes.
        auto& form = static_cast<TForm&>(c);
        if (HWND ownerWindow = form.Owner() ? m_owner.HandleOf(*form.Owner()) : nullptr) {
            EnableWindow(ownerWindow, !form.IsModal());
            if (!form.IsModal())
                SetActiveWindow(ownerWindow);
        }
        break;
    }
    case TChange::Destroyed:
        break; // handled above
    }
}

void TWin32Peer::PaintSpeedButton(HDC dc, const RECT& rc) {
    auto& b = static_cast<TSpeedButton&>(m_control);
    const bool sunken = b.Down() || (m_pressed && m_hot);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    if (b.Down()) {
        const COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT);
        face = RGB((GetRValue(face) + GetRValue(hi)) / 2, (GetGValue(face) + GetGValue(hi)) / 2,
                   (GetBValue(face) + GetBValue(hi)) / 2);
    }
    FillRect(dc, &rc, m_owner.BrushFor(face));
    RECT edge = rc;
    if (sunken)
        DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
    else if ((m_hot || !b.Flat()) && b.Enabled())
        DrawEdge(dc, &edge, b.Flat() ? BDR_RAISEDINNER : EDGE_RAISED, BF_RECT);
    const int shift = sunken ? 1 : 0;
    const std::string caption = b.Caption();
    int glyphWidth = 0;
    if (b.HasGlyph()) {
        const TPixelImage& g = b.Glyph();
        glyphWidth = g.Width();
        const int gx = caption.empty() ? (rc.right - g.Width()) / 2 : 3;
        const int gy = (rc.bottom - g.Height()) / 2;
        const uint32_t key = g.Pixel(0, g.Height() - 1);
        const COLORREF gray = GetSysColor(COLOR_GRAYTEXT);
        for (int y = 0; y < g.Height(); ++y)
            for (int x = 0; x < g.Width(); ++x)
                if (const uint32_t p = g.Pixel(x, y); p != key)
                    SetPixelV(dc, gx + x + shift, gy + y + shift, b.Enabled() ? ColorFromPixel(p) : gray);
    }
    if (!caption.empty()) {
        TSelectObject font(dc, m_owner.FontFor(b.Font()));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, b.Enabled() ? static_cast<COLORREF>(b.Font().color) : GetSysColor(COLOR_GRAYTEXT));
        RECT text = rc;
        text.left += (glyphWidth ? glyphWidth + 3 : 0) + shift;
        text.top += shift;
        text.right += shift;
        text.bottom += shift;
        DrawTextA(dc, caption.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void TWin32Peer::Paint(HDC dc) {
    RECT rc;
    GetClientRect(m_hwnd, &rc);
    TControl& c = m_control;
    switch (c.Kind()) {
    case TControlKind::Panel: {
        auto& panel = static_cast<TPanel&>(c);
        FillRect(dc, &rc, m_owner.BrushFor(FaceColor(c.EffectiveColor())));
        if (panel.BevelOuter() != TBevelCut::None) {
            RECT edge = rc;
            DrawEdge(dc, &edge, panel.BevelOuter() == TBevelCut::Lowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER,
                     BF_RECT);
        }
        if (!panel.Caption().empty()) {
            TSelectObject font(dc, m_owner.FontFor(c.Font()));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, c.Font().color);
            DrawTextA(dc, panel.Caption().c_str(), -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        break;
    }
    case TControlKind::PaintBox: {
        auto& box = static_cast<TPaintBox&>(c);
        box.Paint();
        Blit(dc, 0, 0, box.Surface());
        break;
    }
    case TControlKind::Image: {
        FillRect(dc, &rc, m_owner.BrushFor(FaceColor(c.EffectiveColor())));
        Blit(dc, 0, 0, static_cast<TImage&>(c).Picture());
        break;
    }
    case TControlKind::Shape: {
        auto& shape = static_cast<TShape&>(c);
        TScopedBrush brush(CreateSolidBrush(shape.BrushColor()));
        TScopedHandle<HPEN, TGdiTraits> pen(CreatePen(PS_SOLID, 1, shape.PenColor()));
        TSelectObject selectBrush(dc, brush.Get());
        TSelectObject selectPen(dc, pen.Get());
        Rectangle(dc, rc.left, rc.top, rc.right, rc.bottom);
        break;
    }
    case TControlKind::Bevel: {
        auto& bevel = static_cast<TBevel&>(c);
        FillRect(dc, &rc, m_owner.BrushFor(FaceColor(c.EffectiveColor())));
        UINT sides = BF_RECT;
        switch (bevel.Shape()) {
        case TBevelShape::TopLine:
            sides = BF_TOP;
            break;
        case TBevelShape::BottomLine:
            sides = BF_BOTTOM;
            break;
        case TBevelShape::LeftLine:
            sides = BF_LEFT;
            break;
        case TBevelShape::RightLine:
            sides = BF_RIGHT;
            break;
        default:
            break;
        }
        const UINT edgeKind = bevel.Shape() == TBevelShape::Frame
                                  ? EDGE_ETCHED
                                  : (bevel.Style() == TBevelCut::Lowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER);
        UINT kind =
            (sides == BF_RECT) ? edgeKind : (bevel.Style() == TBevelCut::Lowered ? EDGE_ETCHED : EDGE_BUMP);
        DrawEdge(dc, &rc, kind, sides);
        break;
    }
    case TControlKind::SpeedButton:
        PaintSpeedButton(dc, rc);
        break;
    default:
        FillRect(dc, &rc, m_owner.BrushFor(FaceColor(c.EffectiveColor())));
        break;
    }
}

namespace {

void BuildMenu(HMENU menu, const TMenuItem& parent, std::vector<TMenuItem*>& commands) {
    for (const auto& item : parent.Items()) {
        if (item->IsSeparator()) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        std::string text = item->Caption();
        if (const std::string keys = item->ShortCutText(); !keys.empty())
            text += "\t" + keys;
        const UINT flags = item->Enabled() ? 0 : MF_GRAYED;
        if (!item->Items().empty()) {
            HMENU sub = CreatePopupMenu(); // owned by the parent menu from here on
            BuildMenu(sub, *item, commands);
            AppendMenuA(menu, MF_POPUP | flags, reinterpret_cast<UINT_PTR>(sub), text.c_str());
        } else {
            commands.push_back(item.get());
            AppendMenuA(menu, MF_STRING | flags, commands.size(), text.c_str());
        }
    }
}

} // namespace

// The menu is built afresh for each pop-up, so it shows the actions' current
// captions and states; the picked item is clicked after the menu has closed.
void TWin32Peer::TrackPopup(TPopupMenu& popup, TPoint screen) {
    std::vector<TMenuItem*> commands;
    TScopedMenu menu(CreatePopupMenu());
    BuildMenu(menu.Get(), popup.Items(), commands);
    SetForegroundWindow(m_hwnd);
    const int picked = TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x,
                                      screen.y, 0, m_hwnd, nullptr);
    if (picked > 0 && picked <= static_cast<int>(commands.size()))
        commands[picked - 1]->Click();
}

void TWin32FormWindow::Install() {
    TForm::SetWindowFactory(
        [](TForm& form) -> std::unique_ptr<IFormWindow> { return std::make_unique<TWin32FormWindow>(form); });
}

void TWin32FormWindow::RegisterCursor(int id, HCURSOR cursor) {
    Cursors()[id] = cursor;
}

HFONT TWin32FormWindow::FontFor(const TFont& font) {
    TFontKey key{font.name, font.size, font.bold};
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        // Forms are laid out in pixels at 96 pixels an inch: 8 pt is 11 pixels.
        const int height = -((font.size * 96 + 36) / 72);
        HFONT h = CreateFontA(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                              DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH | FF_DONTCARE, font.name.c_str());
        it = m_fonts.emplace(key, TScopedFont(h)).first;
    }
    return it->second.Get();
}

HBRUSH TWin32FormWindow::BrushFor(COLORREF color) {
    auto it = m_brushes.find(color);
    if (it == m_brushes.end())
        it = m_brushes.emplace(color, TScopedBrush(CreateSolidBrush(color))).first;
    return it->second.Get();
}

HWND TWin32FormWindow::HandleOf(const TControl& control) {
    auto* peer = dynamic_cast<TWin32Peer*>(control.Peer());
    return peer ? peer->m_hwnd : nullptr;
}

void TWin32FormWindow::RegisterTool(HWND window) {
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = m_window.Get();
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    tool.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(m_tooltip.Get(), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

namespace {

// A label measures its caption with its own font, as it will be drawn.
TPoint MeasureLabel(const TLabel& label) {
    const TFont& f = label.Font();
    TScopedFont font(CreateFontA(-((f.size * 96 + 36) / 72), 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, FALSE,
                                 FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, f.name.c_str()));
    TWindowDc screen(nullptr);
    TSelectObject select(screen.Get(), font.Get());
    const std::string& text = label.Caption().empty() ? std::string(" ") : label.Caption();
    SIZE size{};
    GetTextExtentPoint32A(screen.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICA metrics{};
    GetTextMetricsA(screen.Get(), &metrics);
    return {label.Caption().empty() ? 0 : static_cast<int>(size.cx), static_cast<int>(metrics.tmHeight)};
}

} // namespace

TWin32FormWindow::TWin32FormWindow(TForm& form) : m_form(form) {
    RegisterClasses();
    TForm::SetScreenSize({GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    TLabel::SetMeasure(MeasureLabel);

    DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    DWORD exStyle = WS_EX_CONTROLPARENT;
    switch (form.BorderStyle()) {
    case TBorderStyle::Sizeable:
        style |= WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
        break;
    case TBorderStyle::SizeToolWin:
        style |= WS_THICKFRAME;
        exStyle |= WS_EX_TOOLWINDOW;
        break;
    case TBorderStyle::Dialog:
        style |= WS_POPUP | DS_MODALFRAME;
        exStyle |= WS_EX_DLGMODALFRAME;
        break;
    }
    if (form.StayOnTop())
        exStyle |= WS_EX_TOPMOST;
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    form.SetFrameInsets({-frame.left, -frame.top, frame.right, frame.bottom});

    m_peers.push_back(std::make_unique<TWin32Peer>(*this, form));
    TWin32Peer* peer = m_peers.back().get();
    HWND owner = form.Owner() ? HandleOf(*form.Owner()) : nullptr;
    const TBounds& b = form.Bounds();
    m_window.Reset(CreateWindowExA(exStyle, kFormClass, form.Caption().c_str(), style, b.left, b.top, b.width,
                                   b.height, owner, nullptr, GetModuleHandleA(nullptr), peer));
    peer->m_hwnd = m_window.Get();
    form.SetPeer(peer);
    SendMessageA(m_window.Get(), WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(form.Font())), FALSE);

    m_tooltip.Reset(CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                                    WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, m_window.Get(), nullptr,
                                    GetModuleHandleA(nullptr), nullptr));
    SendMessageA(m_tooltip.Get(), TTM_SETMAXTIPWIDTH, 0, 400);

    for (TControl* child : form.Children())
        CreateTree(*child, m_window.Get());
    if (form.Visible())
        peer->Changed(TChange::Visible);
}

TWin32FormWindow::~TWin32FormWindow() {
    m_destroying = true;
    for (auto& peer : m_peers)
        if (!peer->m_gone)
            peer->m_control.SetPeer(nullptr);
    m_tooltip.Reset();
    m_window.Reset();
}

// Each control gets its window at its model's place, under its parent's window;
// later siblings lie above earlier ones, as they were declared.
void TWin32FormWindow::CreateTree(TControl& control, HWND parent) {
    m_peers.push_back(std::make_unique<TWin32Peer>(*this, control));
    TWin32Peer* peer = m_peers.back().get();
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (control.Visible() ? WS_VISIBLE : 0);
    DWORD exStyle = 0;
    const char* cls = kGraphicClass;
    std::string text;
    bool subclass = true;
    switch (control.Kind()) {
    case TControlKind::Panel:
    case TControlKind::TabSheet:
    case TControlKind::PageScroller:
        cls = kPanelClass;
        style |= WS_CLIPCHILDREN;
        subclass = false;
        break;
    case TControlKind::Label: {
        auto& label = static_cast<TLabel&>(control);
        cls = "STATIC";
        text = label.Caption();
        style |= SS_NOTIFY | SS_NOPREFIX;
        if (label.Alignment() == TAlignment::Center)
            style |= SS_CENTER;
        else if (label.Alignment() == TAlignment::Right)
            style |= SS_RIGHT;
        else
            style |= label.WordWrap() ? SS_LEFT : SS_LEFTNOWORDWRAP;
        break;
    }
    case TControlKind::Button: {
        auto& button = static_cast<TButton&>(control);
        cls = "BUTTON";
        text = button.Caption();
        style |= WS_TABSTOP | (button.Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        break;
    }
    case TControlKind::CheckBox:
        cls = "BUTTON";
        text = static_cast<TCheckBox&>(control).Caption();
        style |= WS_TABSTOP | BS_CHECKBOX;
        break;
    case TControlKind::Edit:
    case TControlKind::SpinEdit: {
        auto& edit = static_cast<TEdit&>(control);
        cls = "EDIT";
        text = edit.Text();
        style |= WS_TABSTOP | ES_AUTOHSCROLL | (edit.CharCase() == TCharCase::Upper ? ES_UPPERCASE : 0);
        exStyle |= WS_EX_CLIENTEDGE;
        break;
    }
    case TControlKind::ScrollBar:
        cls = "SCROLLBAR";
        style |= WS_TABSTOP |
                 (static_cast<TScrollBar&>(control).ScrollKind() == TScrollBarKind::Horizontal ? SBS_HORZ
                                                                                               : SBS_VERT);
        break;
    case TControlKind::ListBox:
        cls = "LISTBOX";
        style |= WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
        exStyle |= WS_EX_CLIENTEDGE;
        break;
    case TControlKind::PageControl:
        cls = WC_TABCONTROLA;
        style |= WS_CLIPCHILDREN |
                 (static_cast<TPageControl&>(control).TabPosition() == TTabPosition::Bottom ? TCS_BOTTOM : 0);
        break;
    case TControlKind::ProgressBar:
        cls = PROGRESS_CLASSA;
        subclass = false;
        break;
    default: // pictures, shapes, bevels and flat buttons draw themselves
        subclass = false;
        break;
    }
    const TBounds& b = control.Bounds();
    peer->m_hwnd = CreateWindowExA(exStyle, cls, text.c_str(), style, b.left, b.top, b.width, b.height,
                                   parent, nullptr, instance, nullptr);
    SetWindowLongPtrA(peer->m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(peer));
    if (subclass)
        SetWindowSubclass(peer->m_hwnd, ControlSubclassProc, 1, reinterpret_cast<DWORD_PTR>(peer));
    if (control.Kind() == TControlKind::SpinEdit) {
        peer->m_updown = CreateWindowExA(0, UPDOWN_CLASSA, nullptr, (style & WS_VISIBLE) | WS_CHILD, 0, 0, 0,
                                         0, parent, nullptr, instance, nullptr);
        SetWindowLongPtrA(peer->m_updown, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(peer));
        SendMessageA(peer->m_updown, UDM_SETRANGE32, 0, 100);
        SendMessageA(peer->m_updown, UDM_SETPOS32, 0, 50);
    }
    if (control.Kind() == TControlKind::Edit || control.Kind() == TControlKind::SpinEdit)
        SendMessageA(peer->m_hwnd, EM_LIMITTEXT,
                     static_cast<WPARAM>(static_cast<TEdit&>(control).MaxLength()), 0);
    control.SetPeer(peer);
    peer->ApplyFont();
    if (!control.Enabled())
        peer->Changed(TChange::Enabled);
    if (control.Kind() == TControlKind::PageControl)
        peer->SyncTabs();
    else if (control.Kind() == TControlKind::ListBox)
        peer->SyncItems();
    else
        peer->SyncState();
    peer->Place();
    SetWindowPos(peer->m_hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RegisterTool(peer->m_hwnd);
    for (TControl* child : control.Children())
        CreateTree(*child, peer->m_hwnd);
}
