/*
 * Implements the control tree: the constructor links a control into its parent's child list, and
 * the destructor unlinks it and clears the form's focus if the control held it. Bounds take two
 * routes. SetBounds records a design that anchors measure from, while SetBoundsFromLayout only
 * places the control, and Realign drives it for each child. Hint, colour and font settings a
 * control leaves unset are looked up along the parent chain. Every visible change reaches the peer
 * through Notify.
 */
#include "ui/suControl.h"

#include <algorithm>

#include "ui/suForm.h"
#include "ui/suMenu.h"

// The child is appended, so child order is creation order; alignment passes and the form's Tab
// order both follow it.
TControl::TControl(TControl* parent) : m_parent(parent) {
    if (m_parent) {
        m_parent->m_children.push_back(this);
        m_parent->ChildAdded(this);
    }
}

// Moving a child to the end makes it take its alignment strip last and come last in Tab order; a
// control that is not a child is ignored.
void TControl::MoveChildToEnd(TControl* child) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) {
        m_children.erase(it);
        m_children.push_back(child);
    }
}

// Children are members of the form that declares them and die before it; a
// child that goes first only has to leave its parent's list.
TControl::~TControl() {
    // The peer hears of the destruction while the control is still linked into the tree.
    Notify(TChange::Destroyed);
    if (m_parent) {
        // Climbs to the root itself, so a form that has this control focused drops it before the
        // control is gone.
        TControl* root = m_parent;
        while (root->m_parent)
            root = root->m_parent;
        if (root->Kind() == TControlKind::Form)
            static_cast<TForm*>(root)->ForgetControl(this);
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Children are orphaned, not deleted; when they die later they skip the unlinking above.
    for (TControl* child : m_children)
        child->m_parent = nullptr;
}

bool TControl::TakesInput() {
    if (!m_enabled)
        return false;
    const TForm* form = Form();
    // Outside a form, being enabled is enough.
    return form == nullptr || !form->InputHeldFrom(*this);
}

TForm* TControl::Form() {
    TControl* c = this;
    while (c->m_parent)
        c = c->m_parent;
    return c->Kind() == TControlKind::Form ? static_cast<TForm*>(c) : nullptr;
}

void TControl::Notify(TChange what) {
    if (m_peer)
        m_peer->Changed(what);
}

// Bounds set from code are the design: anchors later keep the distances of this
// moment to the parent's edges, whatever sizes the parent goes through.
void TControl::SetBounds(int left, int top, int width, int height) {
    // Negative sizes clamp to zero, so SetBounds(10, 10, -5, 20) gives width 0.
    TBounds b{left, top, std::max(width, 0), std::max(height, 0)};
    const bool sized = b.width != m_bounds.width || b.height != m_bounds.height;
    const bool moved = b.left != m_bounds.left || b.top != m_bounds.top;
    m_bounds = b;
    // The design is recorded even when nothing moved, so setting the same bounds again re-bases
    // the anchors on the parent's current client size.
    RecordDesign();
    if (sized || moved)
        Notify(TChange::Bounds);
    // An aligned control is placed again by its parent, keeping only the width or height its strip
    // uses; otherwise only a size change re-lays its own children.
    if (m_align != TAlign::None && m_parent)
        m_parent->Realign();
    else if (sized)
        Realign();
    if (m_parent)
        m_parent->ChildPlaced(this);
}

void TControl::RecordDesign() {
    m_design = m_bounds;
    if (m_parent) {
        // Without a parent the previous design parent size stays, zero at first.
        const TBounds client = m_parent->ClientRect();
        m_designParentWidth = client.width;
        m_designParentHeight = client.height;
    }
}

void TControl::SetBoundsFromLayout(const TBounds& bounds) {
    TBounds b = bounds;
    b.width = std::max(b.width, 0);
    b.height = std::max(b.height, 0);
    // Unchanged bounds stop here, which ends the layout recursion and sends no notification.
    if (b.left == m_bounds.left && b.top == m_bounds.top && b.width == m_bounds.width &&
        b.height == m_bounds.height)
        return;
    // Layout never records a design, so anchors keep measuring from what code last set.
    const bool sized = b.width != m_bounds.width || b.height != m_bounds.height;
    m_bounds = b;
    Notify(TChange::Bounds);
    if (sized)
        Realign();
}

void TControl::SetAlign(TAlign align) {
    // No comparison with the old value: the parent re-lays even when the alignment is unchanged.
    m_align = align;
    if (m_parent)
        m_parent->Realign();
}

void TControl::SetAnchors(TAnchors anchors) {
    m_anchors = anchors;
    RecordDesign();
}

// Aligned children take their strips in the order top, bottom, left, right and
// then the rest of the client area, each kind in child order; the others follow
// the anchored edges of their design.
void TControl::Realign() {
    // The edges shrink as strips are taken. In a 200×100 client, a Top child 20 high gets
    // {0,0,200,20}, a Left child 50 wide {0,20,50,80}, and a Client child the rest {50,20,150,80}.
    TBounds client = ClientRect();
    int left = client.left;
    int top = client.top;
    int right = client.left + client.width;
    int bottom = client.top + client.height;
    for (TAlign pass : {TAlign::Top, TAlign::Bottom, TAlign::Left, TAlign::Right, TAlign::Client}) {
        for (TControl* c : m_children) {
            // A hidden aligned child takes no strip and keeps its bounds.
            if (c->m_align != pass || !c->m_visible)
                continue;
            TBounds b = c->m_bounds;
            switch (pass) {
            case TAlign::Top:
                b = {left, top, right - left, b.height};
                top += b.height;
                break;
            case TAlign::Bottom:
                b = {left, bottom - b.height, right - left, b.height};
                bottom -= b.height;
                break;
            case TAlign::Left:
                b = {left, top, b.width, bottom - top};
                left += b.width;
                break;
            case TAlign::Right:
                b = {right - b.width, top, b.width, bottom - top};
                right -= b.width;
                break;
            default:
                // Every Client child gets the same remaining rectangle; they are not stacked.
                b = {left, top, right - left, bottom - top};
                break;
            }
            c->SetBoundsFromLayout(b);
        }
    }
    // This pass has no visibility check, so hidden anchored children are placed too.
    for (TControl* c : m_children) {
        if (c->m_align != TAlign::None)
            continue;
        // Designed at parent width 300 and now at 400, dw is 100: anchored left and right, the
        // width grows by 100; anchored right only, the left moves by 100; with neither, it stays
        // at its design.
        const int dw = client.width - c->m_designParentWidth;
        const int dh = client.height - c->m_designParentHeight;
        TBounds b = c->m_design;
        if (c->m_anchors.right) {
            if (c->m_anchors.left)
                b.width += dw;
            else
                b.left += dw;
        }
        if (c->m_anchors.bottom) {
            if (c->m_anchors.top)
                b.height += dh;
            else
                b.top += dh;
        }
        c->SetBoundsFromLayout(b);
    }
}

void TControl::SetEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Notify(TChange::Enabled);
}

void TControl::SetVisible(bool visible) {
    if (m_visible == visible)
        return;
    m_visible = visible;
    // Focused() is true only under a form, so Form() is not null here.
    if (!visible && Focused())
        Form()->FocusControl(nullptr);
    Notify(TChange::Visible);
    // Only an aligned control's visibility changes its siblings' strips.
    if (m_align != TAlign::None && m_parent)
        m_parent->Realign();
}

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->m_parent)
        if (!c->m_visible)
            return false;
    return true;
}

void TControl::SetHint(std::string hint) {
    m_hint = std::move(hint);
}

bool TControl::ShowHint() const {
    // The first control up the chain with an explicit setting decides; with none, hints are off.
    for (const TControl* c = this; c; c = c->m_parent)
        if (c->m_showHint >= 0)
            return c->m_showHint == 1;
    return false;
}

void TControl::SetShowHint(bool show) {
    m_showHint = show ? 1 : 0;
}

void TControl::SetColor(TColor color) {
    m_color = color;
    Notify(TChange::Color);
}

TColor TControl::EffectiveColor() const {
    for (const TControl* c = this; c; c = c->m_parent)
        if (c->m_color != kColorDefault)
            return c->m_color;
    // With no colour set anywhere up the chain, the default marker itself is returned.
    return kColorDefault;
}

// A control without a font of its own writes with its parent's, up to the form.
const TFont& TControl::Font() const {
    // One shared default font serves every control whose chain sets none.
    static const TFont kDefault;
    for (const TControl* c = this; c; c = c->m_parent)
        if (c->m_ownFont)
            return c->m_font;
    return kDefault;
}

void TControl::SetFont(const TFont& font) {
    m_font = font;
    m_ownFont = true;
    Notify(TChange::Font);
}

void TControl::SetFontColor(TColor color) {
    // The inherited font is copied, so the control owns its font from now on and later font
    // changes of its parents no longer reach it.
    TFont f = Font();
    f.color = color;
    SetFont(f);
}

bool TControl::Focused() const {
    const TControl* c = this;
    while (c->m_parent)
        c = c->m_parent;
    return c->Kind() == TControlKind::Form && static_cast<const TForm*>(c)->FocusedControl() == this;
}

void TControl::SetFocus() {
    if (TForm* form = Form())
        form->FocusControl(this);
}

// Children are placed relative to their parent's top-left corner; the client
// rectangle only tells alignment where the bevel ends.
TPoint TControl::ClientOrigin() const {
    // Sums each control's left and top up to the root, whose own position is included.
    const TPoint p = m_parent ? m_parent->ClientOrigin() : TPoint{};
    return {p.x + m_bounds.left, p.y + m_bounds.top};
}

TPoint TControl::ClientToScreen(TPoint p) const {
    const TPoint origin = ClientOrigin();
    return {origin.x + p.x, origin.y + p.y};
}

bool TControl::ContextMenu(int x, int y) {
    for (TControl* c = this; c; c = c->m_parent) {
        if (c->m_popupMenu) {
            // The point is converted with this control's origin, even when the menu belongs to an
            // ancestor; false means no ancestor has a menu.
            c->m_popupMenu->Popup(ClientToScreen({x, y}));
            return true;
        }
    }
    return false;
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // The handler is tested before TakesInput, which walks up to the form.
    if (m_enabled && OnMouseDown && TakesInput())
        OnMouseDown(button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (m_enabled && OnMouseMove && TakesInput())
        OnMouseMove(shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (m_enabled && OnMouseUp && TakesInput())
        OnMouseUp(button, shift, x, y);
}

void TControl::DblClick() {
    if (m_enabled && OnDblClick && TakesInput())
        OnDblClick();
}

void TControl::MouseEnter() {
    // Entering and leaving reach the hooks even on a disabled control.
    DoMouseEnter();
}

void TControl::MouseLeave() {
    DoMouseLeave();
}
