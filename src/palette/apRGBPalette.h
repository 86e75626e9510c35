#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

// For each palette position, the index whose colour now stands there, or -1.
using IndexMap = std::array<int32_t, 256>;
using SelectionFlags = std::array<bool, 256>;
using UsageCounts = std::array<int32_t, 256>;

constexpr int kPaletteEntries = 256;
constexpr int kPaletteBytes = 1024;

// The top N bits of a byte set, for N = 0..8.
extern const uint8_t ChannelMask[9];

// The last two sort by how colours look: perceived lightness (OKLab with the
// toe correction) and perceived hue (OkLCH), both keeping equal keys in order.
enum class SortKind {
    skBrightness = 0,
    skHue = 1,
    skSaturation = 2,
    skColor = 3,
    skPopularity = 4,
    skLightness = 5,
    skPerceptualHue = 6
};

// One 256-colour palette: 1024 bytes of red, green, blue, flags, plus the
// colour depth per channel that single-colour writes quantise to. An index
// outside 0..255 is ignored by writers and reads as black.
class TRGBPalette {
public:
    TRGBPalette();
    virtual ~TRGBPalette() = default;

    uint8_t* Entries() { return m_entries; }
    const uint8_t* Entries() const { return m_entries; }

    void SetPalette(const uint8_t* entries);
    uint32_t GetColor(int index) const;
    uint32_t GetWebColor(int index) const;
    void GetRGB(int index, int& r, int& g, int& b) const;
    void SetRGB(int index, int r, int g, int b);
    void SetColor(int index, uint32_t color);

    void GetHSB(int index, int& hue, int& saturation, int& brightness) const;
    void SetHSB(int index, int hue, int saturation, int brightness);

    // Range operations.
    void RampRGB(int first, int count);
    void RampHSB(int first, int count);
    void RampOklab(int first, int count);
    void FlipRange(int first, int last, IndexMap& map);
    void FlipSelection(const SelectionFlags& flags, int columns, IndexMap& map);
    void GrayColors(const SelectionFlags& flags);
    void InvertColors(const SelectionFlags& flags);
    void FillColors(const SelectionFlags& flags, int r, int g, int b);
    void SetDefaultPalette();
    void SortColors(int first, int last, SelectionFlags selection, SortKind kind, UsageCounts counts,
                    IndexMap& map);

    // Colour models (class-level).
    static void RGBToHSB(int r, int g, int b, int& hue, int& saturation, int& brightness);
    static void HSBToRGB(int hue, int saturation, int brightness, int& r, int& g, int& b);
    static int GrayValue(int r, int g, int b);
    static int BrightnessChannel(int c, int k);
    static int ContrastChannel(int c, int k);

    // Perceptual colour: OKLab from 8-bit sRGB, and OkLCH (lightness, chroma,
    // hue in degrees). The way back rounds each channel to the nearest byte.
    static void RGBToOklab(int r, int g, int b, double& L, double& a, double& bb);
    static void OklabToRGB(double L, double a, double bb, int& r, int& g, int& b);
    static void RGBToOklch(int r, int g, int b, double& L, double& chroma, double& hue);
    static void OklchToRGB(double L, double chroma, double hue, int& r, int& g, int& b);
    // The lightness estimate with the published toe correction: closer to how
    // light a colour looks near black than the plain L. Inline, as every
    // function that returns a double: the 32-bit calling convention would
    // return it through the x87 unit.
    static double ToeLightness(double L) {
        constexpr double k1 = 0.206, k2 = 0.03, k3 = (1.0 + k1) / (1.0 + k2);
        const double x = k3 * L - k1;
        return 0.5 * (x + std::sqrt(x * x + 4.0 * k2 * k3 * L));
    }

    // Channel depth (class-level).
    static int StretchChannel(int value, int bits);
    static int QuantizeChannel(int value, uint8_t mask, bool stretch);
    static void ApplyChannelDepth(uint8_t* entries, int redBits, int greenBits, int blueBits, bool stretch);
    // The nearest valid channel depth (2..8) to a bit count.
    static int ClampChannelBits(int bits);
    // The mask of a bit count: 0 counts as 1, above 8 as 8.
    static uint8_t MaskForBits(int bits);

    int RedBits = 8;
    int GreenBits = 8;
    int BlueBits = 8;
    bool StretchRgbChannels = false;

    // Where the pixels of each loaded entry now go (loaded index -> current
    // index), or -1 where the remap decides by colour. Set by the commands
    // that move pixels on purpose (merging, packing) and carried along by
    // every later reordering.
    IndexMap Redirects;

private:
    static bool IsValidIndex(int index) { return index >= 0 && index < kPaletteEntries; }

    uint8_t m_entries[kPaletteBytes];
};

// The channel value (stretched to 0..255) that a control moved from the previous
// position to a new one (both 0..255) stands for at a depth of the given bits.
int StepChannelValue(int previous, int position, int bits);

// The value of a hexadecimal digit of either letter case, or -1.
int HexDigitValue(char c);

// 2n upper-case hex digits of the n low bytes of x, least significant byte first.
std::string BytesToHex(uint32_t x, int n);

// The colour a typed web code stands for, as red << 16 | green << 8 | blue.
uint32_t ParseWebColorCode(const std::string& text);

// Sets the x87 precision control to a 64-bit significand; the colour arithmetic
// depends on it. Call at program start and in any thread that computes colours.
void ForceExtendedPrecision();

// The palette every edit of the plugin works on.
extern TRGBPalette* WorkingPalette;

// Makes a palette the working palette for its lifetime and puts the previous
// one back when it goes; scopes nest.
class TScopedWorkingPalette {
public:
    explicit TScopedWorkingPalette(TRGBPalette& palette);
    ~TScopedWorkingPalette();
    TScopedWorkingPalette(const TScopedWorkingPalette&) = delete;
    TScopedWorkingPalette& operator=(const TScopedWorkingPalette&) = delete;

private:
    TRGBPalette* m_previous;
};
