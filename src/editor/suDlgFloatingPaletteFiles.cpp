#include "editor/suDlgFloatingPalette.h"

#include <cstring>
#include <string>
#include <vector>

#include "host/suProjectEntry.h"
#include "palette/apColorText.h"
#include "ui/suOpenDialog.h"
#include "ui/suSaveDialog.h"

namespace {

// The formats that can be written, in the order of the save dialog's filter.
const PaletteFileFormat kSaveFormats[] = {
    PaletteFileFormat::pfJascPal, PaletteFileFormat::pfGimp,     PaletteFileFormat::pfAdobeTable,
    PaletteFileFormat::pfRiffPal, PaletteFileFormat::pfPaintNet, PaletteFileFormat::pfHexList,
};
constexpr int kSaveFormatCount = static_cast<int>(sizeof(kSaveFormats) / sizeof(kSaveFormats[0]));

const char kLoadFilter[] =
    "All palette files (*.pal;*.gpl;*.act;*.txt;*.hex;*.bmp)|*.pal;*.gpl;*.act;*.txt;*.hex;*.bmp|"
    "JASC-PAL and RIFF palettes (*.pal)|*.pal|GIMP palettes (*.gpl)|*.gpl|"
    "Adobe color tables (*.act)|*.act|Paint.NET palettes (*.txt)|*.txt|"
    "Hex color lists (*.hex)|*.hex|Color tables of BMP pictures (*.bmp)|*.bmp|All files (*.*)|*.*";
const char kSaveFilter[] = "JASC-PAL palette (*.pal)|*.pal|GIMP palette (*.gpl)|*.gpl|"
                           "Adobe color table (*.act)|*.act|RIFF palette (*.pal)|*.pal|"
                           "Paint.NET palette (*.txt)|*.txt|Hex color list (*.hex)|*.hex";

const char kTemporarySuffix[] = ".tmp";

// The name without its folder, for the status line.
std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name without folder and extension: what a format that keeps a palette
// name (GIMP) stores.
std::string StemName(const std::string& path) {
    std::string name = BaseName(path);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name.empty() ? std::string("Palette") : name;
}

// " and 3 color cycles" for the status line, "" when there are none.
std::string AndCycles(const TColorCycles& cycles) {
    if (cycles.Empty())
        return std::string();
    return " and " + std::to_string(cycles.Count()) +
           (cycles.Count() == 1 ? " color cycle" : " color cycles");
}

} // namespace

// The dialog's own filter decides the format only where the name leaves it
// open (no extension of ours, or ".pal", which is either text or RIFF).
void TDlgFloatingPalette::ActionLoadPaletteExecute() {
    if (!CanEditPalette() || !Platform || !Platform->FileSystem)
        return;
    TOpenDialog dialog;
    dialog.Title = "Load palette";
    dialog.Filter = kLoadFilter;
    dialog.PathMustExist = true;
    dialog.FileMustExist = true;
    dialog.HideReadOnly = true;
    if (dialog.Execute())
        LoadPaletteFile(dialog.FileName);
}

void TDlgFloatingPalette::ActionSavePaletteExecute() {
    if (!WorkingPalette || !Platform || !Platform->FileSystem)
        return;
    TSaveDialog dialog;
    dialog.Title = "Save palette as";
    dialog.Filter = kSaveFilter;
    dialog.DefaultExt = "pal";
    dialog.FilterIndex = 1;
    dialog.OverwritePrompt = true;
    if (!dialog.Execute())
        return;
    const int chosen =
        dialog.FilterIndex >= 1 && dialog.FilterIndex <= kSaveFormatCount ? dialog.FilterIndex : 1;
    SavePaletteFile(dialog.FileName, kSaveFormats[chosen - 1]);
}

// One byte past the largest palette file is read, so the reader can tell a
// file that is too long from one that just fits; a BMP needs only its head.
// Nothing of the palette changes until the whole file has been read well.
// The colours go in as the file has them; the channel depth takes them when
// they are next edited or the depth is changed.
bool TDlgFloatingPalette::LoadPaletteFile(const std::string& path) {
    if (!CanEditPalette() || !Platform || !Platform->FileSystem)
        return false;
    std::vector<uint8_t> data;
    std::string error;
    if (!Platform->FileSystem->ReadFileHead(path, kMaxPaletteFileBytes + 1, data, error)) {
        Platform->MessageBox->Show("Cannot read the palette file \"" + path + "\": " + error,
                                   TMessageIcon::Error);
        return false;
    }
    const TPaletteFileContent content = ReadPaletteFile(data.data(), data.size());
    if (!content.Ok() || content.Colors.empty()) {
        const std::string what = content.Ok() ? std::string("it holds no colors.") : content.Error;
        Platform->MessageBox->Show("Cannot load the palette file \"" + path + "\": " + what,
                                   TMessageIcon::Error);
        return false;
    }

    FinishLiveEdit();
    RecordOperation("Load palette");
    ApplyPaletteFileColors(content, WorkingPalette->Entries());
    // The file's cycles come with its colours in the same load, but the list
    // of cycles is no part of the history step: Undo takes back the colours
    // and leaves the cycles. A file whose cycle lines are all unreadable
    // keeps the cycles the window had.
    const bool cyclesLoaded = !content.Cycles.Empty();
    if (cyclesLoaded)
        Cycles = content.Cycles;
    ArmColorEdit();
    RefreshHistoryList();
    StartUpdateTimer();
    RefreshPaletteGrid();
    if (cyclesLoaded)
        CyclesChanged();
    FocusColor(Display.GetFocusedIndex());
    UpdateEditButtons();

    const std::string count = std::to_string(content.Colors.size());
    const std::string cycles = AndCycles(content.Cycles);
    if (content.HadMoreColors())
        lblColorDetails.SetCaption("Loaded the first " + count + " of " +
                                   std::to_string(content.FileColorCount) + " colors" + cycles + " from " +
                                   BaseName(path));
    else
        lblColorDetails.SetCaption("Loaded " + count + " colors" + cycles + " from " + BaseName(path));
    if (!content.CycleProblems.empty()) {
        std::string text =
            "Some color cycles in the palette file \"" + path + "\" could not be used and were skipped";
        text += cyclesLoaded ? ":" : " (the cycles you had are kept):";
        for (const std::string& problem : content.CycleProblems)
            text += "\n" + problem;
        Platform->MessageBox->Show(text, TMessageIcon::Warning);
    }
    return true;
}

// The old file is replaced only by a complete new one: the bytes go to a
// temporary file beside it, which is then renamed over it in one step. When
// either step fails the temporary file goes and the old file is untouched.
bool TDlgFloatingPalette::SavePaletteFile(const std::string& path, PaletteFileFormat chosen) {
    if (!WorkingPalette || !Platform || !Platform->FileSystem)
        return false;
    const TPaletteSaveTarget target = ChoosePaletteSaveTarget(path, chosen);
    IFileSystem& files = *Platform->FileSystem;
    // The dialog asked before replacing the name it was given; a file under the
    // name with the format's extension added was not asked about.
    if (target.FileName != path && files.FileExists(target.FileName)) {
        Platform->MessageBox->Show("The palette file \"" + target.FileName +
                                       "\" already exists. To replace it, save under its full name.",
                                   TMessageIcon::Warning);
        return false;
    }
    FinishLiveEdit();
    // Only a GIMP palette keeps the cycles (as comment lines); the other
    // formats have no place for them.
    const std::vector<uint8_t> bytes =
        WritePaletteFile(target.Format, WorkingPalette->Entries(), StemName(target.FileName), &Cycles);
    const std::string temporary = target.FileName + kTemporarySuffix;
    std::string error;
    if (!files.WriteNewFile(temporary, bytes, error) ||
        !files.RenameOver(temporary, target.FileName, error)) {
        files.RemoveFile(temporary);
        Platform->MessageBox->Show("Cannot save the palette file \"" + target.FileName + "\": " + error,
                                   TMessageIcon::Error);
        return false;
    }
    const std::string cycles = target.Format == PaletteFileFormat::pfGimp ? AndCycles(Cycles) : std::string();
    lblColorDetails.SetCaption("Saved 256 colors" + cycles + " to " + BaseName(target.FileName) + " (" +
                               PaletteFileFormatName(target.Format) + ")");
    return true;
}

// The clipboard is opened only for the moment of the copy; while a preview
// talks to the host the frame is on its way through it and is left alone.
void TDlgFloatingPalette::ActionCopyColorExecute() {
    const int index = Display.GetFocusedIndex();
    if (!WorkingPalette || index < 0 || index >= kPaletteEntries) {
        lblColorDetails.SetCaption("No color to copy: click an entry first");
        return;
    }
    const uint32_t color = WorkingPalette->GetColor(index);
    KeptColor = color;
    HasKeptColor = true;
    const std::string text = FormatColorText(color);
    if (!Platform || !Platform->Clipboard || PreviewBusy()) {
        lblColorDetails.SetCaption("Kept " + text + " (the clipboard is in use)");
        return;
    }
    const TClipboardStatus status =
        Platform->Clipboard->PutBlock(kClipboardFormatText, text.size() + 1, [&](uint8_t* block, size_t) {
            std::memcpy(block, text.c_str(), text.size() + 1);
        });
    lblColorDetails.SetCaption(
        status == TClipboardStatus::Ok ? "Copied " + text : "Kept " + text + " (cannot open the clipboard)");
}

// Text on the clipboard that is no colour is refused; with no text there at
// all (a preview push leaves a picture) the colour copied last is taken.
void TDlgFloatingPalette::ActionPasteColorExecute() {
    const int index = Display.GetFocusedIndex();
    if (!CanEditPalette() || index < 0 || index >= kPaletteEntries) {
        lblColorDetails.SetCaption("No entry to paste into: click an entry first");
        return;
    }
    std::string text;
    TClipboardStatus status = TClipboardStatus::NoData;
    if (Platform && Platform->Clipboard && !PreviewBusy())
        status = Platform->Clipboard->GetBlock(kClipboardFormatText, [&](const uint8_t* block, size_t size) {
            const void* end = std::memchr(block, 0, size);
            text.assign(reinterpret_cast<const char*>(block),
                        end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - block) : size);
        });
    uint32_t color = 0;
    if (status == TClipboardStatus::Ok) {
        if (!ParseColorText(text, color)) {
            lblColorDetails.SetCaption("The clipboard holds no color text (#RRGGBB, r,g,b)");
            return;
        }
    } else if (HasKeptColor) {
        color = KeptColor;
    } else {
        lblColorDetails.SetCaption("The clipboard holds no color text (#RRGGBB, r,g,b)");
        return;
    }

    FinishLiveEdit();
    RecordOperation("Paste color");
    WorkingPalette->SetColor(index, color);
    ArmColorEdit();
    RefreshHistoryList();
    StartUpdateTimer();
    RefreshPaletteGrid();
    FocusColor(index);
    ShowColorDetails(index);
}
