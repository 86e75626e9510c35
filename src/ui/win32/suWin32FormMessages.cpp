#include "ui/win32/suWin32FormMessages.h"

#include <windowsx.h>

#include <commctrl.h>

#include "ui/suForm.h"
#include "ui/suUiEnvironment.h"
#include "ui/win32/suWin32FormWindow.h"
#include "ui/win32/suWin32Peer.h"

// Older headers lack it; the message is the same on every Windows that sends it.
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace {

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

TWin32Peer* PeerOf(HWND window) {
    return window ? reinterpret_cast<TWin32Peer*>(GetWindowLongPtrA(window, GWLP_USERDATA)) : nullptr;
}

// Keys reach the form before the control: a key the form uses is not handed to
// the window, and neither is the character that the message loop made of it.
bool HandleKey(TWin32Peer& peer, UINT msg, WPARAM& wParam, LRESULT& result) {
    TForm* form = peer.Control().Form();
    if (!form || peer.KeepsKey(msg, wParam))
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

// While the form holds input the mouse's presses and the keys (Esc aside) of
// a control are dropped before the control's window sees them, so neither a
// standard control nor one of ours changes; moves and paints still pass.
bool HeldInput(TWin32Peer& peer, UINT msg, WPARAM wParam) {
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        if (wParam == VK_ESCAPE)
            return false;
        break;
    default:
        return false;
    }
    return !peer.Control().TakesInput() && peer.Control().Enabled();
}

// The system's shapes have fixed ids; the program's own are looked up by theirs.
bool HandleCursor(TWin32Peer* peer, LPARAM lParam) {
    if (!peer || LOWORD(lParam) != HTCLIENT)
        return false;
    const TForm* form = peer->Control().Form();
    // A form that holds input is busy: the hourglass over all of it.
    const int id = form != nullptr && form->InputHeld() ? kCursorHourGlass : peer->Control().Cursor();
    if (id == kCursorDefault)
        return false;
    HCURSOR cursor = nullptr;
    if (id == kCursorCross)
        cursor = LoadCursor(nullptr, IDC_CROSS);
    else if (id == kCursorHourGlass)
        cursor = LoadCursor(nullptr, IDC_WAIT);
    else if (id == kCursorArrow)
        cursor = LoadCursor(nullptr, IDC_ARROW);
    else if (auto it = TUiEnvironment::Current().Cursors.find(id);
             it != TUiEnvironment::Current().Cursors.end())
        cursor = static_cast<HCURSOR>(it->second);
    if (!cursor)
        return false;
    SetCursor(cursor);
    return true;
}

// A menu asked for from the keyboard comes without a point and opens at the
// control's corner.
bool HandleContextMenu(WPARAM wParam, LPARAM lParam) {
    TWin32Peer* peer = PeerOf(reinterpret_cast<HWND>(wParam));
    if (!peer || peer->Owner().Handle() == nullptr)
        return false;
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (p.x == -1 && p.y == -1)
        p = {0, 0};
    else
        ScreenToClient(peer->Handle(), &p);
    const TUiScale scale = peer->Scale();
    return peer->Control().ContextMenu(scale.PointUnits(p.x), scale.PointUnits(p.y));
}

// What every window that holds controls does for them: their commands,
// scrolling, notifications and colours arrive at the parent and go to the
// child's peer, which knows what they mean for its kind.
bool HandleChildMessages(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
    case WM_COMMAND: {
        TWin32Peer* peer = PeerOf(reinterpret_cast<HWND>(lParam));
        if (!peer || peer->Destroying() || !peer->Command(HIWORD(wParam)))
            return false;
        result = 0;
        return true;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
        TWin32Peer* peer = PeerOf(reinterpret_cast<HWND>(lParam));
        if (!peer || peer->Destroying() || !peer->Scroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam))))
            return false;
        result = 0;
        return true;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == TTN_GETDISPINFOA) {
            auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
            TWin32Peer* tool = PeerOf(reinterpret_cast<HWND>(header->idFrom));
            if (!tool)
                return false;
            tool->TipText() = tool->Control().ShowHint() ? tool->Control().Hint() : std::string();
            info->lpszText = tool->TipText().data();
            info->hinst = nullptr;
            result = 0;
            return true;
        }
        TWin32Peer* peer = PeerOf(header->hwndFrom);
        if (!peer || peer->Destroying())
            return false;
        return peer->Notify(*header, result);
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        TWin32Peer* peer = PeerOf(reinterpret_cast<HWND>(lParam));
        if (!peer)
            return false;
        const HDC dc = reinterpret_cast<HDC>(wParam);
        const TControl& c = peer->Control();
        const COLORREF back = peer->BackColor();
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
        return false;
    }
}

// WM_PAINT for the windows of our own that the peer draws itself.
LRESULT PaintPeer(HWND window, TWin32Peer& peer) {
    const TPaintDc dc(window);
    RECT rc;
    GetClientRect(window, &rc);
    peer.Paint(dc.Get(), rc);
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
    auto& form = static_cast<TForm&>(peer->Control());
    LRESULT result = 0;
    if (HandleChildMessages(msg, wParam, lParam, result))
        return result;
    switch (msg) {
    case WM_CLOSE:
        form.Close();
        return 0;
    case WM_ERASEBKGND: { // the form's own colour, the face colour by default
        RECT rc;
        GetClientRect(window, &rc);
        peer->Paint(reinterpret_cast<HDC>(wParam), rc);
        return 1;
    }
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED && !peer->Syncing()) {
            const TUiScale scale = peer->Scale();
            form.WindowSizedByUser(scale.Units(LOWORD(lParam)), scale.Units(HIWORD(lParam)));
            // A size between two whole units is taken to the nearest one, so
            // the controls that fill the client area fill it to the pixel.
            if (wParam != SIZE_MAXIMIZED && (scale.Length(form.ClientWidth()) != LOWORD(lParam) ||
                                             scale.Length(form.ClientHeight()) != HIWORD(lParam)))
                peer->Changed(TChange::Bounds);
        }
        return 0;
    case WM_MOVE:
        if (!peer->Syncing()) {
            RECT r;
            GetWindowRect(window, &r);
            const TUiScale scale = peer->Scale();
            form.WindowMovedByUser(scale.Units(r.left), scale.Units(r.top));
        }
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        const TSizeConstraints& c = form.Constraints();
        const TWin32FormWindow& owner = peer->Owner();
        if (c.minWidth > 0)
            info->ptMinTrackSize.x = owner.DeviceOuterWidth(c.minWidth);
        if (c.minHeight > 0)
            info->ptMinTrackSize.y = owner.DeviceOuterHeight(c.minHeight);
        if (c.maxWidth > 0)
            info->ptMaxTrackSize.x = owner.DeviceOuterWidth(c.maxWidth);
        if (c.maxHeight > 0)
            info->ptMaxTrackSize.y = owner.DeviceOuterHeight(c.maxHeight);
        return 0;
    }
    // The window went to a screen of another scale. One already laid out at
    // that scale (a dialog placed on its owner's screen) keeps its own
    // rectangle: the suggested one would scale it a second time.
    case WM_DPICHANGED:
        if (TUiScale(LOWORD(wParam)) != form.Scale())
            peer->Owner().Rescale(LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_GETFONT: // a window of our own class keeps no font of its own
        return reinterpret_cast<LRESULT>(peer->Owner().FormFont());
    case WM_SETFOCUS:
        if (TControl* focused = form.FocusedControl())
            if (HWND h = TWin32FormWindow::HandleOf(*focused))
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
    if (HandleChildMessages(msg, wParam, lParam, result))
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

// Pictures, shapes and flat buttons: windows of our own that draw the model and
// report the mouse. The second press of a double click arrives as a press with
// the double flag, then the double click itself, as the handlers expect.
LRESULT CALLBACK GraphicProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    TWin32Peer* peer = PeerOf(window);
    if (!peer || peer->Destroying())
        return DefWindowProcA(window, msg, wParam, lParam);
    TControl& c = peer->Control();
    const TUiScale scale = peer->Scale();
    const int x = scale.PointUnits(GET_X_LPARAM(lParam));
    const int y = scale.PointUnits(GET_Y_LPARAM(lParam));
    if (HeldInput(*peer, msg, wParam))
        return 0;
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return PaintPeer(window, *peer);
    case BM_CLICK:
        peer->Click();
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
        if (ButtonOf(msg) == TMouseButton::Left)
            peer->LeftPressed();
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
        if (msg == WM_LBUTTONUP) {
            RECT r;
            GetClientRect(window, &r);
            const int dx = GET_X_LPARAM(lParam);
            const int dy = GET_Y_LPARAM(lParam);
            peer->LeftReleased(dx >= 0 && dy >= 0 && dx < r.right && dy < r.bottom);
        }
        if (msg == WM_RBUTTONUP && peer->RightUpAsksForMenu())
            return DefWindowProcA(window, msg, wParam, lParam); // asks for the context menu
        return 0;
    }
    case WM_MOUSEMOVE:
        peer->PointerMoved();
        c.MouseMove(ShiftFromMouse(wParam), x, y);
        return 0;
    case WM_MOUSELEAVE:
        peer->PointerLeft();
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

// The timer the system's controls use for their own repeats (WM_SYSTIMER).
constexpr UINT kSystemTimerMessage = 0x0118;

// A scroll bar's repeat ticks belong to a press it tracks, and it holds the
// mouse while it does.
bool CutOffScrollBar(HWND window) {
    char cls[16] = {};
    return GetCapture() != window && GetClassNameA(window, cls, sizeof cls) > 0 &&
           _stricmp(cls, "ScrollBar") == 0;
}

LRESULT CALLBACK ControlSubclassProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR data) {
    auto* peer = reinterpret_cast<TWin32Peer*>(data);
    if (peer->Destroying())
        return DefSubclassProc(window, msg, wParam, lParam);
    LRESULT result = 0;
    if (HeldInput(*peer, msg, wParam))
        return 0;
    switch (msg) {
    case WM_SETFOCUS:
        if (TForm* form = peer->Control().Form())
            form->FocusControl(&peer->Control());
        break;
    case WM_SETCURSOR:
        if (HandleCursor(peer, lParam))
            return TRUE;
        break;
    case WM_CONTEXTMENU:
        if (HandleContextMenu(wParam, lParam))
            return 0;
        break;
    case kSystemTimerMessage:
        if (CutOffScrollBar(window)) {
            // Its press was cut off: a window that took the mouse (a message
            // box) left the button's release with nobody. Under Wine the bar
            // then goes on stepping at each repeat tick as if the button were
            // held; it is handed the release it missed, which ends its scroll.
            POINT at;
            GetCursorPos(&at);
            ScreenToClient(window, &at);
            return DefSubclassProc(window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        }
        break;
    default:
        if (HandleKey(*peer, msg, wParam, result))
            return result;
        break;
    }
    return DefSubclassProc(window, msg, wParam, lParam);
}

} // namespace

// Registered once for the program, with the common controls the kinds use.
void RegisterFormWindowClasses() {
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
        {kFormWindowClass, FormProc, 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)},
        {kPanelWindowClass, PanelProc, 0, nullptr},
        {kGraphicWindowClass, GraphicProc, CS_DBLCLKS, nullptr},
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

void BindPeer(HWND window, TWin32Peer* peer) {
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(peer));
}

void SubclassControl(HWND window, TWin32Peer& peer) {
    SetWindowSubclass(window, ControlSubclassProc, 1, reinterpret_cast<DWORD_PTR>(&peer));
}

void UnsubclassControl(HWND window) {
    RemoveWindowSubclass(window, ControlSubclassProc, 1);
}
