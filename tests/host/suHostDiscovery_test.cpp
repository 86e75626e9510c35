/*
 * Tests FindHostWindow against a fake window tree. It reports the first top-level window whose
 * title begins with "Quelmar V5.2" through the out parameter. It returns the first descendant
 * whose class is exactly "TScrollBar", or kNoWindow. Titles with a leading blank, in lower case,
 * of another version, or with text before the name do not match.
 */
#include "host/suHostDiscovery.h"

#include <gtest/gtest.h>

#include "platform/fake/suFakeWindowSystem.h"

namespace {

TEST(HostDiscovery, FirstMatchingTitleAndFirstScrollBarWin) {
    TFakeWindowSystem windows;
    windows.AddWindow(kNoWindow, "Quelmar V4.1", "TApplication");
    windows.AddWindow(kNoWindow, "Editor - Quelmar V5.2", "TForm");
    const TWindowHandle host = windows.AddWindow(kNoWindow, "Quelmar V5.2 - walk.qmr", "TAnything");
    const TWindowHandle second = windows.AddWindow(kNoWindow, "Quelmar V5", "TMainForm");
    const TWindowHandle panel = windows.AddWindow(host, "", "TPanel");
    windows.AddWindow(panel, "", "TScrollBarX");
    // This bar sits inside a panel that was added before the host's direct scroll bar (position
    // 9), yet it wins. The search therefore visits a child's whole subtree before that child's
    // later siblings.
    const TWindowHandle first = windows.AddWindow(panel, "", "TScrollBar", 7);
    windows.AddWindow(host, "", "TScrollBar", 9);
    windows.AddWindow(second, "", "TScrollBar", 3);

    TWindowHandle found = kNoWindow;
    EXPECT_EQ(FindHostWindow(windows, found), first);
    EXPECT_EQ(found, host);
    int32_t position = -1;
    EXPECT_TRUE(windows.ScrollPosition(first, position));
    EXPECT_EQ(position, 7);
}

TEST(HostDiscovery, NoneWithoutHostOrWithoutScrollBar) {
    TFakeWindowSystem windows;
    windows.AddWindow(kNoWindow, "quelmar V5.2", "TForm");
    windows.AddWindow(kNoWindow, " Quelmar V5.2", "TForm");
    // found is preset to a nonzero handle to show that a failed search resets it to kNoWindow.
    TWindowHandle found = 1;
    EXPECT_EQ(FindHostWindow(windows, found), kNoWindow);
    EXPECT_EQ(found, kNoWindow);

    const TWindowHandle host = windows.AddWindow(kNoWindow, "Quelmar V5.2", "TForm");
    windows.AddWindow(host, "", "TScrollBarX");
    windows.AddWindow(host, "", "tscrollbar");
    // The host is found but no child has the exact class: "TScrollBarX" and lower-case
    // "tscrollbar" do not count. The result is kNoWindow, while found still names the host.
    EXPECT_EQ(FindHostWindow(windows, found), kNoWindow);
    EXPECT_EQ(found, host);
}

TEST(HostDiscovery, ScrollPositionZeroReadsAsZero) {
    TFakeWindowSystem windows;
    const TWindowHandle host = windows.AddWindow(kNoWindow, "Quelmar V5.2", "TForm");
    const TWindowHandle bar = windows.AddWindow(host, "", "TScrollBar", 0);
    TWindowHandle found = kNoWindow;
    ASSERT_EQ(FindHostWindow(windows, found), bar);
    int32_t position = -1;
    // A position of 0 is reported with true, so a zero position is not mistaken for a failed read.
    EXPECT_TRUE(windows.ScrollPosition(bar, position));
    EXPECT_EQ(position, 0);
}

} // namespace
