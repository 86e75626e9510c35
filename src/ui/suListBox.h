#pragma once

#include <string>
#include <vector>

#include "ui/suControl.h"

// Copies lines into a vector whose storage grows by doubling, so that a list
// set again and again with one line more each time is not reallocated each
// time: a copy assignment allocates exactly the new size, and a long list
// set after every step would leave the heap a trail of freed blocks, each a
// little too small for the next.
void CopyLines(std::vector<std::string>& to, const std::vector<std::string>& from);

// A list of text lines with one selected line (ItemIndex, -1 for none). Setting
// ItemIndex from code runs no event; a user's pick runs OnClick.
class TListBox : public TControl {
public:
    explicit TListBox(TControl* parent) : TControl(parent) {}
    TControlKind Kind() const override { return TControlKind::ListBox; }

    const std::vector<std::string>& Items() const { return m_items; }
    void SetItems(const std::vector<std::string>& items);
    void AddItem(std::string item);
    void Clear();
    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index);
    bool CanFocus() const override { return true; }

    void SelectByUser(int index);
    TNotifyEvent OnClick;

private:
    std::vector<std::string> m_items;
    int m_itemIndex = -1;
};
