#pragma once

#include <string>

#include "platform/suMessageBox.h"

// Modal Windows message boxes with the program's title as caption.
class TWin32MessageBox : public IMessageBox {
public:
    explicit TWin32MessageBox(std::string title) : m_title(std::move(title)) {}

    void Show(const std::string& text, TMessageIcon icon) override;
    void ShowTitled(const std::string& title, const std::string& text, TMessageIcon icon) override;

private:
    std::string m_title;
};
