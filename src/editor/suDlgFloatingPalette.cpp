#include "editor/suDlgFloatingPalette.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/suDlgColorCycling.h"
#include "editor/suDlgEditSingleColor.h"
#include "editor/suPaletteWindowGlyphs.h"
#include "palette/apColorGroups.h"

namespace {

const TFont kSmallFont{"Small Fonts", 7, kColorBlack, false};
const TFont kMainFont{"Tahoma", 8, kColorBlack, false};

void Place(TControl& c, int left, int top, int width, int height) {
    c.SetBounds(left, top, width, height);
}

void PlaceLabel(TLabel& label, int left, int top, const char* text, const TFont& font) {
    label.SetFont(font);
    label.SetBounds(left, top, 0, 0);
    label.SetCaption(text);
}

void Slider(TScrollBar& bar, int left, int top, int width, int min, int max) {
    bar.SetBounds(left, top, width, 11);
    bar.SetRange(min, max);
    bar.SetSmallChange(1);
    bar.SetLargeChange(1);
}

void Bar(TImage& image, int left, int top) {
    image.SetBounds(left, top, 122, 7);
    image.Picture().SetSize(122, 7);
    image.SetCursor(kCursorCross);
}

void Glyph(TSpeedButton& button, const TPixelImage& glyph) {
    button.Glyph() = glyph;
    button.SetHasGlyph(true);
}

} // namespace

TDlgFloatingPalette::TDlgFloatingPalette() {
    SetName("DlgFloatingPalette");
    SetCaption(" Palette Editor");
    SetBorderStyle(TBorderStyle::SizeToolWin);
    SetStayOnTop(true);
    SetKeyPreview(true);
    SetFont(kMainFont);
    SetShowHint(true);
    SetConstraints({205, 290, 0, 0});
    SetBounds(0, 0, 205, 290);

    LayOutTopStrip();
    LayOutBottomControls();
    LayOutRgbTab();
    LayOutHsbTab();
    LayOutEditTab();
    LayOutContrastTab();
    LayOutHistoryTab();
    SetUpActions();
    SetUpMenus();
    BindEvents();
    PageControlModes.SetActivePage(&TabSheetRGB);
    EditSingleColor = [this](int index) { return RunSingleColorDialog(index); };
    Display.Cycles = &Cycles;
}

TDlgFloatingPalette::~TDlgFloatingPalette() = default;

void TDlgFloatingPalette::LayOutTopStrip() {
    Panel2.SetHeight(15);
    Panel2.SetAlign(TAlign::Top);
    Panel2.SetBevelOuter(TBevelCut::Lowered);
    Panel2.SetColor(kColorTeal);
    lblColorDetails.SetAutoSize(false);
    lblColorDetails.SetAlign(TAlign::Client);
    lblColorDetails.SetFont({"Tahoma", 8, kColorWhite, false});
    lblColorDetails.SetTransparent(true);
    lblColorDetails.SetShowHint(true);
    Place(ProgressBar, 27, -1, 64, 16);
    ProgressBar.SetRange(0, 100);
    ProgressBar.SetVisible(false);

    PanelBottomControls.SetHeight(152);
    PanelBottomControls.SetAlign(TAlign::Bottom);
    Panel1.SetAlign(TAlign::Client);
    PaintboxPalette.SetAlign(TAlign::Client);
    PaintboxPalette.SetDragCursor(crColorDragging);
}

void TDlgFloatingPalette::LayOutBottomControls() {
    Place(PageControlModes, -2, 13, 197, 100);
    PageControlModes.SetAnchors({true, true, true, false});
    PageControlModes.SetTabPosition(TTabPosition::Bottom);
    PageControlModes.Images() = TabIcons();
    PageControlModes.SetShowHint(true);
    int icon = 0;
    for (TTabSheet* sheet : {&TabSheetRGB, &TabSheetHSV, &tabSheetEdit, &tabsheetContrast, &TabSheet1})
        sheet->SetImageIndex(icon++);

    PlaceLabel(lblEditWebColor, 1, 119, "Web #", kSmallFont);
    Place(editWebColor, 29, 116, 43, 19);
    editWebColor.SetCharCase(TCharCase::Upper);
    editWebColor.SetTextSilently("FFFFFF");
    Place(btnUndo, 74, 116, 27, 17);
    btnUndo.SetAction(&ActionUndo);
    Place(SpeedButton1, 101, 116, 28, 17);
    SpeedButton1.SetAction(&ActionRedo);
    Place(btnHelp, 129, 116, 25, 17);
    btnHelp.SetCaption("Help");
    btnHelp.SetHint("Opens the help file");
    Place(btnOverallOk, 156, 113, 40, 18);
    btnOverallOk.SetAnchors({false, true, true, false});
    btnOverallOk.SetCaption("Ok");
    btnOverallOk.SetDefault(true);
    btnOverallOk.SetModalResult(TModalResult::Ok);
    Place(btnOverallCancel, 156, 133, 40, 18);
    btnOverallCancel.SetAnchors({false, true, true, false});
    btnOverallCancel.SetCaption("Cancel");
    btnOverallCancel.SetModalResult(TModalResult::Cancel);
    Place(CheckBoxAutoUpdate, 2, 137, 58, 17);
    CheckBoxAutoUpdate.SetCaption("Preview");
    CheckBoxAutoUpdate.SetCheckedSilently(true);
    CheckBoxAutoUpdate.SetHint("Automatically update project (may slow down performace)");
    Place(checkBoxRemap, 63, 137, 58, 17);
    checkBoxRemap.SetCaption("Remap");
    checkBoxRemap.SetHint(kRemapHint);
    Place(btnRgbChannelEdit, 126, 134, 27, 17);
    btnRgbChannelEdit.SetCaption("RGB");
    btnRgbChannelEdit.SetHint("Edit RGB channel size");

    // The preview goes out as soon as the handler of a change is done, not
    // after a wait: for the feel of the tool, the paint program should show a
    // drag step or a slider step as the hand makes it. A slow host sets the
    // pace by itself, since changes made while a push waits are folded into
    // one push after it (THostSession::Preview), so nothing piles up.
    UpdateTimer.SetInterval(0);
}

// The value labels sit on the right-aligned value panel, two lines a row; the
// rows themselves keep the sliders' design places.
void TDlgFloatingPalette::LayOutRgbTab() {
    PlaceLabel(RDLabel, -1, 1, "R", kSmallFont);
    Slider(RScroll, 9, 1, 121, 0, 255);
    Bar(ImageRedRange, 8, 13);
    PlaceLabel(Label2, -1, 23, "G", kSmallFont);
    Slider(GScroll, 9, 24, 121, 0, 255);
    Bar(ImageGreenRange, 8, 36);
    PlaceLabel(Label3, -1, 47, "B", kSmallFont);
    Slider(BScroll, 9, 47, 121, 0, 255);
    Bar(ImageBlueRange, 8, 59);

    ValuePanel.SetWidth(21);
    ValuePanel.SetAlign(TAlign::Right);
    int top = 0;
    for (auto [value, bits] :
         {std::pair{&RLabel, &LabelRedChannelBits}, std::pair{&GLabel, &LabelGreenChannelBits},
          std::pair{&BLabel, &LabelBlueChannelBits}}) {
        PlaceLabel(*value, 1, top, "0", kSmallFont);
        PlaceLabel(*bits, 1, top + 10, "8", kSmallFont);
        bits->SetHint("Number of possible values for this channel");
        top += 23;
    }
}

void TDlgFloatingPalette::LayOutHsbTab() {
    PlaceLabel(Label1, -1, 1, "H", kSmallFont);
    Slider(HueScroll, 9, 1, 121, 0, 359);
    Bar(ImageHueRange, 8, 13);
    PlaceLabel(Label4, -1, 23, "S", kSmallFont);
    Slider(SatScroll, 9, 24, 121, 0, 100);
    Bar(ImageSatRange, 8, 36);
    PlaceLabel(Label5, -1, 47, "B", kSmallFont);
    Slider(BrightScroll, 9, 47, 121, 0, 100);
    Bar(ImageBrightRange, 8, 59);

    HSBValuePanel.SetWidth(21);
    HSBValuePanel.SetAlign(TAlign::Right);
    PlaceLabel(HueLabel, 1, 0, "0", kSmallFont);
    PlaceLabel(SatLabel, 1, 23, "0", kSmallFont);
    PlaceLabel(BrightLabel, 1, 46, "0", kSmallFont);
}

// Three rows on a 185-pixel panel: selection modes and drag operations, the
// colour functions and the unused-colour commands, then "Functions...", Blacken
// (with room for one more button before the next) and the apply and cancel
// buttons of a pending operation. The ramp buttons say on their own hint that
// they take a linear range only.
void TDlgFloatingPalette::LayOutEditTab() {
    PageScrollerColorEdit.SetAlign(TAlign::Client);
    Place(PanelColorEdit, 0, 0, 185, 72);

    const char* kSelectSingle = "Select single colors. Hold CTRL or use middle mouse button to deselect";
    struct TButtonRow {
        TSpeedButton& button;
        int left, top, group;
        const char* hint;
        TPixelImage glyph;
    };
    const TButtonRow buttonRows[] = {
        {btnSingleSelectCE, 2, 2, 1, kSelectSingle, SingleSelectGlyph()},
        {btnRangeSelectionCE, 25, 2, 1, "Select linear range", RangeSelectGlyph()},
        {btnRectangleSelectionCE, 48, 2, 1, "Select rectangular area", RectangleSelectGlyph()},
        {btnRemoveColor, 76, 2, 2, "Copy colors and blacken source", RemoveColorGlyph()},
        {btnCopyColor, 99, 2, 2, "Copy colors", CopyColorGlyph()},
        {btnSwapColor, 122, 2, 2, "Swap colors", SwapColorGlyph()},
        {btnMoveColor, 145, 2, 2, "Move colors", MoveColorGlyph()},
        {btnFlipColorsCE, 2, 26, 0, nullptr, FlipColorsGlyph()},
        {btnGrayColorsCE, 25, 26, 0, nullptr, GrayColorsGlyph()},
        {btnInvertColorsCE, 48, 26, 0, nullptr, InvertColorsGlyph()},
        {btnRampRgbCE, 71, 26, 0, nullptr, RampRgbGlyph()},
        {btnRampHsvCE, 94, 26, 0, nullptr, RampHsvGlyph()},
        {btnShowUnusedColorsCE, 122, 26, 4, nullptr, ShowUnusedColorsGlyph()},
        {btnSelectUnusedColorsCE, 145, 26, 0, nullptr, SelectUnusedColorsGlyph()},
    };
    for (const TButtonRow& row : buttonRows) {
        Place(row.button, row.left, row.top, 23, 22);
        row.button.SetGroupIndex(row.group);
        if (row.hint)
            row.button.SetHint(row.hint);
        Glyph(row.button, row.glyph);
    }
    btnRangeSelectionCE.SetDown(true);
    btnRemoveColor.SetDown(true);
    btnShowUnusedColorsCE.SetAllowAllUp(true);
    btnFlipColorsCE.SetAction(&ActionFlipColors);
    btnGrayColorsCE.SetAction(&ActionGrayColors);
    btnInvertColorsCE.SetAction(&ActionInvertColors);
    btnRampRgbCE.SetAction(&ActionRampRgb);
    btnRampRgbCE.SetHint("Ramp Colors in RGB Mode (linear range only)");
    btnRampHsvCE.SetAction(&ActionRampHsv);
    btnRampHsvCE.SetHint("Ramp Colors in HSV Mode (linear range only)");
    btnShowUnusedColorsCE.SetAction(&ActionShowUnusedColors);
    btnSelectUnusedColorsCE.SetAction(&ActionSelectUnusedColors);

    Place(btnMenuColorEdit, 2, 50, 70, 20);
    btnMenuColorEdit.SetCaption("Functions...");
    Place(btnBlackenColors, 74, 50, 23, 20);
    btnBlackenColors.SetAction(&ActionBlacken);
    btnBlackenColors.SetShowCaption(false);
    Glyph(btnBlackenColors, BlackenColorsGlyph());
    Place(btnRampOklabCE, 97, 50, 23, 20);
    btnRampOklabCE.SetAction(&ActionRampOklab);
    btnRampOklabCE.SetShowCaption(false);
    btnRampOklabCE.SetHint("Ramp Colors in OKLab Mode (linear range only)");
    Glyph(btnRampOklabCE, RampOklabGlyph());
    Place(btnOkCE, 122, 50, 23, 20);
    btnOkCE.SetHint("Apply Operation");
    Glyph(btnOkCE, ApplyOperationGlyph());
    btnOkCE.SetVisible(false);
    Place(btnCancelCE, 145, 50, 23, 20);
    btnCancelCE.SetHint("Cancel Operation");
    Glyph(btnCancelCE, CancelOperationGlyph());
    btnCancelCE.SetVisible(false);
}

// Selection buttons and "Reset" on the left, the four bars in rows beside their
// letters, the values on a right-aligned panel like the other slider tabs.
void TDlgFloatingPalette::LayOutContrastTab() {
    const char* kSelectSingle = "Select single colors. Hold CTRL or use middle mouse button to deselect";
    int top = 0;
    for (auto [button, hint, glyph] :
         {std::tuple{&btnSingleSelectCT, kSelectSingle, SingleSelectGlyph()},
          std::tuple{&btnRangeSelectionCT, "Select linear range", RangeSelectGlyph()},
          std::tuple{&btnRectangleSelectionCT, "Select rectangular area", RectangleSelectGlyph()}}) {
        Place(*button, 0, top, 23, 17);
        button->SetGroupIndex(5);
        button->SetHint(hint);
        Glyph(*button, glyph);
        top += 17;
    }
    btnSingleSelectCT.SetDown(true);
    Place(btnResetHSBC, 0, 53, 32, 17);
    btnResetHSBC.SetCaption("Reset");

    ContrastValuePanel.SetWidth(21);
    ContrastValuePanel.SetAlign(TAlign::Right);
    struct TBarRow {
        TLabel& letter;
        const char* text;
        TScrollBar& bar;
        int min, max;
        const char* hint;
        TLabel& value;
    };
    const TBarRow barRows[] = {
        {lblHueRowCT, "H", HueScrollCT, -360, 360, "Hue (-360..360)", lblHueCT},
        {lblSaturationRowCT, "S", SaturationScrollCT, -100, 100, "Saturation (-100..100)", lblSaturationCT},
        {lblBrightnessRowCT, "B", BrightnessScrollCT, -100, 100, "Brightness (-100..100)", lblBrightnessCT},
        {lblContrastRowCT, "C", ContrastScrollCT, -100, 100, "Contrast (-100..100)", lblContrastCT},
    };
    top = 2;
    for (const TBarRow& r : barRows) {
        PlaceLabel(r.letter, 36, top, r.text, kSmallFont);
        Slider(r.bar, 44, top, 122, r.min, r.max);
        r.bar.SetHint(r.hint);
        PlaceLabel(r.value, 1, top, "0", kSmallFont);
        top += 17;
    }
}

void TDlgFloatingPalette::LayOutHistoryTab() {
    PlaceLabel(lblOperationHistory, 2, 0, "Operation history", kMainFont);
    Place(ListBoxOperationHistory, 0, 14, 189, 58);
    ListBoxOperationHistory.SetAnchors({true, true, true, true});
}

void TDlgFloatingPalette::SetUpActions() {
    struct TActionRow {
        TAction& action;
        const char* caption;
        const char* hint;
        TShortCut shortCut;
    };
    const TActionRow actionRows[] = {
        {ActionFlipColors, "", "Flip Colors", 0},
        {ActionGrayColors, "", "Gray Colors", 0},
        {ActionInvertColors, "", "Invert colors", 0},
        {ActionRampRgb, "", "Ramp Colors in RGB Mode", 0},
        {ActionRampHsv, "", "Ramp Colors in HSV Mode", 0},
        {ActionRampOklab, "", "Ramp Colors in OKLab Mode, in even steps of perceived lightness and color", 0},
        {ActionSelectUnusedColors, "", "Select Colors that are not used in the Image/Animation", 0},
        {ActionShowUnusedColors, "", "Mark Colors that are not used in the Image/Animation", 0},
        {ActionSortByBrightness, "Sort by Brightness", "Sort selected Colors by Brightness", 0},
        {ActionSortByHue, "Sort by Hue", "Sort selected Colors by Hue Value", 0},
        {ActionSortBySaturation, "Sort by Saturation", "Sort selected Colors by Saturation", 0},
        {ActionSortByPopularity, "Sort by Popularity",
         "Sort the selected colors starting with the most used one", 0},
        {ActionSortByColor, "Sort by Color",
         "Sort the selected colors by placing similar entries side by side", 0},
        {ActionSortByPerceivedLightness, "Sort by perceived Lightness",
         "Sort the selected colors by how light they look, lightest first", 0},
        {ActionSortByPerceivedHue, "Sort by perceived Hue",
         "Sort the selected colors by the hue they show, grays last from light to dark", 0},
        {ActionSelectAll, "Select all", "Select all Colors", kShortCutCtrl | 'A'},
        {ActionSelectNone, "Select none", "Deselect all Colors", kShortCutCtrl | 'D'},
        {ActionInvertSelection, "Invert Selection", "Invert the Color Selection", 0},
        {ActionBlacken, "Blacken", "Sets the selected Colors to Black", 0},
        {ActionUndo, "Undo", "Undo last palette change", kShortCutCtrl | 'Z'},
        {ActionRedo, "Redo", "Redo palette change that was made undone", kShortCutCtrl | 'Y'},
        {ActionLoadPalette, "Load palette...", "Load colors from a palette file", kShortCutCtrl | 'O'},
        {ActionSavePalette, "Save palette as...", "Save all 256 colors to a palette file",
         kShortCutCtrl | 'S'},
        {ActionCopyColor, "Copy color", "Copy the focused color as text (#RRGGBB)", kShortCutCtrl | 'C'},
        {ActionPasteColor, "Paste color", "Set the focused color from text on the clipboard",
         kShortCutCtrl | 'V'},
        {ActionApplyToAllFrames, "Apply to all frames", kApplyToAllFramesHint, 0},
        {ActionRemapPerceptual, "Remap by perceived color",
         "Remap the pixels of a changed color to the entry that looks nearest (OKLab) instead of the nearest "
         "RGB "
         "value",
         0},
        {ActionMergeSimilarColors, "Merge similar colors...", "", 0},
        {ActionPackUsedColors, "Pack used colors", "", 0},
        {ActionColorCycling, "Color cycling...",
         "Let ranges of colors rotate, live in Quelmar, and write them into the animation's frames", 0},
    };
    for (const TActionRow& row : actionRows) {
        row.action.SetCaption(row.caption);
        row.action.SetHint(row.hint);
        row.action.SetShortCut(row.shortCut);
    }
    ActionRedo.AddSecondaryShortCut(kShortCutCtrl | kShortCutShift | 'Z');
    ActionUndo.SetEnabled(false);
    ActionRedo.SetEnabled(false);
    // Until a project whose frames share one palette is loaded.
    ActionApplyToAllFrames.SetChecked(true);
    ActionApplyToAllFrames.SetEnabled(false);
    UpdateRoomCommands();
}

void TDlgFloatingPalette::SetUpMenus() {
    PopupMenuColorEdit.Add("Flip", &ActionFlipColors);
    PopupMenuColorEdit.Add("Gray", &ActionGrayColors);
    PopupMenuColorEdit.Add("Invert", &ActionInvertColors);
    PopupMenuColorEdit.Add("", &ActionBlacken);
    PopupMenuColorEdit.Add("Ramp RGB", &ActionRampRgb);
    PopupMenuColorEdit.Add("Ramp HSV", &ActionRampHsv);
    PopupMenuColorEdit.Add("Ramp OKLab", &ActionRampOklab);
    TMenuItem& sort = PopupMenuColorEdit.Add("Sort");
    for (TAction* a : {&ActionSortByBrightness, &ActionSortByHue, &ActionSortBySaturation, &ActionSortByColor,
                       &ActionSortByPopularity, &ActionSortByPerceivedLightness, &ActionSortByPerceivedHue})
        sort.Add("", a);
    PopupMenuColorEdit.Add("", &ActionColorCycling);
    PopupMenuColorEdit.AddSeparator();
    PopupMenuColorEdit.Add("", &ActionSelectAll);
    PopupMenuColorEdit.Add("", &ActionSelectNone);
    PopupMenuColorEdit.Add("", &ActionInvertSelection);
    PopupMenuColorEdit.Add("Select unused Colors", &ActionSelectUnusedColors);
    PopupMenuColorEdit.AddSeparator();
    PopupMenuColorEdit.Add("Show unused Colors", &ActionShowUnusedColors);
    PopupMenuColorEdit.AddSeparator();
    PopupMenuColorEdit.Add("", &ActionApplyToAllFrames);
    PopupMenuColorEdit.Add("", &ActionRemapPerceptual);
    PopupMenuColorEdit.AddSeparator();
    PopupMenuColorEdit.Add("", &ActionLoadPalette);
    PopupMenuColorEdit.Add("", &ActionSavePalette);
    // Last, so the menu's other items keep their places.
    PopupMenuColorEdit.AddSeparator();
    PopupMenuColorEdit.Add("", &ActionMergeSimilarColors);
    PopupMenuColorEdit.Add("", &ActionPackUsedColors);

    PopupMenuContrast.Add("", &ActionSelectAll);
    PopupMenuContrast.Add("", &ActionSelectNone);
    PopupMenuContrast.Add("", &ActionInvertSelection);
}

void TDlgFloatingPalette::BindEvents() {
    OnShow = [this] { FormShow(); };
    OnResize = [this] { FormResize(); };
    OnKeyPress = [this](char& key) { FormKeyPress(key); };
    OnClose = [this](TCloseAction& action) { FormClose(action); };
    UpdateTimer.OnTimer = [this] { UpdateTimerTimer(); };
    Session.IsPreviewOn = [this] { return CheckBoxAutoUpdate.Checked(); };
    Session.IsRemapOn = [this] { return checkBoxRemap.Checked(); };
    Session.OnPushFailed = [this] { ShowHostError(); };
    Session.FollowsHostFrame = [this] { return CommitsAllFrames(); };
    // The pause shows in the status line, and goes from it when previews go
    // out again; any other text there is left.
    Session.OnPreviewPaused = [this](const std::string& text) {
        if (!text.empty())
            lblColorDetails.SetCaption(text);
        else if (lblColorDetails.Caption().rfind("Preview paused:", 0) == 0)
            lblColorDetails.SetCaption("");
    };
    // A pending drag is previewed before it is applied: the redirected pixels
    // go along with it already.
    Session.CurrentRedirects = [this] {
        IndexMap redirects = WorkingPalette->Redirects;
        if (Display.GetMoveOffset() != 0)
            FollowIndexMap(redirects, Display.MoveSources(),
                           Display.GetMoveMode() == TPaletteEditDisplay::kMoveAndBlacken);
        return redirects;
    };

    PageControlModes.OnChanging = [this](bool& allow) { PageControlModesChanging(allow); };
    PageControlModes.OnChange = [this] { PageControlModesChange(); };
    TabSheetRGB.OnShow = [this] { TabSheetRGBShow(); };
    TabSheetHSV.OnShow = [this] { TabSheetHSVShow(); };
    tabSheetEdit.OnShow = [this] { tabSheetEditShow(); };
    tabsheetContrast.OnShow = [this] { tabsheetContrastShow(); };
    TabSheet1.OnShow = [this] { TabSheet1Show(); };

    PaintboxPalette.OnPaint = [this] { PaintboxPalettePaint(); };
    // The grid is drawn in screen pixels, so the pointer is hit-tested there
    // too: a cell is picked by the very pixels that show it.
    PaintboxPalette.OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) {
        const TPoint p = PaintboxPalette.SurfacePoint(x, y);
        PaintboxPaletteMouseDown(b, s, p.x, p.y);
    };
    PaintboxPalette.OnMouseMove = [this](TShiftState s, int x, int y) {
        const TPoint p = PaintboxPalette.SurfacePoint(x, y);
        PaintboxPaletteMouseMove(s, p.x, p.y);
    };
    PaintboxPalette.OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y) {
        const TPoint p = PaintboxPalette.SurfacePoint(x, y);
        PaintboxPaletteMouseUp(b, s, p.x, p.y);
    };
    PaintboxPalette.OnDblClick = [this] { PaintboxPaletteDblClick(); };
    PaintboxPalette.OnMouseLeave = [this] { PaintboxPaletteMouseLeave(); };

    RScroll.OnChange = [this] { RScrollChange(); };
    GScroll.OnChange = [this] { GScrollChange(); };
    BScroll.OnChange = [this] { BScrollChange(); };
    HueScroll.OnChange = [this] { HueScrollChange(); };
    SatScroll.OnChange = [this] { SatScrollChange(); };
    BrightScroll.OnChange = [this] { BrightScrollChange(); };
    for (TScrollBar* s : {&RScroll, &GScroll, &BScroll, &HueScroll, &SatScroll, &BrightScroll})
        s->OnEnter = [this, s] { RScrollEnter(*s); };
    for (TScrollBar* s : {&RScroll, &GScroll, &BScroll})
        s->OnExit = [this, s] { RScrollExit(*s); };
    for (TScrollBar* s : {&HueScroll, &SatScroll, &BrightScroll})
        s->OnExit = [this, s] { HueScrollExit(*s); };

    using TDown = void (TDlgFloatingPalette::*)(TMouseButton, TShiftState, int, int);
    using TMove = void (TDlgFloatingPalette::*)(TShiftState, int, int);
    const std::tuple<TImage*, TDown, TMove> bars[] = {
        {&ImageRedRange, &TDlgFloatingPalette::ImageRedRangeMouseDown,
         &TDlgFloatingPalette::ImageRedRangeMouseMove},
        {&ImageGreenRange, &TDlgFloatingPalette::ImageGreenRangeMouseDown,
         &TDlgFloatingPalette::ImageGreenRangeMouseMove},
        {&ImageBlueRange, &TDlgFloatingPalette::ImageBlueRangeMouseDown,
         &TDlgFloatingPalette::ImageBlueRangeMouseMove},
        {&ImageHueRange, &TDlgFloatingPalette::ImageHueRangeMouseDown,
         &TDlgFloatingPalette::ImageHueRangeMouseMove},
        {&ImageSatRange, &TDlgFloatingPalette::ImageSatRangeMouseDown,
         &TDlgFloatingPalette::ImageSatRangeMouseMove},
        {&ImageBrightRange, &TDlgFloatingPalette::ImageBrightRangeMouseDown,
         &TDlgFloatingPalette::ImageBrightRangeMouseMove},
    };
    for (const auto& [image, down, move] : bars) {
        image->OnMouseDown = [this, down = down](TMouseButton b, TShiftState s, int x, int y) {
            (this->*down)(b, s, x, y);
        };
        image->OnMouseMove = [this, move = move](TShiftState s, int x, int y) { (this->*move)(s, x, y); };
    }

    editWebColor.OnChange = [this] { editWebColorChange(); };
    editWebColor.OnEnter = [this] { editWebColorEnter(); };
    editWebColor.OnExit = [this] { editWebColorExit(); };
    editWebColor.OnKeyDown = [this](TKey& key, TShiftState shift) { editWebColorKeyDown(key, shift); };

    btnSingleSelectCE.OnClick = [this] { btnSingleSelectCEClick(); };
    btnRangeSelectionCE.OnClick = [this] { btnRangeSelectionCEClick(); };
    btnRectangleSelectionCE.OnClick = [this] { btnRectangleSelectionCEClick(); };
    btnSingleSelectCT.OnClick = [this] { btnSingleSelectCTClick(); };
    btnRangeSelectionCT.OnClick = [this] { btnRangeSelectionCTClick(); };
    btnRectangleSelectionCT.OnClick = [this] { btnRectangleSelectionCTClick(); };
    btnRemoveColor.OnClick = [this] { btnRemoveColorClick(); };
    btnCopyColor.OnClick = [this] { btnCopyColorClick(); };
    btnSwapColor.OnClick = [this] { btnSwapColorClick(); };
    btnMoveColor.OnClick = [this] { btnMoveColorClick(); };
    btnOkCE.OnClick = [this] { btnOkCEClick(); };
    btnCancelCE.OnClick = [this] { btnCancelCEClick(); };
    btnMenuColorEdit.OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y) {
        btnMenuColorEditMouseUp(b, s, x, y);
    };
    HueScrollCT.OnChange = [this] { HueScrollCTChange(); };
    SaturationScrollCT.OnChange = [this] { HueScrollCTChange(); };
    BrightnessScrollCT.OnChange = [this] { HueScrollCTChange(); };
    ContrastScrollCT.OnChange = [this] { HueScrollCTChange(); };
    btnResetHSBC.OnClick = [this] { btnResetHSBCClick(); };
    ListBoxOperationHistory.OnClick = [this] { ListBoxOperationHistoryClick(); };
    btnHelp.OnClick = [this] { btnHelpClick(); };
    btnRgbChannelEdit.OnClick = [this] { btnRgbChannelEditClick(); };
    btnOverallOk.OnClick = [this] { btnOverallOkClick(); };
    btnOverallCancel.OnClick = [this] { btnOverallCancelClick(); };
    CheckBoxAutoUpdate.OnClick = [this] { CheckBoxAutoUpdateClick(); };
    checkBoxRemap.OnClick = [this] { checkBoxRemapClick(); };

    const std::pair<TAction*, void (TDlgFloatingPalette::*)()> actions[] = {
        {&ActionFlipColors, &TDlgFloatingPalette::ActionFlipColorsExecute},
        {&ActionGrayColors, &TDlgFloatingPalette::ActionGrayColorsExecute},
        {&ActionInvertColors, &TDlgFloatingPalette::ActionInvertColorsExecute},
        {&ActionRampRgb, &TDlgFloatingPalette::ActionRampRgbExecute},
        {&ActionRampHsv, &TDlgFloatingPalette::ActionRampHsvExecute},
        {&ActionRampOklab, &TDlgFloatingPalette::ActionRampOklabExecute},
        {&ActionSelectUnusedColors, &TDlgFloatingPalette::ActionSelectUnusedColorsExecute},
        {&ActionShowUnusedColors, &TDlgFloatingPalette::ActionShowUnusedColorsExecute},
        {&ActionSortByBrightness, &TDlgFloatingPalette::ActionSortByBrightnessExecute},
        {&ActionSortByHue, &TDlgFloatingPalette::ActionSortByHueExecute},
        {&ActionSortBySaturation, &TDlgFloatingPalette::ActionSortBySaturationExecute},
        {&ActionSortByPopularity, &TDlgFloatingPalette::ActionSortByPopularityExecute},
        {&ActionSortByColor, &TDlgFloatingPalette::ActionSortByColorExecute},
        {&ActionSortByPerceivedLightness, &TDlgFloatingPalette::ActionSortByPerceivedLightnessExecute},
        {&ActionSortByPerceivedHue, &TDlgFloatingPalette::ActionSortByPerceivedHueExecute},
        {&ActionSelectAll, &TDlgFloatingPalette::ActionSelectAllExecute},
        {&ActionSelectNone, &TDlgFloatingPalette::ActionSelectNoneExecute},
        {&ActionInvertSelection, &TDlgFloatingPalette::ActionInvertSelectionExecute},
        {&ActionBlacken, &TDlgFloatingPalette::ActionBlackenExecute},
        {&ActionUndo, &TDlgFloatingPalette::ActionUndoExecute},
        {&ActionRedo, &TDlgFloatingPalette::ActionRedoExecute},
        {&ActionLoadPalette, &TDlgFloatingPalette::ActionLoadPaletteExecute},
        {&ActionSavePalette, &TDlgFloatingPalette::ActionSavePaletteExecute},
        {&ActionCopyColor, &TDlgFloatingPalette::ActionCopyColorExecute},
        {&ActionPasteColor, &TDlgFloatingPalette::ActionPasteColorExecute},
        {&ActionApplyToAllFrames, &TDlgFloatingPalette::ActionApplyToAllFramesExecute},
        {&ActionRemapPerceptual, &TDlgFloatingPalette::ActionRemapPerceptualExecute},
        {&ActionMergeSimilarColors, &TDlgFloatingPalette::ActionMergeSimilarColorsExecute},
        {&ActionPackUsedColors, &TDlgFloatingPalette::ActionPackUsedColorsExecute},
        {&ActionColorCycling, &TDlgFloatingPalette::ActionColorCyclingExecute},
    };
    for (const auto& [action, handler] : actions)
        action->OnExecute = [this, handler = handler] { (this->*handler)(); };
}

namespace {

constexpr float kMinCellSize = 6.0f;
constexpr int kMinGridSide = 96; // 16 cells of the minimum size
constexpr int kContrastBarGap = 2;
constexpr int kWebColorEditHeight = 17;
constexpr char kHelpFolder[] = "help";
constexpr char kHelpPage[] = "help.html";

} // namespace

// The grid gets exactly the paint box's area: the client height less the status
// strip above and the bottom panel below. Sizing it from the client height less
// the bottom panel alone would make the picture one strip taller than the box
// and hide the last rows under the bottom panel. Snapping the client size runs
// this handler again, nested, with the snapped size; the outer run then sizes
// the grid from that.
void TDlgFloatingPalette::FormResize() {
    const int chrome = Panel2.Height() + PanelBottomControls.Height();
    CellWidth = static_cast<float>(ClientWidth()) / 16;
    CellHeight = static_cast<float>(ClientHeight() - chrome) / 16;
    if (CellWidth < kMinCellSize) {
        CellWidth = kMinCellSize;
        SetClientWidth(kMinGridSide);
    }
    if (CellHeight < kMinCellSize) {
        CellHeight = kMinCellSize;
        SetClientHeight(kMinGridSide + chrome);
    }
    // The grid's picture is made in screen pixels, each cell edge on a whole
    // pixel, so every cell is one colour edge to edge at any scale.
    const TUiScale scale = Scale();
    const TBounds grid = FormBounds(PaintboxPalette);
    const int gridBottom = grid.top + static_cast<int>(std::lround(CellHeight * 16));
    Display.SetSize(scale.Edge(grid.left + ClientWidth()) - scale.Edge(grid.left),
                    scale.Edge(gridBottom) - scale.Edge(grid.top));
    Display.Redraw();

    const TTabSheet* page = PageControlModes.ActivePage();
    if (page == &TabSheetRGB)
        LayoutRGBSliders();
    else if (page == &TabSheetHSV)
        LayoutHSBSliders();
    else if (page == &tabsheetContrast)
        FitContrastBars();
}

// Each bar of the contrast tab ends a little left of the value labels, however
// wide the tab is.
void TDlgFloatingPalette::FitContrastBars() {
    for (TScrollBar* bar : {&HueScrollCT, &SaturationScrollCT, &BrightnessScrollCT, &ContrastScrollCT})
        bar->SetWidth(std::max(ContrastValuePanel.Left() - kContrastBarGap - bar->Left(), 1));
}

// The stored bounds may come from another screen or a hand-edited file. Only a
// window that starts off the screen is brought back, by its own size; one that
// merely reaches past an edge stays where the user left it. The grid is sized
// here too, as the stored size may equal the current one and then no resize
// notice comes.
void TDlgFloatingPalette::FormShow() {
    SetBounds(WindowLeft, WindowTop, WindowWidth, WindowHeight);
    const TPoint screen = ScreenSize();
    int left = Left();
    int top = Top();
    if (left >= screen.x)
        left = screen.x - Width();
    if (left < 0)
        left = 0;
    if (top >= screen.y)
        top = screen.y - Height();
    if (top < 0)
        top = 0;
    if (left != Left() || top != Top())
        SetBounds(left, top, Width(), Height());
    editWebColor.SetHeight(kWebColorEditHeight);
    FormResize();
}

// Esc first takes back a drag operation that waits for its apply or cancel
// button (even when another tab hides those buttons), and only a second Esc
// closes; the close handler then restores the host's frame.
void TDlgFloatingPalette::FormKeyPress(char& key) {
    if (key != kKeyEscape)
        return;
    key = 0;
    if (m_walkRunning) { // stops the usage walk; the window stays
        m_walkStopAsked = true;
        return;
    }
    if (btnCancelCE.Visible()) {
        CancelPendingOperation();
        return;
    }
    SetModalResult(TModalResult::Cancel);
    Close();
}

void TDlgFloatingPalette::PaintboxPalettePaint() {
    PaintPaletteGrid();
}

// The menu opens where the button was released, whichever button it was.
void TDlgFloatingPalette::btnMenuColorEditMouseUp(TMouseButton, TShiftState, int x, int y) {
    PopupMenuColorEdit.Popup(btnMenuColorEdit.ClientToScreen({x, y}));
}

// The help page ships in a folder beside the program; the shell opens it with
// whatever the user reads web pages with, and says nothing when it is missing.
void TDlgFloatingPalette::btnHelpClick() {
    if (!Platform || !Platform->Shell)
        return;
    const std::string folder = Platform->Shell->ProgramFolder() + kHelpFolder;
    Platform->Shell->Execute("open", kHelpPage, folder);
}

void TDlgFloatingPalette::RefreshPaletteGrid() {
    if (WorkingPalette)
        Display.SetPalette(WorkingPalette->Entries());
    Display.Redraw();
    PaintPaletteGrid();
}

void TDlgFloatingPalette::ShowHostError() {
    if (Platform && Platform->MessageBox && HostLink)
        Platform->MessageBox->Show(HostLink->LastReply, TMessageIcon::Error);
}

// The history tab (or none) has no instruction of its own and leaves the line
// as it is. The tooltip keeps the instruction while colour details pass by.
void TDlgFloatingPalette::ShowModeHint() {
    const TTabSheet* page = PageControlModes.ActivePage();
    const char* text = nullptr;
    if (page == &TabSheetRGB)
        text = "Edit RGB color";
    else if (page == &TabSheetHSV)
        text = "Edit HSB color";
    else if (page == &tabSheetEdit)
        text = "Select and drag colors. ALT=compact.";
    else if (page == &tabsheetContrast)
        text = "Select colors to modify.";
    if (text)
        lblColorDetails.SetCaption(text);
    lblColorDetails.SetHint(lblColorDetails.Caption());
}

void TDlgFloatingPalette::ShowColorDetails(int index) {
    lblColorDetails.SetCaption(FormatColorDetails(index));
}

// An index outside the palette (no colour focused) has no details.
std::string TDlgFloatingPalette::FormatColorDetails(int index) const {
    if (!WorkingPalette || index < 0 || index >= kPaletteEntries)
        return {};
    int r = 0, g = 0, b = 0;
    WorkingPalette->GetRGB(index, r, g, b);
    std::string text = std::to_string(index) + "/$" + BytesToHex(static_cast<uint32_t>(index), 1) + "=" +
                       std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + " #" +
                       BytesToHex(static_cast<uint32_t>(r | g << 8 | b << 16), 3);
    if (Statistics.Used[index])
        text += " used:" + std::to_string(Statistics.Counts[index]);
    else
        text += " unused";
    // Counts of a walk that was stopped cover only the frames counted.
    if (UsagePartial)
        text +=
            " (" + std::to_string(UsageFramesCounted) + " of " + std::to_string(HostFrameCount) + " frames)";
    if (const int cycle = Cycles.CycleOf(index); cycle >= 0)
        text += " cycle " + std::to_string(cycle + 1);
    return text;
}

// The bar shows while the usage of all frames is counted: after the k-th of n
// frames it stands at (k - 1) * 100 / n, so it never claims the last frame
// before the count is done.
void TDlgFloatingPalette::ShowProgress(int counted, int total) {
    ProgressBar.SetPosition(total > 0 ? (std::max(counted, 1) - 1) * 100 / total : 0);
    ProgressBar.SetVisible(true);
}

void TDlgFloatingPalette::HideProgress() {
    ProgressBar.SetVisible(false);
}

// Once the project is loaded the bar takes the whole status strip, should it
// show again.
void TDlgFloatingPalette::FitProgressBar() {
    ProgressBar.SetAlign(TAlign::Client);
}
