#include "ui/suListBox.h"

#include <algorithm>

void CopyLines(std::vector<std::string>& to, const std::vector<std::string>& from) {
    if (from.size() > to.capacity())
        to.reserve(std::max(from.size(), 2 * to.capacity()));
    to = from;
}

// The lines are copied into the list's own storage, which a long list keeps
// from one setting to the next.
void TListBox::SetItems(const std::vector<std::string>& items) {
    CopyLines(m_items, items);
    if (m_itemIndex >= static_cast<int>(m_items.size()))
        m_itemIndex = -1;
    Notify(TChange::Items);
}

void TListBox::AddItem(std::string item) {
    m_items.push_back(std::move(item));
    Notify(TChange::Items);
}

void TListBox::Clear() {
    m_items.clear();
    m_itemIndex = -1;
    Notify(TChange::Items);
}

void TListBox::SetItemIndex(int index) {
    if (index < -1 || index >= static_cast<int>(m_items.size()))
        index = -1;
    if (index == m_itemIndex)
        return;
    m_itemIndex = index;
    Notify(TChange::State);
}

void TListBox::SelectByUser(int index) {
    if (!Enabled())
        return;
    SetItemIndex(index);
    if (OnClick)
        OnClick();
}
