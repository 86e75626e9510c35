/*
 * Tests the Win32 window layer that puts a form model on screen, from both sides: native messages
 * sent to control windows must reach the model's events, and model setters must reach the native
 * windows. The fixture builds one form with many control kinds and shows the model. Its services
 * make no window when a form is shown, so the fixture then wraps the form in a TWin32FormWindow it
 * makes itself. Further cases cover a scroll bar cut off by a message box, key routing through the
 * form, held input, screen pixels read back from a copy of the window, a modal dialog, and
 * painting inside a posted call.
 */
#include "ui/win32/suWin32FormWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/suWin32EventLoop.h"
#include "ui/suAction.h"
#include "ui/suButtons.h"
#include "ui/suEdits.h"
#include "ui/suListBox.h"
#include "ui/suPageControl.h"
#include "ui/suPaintBox.h"
#include "ui/suScrollBar.h"
#include "ui/suStdControls.h"
#include "ui/suTimer.h"
#include "ui_win32/suWindowTestSupport.h"
#include "win32/tsWin32Input.h"

namespace {

// Builds a 16 by 16 tab icon: the transparent key everywhere, then a square of the given colour
// from 3 to 13 on each axis. That square is 10 by 10, the 100 pixels per icon that the screenshot
// test counts below the sheet.
TPixelImage Icon(uint32_t color) {
    TPixelImage icon;
    icon.SetSize(16, 16);
    icon.FillRect(0, 0, 16, 16, 0x00FF00FF); // transparent key
    icon.FillRect(3, 3, 13, 13, color);
    return icon;
}

// A paint box that counts the pointer leaving it.
class TLeaveBox : public TPaintBox {
public:
    using TPaintBox::TPaintBox;
    int leaves = 0;

protected:
    // The only place leaves is raised; the message test expects exactly one after a single
    // WM_MOUSELEAVE.
    void DoMouseLeave() override { ++leaves; }
};

// One control of each kind, as a form declares them.
class TTestForm : public TForm {
public:
    // Every member is built before this body runs, parents ahead of their children by declaration
    // order, so each setter here works on a constructed control.
    TTestForm() {
        SetCaption(" Control test");
        SetBorderStyle(TBorderStyle::SizeToolWin);
        SetStayOnTop(true);
        SetFont(TFont{});
        SetShowHint(true);
        SetBounds(40, 40, 0, 0);
        SetClientSize(240, 330);
        // The resize test drags the window to 100 by 100 and expects the form to stay at least 200
        // wide and 300 high, the first two values here.
        SetConstraints({200, 300, 0, 0});

        strip.SetHeight(15);
        strip.SetAlign(TAlign::Top);
        strip.SetBevelOuter(TBevelCut::Lowered);
        strip.SetColor(kColorTeal);
        status.SetAutoSize(false);
        status.SetAlign(TAlign::Client);
        status.SetFontColor(kColorWhite);
        status.SetCaption("Status line");
        status.SetHint("Status hint");
        // With its left edge at 120 the bar sits over the strip's right part, so the screenshot
        // test counts status colours only in the first 110 columns.
        progress.SetBounds(120, -1, 64, 16);
        progress.SetPosition(40);

        bottom.SetHeight(190);
        bottom.SetAlign(TAlign::Bottom);
        grid.SetAlign(TAlign::Client);
        // Each of 16 columns spans i*W/16 to (i+1)*W/16, with i*16 shifted into the byte the
        // screenshot test reads as red. For a width of 240, column 5 covers x 75 to 90 and reads
        // back as RGB(80, 0x40, 0x80).
        grid.OnPaint = [this] {
            TPixelImage picture;
            picture.SetSize(grid.Width(), grid.Height());
            for (int i = 0; i < 16; ++i)
                picture.FillRect(i * grid.Width() / 16, 0, (i + 1) * grid.Width() / 16, grid.Height(),
                                 static_cast<uint32_t>(i * 16) << 16 | 0x4080);
            grid.Draw(0, 0, picture);
        };

        pages.SetBounds(-2, 2, 240, 110);
        pages.SetAnchors({true, true, true, false});
        pages.SetTabPosition(TTabPosition::Bottom);
        // One icon per sheet, picked by index through SetImageIndex below.
        pages.Images() = {Icon(0x00FF0000), Icon(0x0000A000)};
        first.SetImageIndex(0);
        second.SetImageIndex(1);
        caption.SetBounds(2, 4, 0, 0);
        caption.SetCaption("R");
        scroll.SetBounds(12, 4, 150, 13);
        scroll.SetRange(0, 255);
        scroll.SetHint("Red");
        spin.SetBounds(12, 22, 48, 22);
        spin.SetRange(2, 8);
        spin.SetValue(8);
        check.SetBounds(70, 24, 80, 17);
        check.SetCaption("Remap");
        edit.SetBounds(12, 48, 60, 19);
        // Upper case applies to both model and window text, so "ab" set later reads back as "AB",
        // and a typed x ends up as X.
        edit.SetCharCase(TCharCase::Upper);
        edit.SetMaxLength(6);
        edit.SetText("FFFFFF");
        gradient.SetBounds(80, 50, 100, 7);
        gradient.Picture().SetSize(100, 7);
        for (int x = 0; x < 100; ++x)
            gradient.Picture().FillRect(x, 0, x + 1, 7, static_cast<uint32_t>(x * 255 / 99) << 16);
        gradient.SetCursor(kCursorCross);
        list.SetBounds(2, 2, 200, 60);
        list.SetAnchors({true, true, true, true});
        list.SetItems({"Load project", "Move colors", "Sort by Hue"});

        single.SetBounds(2, 115, 24, 17);
        range.SetBounds(26, 115, 24, 17);
        single.SetCaption("S");
        range.SetCaption("R");
        // Sharing group index 1 makes the two speed buttons exclusive. Range starts down, and a
        // click on single must put single down and range up.
        single.SetGroupIndex(1);
        range.SetGroupIndex(1);
        range.SetDown(true);
        undo.SetBounds(52, 115, 40, 17);
        undoAction.SetCaption("Undo");
        undoAction.SetHint("Undo last palette change");
        // The button follows its action's state: the model test disables the action and expects
        // the button's window to be disabled.
        undo.SetAction(&undoAction);
        glyph.SetBounds(94, 115, 22, 17);
        glyph.Glyph().SetSize(12, 12);
        glyph.Glyph().FillRect(0, 0, 12, 12, 0x00FF00FF);
        glyph.Glyph().FillRect(2, 2, 10, 10, 0x000000C0);
        glyph.SetHasGlyph(true);
        ok.SetBounds(190, 113, 40, 18);
        // With these anchors the button follows the right edge: widening the client from 240 to
        // 340 moves its left from 190 to 290 in the bottom panel's coordinates.
        ok.SetAnchors({false, true, true, false});
        ok.SetCaption("Ok");
        // As the default button it is clicked by Return in the edit, and a click sets the form's
        // modal result.
        ok.SetDefault(true);
        ok.SetModalResult(TModalResult::Ok);
        line.SetBounds(2, 136, 228, 5);
        line.SetShape(TBevelShape::TopLine);
        swatch.SetBounds(2, 142, 30, 20);
        swatch.SetBrushColor(0x0000FF);
        colorLabel.SetBounds(40, 144, 0, 0);
        colorLabel.SetFont(TFont{"Small Fonts", 7, kColorBlack, false});
        colorLabel.SetCaption("Small Fonts 7 pt");
        pages.SetActivePageIndex(0);
    }

    // Declared in parent order: each control is built after the parent it is given and, since
    // members are destroyed in reverse order, destroyed before that parent.
    TPanel strip{this};
    TLabel status{&strip};
    TProgressBar progress{&strip};
    TPanel bottom{this};
    TLeaveBox grid{this};
    TPageControl pages{&bottom};
    TTabSheet first{pages};
    TTabSheet second{pages};
    TLabel caption{&first};
    TScrollBar scroll{&first};
    TSpinEdit spin{&first};
    TCheckBox check{&first};
    TEdit edit{&first};
    TImage gradient{&first};
    TListBox list{&second};
    TSpeedButton single{&bottom};
    TSpeedButton range{&bottom};
    TSpeedButton undo{&bottom};
    TSpeedButton glyph{&bottom};
    TButton ok{&bottom};
    TBevel line{&bottom};
    TShape swatch{&bottom};
    TLabel colorLabel{&bottom};
    // The action list is built before the action that takes it, and undoAction already exists when
    // the constructor body hands it to undo.
    TActionList actions{*this};
    TAction undoAction{actions};
};

class Win32FormWindowTest : public ::testing::Test {
protected:
    // Showing the model makes no window here, because the environment has no window factory. The
    // wrapper created next makes the windows, and the 300 ms pump runs their queued messages
    // before a test starts.
    void SetUp() override {
        form.Show();
        window = std::make_unique<TWin32FormWindow>(form);
        Pump(300);
    }

    HWND Of(const TControl& c) const { return TWin32FormWindow::HandleOf(c); }

    // Declared first, the environment exists while the form is built and outlives it. The window
    // wrapper, declared last, is destroyed before the form it wraps.
    TScopedUiEnvironment ui{Win32ServicesWithoutWindows()};
    TTestForm form;
    std::unique_ptr<TWin32FormWindow> window;
};

TEST_F(Win32FormWindowTest, MessagesReachTheModelsEvents) {
    std::vector<std::string> log;
    form.ok.OnClick = [&] { log.push_back("ok"); };
    form.check.OnClick = [&] { log.push_back("check"); };
    form.scroll.OnChange = [&] { log.push_back("scroll " + std::to_string(form.scroll.Position())); };
    form.edit.OnChange = [&] { log.push_back("edit " + form.edit.Text()); };
    form.list.OnClick = [&] { log.push_back("list " + std::to_string(form.list.ItemIndex())); };
    form.pages.OnChanging = [&](bool& allow) {
        log.push_back("changing");
        allow = true;
    };
    form.pages.OnChange = [&] { log.push_back("change " + std::to_string(form.pages.ActivePageIndex())); };
    form.grid.OnMouseDown = [&](TMouseButton b, TShiftState s, int x, int y) {
        log.push_back("down " + std::to_string(static_cast<int>(b)) + (s.ctrl ? " ctrl " : " ") +
                      std::to_string(x) + "," + std::to_string(y));
    };
    form.grid.OnMouseMove = [&](TShiftState s, int x, int y) {
        log.push_back(std::string("move") + (s.left ? " left " : " ") + std::to_string(x) + "," +
                      std::to_string(y));
    };
    form.grid.OnMouseUp = [&](TMouseButton, TShiftState, int x, int y) {
        log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    };
    form.grid.OnDblClick = [&] { log.push_back("dbl"); };
    form.range.OnClick = [&] { log.push_back("range"); };
    form.single.OnClick = [&] { log.push_back("single"); };

    SendMessageA(Of(form.ok), BM_CLICK, 0, 0);
    EXPECT_EQ(form.ModalResult(), TModalResult::Ok);
    SendMessageA(Of(form.check), BM_CLICK, 0, 0);
    EXPECT_TRUE(form.check.Checked());
    EXPECT_EQ(SendMessageA(Of(form.check), BM_GETCHECK, 0, 0), BST_CHECKED);

    // SBM_SETPOS only moves the native thumb. The model learns of the change from the WM_HSCROLL
    // that follows, sent to the sheet because a scroll bar notifies its parent window.
    // SB_THUMBPOSITION logs 200, then SB_LINERIGHT steps to 201.
    SendMessageA(Of(form.scroll), SBM_SETPOS, 200, TRUE);
    SendMessageA(Of(form.first), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 200),
                 reinterpret_cast<LPARAM>(Of(form.scroll)));
    SendMessageA(Of(form.first), WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0),
                 reinterpret_cast<LPARAM>(Of(form.scroll)));

    // Setting the window text raises the model's change with the text upper-cased, logged as "edit
    // 12AB".
    SetWindowTextA(Of(form.edit), "12ab");
    SendMessageA(Of(form.single), BM_CLICK, 0, 0);
    EXPECT_TRUE(form.single.Down());
    EXPECT_FALSE(form.range.Down());

    // The tab switch raises OnChanging, where allow is set, and then OnChange. The pump runs the
    // queued messages before the list's visibility is checked.
    SendMessageA(Of(form.pages), TCM_SETCURFOCUS, 1, 0);
    Pump();
    EXPECT_EQ(form.pages.ActivePageIndex(), 1);
    EXPECT_TRUE(IsWindowVisible(Of(form.list)));
    // LB_SETCURSEL sends no notification of its own, so the test sends LBN_SELCHANGE to the list's
    // parent sheet itself.
    SendMessageA(Of(form.list), LB_SETCURSEL, 2, 0);
    SendMessageA(Of(form.second), WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Of(form.list)));

    const HWND grid = Of(form.grid);
    // Button 0 is the left one. MK_CONTROL shows as ctrl in the down entry and MK_LBUTTON as left
    // in the move entry. The double-click message logs a down before dbl.
    SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(10, 20));
    SendMessageA(grid, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 25));
    SendMessageA(grid, WM_LBUTTONUP, 0, MAKELPARAM(31, 26));
    SendMessageA(grid, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(31, 26));
    SendMessageA(grid, WM_LBUTTONUP, 0, MAKELPARAM(31, 26));

    const std::vector<std::string> expected = {
        "ok",           "check",    "scroll 200", "scroll 201",        "edit 12AB",       "single",
        "changing",     "change 1", "list 2",     "down 0 ctrl 10,20", "move left 30,25", "up 31,26",
        "down 0 31,26", "dbl",      "up 31,26"};
    EXPECT_EQ(log, expected);

    // The leave notice reaches the paint box as a mouse leave.
    SendMessageA(grid, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(form.grid.leaves, 1);
}

TEST_F(Win32FormWindowTest, ModelChangesReachTheWindows) {
    form.scroll.SetPosition(77);
    EXPECT_EQ(GetScrollPos(Of(form.scroll), SB_CTL), 77);
    // A step that moves the thumb by no pixel leaves the bar unpainted; a
    // long one has it painted.
    form.scroll.SetRange(0, 100000);
    form.scroll.SetPosition(50000);
    // The pump clears earlier invalidations. On a 150-pixel bar, one step in 100000 moves the
    // thumb far less than a pixel, while the jump to 90000 moves it by 40% of the track.
    Pump();
    form.scroll.SetPosition(50001);
    EXPECT_EQ(GetScrollPos(Of(form.scroll), SB_CTL), 50001);
    EXPECT_FALSE(GetUpdateRect(Of(form.scroll), nullptr, FALSE));
    form.scroll.SetPosition(90000);
    EXPECT_TRUE(GetUpdateRect(Of(form.scroll), nullptr, FALSE));
    form.scroll.SetRange(0, 255);
    form.status.SetCaption("17/$11=255,0,128 #FF0080 used:1234");
    char text[64] = {};
    GetWindowTextA(Of(form.status), text, sizeof(text));
    EXPECT_STREQ(text, "17/$11=255,0,128 #FF0080 used:1234");
    int changes = 0;
    form.edit.OnChange = [&] { ++changes; };
    form.edit.SetText("00ff00");
    GetWindowTextA(Of(form.edit), text, sizeof(text));
    EXPECT_STREQ(text, "00FF00");
    EXPECT_EQ(changes, 1); // the window's own change notice is not a second change
    form.undoAction.SetEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(Of(form.undo)));
    form.progress.SetVisible(false);
    EXPECT_FALSE(IsWindowVisible(Of(form.progress)));
    // The list window changes only behind the lines it shares with the model,
    // and ends with the model's lines whatever changed.
    const auto shownLines = [&] {
        std::vector<std::string> lines;
        const int count = static_cast<int>(SendMessageA(Of(form.list), LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char line[64] = {};
            SendMessageA(Of(form.list), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
            lines.push_back(line);
        }
        return lines;
    };
    // The settings add a line at the end, change the last line, replace everything, empty the
    // list, and set the same lines twice. The index set each time is the last line's, so the empty
    // list gets -1, which LB_GETCURSEL reports as LB_ERR, also -1.
    const std::vector<std::vector<std::string>> settings = {{"a", "b"}, {"a", "b", "c"}, {"a", "x"}, {"y"},
                                                            {},         {"a", "b"},      {"a", "b"}};
    for (const std::vector<std::string>& lines : settings) {
        form.list.SetItems(lines);
        form.list.SetItemIndex(static_cast<int>(lines.size()) - 1);
        EXPECT_EQ(shownLines(), lines);
        EXPECT_EQ(SendMessageA(Of(form.list), LB_GETCURSEL, 0, 0), static_cast<LRESULT>(lines.size()) - 1);
    }
    form.list.SetItems({"a", "b"});

    // The window follows a resize of the model and the anchors move the button.
    form.SetClientSize(340, 400);
    Pump();
    RECT client;
    GetClientRect(window->Handle(), &client);
    EXPECT_EQ(client.right, 340);
    EXPECT_EQ(client.bottom, 400);
    RECT button;
    GetWindowRect(Of(form.ok), &button);
    // The screen rectangle is read as two points and mapped into the bottom panel's client
    // coordinates, where the button started at x 190.
    MapWindowPoints(nullptr, Of(form.bottom), reinterpret_cast<POINT*>(&button), 2);
    EXPECT_EQ(button.left, 290);
    // A user's resize below the minimum is held at the constraints.
    SetWindowPos(window->Handle(), nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    EXPECT_GE(form.Width(), 200);
    EXPECT_GE(form.Height(), 300);
}

namespace {
// A thread timer made with no window is killed by its id alone, so this fires once and then
// presses Return to close the box.
void CALLBACK PressReturn(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    PressKey(VK_RETURN);
}

HWND g_boxOwner = nullptr;

// The button goes up, and a message box comes before the release is taken.
void CALLBACK ReleaseUnderABox(HWND, UINT, UINT_PTR id, DWORD) {
    // Arms the closing timer before MessageBoxA, because MessageBoxA does not return until its box
    // is closed.
    KillTimer(nullptr, id);
    POINT at;
    GetCursorPos(&at);
    MouseAt(at.x, at.y, MOUSEEVENTF_LEFTUP);
    SetTimer(nullptr, 0, 300, PressReturn);
    MessageBoxA(g_boxOwner, "The push failed", "nested box", MB_OK);
}
} // namespace

// A message box shown while a scroll bar tracks a click on its arrow (a
// preview's push that failed, its wait having left the button's release
// queued for the bar) takes the mouse from the bar, and the release goes
// nowhere. The bar must not go on stepping as if its button were held.
TEST_F(Win32FormWindowTest, AScrollBarCutOffByAMessageBoxStopsStepping) {
    form.scroll.SetPosition(100);
    int steps = 0;
    // Only the first step schedules the release, so any later auto-repeat step would push the
    // count above 1.
    form.scroll.OnChange = [&] {
        if (++steps == 1)
            SetTimer(nullptr, 0, 10, ReleaseUnderABox);
    };
    g_boxOwner = window->Handle();
    SetForegroundWindow(window->Handle());
    Pump();
    RECT r;
    GetWindowRect(Of(form.scroll), &r);
    // Real input, half the bar's height in from its right end at mid-height, on the right arrow,
    // so the bar's own tracking runs.
    MouseAt(r.right - (r.bottom - r.top) / 2, (r.top + r.bottom) / 2, MOUSEEVENTF_LEFTDOWN);
    // 1.5 s gives a held arrow time to repeat many times, so a single step shows that the stepping
    // stopped.
    Pump(1500);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(form.scroll.Position(), 101);
    EXPECT_EQ(GetScrollPos(Of(form.scroll), SB_CTL), 101);
}

TEST_F(Win32FormWindowTest, KeysGoThroughTheForm) {
    form.SetKeyPreview(true);
    std::string pressed;
    form.OnKeyPress = [&](char& key) { pressed += key; };
    int oks = 0;
    form.ok.OnClick = [&] { ++oks; };
    form.edit.SetText("ab");
    form.edit.SetFocus();
    // The caret goes to the end so that the typed x is appended.
    SendMessageA(Of(form.edit), EM_SETSEL, 2, 2);
    Pump();
    EXPECT_EQ(GetFocus(), Of(form.edit));
    // The default ok button takes Return's key-down, so the '\r' that follows must reach neither
    // the edit nor the preview.
    SendMessageA(Of(form.edit), WM_KEYDOWN, VK_RETURN, 0);
    SendMessageA(Of(form.edit), WM_CHAR, '\r', 0); // swallowed: the key was used
    SendMessageA(Of(form.edit), WM_CHAR, 'x', 0);
    EXPECT_EQ(oks, 1);
    // The preview sees x as typed, while the edit stores it upper-cased, giving ABX.
    EXPECT_EQ(pressed, "x");
    EXPECT_EQ(form.edit.Text(), "ABX");
}

// While the form holds input a press on the grid, a click on a check box
// and a typed key reach nothing; Esc still reaches the form, and the control
// excepted still takes its click. Released, all work again.
TEST_F(Win32FormWindowTest, HeldInputReachesOnlyEscAndTheExceptedControl) {
    form.SetKeyPreview(true);
    std::string pressed;
    form.OnKeyPress = [&](char& key) { pressed += key; };
    int downs = 0;
    int oks = 0;
    form.grid.OnMouseDown = [&](TMouseButton, TShiftState, int, int) { ++downs; };
    form.ok.OnClick = [&] { ++oks; };
    form.edit.SetText("ab");
    form.HoldInput(&form.ok);
    const HWND grid = Of(form.grid);
    SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
    SendMessageA(grid, WM_LBUTTONUP, 0, MAKELPARAM(10, 20));
    SendMessageA(Of(form.check), BM_CLICK, 0, 0);
    SendMessageA(Of(form.edit), WM_CHAR, 'x', 0);
    // 27 is Esc, which the form's preview still receives, so pressed holds only that character.
    SendMessageA(Of(form.edit), WM_CHAR, 27, 0);
    SendMessageA(Of(form.ok), BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(downs, 0);
    EXPECT_FALSE(form.check.Checked());
    // The check is read from both model and window, so neither side may have taken the click.
    EXPECT_EQ(SendMessageA(Of(form.check), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(form.edit.Text(), "AB");
    EXPECT_EQ(pressed, "\x1b");
    EXPECT_EQ(oks, 1);

    form.ReleaseInput();
    SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
    SendMessageA(grid, WM_LBUTTONUP, 0, MAKELPARAM(10, 20));
    SendMessageA(Of(form.check), BM_CLICK, 0, 0);
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(form.check.Checked());
}

// The screenshots show the form as painted: each grid column in its own
// colour, the status text in white on the teal strip, and the tab strip
// below the sheet, where a page control with its tabs at the bottom puts it,
// each tab with its icon.
TEST_F(Win32FormWindowTest, Screenshots) {
    form.status.SetCaption("Edit RGB color");
    // The repaint and 300 ms pump let the new caption and the grid paint before the screen is
    // copied.
    form.grid.Repaint();
    Pump(300);
    SaveScreenshot(window->Handle(), "controls_page1");
    const TScreenPixels shot(window->Handle());

    const HWND grid = Of(form.grid);
    for (int column : {0, 5, 15}) {
        // Samples the middle of each column at (2*column+1)*W/32; with W = 240, column 15 is
        // sampled at x 232, inside 225 to 240.
        EXPECT_EQ(ColorText(shot.At(grid, (2 * column + 1) * form.grid.Width() / 32, form.grid.Height() / 2)),
                  ColorText(RGB(column * 16, 0x40, 0x80)))
            << "grid column " << column;
    }

    // The progress bar covers the strip from x = 120 on; the text ends before.
    const HWND status = Of(form.status);
    const int strip = form.status.Height();
    // More than 40 white pixels count as text. The teal check needs over half the 110-column area,
    // which is 825 pixels if the label is 15 high.
    EXPECT_GT(shot.Count(status, {0, 0, 110, strip}, RGB(255, 255, 255)), 40)
        << "no white text in the status strip";
    EXPECT_GT(shot.Count(status, {0, 0, 110, strip}, RGB(0, 0x80, 0x80)), 110 * strip / 2)
        << "the status strip is not teal";

    const HWND pages = Of(form.pages);
    RECT sheet;
    GetWindowRect(Of(form.first), &sheet);
    // The first sheet's rectangle is mapped into the page control's client space, which is then
    // split into the parts below and above the sheet.
    MapWindowPoints(nullptr, pages, reinterpret_cast<POINT*>(&sheet), 2);
    RECT below, above;
    GetClientRect(pages, &below);
    above = below;
    below.top = sheet.bottom;
    above.bottom = sheet.top;
    // Each icon square is 100 pixels, so an exact 100 means the whole icon lies below the sheet.
    EXPECT_EQ(shot.Count(pages, below, RGB(255, 0, 0)), 100)
        << "the first tab's red icon is not below the sheet";
    EXPECT_EQ(shot.Count(pages, below, RGB(0, 0xA0, 0)), 100)
        << "the second tab's green icon is not below the sheet";
    EXPECT_EQ(shot.Count(pages, above, RGB(0, 0xA0, 0)), 0) << "a tab icon above the sheet";

    form.pages.SetActivePageIndex(1);
    Pump(300);
    SaveScreenshot(window->Handle(), "controls_page2");
}

} // namespace

namespace {

// A dialog gets its window when shown, its owner disabled before its show
// handler runs; a click on its button ends the modal loop, which runs on the
// program's message queue, timers included.
TEST(Win32ModalForm, ShownThroughTheFactoryAndEndedByItsButton) {
    // Unlike the fixture, the full environment makes the form's window at Show, so the owner has a
    // handle at once.
    TScopedUiEnvironment ui(Win32UiEnvironment());
    TWin32EventLoop loop;
    TForm owner;
    owner.SetEventLoop(&loop);
    owner.SetClientSize(200, 100);
    owner.Show();
    ASSERT_NE(TWin32FormWindow::HandleOf(owner), nullptr);

    auto dialog = std::make_unique<TForm>(&owner);
    dialog->SetBorderStyle(TBorderStyle::Dialog);
    dialog->SetPosition(TFormPosition::OwnerFormCenter);
    dialog->SetClientSize(160, 60);
    TButton ok(dialog.get());
    ok.SetBounds(50, 20, 60, 21);
    ok.SetCaption("OK");
    ok.SetModalResult(TModalResult::Ok);
    TTimer timer(*dialog);
    timer.SetInterval(30);
    int ticks = 0;
    bool ownerDisabled = false;
    // The tick disables the timer first so it fires only once, records whether the owner is
    // disabled, and posts the click so that it runs in the modal loop rather than inside the tick.
    timer.OnTimer = [&] {
        ++ticks;
        timer.SetEnabled(false);
        ownerDisabled = !IsWindowEnabled(TWin32FormWindow::HandleOf(owner));
        PostMessageA(TWin32FormWindow::HandleOf(ok), BM_CLICK, 0, 0);
    };
    bool ownerDisabledAtShow = false;
    // The timer starts only from OnShow, so its tick falls inside the modal loop.
    dialog->OnShow = [&] {
        ownerDisabledAtShow = !IsWindowEnabled(TWin32FormWindow::HandleOf(owner));
        timer.SetEnabled(true);
    };
    EXPECT_EQ(dialog->ShowModal(), TModalResult::Ok);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(ownerDisabledAtShow) << "the show handler may let a click queued for the owner run";
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(TWin32FormWindow::HandleOf(owner)));
    EXPECT_FALSE(IsWindowVisible(TWin32FormWindow::HandleOf(*dialog)));
}

// A posted call runs before the window's paint, as Windows takes posted
// messages first; Update in it paints the form's invalid parts, its
// children's included, before the call goes on (the preview draws the change
// in the window, then pushes it).
TEST(Win32FormWindow, UpdateInAPostedCallPaintsBeforeItGoesOn) {
    TScopedUiEnvironment ui(Win32UiEnvironment());
    TWin32EventLoop loop;
    TForm form;
    form.SetEventLoop(&loop);
    form.SetClientSize(120, 80);
    TPaintBox box(&form);
    box.SetBounds(10, 10, 60, 40);
    int paints = 0;
    box.OnPaint = [&] { ++paints; };
    form.Show();
    Pump(300);
    // Without Update the posted call runs before the paint and sees none; with it the call sees
    // one paint. Either way ProcessMessages ends with exactly one paint, not two.
    for (const bool update : {false, true}) {
        SCOPED_TRACE(update);
        const int before = paints;
        InvalidateRect(TWin32FormWindow::HandleOf(box), nullptr, FALSE);
        int paintsInCall = -1;
        loop.Post([&] {
            if (update)
                form.Update();
            paintsInCall = paints - before;
        });
        loop.ProcessMessages();
        EXPECT_EQ(paintsInCall, update ? 1 : 0);
        EXPECT_EQ(paints - before, 1);
    }
}

} // namespace
