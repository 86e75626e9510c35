#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TForm;
class TPopupMenu;

// Colours are colour references: red in bits 0..7, green 8..15, blue 16..23.
using TColor = uint32_t;
constexpr TColor kColorDefault = 0xFF000000; // the system's face colour, or the parent's
constexpr TColor kColorBlack = 0x000000;
constexpr TColor kColorWhite = 0xFFFFFF;
constexpr TColor kColorTeal = 0x808000;
constexpr TColor kColorGray = 0x808080;
constexpr TColor kColorSilver = 0xC0C0C0;

// Key codes are the virtual-key numbers of the keyboard; letters and digits are
// their upper-case characters.
using TKey = uint16_t;
constexpr TKey kKeyBack = 8;
constexpr TKey kKeyTab = 9;
constexpr TKey kKeyReturn = 13;
constexpr TKey kKeyEscape = 27;
constexpr TKey kKeyPageUp = 33;
constexpr TKey kKeyPageDown = 34;
constexpr TKey kKeyEnd = 35;
constexpr TKey kKeyHome = 36;
constexpr TKey kKeyLeft = 37;
constexpr TKey kKeyUp = 38;
constexpr TKey kKeyRight = 39;
constexpr TKey kKeyDown = 40;
constexpr TKey kKeyInsert = 45;
constexpr TKey kKeyDelete = 46;

// Cursor ids; the program registers its own shapes under higher numbers.
constexpr int kCursorDefault = 0;
constexpr int kCursorArrow = -2;
constexpr int kCursorCross = -3;
constexpr int kCursorHourGlass = -11;

struct TPoint {
    int x = 0;
    int y = 0;
};

struct TBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct TFont {
    std::string name = "Tahoma";
    int size = 8; // points, at 96 pixels an inch (8 pt = 11 px)
    TColor color = kColorBlack;
    bool bold = false;
};

struct TShiftState {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
    bool left = false;
    bool right = false;
    bool middle = false;
    bool dbl = false;
};

enum class TMouseButton { Left, Right, Middle };
enum class TAlign { None, Top, Bottom, Left, Right, Client };

struct TAnchors {
    bool left = true;
    bool top = true;
    bool right = false;
    bool bottom = false;
};

enum class TControlKind {
    Form,
    Label,
    Panel,
    Bevel,
    Shape,
    Image,
    Button,
    SpeedButton,
    CheckBox,
    Edit,
    SpinEdit,
    ScrollBar,
    ListBox,
    ComboBox,
    PageControl,
    TabSheet,
    PageScroller,
    ProgressBar,
    PaintBox
};

// What changed on a control, for the backend that mirrors it.
enum class TChange {
    Bounds,
    Text,
    Enabled,
    Visible,
    State,
    Items,
    Picture,
    Font,
    Color,
    Focus,
    Modal,
    Destroyed
};

// The backend's side of one control: told about every change of the model.
// A control without a peer (the headless case) is the model alone.
class IControlPeer {
public:
    virtual ~IControlPeer() = default;
    virtual void Changed(TChange what) = 0;
    virtual void TrackPopup(TPopupMenu& /*menu*/, TPoint /*screen*/) {}
};

using TNotifyEvent = std::function<void()>;
using TMouseEvent = std::function<void(TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TShiftState shift, int x, int y)>;
using TKeyEvent = std::function<void(TKey& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(char& key)>;

// The common ground of every control: a place in the tree, bounds relative to the
// parent's client area kept by alignment or anchors, the flags that every control
// carries, and the peer that mirrors it on screen. The mouse entry points take
// client coordinates and do nothing on a disabled control; ContextMenu opens the
// nearest pop-up menu up the tree.
class TControl {
public:
    explicit TControl(TControl* parent);
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    virtual TControlKind Kind() const = 0;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    int Left() const { return m_bounds.left; }
    int Top() const { return m_bounds.top; }
    int Width() const { return m_bounds.width; }
    int Height() const { return m_bounds.height; }
    const TBounds& Bounds() const { return m_bounds; }
    virtual void SetBounds(int left, int top, int width, int height);
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

    TAlign Align() const { return m_align; }
    void SetAlign(TAlign align);
    const TAnchors& Anchors() const { return m_anchors; }
    void SetAnchors(TAnchors anchors);
    virtual TBounds ClientRect() const { return {0, 0, Width(), Height()}; }

    bool Enabled() const { return m_enabled; }
    // Enabled, and not shut out by its form holding input (TForm::HoldInput).
    bool TakesInput();
    virtual void SetEnabled(bool enabled);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    bool Showing() const;

    virtual const std::string& Hint() const { return m_hint; }
    void SetHint(std::string hint);
    bool ShowHint() const;
    void SetShowHint(bool show);

    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    TColor EffectiveColor() const;
    const TFont& Font() const;
    void SetFont(const TFont& font);
    void SetFontColor(TColor color);

    int Cursor() const { return m_cursor; }
    void SetCursor(int cursor) { m_cursor = cursor; }
    // The pointer while something is dragged on the control.
    int DragCursor() const { return m_dragCursor; }
    void SetDragCursor(int cursor) { m_dragCursor = cursor; }
    TPopupMenu* PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(TPopupMenu* menu) { m_popupMenu = menu; }

    TControl* Parent() const { return m_parent; }
    const std::vector<TControl*>& Children() const { return m_children; }
    TForm* Form();

    virtual bool CanFocus() const { return false; }
    bool Focused() const;
    void SetFocus();
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    TPoint ClientToScreen(TPoint p) const;
    virtual TPoint ClientOrigin() const;

    bool ContextMenu(int x, int y);

    IControlPeer* Peer() const { return m_peer; }
    void SetPeer(IControlPeer* peer) { m_peer = peer; }
    void Invalidate() { Notify(TChange::Picture); }

    virtual void Realign();

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void MouseMove(TShiftState shift, int x, int y);
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void DblClick();
    void MouseEnter();
    void MouseLeave();
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnDblClick;

protected:
    virtual void DoMouseEnter() {}
    virtual void DoMouseLeave() {}
    virtual void ChildAdded(TControl* /*child*/) {}
    virtual void ChildPlaced(TControl* /*child*/) {}
    void Notify(TChange what);
    void MoveChildToEnd(TControl* child);
    void SetBoundsFromLayout(const TBounds& bounds);
    static void SetBoundsFromLayoutOf(TControl* child, const TBounds& bounds) {
        child->SetBoundsFromLayout(bounds);
    }
    void RecordDesign();

private:
    friend class TForm;

    std::string m_name;
    TControl* m_parent = nullptr;
    std::vector<TControl*> m_children;
    IControlPeer* m_peer = nullptr;

    TBounds m_bounds;
    TBounds m_design;
    int m_designParentWidth = 0;
    int m_designParentHeight = 0;
    TAlign m_align = TAlign::None;
    TAnchors m_anchors;

    bool m_enabled = true;
    bool m_visible = true;
    std::string m_hint;
    int m_showHint = -1; // -1: as the parent
    int m_tag = 0;
    TColor m_color = kColorDefault;
    bool m_ownFont = false;
    TFont m_font;
    int m_cursor = kCursorDefault;
    int m_dragCursor = kCursorDefault;
    TPopupMenu* m_popupMenu = nullptr;
};
