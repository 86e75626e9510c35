/*
 * Checks the palette editor dialog through its public controls: how its layout follows a change of
 * window size, the state of its buttons, actions, check boxes and popup menus when it is first
 * built, and where the Edit tab's buttons sit and which hints they carry. Each test builds its own
 * dialog, so no state carries over between tests. Captions flattens one menu level into its item
 * captions, so a whole menu can be compared with one expected list.
 */
#include "editor/suDlgFloatingPalette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads only the direct children, in order; a submenu shows up as its own caption, so its items
// are checked by passing that submenu item in separately.
std::vector<std::string> Captions(const TMenuItem& parent) {
    std::vector<std::string> out;
    for (const auto& item : parent.Items())
        out.push_back(item->Caption());
    return out;
}

// Widening the window widens the grid and the tabs; "Ok" and "Cancel" keep their
// distance from the right edge and the history list grows with its tab.
TEST(DlgFloatingPalette, ControlsFollowTheWindowSize) {
    TDlgFloatingPalette form;
    EXPECT_EQ(form.Width(), 205);
    EXPECT_EQ(form.Height(), 290);
    // Distance from the panel's right edge to Ok's left side; it must be the same after widening,
    // so Ok moves with the right edge.
    const int okGap = form.PanelBottomControls.Width() - form.btnOverallOk.Left();
    const int tabsWidth = form.PageControlModes.Width();
    form.PageControlModes.SetActivePage(&form.TabSheet1);
    const int listWidth = form.ListBoxOperationHistory.Width();

    // Grows each side by 100 pixels, from 205 x 290 to 305 x 390, so every stretched control
    // should be exactly 100 pixels larger.
    form.SetBounds(0, 0, 305, 390);
    EXPECT_EQ(form.PaintboxPalette.Width(), form.ClientWidth());
    // The grid keeps the full client width, and its height is the client height less fixed 15 and
    // 152 pixel amounts, so it takes all 100 extra pixels of height.
    EXPECT_EQ(form.PaintboxPalette.Height(), form.ClientHeight() - 15 - 152);
    EXPECT_EQ(form.PanelBottomControls.Width() - form.btnOverallOk.Left(), okGap);
    EXPECT_EQ(form.btnOverallCancel.Left(), form.btnOverallOk.Left());
    EXPECT_EQ(form.PageControlModes.Width(), tabsWidth + 100);
    EXPECT_EQ(form.ListBoxOperationHistory.Width(), listWidth + 100);
    EXPECT_EQ(form.btnHelp.Left(), 129); // anchored left and top only

    // A smaller size than the design size is not taken; the form stays at 205 x 290.
    form.SetBounds(0, 0, 100, 100); // the design size is the minimum
    EXPECT_EQ(form.Width(), 205);
    EXPECT_EQ(form.Height(), 290);
}

TEST(DlgFloatingPalette, StartStateOfButtonsActionsAndMenus) {
    TDlgFloatingPalette form;
    EXPECT_EQ(form.Caption(), " Palette Editor");
    EXPECT_TRUE(form.StayOnTop());
    EXPECT_TRUE(form.KeyPreview());
    EXPECT_EQ(form.PageControlModes.Pages().size(), 5u);
    EXPECT_EQ(form.PageControlModes.ActivePage(), &form.TabSheetRGB);
    EXPECT_FALSE(form.ProgressBar.Visible());
    EXPECT_FALSE(form.btnOkCE.Visible());
    EXPECT_TRUE(form.btnRangeSelectionCE.Down());
    EXPECT_TRUE(form.btnRemoveColor.Down());
    EXPECT_TRUE(form.btnSingleSelectCT.Down());
    EXPECT_TRUE(form.CheckBoxAutoUpdate.Checked());
    EXPECT_FALSE(form.checkBoxRemap.Checked());
    // The web color field starts as the hex text for white.
    EXPECT_EQ(form.editWebColor.Text(), "FFFFFF");
    EXPECT_FALSE(form.UpdateTimer.Enabled());

    EXPECT_EQ(form.btnUndo.Caption(), "Undo");
    EXPECT_EQ(form.SpeedButton1.Hint(), "Redo palette change that was made undone");
    // The Undo button takes its Enabled state from ActionUndo: off at start, on as soon as the
    // action is.
    EXPECT_FALSE(form.btnUndo.Enabled());
    form.ActionUndo.SetEnabled(true);
    EXPECT_TRUE(form.btnUndo.Enabled());

    const std::vector<std::string> edit = {"Flip",
                                           "Gray",
                                           "Invert",
                                           "Blacken",
                                           "Ramp RGB",
                                           "Ramp HSV",
                                           "Ramp OKLab",
                                           "Sort",
                                           "Color cycling...",
                                           "-",
                                           "Select all",
                                           "Select none",
                                           "Invert Selection",
                                           "Select unused Colors",
                                           "-",
                                           "Show unused Colors",
                                           "-",
                                           "Apply to all frames",
                                           "Remap by perceived color",
                                           "-",
                                           "Load palette...",
                                           "Save palette as...",
                                           "-",
                                           "Merge similar colors...",
                                           "Pack used colors"};
    EXPECT_EQ(Captions(form.PopupMenuColorEdit.Items()), edit);
    // Indices count the "-" entries too: 20 is "Load palette..." and 21 is "Save palette as...".
    EXPECT_EQ(form.PopupMenuColorEdit.Items().Items()[20]->ShortCutText(), "Ctrl+O");
    EXPECT_EQ(form.PopupMenuColorEdit.Items().Items()[21]->ShortCutText(), "Ctrl+S");
    // The item shows its action's check mark, and is off until an animation
    // whose frames share one palette is loaded.
    const TMenuItem& allFrames = *form.PopupMenuColorEdit.Items().Items()[17];
    EXPECT_TRUE(allFrames.Checked());
    EXPECT_FALSE(allFrames.Enabled());
    // The item's check mark follows the action both ways; the action is checked again afterwards
    // so it ends as it began.
    form.ActionApplyToAllFrames.SetChecked(false);
    EXPECT_FALSE(allFrames.Checked());
    form.ActionApplyToAllFrames.SetChecked(true);
    const TMenuItem& perceptual = *form.PopupMenuColorEdit.Items().Items()[18];
    EXPECT_FALSE(perceptual.Checked());
    EXPECT_TRUE(perceptual.Enabled());
    const std::vector<std::string> sort = {"Sort by Brightness",   "Sort by Hue",
                                           "Sort by Saturation",   "Sort by Color",
                                           "Sort by Popularity",   "Sort by perceived Lightness",
                                           "Sort by perceived Hue"};
    // Index 7 is the "Sort" item; its children are the seven sort orders.
    EXPECT_EQ(Captions(*form.PopupMenuColorEdit.Items().Items()[7]), sort);
    EXPECT_EQ(Captions(form.PopupMenuContrast.Items()),
              (std::vector<std::string>{"Select all", "Select none", "Invert Selection"}));
    // Index 1 of the contrast menu is "Select none".
    EXPECT_EQ(form.PopupMenuContrast.Items().Items()[1]->ShortCutText(), "Ctrl+D");
}

// Row 3 of the Edit tab: "Functions...", Blacken (glyph only, the action's
// hint) with room for one more 23-pixel button, then the apply and cancel
// buttons. The ramp buttons carry hints of their own.
TEST(DlgFloatingPalette, EditTabButtonsAndTheirHints) {
    TDlgFloatingPalette form;
    const TSpeedButton& blacken = form.btnBlackenColors;
    EXPECT_EQ(blacken.Parent(), &form.PanelColorEdit);
    EXPECT_EQ(blacken.Action(), &form.ActionBlacken);
    EXPECT_EQ(blacken.Hint(), "Sets the selected Colors to Black");
    EXPECT_TRUE(blacken.HasGlyph());
    EXPECT_FALSE(blacken.ShowCaption());
    // Blacken shares the row with the Functions button and lies to its right.
    EXPECT_EQ(blacken.Top(), form.btnMenuColorEdit.Top());
    EXPECT_EQ(blacken.Width(), 23);
    EXPECT_GE(blacken.Left(), form.btnMenuColorEdit.Left() + form.btnMenuColorEdit.Width());
    EXPECT_LE(blacken.Left() + blacken.Width() + 23, form.btnOkCE.Left());
    const TSpeedButton& oklab = form.btnRampOklabCE;
    EXPECT_EQ(oklab.Action(), &form.ActionRampOklab);
    EXPECT_EQ(oklab.Top(), blacken.Top());
    // The OKLab ramp button fills the spare 23-pixel slot, directly right of Blacken and still
    // left of the apply button.
    EXPECT_EQ(oklab.Left(), blacken.Left() + blacken.Width());
    EXPECT_LE(oklab.Left() + oklab.Width(), form.btnOkCE.Left());
    EXPECT_TRUE(oklab.HasGlyph());
    EXPECT_FALSE(oklab.ShowCaption());
    EXPECT_EQ(oklab.Hint(), "Ramp Colors in OKLab Mode (linear range only)");

    // The RGB and HSV ramp buttons add "(linear range only)" to their actions' hints.
    EXPECT_EQ(form.btnRampRgbCE.Hint(), "Ramp Colors in RGB Mode (linear range only)");
    EXPECT_EQ(form.btnRampHsvCE.Hint(), "Ramp Colors in HSV Mode (linear range only)");
    EXPECT_EQ(form.ActionRampRgb.Hint(), "Ramp Colors in RGB Mode");
    EXPECT_EQ(form.ActionRampHsv.Hint(), "Ramp Colors in HSV Mode");
    // These buttons carry no hint of their own, so each shows exactly its action's hint.
    for (const TSpeedButton* b : {&form.btnFlipColorsCE, &form.btnGrayColorsCE, &form.btnInvertColorsCE,
                                  &form.btnShowUnusedColorsCE, &form.btnSelectUnusedColorsCE})
        EXPECT_EQ(b->Hint(), b->Action()->Hint());
}

} // namespace
