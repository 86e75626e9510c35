#include "platform/fake/suFakeWindowSystem.h"

TWindowHandle TFakeWindowSystem::AddWindow(TWindowHandle parent, const std::string& title,
                                           const std::string& className, int32_t scrollPosition,
                                           bool scrollReadable) {
    const TWindowHandle handle = 0x100 + m_windows.size();
    m_windows.push_back(
        {handle, parent, title.substr(0, 255), className.substr(0, 255), scrollPosition, scrollReadable});
    return handle;
}

std::vector<TWindowText> TFakeWindowSystem::TopLevelWindows() {
    std::vector<TWindowText> result;
    for (const TWindow& window : m_windows) {
        if (window.Parent == kNoWindow)
            result.push_back({window.Handle, window.Title});
    }
    return result;
}

// Depth first, a child before its own children, as the system enumerates.
void TFakeWindowSystem::CollectDescendants(TWindowHandle parent, std::vector<TWindowText>& result) const {
    for (const TWindow& window : m_windows) {
        if (window.Parent == parent) {
            result.push_back({window.Handle, window.ClassName});
            CollectDescendants(window.Handle, result);
        }
    }
}

std::vector<TWindowText> TFakeWindowSystem::DescendantClasses(TWindowHandle parent) {
    std::vector<TWindowText> result;
    CollectDescendants(parent, result);
    return result;
}

bool TFakeWindowSystem::ScrollPosition(TWindowHandle scrollBar, int32_t& position) {
    for (const TWindow& window : m_windows) {
        if (window.Handle == scrollBar && window.ScrollReadable) {
            position = window.ScrollPosition;
            return true;
        }
    }
    return false;
}
