#include "host/suHostDiscovery.h"

namespace {
constexpr char kHostTitlePrefix[] = "Quelmar V5";
constexpr char kScrollBarClass[] = "TScrollBar";
} // namespace

// Only the start of the title counts, case-sensitive; the window's class is
// not looked at. The search never reports a scroll bar of another window.
TWindowHandle FindHostWindow(IWindowSystem& windows, TWindowHandle& hostWindow) {
    hostWindow = kNoWindow;
    for (const TWindowText& window : windows.TopLevelWindows()) {
        if (window.Text.compare(0, sizeof kHostTitlePrefix - 1, kHostTitlePrefix) == 0) {
            hostWindow = window.Handle;
            break;
        }
    }
    if (hostWindow == kNoWindow)
        return kNoWindow;
    for (const TWindowText& child : windows.DescendantClasses(hostWindow)) {
        if (child.Text == kScrollBarClass)
            return child.Handle;
    }
    return kNoWindow;
}
