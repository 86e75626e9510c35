/*
 * Declares the single-colour dialog: public controls laid out in rows of caption, spin edit,
 * scroll bar and range bar, plus the event handlers bound to them. The private enums index
 * three-element arrays of pointers to those controls, so one routine per kind of control serves
 * all three rows of RGB or HSB. CurrentColor carries the edit from handler to handler; the update
 * helpers copy it into the controls without firing their change events.
 */
#pragma once

#include <array>

#include "ui/suButtons.h"
#include "ui/suEdits.h"
#include "ui/suForm.h"
#include "ui/suScrollBar.h"
#include "ui/suStdControls.h"
#include "ui/suTimer.h"

// The modal dialog "Edit single Color": edits one entry of WorkingPalette in
// RGB, in HSB, by a colour strip or by a web code. Every input lands on the
// channel levels of the palette's bit depths; the edited colour is written into
// the entry right after the handler of a change (a burst of changes gives one
// write), and each write starts the preview timer that the caller hands in.
// Cancel, Esc and the close box put the entry's colour from before the dialog
// back. The caller sets EditIndex before ShowModal and records the history
// step after OK.
class TDlgEditSingleColor : public TForm {
public:
    // The timer is held by reference, so it must outlive the dialog; the constructor lays out,
    // binds events and paints the strip before returning.
    TDlgEditSingleColor(TForm* owner, TTimer& updateTimer);

    // Compared member by member; Timer1Timer writes only when the entry's stored colour differs
    // from CurrentColor.
    struct TColorRGB {
        int Red = 0;
        int Green = 0;
        int Blue = 0;
        bool operator==(const TColorRGB& other) const {
            return Red == other.Red && Green == other.Green && Blue == other.Blue;
        }
        bool operator!=(const TColorRGB& other) const { return !(*this == other); }
    };

    // Read when the dialog is shown, so it must be set before ShowModal.
    int EditIndex = 0;
    // Read from the entry when shown, unleveled, and written back by the cancel path.
    TColorRGB OldColor;
    // Every input path puts each channel onto its palette level before storing it here.
    TColorRGB CurrentColor;
    // Set to CurrentColor by FormShow, WriteColor and Timer1Timer.
    TColorRGB WrittenColor;
    // True after a non-arrow key in an RGB spin edit; change events are then ignored until the
    // field is left or OK is pressed.
    bool SpinTyping = false;

    TLabel lblRed{this};
    // Each RGB spin's Tag holds its last level, the start point for an arrow step; each RGB scroll
    // bar's Tag holds its last position for the stepping rule.
    TSpinEdit RSpin{this};
    TScrollBar RScroll{this};
    TImage ImageRedRange{this};
    TLabel LabelRedChannelBits{this};
    TLabel lblGreen{this};
    TSpinEdit GSpin{this};
    TScrollBar GScroll{this};
    TImage ImageGreenRange{this};
    TLabel LabelGreenChannelBits{this};
    TLabel lblBlue{this};
    TSpinEdit BSpin{this};
    TScrollBar BScroll{this};
    TImage ImageBlueRange{this};
    TLabel LabelBlueChannelBits{this};
    TBevel CBevel{this};
    TShape ShapeNewColor{this};
    TShape ShapeOldColor{this};

    TLabel lblHue{this};
    TSpinEdit HueSpin{this};
    TScrollBar HueScroll{this};
    TImage ImageHueRange{this};
    TLabel lblSat{this};
    TSpinEdit SatSpin{this};
    TScrollBar SatScroll{this};
    TImage ImageSatRange{this};
    TLabel lblBright{this};
    TSpinEdit BrightSpin{this};
    TScrollBar BrightScroll{this};
    TImage ImageBrightRange{this};
    TLabel lblIndex{this};
    TLabel ColLabel{this};

    // Hue runs across its width, saturation rises and brightness falls down its height.
    TImage PalImage{this};
    TLabel lblWeb{this};
    TEdit EditRGB{this};
    TButton OKBtn{this};
    TButton CancelBtn{this};

    // Interval zero: RefreshColor enables it after each change, so several changes before it fires
    // give one write.
    TTimer Timer1{*this};

    void FormCreate();
    void FormShow();
    void FormKeyDown(TKey& key, TShiftState shift);
    void FormClose(TCloseAction& action);
    void OKBtnClick();
    void CancelBtnClick();
    void Timer1Timer();
    void RScrollChange();
    void GScrollChange();
    void BScrollChange();
    void RSpinChange();
    void GSpinChange();
    void BSpinChange();
    void RSpinKeyDown(TKey& key, TShiftState shift);
    void GSpinKeyDown(TKey& key, TShiftState shift);
    void BSpinKeyDown(TKey& key, TShiftState shift);
    void RSpinExit();
    void GSpinExit();
    void BSpinExit();
    void HueScrollChange();
    void SatScrollChange();
    void BrightScrollChange();
    void HueSpinChange(TSpinEdit& spin);
    void EditRGBChange();
    void EditRGBExit();
    void PalImageMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void PalImageMouseMove(TShiftState shift, int x, int y);
    void ImageRedRangeMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void ImageRedRangeMouseMove(TShiftState shift, int x, int y);
    void ImageGreenRangeMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void ImageGreenRangeMouseMove(TShiftState shift, int x, int y);
    void ImageBlueRangeMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void ImageBlueRangeMouseMove(TShiftState shift, int x, int y);
    void ImageHueRangeMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void ImageHueRangeMouseMove(TShiftState shift, int x, int y);
    void ImageSatRangeMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void ImageSatRangeMouseMove(TShiftState shift, int x, int y);
    void ImageBrightRangeMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void ImageBrightRangeMouseMove(TShiftState shift, int x, int y);

    // Does nothing while the dialog is hidden.
    void RefreshColor();
    void WriteColor();
    void ParseWebColor();
    void PaintColorStrip();
    void UpdateDialogHSB();
    void UpdateDialogRGB();

private:
    // The values index the pointer arrays below, so the arrays must keep red, green, blue and hue,
    // saturation, brightness order.
    enum TChannel { kRed = 0, kGreen = 1, kBlue = 2 };
    enum TComponent { kHue = 0, kSaturation = 1, kBrightness = 2 };

    void LayOut();
    void BindEvents();
    int& ChannelOf(TColorRGB& color, int channel) const;
    int ChannelBits(int channel) const;
    void ChannelScrollChange(int channel);
    void SetChannelFromScroll(int channel, int value);
    void ChannelSpinChange(int channel);
    void ChannelSpinKeyDown(TKey key);
    void ChannelSpinExit(int channel);
    void TakeChannelValue(int channel, bool stepped);
    void ComponentScrollChange(int component);
    void SetFromRange(TScrollBar& scroll, const TImage& range, int multiplier, int x);
    void SetChannelFromRange(int channel, int x);
    void PickFromStrip(int x, int y);
    void ColorEntered();
    void DrawRanges();

    // Enabled on each write, and by cancel when a project is open.
    TTimer& m_updateTimer;
    // Set by CancelBtnClick and cleared on show, so a close after Cancel does not restore the old
    // colour a second time.
    bool m_cancelHandled = false;
    // While true, RefreshColor leaves the web code field's text as the user typed it.
    bool m_webCodeTyping = false;
    std::array<TSpinEdit*, 3> m_rgbSpins{&RSpin, &GSpin, &BSpin};
    std::array<TScrollBar*, 3> m_rgbScrolls{&RScroll, &GScroll, &BScroll};
    std::array<TImage*, 3> m_rgbRanges{&ImageRedRange, &ImageGreenRange, &ImageBlueRange};
    // Captions show 1 << bits, the number of levels, set when the dialog is shown.
    std::array<TLabel*, 3> m_rgbBits{&LabelRedChannelBits, &LabelGreenChannelBits, &LabelBlueChannelBits};
    std::array<TSpinEdit*, 3> m_hsbSpins{&HueSpin, &SatSpin, &BrightSpin};
    std::array<TScrollBar*, 3> m_hsbScrolls{&HueScroll, &SatScroll, &BrightScroll};
    std::array<TImage*, 3> m_hsbRanges{&ImageHueRange, &ImageSatRange, &ImageBrightRange};
};
