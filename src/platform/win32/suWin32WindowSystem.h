#pragma once

#include "platform/suWindowSystem.h"

// Other programs' windows through the window enumeration functions.
class TWin32WindowSystem : public IWindowSystem {
public:
    std::vector<TWindowText> TopLevelWindows() override;
    std::vector<TWindowText> DescendantClasses(TWindowHandle parent) override;
    bool ScrollPosition(TWindowHandle scrollBar, int32_t& position) override;
};
