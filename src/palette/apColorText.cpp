/*
 * Reads and writes colour text, packing each colour as red | green << 8 | blue << 16.
 * ParseColorText trims the input, then tries '#'-hex, "rgb(...)", bare hex and a bare decimal
 * triple in turn. FormatColorText writes the same packing back as "#RRGGBB" in uppercase.
 * QuotedExcerpt gives a short, printable quote of outside text. The helpers treat space, tab, CR
 * and LF alike as blanks.
 */
#include "palette/apColorText.h"

#include <cctype>

#include "palette/apRGBPalette.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Trimmed(const std::string& text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// Exactly six hex digits, red first as written on the web.
bool ParseHex(const std::string& digits, uint32_t& color) {
    if (digits.size() != 6)
        return false;
    uint32_t channels[3] = {0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        const int d = HexDigitValue(digits[static_cast<size_t>(i)]);
        if (d < 0)
            return false;
        // Each pair of digits fills one channel; "1A2B3C" gives 26, 43 and 60, so color = 26 | 43
        // << 8 | 60 << 16.
        channels[i / 2] = channels[i / 2] * 16 + static_cast<uint32_t>(d);
    }
    color = channels[0] | channels[1] << 8 | channels[2] << 16;
    return true;
}

// Three decimal numbers 0..255 separated by commas, blanks allowed around
// each; at most three digits a number, so a long run cannot overflow.
bool ParseTriple(const std::string& text, uint32_t& color) {
    uint32_t channels[3] = {0, 0, 0};
    size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        while (pos < text.size() && IsBlank(text[pos]))
            ++pos;
        size_t digits = 0;
        uint32_t value = 0;
        // Reading stops after a fourth digit, which the next check rejects, so value stays below
        // 10000; "007" passes but "0007" fails.
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) && digits < 4) {
            value = value * 10 + static_cast<uint32_t>(text[pos] - '0');
            ++pos;
            ++digits;
        }
        if (digits == 0 || digits > 3 || value > 255)
            return false;
        channels[i] = value;
        while (pos < text.size() && IsBlank(text[pos]))
            ++pos;
        if (i < 2) {
            if (pos >= text.size() || text[pos] != ',')
                return false;
            ++pos;
        }
    }
    // Anything after the third number fails the parse, as in "1,2,3,4".
    if (pos != text.size())
        return false;
    color = channels[0] | channels[1] << 8 | channels[2] << 16;
    return true;
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        // Only the text is lowered, so the prefix must be given in lowercase; "RGB(" and "Rgb("
        // both match.
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

} // namespace

// A text that fits more than one form ("123,4,5" is no hex) is read by the
// first form it fits: hex with '#', "rgb(...)", six hex digits, then the bare
// triple.
bool ParseColorText(const std::string& text, uint32_t& color) {
    const std::string t = Trimmed(text);
    if (t.empty())
        return false;
    if (t[0] == '#')
        return ParseHex(t.substr(1), color);
    // Once the text starts with "rgb", the parse succeeds or fails here, with no fallback to the
    // other forms.
    if (StartsWithNoCase(t, "rgb")) {
        std::string rest = Trimmed(t.substr(3));
        if (rest.size() < 2 || rest.front() != '(' || rest.back() != ')')
            return false;
        return ParseTriple(rest.substr(1, rest.size() - 2), color);
    }
    // "123,45" is six characters, but the comma fails the hex parse, so it falls through to the
    // triple parse.
    if (ParseHex(t, color))
        return true;
    return ParseTriple(t, color);
}

std::string FormatColorText(uint32_t color) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (int channel = 0; channel < 3; ++channel) {
        // Channel 0 is the low byte, so red is written first.
        const uint32_t value = (color >> (channel * 8)) & 0xFF;
        text += kDigits[value >> 4];
        text += kDigits[value & 0xF];
    }
    return text;
}

std::string QuotedExcerpt(std::string_view text) {
    std::string out = "'";
    for (size_t i = 0; i < text.size() && i < 24; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    // The marker shows that the text was cut at 24 characters.
    if (text.size() > 24)
        out += "...";
    return out + "'";
}
