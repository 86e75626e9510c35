#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "palette/apColorCycles.h"

enum class PaletteFileFormat {
    pfUnknown = 0,
    pfJascPal,    // text: JASC-PAL, 0100, count, one "R G B" line per colour
    pfGimp,       // text: GIMP Palette, optional Name:/Columns:, "R G B [name]" lines
    pfAdobeTable, // binary: 256 RGB triples, optionally count and transparent index
    pfRiffPal,    // binary: RIFF "PAL " form holding a logical palette
    pfPaintNet,   // text: ';' comments, one AARRGGBB line per colour
    pfHexList,    // text: one RRGGBB line per colour, optional '#'
    pfBmp         // read only: the colour table of a 4- or 8-bit BMP
};

// A text or table file larger than this is refused. A caller reads at most
// kMaxPaletteFileBytes + 1 bytes of a file: a BMP is read from its head alone,
// whatever its size; anything else that long is refused by the reader.
constexpr size_t kMaxPaletteFileBytes = 1024 * 1024;
// Detection looks at no more than this many bytes from the start (and at the size).
constexpr size_t kPaletteDetectBytes = 512;
constexpr int kMaxPaletteFileColors = 256;
// A GIMP palette keeps each colour cycle as a comment line, which other
// programs skip: "#", this tag, a blank and the cycle's text form
// (apColorCycleText.h), e.g.
//   # kromix-cycle: entries=16-31 rate=10 direction=forward on=1
constexpr char kGimpCycleTag[] = "kromix-cycle:";

// What reading a palette file gave. Colors holds up to 256 colours as
// red | green << 8 | blue << 16 (the layout of TRGBPalette::GetColor);
// FileColorCount is how many the file declared or held, which is more than
// Colors.size() when the file had more than 256. On failure Error names what
// is wrong (the caller adds the file name) and Colors is empty.
struct TPaletteFileContent {
    PaletteFileFormat Format = PaletteFileFormat::pfUnknown;
    std::vector<uint32_t> Colors;
    int FileColorCount = 0;
    // The transparent entry an Adobe colour table names, or -1.
    int TransparentIndex = -1;
    std::string Error;
    // The colour cycles a GIMP palette keeps in its comment lines: how many
    // such lines it holds, the cycles read well, and for each line skipped
    // what is wrong with it (the line number included).
    int CycleLineCount = 0;
    TColorCycles Cycles;
    std::vector<std::string> CycleProblems;

    bool Ok() const { return Error.empty(); }
    bool HadMoreColors() const { return FileColorCount > static_cast<int>(Colors.size()); }
};

// Where a save goes and in which format: the file name as it will be written
// (with the format's extension added when it had none of ours).
struct TPaletteSaveTarget {
    PaletteFileFormat Format = PaletteFileFormat::pfJascPal;
    std::string FileName;
};

// The format a file's content shows (pfUnknown when none fits).
PaletteFileFormat DetectPaletteFileFormat(const uint8_t* data, size_t size);
// Detects the format from the content and reads the colours.
TPaletteFileContent ReadPaletteFile(const uint8_t* data, size_t size);
// Reads the content as the given format, without detection.
TPaletteFileContent ReadPaletteFileAs(PaletteFileFormat format, const uint8_t* data, size_t size);
// All 256 entries of a 1024-byte block (red, green, blue, flags) in a format;
// empty for a format that cannot be written (BMP, unknown). name is the
// palette's name where the format keeps one (GIMP); so are the cycles, as
// comment lines (see kGimpCycleTag).
std::vector<uint8_t> WritePaletteFile(PaletteFileFormat format, const uint8_t* entries,
                                      const std::string& name = "Palette",
                                      const TColorCycles* cycles = nullptr);
// Puts the colours read into the first entries of a 1024-byte block, marked as
// the palette's own (flags 1); the other entries stay as they are.
void ApplyPaletteFileColors(const TPaletteFileContent& content, uint8_t* entries);

// The format a save uses and the name it writes to: the file name's extension
// when it is one of ours, else the chosen format with its extension added.
TPaletteSaveTarget ChoosePaletteSaveTarget(const std::string& fileName, PaletteFileFormat chosen);
// The extension (with its dot) a format's files get, "" for one that cannot be written.
const char* PaletteFileExtension(PaletteFileFormat format);
// A short human name of a format, for messages and dialogs.
const char* PaletteFileFormatName(PaletteFileFormat format);
