#include "ui/win32/suWin32ControlKinds.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "ui/suButtons.h"
#include "ui/suComboBox.h"
#include "ui/suEdits.h"
#include "ui/suForm.h"
#include "ui/suListBox.h"
#include "ui/suPageControl.h"
#include "ui/suPaintBox.h"
#include "ui/suScrollBar.h"
#include "ui/suStdControls.h"
#include "ui/win32/suWin32FormMessages.h"
#include "ui/win32/suWin32FormPaint.h"
#include "ui/win32/suWin32FormWindow.h"

// Each kind's peer below says everything the backend does differently for
// that kind; MakePeer at the end picks it.

namespace {

// ---- The form

// The form's window is the top-level window of the form window; its border
// style decides its frame, which is handed back to the model as insets.
class TFormPeer : public TWin32PeerOf<TForm> {
public:
    using TWin32PeerOf::TWin32PeerOf;

    void Create(HWND owner) override {
        TForm& form = Model();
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
        if (!form.SystemMenu())
            style &= ~WS_SYSMENU;
        Owner().SetFrame(style, exStyle);

        const RECT r = Owner().DeviceWindowRect();
        Adopt(CreateWindowExA(exStyle, kFormWindowClass, form.Caption().c_str(), style, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, owner, nullptr, GetModuleHandleA(nullptr),
                              static_cast<TWin32Peer*>(this)));
        form.SetPeer(this);
    }

protected:
    std::optional<std::string> ShownText() const override { return Model().Caption(); }

    // The model's bounds are the whole window's, frame included; on the
    // screen the frame is the real one at the current scale.
    void PlaceWindow(const TBounds& /*scaled*/) override {
        const RECT b = Owner().DeviceWindowRect();
        RECT r;
        GetWindowRect(Handle(), &r);
        if (r.left != b.left || r.top != b.top || r.right != b.right || r.bottom != b.bottom)
            SetWindowPos(Handle(), nullptr, b.left, b.top, b.right - b.left, b.bottom - b.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void Show(bool visible) override {
        ShowWindow(Handle(), visible ? SW_SHOWNORMAL : SW_HIDE);
        if (visible)
            UpdateWindow(Handle());
        else
            Owner().FormHidden();
    }

    // A modal form keeps its owner from taking input until it closes.
    void ModalChanged() override {
        TForm& form = Model();
        if (HWND ownerWindow = form.Owner() ? TWin32FormWindow::HandleOf(*form.Owner()) : nullptr) {
            EnableWindow(ownerWindow, !form.IsModal());
            if (!form.IsModal())
                SetActiveWindow(ownerWindow);
        }
    }
};

// ---- Windows that hold controls

TWin32WindowSpec PanelSpec() {
    return {kPanelWindowClass, WS_CLIPCHILDREN, 0, false};
}

// Tab sheets and page scrollers: plain panels in the face colour.
class TContainerPeer : public TWin32PeerOf<TControl> {
public:
    using TWin32PeerOf::TWin32PeerOf;

protected:
    TWin32WindowSpec Spec() const override { return PanelSpec(); }
};

class TPanelPeer : public TWin32PeerOf<TPanel> {
public:
    using TWin32PeerOf::TWin32PeerOf;

    void Paint(HDC dc, const RECT& rc) override {
        const TPanel& panel = Model();
        FillRect(dc, &rc, Brush(FaceColor(panel.EffectiveColor())));
        if (panel.BevelOuter() != TBevelCut::None) {
            RECT edge = rc;
            DrawEdge(dc, &edge, panel.BevelOuter() == TBevelCut::Lowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER,
                     BF_RECT);
        }
        if (!panel.Caption().empty())
            DrawCaption(dc, rc, panel.Caption(), Font(panel.Font()), panel.Font().color,
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

protected:
    TWin32WindowSpec Spec() const override { return PanelSpec(); }
};

// ---- Common controls

// A static text; a transparent label shows its parent's colour behind it.
class TLabelPeer : public TWin32PeerOf<TLabel> {
public:
    using TWin32PeerOf::TWin32PeerOf;

    COLORREF BackColor() const override {
        const TLabel& label = Model();
        if (label.Transparent() && label.Parent())
            return FaceColor(label.Parent()->EffectiveColor());
        return TWin32PeerOf::BackColor();
    }

protected:
    TWin32WindowSpec Spec() const override {
        const TLabel& label = Model();
        DWORD style = SS_NOTIFY | SS_NOPREFIX;
        if (label.Alignment() == TAlignment::Center)
            style |= SS_CENTER;
        else if (label.Alignment() == TAlignment::Right)
            style |= SS_RIGHT;
        else
            style |= label.WordWrap() ? SS_LEFT : SS_LEFTNOWORDWRAP;
        return {"STATIC", style, 0, true};
    }
    std::optional<std::string> ShownText() const override { return Model().Caption(); }

    // A label that sizes itself measures again with its new font.
    void ApplyFont() override {
        TWin32PeerOf::ApplyFont();
        Model().SetAutoSize(Model().AutoSize());
    }
};

class TButtonPeer : public TWin32PeerOf<TButton> {
public:
    using TWin32PeerOf::TWin32PeerOf;

    bool Command(int code) override {
        if (code != BN_CLICKED)
            return false;
        Model().Click();
        return true;
    }

protected:
    TWin32WindowSpec Spec() const override {
        return {"BUTTON",
                static_cast<DWORD>(WS_TABSTOP | (Model().Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)), 0,
                true};
    }
    std::optional<std::string> ShownText() const override { return Model().Caption(); }
};

// The box is checked by the model, not by the button itself.
class TCheckBoxPeer : public TWin32PeerOf<TCheckBox> {
public:
    using TWin32PeerOf::TWin32PeerOf;

    bool Command(int code) override {
        if (code != BN_CLICKED)
            return false;
        Model().Click();
        return true;
    }

protected:
    TWin32WindowSpec Spec() const override { return {"BUTTON", WS_TABSTOP | BS_CHECKBOX, 0, true}; }
    std::optional<std::string> ShownText() const override { return Model().Caption(); }
    void SyncState() override {
        SendMessageA(Handle(), BM_SETCHECK, Model().Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    }
};

// The user's typing reaches the model; the window's notice of a text the
// model set does not.
class TEditPeer : public TWin32PeerOf<TEdit> {
public:
    using TWin32PeerOf::TWin32PeerOf;

    bool Command(int code) override {
        if (code != EN_CHANGE || Syncing())
            return false;
        Model().TextChangedByUser(WindowText());
        return true;
    }

protected:
    TWin32WindowSpec Spec() const override {
        const DWORD upper = Model().CharCase() == TCharCase::Upper ? ES_UPPERCASE : 0;
        return {"EDIT", static_cast<DWORD>(WS_TABSTOP | ES_AUTOHSCROLL) | upper, WS_EX_CLIENTEDGE, true};
    }
    void Created(HWND /*parent*/) override {
        SendMessageA(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(Model().MaxLength()), 0);
    }
    // Narrow margins, as the form layouts count on (six digits of the web field
    // fit its 43 pixels only so); a new font puts the field's own back.
    void ApplyFont() override {
        TWin32PeerOf::ApplyFont();
        const int margin = Scale().Length(1);
        SendMessageA(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
    }
    std::optional<std::string> ShownText() const override { return Model().Text(); }
    void SyncState() override {
        TWin32PeerOf::SyncState();
        if (Model().AllSelected())
            SendMessageA(Handle(), EM_SETSEL, 0, -1);
    }
    // As a new field: the caret before the first character, the text shown
    // from its start, nothing to undo.
    void FormHidden() override {
        SendMessageA(Handle(), EM_SETSEL, 0, 0);
        SendMessageA(Handle(), EM_SCROLLCARET, 0, 0);
        SendMessageA(Handle(), EM_EMPTYUNDOBUFFER, 0, 0);
        SendMessageA(Handle(), EM_SETMODIFY, FALSE, 0);
    }
};

// An edit field with up-down arrows at its right end, in a window of their
// own beside the field, which only report steps to the model.
class TSpinEditPeer : public TEditPeer {
public:
    using TEditPeer::TEditPeer;

    bool Notify(const NMHDR& header, LRESULT& result) override {
        if (header.code != UDN_DELTAPOS)
            return false;
        static_cast<TSpinEdit&>(Model()).StepByUser(reinterpret_cast<const NMUPDOWN&>(header).iDelta);
        result = TRUE; // the arrows keep no position of their own
        return true;
    }

protected:
    void Created(HWND parent) override {
        TEditPeer::Created(parent);
        m_updown.Reset(CreateWindowExA(0, UPDOWN_CLASSA, nullptr,
                                       (Control().Visible() ? WS_VISIBLE : 0) | WS_CHILD, 0, 0, 0, 0, parent,
                                       nullptr, GetModuleHandleA(nullptr), nullptr));
        BindPeer(m_updown.Get(), this);
        // Every step is refused (see Notify), so the arrows stay mid-range and
        // both keep reporting at the ends of the model's range, which limits.
        SendMessageA(m_updown.Get(), UDM_SETRANGE32, 0, 100);
        SendMessageA(m_updown.Get(), UDM_SETPOS32, 0, 50);
    }
    void PlaceWindow(const TBounds& b) override {
        const int arrows = Scale().Length(kButtonWidth);
        const int field = std::max(b.width - arrows, 0);
        MoveWindow(Handle(), b.left, b.top, field, b.height, TRUE);
        MoveWindow(m_updown.Get(), b.left + field, b.top, std::min(arrows, b.width), b.height, TRUE);
    }
    void Show(bool visible) override {
        TEditPeer::Show(visible);
        ShowWindow(m_updown.Get(), visible ? SW_SHOWNA : SW_HIDE);
    }
    void Enable(bool enabled) override {
        EnableWindow(m_updown.Get(), enabled);
        TEditPeer::Enable(enabled);
    }
    void Detach() override {
        TEditPeer::Detach();
        if (m_updown)
            BindPeer(m_updown.Get(), nullptr);
    }

private:
    static constexpr int kButtonWidth = 15;

    TChildWindow m_updown; // a child of the parent's window, which destroys it
};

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

// While the thumb is dragged the message's 16-bit position is read from the
// bar instead, which holds it in full.
class TScrollBarPeer : public TWin32PeerOf<TScrollBar> {
public:
    using TWin32PeerOf::TWin32PeerOf;

    bool Scroll(int code, int thumb) override {
        if (code == SB_THUMBTRACK) {
            SCROLLINFO si{};
            si.cbSize = sizeof(si);
            si.fMask = SIF_TRACKPOS;
            GetScrollInfo(Handle(), SB_CTL, &si);
            thumb = si.nTrackPos;
        }
        Model().ScrollByUser(ScrollCodeOf(code), thumb);
        return true;
    }

protected:
    TWin32WindowSpec Spec() const override {
        const DWORD direction = Model().ScrollKind() == TScrollBarKind::Horizontal ? SBS_HORZ : SBS_VERT;
        return {"SCROLLBAR", WS_TABSTOP | direction, 0, true};
    }
    // A bar whose range and position stand is left alone, and a changed one
    // is drawn at the next paint: drawn at once, each wide bar set by a click
    // on the grid held the click's answer up by milliseconds under Wine. A
    // step too small to move the thumb by a pixel is not drawn at all: the
    // next paint is the one before a preview's push, and a bar's paint costs
    // milliseconds there under Wine.
    void SyncState() override {
        const TScrollBar& bar = Model();
        SCROLLINFO shown{};
        shown.cbSize = sizeof(shown);
        shown.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
        if (GetScrollInfo(Handle(), SB_CTL, &shown) && shown.nMin == bar.Min() && shown.nMax == bar.Max() &&
            shown.nPage == 0 && shown.nPos == bar.Position())
            return;
        SCROLLBARINFO before{};
        before.cbSize = sizeof(before);
        const bool known = GetScrollBarInfo(Handle(), OBJID_CLIENT, &before) != FALSE;
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE | SIF_DISABLENOSCROLL;
        si.nMin = bar.Min();
        si.nMax = bar.Max();
        si.nPage = 0;
        si.nPos = bar.Position();
        SetScrollInfo(Handle(), SB_CTL, &si, FALSE);
        SCROLLBARINFO after{};
        after.cbSize = sizeof(after);
        if (known && GetScrollBarInfo(Handle(), OBJID_CLIENT, &after) && LooksAlike(before, after))
            return;
        Invalidate();
    }

private:
    static bool LooksAlike(const SCROLLBARINFO& a, const SCROLLBARINFO& b) {
        return EqualRect(&a.rcScrollBar, &b.rcScrollBar) && a.xyThumbTop == b.xyThumbTop &&
               a.xyThumbBottom == b.xyThumbBottom &&
               std::equal(std::begin(a.rgstate), std::end(a.rgstate), b.rgstate);
    }
};

class TListBoxPeer : public TWin32PeerOf<TListBox> {
public:
    using TWin32PeerOf::TWin32PeerOf;

    bool Command(int code) override {
        if (code != LBN_SELCHANGE)
            return false;
        Model().SelectByUser(static_cast<int>(SendMessageA(Handle(), LB_GETCURSEL, 0, 0)));
        return true;
    }

protected:
    TWin32WindowSpec Spec() const override {
        return {"LISTBOX", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE,
                true};
    }
    void SyncAll() override { SyncItems(); }
    void SyncState() override {
        SendMessageA(Handle(), LB_SETCURSEL, static_cast<WPARAM>(Model().ItemIndex()), 0);
    }
    // Only the items behind the part the window already shows are replaced,
    // without drawing in between: the history list is filled again after
    // every step, and refilling all of it made each step cost time in
    // proportion to the steps before it.
    void SyncItems() override {
        const HWND window = Handle();
        const std::vector<std::string>& items = Model().Items();
        size_t same = 0;
        while (same < items.size() && same < m_shown.size() && items[same] == m_shown[same])
            ++same;
        if (same == items.size() && same == m_shown.size()) {
            SyncState();
            return;
        }
        SendMessageA(window, WM_SETREDRAW, FALSE, 0);
        for (size_t i = m_shown.size(); i > same; --i)
            SendMessageA(window, LB_DELETESTRING, static_cast<WPARAM>(i - 1), 0);
        // The window's item storage grows by doubling too; by itself it grows
        // a few items at a time.
        if (items.size() > m_reserved) {
            m_reserved = std::max(items.size(), 2 * m_reserved);
            SendMessageA(window, LB_INITSTORAGE, static_cast<WPARAM>(m_reserved - same), 0);
        }
        for (size_t i = same; i < items.size(); ++i)
            SendMessageA(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i].c_str()));
        CopyLines(m_shown, items);
        SendMessageA(window, LB_SETCURSEL, static_cast<WPARAM>(Model().ItemIndex()), 0);
        SendMessageA(window, WM_SETREDRAW, TRUE, 0);
        Invalidate(true);
    }

private:
    std::vector<std::string> m_shown;
    size_t m_reserved = 0;
};

// A drop-down list of fixed lines. The window is as high as the field and its
// open list together; the model's height is the field's. While the list is
// open, Enter and Esc close it, so the keys pressed then (and their
// characters and releases) go to the window and not to the form, where they
// would end the dialog.
class TComboBoxPeer : public TWin32PeerOf<TComboBox> {
public:
    using TWin32PeerOf::TWin32PeerOf;

    bool Command(int code) override {
        if (code != CBN_SELCHANGE)
            return false;
        Model().SelectByUser(static_cast<int>(SendMessageA(Handle(), CB_GETCURSEL, 0, 0)));
        SyncState(); // a choice the model did not take is put back
        return true;
    }

    bool KeepsKey(UINT msg, WPARAM key) override {
        switch (msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            m_keptKey = SendMessageA(Handle(), CB_GETDROPPEDSTATE, 0, 0) ? key : 0;
            return m_keptKey != 0;
        case WM_CHAR:
        case WM_SYSCHAR:
            return m_keptKey != 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (m_keptKey == 0 || key != m_keptKey)
                return false;
            m_keptKey = 0;
            return true;
        default:
            return false;
        }
    }

protected:
    TWin32WindowSpec Spec() const override {
        return {"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, true};
    }
    void PlaceWindow(const TBounds& b) override {
        const int lines = std::clamp(static_cast<int>(Model().Items().size()), 1, kOpenLines);
        const int line = static_cast<int>(SendMessageA(Handle(), CB_GETITEMHEIGHT, 0, 0));
        MoveWindow(Handle(), b.left, b.top, b.width, b.height + lines * line + 2, TRUE);
    }
    void SyncAll() override { SyncItems(); }
    void SyncState() override {
        if (SendMessageA(Handle(), CB_GETCURSEL, 0, 0) != Model().ItemIndex())
            SendMessageA(Handle(), CB_SETCURSEL, static_cast<WPARAM>(Model().ItemIndex()), 0);
    }
    void SyncItems() override {
        const HWND window = Handle();
        SendMessageA(window, CB_RESETCONTENT, 0, 0);
        for (const std::string& item : Model().Items())
            SendMessageA(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        SyncState();
        Place(); // the open list is as long as the lines, up to a limit
        FitListWidth();
    }
    void ApplyFont() override {
        TWin32PeerOf::ApplyFont();
        FitListWidth();
    }

private:
    static constexpr int kOpenLines = 12;
    static constexpr int kLineMargin = 2; // in units, each side of a line's text

    // The open list is as wide as its widest line as the font draws it, when
    // the box is narrower: text grows unevenly with the scale, and a line
    // cut off hides its end, where a name's detail often is.
    void FitListWidth() {
        const HWND window = Handle();
        TWindowDc dc(window);
        TSelectObject select(dc.Get(), reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
        int widest = 0;
        for (const std::string& item : Model().Items()) {
            SIZE size{};
            GetTextExtentPoint32A(dc.Get(), item.c_str(), static_cast<int>(item.size()), &size);
            widest = std::max(widest, static_cast<int>(size.cx));
        }
        const bool scrolls = static_cast<int>(Model().Items().size()) > kOpenLines;
        const int width = widest + 2 * Scale().Length(kLineMargin) + 2 * GetSystemMetrics(SM_CXEDGE) +
                          (scrolls ? GetSystemMetrics(SM_CXVSCROLL) : 0);
        SendMessageA(window, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0);
    }

    WPARAM m_keptKey = 0;
};

// A tab control whose pages are the model's tab sheets, laid over it as
// panels; the model may refuse a change of tab.
class TPageControlPeer : public TWin32PeerOf<TPageControl> {
public:
    using TWin32PeerOf::TWin32PeerOf;

    bool Notify(const NMHDR& header, LRESULT& result) override {
        if (header.code == TCN_SELCHANGING) {
            result = Model().CanChangeByUser() ? FALSE : TRUE;
            return true;
        }
        if (header.code == TCN_SELCHANGE) {
            // The sheets swap and lay out their controls with the control
            // hidden from the window manager's bookkeeping, and it is drawn
            // once afterwards: shown, each of the many child windows moved or
            // shown costs a visible-region update of its own (tens of
            // milliseconds per switch under Wine). The tab control keeps its
            // own redraw switch; only the window's visible style is lowered.
            DefWindowProcA(Handle(), WM_SETREDRAW, FALSE, 0);
            Model().TabSelectedByUser(TabCtrl_GetCurSel(Handle()));
            DefWindowProcA(Handle(), WM_SETREDRAW, TRUE, 0);
            RedrawWindow(Handle(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
            result = 0;
            return true;
        }
        return false;
    }

protected:
    TWin32WindowSpec Spec() const override {
        const DWORD bottom = Model().TabPosition() == TTabPosition::Bottom ? TCS_BOTTOM : 0;
        return {WC_TABCONTROLA, WS_CLIPCHILDREN | bottom, 0, true};
    }
    void SyncAll() override { SyncTabs(); }
    void SyncState() override { TabCtrl_SetCurSel(Handle(), Model().ActivePageIndex()); }

private:
    // Tabs show their page's caption and icon. The page area that the control
    // leaves is handed back to the model, which sizes the pages to it.
    void SyncTabs() {
        TPageControl& pages = Model();
        const HWND window = Handle();
        if (!pages.Images().empty()) {
            const int factor = Scale().PictureFactor();
            std::vector<TPixelImage> icons;
            for (const TPixelImage& icon : pages.Images())
                icons.push_back(ScalePicture(icon, factor));
            m_images = MakeImageList(icons);
            TabCtrl_SetImageList(window, m_images.Get());
        }
        TabCtrl_SetMinTabWidth(window, 4);
        TabCtrl_DeleteAllItems(window);
        int i = 0;
        for (TTabSheet* page : pages.Pages()) {
            TCITEMA item{};
            item.mask = TCIF_TEXT | TCIF_IMAGE;
            std::string caption = page->Caption();
            item.pszText = caption.data();
            item.iImage = page->ImageIndex();
            SendMessageA(window, TCM_INSERTITEMA, i++, reinterpret_cast<LPARAM>(&item));
        }
        TabCtrl_SetCurSel(window, pages.ActivePageIndex());
        const TUiScale scale = Scale();
        RECT r{0, 0, scale.Length(std::max(pages.Width(), 40)), scale.Length(std::max(pages.Height(), 60))};
        const int height = r.bottom;
        TabCtrl_AdjustRect(window, FALSE, &r);
        pages.SetTabHeight(std::max(scale.Units(height - static_cast<int>(r.bottom - r.top)) - 6, 0));
    }

    TScopedImageList m_images;
};

class TProgressBarPeer : public TWin32PeerOf<TProgressBar> {
public:
    using TWin32PeerOf::TWin32PeerOf;

protected:
    TWin32WindowSpec Spec() const override { return {PROGRESS_CLASSA, 0, 0, false}; }
    void SyncState() override {
        const TProgressBar& bar = Model();
        SendMessageA(Handle(), PBM_SETRANGE32, bar.Min(), bar.Max());
        SendMessageA(Handle(), PBM_SETPOS, bar.Position(), 0);
    }
};

// ---- Windows that draw themselves

// The model draws into its surface when asked; the pixels a new picture
// changed go to the screen at once rather than at the next paint.
class TPaintBoxPeer : public TWin32PeerOf<TPaintBox> {
public:
    using TWin32PeerOf::TWin32PeerOf;

    void Paint(HDC dc, const RECT& rc) override {
        Model().Paint();
        BlitArea(dc, Model().Surface(), rc);
    }

protected:
    void PictureChanged() override {
        const TBounds& area = Model().ChangedArea();
        TWindowDc dc(Handle());
        BlitArea(dc.Get(), Model().Surface(),
                 RECT{area.left, area.top, area.left + area.width, area.top + area.height});
    }
};

class TImagePeer : public TWin32PeerOf<TImage> {
public:
    using TWin32PeerOf::TWin32PeerOf;

    void Paint(HDC dc, const RECT& rc) override {
        FillRect(dc, &rc, Brush(FaceColor(Model().EffectiveColor())));
        const TPixelImage& picture = Model().Picture();
        const TUiScale scale = Scale();
        StretchBlit(dc, 0, 0, scale.Length(picture.Width()), scale.Length(picture.Height()), picture);
    }
};

class TShapePeer : public TWin32PeerOf<TShape> {
public:
    using TWin32PeerOf::TWin32PeerOf;

    void Paint(HDC dc, const RECT& rc) override {
        TScopedBrush brush(CreateSolidBrush(Model().BrushColor()));
        TScopedHandle<HPEN, TGdiTraits> pen(CreatePen(PS_SOLID, 1, Model().PenColor()));
        TSelectObject selectBrush(dc, brush.Get());
        TSelectObject selectPen(dc, pen.Get());
        Rectangle(dc, rc.left, rc.top, rc.right, rc.bottom);
    }
};

// A frame is etched; a single line is etched when lowered and bumped when raised.
class TBevelPeer : public TWin32PeerOf<TBevel> {
public:
    using TWin32PeerOf::TWin32PeerOf;

    void Paint(HDC dc, const RECT& rc) override {
        const TBevel& bevel = Model();
        FillRect(dc, &rc, Brush(FaceColor(bevel.EffectiveColor())));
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
        const UINT kind =
            (sides == BF_RECT) ? edgeKind : (bevel.Style() == TBevelCut::Lowered ? EDGE_ETCHED : EDGE_BUMP);
        RECT edge = rc;
        DrawEdge(dc, &edge, kind, sides);
    }
};

// A flat button shows its edge only while the pointer is over it, sinks while
// pressed with the pointer on it, and clicks when let go on it; a button that
// stays down is drawn on a lighter face.
class TSpeedButtonPeer : public TWin32PeerOf<TSpeedButton> {
public:
    using TWin32PeerOf::TWin32PeerOf;

    void Click() override { Model().Click(); }
    void LeftPressed() override {
        m_pressed = true;
        Invalidate();
    }
    void LeftReleased(bool inside) override {
        if (!m_pressed)
            return;
        m_pressed = false;
        Invalidate();
        if (inside)
            Model().Click();
    }
    bool RightUpAsksForMenu() const override { return false; }

    void Paint(HDC dc, const RECT& rc) override {
        const TSpeedButton& b = Model();
        const bool sunken = b.Down() || (m_pressed && Hot());
        COLORREF face = GetSysColor(COLOR_BTNFACE);
        if (b.Down()) {
            const COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT);
            face = RGB((GetRValue(face) + GetRValue(hi)) / 2, (GetGValue(face) + GetGValue(hi)) / 2,
                       (GetBValue(face) + GetBValue(hi)) / 2);
        }
        FillRect(dc, &rc, Brush(face));
        RECT edge = rc;
        if (sunken)
            DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
        else if ((Hot() || !b.Flat()) && b.Enabled())
            DrawEdge(dc, &edge, b.Flat() ? BDR_RAISEDINNER : EDGE_RAISED, BF_RECT);
        const int shift = sunken ? 1 : 0;
        const std::string caption = b.ShowCaption() ? b.Caption() : std::string();
        int glyphWidth = 0;
        const TUiScale scale = Scale();
        if (b.HasGlyph()) {
            const TPixelImage g = ScalePicture(b.Glyph(), scale.PictureFactor());
            glyphWidth = g.Width();
            const int gx = caption.empty() ? (rc.right - g.Width()) / 2 : scale.Length(3);
            const int gy = (rc.bottom - g.Height()) / 2;
            DrawKeyedPicture(dc, gx + shift, gy + shift, g, b.Enabled());
        }
        if (!caption.empty()) {
            RECT text = rc;
            text.left += (glyphWidth ? glyphWidth + scale.Length(3) : 0) + shift;
            text.top += shift;
            text.right += shift;
            text.bottom += shift;
            DrawCaption(dc, text, caption, Font(b.Font()),
                        b.Enabled() ? static_cast<COLORREF>(b.Font().color) : GetSysColor(COLOR_GRAYTEXT),
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }

protected:
    void HotChanged() override { Invalidate(); }

private:
    bool m_pressed = false;
};

template <typename TPeer, typename TModel>
std::unique_ptr<TWin32Peer> Make(TWin32FormWindow& owner, TControl& control) {
    return std::make_unique<TPeer>(owner, static_cast<TModel&>(control));
}

} // namespace

// The one place that knows which peer a kind has; a kind added to the model's
// list stops the build here until it gets one.
std::unique_ptr<TWin32Peer> MakePeer(TWin32FormWindow& owner, TControl& control) {
    switch (control.Kind()) {
    case TControlKind::Form:
        return Make<TFormPeer, TForm>(owner, control);
    case TControlKind::Label:
        return Make<TLabelPeer, TLabel>(owner, control);
    case TControlKind::Panel:
        return Make<TPanelPeer, TPanel>(owner, control);
    case TControlKind::TabSheet:
    case TControlKind::PageScroller:
        return Make<TContainerPeer, TControl>(owner, control);
    case TControlKind::Bevel:
        return Make<TBevelPeer, TBevel>(owner, control);
    case TControlKind::Shape:
        return Make<TShapePeer, TShape>(owner, control);
    case TControlKind::Image:
        return Make<TImagePeer, TImage>(owner, control);
    case TControlKind::Button:
        return Make<TButtonPeer, TButton>(owner, control);
    case TControlKind::SpeedButton:
        return Make<TSpeedButtonPeer, TSpeedButton>(owner, control);
    case TControlKind::CheckBox:
        return Make<TCheckBoxPeer, TCheckBox>(owner, control);
    case TControlKind::Edit:
        return Make<TEditPeer, TEdit>(owner, control);
    case TControlKind::SpinEdit:
        return Make<TSpinEditPeer, TEdit>(owner, control);
    case TControlKind::ScrollBar:
        return Make<TScrollBarPeer, TScrollBar>(owner, control);
    case TControlKind::ListBox:
        return Make<TListBoxPeer, TListBox>(owner, control);
    case TControlKind::ComboBox:
        return Make<TComboBoxPeer, TComboBox>(owner, control);
    case TControlKind::PageControl:
        return Make<TPageControlPeer, TPageControl>(owner, control);
    case TControlKind::ProgressBar:
        return Make<TProgressBarPeer, TProgressBar>(owner, control);
    case TControlKind::PaintBox:
        return Make<TPaintBoxPeer, TPaintBox>(owner, control);
    }
    return std::make_unique<TWin32Peer>(owner, control);
}
