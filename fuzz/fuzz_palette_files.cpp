// Every palette file reader over any bytes: detection, the reader it picks
// and each reader forced. A file read well gives at most 256 colours and
// loses none of them when written in its format and read again; a refused
// one gives a message and no colours. Each cycle line of a GIMP palette gives
// a cycle that can run or a reason, and the cycles survive the round trip.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzzCheck.h"
#include "palette/apPaletteFiles.h"

namespace {

constexpr PaletteFileFormat kReadable[] = {
    PaletteFileFormat::pfUnknown,  PaletteFileFormat::pfJascPal, PaletteFileFormat::pfGimp,
    PaletteFileFormat::pfAdobeTable, PaletteFileFormat::pfRiffPal, PaletteFileFormat::pfPaintNet,
    PaletteFileFormat::pfHexList,  PaletteFileFormat::pfBmp,
};

void CheckContent(const TPaletteFileContent& content) {
    if (!content.Ok()) {
        FUZZ_CHECK(content.Colors.empty());
        return;
    }
    FUZZ_CHECK(content.Colors.size() <= static_cast<size_t>(kMaxPaletteFileColors));
    FUZZ_CHECK(content.FileColorCount >= static_cast<int>(content.Colors.size()));
    for (const uint32_t color : content.Colors)
        FUZZ_CHECK(color <= 0xFFFFFFu);
    FUZZ_CHECK(content.TransparentIndex >= -1 && content.TransparentIndex < kMaxPaletteFileColors);
    FUZZ_CHECK(content.Cycles.Count() + static_cast<int>(content.CycleProblems.size()) ==
               content.CycleLineCount);
    for (const TColorCycle& cycle : content.Cycles.Cycles())
        FUZZ_CHECK(CheckColorCycle(cycle).empty());
}

// The colours read, put into a palette, written in the file's own format and
// read back: all 256 entries come back as they were. (Writing every format
// each time made the target ten times slower; the writers' other formats are
// the unit tests' business.)
void CheckRoundTrip(const TPaletteFileContent& content) {
    uint8_t entries[kMaxPaletteFileColors * 4] = {};
    ApplyPaletteFileColors(content, entries);
    const std::vector<uint8_t> bytes = WritePaletteFile(content.Format, entries, "fuzz", &content.Cycles);
    if (bytes.empty())
        return;
    FUZZ_CHECK(DetectPaletteFileFormat(bytes.data(), bytes.size()) == content.Format);
    const TPaletteFileContent back = ReadPaletteFileAs(content.Format, bytes.data(), bytes.size());
    FUZZ_CHECK(back.Ok() && back.Colors.size() == static_cast<size_t>(kMaxPaletteFileColors));
    if (content.Format == PaletteFileFormat::pfGimp)
        FUZZ_CHECK(back.Cycles == content.Cycles && back.CycleProblems.empty());
    for (size_t i = 0; i < back.Colors.size(); ++i) {
        const uint32_t color = static_cast<uint32_t>(entries[i * 4]) |
                               static_cast<uint32_t>(entries[i * 4 + 1]) << 8 |
                               static_cast<uint32_t>(entries[i * 4 + 2]) << 16;
        FUZZ_CHECK(back.Colors[i] == color);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const PaletteFileFormat detected = DetectPaletteFileFormat(data, size);
    const TPaletteFileContent content = ReadPaletteFile(data, size);
    CheckContent(content);
    if (content.Ok())
        FUZZ_CHECK(content.Format == detected);
    for (const PaletteFileFormat format : kReadable)
        CheckContent(ReadPaletteFileAs(format, data, size));
    if (content.Ok())
        CheckRoundTrip(content);
    return 0;
}
