#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/suWindowSystem.h"

// A list of windows for tests, in enumeration order. Add a top-level window
// with AddWindow(0, title, ...), a descendant with its parent's handle.
// The program counts as never active (the user may be anywhere) until a test
// makes it so with Activate; Leave gives the user's turn in another program.
class TFakeWindowSystem : public IWindowSystem {
public:
    struct TWindow {
        TWindowHandle Handle;
        TWindowHandle Parent;
        std::string Title;
        std::string ClassName;
        int32_t ScrollPosition;
        bool ScrollReadable;
    };

    TWindowHandle AddWindow(TWindowHandle parent, const std::string& title, const std::string& className,
                            int32_t scrollPosition = 0, bool scrollReadable = true);

    std::vector<TWindowText> TopLevelWindows() override;
    std::vector<TWindowText> DescendantClasses(TWindowHandle parent) override;
    bool ScrollPosition(TWindowHandle scrollBar, int32_t& position) override;
    uint64_t ActiveStretch() override { return m_active ? m_stretch : 0; }

    void Activate() {
        if (!m_active)
            ++m_stretch;
        m_active = true;
    }
    void Leave() { m_active = false; }

private:
    void CollectDescendants(TWindowHandle parent, std::vector<TWindowText>& result) const;

    std::vector<TWindow> m_windows;
    bool m_active = false;
    uint64_t m_stretch = 0;
};
