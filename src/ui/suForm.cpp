#include "ui/suForm.h"

#include <algorithm>

#include "platform/suEventLoop.h"
#include "ui/suAction.h"
#include "ui/suButtons.h"
#include "ui/suEdits.h"
#include "ui/suUiEnvironment.h"

namespace {

void CollectFocusable(TControl* c, std::vector<TControl*>& out) {
    if (!c->Visible() || !c->Enabled())
        return;
    if (c->CanFocus())
        out.push_back(c);
    for (TControl* child : c->Children())
        CollectFocusable(child, out);
}

TButton* FindButtonIn(TControl* c, bool wantDefault) {
    if (!c->Visible())
        return nullptr;
    if (c->Kind() == TControlKind::Button) {
        auto* b = static_cast<TButton*>(c);
        if (wantDefault ? b->Default() : b->Cancel())
            return b;
    }
    for (TControl* child : c->Children())
        if (TButton* b = FindButtonIn(child, wantDefault))
            return b;
    return nullptr;
}

} // namespace

TForm::TForm(TForm* owner) : TControl(nullptr), m_owner(owner) {
    SetVisible(false);
}

// The controls of a derived form are gone by now and have let go of their
// windows; the form's own window goes before the form.
TForm::~TForm() {
    m_window.reset();
}

TPoint TForm::ScreenSize() {
    return TUiEnvironment::Current().ScreenSize;
}

TUiScale TForm::Scale() const {
    return m_ownScale ? m_scale : TUiScale(TUiEnvironment::Current().Dpi);
}

void TForm::SetScale(const TUiScale& scale) {
    const bool changed = scale != Scale();
    m_scale = scale;
    m_ownScale = true;
    if (changed && OnResize)
        OnResize();
}

// A dialog without a loop of its own uses its owner's, as it runs inside it.
IEventLoop* TForm::EventLoop() const {
    for (const TForm* f = this; f; f = f->m_owner)
        if (f->m_loop)
            return f->m_loop;
    return nullptr;
}

void TForm::SetCaption(std::string caption) {
    m_caption = std::move(caption);
    Notify(TChange::Text);
}

TPoint TForm::ClientOrigin() const {
    return {Left() + m_frame.left, Top() + m_frame.top};
}

// The size the author gave last stays when the real frame becomes known: a form
// designed by its window size keeps it, one designed by its client size keeps that.
void TForm::SetFrameInsets(const TFrameInsets& frame) {
    const int width = Width();
    const int height = Height();
    m_frame = frame;
    if (m_keepClientSize)
        ApplyClientSize(m_clientWidth, m_clientHeight, false);
    else
        ApplyClientSize(width - frame.left - frame.right, height - frame.top - frame.bottom, false);
}

void TForm::SetConstraints(const TSizeConstraints& constraints) {
    m_constraints = constraints;
    ApplyClientSize(m_clientWidth, m_clientHeight, false);
}

void TForm::SetBounds(int left, int top, int width, int height) {
    const bool moved = left != Left() || top != Top();
    if (moved) {
        TBounds b = Bounds();
        b.left = left;
        b.top = top;
        SetBoundsFromLayout(b);
    }
    m_keepClientSize = false;
    ApplyClientSize(width - m_frame.left - m_frame.right, height - m_frame.top - m_frame.bottom, false);
}

void TForm::SetClientSize(int width, int height) {
    m_keepClientSize = true;
    ApplyClientSize(width, height, false);
}

// The constraints limit the window's outer size, as the user sees it; the client
// area follows from them and the frame.
void TForm::ApplyClientSize(int width, int height, bool fromUser) {
    const int frameW = m_frame.left + m_frame.right;
    const int frameH = m_frame.top + m_frame.bottom;
    int w = width + frameW;
    int h = height + frameH;
    if (m_constraints.maxWidth > 0)
        w = std::min(w, m_constraints.maxWidth);
    if (m_constraints.maxHeight > 0)
        h = std::min(h, m_constraints.maxHeight);
    w = std::max({w, m_constraints.minWidth, frameW});
    h = std::max({h, m_constraints.minHeight, frameH});
    const int cw = w - frameW;
    const int ch = h - frameH;
    const bool resized = cw != m_clientWidth || ch != m_clientHeight;
    m_clientWidth = cw;
    m_clientHeight = ch;
    TBounds b = Bounds();
    b.width = w;
    b.height = h;
    IControlPeer* peer = Peer();
    if (fromUser)
        SetPeer(nullptr); // the window already has this size
    SetBoundsFromLayout(b);
    SetPeer(peer);
    if (fromUser && (w != width + frameW || h != height + frameH))
        Notify(TChange::Bounds);
    if (resized) {
        Realign();
        if (OnResize)
            OnResize();
    }
}

void TForm::WindowMovedByUser(int left, int top) {
    TBounds b = Bounds();
    b.left = left;
    b.top = top;
    IControlPeer* peer = Peer();
    SetPeer(nullptr);
    SetBoundsFromLayout(b);
    SetPeer(peer);
}

void TForm::WindowSizedByUser(int width, int height) {
    ApplyClientSize(width, height, true);
}

TPoint CentredOnOwner(const TBounds& ownerPixels, const TUiScale& scale, int width, int height) {
    const int left = ownerPixels.left + (ownerPixels.width - scale.Length(width)) / 2;
    const int top = ownerPixels.top + (ownerPixels.height - scale.Length(height)) / 2;
    return {scale.Units(left), scale.Units(top)};
}

// A screen left of the primary one lies at negative x: a form that starts
// left of 0 fits there only when the owner is on such a screen.
TPoint BesideOwner(const TBounds& ownerPixels, const TUiScale& scale, int width) {
    const int gap = scale.Length(4);
    int left = ownerPixels.left - gap - scale.Length(width);
    if (left < 0 && ownerPixels.left >= 0)
        left = ownerPixels.left + ownerPixels.width + gap;
    return {scale.Units(left), scale.Units(ownerPixels.top)};
}

TBounds TForm::ScreenRect() const {
    if (m_window)
        if (const std::optional<TBounds> rect = m_window->ScreenRect())
            return *rect;
    return Scale().Device(Bounds());
}

// Placing only moves the form: one designed by its client size keeps that
// size through a later change of its frame. Positions in units are only
// comparable at one scale, and the owner may show on a screen of another
// scale than the one this form was laid out at: a form centred on its owner
// is centred in screen pixels and takes the scale of its owner's screen,
// where it opens.
void TForm::PlaceForShow() {
    int left = Left();
    int top = Top();
    if (m_position == TFormPosition::ScreenCenter ||
        (m_position != TFormPosition::Designed && !m_owner)) {
        const TPoint screen = ScreenSize();
        left = (screen.x - Width()) / 2;
        top = (screen.y - Height()) / 2;
    } else if (m_position == TFormPosition::OwnerFormCenter || m_position == TFormPosition::OwnerFormSide) {
        const TUiScale scale = m_owner->Scale();
        if (scale != Scale()) {
            if (m_window)
                m_window->Rescale(scale);
            SetScale(scale);
        }
        const TPoint place = m_position == TFormPosition::OwnerFormSide
                                 ? BesideOwner(m_owner->ScreenRect(), scale, Width())
                                 : CentredOnOwner(m_owner->ScreenRect(), scale, Width(), Height());
        left = place.x;
        top = place.y;
    }
    if (left != Left() || top != Top()) {
        const bool keepClientSize = m_keepClientSize;
        SetBounds(left, top, Width(), Height());
        m_keepClientSize = keepClientSize;
    }
}

// The window comes before the placing, so a form centred at its showing is
// centred with the real frame around it.
void TForm::PrepareWindow() {
    const TUiEnvironment::TWindowFactory& factory = TUiEnvironment::Current().WindowFactory;
    if (!m_window && !Peer() && factory)
        m_window = factory(*this);
}

void TForm::Update() {
    if (m_window && Visible())
        m_window->Update();
}

void TForm::Show() {
    if (Visible())
        return;
    PrepareWindow();
    PlaceForShow();
    SetVisible(true);
    if (OnShow)
        OnShow();
}

void TForm::Hide() {
    if (!Visible())
        return;
    SetVisible(false);
    ForgetInput();
    if (OnHide)
        OnHide();
}

namespace {

void ClearSelections(TControl& control) {
    if (control.Kind() == TControlKind::Edit || control.Kind() == TControlKind::SpinEdit)
        static_cast<TEdit&>(control).ClearSelection();
    for (TControl* child : control.Children())
        ClearSelections(*child);
}

} // namespace

// A form made once and shown again must not come back with the focus, the
// selection or the typing of its last showing: the keys of the new showing
// would go to a field the user did not choose, and that field's exit handler
// would run for input of the last one. No exit handler runs here, as none runs
// when a form is freed; the window forgets its fields' carets and undo with
// the hiding.
void TForm::ForgetInput() {
    m_focused = nullptr;
    ClearSelections(*this);
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(canClose);
    return canClose;
}

// The result ends the modal loop only once the close query agrees; a refused
// close clears it and the form stays.
TModalResult TForm::ShowModal() {
    m_modalResult = TModalResult::None;
    m_modal = true;
    // The show handler may let waiting messages run: by then the owner takes
    // no input, so a click already queued for it cannot change what the form
    // is opening on.
    PrepareWindow();
    Notify(TChange::Modal);
    Show();
    if (const TUiEnvironment::TModalHook& hook = TUiEnvironment::Current().ModalHook)
        hook(*this);
    IEventLoop* loop = EventLoop();
    for (;;) {
        if (m_modalResult == TModalResult::None) {
            if (!loop || loop->ExitRequested())
                m_modalResult = TModalResult::Cancel;
            else {
                loop->WaitForMessage(10);
                loop->ProcessMessages();
                continue;
            }
        }
        if (CloseQuery()) {
            TCloseAction action = TCloseAction::Hide;
            if (OnClose)
                OnClose(action);
            if (action != TCloseAction::None)
                break;
        }
        m_modalResult = TModalResult::None;
        if (!loop)
            break;
    }
    m_modal = false;
    Notify(TChange::Modal);
    Hide();
    return m_modalResult == TModalResult::None ? TModalResult::Cancel : m_modalResult;
}

void TForm::SetModalResult(TModalResult result) {
    m_modalResult = result;
}

bool TForm::Close() {
    if (m_modal) {
        m_modalResult = TModalResult::Cancel;
        return true;
    }
    if (!CloseQuery())
        return false;
    TCloseAction action = TCloseAction::Hide;
    if (OnClose)
        OnClose(action);
    if (action == TCloseAction::None)
        return false;
    Hide();
    if (m_mainForm)
        if (IEventLoop* loop = EventLoop())
            loop->RequestExit();
    return true;
}

void TForm::FocusControl(TControl* control) {
    if (control == m_focused)
        return;
    TControl* old = m_focused;
    m_focused = control;
    if (old && (old->Kind() == TControlKind::Edit || old->Kind() == TControlKind::SpinEdit))
        static_cast<TEdit*>(old)->ClearSelection();
    if (old && old->OnExit)
        old->OnExit();
    if (m_focused != control)
        return; // the exit handler moved the focus on
    if (control) {
        control->Notify(TChange::Focus);
        if (control->OnEnter)
            control->OnEnter();
    }
}

void TForm::ForgetControl(TControl* control) {
    if (m_focused == control)
        m_focused = nullptr;
}

void TForm::SelectNext(bool forward) {
    std::vector<TControl*> order;
    for (TControl* child : Children())
        CollectFocusable(child, order);
    if (order.empty())
        return;
    auto it = std::find(order.begin(), order.end(), m_focused);
    int i = it == order.end() ? (forward ? -1 : 0) : static_cast<int>(it - order.begin());
    const int n = static_cast<int>(order.size());
    i = ((forward ? i + 1 : i - 1) % n + n) % n;
    FocusControl(order[i]);
    // A field reached by Tab has its text selected, so typing replaces it.
    TControl* reached = order[i];
    if (m_focused == reached &&
        (reached->Kind() == TControlKind::Edit || reached->Kind() == TControlKind::SpinEdit))
        static_cast<TEdit*>(reached)->SelectAll();
}

TButton* TForm::FindButton(bool wantDefault) const {
    for (TControl* child : Children())
        if (TButton* b = FindButtonIn(child, wantDefault))
            return b;
    return nullptr;
}

namespace {

TKeyEvent* ControlKeyDown(TControl* c) {
    if (!c)
        return nullptr;
    if (c->Kind() == TControlKind::Edit || c->Kind() == TControlKind::SpinEdit)
        return &static_cast<TEdit*>(c)->OnKeyDown;
    return nullptr;
}

// The keys with which a text field undoes, copies, cuts and pastes its own
// text: while a field has the focus they are the field's, not the actions'.
bool IsTextEditingKey(TKey key, TShiftState shift) {
    if (shift.alt)
        return false;
    if (shift.ctrl)
        return key == 'Z' || key == 'Y' || key == 'C' || key == 'V' || key == 'X' || key == kKeyInsert;
    return shift.shift && (key == kKeyInsert || key == kKeyDelete);
}

} // namespace

// The order a key goes through: the form's preview, the focused control, the
// shortcuts of the form's actions, then the keys that every dialog knows (Tab,
// Enter for the default button, Esc for the cancel button).
bool TForm::KeyDown(TKey key, TShiftState shift) {
    if (m_inputHeld && key != kKeyEscape)
        return true;
    if (m_keyPreview && OnKeyDown)
        OnKeyDown(key, shift);
    if (key == 0)
        return true;
    if (TKeyEvent* event = ControlKeyDown(m_focused); event && *event) {
        (*event)(key, shift);
        if (key == 0)
            return true;
    }
    if (m_focused && m_focused->Kind() == TControlKind::SpinEdit && (key == kKeyUp || key == kKeyDown)) {
        static_cast<TSpinEdit*>(m_focused)->StepByUser(key == kKeyUp ? 1 : -1);
        return true;
    }
    if (ControlKeyDown(m_focused) && IsTextEditingKey(key, shift))
        return false;
    const TShortCut sc = MakeShortCut(key, shift);
    for (TActionList* list : m_actionLists)
        if (list->ExecuteShortCut(sc))
            return true;
    if (key == kKeyTab && !shift.ctrl && !shift.alt) {
        SelectNext(!shift.shift);
        return true;
    }
    if ((key == kKeyReturn || key == kKeyEscape) && !shift.ctrl && !shift.alt) {
        if (TButton* b = FindButton(key == kKeyReturn); b && b->Enabled()) {
            b->Click();
            return true;
        }
    }
    return false;
}

char TForm::KeyPress(char key) {
    if (m_inputHeld && key != kKeyEscape)
        return 0;
    if (m_keyPreview && OnKeyPress)
        OnKeyPress(key);
    if (key != 0 && m_focused &&
        (m_focused->Kind() == TControlKind::Edit || m_focused->Kind() == TControlKind::SpinEdit)) {
        auto* edit = static_cast<TEdit*>(m_focused);
        if (edit->OnKeyPress)
            edit->OnKeyPress(key);
    }
    return key;
}

void TForm::KeyUp(TKey key, TShiftState shift) {
    if (m_inputHeld && key != kKeyEscape)
        return;
    if (m_keyPreview && OnKeyUp)
        OnKeyUp(key, shift);
}
