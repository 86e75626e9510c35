#include "editor/suDlgFloatingPalette.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr uint32_t kKey = 0x00FF00FF; // transparent pixels of glyphs and icons
constexpr uint32_t kInk = 0x00000000;
constexpr uint32_t kGrey = 0x00808080;
constexpr uint32_t kLight = 0x00C0C0C0;
constexpr uint32_t kRed = 0x00E00000;
constexpr uint32_t kGreen = 0x0000A000;
constexpr uint32_t kBlue = 0x000000E0;
const TFont kSmallFont{"Small Fonts", 7, kColorBlack, false};
const TFont kMainFont{"Tahoma", 8, kColorBlack, false};

TPixelImage Blank(int size) {
    TPixelImage image;
    image.SetSize(size, size);
    image.FillRect(0, 0, size, size, kKey);
    return image;
}

void Disc(TPixelImage& image, int cx, int cy, int r, uint32_t color) {
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                image.FillRect(x, y, x + 1, y + 1, color);
}

uint32_t Rainbow(int i, int n) {
    const double h = 6.0 * i / n;
    const int sector = static_cast<int>(h) % 6;
    const int f = static_cast<int>((h - std::floor(h)) * 255);
    const int rgb[6][3] = {{255, f, 0},       {255 - f, 255, 0}, {0, 255, f},
                           {0, 255 - f, 255}, {f, 0, 255},       {255, 0, 255 - f}};
    return static_cast<uint32_t>(rgb[sector][0] << 16 | rgb[sector][1] << 8 | rgb[sector][2]);
}

// A 3 x 3 field of cells with the given ones filled: the selection-mode glyphs.
TPixelImage CellGlyph(std::initializer_list<int> filled) {
    TPixelImage g = Blank(13); // the bottom-left pixel stays transparent
    for (int i = 0; i < 9; ++i) {
        const int x = (i % 3) * 4;
        const int y = (i / 3) * 4;
        g.FrameRect(x, y, x + 4, y + 4, kGrey);
    }
    for (int i : filled) {
        const int x = (i % 3) * 4;
        const int y = (i / 3) * 4;
        g.FillRect(x, y, x + 4, y + 4, kInk);
    }
    return g;
}

// A source cell, an arrow and a target cell: the drag-operation glyphs.
TPixelImage MoveGlyph(uint32_t source, uint32_t target, bool both) {
    TPixelImage g = Blank(12);
    g.FillRect(0, 4, 4, 8, source);
    g.FrameRect(0, 4, 4, 8, kInk);
    g.FillRect(8, 4, 12, 8, target);
    g.FrameRect(8, 4, 12, 8, kInk);
    g.Line(4, 2, 8, 2, kInk);
    g.Line(6, 1, 8, 2, kInk);
    if (both) {
        g.Line(4, 10, 8, 10, kInk);
        g.Line(4, 10, 6, 11, kInk);
    }
    return g;
}

TPixelImage RampGlyph(bool hsv) {
    TPixelImage g = Blank(12);
    for (int x = 0; x < 12; ++x) {
        const uint32_t c = hsv ? Rainbow(x, 12) : static_cast<uint32_t>((255 - x * 21) << 16 | (x * 21));
        g.FillRect(x, 2, x + 1, 10, c);
    }
    return g;
}

TPixelImage GreyGlyph() {
    TPixelImage g = Blank(12);
    for (int x = 0; x < 12; ++x)
        g.FillRect(x, 2, x + 1, 10, static_cast<uint32_t>(x * 21 * 0x010101));
    return g;
}

TPixelImage CrossGlyph(bool framed) {
    TPixelImage g = Blank(13); // the bottom-left pixel stays transparent
    if (framed)
        g.FrameRect(0, 0, 12, 12, kInk);
    g.Line(2, 2, 10, 10, kRed);
    g.Line(9, 2, 1, 10, kRed);
    return g;
}

// The five tab icons: colour dots, HSB bars, a hammer, a knob and a stopwatch.
std::vector<TPixelImage> TabIcons() {
    TPixelImage rgb = Blank(16);
    Disc(rgb, 4, 10, 3, kRed);
    Disc(rgb, 8, 5, 3, kGreen);
    Disc(rgb, 12, 10, 3, kBlue);

    TPixelImage hsb = Blank(16);
    for (int x = 0; x < 14; ++x) {
        hsb.FillRect(1 + x, 2, 2 + x, 5, Rainbow(x, 14));
        hsb.FillRect(1 + x, 7, 2 + x, 10,
                     static_cast<uint32_t>(0xFF0000 | (255 - x * 18) << 8 | (255 - x * 18)));
        hsb.FillRect(1 + x, 12, 2 + x, 15, static_cast<uint32_t>(x * 18 * 0x010101));
    }

    TPixelImage hammer = Blank(16);
    hammer.FillRect(2, 2, 11, 6, kGrey);
    hammer.FrameRect(2, 2, 11, 6, kInk);
    hammer.FillRect(6, 6, 9, 15, 0x00A06020);

    TPixelImage knob = Blank(16);
    Disc(knob, 8, 8, 6, kGrey);
    Disc(knob, 8, 8, 4, kLight);
    knob.Line(8, 8, 8, 3, kInk);

    TPixelImage watch = Blank(16);
    Disc(watch, 8, 9, 6, kInk);
    Disc(watch, 8, 9, 5, 0x00FFFFFF);
    watch.FillRect(7, 1, 10, 3, kInk);
    watch.Line(8, 9, 8, 5, kInk);
    watch.Line(8, 9, 11, 9, kInk);

    return {rgb, hsb, hammer, knob, watch};
}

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
}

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
    checkBoxRemap.SetHint("Remap colors after applying changes");
    Place(btnRgbChannelEdit, 126, 134, 27, 17);
    btnRgbChannelEdit.SetCaption("RGB");
    btnRgbChannelEdit.SetHint("Edit RGB channel size");

    UpdateTimer.SetInterval(100);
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
// colour functions and the unused-colour commands, then "Functions..." and the
// apply and cancel buttons of a pending operation.
void TDlgFloatingPalette::LayOutEditTab() {
    PageScrollerColorEdit.SetAlign(TAlign::Client);
    Place(PanelColorEdit, 0, 0, 185, 72);

    const char* kSelectSingle = "Select single colors. Hold CTRL or use middle mouse button to deselect";
    struct TButtonSpec {
        TSpeedButton& button;
        int left, top, group;
        const char* hint;
        TPixelImage glyph;
    };
    const TButtonSpec specs[] = {
        {btnSingleSelectCE, 2, 2, 1, kSelectSingle, CellGlyph({0, 4, 8})},
        {btnRangeSelectionCE, 25, 2, 1, "Select linear range", CellGlyph({1, 2, 3, 4})},
        {btnRectangleSelectionCE, 48, 2, 1, "Select rectangular area", CellGlyph({0, 1, 3, 4})},
        {btnRemoveColor, 76, 2, 2, "Copy colors and blacken source", MoveGlyph(kInk, kRed, false)},
        {btnCopyColor, 99, 2, 2, "Copy colors", MoveGlyph(kRed, kRed, false)},
        {btnSwapColor, 122, 2, 2, "Swap colors", MoveGlyph(kRed, kBlue, true)},
        {btnMoveColor, 145, 2, 2, "Move colors", MoveGlyph(kLight, kRed, false)},
        {btnFlipColorsCE, 2, 26, 0, nullptr, MoveGlyph(kBlue, kRed, true)},
        {btnGrayColorsCE, 25, 26, 0, nullptr, GreyGlyph()},
        {btnInvertColorsCE, 48, 26, 0, nullptr, CellGlyph({0, 2, 4, 6, 8})},
        {btnRampRgbCE, 71, 26, 0, nullptr, RampGlyph(false)},
        {btnRampHsvCE, 94, 26, 0, nullptr, RampGlyph(true)},
        {btnShowUnusedColorsCE, 122, 26, 4, nullptr, CrossGlyph(false)},
        {btnSelectUnusedColorsCE, 145, 26, 0, nullptr, CrossGlyph(true)},
    };
    for (const TButtonSpec& s : specs) {
        Place(s.button, s.left, s.top, 23, 22);
        s.button.SetGroupIndex(s.group);
        if (s.hint)
            s.button.SetHint(s.hint);
        Glyph(s.button, s.glyph);
    }
    btnRangeSelectionCE.SetDown(true);
    btnRemoveColor.SetDown(true);
    btnShowUnusedColorsCE.SetAllowAllUp(true);
    btnFlipColorsCE.SetAction(&ActionFlipColors);
    btnGrayColorsCE.SetAction(&ActionGrayColors);
    btnInvertColorsCE.SetAction(&ActionInvertColors);
    btnRampRgbCE.SetAction(&ActionRampRgb);
    btnRampHsvCE.SetAction(&ActionRampHsv);
    btnShowUnusedColorsCE.SetAction(&ActionShowUnusedColors);
    btnSelectUnusedColorsCE.SetAction(&ActionSelectUnusedColors);

    Place(btnMenuColorEdit, 2, 50, 70, 20);
    btnMenuColorEdit.SetCaption("Functions...");
    TPixelImage ok = Blank(12);
    ok.Line(1, 6, 4, 9, kGreen);
    ok.Line(4, 9, 11, 2, kGreen);
    ok.Line(1, 7, 4, 10, kGreen);
    ok.Line(4, 10, 11, 3, kGreen);
    Place(btnOkCE, 122, 50, 23, 20);
    btnOkCE.SetHint("Apply Operation");
    Glyph(btnOkCE, ok);
    btnOkCE.SetVisible(false);
    Place(btnCancelCE, 145, 50, 23, 20);
    btnCancelCE.SetHint("Cancel Operation");
    Glyph(btnCancelCE, CrossGlyph(false));
    btnCancelCE.SetVisible(false);
}

// Selection buttons and "Reset" on the left, the four bars in rows beside their
// letters, the values on a right-aligned panel like the other slider tabs.
void TDlgFloatingPalette::LayOutContrastTab() {
    const char* kSelectSingle = "Select single colors. Hold CTRL or use middle mouse button to deselect";
    int top = 0;
    for (auto [button, hint, glyph] :
         {std::tuple{&btnSingleSelectCT, kSelectSingle, CellGlyph({0, 4, 8})},
          std::tuple{&btnRangeSelectionCT, "Select linear range", CellGlyph({1, 2, 3, 4})},
          std::tuple{&btnRectangleSelectionCT, "Select rectangular area", CellGlyph({0, 1, 3, 4})}}) {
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
    struct TRow {
        TLabel& letter;
        const char* text;
        TScrollBar& bar;
        int min, max;
        const char* hint;
        TLabel& value;
    };
    const TRow rows[] = {
        {lblHueRowCT, "H", HueScrollCT, -360, 360, "Hue (-360..360)", lblHueCT},
        {lblSaturationRowCT, "S", SaturationScrollCT, -100, 100, "Saturation (-100..100)", lblSaturationCT},
        {lblBrightnessRowCT, "B", BrightnessScrollCT, -100, 100, "Brightness (-100..100)", lblBrightnessCT},
        {lblContrastRowCT, "C", ContrastScrollCT, -100, 100, "Contrast (-100..100)", lblContrastCT},
    };
    top = 2;
    for (const TRow& r : rows) {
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
    struct TSpec {
        TAction& action;
        const char* caption;
        const char* hint;
        TShortCut shortCut;
    };
    const TSpec specs[] = {
        {ActionFlipColors, "", "Flip Colors", 0},
        {ActionGrayColors, "", "Gray Colors", 0},
        {ActionInvertColors, "", "Invert colors", 0},
        {ActionRampRgb, "", "Ramp Colors in RGB Mode", 0},
        {ActionRampHsv, "", "Ramp Colors in HSV Mode", 0},
        {ActionSelectUnusedColors, "", "Select Colors that are not used in the Image/Animation", 0},
        {ActionShowUnusedColors, "", "Mark Colors that are not used in the Image/Animation", 0},
        {ActionSortByBrightness, "Sort by Brightness", "Sort selected Colors by Brightness", 0},
        {ActionSortByHue, "Sort by Hue", "Sort selected Colors by Hue Value", 0},
        {ActionSortBySaturation, "Sort by Saturation", "Sort selected Colors by Saturation", 0},
        {ActionSortByPopularity, "Sort by Popularity",
         "Sort the selected colors starting with the most used one", 0},
        {ActionSortByColor, "Sort by Color",
         "Sort the selected colors by placing similar entries side by side", 0},
        {ActionSelectAll, "Select all", "Select all Colors", kShortCutCtrl | 'A'},
        {ActionSelectNone, "Select none", "Deselect all Colors", kShortCutCtrl | 'D'},
        {ActionInvertSelection, "Invert Selection", "Invert the Color Selection", 0},
        {ActionBlacken, "Blacken", "Sets the selected Colors to Black", 0},
        {ActionUndo, "Undo", "Undo last palette change", 0},
        {ActionRedo, "Redo", "Redo palette change that was made undone", 0},
    };
    for (const TSpec& s : specs) {
        s.action.SetCaption(s.caption);
        s.action.SetHint(s.hint);
        s.action.SetShortCut(s.shortCut);
    }
    ActionUndo.SetEnabled(false);
    ActionRedo.SetEnabled(false);
}

void TDlgFloatingPalette::SetUpMenus() {
    PopupMenuColorEdit.Add("Flip", &ActionFlipColors);
    PopupMenuColorEdit.Add("Gray", &ActionGrayColors);
    PopupMenuColorEdit.Add("Invert", &ActionInvertColors);
    PopupMenuColorEdit.Add("", &ActionBlacken);
    PopupMenuColorEdit.Add("Ramp RGB", &ActionRampRgb);
    PopupMenuColorEdit.Add("Ramp HSV", &ActionRampHsv);
    TMenuItem& sort = PopupMenuColorEdit.Add("Sort");
    for (TAction* a : {&ActionSortByBrightness, &ActionSortByHue, &ActionSortBySaturation, &ActionSortByColor,
                       &ActionSortByPopularity})
        sort.Add("", a);
    PopupMenuColorEdit.AddSeparator();
    PopupMenuColorEdit.Add("", &ActionSelectAll);
    PopupMenuColorEdit.Add("", &ActionSelectNone);
    PopupMenuColorEdit.Add("", &ActionInvertSelection);
    PopupMenuColorEdit.Add("Select unused Colors", &ActionSelectUnusedColors);
    PopupMenuColorEdit.AddSeparator();
    PopupMenuColorEdit.Add("Show unused Colors", &ActionShowUnusedColors);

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

    PageControlModes.OnChanging = [this](bool& allow) { PageControlModesChanging(allow); };
    PageControlModes.OnChange = [this] { PageControlModesChange(); };
    TabSheetRGB.OnShow = [this] { TabSheetRGBShow(); };
    TabSheetHSV.OnShow = [this] { TabSheetHSVShow(); };
    tabSheetEdit.OnShow = [this] { tabSheetEditShow(); };
    tabsheetContrast.OnShow = [this] { tabsheetContrastShow(); };
    TabSheet1.OnShow = [this] { TabSheet1Show(); };

    PaintboxPalette.OnPaint = [this] { PaintboxPalettePaint(); };
    PaintboxPalette.OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) {
        PaintboxPaletteMouseDown(b, s, x, y);
    };
    PaintboxPalette.OnMouseMove = [this](TShiftState s, int x, int y) { PaintboxPaletteMouseMove(s, x, y); };
    PaintboxPalette.OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y) {
        PaintboxPaletteMouseUp(b, s, x, y);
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
        {&ActionSelectUnusedColors, &TDlgFloatingPalette::ActionSelectUnusedColorsExecute},
        {&ActionShowUnusedColors, &TDlgFloatingPalette::ActionShowUnusedColorsExecute},
        {&ActionSortByBrightness, &TDlgFloatingPalette::ActionSortByBrightnessExecute},
        {&ActionSortByHue, &TDlgFloatingPalette::ActionSortByHueExecute},
        {&ActionSortBySaturation, &TDlgFloatingPalette::ActionSortBySaturationExecute},
        {&ActionSortByPopularity, &TDlgFloatingPalette::ActionSortByPopularityExecute},
        {&ActionSortByColor, &TDlgFloatingPalette::ActionSortByColorExecute},
        {&ActionSelectAll, &TDlgFloatingPalette::ActionSelectAllExecute},
        {&ActionSelectNone, &TDlgFloatingPalette::ActionSelectNoneExecute},
        {&ActionInvertSelection, &TDlgFloatingPalette::ActionInvertSelectionExecute},
        {&ActionBlacken, &TDlgFloatingPalette::ActionBlackenExecute},
        {&ActionUndo, &TDlgFloatingPalette::ActionUndoExecute},
        {&ActionRedo, &TDlgFloatingPalette::ActionRedoExecute},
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
    Display.SetSize(ClientWidth(), static_cast<int>(std::lround(CellHeight * 16)));
    Display.Redraw();

    const TTabSheet* page = PageControlModes.ActivePage();
    if (page == &TabSheetHSV)
        TabSheetHSVShow();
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
