// Every form on the screen at the scale this Wine session runs at (its
// LogPixels; tests/ui_win32/run_scaled.sh runs these once per scale, each in
// a fresh session): no caption cut off, no line of a drop-down list cut off,
// no two controls overlapping, every grid cell one colour edge to edge. The
// main window also takes a change of scale sent to it as the system sends it
// when a window moves to another monitor, and a dialog made ahead opens at
// the scale of its owner's screen. Screenshots go to screenshots/dpiN/.

#ifndef WINVER
#define WINVER 0x0A00
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/apDlgModifyColorChannel.h"
#include "editor/suDlgEditSingleColor.h"
#include "editor/suDlgFloatingPalette.h"
#include "editor/suDlgColorCycling.h"
#include "editor/suDlgMergeSimilarColors.h"
#include "installer/InstPlugU1.h"
#include "palette/apRGBPalette.h"
#include "platform/fake/suFakeFileSystem.h"
#include "platform/fake/suFakeMessageBox.h"
#include "ui/suButtons.h"
#include "ui/suComboBox.h"
#include "ui/suStdControls.h"
#include "ui/suTimer.h"
#include "ui/win32/suWin32Dpi.h"
#include "ui/win32/suWin32FormFonts.h"
#include "ui/win32/suWin32FormWindow.h"
#include "ui_win32/suMainWindowTestSupport.h"
#include "ui_win32/suWindowTestSupport.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace {

HWND Of(const TControl& c) {
    return TWin32FormWindow::HandleOf(c);
}

// The scale the session was started at, when the runner says which; the
// system must report it, or every check below runs at the wrong scale.
int SessionDpi() {
    const int dpi = SystemDpi();
    if (const char* expected = std::getenv("KX_EXPECT_DPI")) {
        EXPECT_EQ(dpi, std::atoi(expected)) << "the session's LogPixels did not reach the program";
    }
    return dpi;
}

std::string ShotName(int dpi, const std::string& name) {
    std::filesystem::create_directories("screenshots/dpi" + std::to_string(dpi));
    return "dpi" + std::to_string(dpi) + "/" + name;
}

std::string Describe(const TControl& c, const std::string& caption) {
    static const char* kinds[] = {"form",      "label",         "panel",        "bevel",     "shape",
                                  "image",     "button",        "speed button", "check box", "edit",
                                  "spin edit", "scroll bar",    "list box",     "combo box", "page control",
                                  "tab sheet", "page scroller", "progress bar", "paint box"};
    const TBounds& b = c.Bounds();
    std::string text = kinds[static_cast<int>(c.Kind())];
    if (!caption.empty())
        text += " \"" + caption + "\"";
    return text + " at " + std::to_string(b.left) + "," + std::to_string(b.top) + " " +
           std::to_string(b.width) + "x" + std::to_string(b.height) +
           (c.Parent() ? " in " + Describe(*c.Parent(), "") : "");
}

// What a control shows as its text and the room its kind leaves beside the
// text (a check box's box, a glyph), in pixels at the scale.
struct TCaption {
    std::string text;
    int besides = 0;
    bool wraps = false;
};

TCaption CaptionOf(const TControl& c, const TUiScale& scale) {
    switch (c.Kind()) {
    case TControlKind::Label:
        return {static_cast<const TLabel&>(c).Caption(), 0, static_cast<const TLabel&>(c).WordWrap()};
    case TControlKind::Panel:
        return {static_cast<const TPanel&>(c).Caption(), scale.Length(2)};
    case TControlKind::Button: // at least a pixel of the border on each side
        return {static_cast<const TButton&>(c).Caption(), scale.Length(2)};
    case TControlKind::CheckBox:
        return {static_cast<const TCheckBox&>(c).Caption(), scale.Length(13) + scale.Length(4)};
    case TControlKind::SpeedButton: {
        const auto& b = static_cast<const TSpeedButton&>(c);
        if (!b.ShowCaption())
            return {};
        const int glyph = b.HasGlyph() ? b.Glyph().Width() * scale.PictureFactor() + scale.Length(3) : 0;
        return {b.Caption(), glyph};
    }
    default:
        return {};
    }
}

// The checks of one form's windows as they stand on the screen.
class TLayoutCheck {
public:
    explicit TLayoutCheck(TForm& form) : m_scale(form.Scale()) { Walk(form); }
    const std::vector<std::string>& Faults() const { return m_faults; }

private:
    void Walk(const TControl& control) {
        std::vector<const TControl*> shown;
        for (const TControl* child : control.Children()) {
            const HWND window = Of(*child);
            if (!window || !IsWindowVisible(window))
                continue;
            shown.push_back(child);
            CheckCaption(*child, window);
            if (child->Kind() == TControlKind::ComboBox)
                CheckListItems(static_cast<const TComboBox&>(*child), window);
            Walk(*child);
        }
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                CheckApart(*shown[i], *shown[j]);
    }

    // Where a caption's text ends, in its window's parent: a left-aligned one
    // where its width ends, any other at its window's right edge; the window
    // cuts off what lies past its edge (the fit check's part).
    static int TextRight(const TControl& c, const RECT& window, int textWidth) {
        return LeftAligned(c) ? std::min<int>(window.right, window.left + textWidth) : window.right;
    }

    // Each line of the caption fits the client area, as wide and as tall as
    // the font draws it.
    void CheckCaption(const TControl& c, HWND window) {
        const TCaption caption = CaptionOf(c, m_scale);
        if (caption.text.empty())
            return;
        RECT client;
        GetClientRect(window, &client);
        // The window's own font where it has one (a common control), else
        // the one the backend draws the kind's caption with.
        const TScopedFont made = CreateFormFont(c.Font(), m_scale);
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
        if (!font)
            font = made.Get();
        TWindowDc screen(window);
        TSelectObject select(screen.Get(), font);
        const int room = client.right - caption.besides;
        RECT needed{0, 0, room, 0};
        if (caption.wraps) {
            DrawTextA(screen.Get(), caption.text.c_str(), -1, &needed,
                      DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
        } else {
            SIZE extent{};
            GetTextExtentPoint32A(screen.Get(), caption.text.c_str(), static_cast<int>(caption.text.size()),
                                  &extent);
            TEXTMETRICA metrics{};
            GetTextMetricsA(screen.Get(), &metrics);
            needed = {0, 0, extent.cx, metrics.tmHeight};
        }
        LOGFONTA face{};
        GetObjectA(font, sizeof face, &face);
        const bool tooWide = needed.right > room && !(LeftAligned(c) && InkEndsBefore(window, client.right));
        if (tooWide || needed.bottom > client.bottom)
            m_faults.push_back("text cut off: " + Describe(c, caption.text) + " in " + face.lfFaceName + " " +
                               std::to_string(face.lfHeight) + " needs " +
                               std::to_string(needed.right + caption.besides) + "x" +
                               std::to_string(needed.bottom) + " pixels, has " +
                               std::to_string(client.right) + "x" + std::to_string(client.bottom));
        // Above the design's scale a caption's text lies across inside its
        // window's parent, or the parent cuts its first or last letters off.
        // (A check box may reach past its parent by blank columns and rows,
        // as designed.)
        RECT outer;
        GetWindowRect(window, &outer);
        RECT parentClient;
        GetClientRect(GetParent(window), &parentClient);
        MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&outer), 2);
        if (!m_scale.IsDesign() &&
            (outer.left < 0 || TextRight(c, outer, caption.besides + needed.right) > parentClient.right))
            m_faults.push_back("text cut off by its parent: " + Describe(c, caption.text) + " at " +
                               std::to_string(outer.left) + "," + std::to_string(outer.top) + " to " +
                               std::to_string(outer.right) + "," + std::to_string(outer.bottom) + " in " +
                               std::to_string(parentClient.right) + "x" +
                               std::to_string(parentClient.bottom));
    }

    // Each line of a drop-down list fits the open list, as wide as the box's
    // font draws it, with a pixel to spare on each side: the list is opened
    // and its client area measured.
    void CheckListItems(const TComboBox& box, HWND window) {
        SendMessageA(window, CB_SHOWDROPDOWN, TRUE, 0);
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        GetComboBoxInfo(window, &info);
        RECT list{};
        GetClientRect(info.hwndList, &list);
        const bool open = IsWindowVisible(info.hwndList);
        TWindowDc dc(window);
        TSelectObject select(dc.Get(), reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
        for (const std::string& item : box.Items()) {
            SIZE extent{};
            GetTextExtentPoint32A(dc.Get(), item.c_str(), static_cast<int>(item.size()), &extent);
            if (!open || extent.cx + 2 > list.right)
                m_faults.push_back("list line cut off: " + Describe(box, item) + " needs " +
                                   std::to_string(extent.cx + 2) + " pixels, its open list has " +
                                   std::to_string(open ? list.right : 0));
        }
        SendMessageA(window, CB_SHOWDROPDOWN, FALSE, 0);
    }

    // Two visible siblings may lie apart or one inside the other (a frame
    // around pictures), never partly over each other. The small captions of
    // the main window are stacked a unit closer than their line is tall, as
    // designed, so labels may share the one unit's rows.
    void CheckApart(const TControl& a, const TControl& b) {
        RECT ra, rb, both;
        GetWindowRect(Of(a), &ra);
        GetWindowRect(Of(b), &rb);
        LineOnly(a, ra);
        LineOnly(b, rb);
        if (!IntersectRect(&both, &ra, &rb) || EqualRect(&both, &ra) || EqualRect(&both, &rb))
            return;
        if (a.Kind() == TControlKind::Label && b.Kind() == TControlKind::Label &&
            both.bottom - both.top <= m_scale.Length(1))
            return;
        m_faults.push_back("overlap: " + Describe(a, CaptionOf(a, m_scale).text) + " and " +
                           Describe(b, CaptionOf(b, m_scale).text) + " share " +
                           std::to_string(both.right - both.left) + "x" +
                           std::to_string(both.bottom - both.top) + " pixels");
    }

    // Wine draws some long lines of text narrower than its own measure of
    // them says; a left-aligned caption whose last pixel column on the screen
    // is still bare was drawn whole, whatever the measure says.
    static bool LeftAligned(const TControl& c) {
        return (c.Kind() == TControlKind::Label &&
                static_cast<const TLabel&>(c).Alignment() == TAlignment::Left) ||
               c.Kind() == TControlKind::CheckBox;
    }
    bool InkEndsBefore(HWND window, int right) {
        if (!m_shot)
            m_shot = std::make_unique<TScreenPixels>(GetAncestor(window, GA_ROOT));
        RECT r;
        GetClientRect(window, &r);
        const COLORREF back = m_shot->At(window, right - 1, 0);
        for (int y = 0; y < r.bottom; ++y)
            if (m_shot->At(window, right - 1, y) != back)
                return false;
        return true;
    }

    // A bevel that is a line covers only its line's pixels.
    void LineOnly(const TControl& c, RECT& r) const {
        if (c.Kind() != TControlKind::Bevel)
            return;
        const int line = m_scale.Length(2);
        switch (static_cast<const TBevel&>(c).Shape()) {
        case TBevelShape::TopLine:
            r.bottom = std::min(r.bottom, r.top + line);
            break;
        case TBevelShape::BottomLine:
            r.top = std::max(r.top, r.bottom - line);
            break;
        case TBevelShape::LeftLine:
            r.right = std::min(r.right, r.left + line);
            break;
        case TBevelShape::RightLine:
            r.left = std::max(r.left, r.right - line);
            break;
        default:
            break;
        }
    }

    TUiScale m_scale;
    std::vector<std::string> m_faults;
    std::unique_ptr<TScreenPixels> m_shot;
};

void ExpectLaidOut(TForm& form, const std::string& where) {
    const TLayoutCheck check(form);
    for (const std::string& fault : check.Faults())
        ADD_FAILURE() << where << ": " << fault;
}

// Along every pixel row and column of the grid on the screen the cells follow
// each other, sixteen runs of one colour each, none more than a pixel wider
// than another: each cell is one colour edge to edge.
void ExpectSharpGrid(const TPaintBox& grid, const std::string& where) {
    const HWND window = Of(grid);
    const TScreenPixels shot(GetAncestor(window, GA_ROOT));
    RECT r;
    GetClientRect(window, &r);
    const auto runsAlong = [&](int length, auto at) -> std::string {
        int runs = 1, shortest = length, longest = 0, run = 1;
        std::string lengths;
        for (int i = 1; i <= length; ++i, ++run) {
            if (i < length && at(i) == at(i - 1))
                continue;
            shortest = std::min(shortest, run);
            longest = std::max(longest, run);
            lengths += " " + std::to_string(run);
            if (i < length)
                ++runs;
            run = 0;
        }
        if (runs != 16 || longest - shortest > 1)
            return std::to_string(runs) + " runs of" + lengths + " pixels";
        return {};
    };
    int faults = 0;
    for (int y = 0; y < r.bottom && faults < 5; ++y)
        if (const std::string f = runsAlong(r.right, [&](int x) { return shot.At(window, x, y); });
            !f.empty()) {
            ADD_FAILURE() << where << ": grid row " << y << ": " << f;
            ++faults;
        }
    for (int x = 0; x < r.right && faults < 5; ++x)
        if (const std::string f = runsAlong(r.bottom, [&](int y) { return shot.At(window, x, y); });
            !f.empty()) {
            ADD_FAILURE() << where << ": grid column " << x << ": " << f;
            ++faults;
        }
}

// The main window with a palette of distinct colours, no marks on the grid,
// every tab's controls showing.
class ScaledMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < kPaletteEntries; ++i)
            palette.SetRGB(i, (i % 16) * 17, (i / 16) * 17, 0x80);
        ShowSampleMainWindow(form);
        window = std::make_unique<TWin32FormWindow>(form);
        form.Display.SetPalette(palette.Entries());
        form.Display.SetDisplayOptions(0);
        form.FormResize();
        form.PaintboxPalette.Repaint();
        Pump(300);
    }

    void CheckEachTab(const std::string& prefix) {
        const char* names[] = {"rgb", "hsb", "edit", "contrast", "history"};
        for (int page = 0; page < 5; ++page) {
            form.PageControlModes.SetActivePageIndex(page);
            form.Display.SetDisplayOptions(0);
            form.Display.Redraw();
            form.PaintboxPalette.Repaint();
            Pump(200);
            const std::string name = prefix + names[page];
            SaveScreenshot(window->Handle(), name);
            ExpectLaidOut(form, name);
            RECT box;
            GetClientRect(Of(form.PaintboxPalette), &box);
            const TPoint surface = form.PaintboxPalette.SurfaceSize();
            EXPECT_TRUE(box.right == surface.x && box.bottom == surface.y &&
                        form.Display.Image.Width() == surface.x && form.Display.Image.Height() == surface.y)
                << name << ": the grid's window is " << box.right << "x" << box.bottom << ", its surface "
                << surface.x << "x" << surface.y << ", the picture " << form.Display.Image.Width() << "x"
                << form.Display.Image.Height() << "; the box at " << form.PaintboxPalette.Top() << " "
                << form.PaintboxPalette.Width() << "x" << form.PaintboxPalette.Height() << " in a client of "
                << form.ClientWidth() << "x" << form.ClientHeight();
            ExpectSharpGrid(form.PaintboxPalette, name);
        }
    }

    TScopedUiEnvironment ui{Win32ServicesWithoutWindows()};
    TRGBPalette palette;
    TDlgFloatingPalette form;
    std::unique_ptr<TWin32FormWindow> window;
};

TEST_F(ScaledMainWindow, EachTabAtTheSessionsScale) {
    const int dpi = SessionDpi();
    EXPECT_EQ(form.Scale().Dpi(), dpi);
    EXPECT_EQ(MonitorDpi(window->Handle()), dpi) << "the monitor's scale, as Windows 8.1 tells it";
    RECT client;
    GetClientRect(window->Handle(), &client);
    EXPECT_EQ(client.right, TUiScale(dpi).Length(form.ClientWidth()));
    EXPECT_EQ(client.bottom, TUiScale(dpi).Length(form.ClientHeight()));
    CheckEachTab(ShotName(dpi, "palette_"));
}

// The message of a move to a monitor of another scale: the window takes the
// suggested rectangle, its model keeps its units, and everything is laid out
// and drawn anew at the new scale; and back again.
TEST_F(ScaledMainWindow, TakesAChangeOfScale) {
    const int dpi = SessionDpi();
    for (const int target : {dpi == 144 ? 192 : 144, dpi}) {
        SCOPED_TRACE("to " + std::to_string(target) + " dpi");
        // As the system suggests it: the client area scaled, the frame
        // around it (Wine keeps drawing the frame at the session's scale),
        // and some room to spare, as a minimum size in units holds a frame
        // that Wine does not scale.
        RECT now, client;
        GetWindowRect(window->Handle(), &now);
        GetClientRect(window->Handle(), &client);
        const int frameW = (now.right - now.left) - client.right;
        const int frameH = (now.bottom - now.top) - client.bottom;
        const int from = form.Scale().Dpi();
        const int clientW = client.right * target / from + 31;
        const int clientH = client.bottom * target / from + 37;
        const RECT suggested{now.left + 10, now.top + 5, now.left + 10 + clientW + frameW,
                             now.top + 5 + clientH + frameH};
        SendMessageA(window->Handle(), WM_DPICHANGED, MAKEWPARAM(target, target),
                     reinterpret_cast<LPARAM>(&suggested));
        Pump(200);
        EXPECT_EQ(form.Scale().Dpi(), target);
        RECT after;
        GetWindowRect(window->Handle(), &after);
        // Place and size each taken to the nearest whole unit, a pixel at most.
        const auto width = [](const RECT& r) { return r.right - r.left; };
        const auto height = [](const RECT& r) { return r.bottom - r.top; };
        EXPECT_TRUE(std::abs(after.left - suggested.left) <= 1 && std::abs(after.top - suggested.top) <= 1 &&
                    std::abs(width(after) - width(suggested)) <= 1 &&
                    std::abs(height(after) - height(suggested)) <= 1)
            << "the window did not take the suggested rectangle: " << after.left << "," << after.top << " "
            << after.right - after.left << "x" << after.bottom - after.top << " instead of " << suggested.left
            << "," << suggested.top << " " << suggested.right - suggested.left << "x"
            << suggested.bottom - suggested.top;
        LOGFONTA font{};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(window->Handle(), WM_GETFONT, 0, 0)), sizeof font,
                   &font);
        EXPECT_EQ(font.lfHeight, TUiScale(target).FontRequestHeight(form.Font().name, form.Font().size))
            << "the window's own font";
        EXPECT_EQ(form.ClientWidth(), TUiScale(target).Units(clientW));
        EXPECT_EQ(form.ClientHeight(), TUiScale(target).Units(clientH));
        const TPoint surface = form.PaintboxPalette.SurfaceSize();
        EXPECT_EQ(form.Display.Image.Width(), surface.x);
        EXPECT_EQ(form.Display.Image.Height(), surface.y);
        RECT box;
        GetClientRect(Of(form.PaintboxPalette), &box);
        EXPECT_EQ(box.right, surface.x);
        EXPECT_EQ(box.bottom, surface.y);
        CheckEachTab(ShotName(dpi, "rescaled_" + std::to_string(target) + "_"));
    }
}

// A dialog shown modally over an owner, checked and screenshot once on the
// screen, then cancelled.
void CheckModal(TScopedUiEnvironment& ui, TForm& dialog, const std::function<TModalResult()>& show,
                const std::string& name) {
    const int dpi = SessionDpi();
    bool checked = false;
    ui->ModalHook = [&](TForm& shown) {
        if (&shown != &dialog)
            return;
        Pump(300);
        EXPECT_EQ(dialog.Scale().Dpi(), dpi);
        SaveScreenshot(Of(dialog), ShotName(dpi, name));
        ExpectLaidOut(dialog, name + " at " + std::to_string(dpi) + " dpi");
        checked = true;
        dialog.SetModalResult(TModalResult::Cancel);
    };
    show();
    EXPECT_TRUE(checked);
}

TEST(ScaledDialogs, SingleColor) {
    TRGBPalette palette;
    TScopedWorkingPalette working(palette);
    palette.SetRGB(12, 100, 101, 102);
    TScopedUiEnvironment ui(Win32UiEnvironment());
    TForm owner;
    owner.SetBounds(80, 60, 420, 420);
    owner.Show();
    TTimer updateTimer(owner);
    TDlgEditSingleColor dialog(&owner, updateTimer);
    dialog.EditIndex = 12;
    CheckModal(
        ui, dialog, [&] { return dialog.ShowModal(); }, "single_color");
}

// The single colour dialog is made ahead, at the scale the program started
// at; the main window has since gone to a screen of another scale. The
// dialog opens at that scale, centred on the main window's rectangle on the
// screen, and laid out as at any scale.
TEST(ScaledDialogs, SingleColorOpensAtItsOwnersScaleCentredOnIt) {
    TRGBPalette palette;
    TScopedWorkingPalette working(palette);
    TScopedUiEnvironment ui(Win32UiEnvironment());
    const int dpi = SessionDpi();
    const int target = dpi == 144 ? 192 : 144;
    TForm owner;
    owner.SetBounds(60, 40, 420, 420);
    owner.Show();
    TTimer updateTimer(owner);
    TDlgEditSingleColor dialog(&owner, updateTimer);
    dialog.PrepareWindow();
    RECT now;
    GetWindowRect(Of(owner), &now);
    const RECT suggested{now.left + 20, now.top + 10, now.left + 20 + (now.right - now.left) * target / dpi,
                         now.top + 10 + (now.bottom - now.top) * target / dpi};
    SendMessageA(Of(owner), WM_DPICHANGED, MAKEWPARAM(target, target), reinterpret_cast<LPARAM>(&suggested));
    ASSERT_EQ(owner.Scale().Dpi(), target);
    bool checked = false;
    ui->ModalHook = [&](TForm&) {
        Pump(300);
        EXPECT_EQ(dialog.Scale().Dpi(), target);
        RECT o, d;
        GetWindowRect(Of(owner), &o);
        GetWindowRect(Of(dialog), &d);
        const int scaleSlack = (target + 95) / 96; // half a unit each side
        EXPECT_LE(std::abs((d.left - o.left) - (o.right - d.right)), 1 + scaleSlack)
            << "owner " << o.left << ".." << o.right << ", dialog " << d.left << ".." << d.right;
        EXPECT_LE(std::abs((d.top - o.top) - (o.bottom - d.bottom)), 1 + scaleSlack)
            << "owner " << o.top << ".." << o.bottom << ", dialog " << d.top << ".." << d.bottom;
        RECT client;
        GetClientRect(Of(dialog), &client);
        EXPECT_EQ(client.right, TUiScale(target).Length(dialog.ClientWidth()));
        const std::string name = "single_color_at_" + std::to_string(target);
        SaveScreenshot(Of(dialog), ShotName(dpi, name));
        ExpectLaidOut(dialog, name);
        checked = true;
        dialog.CancelBtn.Click();
    };
    dialog.ShowModal();
    EXPECT_TRUE(checked);
}

TEST(ScaledDialogs, ColorChannels) {
    TScopedUiEnvironment ui(Win32UiEnvironment());
    TForm owner;
    owner.SetBounds(200, 150, 420, 360);
    owner.Show();
    TDlgModifyColorChannel dialog{&owner};
    int red = 5, green = 6, blue = 5;
    bool stretch = true;
    CheckModal(
        ui, dialog, [&] { return EditColorChannels(dialog, red, green, blue, stretch); }, "channel_dialog");
}

// The merge dialog with its longest result line.
TEST(ScaledDialogs, MergeSimilarColors) {
    TScopedUiEnvironment ui(Win32UiEnvironment());
    TForm owner;
    owner.SetBounds(200, 150, 420, 360);
    owner.Show();
    TDlgMergeSimilarColors dialog(&owner);
    dialog.OnToleranceChange = [](double) {
        TColorGroups groups;
        groups.Merging = 256;
        groups.Groups = 128;
        return groups;
    };
    dialog.ToleranceScrollChange();
    CheckModal(
        ui, dialog, [&] { return dialog.ShowModal(); }, "merge_dialog");
}

// The colour cycling dialog, which is modeless, with a full list, the last
// cycle picked (its rate the longest text) and a refusal shown.
TEST(ScaledDialogs, ColorCycling) {
    TScopedUiEnvironment ui(Win32UiEnvironment());
    TForm owner;
    owner.SetBounds(200, 150, 420, 360);
    owner.Show();
    TColorCycles cycles;
    for (int c = 0; c < kMaxColorCycles; ++c) {
        TColorCycle cycle;
        cycle.Entries = {c * 16, c * 16 + 2, c * 16 + 3, c * 16 + 7};
        cycle.RateQuarters = 239;
        cycle.Direction = CycleDirection::cdPingPong;
        ASSERT_EQ(cycles.Add(cycle), "");
    }
    TDlgColorCycling dialog(&owner);
    dialog.Cycles = &cycles;
    dialog.ListBoxCycles.SetItemIndex(kMaxColorCycles - 1);
    dialog.Refresh();
    dialog.LabelMessage.SetCaption("Entry 255 is already in cycle 16");
    dialog.Show();
    Pump(300);
    const int dpi = SessionDpi();
    EXPECT_EQ(dialog.Scale().Dpi(), dpi);
    SaveScreenshot(Of(dialog), ShotName(dpi, "cycling_dialog"));
    ExpectLaidOut(dialog, "cycling_dialog at " + std::to_string(dpi) + " dpi");
    dialog.Hide();
}

// A drop-down list much narrower than its lines opens as wide as the widest
// of them, at every scale, whatever the font draws.
TEST(ScaledDialogs, ADropDownListOpensAsWideAsItsWidestLine) {
    TScopedUiEnvironment ui(Win32UiEnvironment());
    const int dpi = SessionDpi();
    TForm form;
    form.SetClientSize(200, 120);
    TComboBox box(&form);
    box.SetBounds(10, 10, 60, 21);
    box.SetItems({"2-2-2", "A line much wider than its box (8-8-8)", "3-3-2"});
    box.SetItemIndex(0);
    form.Show();
    Pump(200);
    ExpectLaidOut(form, "a narrow drop-down list at " + std::to_string(dpi) + " dpi");
    form.Hide();
}

// The setup program's window, with a long path in its field.
TEST(ScaledDialogs, Installer) {
    TScopedUiEnvironment ui(Win32UiEnvironment());
    const int dpi = SessionDpi();
    TFakeFileSystem files;
    TFakeMessageBox messages;
    TMainForm form(files, messages);
    form.QMFileEdit.SetText("C:\\Program Files\\Quelmar\\vostrel.exe");
    form.Show();
    Pump(300);
    EXPECT_EQ(form.Scale().Dpi(), dpi);
    SaveScreenshot(Of(form), ShotName(dpi, "installer"));
    ExpectLaidOut(form, "installer at " + std::to_string(dpi) + " dpi");
    form.Hide();
}

} // namespace
