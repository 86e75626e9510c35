#include "editor/apDlgModifyColorChannel.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kMinBits = 2;
constexpr int kMaxBits = 8;

// The colour depths of known hardware. Each takes the one of the two ways of
// widening a channel to eight bits that comes closer to what its hardware
// puts out: all of these reach full brightness at their top level, which the
// stretched levels do and the shifted ones (7/8 of full at three bits) do
// not. At eight bits both ways are the same, and stretch stays off as for a
// new palette.
struct TChannelPreset {
    const char* name;
    int red;
    int green;
    int blue;
    bool stretch;
};

constexpr TChannelPreset kPresets[] = {
    {"Master System / EGA (2-2-2)", 2, 2, 2, true},
    {"Mega Drive / Atari ST (3-3-3)", 3, 3, 3, true},
    {"3-3-2 (8-bit color)", 3, 3, 2, true},
    {"Amiga / Atari STE / Game Gear (4-4-4)", 4, 4, 4, true},
    {"SNES / GBA (5-5-5)", 5, 5, 5, true},
    {"16-bit (5-6-5)", 5, 6, 5, true},
    {"VGA (6-6-6)", 6, 6, 6, true},
    {"True color (8-8-8)", 8, 8, 8, false},
};

// The preset whose levels the four values give, or -1; at eight bits a
// channel's levels are the same stretched or not.
int MatchingPreset(int red, int green, int blue, bool stretch) {
    const bool full = red == kMaxBits && green == kMaxBits && blue == kMaxBits;
    for (int i = 0; i < static_cast<int>(std::size(kPresets)); ++i) {
        const TChannelPreset& p = kPresets[i];
        if (p.red == red && p.green == green && p.blue == blue && (full || p.stretch == stretch))
            return i;
    }
    return -1;
}

void PlaceLabel(TLabel& label, int left, int top, const char* text) {
    label.SetBounds(left, top, 0, 0);
    label.SetCaption(text);
}

void PlaceSpin(TSpinEdit& spin, int left, int top) {
    spin.SetBounds(left, top, 48, 22);
    spin.SetRange(kMinBits, kMaxBits);
    spin.SetMaxLength(1);
    spin.SetValueSilently(kMaxBits);
}

void PlaceButton(TButton& button, int left, const char* caption, TModalResult result) {
    button.SetBounds(left, 137, 58, 21);
    button.SetCaption(caption);
    button.SetModalResult(result);
}

// A field's text as a bit count: a whole number limited to 2..8, and the
// fewest bits when the text is no number at all (empty, a sign alone).
int BitsOf(const TSpinEdit& spin) {
    const std::string& text = spin.Text();
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || std::isspace(static_cast<unsigned char>(text[0])))
        return kMinBits;
    return static_cast<int>(std::clamp<long>(value, kMinBits, kMaxBits));
}

} // namespace

TDlgModifyColorChannel::TDlgModifyColorChannel(TForm* owner) : TBaseForm(owner) {
    SetName("DlgModifyColorChannel");
    SetCaption("Modify color channels");
    SetBorderStyle(TBorderStyle::Dialog);
    SetPosition(TFormPosition::OwnerFormCenter);
    SetClientSize(273, 192);

    Label18.SetAutoSize(false);
    Label18.SetBounds(5, 9, 260, 13);
    Label18.SetCaption("Select the number of bits (2-8) used for each channel:");
    PlaceLabel(Label19, 22, 30, "Red:");
    PlaceLabel(Label20, 22, 55, "Green:");
    PlaceLabel(Label21, 22, 80, "Blue:");
    PlaceSpin(RedBitSpin, 58, 27);
    PlaceSpin(GreenBitSpin, 58, 52);
    PlaceSpin(BlueBitSpin, 58, 77);
    CheckBoxStretchChannels.SetBounds(22, 105, 273, 17);
    CheckBoxStretchChannels.SetCaption("Always stretch channel values to 0..255 range");
    Bevel1.SetBounds(6, 129, 261, 5);
    Bevel1.SetShape(TBevelShape::TopLine);
    PlaceButton(BtnOk, 150, "OK", TModalResult::Ok);
    BtnOk.SetDefault(true);
    PlaceButton(BtnCancel, 210, "Cancel", TModalResult::Cancel);
    BtnCancel.SetCancel(true);

    // The preset row lies below the buttons, so that the controls above keep
    // the places users know.
    PlaceLabel(LabelPreset, 22, 170, "Preset:");
    ComboBoxPreset.SetBounds(64, 166, 203, 21);
    std::vector<std::string> names;
    for (const TChannelPreset& p : kPresets)
        names.emplace_back(p.name);
    ComboBoxPreset.SetItems(std::move(names));
    ComboBoxPreset.SetHint("Fills in the channel depth of a known system");
    ComboBoxPreset.OnChange = [this] { ComboBoxPresetChange(); };
    for (TSpinEdit* spin : {&RedBitSpin, &GreenBitSpin, &BlueBitSpin})
        spin->OnChange = [this] { ChannelsChange(); };
    CheckBoxStretchChannels.OnClick = [this] { ChannelsChange(); };
    ChannelsChange();
}

// A chosen preset is set into the fields as if typed there, and stays chosen
// while they are filled.
void TDlgModifyColorChannel::ComboBoxPresetChange() {
    const int index = ComboBoxPreset.ItemIndex();
    if (index < 0)
        return;
    const TChannelPreset& p = kPresets[index];
    m_applyingPreset = true;
    RedBitSpin.SetValue(p.red);
    GreenBitSpin.SetValue(p.green);
    BlueBitSpin.SetValue(p.blue);
    CheckBoxStretchChannels.SetChecked(p.stretch);
    m_applyingPreset = false;
}

// The list shows the preset that the fields hold, read as OK would read them,
// and no preset once they hold another depth.
void TDlgModifyColorChannel::ChannelsChange() {
    if (m_applyingPreset)
        return;
    ComboBoxPreset.SetItemIndex(MatchingPreset(BitsOf(RedBitSpin), BitsOf(GreenBitSpin), BitsOf(BlueBitSpin),
                                               CheckBoxStretchChannels.Checked()));
}

// The fields limit what is set into them; what comes back is read from their
// text and limited again, as the user may leave a field empty or type past
// its range before pressing OK.
TModalResult EditColorChannels(TDlgModifyColorChannel& dialog, int& redBits, int& greenBits, int& blueBits,
                               bool& stretch) {
    dialog.RedBitSpin.SetValue(redBits);
    dialog.GreenBitSpin.SetValue(greenBits);
    dialog.BlueBitSpin.SetValue(blueBits);
    dialog.CheckBoxStretchChannels.SetChecked(stretch);
    const TModalResult result = dialog.ShowModal();
    if (result == TModalResult::Ok) {
        redBits = BitsOf(dialog.RedBitSpin);
        greenBits = BitsOf(dialog.GreenBitSpin);
        blueBits = BitsOf(dialog.BlueBitSpin);
        stretch = dialog.CheckBoxStretchChannels.Checked();
    }
    return result;
}
