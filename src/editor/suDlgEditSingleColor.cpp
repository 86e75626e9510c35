#include "editor/suDlgEditSingleColor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/suProjectEntry.h"
#include "palette/apRGBPalette.h"
#include "platform/suEventLoop.h"

namespace {

const TFont kDialogFont{"Tahoma", 8, kColorBlack, false};

constexpr int kRangeWidth = 128;
constexpr int kRangeHeight = 5;
constexpr int kStripWidth = 267;
constexpr int kStripHeight = 50;

const char* const kChannelHints[3] = {"Red components", "Green components", "Blue components"};
const char* const kComponentHints[3] = {"Hue value (0..359\xB0)", "Saturation (0..100%)",
                                        "Brightness (0..100%)"};
const char* const kChannelCaptions[3] = {"R", "G", "B"};
const char* const kComponentCaptions[3] = {"H", "S", "B"};
constexpr int kComponentMax[3] = {359, 100, 100};

// The level of a channel value at a depth: the stretched step that holds it.
int Level(int value, int bits) {
    return TRGBPalette::StretchChannel(std::clamp(value, 0, 255), bits);
}

uint32_t Packed(const TDlgEditSingleColor::TColorRGB& c) {
    return static_cast<uint32_t>(c.Red) | static_cast<uint32_t>(c.Green) << 8 |
           static_cast<uint32_t>(c.Blue) << 16;
}

// One pixel row of a bar, copied onto the rows below it.
void CopyFirstRow(TPixelImage& picture) {
    const uint32_t* first = picture.Pixels();
    for (int y = 1; y < picture.Height(); ++y)
        std::copy(first, first + picture.Width(),
                  picture.Pixels() + static_cast<size_t>(y) * picture.Width());
}

// Round(k / w * x) with ties to even, as the bars have always been drawn.
int BarValue(int k, int width, int x) {
    const long double t = static_cast<long double>(k) / width * x;
    return static_cast<int>(std::nearbyint(t));
}

// The next channel level from a level in the direction of a step. The stepping
// rule can leave a falling step on the level it started from (a value one above
// a level's lower boundary steps down onto that boundary, whose level is the
// start again), so the step is carried on until it leaves the level.
int NextLevel(int level, int stepped, int bits) {
    if (stepped == level)
        return Level(level, bits);
    const int direction = stepped > level ? 1 : -1;
    for (int c = level + direction; c >= 0 && c <= 255; c += direction) {
        const int v = StepChannelValue(level, c, bits);
        if ((v - level) * direction > 0)
            return v;
    }
    return level;
}

} // namespace

TDlgEditSingleColor::TDlgEditSingleColor(TForm* owner, TTimer& updateTimer)
    : TForm(owner), m_updateTimer(updateTimer) {
    SetName("DlgEditSingleColor");
    SetCaption("Edit single Color");
    SetBorderStyle(TBorderStyle::Dialog);
    SetPosition(TFormPosition::OwnerFormCenter);
    SetKeyPreview(true);
    SetFont(kDialogFont);
    SetShowHint(true);
    LayOut();
    BindEvents();
    FormCreate();
}

// Three rows each for RGB and HSB (caption, spin edit, scroll bar with its
// range bar under it), the colour swatches and the index to the right, the
// strip below, then the web code and the buttons.
void TDlgEditSingleColor::LayOut() {
    constexpr int kRowTops[6] = {8, 34, 60, 94, 120, 146};
    TLabel* captions[6] = {&lblRed, &lblGreen, &lblBlue, &lblHue, &lblSat, &lblBright};
    for (int row = 0; row < 6; ++row) {
        const bool rgb = row < 3;
        const int i = row % 3;
        const int top = kRowTops[row];
        TSpinEdit& spin = rgb ? *m_rgbSpins[i] : *m_hsbSpins[i];
        TScrollBar& scroll = rgb ? *m_rgbScrolls[i] : *m_hsbScrolls[i];
        TImage& range = rgb ? *m_rgbRanges[i] : *m_hsbRanges[i];
        const char* hint = rgb ? kChannelHints[i] : kComponentHints[i];
        const int max = rgb ? 255 : kComponentMax[i];

        captions[row]->SetBounds(8, top + 4, 0, 0);
        captions[row]->SetCaption(rgb ? kChannelCaptions[i] : kComponentCaptions[i]);
        spin.SetBounds(20, top, 46, 21);
        spin.SetRange(0, max);
        spin.SetHint(hint);
        if (rgb)
            spin.SetMaxLength(3);
        scroll.SetBounds(70, top, kRangeWidth, 15);
        scroll.SetRange(0, max);
        scroll.SetSmallChange(1);
        scroll.SetLargeChange(10);
        scroll.SetHint(hint);
        range.SetBounds(70, top + 16, kRangeWidth, kRangeHeight);
        range.Picture().SetSize(kRangeWidth, kRangeHeight);
        range.SetCursor(kCursorCross);
        if (rgb) {
            m_rgbBits[i]->SetBounds(202, top + 4, 0, 0);
            m_rgbBits[i]->SetCaption("256");
            m_rgbBits[i]->SetHint("Number of possible values for this channel");
        }
    }

    CBevel.SetBounds(234, 8, 41, 73);
    CBevel.SetHint("Current color");
    ShapeNewColor.SetBounds(237, 11, 35, 33);
    ShapeOldColor.SetBounds(237, 45, 35, 33);
    lblIndex.SetBounds(234, 98, 0, 0);
    lblIndex.SetCaption("Index");
    ColLabel.SetBounds(234, 114, 0, 0);
    ColLabel.SetCaption("0");

    PalImage.SetBounds(8, 176, kStripWidth, kStripHeight);
    PalImage.Picture().SetSize(kStripWidth, kStripHeight);
    PalImage.SetCursor(kCursorCross);

    lblWeb.SetBounds(8, 240, 0, 0);
    lblWeb.SetCaption("Web#");
    EditRGB.SetBounds(40, 236, 60, 21);
    EditRGB.SetMaxLength(6);
    EditRGB.SetTextSilently("FFFFFF");
    OKBtn.SetBounds(129, 234, 70, 25);
    OKBtn.SetCaption("OK");
    OKBtn.SetDefault(true);
    OKBtn.SetModalResult(TModalResult::Ok);
    CancelBtn.SetBounds(205, 234, 70, 25);
    CancelBtn.SetCaption("Cancel");
    CancelBtn.SetCancel(true);
    CancelBtn.SetModalResult(TModalResult::Cancel);

    // The colour is handed on as soon as the handler of a change is done,
    // not after a wait, so the paint program follows the hand (the palette
    // window's preview folds what a slow host cannot take yet).
    Timer1.SetInterval(0);
    SetClientSize(283, 267);
}

void TDlgEditSingleColor::BindEvents() {
    OnShow = [this] { FormShow(); };
    OnKeyDown = [this](TKey& key, TShiftState shift) { FormKeyDown(key, shift); };
    OnClose = [this](TCloseAction& action) { FormClose(action); };
    OKBtn.OnClick = [this] { OKBtnClick(); };
    CancelBtn.OnClick = [this] { CancelBtnClick(); };
    Timer1.OnTimer = [this] { Timer1Timer(); };

    RScroll.OnChange = [this] { RScrollChange(); };
    GScroll.OnChange = [this] { GScrollChange(); };
    BScroll.OnChange = [this] { BScrollChange(); };
    RSpin.OnChange = [this] { RSpinChange(); };
    GSpin.OnChange = [this] { GSpinChange(); };
    BSpin.OnChange = [this] { BSpinChange(); };
    RSpin.OnKeyDown = [this](TKey& key, TShiftState shift) { RSpinKeyDown(key, shift); };
    GSpin.OnKeyDown = [this](TKey& key, TShiftState shift) { GSpinKeyDown(key, shift); };
    BSpin.OnKeyDown = [this](TKey& key, TShiftState shift) { BSpinKeyDown(key, shift); };
    RSpin.OnExit = [this] { RSpinExit(); };
    GSpin.OnExit = [this] { GSpinExit(); };
    BSpin.OnExit = [this] { BSpinExit(); };

    HueScroll.OnChange = [this] { HueScrollChange(); };
    SatScroll.OnChange = [this] { SatScrollChange(); };
    BrightScroll.OnChange = [this] { BrightScrollChange(); };
    for (TSpinEdit* spin : m_hsbSpins)
        spin->OnChange = [this, spin] { HueSpinChange(*spin); };

    EditRGB.OnChange = [this] { EditRGBChange(); };
    EditRGB.OnExit = [this] { EditRGBExit(); };
    PalImage.OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) {
        PalImageMouseDown(b, s, x, y);
    };
    PalImage.OnMouseMove = [this](TShiftState s, int x, int y) { PalImageMouseMove(s, x, y); };
    ImageRedRange.OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) {
        ImageRedRangeMouseDown(b, s, x, y);
    };
    ImageRedRange.OnMouseMove = [this](TShiftState s, int x, int y) { ImageRedRangeMouseMove(s, x, y); };
    ImageGreenRange.OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) {
        ImageGreenRangeMouseDown(b, s, x, y);
    };
    ImageGreenRange.OnMouseMove = [this](TShiftState s, int x, int y) { ImageGreenRangeMouseMove(s, x, y); };
    ImageBlueRange.OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) {
        ImageBlueRangeMouseDown(b, s, x, y);
    };
    ImageBlueRange.OnMouseMove = [this](TShiftState s, int x, int y) { ImageBlueRangeMouseMove(s, x, y); };
    ImageHueRange.OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) {
        ImageHueRangeMouseDown(b, s, x, y);
    };
    ImageHueRange.OnMouseMove = [this](TShiftState s, int x, int y) { ImageHueRangeMouseMove(s, x, y); };
    ImageSatRange.OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) {
        ImageSatRangeMouseDown(b, s, x, y);
    };
    ImageSatRange.OnMouseMove = [this](TShiftState s, int x, int y) { ImageSatRangeMouseMove(s, x, y); };
    ImageBrightRange.OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) {
        ImageBrightRangeMouseDown(b, s, x, y);
    };
    ImageBrightRange.OnMouseMove = [this](TShiftState s, int x, int y) {
        ImageBrightRangeMouseMove(s, x, y);
    };
}

// A neutral grey behind the colours, so that no tint of the face colour skews
// how the edited colour looks.
void TDlgEditSingleColor::FormCreate() {
    PaintColorStrip();
    SetColor(kColorGray);
}

// The entry is read as stored; what the dialog edits (and writes right after
// showing) is that colour on the channel levels.
void TDlgEditSingleColor::FormShow() {
    m_cancelHandled = false;
    m_webCodeTyping = false;
    WorkingPalette->GetRGB(EditIndex, OldColor.Red, OldColor.Green, OldColor.Blue);
    CurrentColor = OldColor;
    ColLabel.SetCaption(std::to_string(EditIndex));
    ShapeOldColor.SetBrushColor(WorkingPalette->GetColor(EditIndex));
    for (int c = kRed; c <= kBlue; ++c) {
        m_rgbBits[c]->SetCaption(std::to_string(1 << ChannelBits(c)));
        int& value = ChannelOf(CurrentColor, c);
        value = Level(value, ChannelBits(c));
    }
    WrittenColor = CurrentColor;

    UpdateDialogHSB();
    UpdateDialogRGB();
    RefreshColor();
    if (IEventLoop* loop = EventLoop())
        loop->ProcessMessages();
    Timer1.SetEnabled(true);
    SpinTyping = false;
    PaintColorStrip();
}

// Enter anywhere closes with OK, also from a field that the default button's
// own handling would not see first.
void TDlgEditSingleColor::FormKeyDown(TKey& key, TShiftState shift) {
    if (key == kKeyReturn && !shift.ctrl && !shift.alt) {
        key = 0;
        OKBtn.Click();
    }
}

// The close box and a loop that ends under the dialog close it with Cancel
// without the cancel button: the entry gets its old colour back all the same.
void TDlgEditSingleColor::FormClose(TCloseAction&) {
    if (ModalResult() != TModalResult::Ok && !m_cancelHandled)
        CancelBtnClick();
}

// A value typed into a channel field is taken when the field is left; Enter
// closes without leaving it, so OK takes it first.
void TDlgEditSingleColor::OKBtnClick() {
    if (SpinTyping) {
        SpinTyping = false;
        for (int c = kRed; c <= kBlue; ++c)
            if (FocusedControl() == m_rgbSpins[c])
                TakeChannelValue(c, false);
    }
    WriteColor();
    SetModalResult(TModalResult::Ok);
}

void TDlgEditSingleColor::CancelBtnClick() {
    m_cancelHandled = true;
    WorkingPalette->SetRGB(EditIndex, OldColor.Red, OldColor.Green, OldColor.Blue);
    if (CurrentProject)
        m_updateTimer.SetEnabled(true);
    Timer1.SetEnabled(false);
    SetModalResult(TModalResult::Cancel);
}

// A posted call, run before the dialog's paint: the dialog shows the colour
// first, then the palette window previews it. A colour the entry holds
// already is not handed on: opening the dialog on a colour that is on its
// levels pushes nothing.
void TDlgEditSingleColor::Timer1Timer() {
    Update();
    TColorRGB stored;
    WorkingPalette->GetRGB(EditIndex, stored.Red, stored.Green, stored.Blue);
    if (stored != CurrentColor)
        WriteColor();
    WrittenColor = CurrentColor;
    Timer1.SetEnabled(false);
}

void TDlgEditSingleColor::WriteColor() {
    WorkingPalette->SetRGB(EditIndex, CurrentColor.Red, CurrentColor.Green, CurrentColor.Blue);
    m_updateTimer.SetEnabled(true);
    WrittenColor = CurrentColor;
    Timer1.SetEnabled(false);
}

// ---- R, G and B

int& TDlgEditSingleColor::ChannelOf(TColorRGB& color, int channel) const {
    return channel == kRed ? color.Red : channel == kGreen ? color.Green : color.Blue;
}

int TDlgEditSingleColor::ChannelBits(int channel) const {
    return channel == kRed     ? WorkingPalette->RedBits
           : channel == kGreen ? WorkingPalette->GreenBits
                               : WorkingPalette->BlueBits;
}

void TDlgEditSingleColor::RScrollChange() {
    ChannelScrollChange(kRed);
}
void TDlgEditSingleColor::GScrollChange() {
    ChannelScrollChange(kGreen);
}
void TDlgEditSingleColor::BScrollChange() {
    ChannelScrollChange(kBlue);
}

void TDlgEditSingleColor::ChannelScrollChange(int channel) {
    TScrollBar& scroll = *m_rgbScrolls[channel];
    const int value = StepChannelValue(scroll.Tag(), scroll.Position(), ChannelBits(channel));
    scroll.SetTag(scroll.Position());
    SetChannelFromScroll(channel, value);
}

// The scroll bar keeps the position it was given; its spin edit shows the
// channel's level.
void TDlgEditSingleColor::SetChannelFromScroll(int channel, int value) {
    TSpinEdit& spin = *m_rgbSpins[channel];
    ChannelOf(CurrentColor, channel) = value;
    spin.SetValueSilently(value);
    spin.SetTag(value);
    UpdateDialogHSB();
    RefreshColor();
}

void TDlgEditSingleColor::RSpinChange() {
    ChannelSpinChange(kRed);
}
void TDlgEditSingleColor::GSpinChange() {
    ChannelSpinChange(kGreen);
}
void TDlgEditSingleColor::BSpinChange() {
    ChannelSpinChange(kBlue);
}

// Typed digits wait for the field to be left; a step of the arrows is taken
// at once.
void TDlgEditSingleColor::ChannelSpinChange(int channel) {
    if (SpinTyping)
        return;
    TakeChannelValue(channel, m_rgbSpins[channel]->Stepping());
}

// The field shows levels, so a step of one moves to the next level in its
// direction, whatever the depth; a typed value lands on the level that holds it.
void TDlgEditSingleColor::TakeChannelValue(int channel, bool stepped) {
    TSpinEdit& spin = *m_rgbSpins[channel];
    TScrollBar& scroll = *m_rgbScrolls[channel];
    const int bits = ChannelBits(channel);
    const int value = stepped ? NextLevel(spin.Tag(), spin.Value(), bits) : Level(spin.Value(), bits);
    ChannelOf(CurrentColor, channel) = value;
    spin.SetValueSilently(value);
    spin.SetTag(value);
    scroll.SetPositionSilently(value);
    scroll.SetTag(value);
    // The HSB controls follow, or the next hue, saturation or brightness change
    // would start from the colour before this one and take it back.
    UpdateDialogHSB();
    RefreshColor();
}

void TDlgEditSingleColor::RSpinKeyDown(TKey& key, TShiftState) {
    ChannelSpinKeyDown(key);
}
void TDlgEditSingleColor::GSpinKeyDown(TKey& key, TShiftState) {
    ChannelSpinKeyDown(key);
}
void TDlgEditSingleColor::BSpinKeyDown(TKey& key, TShiftState) {
    ChannelSpinKeyDown(key);
}

// The up and down keys step like the arrows; every other key may be typing.
void TDlgEditSingleColor::ChannelSpinKeyDown(TKey key) {
    if (key != kKeyUp && key != kKeyDown)
        SpinTyping = true;
}

void TDlgEditSingleColor::RSpinExit() {
    ChannelSpinExit(kRed);
}
void TDlgEditSingleColor::GSpinExit() {
    ChannelSpinExit(kGreen);
}
void TDlgEditSingleColor::BSpinExit() {
    ChannelSpinExit(kBlue);
}

void TDlgEditSingleColor::ChannelSpinExit(int channel) {
    SpinTyping = false;
    TakeChannelValue(channel, false);
}

// ---- Hue, saturation and brightness

void TDlgEditSingleColor::HueScrollChange() {
    ComponentScrollChange(kHue);
}
void TDlgEditSingleColor::SatScrollChange() {
    ComponentScrollChange(kSaturation);
}
void TDlgEditSingleColor::BrightScrollChange() {
    ComponentScrollChange(kBrightness);
}

// The moved bar gives its component, the spin edits the other two.
void TDlgEditSingleColor::ComponentScrollChange(int component) {
    int hsb[3];
    for (int k = kHue; k <= kBrightness; ++k)
        hsb[k] = k == component ? m_hsbScrolls[k]->Position() : m_hsbSpins[k]->Value();
    TRGBPalette::HSBToRGB(hsb[kHue], hsb[kSaturation], hsb[kBrightness], CurrentColor.Red, CurrentColor.Green,
                          CurrentColor.Blue);
    for (int c = kRed; c <= kBlue; ++c) {
        int& value = ChannelOf(CurrentColor, c);
        value = Level(value, ChannelBits(c));
    }
    m_hsbSpins[component]->SetValueSilently(m_hsbScrolls[component]->Position());
    UpdateDialogRGB();
    RefreshColor();
}

// Each of the three spin edits moves its own bar, whose change handling makes
// the colour; a value equal to the bar's position changes nothing.
void TDlgEditSingleColor::HueSpinChange(TSpinEdit& spin) {
    for (int k = kHue; k <= kBrightness; ++k)
        if (m_hsbSpins[k] == &spin)
            m_hsbScrolls[k]->SetPosition(spin.Value());
}

// ---- Web code and colour strip

// The field keeps what the user is typing; the colour follows each change and
// the other controls follow the colour.
void TDlgEditSingleColor::EditRGBChange() {
    ParseWebColor();
    m_webCodeTyping = true;
    ColorEntered();
    m_webCodeTyping = false;
}

// Left, the field shows the edited colour's code, completed and on the levels.
void TDlgEditSingleColor::EditRGBExit() {
    ParseWebColor();
    ColorEntered();
}

void TDlgEditSingleColor::ParseWebColor() {
    const uint32_t v = ParseWebColorCode(EditRGB.Text());
    CurrentColor.Red = Level(static_cast<int>(v >> 16 & 0xFF), WorkingPalette->RedBits);
    CurrentColor.Green = Level(static_cast<int>(v >> 8 & 0xFF), WorkingPalette->GreenBits);
    CurrentColor.Blue = Level(static_cast<int>(v & 0xFF), WorkingPalette->BlueBits);
}

void TDlgEditSingleColor::ColorEntered() {
    UpdateDialogRGB();
    UpdateDialogHSB();
    RefreshColor();
}

void TDlgEditSingleColor::PalImageMouseDown(TMouseButton button, TShiftState, int x, int y) {
    if (button == TMouseButton::Left)
        PickFromStrip(x, y);
}

void TDlgEditSingleColor::PalImageMouseMove(TShiftState shift, int x, int y) {
    if (shift.left)
        PickFromStrip(x, y);
}

// The strip's colour at the point, on the channel levels like every other input.
void TDlgEditSingleColor::PickFromStrip(int x, int y) {
    const int w = PalImage.Width();
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, PalImage.Height() - 1);
    TRGBPalette::HSBToRGB(x * 360 / (w - 1), std::min(4 * y, 99), std::max(99 - 2 * y, 0), CurrentColor.Red,
                          CurrentColor.Green, CurrentColor.Blue);
    for (int c = kRed; c <= kBlue; ++c) {
        int& value = ChannelOf(CurrentColor, c);
        value = Level(value, ChannelBits(c));
    }
    ColorEntered();
}

void TDlgEditSingleColor::PaintColorStrip() {
    TPixelImage& picture = PalImage.Picture();
    const int w = picture.Width();
    for (int y = 0; y < picture.Height(); ++y) {
        uint32_t* row = picture.Pixels() + static_cast<size_t>(y) * w;
        const int saturation = std::min(4 * y, 99);
        const int brightness = std::max(99 - 2 * y, 0);
        for (int x = 0; x < w; ++x) {
            int r = 0, g = 0, b = 0;
            TRGBPalette::HSBToRGB(x * 360 / std::max(w - 1, 1), saturation, brightness, r, g, b);
            row[x] = TPixelImage::PixelFromColor(static_cast<uint32_t>(r | g << 8 | b << 16));
        }
    }
    PalImage.Invalidate();
}

// ---- Range bars

// x * multiplier div width; the scroll bar limits it to its range.
void TDlgEditSingleColor::SetFromRange(TScrollBar& scroll, const TImage& range, int multiplier, int x) {
    scroll.SetPosition(x * multiplier / std::max(range.Width(), 1));
}

// The R, G and B bars give the level the bar shows under the pointer: the
// stepping rule of the scroll bar would move one level from the last position,
// which below 8 bits is not what the bar shows there. Past either end the
// pointer counts as the end.
void TDlgEditSingleColor::SetChannelFromRange(int channel, int x) {
    const int w = std::max(m_rgbRanges[channel]->Width(), 1);
    const int t = BarValue(255, w, std::clamp(x, 0, w));
    TScrollBar& scroll = *m_rgbScrolls[channel];
    scroll.SetPositionSilently(t);
    scroll.SetTag(t);
    SetChannelFromScroll(channel, Level(t, ChannelBits(channel)));
}

void TDlgEditSingleColor::ImageRedRangeMouseDown(TMouseButton, TShiftState, int x, int) {
    SetChannelFromRange(kRed, x);
}
void TDlgEditSingleColor::ImageRedRangeMouseMove(TShiftState shift, int x, int) {
    if (shift.left)
        SetChannelFromRange(kRed, x);
}
void TDlgEditSingleColor::ImageGreenRangeMouseDown(TMouseButton, TShiftState, int x, int) {
    SetChannelFromRange(kGreen, x);
}
void TDlgEditSingleColor::ImageGreenRangeMouseMove(TShiftState shift, int x, int) {
    if (shift.left)
        SetChannelFromRange(kGreen, x);
}
void TDlgEditSingleColor::ImageBlueRangeMouseDown(TMouseButton, TShiftState, int x, int) {
    SetChannelFromRange(kBlue, x);
}
void TDlgEditSingleColor::ImageBlueRangeMouseMove(TShiftState shift, int x, int) {
    if (shift.left)
        SetChannelFromRange(kBlue, x);
}
void TDlgEditSingleColor::ImageHueRangeMouseDown(TMouseButton, TShiftState, int x, int) {
    SetFromRange(HueScroll, ImageHueRange, 359, x);
}
void TDlgEditSingleColor::ImageHueRangeMouseMove(TShiftState shift, int x, int) {
    if (shift.left)
        SetFromRange(HueScroll, ImageHueRange, 359, x);
}
void TDlgEditSingleColor::ImageSatRangeMouseDown(TMouseButton, TShiftState, int x, int) {
    SetFromRange(SatScroll, ImageSatRange, 99, x);
}
void TDlgEditSingleColor::ImageSatRangeMouseMove(TShiftState shift, int x, int) {
    if (shift.left)
        SetFromRange(SatScroll, ImageSatRange, 99, x);
}
void TDlgEditSingleColor::ImageBrightRangeMouseDown(TMouseButton, TShiftState, int x, int) {
    SetFromRange(BrightScroll, ImageBrightRange, 99, x);
}
void TDlgEditSingleColor::ImageBrightRangeMouseMove(TShiftState shift, int x, int) {
    if (shift.left)
        SetFromRange(BrightScroll, ImageBrightRange, 99, x);
}

// ---- Showing the colour

void TDlgEditSingleColor::UpdateDialogHSB() {
    int hsb[3];
    TRGBPalette::RGBToHSB(CurrentColor.Red, CurrentColor.Green, CurrentColor.Blue, hsb[kHue],
                          hsb[kSaturation], hsb[kBrightness]);
    for (int k = kHue; k <= kBrightness; ++k) {
        m_hsbSpins[k]->SetValueSilently(hsb[k]);
        m_hsbScrolls[k]->SetPositionSilently(hsb[k]);
    }
}

void TDlgEditSingleColor::UpdateDialogRGB() {
    for (int c = kRed; c <= kBlue; ++c) {
        const int value = ChannelOf(CurrentColor, c);
        m_rgbSpins[c]->SetValueSilently(value);
        m_rgbSpins[c]->SetTag(value);
        m_rgbScrolls[c]->SetPositionSilently(value);
        m_rgbScrolls[c]->SetTag(value);
    }
}

// Hidden, the dialog has nothing to show and nothing to write.
void TDlgEditSingleColor::RefreshColor() {
    if (!Visible())
        return;
    if (!m_webCodeTyping)
        EditRGB.SetTextSilently(BytesToHex(Packed(CurrentColor), 3));
    ShapeNewColor.SetBrushColor(Packed(CurrentColor));
    DrawRanges();
    Timer1.SetEnabled(true);
}

// Each bar fills its first row and copies it down.
void TDlgEditSingleColor::DrawRanges() {
    for (int c = kRed; c <= kBlue; ++c) {
        TPixelImage& picture = m_rgbRanges[c]->Picture();
        const int w = picture.Width();
        const int bits = ChannelBits(c);
        for (int x = 0; x < w; ++x) {
            TColorRGB color = CurrentColor;
            ChannelOf(color, c) = Level(BarValue(255, w, x), bits);
            picture.Pixels()[x] = TPixelImage::PixelFromColor(Packed(color));
        }
        CopyFirstRow(picture);
        m_rgbRanges[c]->Invalidate();
    }
    for (int k = kHue; k <= kBrightness; ++k) {
        TPixelImage& picture = m_hsbRanges[k]->Picture();
        const int w = picture.Width();
        for (int x = 0; x < w; ++x) {
            int hsb[3] = {HueSpin.Value(), SatSpin.Value(), BrightSpin.Value()};
            hsb[k] = BarValue(kComponentMax[k], w, x);
            TColorRGB color;
            TRGBPalette::HSBToRGB(hsb[kHue], hsb[kSaturation], hsb[kBrightness], color.Red, color.Green,
                                  color.Blue);
            picture.Pixels()[x] = TPixelImage::PixelFromColor(Packed(color));
        }
        CopyFirstRow(picture);
        m_hsbRanges[k]->Invalidate();
    }
}
