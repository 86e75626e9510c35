#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/suAction.h"
#include "ui/suControl.h"

class TForm;

// One entry of a pop-up menu: a command (own caption or its action's), a
// separator (caption "-") or a submenu holding further items. An item bound
// to an action shows the action's check mark; one without shows its own.
class TMenuItem : public TActionClient {
public:
    TMenuItem() = default;
    ~TMenuItem() override = default;

    std::string Caption() const;
    void SetCaption(std::string caption) { m_caption = std::move(caption); }
    bool IsSeparator() const { return m_caption == "-"; }
    bool Enabled() const;
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool Checked() const;
    void SetChecked(bool checked) { m_checked = checked; }
    std::string ShortCutText() const;

    TMenuItem& Add(std::string caption, TAction* action = nullptr);
    TMenuItem& AddSeparator() { return Add("-"); }
    const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return m_items; }

    void Click();
    TNotifyEvent OnClick;

protected:
    void ActionChanged() override {}

private:
    std::string m_caption;
    bool m_enabled = true;
    bool m_checked = false;
    std::vector<std::unique_ptr<TMenuItem>> m_items;
};

// A menu that pops up at a screen point; the owner form's backend shows it and
// clicks the item the user picks. Headless, the last point is kept for tests.
class TPopupMenu {
public:
    explicit TPopupMenu(TForm& owner) : m_owner(owner) {}

    TMenuItem& Items() { return m_root; }
    TMenuItem& Add(std::string caption, TAction* action = nullptr) {
        return m_root.Add(std::move(caption), action);
    }
    TMenuItem& AddSeparator() { return m_root.AddSeparator(); }

    void Popup(TPoint screen);
    int PopupCount() const { return m_popupCount; }
    TPoint LastPopupPoint() const { return m_lastPoint; }

private:
    TForm& m_owner;
    TMenuItem m_root;
    int m_popupCount = 0;
    TPoint m_lastPoint;
};
