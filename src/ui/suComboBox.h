#pragma once

#include <string>
#include <vector>

#include "ui/suControl.h"

// A drop-down list: a field showing the chosen line of a fixed list, which
// opens below it to choose another; nothing can be typed into it. ItemIndex
// is -1 while no line is chosen. Setting ItemIndex from code runs no event; a
// user's choice of another line runs OnChange.
class TComboBox : public TControl {
public:
    explicit TComboBox(TControl* parent) : TControl(parent) {}
    TControlKind Kind() const override { return TControlKind::ComboBox; }

    const std::vector<std::string>& Items() const { return m_items; }
    void SetItems(std::vector<std::string> items);
    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index);
    // The chosen line, empty while none is.
    std::string Text() const;
    bool CanFocus() const override { return true; }

    void SelectByUser(int index);
    TNotifyEvent OnChange;

private:
    std::vector<std::string> m_items;
    int m_itemIndex = -1;
};
