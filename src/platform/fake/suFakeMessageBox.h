#pragma once

#include <string>
#include <vector>

#include "platform/suMessageBox.h"

// Records every message box instead of showing it (Title empty: the
// program's).
class TFakeMessageBox : public IMessageBox {
public:
    struct TShown {
        std::string Text;
        TMessageIcon Icon;
        std::string Title;
    };

    void Show(const std::string& text, TMessageIcon icon) override { Shown.push_back({text, icon, ""}); }
    void ShowTitled(const std::string& title, const std::string& text, TMessageIcon icon) override {
        Shown.push_back({text, icon, title});
    }

    std::vector<TShown> Shown;
};
