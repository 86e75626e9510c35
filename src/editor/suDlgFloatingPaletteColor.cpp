#include "editor/suDlgFloatingPalette.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "host/suProjectEntry.h"
#include "palette/apRGBPalette.h"

// The RGB and HSB tabs with their sliders and gradient bars, the web colour
// field, and the contrast tab's bars.

namespace {

constexpr int kRgbRange = 255;
constexpr int kHueRange = 359;
constexpr int kPercentRange = 100;

// The value of column x of a bar w columns wide that stands for 0..range:
// range / w * x in extended precision, rounded to the nearest (ties to even).
// The value is never negative, so truncation finds the integer part; the
// library's rounding would switch the floating-point environment per column.
int BarValue(int range, int width, int x) {
    const long double v = static_cast<long double>(range) / width * x;
    int i = static_cast<int>(v);
    const long double fraction = v - i;
    if (fraction > 0.5L || (fraction == 0.5L && (i & 1) != 0))
        ++i;
    return i;
}

// Each column gets the colour the slider would give there; row 0 is drawn and
// copied onto the others, so a bar costs one colour per column.
template <typename TColumnColor> void DrawBar(TImage& bar, int range, TColumnColor columnColor) {
    TPixelImage& picture = bar.Picture();
    const int w = picture.Width();
    uint32_t* row = picture.Pixels();
    for (int x = 0; x < w; ++x) {
        int r = 0, g = 0, b = 0;
        columnColor(BarValue(range, w, x), r, g, b);
        row[x] = static_cast<uint32_t>(r << 16 | g << 8 | b);
    }
    for (int y = 1; y < picture.Height(); ++y)
        std::memcpy(row + static_cast<size_t>(y) * w, row, static_cast<size_t>(w) * sizeof(uint32_t));
    bar.Invalidate();
}

void FitBarPicture(TImage& bar) {
    TPixelImage& picture = bar.Picture();
    if (picture.Width() != bar.Width() || picture.Height() != bar.Height())
        picture.SetSize(bar.Width(), bar.Height());
}

} // namespace

// ---- The focused colour

// The project load focuses the host's drawing colour; the controls of the
// visible tab follow it without changing it.
void TDlgFloatingPalette::FocusColor(int index) {
    Display.SetFocusedIndex(index);
    PaintPaletteGrid();
    const TTabSheet* tab = PageControlModes.ActivePage();
    if (tab == &TabSheetRGB)
        UpdateRGBControls(nullptr, true);
    else if (tab == &TabSheetHSV)
        UpdateHSBControls(nullptr, false, false);
    UpdateWebColorEdit();
}

// Sliders set from code take their new positions silently, and each takes its
// position as the one its change handler saw last. Setting them through their
// handlers would re-step each channel from a stale position and change colours
// the user never touched; "fire" therefore only starts the preview.
void TDlgFloatingPalette::UpdateRGBControls(TControl* sender, bool fire) {
    const int index = Display.GetFocusedIndex();
    if (!WorkingPalette || index < 0)
        return;
    int rgb[3] = {0, 0, 0};
    WorkingPalette->GetRGB(index, rgb[0], rgb[1], rgb[2]);
    TScrollBar* sliders[3] = {&RScroll, &GScroll, &BScroll};
    TLabel* labels[3] = {&RLabel, &GLabel, &BLabel};
    for (int c = 0; c < 3; ++c) {
        if (sliders[c] != sender) {
            sliders[c]->SetPositionSilently(rgb[c]);
            sliders[c]->SetTag(sliders[c]->Position());
        }
        labels[c]->SetCaption(std::to_string(rgb[c]));
    }
    DrawRedRange();
    DrawGreenRange();
    DrawBlueRange();
    if (fire)
        StartUpdateTimer();
}

// A moved HSB slider keeps its place (a hue on a grey has no colour to show
// it), and only its own label reads the value back from the stored colour.
void TDlgFloatingPalette::UpdateHSBControls(TControl* sender, bool keepSliders, bool startTimer) {
    const int index = Display.GetFocusedIndex();
    if (!WorkingPalette || index < 0)
        return;
    int hsb[3] = {0, 0, 0};
    WorkingPalette->GetHSB(index, hsb[0], hsb[1], hsb[2]);
    TScrollBar* sliders[3] = {&HueScroll, &SatScroll, &BrightScroll};
    TLabel* labels[3] = {&HueLabel, &SatLabel, &BrightLabel};
    const bool fromSlider = std::find(std::begin(sliders), std::end(sliders), sender) != std::end(sliders);
    for (int c = 0; c < 3; ++c) {
        if (!keepSliders && sliders[c] != sender)
            sliders[c]->SetPositionSilently(hsb[c]);
        if (!fromSlider || sliders[c] == sender)
            labels[c]->SetCaption(std::to_string(hsb[c]));
    }
    DrawHueRange();
    DrawSatRange();
    DrawBrightRange();
    if (startTimer)
        StartUpdateTimer();
}

void TDlgFloatingPalette::UpdateWebColorEdit() {
    const int index = Display.GetFocusedIndex();
    if (!WorkingPalette || index < 0)
        return;
    editWebColor.SetTextSilently(BytesToHex(WorkingPalette->GetColor(index), 3));
}

// Each label shows how many levels its channel has; the RGB bars show them.
void TDlgFloatingPalette::UpdateChannelLabels() {
    if (!WorkingPalette)
        return;
    LabelRedChannelBits.SetCaption(std::to_string(1 << WorkingPalette->RedBits));
    LabelGreenChannelBits.SetCaption(std::to_string(1 << WorkingPalette->GreenBits));
    LabelBlueChannelBits.SetCaption(std::to_string(1 << WorkingPalette->BlueBits));
    DrawRedRange();
    DrawGreenRange();
    DrawBlueRange();
}

// The grid follows the working palette itself: the project's stored palette
// lags it by one preview run, and the next selection or bar change would write
// that stale copy back over the last slider edit.
void TDlgFloatingPalette::RefreshGridFromProject() {
    RefreshPaletteGrid();
    if (!editWebColor.Focused())
        UpdateWebColorEdit();
}

// ---- Layout

// Sliders and bars reach the value labels however wide the tab is. A bar's
// picture is made anew only for a new size: every draw covers all of it.
void TDlgFloatingPalette::LayoutRGBSliders() {
    const int w = std::max(ValuePanel.Left() - RScroll.Left(), 1);
    for (TScrollBar* slider : {&RScroll, &GScroll, &BScroll})
        slider->SetWidth(w);
    for (TImage* bar : {&ImageRedRange, &ImageGreenRange, &ImageBlueRange}) {
        bar->SetWidth(w);
        FitBarPicture(*bar);
    }
    UpdateRGBControls(nullptr, false);
}

void TDlgFloatingPalette::LayoutHSBSliders() {
    const int w = std::max(HSBValuePanel.Left() - HueScroll.Left(), 1);
    for (TScrollBar* slider : {&HueScroll, &SatScroll, &BrightScroll})
        slider->SetWidth(w);
    for (TImage* bar : {&ImageHueRange, &ImageSatRange, &ImageBrightRange}) {
        bar->SetWidth(w);
        FitBarPicture(*bar);
    }
    UpdateHSBControls(nullptr, false, false);
}

// ---- Gradient bars: the RGB bars show the channel's levels at its depth with
// the other two channels from their sliders; the HSB bars the plain conversion.

void TDlgFloatingPalette::DrawRedRange() {
    const int bits = WorkingPalette ? WorkingPalette->RedBits : 8;
    const int g = GScroll.Position(), b = BScroll.Position();
    DrawBar(ImageRedRange, kRgbRange, [&](int t, int& r0, int& g0, int& b0) {
        r0 = StepChannelValue(t, t, bits);
        g0 = g;
        b0 = b;
    });
}

void TDlgFloatingPalette::DrawGreenRange() {
    const int bits = WorkingPalette ? WorkingPalette->GreenBits : 8;
    const int r = RScroll.Position(), b = BScroll.Position();
    DrawBar(ImageGreenRange, kRgbRange, [&](int t, int& r0, int& g0, int& b0) {
        r0 = r;
        g0 = StepChannelValue(t, t, bits);
        b0 = b;
    });
}

void TDlgFloatingPalette::DrawBlueRange() {
    const int bits = WorkingPalette ? WorkingPalette->BlueBits : 8;
    const int r = RScroll.Position(), g = GScroll.Position();
    DrawBar(ImageBlueRange, kRgbRange, [&](int t, int& r0, int& g0, int& b0) {
        r0 = r;
        g0 = g;
        b0 = StepChannelValue(t, t, bits);
    });
}

void TDlgFloatingPalette::DrawHueRange() {
    const int s = SatScroll.Position(), v = BrightScroll.Position();
    DrawBar(ImageHueRange, kHueRange,
            [&](int t, int& r, int& g, int& b) { TRGBPalette::HSBToRGB(t, s, v, r, g, b); });
}

void TDlgFloatingPalette::DrawSatRange() {
    const int h = HueScroll.Position(), v = BrightScroll.Position();
    DrawBar(ImageSatRange, kPercentRange,
            [&](int t, int& r, int& g, int& b) { TRGBPalette::HSBToRGB(h, t, v, r, g, b); });
}

void TDlgFloatingPalette::DrawBrightRange() {
    const int h = HueScroll.Position(), s = SatScroll.Position();
    DrawBar(ImageBrightRange, kPercentRange,
            [&](int t, int& r, int& g, int& b) { TRGBPalette::HSBToRGB(h, s, t, r, g, b); });
}

// ---- Slider changes

// The channel steps from the position the handler saw last, so each move of
// the slider reaches the next level in its direction; the slider itself keeps
// the position the user gave it.
void TDlgFloatingPalette::ChangeRGBChannel(TScrollBar& slider, int bits, int channel) {
    const int index = Display.GetFocusedIndex();
    if (!WorkingPalette || index < 0)
        return;
    const int value =
        CurrentProject ? StepChannelValue(slider.Tag(), slider.Position(), bits) : slider.Position();
    slider.SetTag(slider.Position());
    SetRGBChannel(slider, channel, value);
}

// The channel takes the value, everything else follows; the slider keeps the
// position it has.
void TDlgFloatingPalette::SetRGBChannel(TScrollBar& slider, int channel, int value) {
    const int index = Display.GetFocusedIndex();
    if (!WorkingPalette || index < 0)
        return;
    MarkColorEditMoved();
    int rgb[3] = {0, 0, 0};
    WorkingPalette->GetRGB(index, rgb[0], rgb[1], rgb[2]);
    rgb[channel] = value;
    WorkingPalette->SetRGB(index, rgb[0], rgb[1], rgb[2]);
    RefreshGridFromProject();
    UpdateRGBControls(&slider, true);
    ShowColorDetails(index);
}

void TDlgFloatingPalette::RScrollChange() {
    ChangeRGBChannel(RScroll, WorkingPalette ? WorkingPalette->RedBits : 8, 0);
}

void TDlgFloatingPalette::GScrollChange() {
    ChangeRGBChannel(GScroll, WorkingPalette ? WorkingPalette->GreenBits : 8, 1);
}

void TDlgFloatingPalette::BScrollChange() {
    ChangeRGBChannel(BScroll, WorkingPalette ? WorkingPalette->BlueBits : 8, 2);
}

void TDlgFloatingPalette::ChangeHSBComponent(TScrollBar& slider) {
    const int index = Display.GetFocusedIndex();
    if (!WorkingPalette || index < 0)
        return;
    MarkColorEditMoved();
    WorkingPalette->SetHSB(index, HueScroll.Position(), SatScroll.Position(), BrightScroll.Position());
    RefreshGridFromProject();
    UpdateHSBControls(&slider, true, true);
    ShowColorDetails(index);
}

void TDlgFloatingPalette::HueScrollChange() {
    ChangeHSBComponent(HueScroll);
}

void TDlgFloatingPalette::SatScrollChange() {
    ChangeHSBComponent(SatScroll);
}

void TDlgFloatingPalette::BrightScrollChange() {
    ChangeHSBComponent(BrightScroll);
}

// ---- History steps of the sliders and the web field

// An edit opens when a slider gets the focus (or the web field is first
// changed) and is recorded when it closes: the slider loses the focus, the
// field is left, the focus moves to another entry, or undo, redo, a history
// jump or a tab change needs the palette settled.
void TDlgFloatingPalette::ArmColorEdit() {
    EnteredIndex = Display.GetFocusedIndex();
    if (WorkingPalette && EnteredIndex >= 0)
        WorkingPalette->GetRGB(EnteredIndex, EnteredColor.r, EnteredColor.g, EnteredColor.b);
    if (EnteredSlider)
        EnteredPosition = EnteredSlider->Position();
    ColorEditMoved = false;
}

// A slider moved while it holds the focus opens a step, which undo can take
// back at once.
void TDlgFloatingPalette::MarkColorEditMoved() {
    if (!EnteredSlider)
        return;
    ColorEditMoved = true;
    ActionUndo.SetEnabled(true);
}

// The step holds the palette as it was before the edited entry changed: that
// entry's colour from when the edit opened goes back for the snapshot, then
// its edited colour is stored again. Nothing is redrawn and no preview starts,
// as the palette ends as it was.
void TDlgFloatingPalette::RecordColorEdit(const char* name) {
    if (!CanEditPalette() || EnteredIndex < 0)
        return;
    int r = 0, g = 0, b = 0;
    WorkingPalette->GetRGB(EnteredIndex, r, g, b);
    WorkingPalette->SetRGB(EnteredIndex, EnteredColor.r, EnteredColor.g, EnteredColor.b);
    RecordOperation(name);
    RefreshHistoryList();
    WorkingPalette->SetRGB(EnteredIndex, r, g, b);
}

// Only a slider the user moved (or whose bar was used) while it held the focus
// records a step; one moved away and back to where it started records nothing,
// unless the colour did not come back with it (below 8 bits a step back can
// land on another level). A spell of typing in the web field always records.
// Afterwards the edit starts afresh from the state now, so what undo or a
// history jump then does to the palette is not taken for an edit.
void TDlgFloatingPalette::FinishColorEdit() {
    if (EnteredSlider && ColorEditMoved) {
        int r = 0, g = 0, b = 0;
        if (WorkingPalette && EnteredIndex >= 0)
            WorkingPalette->GetRGB(EnteredIndex, r, g, b);
        const bool colorChanged = r != EnteredColor.r || g != EnteredColor.g || b != EnteredColor.b;
        if (EnteredSlider->Position() != EnteredPosition || colorChanged) {
            const bool rgb =
                EnteredSlider == &RScroll || EnteredSlider == &GScroll || EnteredSlider == &BScroll;
            RecordColorEdit(rgb ? "Change color (RGB)" : "Change color (HSB)");
        }
    }
    if (WebColorEditing) {
        RecordColorEdit("Change color (web code)");
        WebColorEditing = false;
    }
    ArmColorEdit();
}

void TDlgFloatingPalette::RScrollEnter(TScrollBar& slider) {
    EnteredSlider = &slider;
    ArmColorEdit();
}

void TDlgFloatingPalette::RScrollExit(TScrollBar& slider) {
    if (EnteredSlider != &slider)
        return;
    FinishColorEdit();
    EnteredSlider = nullptr;
}

void TDlgFloatingPalette::HueScrollExit(TScrollBar& slider) {
    RScrollExit(slider);
}

// ---- Gradient bars and the mouse

// A press with any button, or a move with the left one held, puts the slider
// where the pointer is; the slider limits the value to its range. The bar
// takes no focus.
void TDlgFloatingPalette::SetSliderFromBar(TScrollBar& slider, const TImage& bar, int x, int range) {
    slider.SetPosition(x * range / std::max(bar.Width(), 1));
}

// The RGB bars give the level the bar shows under the pointer, at any depth:
// through the slider's stepping rule a click would move one level from the
// last position instead. The slider goes where the pointer is; past either end
// the pointer counts as that end.
void TDlgFloatingPalette::SetChannelFromBar(TScrollBar& slider, const TImage& bar, int x, int channel) {
    const int w = std::max(bar.Width(), 1);
    const int t = BarValue(kRgbRange, w, std::clamp(x, 0, w));
    slider.SetPositionSilently(t);
    slider.SetTag(slider.Position());
    const int bits = !WorkingPalette ? 8
                     : channel == 0  ? WorkingPalette->RedBits
                     : channel == 1  ? WorkingPalette->GreenBits
                                     : WorkingPalette->BlueBits;
    SetRGBChannel(slider, channel, StepChannelValue(t, t, bits));
}

void TDlgFloatingPalette::ImageRedRangeMouseDown(TMouseButton, TShiftState, int x, int) {
    SetChannelFromBar(RScroll, ImageRedRange, x, 0);
}

void TDlgFloatingPalette::ImageRedRangeMouseMove(TShiftState shift, int x, int) {
    if (shift.left)
        SetChannelFromBar(RScroll, ImageRedRange, x, 0);
}

void TDlgFloatingPalette::ImageGreenRangeMouseDown(TMouseButton, TShiftState, int x, int) {
    SetChannelFromBar(GScroll, ImageGreenRange, x, 1);
}

void TDlgFloatingPalette::ImageGreenRangeMouseMove(TShiftState shift, int x, int) {
    if (shift.left)
        SetChannelFromBar(GScroll, ImageGreenRange, x, 1);
}

void TDlgFloatingPalette::ImageBlueRangeMouseDown(TMouseButton, TShiftState, int x, int) {
    SetChannelFromBar(BScroll, ImageBlueRange, x, 2);
}

void TDlgFloatingPalette::ImageBlueRangeMouseMove(TShiftState shift, int x, int) {
    if (shift.left)
        SetChannelFromBar(BScroll, ImageBlueRange, x, 2);
}

void TDlgFloatingPalette::ImageHueRangeMouseDown(TMouseButton, TShiftState, int x, int) {
    SetSliderFromBar(HueScroll, ImageHueRange, x, kHueRange);
}

void TDlgFloatingPalette::ImageHueRangeMouseMove(TShiftState shift, int x, int) {
    if (shift.left)
        SetSliderFromBar(HueScroll, ImageHueRange, x, kHueRange);
}

void TDlgFloatingPalette::ImageSatRangeMouseDown(TMouseButton, TShiftState, int x, int) {
    SetSliderFromBar(SatScroll, ImageSatRange, x, kPercentRange);
}

void TDlgFloatingPalette::ImageSatRangeMouseMove(TShiftState shift, int x, int) {
    if (shift.left)
        SetSliderFromBar(SatScroll, ImageSatRange, x, kPercentRange);
}

void TDlgFloatingPalette::ImageBrightRangeMouseDown(TMouseButton, TShiftState, int x, int) {
    SetSliderFromBar(BrightScroll, ImageBrightRange, x, kPercentRange);
}

void TDlgFloatingPalette::ImageBrightRangeMouseMove(TShiftState shift, int x, int) {
    if (shift.left)
        SetSliderFromBar(BrightScroll, ImageBrightRange, x, kPercentRange);
}

// ---- Web colour field

// The field's code as the single colour dialog reads it; each channel lands
// on its level.
void TDlgFloatingPalette::ApplyWebColor() {
    const int index = Display.GetFocusedIndex();
    if (!WorkingPalette || index < 0)
        return;
    const int v = static_cast<int>(ParseWebColorCode(editWebColor.Text()));
    const int r = v / 65536, g = v / 256 % 256, b = v % 256;
    WorkingPalette->SetRGB(index, StepChannelValue(r, r, WorkingPalette->RedBits),
                           StepChannelValue(g, g, WorkingPalette->GreenBits),
                           StepChannelValue(b, b, WorkingPalette->BlueBits));
}

void TDlgFloatingPalette::editWebColorChange() {
    const int index = Display.GetFocusedIndex();
    if (!WorkingPalette || index < 0)
        return;
    if (!WebColorEditing) {
        WebColorEditing = true;
        ArmColorEdit();
        ActionUndo.SetEnabled(true);
    }
    ApplyWebColor();
    const TTabSheet* tab = PageControlModes.ActivePage();
    if (tab == &TabSheetRGB)
        UpdateRGBControls(&editWebColor, true);
    else if (tab == &TabSheetHSV)
        UpdateHSBControls(&editWebColor, false, false);
    ShowColorDetails(index);
    StartUpdateTimer();
    RefreshPaletteGrid();
}

void TDlgFloatingPalette::editWebColorEnter() {
    UpdateWebColorEdit();
}

// Leaving the field shows the colour that was stored, which a short or garbled
// code only hints at.
void TDlgFloatingPalette::editWebColorExit() {
    if (WebColorEditing)
        FinishColorEdit();
    UpdateWebColorEdit();
}

// Enter in the field ends the typing as leaving it does, and is kept from the
// default button: a user who confirms a typed code means the colour, not the
// end of the session. The focus stays, so the next code starts a new step.
void TDlgFloatingPalette::editWebColorKeyDown(TKey& key, TShiftState shift) {
    if (key != kKeyReturn || shift.ctrl || shift.alt)
        return;
    key = 0;
    editWebColorExit();
}

// ---- Contrast tab

// Every bar change rebuilds the adjusted colours from the base palette; the
// working palette follows at once, the history only when the tab is left.
void TDlgFloatingPalette::HueScrollCTChange() {
    Display.HueOffset = HueScrollCT.Position();
    Display.SaturationOffset = SaturationScrollCT.Position();
    Display.BrightnessOffset = BrightnessScrollCT.Position();
    Display.ContrastOffset = ContrastScrollCT.Position();
    lblHueCT.SetCaption(std::to_string(Display.HueOffset));
    lblSaturationCT.SetCaption(std::to_string(Display.SaturationOffset));
    lblBrightnessCT.SetCaption(std::to_string(Display.BrightnessOffset));
    lblContrastCT.SetCaption(std::to_string(Display.ContrastOffset));
    Display.ApplyHSBC();
    Display.Redraw();
    PaintPaletteGrid();
    if (Display.HueOffset != 0 || Display.SaturationOffset != 0 || Display.BrightnessOffset != 0 ||
        Display.ContrastOffset != 0)
        ActionUndo.SetEnabled(true);
    if (WorkingPalette)
        WorkingPalette->SetPalette(Display.ShownPalette.Entries());
    StartUpdateTimer();
}

void TDlgFloatingPalette::btnResetHSBCClick() {
    for (TScrollBar* bar : {&HueScrollCT, &SaturationScrollCT, &BrightnessScrollCT, &ContrastScrollCT})
        bar->SetPositionSilently(0);
    HueScrollCTChange();
}

void TDlgFloatingPalette::ResetHSBCControls() {
    Display.ResetAdjustments();
    for (TScrollBar* bar : {&HueScrollCT, &SaturationScrollCT, &BrightnessScrollCT, &ContrastScrollCT})
        bar->SetPositionSilently(0);
    for (TLabel* label : {&lblHueCT, &lblSaturationCT, &lblBrightnessCT, &lblContrastCT})
        label->SetCaption("0");
}
