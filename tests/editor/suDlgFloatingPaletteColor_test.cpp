#include "editor/suDlgFloatingPalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/suProjectEntry.h"

namespace {

constexpr int kCell = 16;

// The window in the loaded state on the RGB tab, with a palette of distinct
// colours and entry 5 focused; no host link is needed.
class DlgFloatingPaletteColor : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < kPaletteEntries; ++i)
            m_palette.SetRGB(i, i, 255 - i, (i * 37) & 0xFF);
        CurrentProject = std::make_unique<TProjectEntry>(1, 1);
        form = std::make_unique<TDlgFloatingPalette>();
        form->UsageGathered = true;
        form->Display.SetSize(16 * kCell, 16 * kCell);
        form->Display.SetPalette(WorkingPalette->Entries());
        form->RefreshHistoryList();
        form->PageControlModes.SetActivePage(&form->TabSheetRGB);
        form->FocusColor(5);
        form->UpdateTimer.SetEnabled(false);
    }

    void TearDown() override {
        form.reset();
        CurrentProject.reset();
    }

    void ShowTab(TTabSheet& tab) { form->PageControlModes.SelectTabByUser(tab.PageIndex()); }
    void ClickCell(int cell) {
        form->PaintboxPalette.MouseDown(TMouseButton::Left, {}, (cell % 16) * kCell + 1, (cell / 16) * kCell + 1);
        form->PaintboxPalette.MouseUp(TMouseButton::Left, {}, (cell % 16) * kCell + 1, (cell / 16) * kCell + 1);
    }
    // The keyboard focus leaves whatever has it for the history list.
    void FocusElsewhere() { form->ListBoxOperationHistory.SetFocus(); }
    void Step(TScrollBar& slider, int steps) {
        for (int i = 0; i < steps; ++i)
            slider.ScrollByUser(TScrollCode::LineDown);
        for (int i = 0; i > steps; --i)
            slider.ScrollByUser(TScrollCode::LineUp);
    }
    uint32_t Color(int index) const { return WorkingPalette->GetColor(index); }
    static uint32_t Rgb(int r, int g, int b) { return static_cast<uint32_t>(r | g << 8 | b << 16); }
    std::vector<uint32_t> Colors() const {
        std::vector<uint32_t> colors;
        for (int i = 0; i < kPaletteEntries; ++i)
            colors.push_back(Color(i));
        return colors;
    }
    std::vector<std::string> HistoryLines() const { return form->ListBoxOperationHistory.Items(); }

    std::unique_ptr<TDlgFloatingPalette> form;

private:
    TRGBPalette m_palette;
    TScopedCurrentProject m_project;
    TScopedWorkingPalette m_working{m_palette};
};

// Red at 2 bits (levels 0, 85, 170, 255): one step right from 85 reaches the
// next level while the slider stays where the user put it; the other sliders,
// the labels and the grid follow and the preview starts.
TEST_F(DlgFloatingPaletteColor, RedSliderStepsByLevelsAndEverythingFollows) {
    WorkingPalette->RedBits = 2;
    WorkingPalette->SetRGB(5, 85, 20, 30);
    form->FocusColor(5);
    form->UpdateTimer.SetEnabled(false);
    EXPECT_EQ(form->RScroll.Position(), 85);

    Step(form->RScroll, 1);
    EXPECT_EQ(Color(5), Rgb(170, 20, 30));
    EXPECT_EQ(form->RScroll.Position(), 86);
    EXPECT_EQ(form->RLabel.Caption(), "170");
    EXPECT_EQ(form->GScroll.Position(), 20);
    EXPECT_EQ(form->Display.BasePalette.GetColor(5), Rgb(170, 20, 30));
    EXPECT_EQ(form->editWebColor.Text(), "AA141E");
    EXPECT_TRUE(form->UpdateTimer.Enabled());

    form->RScroll.SetPosition(200); // a jump inside a level goes one level up from 86
    EXPECT_EQ(Color(5), Rgb(170, 20, 30));
    form->RScroll.SetPosition(192);
    EXPECT_EQ(Color(5), Rgb(255, 20, 30));
    Step(form->RScroll, -1); // a step left never raises the channel
    EXPECT_EQ(Color(5), Rgb(170, 20, 30));

    form->GScroll.SetPosition(77);
    EXPECT_EQ(Color(5), Rgb(170, 77, 30)); // green keeps 8 bits
    EXPECT_EQ(form->GLabel.Caption(), "77");
}

// Refreshing the sliders from code changes no colour, whatever the sliders saw
// last: at load on the RGB tab with depths 5/6/5 the drawing colour stays as the
// host has it, and nothing is recorded.
TEST_F(DlgFloatingPaletteColor, RefreshingTheSlidersChangesNoColor) {
    WorkingPalette->RedBits = 5;
    WorkingPalette->GreenBits = 6;
    WorkingPalette->BlueBits = 5;
    WorkingPalette->SetRGB(9, 100, 150, 200);
    for (TScrollBar* slider : {&form->RScroll, &form->GScroll, &form->BScroll})
        slider->SetTag(0);
    form->FocusColor(9);
    EXPECT_EQ(Color(9), Rgb(100, 150, 200));
    EXPECT_EQ(form->RScroll.Position(), 100);
    EXPECT_EQ(form->RScroll.Tag(), 100);
    EXPECT_EQ(form->BLabel.Caption(), "200");
    EXPECT_TRUE(form->UpdateTimer.Enabled());

    ClickCell(7);
    form->UpdateRGBControls(nullptr, true);
    EXPECT_EQ(Color(9), Rgb(100, 150, 200));
    EXPECT_EQ(Color(7), Rgb(7, 248, 3));
    EXPECT_EQ(HistoryLines().size(), 1u);
}

// One slider interaction, from focus in to focus out, is one step holding the
// palette from before it; moving away and back records nothing, and the bars
// clicked while no slider has the focus record nothing either.
TEST_F(DlgFloatingPaletteColor, EachSliderInteractionIsOneHistoryStep) {
    const std::vector<uint32_t> before = Colors();
    form->RScroll.SetFocus();
    Step(form->RScroll, 3);
    form->BScroll.SetFocus(); // the red edit closes, the blue one opens
    Step(form->BScroll, -2);
    FocusElsewhere();
    EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"..", "Change color (RGB)", "Change color (RGB)"}));
    EXPECT_EQ(Color(5), Rgb(8, 250, 183));

    form->GScroll.SetFocus();
    Step(form->GScroll, 4);
    Step(form->GScroll, -4);
    FocusElsewhere();
    form->ImageRedRange.MouseDown(TMouseButton::Left, {}, 0, 3);
    EXPECT_EQ(Color(5), Rgb(0, 250, 183));
    EXPECT_EQ(HistoryLines().size(), 3u);

    form->ActionUndo.Execute();
    form->ActionUndo.Execute();
    EXPECT_EQ(Colors(), before);
    form->ActionRedo.Execute();
    EXPECT_EQ(Color(5), Rgb(8, 250, 185));
}

// On the HSB tab the moved slider stays put and its label reads the value back:
// a hue on a grey keeps it grey.
TEST_F(DlgFloatingPaletteColor, HsbSlidersSetTheColorAndRecordTheirStep) {
    WorkingPalette->SetRGB(5, 128, 128, 128);
    ShowTab(form->TabSheetHSV);
    EXPECT_EQ(form->BrightScroll.Position(), 50);
    form->HueScroll.SetFocus();
    form->HueScroll.SetPosition(200);
    EXPECT_EQ(Color(5), Rgb(127, 127, 127));
    EXPECT_EQ(form->HueScroll.Position(), 200);
    EXPECT_EQ(form->HueLabel.Caption(), "0");
    form->SatScroll.SetPosition(100);
    int hue = 0, saturation = 0, brightness = 0;
    WorkingPalette->GetHSB(5, hue, saturation, brightness);
    EXPECT_EQ(saturation, 100);
    EXPECT_EQ(form->SatLabel.Caption(), "100");
    EXPECT_EQ(form->HueLabel.Caption(), "0"); // only the moved slider's label is set
    FocusElsewhere();
    EXPECT_EQ(HistoryLines().back(), "Change color (HSB)");
    form->ActionUndo.Execute();
    EXPECT_EQ(Color(5), Rgb(128, 128, 128));
}

// The web field: short codes are filled with zeros, other characters count as
// 0, characters past the sixth are ignored; each spell of typing is one step,
// even when typed back to where it started, and leaving shows what was stored.
TEST_F(DlgFloatingPaletteColor, WebColorFieldAppliesTypedCodes) {
    struct TCase {
        const char* typed;
        uint32_t stored;
    };
    const TCase cases[] = {
        {"f", Rgb(0xF0, 0, 0)},
        {"12G456", Rgb(0x12, 0x04, 0x56)},
        {"FFFFFF00", Rgb(255, 255, 255)},
        {"0a0B0c", Rgb(10, 11, 12)},
    };
    form->editWebColor.SetFocus();
    for (const TCase& c : cases) {
        form->editWebColor.TextChangedByUser(c.typed);
        EXPECT_EQ(Color(5), c.stored) << c.typed;
        EXPECT_EQ(form->GScroll.Position(), static_cast<int>(c.stored >> 8 & 0xFF)) << c.typed;
    }
    form->editWebColor.TextChangedByUser("f");
    EXPECT_EQ(form->editWebColor.Text(), "F");
    FocusElsewhere();
    EXPECT_EQ(form->editWebColor.Text(), "F00000");
    EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"..", "Change color (web code)"}));

    const uint32_t start = Color(5);
    form->editWebColor.SetFocus();
    form->editWebColor.TextChangedByUser("123456");
    form->editWebColor.TextChangedByUser("F00000");
    FocusElsewhere();
    EXPECT_EQ(Color(5), start);
    EXPECT_EQ(HistoryLines().size(), 3u);
    form->ActionUndo.Execute();
    form->ActionUndo.Execute();
    EXPECT_EQ(Color(5), Rgb(5, 250, 185));
}

// On the HSB tab the second press of a double click leaves the sliders as the
// first left them (a hue set on a grey stays), and the single colour dialog
// opens on the clicked entry; a cancelled dialog records nothing.
TEST_F(DlgFloatingPaletteColor, HsbDoubleClickLeavesTheSlidersAndOpensTheDialog) {
    WorkingPalette->SetRGB(9, 255, 255, 255);
    form->RefreshPaletteGrid();
    ShowTab(form->TabSheetHSV);
    int opened = -1;
    int hueWhenOpened = -1;
    form->EditSingleColor = [&](int index) {
        opened = index;
        hueWhenOpened = form->HueScroll.Position();
        return false;
    };
    const int x = 9 * kCell + 2, y = 2;
    form->PaintboxPalette.MouseDown(TMouseButton::Left, {}, x, y);
    form->PaintboxPalette.MouseUp(TMouseButton::Left, {}, x, y);
    EXPECT_EQ(form->Display.GetFocusedIndex(), 9);
    form->HueScroll.SetPosition(200);
    EXPECT_EQ(Color(9), Rgb(255, 255, 255));
    TShiftState dbl;
    dbl.dbl = true;
    form->PaintboxPalette.MouseDown(TMouseButton::Left, dbl, x, y);
    EXPECT_EQ(form->HueScroll.Position(), 200);
    form->PaintboxPalette.DblClick();
    EXPECT_EQ(opened, 9);
    EXPECT_EQ(hueWhenOpened, 200);
    EXPECT_EQ(Color(9), Rgb(255, 255, 255));
    EXPECT_EQ(HistoryLines().size(), 1u);

    // A plain second press (no double click) puts the sliders back on the colour.
    form->PaintboxPalette.MouseDown(TMouseButton::Left, {}, x, y);
    EXPECT_EQ(form->HueScroll.Position(), 0);
}

// Enter in the web field ends the typing as leaving the field does: the code
// is stored, the step recorded, and the window stays open with the field
// focused for the next code. Elsewhere Enter is still "Ok".
TEST_F(DlgFloatingPaletteColor, EnterInTheWebFieldEndsTheTypingNotTheSession) {
    int okClicks = 0;
    form->btnOverallOk.OnClick = [&] { ++okClicks; };
    form->editWebColor.SetFocus();
    form->editWebColor.TextChangedByUser("12a");
    EXPECT_TRUE(form->KeyDown(kKeyReturn, {}));
    EXPECT_EQ(okClicks, 0);
    EXPECT_EQ(form->ModalResult(), TModalResult::None);
    EXPECT_TRUE(form->editWebColor.Focused());
    EXPECT_EQ(Color(5), Rgb(0x12, 0xA0, 0));
    EXPECT_EQ(form->editWebColor.Text(), "12A000");
    EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"..", "Change color (web code)"}));

    form->editWebColor.TextChangedByUser("0000FF");
    form->KeyDown(kKeyReturn, {});
    EXPECT_EQ(HistoryLines().size(), 3u);
    form->ActionUndo.Execute();
    EXPECT_EQ(Color(5), Rgb(0x12, 0xA0, 0));

    FocusElsewhere();
    form->KeyDown(kKeyReturn, {});
    EXPECT_EQ(okClicks, 1);
}

// Typed codes land on the channel's levels, on the HSB tab as on the RGB tab.
TEST_F(DlgFloatingPaletteColor, WebCodesLandOnTheChannelLevels) {
    WorkingPalette->GreenBits = 3;
    ShowTab(form->TabSheetHSV);
    form->editWebColor.SetFocus();
    form->editWebColor.TextChangedByUser("00FF00");
    EXPECT_EQ(Color(5), Rgb(0, 255, 0));
    form->editWebColor.TextChangedByUser("008000");
    EXPECT_EQ(Color(5), Rgb(0, 145, 0));
    EXPECT_EQ(form->BrightLabel.Caption(), std::to_string(form->BrightScroll.Position()));

    ShowTab(form->TabSheetRGB);
    WorkingPalette->RedBits = 2;
    form->editWebColor.SetFocus();
    form->editWebColor.TextChangedByUser("C8C8C8");
    EXPECT_EQ(Color(5), Rgb(255, 218, 200));
    EXPECT_EQ(form->RScroll.Position(), 255);
}

// When the focus moves to another entry while a slider keeps the keyboard
// focus (a grid click takes none), each entry gets its own step, and neither
// entry receives the other's colour.
TEST_F(DlgFloatingPaletteColor, FocusMovingDuringAnEditKeepsEachEntrysStep) {
    const std::vector<uint32_t> before = Colors();
    form->RScroll.SetFocus();
    Step(form->RScroll, 10);
    ClickCell(6);
    EXPECT_EQ(form->RScroll.Position(), 6);
    Step(form->RScroll, 20);
    FocusElsewhere();
    EXPECT_EQ(Color(5), Rgb(15, 250, 185));
    EXPECT_EQ(Color(6), Rgb(26, 249, 222));
    EXPECT_EQ(HistoryLines().size(), 3u);
    form->ActionUndo.Execute();
    EXPECT_EQ(Color(6), Rgb(6, 249, 222));
    EXPECT_EQ(Color(5), Rgb(15, 250, 185));
    form->ActionUndo.Execute();
    EXPECT_EQ(Colors(), before);
}

// Undo, redo and a tab change first record an open slider or web edit, so undo
// takes back that edit (undo is offered as soon as there is one); what undo
// does is not taken for an edit afterwards.
TEST_F(DlgFloatingPaletteColor, OpenEditsAreRecordedBeforeUndoAndTabChanges) {
    EXPECT_FALSE(form->ActionUndo.Enabled());
    form->RScroll.SetFocus();
    Step(form->RScroll, 4);
    EXPECT_TRUE(form->ActionUndo.Enabled());
    form->ActionUndo.Execute();
    EXPECT_EQ(Color(5), Rgb(5, 250, 185));
    EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"..", "Change color (RGB)"}));
    FocusElsewhere();
    EXPECT_EQ(HistoryLines().size(), 2u);
    EXPECT_EQ(form->ListBoxOperationHistory.ItemIndex(), 0);
    form->RScroll.SetFocus();
    Step(form->RScroll, 1);
    Step(form->RScroll, -1);
    form->ActionUndo.Execute(); // an edit that came back records nothing
    EXPECT_FALSE(form->ActionUndo.Enabled());

    form->editWebColor.SetFocus();
    form->editWebColor.TextChangedByUser("010203");
    ShowTab(form->tabSheetEdit);
    EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"..", "Change color (web code)"}));
    EXPECT_EQ(Color(5), Rgb(1, 2, 3));
}

// A bar press sets its slider to x * range / width, any button; a drag past
// either end gives the slider's end; a move without the left button does
// nothing.
TEST_F(DlgFloatingPaletteColor, BarsSetTheirSliders) {
    const int w = form->ImageRedRange.Width();
    form->ImageRedRange.MouseDown(TMouseButton::Right, {}, w / 2, 2);
    const int middle = static_cast<int>(form->ImageRedRange.Picture().Pixel(w / 2, 0) >> 16 & 0xFF);
    EXPECT_EQ(form->RScroll.Position(), middle);
    EXPECT_EQ(Color(5) & 0xFF, static_cast<uint32_t>(middle));
    TShiftState left;
    left.left = true;
    form->ImageGreenRange.MouseMove(left, w + 40, 2);
    EXPECT_EQ(form->GScroll.Position(), 255);
    form->ImageGreenRange.MouseMove(left, -40, 2);
    EXPECT_EQ(form->GScroll.Position(), 0);
    form->ImageGreenRange.MouseMove({}, w / 2, 2);
    EXPECT_EQ(form->GScroll.Position(), 0);

    ShowTab(form->TabSheetHSV);
    const int hw = form->ImageHueRange.Width();
    form->ImageHueRange.MouseDown(TMouseButton::Left, {}, hw - 1, 2);
    EXPECT_EQ(form->HueScroll.Position(), (hw - 1) * 359 / hw);
    form->ImageBrightRange.MouseDown(TMouseButton::Left, {}, hw, 2);
    EXPECT_EQ(form->BrightScroll.Position(), 100);
}

// Below 8 bits a click or drag on an RGB bar gives the level the bar shows
// under the pointer, wherever the slider stood (its stepping rule moves one
// level from there); the slider's arrows still step level by level.
TEST_F(DlgFloatingPaletteColor, BarsGiveTheLevelTheyShowAtEveryDepth) {
    WorkingPalette->RedBits = 2;
    WorkingPalette->BlueBits = 3;
    form->UpdateChannelLabels();
    const int w = form->ImageRedRange.Width();
    const auto shownRed = [&](int x) {
        return static_cast<int>(form->ImageRedRange.Picture().Pixel(std::clamp(x, 0, w - 1), 0) >> 16 & 0xFF);
    };
    int firstOf85 = 0;
    while (shownRed(firstOf85) == 0)
        ++firstOf85;
    ASSERT_EQ(shownRed(firstOf85), 85);
    for (int x : {w - 1, 0, firstOf85, firstOf85 - 1, w / 2, w + 30, -5, 3 * w / 4}) {
        const int shown = x >= w ? 255 : shownRed(x);
        form->ImageRedRange.MouseDown(TMouseButton::Left, {}, x, 2);
        EXPECT_EQ(static_cast<int>(Color(5) & 0xFF), shown) << "click at " << x;
        EXPECT_EQ(form->RLabel.Caption(), std::to_string(shown));
    }
    EXPECT_EQ(shownRed(w - 1), 255);

    TShiftState held;
    held.left = true;
    const int bw = form->ImageBlueRange.Width();
    for (int x : {bw - 1, bw / 3, 1}) {
        const int shown = static_cast<int>(form->ImageBlueRange.Picture().Pixel(x, 0) & 0xFF);
        form->ImageBlueRange.MouseMove(held, x, 2);
        EXPECT_EQ(static_cast<int>(Color(5) >> 16 & 0xFF), shown) << "drag to " << x;
    }

    form->ImageRedRange.MouseDown(TMouseButton::Left, {}, firstOf85, 2);
    form->RScroll.SetFocus();
    Step(form->RScroll, 1);
    EXPECT_EQ(Color(5) & 0xFF, 170u);
}

// The RGB bars show the channel's levels at its depth with the other channels
// from their sliders; the labels count the levels; a wider window widens the
// sliders and the bars up to the value panel.
TEST_F(DlgFloatingPaletteColor, BarsAndLabelsShowTheDepthAndFollowTheWidth) {
    WorkingPalette->RedBits = 2;
    form->UpdateChannelLabels();
    EXPECT_EQ(form->LabelRedChannelBits.Caption(), "4");
    EXPECT_EQ(form->LabelGreenChannelBits.Caption(), "256");
    const TPixelImage& red = form->ImageRedRange.Picture();
    std::set<uint32_t> reds;
    for (int x = 0; x < red.Width(); ++x)
        reds.insert(red.Pixel(x, 0) >> 16 & 0xFF);
    EXPECT_EQ(reds, (std::set<uint32_t>{0, 85, 170, 255}));
    EXPECT_EQ(red.Pixel(0, 0) & 0xFFFF, static_cast<uint32_t>(250 << 8 | 185));
    EXPECT_EQ(red.Pixel(red.Width() - 1, red.Height() - 1), red.Pixel(red.Width() - 1, 0));

    const int narrow = form->RScroll.Width();
    form->SetBounds(0, 0, 400, 400);
    form->FormResize();
    EXPECT_GT(form->RScroll.Width(), narrow);
    EXPECT_EQ(form->RScroll.Left() + form->RScroll.Width(), form->ValuePanel.Left());
    EXPECT_EQ(form->ImageBlueRange.Width(), form->RScroll.Width());
    EXPECT_EQ(form->ImageBlueRange.Picture().Width(), form->RScroll.Width());
    ShowTab(form->TabSheetHSV);
    EXPECT_EQ(form->ImageSatRange.Picture().Width(), form->HueScroll.Width());
    EXPECT_EQ(form->HueScroll.Left() + form->HueScroll.Width(), form->HSBValuePanel.Left());
}

// The contrast bars adjust the selected colours live and record one step when
// the tab is left; "Reset" and bars back at 0 record nothing.
TEST_F(DlgFloatingPaletteColor, ContrastBarsAdjustTheSelectionAndRecordOnLeaving) {
    struct TCase {
        TScrollBar TDlgFloatingPalette::*bar;
        int position;
        uint32_t expected;
    };
    const TCase cases[] = {
        {&TDlgFloatingPalette::HueScrollCT, 120, Rgb(0, 255, 0)},
        {&TDlgFloatingPalette::SaturationScrollCT, 10, Rgb(255, 2, 2)},
        {&TDlgFloatingPalette::ContrastScrollCT, -100, Rgb(128, 128, 128)},
        {&TDlgFloatingPalette::BrightnessScrollCT, -100, Rgb(0, 0, 0)},
    };
    WorkingPalette->SetRGB(40, 255, 0, 0);
    form->RefreshPaletteGrid();
    const std::vector<uint32_t> before = Colors();
    ShowTab(form->tabsheetContrast);
    ClickCell(40);
    for (const TCase& c : cases) {
        (form.get()->*c.bar).SetPosition(c.position);
        EXPECT_EQ(Color(40), c.expected) << c.position;
        EXPECT_EQ(Color(41), before[41]);
        EXPECT_TRUE(form->UpdateTimer.Enabled());
        form->btnResetHSBC.Click();
        EXPECT_EQ(Colors(), before);
        EXPECT_EQ(form->lblHueCT.Caption(), "0");
    }
    form->HueScrollCT.SetPosition(30);
    form->HueScrollCT.SetPosition(0);
    ShowTab(form->TabSheetRGB);
    EXPECT_EQ(HistoryLines().size(), 1u);

    ShowTab(form->tabsheetContrast);
    ClickCell(40);
    form->HueScrollCT.SetPosition(120);
    EXPECT_EQ(form->lblHueCT.Caption(), "120");
    ShowTab(form->tabSheetEdit);
    EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"..", "Modify hue/sat/brightness/contrast"}));
    EXPECT_EQ(Color(40), Rgb(0, 255, 0));
    EXPECT_EQ(form->HueScrollCT.Position(), 0);
    form->ActionUndo.Execute();
    EXPECT_EQ(Colors(), before);
}

// A selection change on the contrast tab first records the open adjustment as
// its own step and puts the bars back to 0, so the colour the host was shown
// stays when the cell leaves the selection; each way of changing the selection
// does so.
TEST_F(DlgFloatingPaletteColor, SelectionChangeKeepsTheOpenAdjustment) {
    const std::vector<std::function<void()>> changes = {
        [&] { ClickCell(41); },
        [&] { form->PaintboxPalette.MouseDown(TMouseButton::Middle, {}, 8 * kCell + 1, 2 * kCell + 1); },
        [&] { form->ActionSelectNone.Execute(); },
        [&] { form->ActionInvertSelection.Execute(); },
        [&] { form->ActionSelectAll.Execute(); },
    };
    WorkingPalette->SetRGB(40, 255, 0, 0);
    form->RefreshPaletteGrid();
    const std::vector<uint32_t> before = Colors();
    ShowTab(form->tabsheetContrast);
    for (size_t k = 0; k < changes.size(); ++k) {
        SCOPED_TRACE(k);
        form->ActionSelectNone.Execute();
        ClickCell(40);
        form->HueScrollCT.SetPosition(120);
        EXPECT_EQ(Color(40), Rgb(0, 255, 0));
        changes[k]();
        EXPECT_EQ(form->HueScrollCT.Position(), 0);
        EXPECT_EQ(form->lblHueCT.Caption(), "0");
        EXPECT_EQ(HistoryLines().back(), "Modify hue/sat/brightness/contrast");
        EXPECT_EQ(HistoryLines().size(), 2u);
        EXPECT_EQ(Color(40), Rgb(0, 255, 0));
        form->ActionUndo.Execute();
        EXPECT_EQ(Colors(), before);
        EXPECT_EQ(HistoryLines().size(), 2u); // the step stays for redo
        ShowTab(form->TabSheetRGB);
        ShowTab(form->tabsheetContrast);
        form->ListBoxOperationHistory.SetItemIndex(0);
    }
    ShowTab(form->TabSheetRGB);
    EXPECT_EQ(Colors(), before);
}

// A slider edit is not undone by a later contrast-bar change: the grid's base
// palette is the working palette, not the copy the last preview stored.
TEST_F(DlgFloatingPaletteColor, ContrastBarsStartFromTheLatestSliderEdit) {
    form->RScroll.SetFocus();
    form->RScroll.SetPosition(222);
    FocusElsewhere();
    ShowTab(form->tabsheetContrast);
    ClickCell(9);
    form->BrightnessScrollCT.SetPosition(10);
    EXPECT_EQ(Color(5), Rgb(222, 250, 185));
    ShowTab(form->TabSheetHSV);
    EXPECT_EQ(Color(5), Rgb(222, 250, 185));
    form->ActionUndo.Execute();
    form->ActionUndo.Execute();
    EXPECT_EQ(Color(5), Rgb(5, 250, 185));
}

} // namespace
