#pragma once

#include <string>

#include "ui/suControl.h"

enum class TCharCase { Normal, Upper };

// A one-line text field. SetText runs OnChange nested when the text changes;
// SetTextSilently sets it with the event detached. Typed text arrives through
// TextChangedByUser (the backend) or TypeText (tests). SelectAll selects the
// whole text, as the Tab key does, so that what is typed next replaces it;
// any change of the text or of the focus ends the selection.
class TEdit : public TControl {
public:
    explicit TEdit(TControl* parent) : TControl(parent) {}
    TControlKind Kind() const override { return TControlKind::Edit; }

    const std::string& Text() const { return m_text; }
    void SetText(std::string text);
    void SetTextSilently(std::string text);
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length) { m_maxLength = length; }
    TCharCase CharCase() const { return m_charCase; }
    void SetCharCase(TCharCase charCase) { m_charCase = charCase; }
    bool CanFocus() const override { return true; }

    void TextChangedByUser(std::string text);
    void TypeText(const std::string& keys);
    void SelectAll();
    bool AllSelected() const { return m_allSelected; }
    void ClearSelection() { m_allSelected = false; }

    TNotifyEvent OnChange;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

protected:
    std::string Conform(std::string text) const;

private:
    std::string m_text;
    int m_maxLength = 0; // 0: no limit
    TCharCase m_charCase = TCharCase::Normal;
    bool m_allSelected = false;
};

// A number field with up and down arrows. Value reads the text as a whole number
// (Min when it is none) limited to Min..Max; SetValue limits, writes the text and
// runs OnChange nested; the arrows and the up and down keys step by Increment,
// and Stepping tells a change handler that the change is such a step.
class TSpinEdit : public TEdit {
public:
    explicit TSpinEdit(TControl* parent);
    TControlKind Kind() const override { return TControlKind::SpinEdit; }

    int Min() const { return m_min; }
    int Max() const { return m_max; }
    void SetRange(int min, int max);
    int Increment() const { return m_increment; }
    void SetIncrement(int step) { m_increment = step; }
    int Value() const;
    void SetValue(int value);
    void SetValueSilently(int value);

    void StepByUser(int steps);
    bool Stepping() const { return m_stepping; }

private:
    int Limit(int value) const;

    bool m_stepping = false;

    int m_min = 0;
    int m_max = 0;
    int m_increment = 1;
};
