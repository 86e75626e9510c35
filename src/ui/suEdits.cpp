#include "ui/suEdits.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "ui/suForm.h"

std::string TEdit::Conform(std::string text) const {
    if (m_charCase == TCharCase::Upper)
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (m_maxLength > 0 && static_cast<int>(text.size()) > m_maxLength)
        text.resize(m_maxLength);
    return text;
}

void TEdit::SetText(std::string text) {
    text = Conform(std::move(text));
    if (text == m_text)
        return;
    m_allSelected = false;
    m_text = std::move(text);
    Notify(TChange::Text);
    if (OnChange)
        OnChange();
}

void TEdit::SetTextSilently(std::string text) {
    TNotifyEvent detached = std::move(OnChange);
    OnChange = nullptr;
    SetText(std::move(text));
    OnChange = std::move(detached);
}

// The window already shows the text, so only the model and the handler follow.
void TEdit::TextChangedByUser(std::string text) {
    text = Conform(std::move(text));
    m_allSelected = false;
    if (text == m_text)
        return;
    m_text = std::move(text);
    if (OnChange)
        OnChange();
}

// Each character goes through the form's key handling as a real key press does,
// then lands at the end of the text (a backspace removes the last character),
// or replaces the whole text while it is selected.
void TEdit::TypeText(const std::string& keys) {
    TForm* form = Form();
    if (form && !Focused())
        form->FocusControl(this);
    for (char key : keys) {
        if (form)
            key = form->KeyPress(key);
        if (key == 0)
            continue;
        std::string text = m_allSelected ? std::string() : m_text;
        if (key == '\b') {
            if (!m_allSelected && !text.empty())
                text.pop_back();
        } else if (static_cast<unsigned char>(key) >= ' ') {
            if (m_maxLength > 0 && static_cast<int>(text.size()) >= m_maxLength)
                continue;
            text += key;
        } else {
            continue;
        }
        TextChangedByUser(text);
    }
}

// Nothing to select in an empty field; the window marks the text.
void TEdit::SelectAll() {
    m_allSelected = !m_text.empty();
    Notify(TChange::State);
}

TSpinEdit::TSpinEdit(TControl* parent) : TEdit(parent) {
    SetTextSilently("0");
}

void TSpinEdit::SetRange(int min, int max) {
    m_min = min;
    m_max = max;
}

int TSpinEdit::Limit(int value) const {
    if (m_max > m_min)
        return std::clamp(value, m_min, m_max);
    return value;
}

int TSpinEdit::Value() const {
    const std::string& text = Text();
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || std::isspace(static_cast<unsigned char>(text[0])))
        return Limit(m_min);
    return Limit(static_cast<int>(std::clamp<long>(v, -1000000000L, 1000000000L)));
}

void TSpinEdit::SetValue(int value) {
    SetText(std::to_string(Limit(value)));
}

void TSpinEdit::SetValueSilently(int value) {
    SetTextSilently(std::to_string(Limit(value)));
}

// A handler may treat a step differently from typed text (a channel field moves
// to the next level in the step's direction), so it can ask while it runs.
void TSpinEdit::StepByUser(int steps) {
    if (!Enabled())
        return;
    const bool outer = m_stepping;
    m_stepping = true;
    SetValue(Value() + steps * m_increment);
    m_stepping = outer;
}
