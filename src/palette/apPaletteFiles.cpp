#include "palette/apPaletteFiles.h"

#include "palette/apColorText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "palette/apColorCycleText.h"
#include "palette/apRGBPalette.h"

namespace {

constexpr size_t kAdobeTableBytes = 768;
constexpr size_t kAdobeTableWithCountBytes = 772;
constexpr uint16_t kLogPaletteVersion = 0x0300;
constexpr uint16_t kNoTransparentIndex = 0xFFFF;

using Lines = std::vector<std::string_view>;

uint32_t Rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}

uint16_t ReadLe16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t ReadLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t ReadBe16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

void PutLe16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}
void PutText(std::vector<uint8_t>& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

bool StartsWith(const uint8_t* data, size_t size, std::string_view prefix) {
    return size >= prefix.size() && std::memcmp(data, prefix.data(), prefix.size()) == 0;
}

// Text written by some editors starts with a UTF-8 byte order mark; it is not
// part of the signature.
size_t TextStart(const uint8_t* data, size_t size) {
    return StartsWith(data, size, "\xEF\xBB\xBF") ? 3 : 0;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (IsBlank(s.front()) || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Lines end with LF or CRLF; the CR stays and is trimmed by the readers.
Lines SplitLines(std::string_view text) {
    Lines lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        if (i > start)
            tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

std::string LineError(const char* format, size_t lineIndex, const std::string& what) {
    return std::string(format) + " line " + std::to_string(lineIndex + 1) + ": " + what;
}

enum class NumberResult { nrOk, nrNotNumber, nrOutOfRange };

// A decimal integer in min..max. Signs and long digit runs parse far enough to
// say "out of range" rather than "not a number".
NumberResult ParseNumber(std::string_view token, long min, long max, long& value) {
    bool negative = false;
    if (!token.empty() && (token.front() == '-' || token.front() == '+')) {
        negative = token.front() == '-';
        token.remove_prefix(1);
    }
    if (token.empty())
        return NumberResult::nrNotNumber;
    long v = 0;
    for (char c : token) {
        if (c < '0' || c > '9')
            return NumberResult::nrNotNumber;
        v = std::min(v * 10 + (c - '0'), 100000000L);
    }
    value = negative ? -v : v;
    return (value < min || value > max) ? NumberResult::nrOutOfRange : NumberResult::nrOk;
}

// Reads "R G B" from the first three tokens; extra tokens are the caller's
// business. Returns an error text, empty on success.
std::string ParseRgb(const std::vector<std::string_view>& tokens, std::string_view line, uint32_t& color) {
    if (tokens.size() < 3)
        return "expected three values 0..255, found " + QuotedExcerpt(line);
    long c[3];
    for (int i = 0; i < 3; ++i) {
        const NumberResult r = ParseNumber(tokens[i], 0, 255, c[i]);
        if (r == NumberResult::nrNotNumber)
            return QuotedExcerpt(tokens[i]) + " is not a number 0..255";
        if (r == NumberResult::nrOutOfRange)
            return std::string(tokens[i]) + " is out of range 0..255";
    }
    color = Rgb(static_cast<int>(c[0]), static_cast<int>(c[1]), static_cast<int>(c[2]));
    return {};
}

// "RRGGBB" or "AARRGGBB" (alpha dropped), with an optional '#'. Returns the
// digit count (6 or 8), or 0 when the text is no such colour.
int ParseHexColor(std::string_view s, uint32_t& color) {
    if (!s.empty() && s.front() == '#')
        s.remove_prefix(1);
    if (s.size() != 6 && s.size() != 8)
        return 0;
    uint32_t v = 0;
    for (char c : s) {
        const int d = HexDigitValue(c);
        if (d < 0)
            return 0;
        v = (v << 4) | static_cast<uint32_t>(d);
    }
    color = Rgb((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    return static_cast<int>(s.size());
}

std::string ColorsText(long count) {
    return std::to_string(count) + (count == 1 ? " color" : " colors");
}

void AddColor(TPaletteFileContent& content, uint32_t color) {
    if (content.Colors.size() < static_cast<size_t>(kMaxPaletteFileColors))
        content.Colors.push_back(color);
    ++content.FileColorCount;
}

TPaletteFileContent Failed(PaletteFileFormat format, std::string error) {
    TPaletteFileContent content;
    content.Format = format;
    content.Error = std::move(error);
    return content;
}

std::string_view TextOf(const uint8_t* data, size_t size) {
    const size_t start = TextStart(data, size);
    return {reinterpret_cast<const char*>(data) + start, size - start};
}

// The header lines are fixed; the count must match the colour lines exactly,
// since a mismatch means the file was cut short or edited by hand wrongly.
// Blank lines at the end are tolerated.
TPaletteFileContent ReadJasc(const uint8_t* data, size_t size) {
    const char* kName = "JASC-PAL";
    const Lines lines = SplitLines(TextOf(data, size));
    if (lines.empty() || Trim(lines[0]) != "JASC-PAL")
        return Failed(PaletteFileFormat::pfJascPal, "The file does not start with JASC-PAL.");
    if (lines.size() < 3)
        return Failed(PaletteFileFormat::pfJascPal, "The JASC-PAL file ends before its color count.");
    if (Trim(lines[1]) != "0100")
        return Failed(PaletteFileFormat::pfJascPal,
                      LineError(kName, 1, "version " + QuotedExcerpt(Trim(lines[1])) + ", expected 0100"));
    long declared = 0;
    const NumberResult countResult = ParseNumber(Trim(lines[2]), 1, 100000000L, declared);
    if (countResult == NumberResult::nrNotNumber)
        return Failed(PaletteFileFormat::pfJascPal,
                      LineError(kName, 2, "color count " + QuotedExcerpt(Trim(lines[2])) + " is not a number"));
    if (countResult == NumberResult::nrOutOfRange)
        return Failed(PaletteFileFormat::pfJascPal,
                      LineError(kName, 2, "color count " + std::string(Trim(lines[2])) + " is not positive"));
    size_t last = lines.size();
    while (last > 3 && Trim(lines[last - 1]).empty())
        --last;
    TPaletteFileContent content;
    content.Format = PaletteFileFormat::pfJascPal;
    for (size_t i = 3; i < last; ++i) {
        const std::string_view line = Trim(lines[i]);
        const auto tokens = Tokens(line);
        uint32_t color = 0;
        std::string error = ParseRgb(tokens, line, color);
        if (error.empty() && tokens.size() != 3)
            error = "expected three values 0..255, found " + QuotedExcerpt(line);
        if (!error.empty())
            return Failed(PaletteFileFormat::pfJascPal, LineError(kName, i, error));
        AddColor(content, color);
    }
    if (content.FileColorCount != declared)
        return Failed(PaletteFileFormat::pfJascPal, "The JASC-PAL file declares " + ColorsText(declared) +
                                                        " but holds " +
                                                        std::to_string(content.FileColorCount) + ".");
    return content;
}

// A comment line that carries the tag is a cycle; a line that cannot be
// read, or a cycle that clashes with one read before (an entry in both, a
// seventeenth), is skipped and named, and the palette still loads. Other
// comments are the file's own business.
void ReadGimpCycleLine(std::string_view line, size_t lineIndex, TPaletteFileContent& content) {
    std::string_view rest = Trim(line.substr(1));
    const std::string_view tag = kGimpCycleTag;
    if (rest.substr(0, tag.size()) != tag)
        return;
    ++content.CycleLineCount;
    TColorCycle cycle;
    std::string problem = ParseColorCycle(rest.substr(tag.size()), cycle);
    if (problem.empty())
        problem = content.Cycles.Add(cycle);
    if (!problem.empty())
        content.CycleProblems.push_back(LineError("GIMP palette", lineIndex, problem));
}

// Name and Columns are header lines only (right after the signature); later
// lines are comments, blank or colours with an optional name after the values.
TPaletteFileContent ReadGimp(const uint8_t* data, size_t size) {
    const char* kName = "GIMP palette";
    const Lines lines = SplitLines(TextOf(data, size));
    if (lines.empty() || Trim(lines[0]) != "GIMP Palette")
        return Failed(PaletteFileFormat::pfGimp, "The file does not start with GIMP Palette.");
    size_t i = 1;
    if (i < lines.size() && Trim(lines[i]).substr(0, 5) == "Name:")
        ++i;
    if (i < lines.size() && Trim(lines[i]).substr(0, 8) == "Columns:") {
        const std::string_view value = Trim(Trim(lines[i]).substr(8));
        long columns = 0;
        if (ParseNumber(value, 0, 256, columns) != NumberResult::nrOk)
            return Failed(PaletteFileFormat::pfGimp,
                          LineError(kName, i, "column count " + QuotedExcerpt(value) + " is not a number 0..256"));
        ++i;
    }
    TPaletteFileContent content;
    content.Format = PaletteFileFormat::pfGimp;
    for (; i < lines.size(); ++i) {
        const std::string_view line = Trim(lines[i]);
        if (!line.empty() && line.front() == '#')
            ReadGimpCycleLine(line, i, content);
        if (line.empty() || line.front() == '#')
            continue;
        uint32_t color = 0;
        const std::string error = ParseRgb(Tokens(line), line, color);
        if (!error.empty())
            return Failed(PaletteFileFormat::pfGimp, LineError(kName, i, error));
        AddColor(content, color);
    }
    if (content.FileColorCount == 0)
        return Failed(PaletteFileFormat::pfGimp, "The GIMP palette holds no colors.");
    return content;
}

// Both hex formats share one reader: Paint.NET lines may carry an alpha byte
// and ';' comments, plain lists hold six digits a line.
TPaletteFileContent ReadHexLines(PaletteFileFormat format, const uint8_t* data, size_t size) {
    const bool paintNet = format == PaletteFileFormat::pfPaintNet;
    const char* kName = paintNet ? "Paint.NET palette" : "Hex color list";
    const Lines lines = SplitLines(TextOf(data, size));
    TPaletteFileContent content;
    content.Format = format;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = Trim(lines[i]);
        if (line.empty() || (paintNet && line.front() == ';'))
            continue;
        uint32_t color = 0;
        const int digits = ParseHexColor(line, color);
        if (digits == 0 || (!paintNet && digits != 6))
            return Failed(format, LineError(kName, i,
                                            QuotedExcerpt(line) + " is not a color (expected " +
                                                (paintNet ? "AARRGGBB)" : "RRGGBB)")));
        AddColor(content, color);
    }
    if (content.FileColorCount == 0)
        return Failed(format, std::string("The ") + kName + " holds no colors.");
    return content;
}

// A count of 0 or above 256 in the 772-byte form means all 256 colours, as
// writers that leave the field unset produce.
TPaletteFileContent ReadAdobeTable(const uint8_t* data, size_t size) {
    if (size != kAdobeTableBytes && size != kAdobeTableWithCountBytes)
        return Failed(PaletteFileFormat::pfAdobeTable,
                      "An Adobe color table has 768 or 772 bytes, this file " + std::to_string(size) + ".");
    int count = kMaxPaletteFileColors;
    int transparent = -1;
    if (size == kAdobeTableWithCountBytes) {
        const int stored = ReadBe16(data + kAdobeTableBytes);
        if (stored >= 1 && stored <= kMaxPaletteFileColors)
            count = stored;
        const int index = ReadBe16(data + kAdobeTableBytes + 2);
        if (index != kNoTransparentIndex && index < count)
            transparent = index;
    }
    TPaletteFileContent content;
    content.Format = PaletteFileFormat::pfAdobeTable;
    content.TransparentIndex = transparent;
    for (int i = 0; i < count; ++i)
        AddColor(content, Rgb(data[i * 3], data[i * 3 + 1], data[i * 3 + 2]));
    return content;
}

std::string ChunkId(const uint8_t* p) {
    return QuotedExcerpt(std::string_view(reinterpret_cast<const char*>(p), 4));
}

// Every size field is checked against the bytes that follow it before it is
// used, so a file whose sizes lie is refused, never read past its end.
TPaletteFileContent ReadRiff(const uint8_t* data, size_t size) {
    const PaletteFileFormat kFormat = PaletteFileFormat::pfRiffPal;
    if (size < 12 || !StartsWith(data, size, "RIFF") || std::memcmp(data + 8, "PAL ", 4) != 0)
        return Failed(kFormat, "The file is not a RIFF palette (no RIFF PAL header).");
    const uint64_t formSize = ReadLe32(data + 4);
    if (formSize < 4 || formSize > size - 8)
        return Failed(kFormat, "The RIFF palette's header says " + std::to_string(formSize) +
                                   " bytes follow, but the file holds " + std::to_string(size - 8) + ".");
    const size_t end = static_cast<size_t>(8 + formSize);
    size_t pos = 12;
    while (pos < end) {
        if (end - pos < 8)
            return Failed(kFormat, "The RIFF palette ends inside a chunk header.");
        const uint8_t* chunk = data + pos;
        const uint64_t chunkSize = ReadLe32(chunk + 4);
        if (chunkSize > end - pos - 8)
            return Failed(kFormat, "The RIFF palette's chunk " + ChunkId(chunk) + " says " +
                                       std::to_string(chunkSize) + " bytes, but only " +
                                       std::to_string(end - pos - 8) + " follow.");
        if (std::memcmp(chunk, "data", 4) == 0) {
            if (chunkSize < 4)
                return Failed(kFormat, "The RIFF palette's data chunk is too short for its header.");
            const uint16_t version = ReadLe16(chunk + 8);
            if (version != kLogPaletteVersion) {
                char text[48];
                std::snprintf(text, sizeof text, "0x%04X, expected 0x0300.", version);
                return Failed(kFormat, std::string("The RIFF palette's version is ") + text);
            }
            const int count = ReadLe16(chunk + 10);
            if (count == 0)
                return Failed(kFormat, "The RIFF palette holds no colors.");
            if (4 + 4 * static_cast<uint64_t>(count) > chunkSize)
                return Failed(kFormat, "The RIFF palette's data chunk has " + std::to_string(chunkSize) +
                                           " bytes, too few for its " + std::to_string(count) + " colors.");
            TPaletteFileContent content;
            content.Format = kFormat;
            for (int i = 0; i < count; ++i) {
                const uint8_t* e = chunk + 12 + i * 4;
                AddColor(content, Rgb(e[0], e[1], e[2]));
            }
            return content;
        }
        // Chunks are padded to an even length.
        pos += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1);
    }
    return Failed(kFormat, "The RIFF palette has no data chunk.");
}

bool IsKnownBmpInfoSize(uint32_t infoSize) {
    for (uint32_t known : {12u, 40u, 52u, 56u, 64u, 108u, 124u})
        if (infoSize == known)
            return true;
    return false;
}

// Only the file header, the info header and the colour table are read, so a
// compressed or top-down picture gives its colours as well, and a large file
// may be passed as its first bytes only.
TPaletteFileContent ReadBmp(const uint8_t* data, size_t size) {
    const PaletteFileFormat kFormat = PaletteFileFormat::pfBmp;
    if (size < 18 || !StartsWith(data, size, "BM"))
        return Failed(kFormat, "The BMP file is too short for its headers.");
    const uint32_t infoSize = ReadLe32(data + 14);
    if (!IsKnownBmpInfoSize(infoSize))
        return Failed(kFormat,
                      "The BMP's info header size " + std::to_string(infoSize) + " is not a known one.");
    if (size < 14 + static_cast<size_t>(infoSize))
        return Failed(kFormat, "The BMP file ends inside its info header.");
    const uint8_t* info = data + 14;
    int64_t width, height;
    int planes, bits;
    uint32_t compression = 0, used = 0;
    size_t entrySize;
    if (infoSize == 12) {
        width = ReadLe16(info + 4);
        height = ReadLe16(info + 6);
        planes = ReadLe16(info + 8);
        bits = ReadLe16(info + 10);
        entrySize = 3;
    } else {
        width = static_cast<int32_t>(ReadLe32(info + 4));
        height = static_cast<int32_t>(ReadLe32(info + 8));
        planes = ReadLe16(info + 12);
        bits = ReadLe16(info + 14);
        compression = ReadLe32(info + 16);
        used = ReadLe32(info + 32);
        entrySize = 4;
    }
    if (planes != 1)
        return Failed(kFormat, "The BMP's plane count is " + std::to_string(planes) + ", expected 1.");
    if (width <= 0 || height == 0)
        return Failed(kFormat, "The BMP's picture size " + std::to_string(width) + " x " +
                                   std::to_string(height) + " is invalid.");
    if (bits != 4 && bits != 8)
        return Failed(kFormat, "The BMP has " + std::to_string(bits) +
                                   " bits a pixel; only 4- and 8-bit pictures have a color table to read.");
    // 0 none, 1 RLE8, 2 RLE4: the only ones an indexed picture of these depths has.
    if (compression > 2)
        return Failed(kFormat, "The BMP's compression " + std::to_string(compression) + " does not fit a " +
                                   std::to_string(bits) + "-bit picture.");
    const uint32_t maxColors = 1u << bits;
    if (used > maxColors)
        return Failed(kFormat, "The BMP's color table says " + std::to_string(used) +
                                   " entries, more than a " + std::to_string(bits) + "-bit picture has.");
    const uint32_t count = used != 0 ? used : maxColors;
    const size_t tableStart = 14 + static_cast<size_t>(infoSize);
    const size_t tableEnd = tableStart + count * entrySize;
    if (tableEnd > size)
        return Failed(kFormat, "The BMP file ends inside its color table.");
    const uint32_t pixelOffset = ReadLe32(data + 10);
    if (pixelOffset < tableEnd)
        return Failed(kFormat, "The BMP's pixel data offset " + std::to_string(pixelOffset) +
                                   " lies inside its headers or color table.");
    TPaletteFileContent content;
    content.Format = kFormat;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = data + tableStart + i * entrySize;
        AddColor(content, Rgb(e[2], e[1], e[0]));
    }
    return content;
}

// A BMP signature counts when its info header size is one we know, or when the
// size rules out an Adobe table: a table whose first colour happens to be "BM"
// stays a table.
// A file of an Adobe table's size whose first colour spells "BM" is a table
// when it ends as a whole table does, with the count 256 and no transparent
// index (as every table written here ends): otherwise a written palette whose
// first colours also spell a BMP info header would read back as a BMP.
bool LooksLikeBmp(const uint8_t* data, size_t size) {
    if (!StartsWith(data, size, "BM"))
        return false;
    if (size != kAdobeTableBytes && size != kAdobeTableWithCountBytes)
        return true;
    if (size == kAdobeTableWithCountBytes && ReadBe16(data + kAdobeTableBytes) == kMaxPaletteFileColors &&
        ReadBe16(data + kAdobeTableBytes + 2) == kNoTransparentIndex)
        return false;
    return IsKnownBmpInfoSize(ReadLe32(data + 14));
}

// Looks at the first kPaletteDetectBytes only: all printable text whose
// complete lines are blank, ';' comments or hex colours. The last line is
// left out when the window cuts it.
PaletteFileFormat DetectHexText(const uint8_t* data, size_t size) {
    const size_t start = TextStart(data, size);
    const size_t window = std::min(size, kPaletteDetectBytes);
    if (window <= start)
        return PaletteFileFormat::pfUnknown;
    for (size_t i = start; i < window; ++i) {
        const uint8_t c = data[i];
        if (!((c >= 0x20 && c < 0x7F) || c == '\t' || c == '\r' || c == '\n'))
            return PaletteFileFormat::pfUnknown;
    }
    Lines lines = SplitLines(std::string_view(reinterpret_cast<const char*>(data) + start, window - start));
    if (window < size && !lines.empty())
        lines.pop_back();
    bool comments = false, alpha = false, colors = false;
    for (const std::string_view raw : lines) {
        const std::string_view line = Trim(raw);
        if (line.empty())
            continue;
        if (line.front() == ';') {
            comments = true;
            continue;
        }
        uint32_t color = 0;
        const int digits = ParseHexColor(line, color);
        if (digits == 0)
            return PaletteFileFormat::pfUnknown;
        alpha = alpha || digits == 8;
        colors = true;
    }
    if (alpha || comments)
        return PaletteFileFormat::pfPaintNet;
    return colors ? PaletteFileFormat::pfHexList : PaletteFileFormat::pfUnknown;
}

std::string SizeText(size_t size) {
    return std::to_string(size) + " bytes";
}

void WriteTextLines(std::vector<uint8_t>& out, const uint8_t* entries, const char* pattern, const char* eol) {
    char line[48];
    for (int i = 0; i < kMaxPaletteFileColors; ++i) {
        const uint8_t* e = entries + i * 4;
        std::snprintf(line, sizeof line, pattern, e[0], e[1], e[2]);
        PutText(out, line);
        PutText(out, eol);
    }
}

std::string LowerExtension(const std::string& fileName) {
    const size_t slash = fileName.find_last_of("/\\");
    const size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = fileName.substr(dot);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

} // namespace

// Signatures first, then hex text, and only then the size of a bare table:
// an Adobe table has no signature at all, so it is what is left.
PaletteFileFormat DetectPaletteFileFormat(const uint8_t* data, size_t size) {
    if (data == nullptr || size == 0)
        return PaletteFileFormat::pfUnknown;
    const size_t text = TextStart(data, size);
    if (StartsWith(data + text, size - text, "JASC-PAL"))
        return PaletteFileFormat::pfJascPal;
    if (StartsWith(data + text, size - text, "GIMP Palette"))
        return PaletteFileFormat::pfGimp;
    if (size >= 12 && StartsWith(data, size, "RIFF") && std::memcmp(data + 8, "PAL ", 4) == 0)
        return PaletteFileFormat::pfRiffPal;
    if (LooksLikeBmp(data, size))
        return PaletteFileFormat::pfBmp;
    const PaletteFileFormat hex = DetectHexText(data, size);
    if (hex != PaletteFileFormat::pfUnknown)
        return hex;
    if (size == kAdobeTableBytes || size == kAdobeTableWithCountBytes)
        return PaletteFileFormat::pfAdobeTable;
    return PaletteFileFormat::pfUnknown;
}

TPaletteFileContent ReadPaletteFile(const uint8_t* data, size_t size) {
    if (data == nullptr || size == 0)
        return Failed(PaletteFileFormat::pfUnknown, "The file is empty.");
    const PaletteFileFormat format = DetectPaletteFileFormat(data, size);
    if (format == PaletteFileFormat::pfUnknown) {
        if (size > kMaxPaletteFileBytes)
            return Failed(format, "The file has more than " + SizeText(kMaxPaletteFileBytes) +
                                      "; a palette file is smaller.");
        return Failed(format, "The file is not a palette of a known format (JASC-PAL, GIMP, Adobe color "
                              "table, RIFF, Paint.NET, hex list or BMP).");
    }
    return ReadPaletteFileAs(format, data, size);
}

// The size limit guards the text and table readers; a BMP's colours come from
// its head, so its size does not matter.
TPaletteFileContent ReadPaletteFileAs(PaletteFileFormat format, const uint8_t* data, size_t size) {
    if (data == nullptr || size == 0)
        return Failed(format, "The file is empty.");
    if (format != PaletteFileFormat::pfBmp && size > kMaxPaletteFileBytes)
        return Failed(format, "The file has more than " + SizeText(kMaxPaletteFileBytes) +
                                  "; a palette file is smaller.");
    switch (format) {
    case PaletteFileFormat::pfJascPal:
        return ReadJasc(data, size);
    case PaletteFileFormat::pfGimp:
        return ReadGimp(data, size);
    case PaletteFileFormat::pfAdobeTable:
        return ReadAdobeTable(data, size);
    case PaletteFileFormat::pfRiffPal:
        return ReadRiff(data, size);
    case PaletteFileFormat::pfPaintNet:
    case PaletteFileFormat::pfHexList:
        return ReadHexLines(format, data, size);
    case PaletteFileFormat::pfBmp:
        return ReadBmp(data, size);
    case PaletteFileFormat::pfUnknown:
        break;
    }
    return Failed(format, "The file is not a palette of a known format.");
}

// The text formats use the line ends their home platforms write: CRLF for
// JASC-PAL and Paint.NET, LF for GIMP and hex lists. RIFF entries carry flags
// 0, since our flags byte means something else than a logical palette's.
std::vector<uint8_t> WritePaletteFile(PaletteFileFormat format, const uint8_t* entries,
                                      const std::string& name, const TColorCycles* cycles) {
    std::vector<uint8_t> out;
    if (entries == nullptr)
        return out;
    // Room for the longest of the formats (GIMP), so the lines append without
    // reallocation.
    out.reserve(8192);
    switch (format) {
    case PaletteFileFormat::pfJascPal:
        PutText(out, "JASC-PAL\r\n0100\r\n256\r\n");
        WriteTextLines(out, entries, "%d %d %d", "\r\n");
        break;
    case PaletteFileFormat::pfGimp: {
        std::string cleanName;
        for (char c : name)
            cleanName += (c == '\r' || c == '\n') ? ' ' : c;
        PutText(out, "GIMP Palette\nName: " + cleanName + "\nColumns: 16\n#\n");
        if (cycles != nullptr)
            for (const TColorCycle& cycle : cycles->Cycles())
                PutText(out, std::string("# ") + kGimpCycleTag + " " + FormatColorCycle(cycle) + "\n");
        char line[48];
        for (int i = 0; i < kMaxPaletteFileColors; ++i) {
            const uint8_t* e = entries + i * 4;
            std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %d\n", e[0], e[1], e[2], i);
            PutText(out, line);
        }
        break;
    }
    case PaletteFileFormat::pfAdobeTable:
        for (int i = 0; i < kMaxPaletteFileColors; ++i)
            out.insert(out.end(), entries + i * 4, entries + i * 4 + 3);
        out.push_back(static_cast<uint8_t>(kMaxPaletteFileColors >> 8));
        out.push_back(static_cast<uint8_t>(kMaxPaletteFileColors & 0xFF));
        out.push_back(0xFF);
        out.push_back(0xFF);
        break;
    case PaletteFileFormat::pfRiffPal: {
        const uint32_t dataSize = 4 + 4 * kMaxPaletteFileColors;
        PutText(out, "RIFF");
        PutLe32(out, 4 + 8 + dataSize);
        PutText(out, "PAL data");
        PutLe32(out, dataSize);
        PutLe16(out, kLogPaletteVersion);
        PutLe16(out, kMaxPaletteFileColors);
        for (int i = 0; i < kMaxPaletteFileColors; ++i) {
            out.insert(out.end(), entries + i * 4, entries + i * 4 + 3);
            out.push_back(0);
        }
        break;
    }
    case PaletteFileFormat::pfPaintNet:
        PutText(out, "; Palette of 256 colors\r\n; One color a line: AARRGGBB\r\n");
        WriteTextLines(out, entries, "FF%02X%02X%02X", "\r\n");
        break;
    case PaletteFileFormat::pfHexList:
        WriteTextLines(out, entries, "%02x%02x%02x", "\n");
        break;
    case PaletteFileFormat::pfBmp:
    case PaletteFileFormat::pfUnknown:
        break;
    }
    return out;
}

void ApplyPaletteFileColors(const TPaletteFileContent& content, uint8_t* entries) {
    if (entries == nullptr)
        return;
    const size_t count = std::min(content.Colors.size(), static_cast<size_t>(kMaxPaletteFileColors));
    for (size_t i = 0; i < count; ++i) {
        const uint32_t color = content.Colors[i];
        entries[i * 4 + 0] = static_cast<uint8_t>(color);
        entries[i * 4 + 1] = static_cast<uint8_t>(color >> 8);
        entries[i * 4 + 2] = static_cast<uint8_t>(color >> 16);
        entries[i * 4 + 3] = 1;
    }
}

// ".pal" has two meanings; it is JASC-PAL text unless the user chose RIFF. A
// format that cannot be written (BMP) falls back to JASC-PAL.
TPaletteSaveTarget ChoosePaletteSaveTarget(const std::string& fileName, PaletteFileFormat chosen) {
    const std::string ext = LowerExtension(fileName);
    TPaletteSaveTarget target;
    target.FileName = fileName;
    if (ext == ".gpl")
        target.Format = PaletteFileFormat::pfGimp;
    else if (ext == ".act")
        target.Format = PaletteFileFormat::pfAdobeTable;
    else if (ext == ".hex")
        target.Format = PaletteFileFormat::pfHexList;
    else if (ext == ".txt")
        target.Format = PaletteFileFormat::pfPaintNet;
    else if (ext == ".pal")
        target.Format = chosen == PaletteFileFormat::pfRiffPal ? PaletteFileFormat::pfRiffPal
                                                               : PaletteFileFormat::pfJascPal;
    else {
        const bool writable = *PaletteFileExtension(chosen) != '\0';
        target.Format = writable ? chosen : PaletteFileFormat::pfJascPal;
        target.FileName += PaletteFileExtension(target.Format);
    }
    return target;
}

const char* PaletteFileExtension(PaletteFileFormat format) {
    switch (format) {
    case PaletteFileFormat::pfJascPal:
    case PaletteFileFormat::pfRiffPal:
        return ".pal";
    case PaletteFileFormat::pfGimp:
        return ".gpl";
    case PaletteFileFormat::pfAdobeTable:
        return ".act";
    case PaletteFileFormat::pfPaintNet:
        return ".txt";
    case PaletteFileFormat::pfHexList:
        return ".hex";
    case PaletteFileFormat::pfBmp:
    case PaletteFileFormat::pfUnknown:
        break;
    }
    return "";
}

const char* PaletteFileFormatName(PaletteFileFormat format) {
    switch (format) {
    case PaletteFileFormat::pfJascPal:
        return "JASC-PAL";
    case PaletteFileFormat::pfGimp:
        return "GIMP palette";
    case PaletteFileFormat::pfAdobeTable:
        return "Adobe color table";
    case PaletteFileFormat::pfRiffPal:
        return "RIFF palette";
    case PaletteFileFormat::pfPaintNet:
        return "Paint.NET palette";
    case PaletteFileFormat::pfHexList:
        return "hex color list";
    case PaletteFileFormat::pfBmp:
        return "BMP color table";
    case PaletteFileFormat::pfUnknown:
        break;
    }
    return "unknown";
}
