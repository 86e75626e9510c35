#pragma once

#include <string>
#include <vector>

#include "platform/suMessageBox.h"

// Records every message box instead of showing it.
class TFakeMessageBox : public IMessageBox {
public:
    struct TShown {
        std::string Text;
        TMessageIcon Icon;
    };

    void Show(const std::string& text, TMessageIcon icon) override { Shown.push_back({text, icon}); }

    std::vector<TShown> Shown;
};
