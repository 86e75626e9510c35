#pragma once

#include <cstdint>
#include <string>
#include <vector>

using TWindowHandle = std::uintptr_t;
constexpr TWindowHandle kNoWindow = 0;

struct TWindowText {
    TWindowHandle Handle = kNoWindow;
    std::string Text;
};

// Read-only answers about other programs' windows, texts read as at most 255
// characters in the Windows ANSI code page: the top-level windows with their
// titles and the descendants of a window (children of children included) with
// their class names, both in the system's enumeration order; and the current
// position of a scroll-bar control, false when its information cannot be read.
//
// ActiveStretch names the stretch of time in which this program has been the
// active one without a break, and is 0 while another program is active: the
// same non-zero number twice means the user worked in no other program in
// between (a program takes no clicks or keys while another one is active).
class IWindowSystem {
public:
    virtual ~IWindowSystem() = default;

    virtual std::vector<TWindowText> TopLevelWindows() = 0;
    virtual std::vector<TWindowText> DescendantClasses(TWindowHandle parent) = 0;
    virtual bool ScrollPosition(TWindowHandle scrollBar, int32_t& position) = 0;
    virtual uint64_t ActiveStretch() = 0;
};
