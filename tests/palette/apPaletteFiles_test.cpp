/*
 * Tests the palette file readers, writers, format detection and save-target choice through
 * ReadPaletteFile, ReadPaletteFileAs, WritePaletteFile, DetectPaletteFileFormat,
 * ApplyPaletteFileColors and ChoosePaletteSaveTarget. Helpers in the anonymous namespace build the
 * inputs: fixtures by name, a 256-entry table of varied bytes, generated text lines and RIFF
 * palettes with correct size fields. Colours are compared as packed values with red in the low
 * byte, the form the readers return in Colors. Tests write and read back each format, check exact
 * layouts, detection rules, error messages for bad or cut files, and colour cycles kept as pfGimp
 * comment lines.
 */
#include "palette/apPaletteFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "palette/apRGBPalette.h"
#include "palette/tsPaletteFixtures.h"

namespace {

using Format = PaletteFileFormat;

// The sixteen colours of the dusk16 fixtures.
const uint32_t kDusk[16][3] = {{16, 12, 28},    {44, 30, 62},    {78, 42, 90},    {120, 52, 96},
                               {168, 64, 88},   {212, 92, 72},   {240, 140, 64},  {252, 196, 96},
                               {255, 236, 170}, {200, 220, 230}, {130, 170, 200}, {70, 110, 160},
                               {40, 70, 120},   {24, 44, 80},    {96, 96, 104},   {250, 250, 245}};

// These are the formats for which WritePaletteFile gives a non-empty file; pfBmp and pfUnknown are
// left out because writing them gives an empty vector.
constexpr Format kWritable[] = {Format::pfJascPal, Format::pfGimp,     Format::pfAdobeTable,
                                Format::pfRiffPal, Format::pfPaintNet, Format::pfHexList};

// Packs red into bits 0-7, green into 8-15 and blue into 16-23, so Rgb(255, 128, 1) is 0x0180FF;
// this is the form the tests compare against content.Colors.
uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | (g << 8) | (b << 16);
}

// Copies the characters byte for byte; an embedded NUL survives only if the string was built with
// an explicit length, as RiffPalette and the RIFF cases do.
std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Reads with format detection; pfAdobeTable files are read without detection through
// ReadPaletteFileAs instead.
TPaletteFileContent Read(const std::vector<uint8_t>& bytes) {
    return ReadPaletteFile(bytes.data(), bytes.size());
}

// Throws on an unknown name, so a mistyped fixture fails the test instead of reading an empty
// buffer. The returned reference points into the fixtures map.
const std::vector<uint8_t>& Fixture(const std::string& name) {
    const auto& fixtures = PaletteFixtures();
    const auto found = fixtures.find(name);
    if (found == fixtures.end())
        throw std::runtime_error("no fixture " + name);
    return found->second;
}

// Every entry different in every channel, and flags that a writer must not copy.
std::vector<uint8_t> VariedEntries() {
    // Each entry is four bytes; entry 2, for example, is 2, 253, 85 and flag 2, and entry 7's blue
    // wraps from 270 to 14. Flags cycle 0, 1, 2, so they differ from the 1 that
    // ApplyPaletteFileColors leaves, which the write-back comparison relies on.
    std::vector<uint8_t> entries(kPaletteBytes);
    for (int i = 0; i < kPaletteEntries; ++i) {
        entries[i * 4 + 0] = static_cast<uint8_t>(i);
        entries[i * 4 + 1] = static_cast<uint8_t>(255 - i);
        entries[i * 4 + 2] = static_cast<uint8_t>(i * 37 + 11);
        entries[i * 4 + 3] = static_cast<uint8_t>(i % 3);
    }
    return entries;
}

// Packs the first three bytes of each of the 256 entries and drops the fourth, which is what a
// reader returns for a file written from these entries.
std::vector<uint32_t> ColorsOf(const std::vector<uint8_t>& entries) {
    std::vector<uint32_t> colors;
    for (int i = 0; i < kPaletteEntries; ++i)
        colors.push_back(Rgb(entries[i * 4], entries[i * 4 + 1], entries[i * 4 + 2]));
    return colors;
}

std::string Lines(int count, const std::string& pattern, const char* eol = "\n") {
    std::string text;
    char line[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(line, sizeof line, pattern.c_str(), i % 256, (i * 3) % 256, (i * 7) % 256);
        text += line;
        text += eol;
    }
    return text;
}

// Writes v little-endian, so 0x1234 becomes 34 12 00 00; there is no bounds check, the caller
// keeps at + 4 within b.
void PutLe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A RIFF palette of count colours (colour i is i, i, i), with the form size right.
std::vector<uint8_t> RiffPalette(int count) {
    // The head is "RIFF", form size, "PAL ", "data", chunk size, with both sizes zero until filled
    // in below. Then come version bytes 00 03 and the count as two little-endian bytes, so counts
    // over 65535 wrap.
    std::vector<uint8_t> b = Bytes(std::string("RIFF\0\0\0\0PAL data\0\0\0\0", 20));
    b.push_back(0x00);
    b.push_back(0x03);
    b.push_back(static_cast<uint8_t>(count));
    b.push_back(static_cast<uint8_t>(count >> 8));
    for (int i = 0; i < count; ++i)
        b.insert(b.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0});
    // The form size counts everything after its own 8 bytes: for count 3 the file is 20 + 4 + 12 =
    // 36 bytes and this writes 28.
    PutLe32(b, 4, static_cast<uint32_t>(b.size() - 8));
    // The data chunk size counts what follows byte 20, the version, count and colours: 16 for
    // count 3.
    PutLe32(b, 16, static_cast<uint32_t>(b.size() - 20));
    return b;
}

} // namespace

// Each case names a fixture with the format, colour count and transparent index expected of it; -1
// means no transparent entry.
TEST(PaletteFiles, OwnFixturesReadTheDuskColorsInEveryFormat) {
    struct Case {
        const char* name;
        Format format;
        size_t colors;
        int transparent;
    };
    const Case cases[] = {
        {"dusk16.pal", Format::pfJascPal, 16, -1},      {"dusk16.act", Format::pfAdobeTable, 16, 0},
        {"dusk16_riff.pal", Format::pfRiffPal, 16, -1}, {"dusk16.txt", Format::pfPaintNet, 16, -1},
        {"dusk16.hex", Format::pfHexList, 16, -1},      {"dusk16_8bit.bmp", Format::pfBmp, 16, -1},
        {"dusk16_rle8.bmp", Format::pfBmp, 256, -1},    {"dusk16_4bit_topdown.bmp", Format::pfBmp, 16, -1},
        {"dusk16_core.bmp", Format::pfBmp, 256, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TPaletteFileContent content = Read(Fixture(c.name));
        // An ASSERT inside the loop ends the whole test, so later cases are skipped once one
        // fails.
        ASSERT_TRUE(content.Ok()) << content.Error;
        EXPECT_EQ(content.Format, c.format);
        ASSERT_EQ(content.Colors.size(), c.colors);
        EXPECT_FALSE(content.HadMoreColors());
        EXPECT_EQ(content.TransparentIndex, c.transparent);
        for (size_t i = 0; i < c.colors; ++i)
            EXPECT_EQ(content.Colors[i], i < 16 ? Rgb(kDusk[i][0], kDusk[i][1], kDusk[i][2]) : 0u) << i;
    }
}

// Only the count and the first and last colours are checked, which pins the reader to the start
// and end of each file.
TEST(PaletteFiles, GimpShippedPalettesRead) {
    struct Case {
        const char* name;
        size_t colors;
        uint32_t first, last;
    };
    const Case cases[] = {
        {"Tango.gpl", 27, Rgb(252, 233, 79), Rgb(46, 52, 54)},
        {"Grays.gpl", 32, Rgb(0, 0, 0), Rgb(247, 247, 247)},
        {"Bears.gpl", 256, Rgb(8, 8, 8), Rgb(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TPaletteFileContent content = Read(Fixture(c.name));
        ASSERT_TRUE(content.Ok()) << content.Error;
        EXPECT_EQ(content.Format, Format::pfGimp);
        ASSERT_EQ(content.Colors.size(), c.colors);
        EXPECT_EQ(content.Colors.front(), c.first);
        EXPECT_EQ(content.Colors.back(), c.last);
    }
}

// Each writable format must be detected as itself, read back the exact colours, and write the same
// bytes again from a buffer filled by ApplyPaletteFileColors.
TEST(PaletteFiles, WrittenFilesReadBackTheSameColorsAndBytes) {
    const std::vector<uint8_t> entries = VariedEntries();
    for (Format format : kWritable) {
        SCOPED_TRACE(PaletteFileFormatName(format));
        const std::vector<uint8_t> file = WritePaletteFile(format, entries.data());
        EXPECT_EQ(DetectPaletteFileFormat(file.data(), file.size()), format);
        const TPaletteFileContent content = Read(file);
        ASSERT_TRUE(content.Ok()) << content.Error;
        EXPECT_EQ(content.Format, format);
        EXPECT_EQ(content.Colors, ColorsOf(entries));
        EXPECT_FALSE(content.HadMoreColors());

        // The second write starts from zeroed entries with other fourth bytes than VariedEntries,
        // so equal output shows the writer ignores those bytes.
        std::vector<uint8_t> again(kPaletteBytes, 0);
        ApplyPaletteFileColors(content, again.data());
        EXPECT_EQ(WritePaletteFile(format, again.data()), file);
    }
}

// The fixtures of other programs and ours, read, written in their own format
// and read again.
TEST(PaletteFiles, FixturesSurviveBeingWrittenInTheirFormat) {
    // Structured bindings over the fixture map; each fixture is read, written in its detected
    // format and read again.
    for (const auto& [name, bytes] : PaletteFixtures()) {
        const TPaletteFileContent content = Read(bytes);
        // An empty extension marks a format that WritePaletteFile does not write, so such fixtures
        // are skipped along with unreadable ones.
        if (!content.Ok() || *PaletteFileExtension(content.Format) == '\0')
            continue; // README, BMPs: not written
        SCOPED_TRACE(name);
        std::vector<uint8_t> entries(kPaletteBytes, 0);
        ApplyPaletteFileColors(content, entries.data());
        const TPaletteFileContent back = Read(WritePaletteFile(content.Format, entries.data()));
        ASSERT_TRUE(back.Ok()) << back.Error;
        // The written file always holds 256 colours because the whole entry buffer is written;
        // only the first content.Colors.size() are compared, as the rest come from the zeroed
        // buffer.
        ASSERT_EQ(back.Colors.size(), 256u);
        EXPECT_TRUE(std::equal(content.Colors.begin(), content.Colors.end(), back.Colors.begin()));
    }
}

// Only entry 0 is set, to 255, 128, 1 with flag 1, so every later colour line is all zeros.
TEST(PaletteFiles, WritersFollowThePublishedLayouts) {
    std::vector<uint8_t> entries(kPaletteBytes, 0);
    entries[0] = 255, entries[1] = 128, entries[2] = 1, entries[3] = 1;
    // The text from the first colour line on, or the whole text with from = 0.
    auto text = [&](Format f, const char* from, size_t length) {
        const std::vector<uint8_t> b = WritePaletteFile(f, entries.data(), "Sunset");
        const std::string all(b.begin(), b.end());
        // An empty from keeps the whole text; otherwise the text starts at the first match, which
        // for pfPaintNet skips its header comments.
        return all.substr(*from ? all.find(from) : 0, length);
    };
    // pfJascPal uses CRLF, version 0100, a count of 256 and space-separated decimal values.
    EXPECT_EQ(text(Format::pfJascPal, "", 39), "JASC-PAL\r\n0100\r\n256\r\n255 128 1\r\n0 0 0\r\n");
    // pfGimp uses LF, the name given as the third argument, 16 columns, a lone "#" line, values
    // right-aligned in three places and a tab followed by "Index n".
    EXPECT_EQ(text(Format::pfGimp, "", 63),
              "GIMP Palette\nName: Sunset\nColumns: 16\n#\n255 128   1\tIndex 0\n  0");
    // pfPaintNet writes alpha FF before upper-case RRGGBB, one colour per CRLF line.
    EXPECT_EQ(text(Format::pfPaintNet, "\r\nFF", 22), "\r\nFFFF8001\r\nFF000000\r\n");
    // pfHexList writes lower-case RRGGBB, one per LF line, with no header.
    EXPECT_EQ(text(Format::pfHexList, "", 14), "ff8001\n000000\n");

    const std::vector<uint8_t> act = WritePaletteFile(Format::pfAdobeTable, entries.data());
    // 256 colours of three bytes make 768, plus a 4-byte trailer.
    ASSERT_EQ(act.size(), 772u);
    EXPECT_EQ(std::vector<uint8_t>(act.begin(), act.begin() + 3), (std::vector<uint8_t>{255, 128, 1}));
    // The trailer is big-endian: count 0x0100 = 256, then 0xFFFF for no transparent entry, even
    // though entry 0's flag is 1.
    EXPECT_EQ(std::vector<uint8_t>(act.end() - 4, act.end()), (std::vector<uint8_t>{0x01, 0x00, 0xFF, 0xFF}));

    const std::vector<uint8_t> riff = WritePaletteFile(Format::pfRiffPal, entries.data());
    // 8 for "RIFF" and size, 4 for "PAL ", 8 for the data chunk head, 4 for version and count,
    // 1024 for 256 four-byte colours: 1048 bytes.
    ASSERT_EQ(riff.size(), 8u + 4 + 8 + 4 + 1024);
    // Form size 1040 is 0x410 and data size 1028 is 0x404, both little-endian; count 256 is 00 01,
    // and the first colour ends with a 0 flag byte although entry 0's flag is 1.
    const uint8_t header[] = {'R', 'I', 'F',  'F',  0x10, 0x04, 0,    0,    'P', 'A', 'L', ' ', 'd', 'a',
                              't', 'a', 0x04, 0x04, 0,    0,    0x00, 0x03, 0,   1,   255, 128, 1,   0};
    EXPECT_EQ(std::vector<uint8_t>(riff.begin(), riff.begin() + sizeof header),
              std::vector<uint8_t>(header, header + sizeof header));

    // Formats without a writer give an empty vector rather than failing.
    EXPECT_TRUE(WritePaletteFile(Format::pfBmp, entries.data()).empty());
    EXPECT_TRUE(WritePaletteFile(Format::pfUnknown, entries.data()).empty());
}

// Each case must be detected as its format and read with the given count and first and last
// colours.
TEST(PaletteFiles, SmallFilesOfEachFormatRead) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        Format format;
        size_t colors;
        uint32_t first, last;
    };
    // The remaining bytes are 7, so the last colour of this 768-byte table reads 7, 7, 7.
    std::vector<uint8_t> act768(768, 7);
    act768[0] = 'B', act768[1] = 'M', act768[2] = 9; // a table whose first colour spells "BM"
    std::vector<uint8_t> act772(772, 5);
    // A count above 256 still yields all 256 colours, as the case below expects.
    act772[768] = 0x01, act772[769] = 0x2C; // count 300: all 256 colours
    act772[770] = 0x00, act772[771] = 0x03; // transparent entry 3
    std::vector<uint8_t> act772Zero(772, 6);
    // A count of 0 also yields all 256 colours.
    act772Zero[768] = act772Zero[769] = 0;
    act772Zero[770] = act772Zero[771] = 0xFF; // no transparent entry
    const Case cases[] = {
        {"JASC LF", Bytes("JASC-PAL\n0100\n2\n1 2 3\n4 5 6\n"), Format::pfJascPal, 2, Rgb(1, 2, 3),
         Rgb(4, 5, 6)},
        {"JASC CRLF, blank end", Bytes("JASC-PAL\r\n0100\r\n1\r\n9 8 7\r\n\r\n"), Format::pfJascPal, 1,
         Rgb(9, 8, 7), Rgb(9, 8, 7)},
        {"JASC with BOM, no final line end", Bytes("\xEF\xBB\xBFJASC-PAL\n0100\n1\n0 0 255"),
         Format::pfJascPal, 1, Rgb(0, 0, 255), Rgb(0, 0, 255)},
        {"GIMP old style, no Name", Bytes("GIMP Palette\n1 2 3\n"), Format::pfGimp, 1, Rgb(1, 2, 3),
         Rgb(1, 2, 3)},
        {"GIMP names, comments, blanks",
         Bytes("GIMP Palette\nName: Test\nColumns: 4\n# a comment\n\n"
               "  1   2   3\tDark red\n255 255 255 White  \n"),
         Format::pfGimp, 2, Rgb(1, 2, 3), Rgb(255, 255, 255)},
        {"Paint.NET", Bytes("; comment\r\nFF102030\r\n80405060\r\n"), Format::pfPaintNet, 2, Rgb(16, 32, 48),
         Rgb(64, 80, 96)},
        {"Paint.NET by 8 digits alone", Bytes("00102030\n"), Format::pfPaintNet, 1, Rgb(16, 32, 48),
         Rgb(16, 32, 48)},
        {"Paint.NET by comment, 6 digits", Bytes(";x\n102030\n"), Format::pfPaintNet, 1, Rgb(16, 32, 48),
         Rgb(16, 32, 48)},
        {"hex list", Bytes("#FF0000\n00ff00\r\n\n0000Ff\n"), Format::pfHexList, 3, Rgb(255, 0, 0),
         Rgb(0, 0, 255)},
        {"Adobe 768", act768, Format::pfAdobeTable, 256, Rgb('B', 'M', 9), Rgb(7, 7, 7)},
        {"Adobe 772, count over 256", act772, Format::pfAdobeTable, 256, Rgb(5, 5, 5), Rgb(5, 5, 5)},
        {"Adobe 772, count 0", act772Zero, Format::pfAdobeTable, 256, Rgb(6, 6, 6), Rgb(6, 6, 6)},
        {"RIFF", RiffPalette(3), Format::pfRiffPal, 3, Rgb(0, 0, 0), Rgb(2, 2, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DetectPaletteFileFormat(c.bytes.data(), c.bytes.size()), c.format);
        const TPaletteFileContent content = Read(c.bytes);
        ASSERT_TRUE(content.Ok()) << content.Error;
        EXPECT_EQ(content.Format, c.format);
        ASSERT_EQ(content.Colors.size(), c.colors);
        EXPECT_EQ(content.Colors.front(), c.first);
        EXPECT_EQ(content.Colors.back(), c.last);
    }
    // The trailer's last two bytes give the transparent index; 0xFFFF gives -1.
    EXPECT_EQ(Read(act772).TransparentIndex, 3);
    EXPECT_EQ(Read(act772Zero).TransparentIndex, -1);
}

// Each text format declares or holds 300 colours and each reader keeps the first 256 and records
// 300 in FileColorCount.
TEST(PaletteFiles, MoreThan256ColorsKeepTheFirst256AndSaySo) {
    const std::vector<std::vector<uint8_t>> files = {
        Bytes("JASC-PAL\r\n0100\r\n300\r\n" + Lines(300, "%d %d %d", "\r\n")),
        Bytes("GIMP Palette\nName: big\n" + Lines(300, "%d %d %d\tname")),
        Bytes("; big\n" + Lines(300, "FF%02X%02X%02X")),
        Bytes(Lines(300, "%02x%02x%02x")),
        RiffPalette(300),
    };
    for (const auto& file : files) {
        const TPaletteFileContent content = Read(file);
        SCOPED_TRACE(PaletteFileFormatName(content.Format));
        ASSERT_TRUE(content.Ok()) << content.Error;
        EXPECT_EQ(content.Colors.size(), 256u);
        EXPECT_EQ(content.FileColorCount, 300);
        EXPECT_TRUE(content.HadMoreColors());
    }
}

TEST(PaletteFiles, DetectionLooksAtContentOnlyAndAtTheFirstBytes) {
    // A hex list whose bad line lies beyond the detection window: detected as a
    // list, then refused by the reader at that line.
    const std::string good = Lines(100, "%02x%02x%02x");
    const std::vector<uint8_t> lateGarbage = Bytes(good + "\x01\x02garbage\n");
    EXPECT_EQ(DetectPaletteFileFormat(lateGarbage.data(), lateGarbage.size()), Format::pfHexList);
    const TPaletteFileContent content = Read(lateGarbage);
    EXPECT_FALSE(content.Ok());
    EXPECT_NE(content.Error.find("line 101"), std::string::npos) << content.Error;

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        Format format;
    };
    // 768 bytes fit a pfAdobeTable, but "BM" with 40 at byte 14, a BMP info header size, makes
    // detection choose pfBmp.
    std::vector<uint8_t> bmpLike(768, 0);
    bmpLike[0] = 'B', bmpLike[1] = 'M', bmpLike[14] = 40;
    std::vector<uint8_t> bmpLikeCounted = bmpLike;
    // Appending four bytes makes 772, the other table size, and the file must still be taken as
    // pfBmp.
    bmpLikeCounted.insert(bmpLikeCounted.end(), {0x00, 0x05, 0x00, 0x00});
    // A palette whose first colours spell "BM" and an info header size, written
    // as a table: the table's ending says what it is.
    std::vector<uint8_t> entries(kPaletteBytes, 0);
    // Entry 4's third byte sits at 4 * 4 + 2 = 18 in the entry buffer and at 4 * 3 + 2 = 14 in the
    // three-byte table, the BMP info header size position.
    entries[0] = 'B', entries[1] = 'M', entries[18] = 40; // byte 14 of the table: entry 4's third byte
    const std::vector<uint8_t> bmpLikeTable = WritePaletteFile(Format::pfAdobeTable, entries.data(), "");
    // Guards the setup: without 40 at byte 14 the case below would not test what it names.
    ASSERT_EQ(bmpLikeTable[14], 40);
    // 769 bytes match neither table size; text signatures are case-sensitive; a ';' comment alone
    // is enough for pfPaintNet, while blank text or hex lines mixed with prose are not.
    const Case cases[] = {
        {"JASC signature", Bytes("JASC-PAL\n"), Format::pfJascPal},
        {"GIMP signature", Bytes("GIMP Palette\n"), Format::pfGimp},
        {"RIFF PAL", Bytes(std::string("RIFF\4\0\0\0PAL ", 12)), Format::pfRiffPal},
        {"RIFF of another form", Bytes(std::string("RIFF\4\0\0\0WAVE", 12)), Format::pfUnknown},
        {"BM of any size", Bytes("BM"), Format::pfBmp},
        {"BM of 768 bytes with a BMP info header", bmpLike, Format::pfBmp},
        {"BM of 772 bytes with a BMP info header", bmpLikeCounted, Format::pfBmp},
        {"a written table whose colours spell a BMP head", bmpLikeTable, Format::pfAdobeTable},
        {"768 binary bytes", std::vector<uint8_t>(768, 0), Format::pfAdobeTable},
        {"769 binary bytes", std::vector<uint8_t>(769, 0), Format::pfUnknown},
        {"hex lines mixed with prose", Bytes("ff0000\nhello\n"), Format::pfUnknown},
        {"comment only", Bytes("; nothing\n"), Format::pfPaintNet},
        {"blank text", Bytes("\n\n  \n"), Format::pfUnknown},
        {"lower-case signature", Bytes("jasc-pal\n0100\n"), Format::pfUnknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectPaletteFileFormat(c.bytes.data(), c.bytes.size()), c.format) << c.what;
}

TEST(PaletteFiles, BadFilesGiveAMessageAndNoColors) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // Bytes i * 73 + 1 wrap mod 256 and give binary data that matches no format.
    std::vector<uint8_t> garbage(100);
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<uint8_t>(i * 73 + 1);

    // Four colours make a 40-byte file whose form size is 32 and data size 20.
    const std::vector<uint8_t> riff = RiffPalette(4);
    std::vector<uint8_t> riffFormTooLong = riff;
    // Setting the form size to the whole 40 bytes claims 40 follow when only 32 do.
    PutLe32(riffFormTooLong, 4, static_cast<uint32_t>(riff.size()));
    std::vector<uint8_t> riffChunkTooLong = riff;
    PutLe32(riffChunkTooLong, 16, 1000);
    std::vector<uint8_t> riffFewColors = riff;
    // Byte 22 is the low count byte; five colours need 4 + 5 * 4 = 24 data bytes but 20 are there.
    riffFewColors[22] = 5; // 5 colours declared, 4 present
    std::vector<uint8_t> riffVersion = riff;
    // Byte 21 is the high version byte, turning 0x0300 into 0x0400.
    riffVersion[21] = 0x04;
    std::vector<uint8_t> riffNoData = riff;
    // Bytes 12 to 15 hold the chunk id "data"; renaming it leaves a well-formed chunk of another
    // id.
    std::memcpy(riffNoData.data() + 12, "junk", 4);
    // The form size 8 covers "PAL data", leaving only four bytes where an 8-byte chunk head must
    // start.
    std::vector<uint8_t> riffCutHeader = Bytes(std::string("RIFF\x08\0\0\0PAL data", 16));

    const std::vector<uint8_t>& bmp = Fixture("dusk16_8bit.bmp");
    // Copies the fixture and overwrites bytes at a standard BMP header offset: 10 pixel data
    // offset, 14 info header size, 18 width, 26 planes, 28 bits a pixel, 30 compression, 46
    // colours used.
    auto bmpWith = [&](size_t at, std::vector<uint8_t> value) {
        std::vector<uint8_t> b = bmp;
        std::copy(value.begin(), value.end(), b.begin() + at);
        return b;
    };

    // One line is "000000\n", 7 bytes; doubling stops once the text exceeds kMaxPaletteFileBytes.
    std::string big = Lines(1, "%02x%02x%02x");
    while (big.size() <= kMaxPaletteFileBytes)
        big += big;

    const Case cases[] = {
        {"empty", {}, "The file is empty."},
        {"binary garbage", garbage, "not a palette of a known format"},
        {"JASC cut after version", Bytes("JASC-PAL\r\n0100\r\n"), "ends before its color count"},
        {"JASC version", Bytes("JASC-PAL\n0200\n1\n0 0 0\n"), "line 2: version '0200', expected 0100"},
        {"JASC count not a number", Bytes("JASC-PAL\n0100\nmany\n"),
         "line 3: color count 'many' is not a number"},
        {"JASC count zero", Bytes("JASC-PAL\n0100\n0\n"), "line 3: color count 0 is not positive"},
        {"JASC fewer lines than its count", Bytes("JASC-PAL\n0100\n3\n1 1 1\n2 2 2\n"),
         "declares 3 colors but holds 2"},
        {"JASC more lines than its count", Bytes("JASC-PAL\n0100\n1\n1 1 1\n2 2 2\n"),
         "declares 1 color but holds 2"},
        {"JASC value out of range", Bytes("JASC-PAL\n0100\n2\n1 1 1\n1 256 1\n"),
         "line 5: 256 is out of range 0..255"},
        {"JASC negative value", Bytes("JASC-PAL\n0100\n1\n-1 0 0\n"), "line 4: -1 is out of range 0..255"},
        {"JASC two values", Bytes("JASC-PAL\n0100\n1\n1 1\n"),
         "line 4: expected three values 0..255, found '1 1'"},
        {"JASC four values", Bytes("JASC-PAL\n0100\n1\n1 1 1 1\n"), "line 4: expected three values"},
        {"GIMP value out of range", Bytes("GIMP Palette\nName: x\n0 0 300\tblue\n"),
         "line 3: 300 is out of range"},
        {"GIMP word for a value", Bytes("GIMP Palette\n0 zero 0\n"), "line 2: 'zero' is not a number 0..255"},
        {"GIMP columns", Bytes("GIMP Palette\nName: x\nColumns: wide\n0 0 0\n"),
         "line 3: column count 'wide' is not a number"},
        {"GIMP no colors", Bytes("GIMP Palette\nName: empty\n# nothing\n"), "holds no colors"},
        {"Paint.NET bad line late", Bytes("; p\n" + Lines(99, "FF%02X%02X%02X") + "FF00112G\n"),
         "Paint.NET palette line 101: 'FF00112G' is not a color (expected AARRGGBB)"},
        {"hex list with 8 digits late", Bytes(Lines(99, "%02x%02x%02x") + "ff001122\n"),
         "Hex color list line 100: 'ff001122' is not a color (expected RRGGBB)"},
        {"over 1 MB", Bytes(big), "more than 1048576 bytes"},
        {"RIFF form size beyond the file", riffFormTooLong,
         "header says 40 bytes follow, but the file holds 32"},
        {"RIFF chunk size beyond the form", riffChunkTooLong,
         "chunk 'data' says 1000 bytes, but only 20 follow"},
        {"RIFF data too short for its count", riffFewColors, "has 20 bytes, too few for its 5 colors"},
        {"RIFF version", riffVersion, "version is 0x0400, expected 0x0300"},
        {"RIFF without data chunk", riffNoData, "has no data chunk"},
        {"RIFF cut in a chunk header", riffCutHeader, "ends inside a chunk header"},
        {"BMP cut in its header", std::vector<uint8_t>(bmp.begin(), bmp.begin() + 16),
         "too short for its headers"},
        {"BMP unknown info header", bmpWith(14, {99}), "info header size 99 is not a known one"},
        {"BMP cut in its info header", std::vector<uint8_t>(bmp.begin(), bmp.begin() + 40),
         "ends inside its info"},
        {"BMP cut in its color table", std::vector<uint8_t>(bmp.begin(), bmp.begin() + 100),
         "ends inside its color table"},
        {"BMP table longer than the depth allows", bmpWith(46, {0x01, 0x01}),
         "257 entries, more than a 8-bit"},
        {"BMP of 24 bits", bmpWith(28, {24}), "24 bits a pixel"},
        {"BMP pixels inside the table", bmpWith(10, {100}), "pixel data offset 100 lies inside"},
        {"BMP planes", bmpWith(26, {2}), "plane count is 2, expected 1"},
        {"BMP width 0", bmpWith(18, {0}), "picture size 0 x 2 is invalid"},
        {"BMP compression of a true-colour picture", bmpWith(30, {3}), "compression 3 does not fit"},
    };
    // Every bad file must give no colours and an error holding the expected text; only a substring
    // is checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TPaletteFileContent content = Read(c.bytes);
        EXPECT_FALSE(content.Ok());
        EXPECT_TRUE(content.Colors.empty());
        EXPECT_NE(content.Error.find(c.message), std::string::npos) << content.Error;
    }

    // Read as an Adobe table without detection, a file of the wrong size.
    const std::vector<uint8_t> short700(700, 1);
    // ReadPaletteFileAs skips detection, so the table reader's own size check gives this exact
    // message.
    const TPaletteFileContent act = ReadPaletteFileAs(Format::pfAdobeTable, short700.data(), short700.size());
    EXPECT_TRUE(act.Colors.empty());
    EXPECT_EQ(act.Error, "An Adobe color table has 768 or 772 bytes, this file 700.");
}

// Every binary file cut short anywhere before the end of what the reader
// needs is refused, never read past its end.
TEST(PaletteFiles, CutBinaryFilesAreRefusedAtEveryLength) {
    for (const char* name :
         {"dusk16_riff.pal", "dusk16_8bit.bmp", "dusk16_core.bmp", "dusk16_4bit_topdown.bmp"}) {
        const std::vector<uint8_t>& whole = Fixture(name);
        const bool bmp = whole[0] == 'B';
        // A BMP is read from its head: the pixels after the colour table may be missing.
        const size_t needed = bmp ? whole[10] | (whole[11] << 8) : whole.size();
        // Length 0 is skipped because the empty file is tested with its own message.
        for (size_t length = 1; length < needed; ++length) {
            // A copy of exactly the cut length, so a read past it is a read past the allocation.
            const std::vector<uint8_t> cut(whole.begin(), whole.begin() + length);
            const TPaletteFileContent content = Read(cut);
            ASSERT_FALSE(content.Ok()) << name << " cut to " << length;
            ASSERT_FALSE(content.Error.empty());
            ASSERT_TRUE(content.Colors.empty());
        }
        // Exactly the needed head must read, so the loop above covers every shorter length and
        // none longer.
        const std::vector<uint8_t> head(whole.begin(), whole.begin() + needed);
        EXPECT_TRUE(Read(head).Ok()) << name;
    }
}

// A two-colour hex list replaces entries 0 and 1 only.
TEST(PaletteFiles, ApplyingColorsSetsOnlyTheEntriesRead) {
    std::vector<uint8_t> entries = VariedEntries();
    const std::vector<uint8_t> before = entries;
    const TPaletteFileContent content = Read(Bytes("ff0000\n00ff00\n"));
    ASSERT_TRUE(content.Ok());
    ApplyPaletteFileColors(content, entries.data());
    // The fourth byte becomes 1 for each entry read, even entry 0 whose flag was 0.
    EXPECT_EQ(std::vector<uint8_t>(entries.begin(), entries.begin() + 8),
              (std::vector<uint8_t>{255, 0, 0, 1, 0, 255, 0, 1}));
    // Bytes from 8 on, entries 2 to 255, must be unchanged.
    EXPECT_TRUE(std::equal(entries.begin() + 8, entries.end(), before.begin() + 8));
}

// A known extension, matched without regard to case, picks the format; ".pal" fits both pfJascPal
// and pfRiffPal, so the chosen one is kept if it is either, else pfJascPal. Without a known
// extension the chosen format's extension is appended; pfBmp and pfUnknown fall back to pfJascPal.
// Dots in directory names, after either separator, are not extensions.
TEST(PaletteFiles, SaveTargetFollowsTheExtensionElseTheChosenFormat) {
    struct Case {
        const char* name;
        Format chosen;
        Format format;
        const char* fileName;
    };
    const Case cases[] = {
        {"a.gpl", Format::pfJascPal, Format::pfGimp, "a.gpl"},
        {"A.GPL", Format::pfRiffPal, Format::pfGimp, "A.GPL"},
        {"x.act", Format::pfHexList, Format::pfAdobeTable, "x.act"},
        {"x.hex", Format::pfGimp, Format::pfHexList, "x.hex"},
        {"x.Txt", Format::pfGimp, Format::pfPaintNet, "x.Txt"},
        {"x.pal", Format::pfPaintNet, Format::pfJascPal, "x.pal"},
        {"x.pal", Format::pfRiffPal, Format::pfRiffPal, "x.pal"},
        {"x", Format::pfRiffPal, Format::pfRiffPal, "x.pal"},
        {"x", Format::pfAdobeTable, Format::pfAdobeTable, "x.act"},
        {"x.png", Format::pfGimp, Format::pfGimp, "x.png.gpl"},
        {"x", Format::pfBmp, Format::pfJascPal, "x.pal"},
        {"x", Format::pfUnknown, Format::pfJascPal, "x.pal"},
        {"my.dir/x", Format::pfHexList, Format::pfHexList, "my.dir/x.hex"},
        {"C:\\my.dir\\x", Format::pfPaintNet, Format::pfPaintNet, "C:\\my.dir\\x.txt"},
    };
    for (const Case& c : cases) {
        const TPaletteSaveTarget target = ChoosePaletteSaveTarget(c.name, c.chosen);
        EXPECT_EQ(target.Format, c.format) << c.name << " / " << PaletteFileFormatName(c.chosen);
        EXPECT_EQ(target.FileName, c.fileName) << c.name << " / " << PaletteFileFormatName(c.chosen);
    }
}

// A GIMP palette keeps the cycles as comment lines after its header, and
// reads them back with its colours: contiguous and non-contiguous cycles,
// ping-pong, a rate of quarters and a cycle that is off. Without cycles the
// file is as before; other formats have no place for them.
TEST(PaletteFiles, GimpPaletteKeepsColorCyclesAsComments) {
    const std::vector<uint8_t> entries = VariedEntries();
    // Builds a TColorCycle from entries, a rate in quarter steps per second, a direction and an on
    // flag.
    const auto cycle = [](std::vector<int32_t> list, int32_t quarters, CycleDirection direction, bool on) {
        TColorCycle c;
        c.Entries = std::move(list);
        c.RateQuarters = quarters;
        c.Direction = direction;
        c.On = on;
        return c;
    };
    TColorCycles cycles;
    // Add returns an empty string when the cycle is accepted.
    ASSERT_EQ(cycles.Add(cycle({16, 17, 18, 19, 20, 21, 22, 23}, 40, CycleDirection::cdForward, true)), "");
    ASSERT_EQ(cycles.Add(cycle({40, 44, 52, 51, 50}, 9, CycleDirection::cdPingPong, true)), "");
    ASSERT_EQ(cycles.Add(cycle({255, 0}, 1, CycleDirection::cdBackward, false)), "");

    const std::vector<uint8_t> bytes = WritePaletteFile(Format::pfGimp, entries.data(), "Sea", &cycles);
    const std::string text(bytes.begin(), bytes.end());
    // The cycle lines sit between the "#" line and the first colour, found by entry 0's text "  0
    // 255  11". Ascending runs are written as ranges like 16-23 and descending ones like 52-50;
    // quarters 40, 9 and 1 are written as rates 10, 2.25 and 0.25.
    EXPECT_EQ(text.substr(0, text.find("  0 255  11")),
              "GIMP Palette\nName: Sea\nColumns: 16\n#\n"
              "# kromix-cycle: entries=16-23 rate=10 direction=forward on=1\n"
              "# kromix-cycle: entries=40,44,52-50 rate=2.25 direction=pingpong on=1\n"
              "# kromix-cycle: entries=255,0 rate=0.25 direction=backward on=0\n");
    const TPaletteFileContent back = Read(bytes);
    ASSERT_TRUE(back.Ok()) << back.Error;
    EXPECT_EQ(back.Colors, ColorsOf(entries));
    EXPECT_EQ(back.CycleLineCount, 3);
    // The read cycles must equal the written ones, direction and on flag included.
    EXPECT_EQ(back.Cycles, cycles);
    EXPECT_TRUE(back.CycleProblems.empty());

    const TColorCycles none;
    // An empty cycle set writes the same bytes as no cycle set at all.
    EXPECT_EQ(WritePaletteFile(Format::pfGimp, entries.data(), "Sea", &none),
              WritePaletteFile(Format::pfGimp, entries.data(), "Sea"));
    // Formats other than pfGimp ignore the cycles argument.
    for (const Format format : kWritable) {
        if (format != Format::pfGimp) {
            EXPECT_EQ(WritePaletteFile(format, entries.data(), "Sea", &cycles),
                      WritePaletteFile(format, entries.data(), "Sea"));
        }
    }
}

// Each cycle line that cannot be used is named with its line and skipped; the
// others and the colours load. Ordinary comments are no cycle lines.
TEST(PaletteFiles, GimpCycleLinesThatCannotBeUsedAreSkippedAndNamed) {
    const TPaletteFileContent content = Read(Bytes("GIMP Palette\nName: x\n#\n"
                                                   "# kromix-cycle: entries=1-4 rate=10.1\n"
                                                   "# kromix-cycle: entries=2,3\n"
                                                   "#kromix-cycle: entries=5-8 rate=3 direction=backward\n"
                                                   "# kromix-cycle: entries=8,9\n"
                                                   "# a comment that mentions kromix-cycle: here\n"
                                                   "1 2 3\tfirst\n"
                                                   "  # kromix-cycle: entries=300,1\n"
                                                   "4 5 6\n"));
    ASSERT_TRUE(content.Ok()) << content.Error;
    EXPECT_EQ(content.Colors, (std::vector<uint32_t>{Rgb(1, 2, 3), Rgb(4, 5, 6)}));
    // All five cycle lines are counted, including the three that are refused.
    EXPECT_EQ(content.CycleLineCount, 5);
    ASSERT_EQ(content.Cycles.Count(), 2);
    EXPECT_EQ(content.Cycles.Cycles()[0].Entries, (std::vector<int32_t>{2, 3}));
    // Cycle 2 comes from the line without a space, and its rate 3 becomes 12 quarters.
    EXPECT_EQ(content.Cycles.Cycles()[1].Entries, (std::vector<int32_t>{5, 6, 7, 8}));
    EXPECT_EQ(content.Cycles.Cycles()[1].RateQuarters, 12);
    // Each problem names its file line; rate 10.1 is not a quarter multiple, entry 8 already
    // belongs to accepted cycle 2 counted from 1, and 300 is past entry 255.
    EXPECT_EQ(content.CycleProblems,
              (std::vector<std::string>{
                  "GIMP palette line 4: The rate 10.1 is not a multiple of 0.25 steps per second",
                  "GIMP palette line 7: Entry 8 is already in cycle 2",
                  "GIMP palette line 10: Entry 300 is not a palette entry (0 to 255)"}));
}
