#include "ui/suComboBox.h"

// A new list keeps the chosen line only while that line still exists.
void TComboBox::SetItems(std::vector<std::string> items) {
    m_items = std::move(items);
    if (m_itemIndex >= static_cast<int>(m_items.size()))
        m_itemIndex = -1;
    Notify(TChange::Items);
}

// An index outside the list chooses no line.
void TComboBox::SetItemIndex(int index) {
    if (index < -1 || index >= static_cast<int>(m_items.size()))
        index = -1;
    if (index == m_itemIndex)
        return;
    m_itemIndex = index;
    Notify(TChange::State);
}

std::string TComboBox::Text() const {
    return m_itemIndex < 0 ? std::string() : m_items[m_itemIndex];
}

// A disabled list takes no choice, and choosing the line already chosen, or
// none, changes nothing.
void TComboBox::SelectByUser(int index) {
    if (!Enabled() || index < 0 || index >= static_cast<int>(m_items.size()) || index == m_itemIndex)
        return;
    m_itemIndex = index;
    Notify(TChange::State);
    if (OnChange)
        OnChange();
}
