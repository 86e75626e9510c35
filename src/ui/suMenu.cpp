#include "ui/suMenu.h"

#include "ui/suForm.h"

// An item's own caption wins; an item without one shows its action's.
std::string TMenuItem::Caption() const {
    if (!m_caption.empty() || !Action())
        return m_caption;
    return Action()->Caption();
}

bool TMenuItem::Enabled() const {
    return m_enabled && (!Action() || Action()->Enabled());
}

bool TMenuItem::Checked() const {
    return Action() ? Action()->Checked() : m_checked;
}

std::string TMenuItem::ShortCutText() const {
    return Action() ? ShortCutToText(Action()->ShortCut()) : std::string();
}

TMenuItem& TMenuItem::Add(std::string caption, TAction* action) {
    m_items.push_back(std::make_unique<TMenuItem>());
    TMenuItem& item = *m_items.back();
    item.SetCaption(std::move(caption));
    item.SetAction(action);
    return item;
}

void TMenuItem::Click() {
    if (!Enabled() || IsSeparator() || !m_items.empty())
        return;
    if (Action())
        Action()->Execute();
    else if (OnClick)
        OnClick();
}

void TPopupMenu::Popup(TPoint screen) {
    ++m_popupCount;
    m_lastPoint = screen;
    if (IControlPeer* peer = m_owner.Peer())
        peer->TrackPopup(*this, screen);
}
