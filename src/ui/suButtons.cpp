#include "ui/suButtons.h"

std::string TButton::Caption() const {
    return Action() && m_caption.empty() ? Action()->Caption() : m_caption;
}

void TButton::SetCaption(std::string caption) {
    m_caption = std::move(caption);
    Notify(TChange::Text);
}

const std::string& TButton::Hint() const {
    return Action() && TControl::Hint().empty() ? Action()->Hint() : TControl::Hint();
}

void TButton::ActionChanged() {
    if (Action())
        SetEnabled(Action()->Enabled());
    Notify(TChange::Text);
}

// The form learns the result before the handler runs, so the handler can read it.
void TButton::Click() {
    if (!TakesInput())
        return;
    if (m_modalResult != TModalResult::None)
        if (TForm* form = Form())
            form->SetModalResult(m_modalResult);
    if (Action())
        Action()->Execute();
    else if (OnClick)
        OnClick();
}

std::string TSpeedButton::Caption() const {
    return Action() && m_caption.empty() ? Action()->Caption() : m_caption;
}

void TSpeedButton::SetCaption(std::string caption) {
    m_caption = std::move(caption);
    Notify(TChange::Text);
}

const std::string& TSpeedButton::Hint() const {
    return Action() && TControl::Hint().empty() ? Action()->Hint() : TControl::Hint();
}

void TSpeedButton::SetHasGlyph(bool has) {
    m_hasGlyph = has;
    Invalidate();
}

void TSpeedButton::SetShowCaption(bool show) {
    m_showCaption = show;
    Invalidate();
}

void TSpeedButton::ActionChanged() {
    if (Action())
        SetEnabled(Action()->Enabled());
    Notify(TChange::Text);
}

// Only a grouped button stays down. The last down button of a group that may not
// be all up cannot be released.
void TSpeedButton::SetDown(bool down) {
    if (m_groupIndex == 0 || down == m_down)
        return;
    if (!down && !m_allowAllUp)
        return;
    m_down = down;
    if (down && Parent()) {
        for (TControl* sibling : Parent()->Children()) {
            if (sibling == this || sibling->Kind() != TControlKind::SpeedButton)
                continue;
            auto* other = static_cast<TSpeedButton*>(sibling);
            if (other->m_groupIndex == m_groupIndex && other->m_down) {
                other->m_down = false;
                other->Notify(TChange::State);
            }
        }
    }
    Notify(TChange::State);
}

void TSpeedButton::Click() {
    if (!TakesInput())
        return;
    if (m_groupIndex != 0)
        SetDown(!m_down);
    if (Action())
        Action()->Execute();
    else if (OnClick)
        OnClick();
}

void TCheckBox::SetCaption(std::string caption) {
    m_caption = std::move(caption);
    Notify(TChange::Text);
}

void TCheckBox::SetChecked(bool checked) {
    if (checked == m_checked)
        return;
    m_checked = checked;
    Notify(TChange::State);
    if (OnClick)
        OnClick();
}

void TCheckBox::SetCheckedSilently(bool checked) {
    TNotifyEvent detached = std::move(OnClick);
    OnClick = nullptr;
    SetChecked(checked);
    OnClick = std::move(detached);
}

void TCheckBox::Click() {
    if (TakesInput())
        SetChecked(!m_checked);
}
