#include "editor/suDlgFloatingPalette.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "history/hiOperationHistory.h"
#include "host/suProjectEntry.h"
#include "palette/apColorText.h"
#include "palette/apPaletteFiles.h"
#include "palette/tsPaletteFixtures.h"
#include "platform/fake/suFakePlatform.h"
#include "ui/suOpenDialog.h"
#include "ui/suSaveDialog.h"
#include "ui/suUiEnvironment.h"

namespace {

constexpr TShortCut kCtrl = kShortCutCtrl;

// The loaded window on fake services, with palette files in a fake folder and
// both file dialogs answered by the test: the open dialog picks OpenName, the
// save dialog SaveName with the filter SaveFilter (an empty name cancels).
class DlgFloatingPaletteFiles : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < kPaletteEntries; ++i)
            palette.SetRGB(i, i, 255 - i, (i * 37) & 0xFF);
        CurrentProject = std::make_unique<TProjectEntry>(1, 1);
        m_ui->OpenDialogHook = [this](TOpenDialog& d) {
            openFilter = d.Filter;
            d.FileName = OpenName;
            return !OpenName.empty();
        };
        m_ui->SaveDialogHook = [this](TSaveDialog& d) {
            saveFilter = d.Filter;
            saveOverwritePrompt = d.OverwritePrompt;
            d.FileName = SaveName;
            d.FilterIndex = SaveFilter;
            return !SaveName.empty();
        };
        form = std::make_unique<TDlgFloatingPalette>();
        form->Platform = &fakes.Platform;
        form->Display.SetSize(256, 256);
        form->Display.SetPalette(WorkingPalette->Entries());
        form->RefreshHistoryList();
        form->FocusColor(5);
        for (const auto& [name, bytes] : PaletteFixtures())
            files.AddFile("C:\\Pal\\" + name, std::string(bytes.begin(), bytes.end()));
    }

    void TearDown() override {
        form.reset();
        CurrentProject.reset();
    }

    std::vector<uint8_t> Entries() const {
        return std::vector<uint8_t>(palette.Entries(), palette.Entries() + kPaletteBytes);
    }
    std::vector<std::string> History() const { return form->ListBoxOperationHistory.Items(); }
    bool Key(TKey key, bool shift = false) {
        TShiftState state;
        state.ctrl = true;
        state.shift = shift;
        return form->KeyDown(key, state);
    }
    std::string Status() const { return form->lblColorDetails.Caption(); }
    void PutText(const std::string& text) {
        fakes.Clipboard.Put(kClipboardFormatText, std::vector<uint8_t>(text.c_str(), text.c_str() + text.size() + 1));
    }

    TRGBPalette palette;
    TFakePlatform fakes;
    TFakeFileSystem& files = fakes.FileSystem;
    std::unique_ptr<TDlgFloatingPalette> form;
    std::string OpenName;
    std::string SaveName;
    int SaveFilter = 1;
    std::string openFilter;
    std::string saveFilter;
    bool saveOverwritePrompt = false;

private:
    TScopedWorkingPalette m_working{palette};
    TScopedUiEnvironment m_ui;
};

// Every readable format through Ctrl+O: the first N entries take the file's
// colours as it gives them, the rest stay, and one step is recorded.
TEST_F(DlgFloatingPaletteFiles, CtrlOLoadsEachFormatIntoTheFirstEntries) {
    for (const char* name : {"dusk16.pal", "dusk16_riff.pal", "dusk16.act", "dusk16.hex", "dusk16.txt",
                             "Tango.gpl", "dusk16_8bit.bmp", "dusk16_rle8.bmp"}) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        const std::vector<uint8_t>& bytes = PaletteFixtures().at(name);
        const TPaletteFileContent expected = ReadPaletteFile(bytes.data(), bytes.size());
        ASSERT_TRUE(expected.Ok()) << expected.Error;
        const std::vector<uint8_t> before = Entries();

        OpenName = std::string("C:\\Pal\\") + name;
        EXPECT_TRUE(Key('O'));

        const int n = static_cast<int>(expected.Colors.size());
        for (int i = 0; i < kPaletteEntries; ++i) {
            if (i < n)
                ASSERT_EQ(palette.GetColor(i), expected.Colors[i]) << "entry " << i;
            else
                ASSERT_EQ(palette.GetColor(i), before[i * 4] | before[i * 4 + 1] << 8 | before[i * 4 + 2] << 16)
                    << "entry " << i;
        }
        EXPECT_EQ(History(), (std::vector<std::string>{"..", "Load palette"}));
        EXPECT_EQ(Status(), "Loaded " + std::to_string(n) + " colors from " + name);
        EXPECT_TRUE(fakes.MessageBox.Shown.empty());
        EXPECT_EQ(files.HeadReads.back(), std::min(bytes.size(), kMaxPaletteFileBytes + 1));
        EXPECT_EQ(openFilter.rfind("All palette files", 0), 0u);

        form->ActionUndo.Execute();
        EXPECT_EQ(Entries(), before);
    }
}

TEST_F(DlgFloatingPaletteFiles, LoadKeepsTheDepthUntilTheEntryIsEdited) {
    palette.RedBits = 3;
    OpenName = "C:\\Pal\\dusk16.hex";
    form->ActionLoadPalette.Execute();
    EXPECT_EQ(palette.GetColor(1), 0x3E1E2Cu); // #2C1E3E as the file has it, red not cut to 3 bits
}

// A file the reader refuses, one that cannot be read and a cancelled dialog
// change nothing; the first two name the file and what is wrong.
TEST_F(DlgFloatingPaletteFiles, BadFilesLeaveThePaletteAndSayWhy) {
    files.AddFile("C:\\Pal\\notes.txt", "hello, this is no palette\n");
    files.AddFile("C:\\Pal\\huge.hex", std::string(kMaxPaletteFileBytes + 10, 'A'));
    files.AddFile("C:\\Pal\\locked.pal", "JASC-PAL\n0100\n1\n1 2 3\n");
    files.Locked.insert("C:\\Pal\\locked.pal");
    const std::vector<uint8_t> before = Entries();
    struct TCase {
        const char* path;
        const char* said;
    };
    for (const TCase& c : {TCase{"C:\\Pal\\notes.txt", "Cannot load the palette file \"C:\\Pal\\notes.txt\": "},
                           TCase{"C:\\Pal\\huge.hex", "Cannot load the palette file \"C:\\Pal\\huge.hex\": "},
                           TCase{"C:\\Pal\\locked.pal", "Cannot read the palette file \"C:\\Pal\\locked.pal\": "},
                           TCase{"C:\\Pal\\gone.pal", "Cannot read the palette file \"C:\\Pal\\gone.pal\": "}}) {
        SCOPED_TRACE(c.path);
        fakes.MessageBox.Shown.clear();
        OpenName = c.path;
        form->ActionLoadPalette.Execute();
        ASSERT_EQ(fakes.MessageBox.Shown.size(), 1u);
        const std::string& text = fakes.MessageBox.Shown[0].Text;
        EXPECT_EQ(text.rfind(c.said, 0), 0u) << text;
        EXPECT_GT(text.size(), std::string(c.said).size() + 3) << "the reason is missing: " << text;
        EXPECT_EQ(Entries(), before);
        EXPECT_EQ(History(), std::vector<std::string>{".."});
    }
    EXPECT_EQ(files.HeadReads.back(), kMaxPaletteFileBytes + 1); // the huge one was not read whole
    OpenName.clear();
    fakes.MessageBox.Shown.clear();
    form->ActionLoadPalette.Execute();
    EXPECT_TRUE(fakes.MessageBox.Shown.empty());
    EXPECT_EQ(Entries(), before);
}

TEST_F(DlgFloatingPaletteFiles, MoreThan256ColorsLoadTheFirst256AndSaySo) {
    std::string text = "JASC-PAL\n0100\n300\n";
    for (int i = 0; i < 300; ++i)
        text += std::to_string(i % 256) + " 7 9\n";
    files.AddFile("C:\\Pal\\big.pal", text);
    OpenName = "C:\\Pal\\big.pal";
    form->ActionLoadPalette.Execute();
    EXPECT_EQ(Status(), "Loaded the first 256 of 300 colors from big.pal");
    EXPECT_EQ(palette.GetColor(255), 255u | 7u << 8 | 9u << 16);
    EXPECT_TRUE(fakes.MessageBox.Shown.empty());
}

// Ctrl+S writes all 256 entries in the format the name or the filter gives,
// and the file reads back equal.
TEST_F(DlgFloatingPaletteFiles, CtrlSSavesAFileThatReadsBackEqual) {
    struct TCase {
        const char* name;
        int filter;
        const char* written;
        PaletteFileFormat format;
    };
    for (const TCase& c : {TCase{"C:\\Pal\\out.gpl", 1, "C:\\Pal\\out.gpl", PaletteFileFormat::pfGimp},
                           TCase{"C:\\Pal\\out", 3, "C:\\Pal\\out.act", PaletteFileFormat::pfAdobeTable},
                           TCase{"C:\\Pal\\riff.pal", 4, "C:\\Pal\\riff.pal", PaletteFileFormat::pfRiffPal},
                           TCase{"C:\\Pal\\dusk16.pal", 1, "C:\\Pal\\dusk16.pal", PaletteFileFormat::pfJascPal}}) {
        SCOPED_TRACE(c.name);
        SaveName = c.name;
        SaveFilter = c.filter;
        EXPECT_TRUE(Key('S'));
        ASSERT_TRUE(files.FileExists(c.written));
        EXPECT_FALSE(files.FileExists(std::string(c.written) + ".tmp"));
        const std::string saved = files.Contents(c.written);
        const TPaletteFileContent back =
            ReadPaletteFile(reinterpret_cast<const uint8_t*>(saved.data()), saved.size());
        ASSERT_TRUE(back.Ok()) << back.Error;
        EXPECT_EQ(back.Format, c.format);
        ASSERT_EQ(back.Colors.size(), 256u);
        for (int i = 0; i < kPaletteEntries; ++i)
            ASSERT_EQ(back.Colors[i], palette.GetColor(i)) << "entry " << i;
    }
    EXPECT_TRUE(saveOverwritePrompt);
    EXPECT_TRUE(fakes.MessageBox.Shown.empty());
    EXPECT_EQ(History(), std::vector<std::string>{".."});
}

TEST_F(DlgFloatingPaletteFiles, AFailedSaveKeepsTheOldFile) {
    files.AddFile("C:\\Pal\\keep.pal", "old contents");
    files.Failing.insert("C:\\Pal\\keep.pal");
    SaveName = "C:\\Pal\\keep.pal";
    form->ActionSavePalette.Execute();
    EXPECT_EQ(files.Contents("C:\\Pal\\keep.pal"), "old contents");
    EXPECT_FALSE(files.FileExists("C:\\Pal\\keep.pal.tmp"));
    ASSERT_EQ(fakes.MessageBox.Shown.size(), 1u);
    EXPECT_EQ(fakes.MessageBox.Shown[0].Text, "Cannot save the palette file \"C:\\Pal\\keep.pal\": Access is denied.");

    fakes.MessageBox.Shown.clear();
    SaveName = "C:\\Nowhere\\new.pal";
    form->ActionSavePalette.Execute();
    ASSERT_EQ(fakes.MessageBox.Shown.size(), 1u);
    EXPECT_FALSE(files.Exists("C:\\Nowhere"));
    // The dialog asked about "other.abc" only; the file the format's extension
    // names already exists and is not replaced without being asked about.
    fakes.MessageBox.Shown.clear();
    files.AddFile("C:\\Pal\\other.abc.pal", "older");
    SaveName = "C:\\Pal\\other.abc";
    form->ActionSavePalette.Execute();
    EXPECT_EQ(files.Contents("C:\\Pal\\other.abc.pal"), "older");
    ASSERT_EQ(fakes.MessageBox.Shown.size(), 1u);
    EXPECT_EQ(fakes.MessageBox.Shown[0].Text, "The palette file \"C:\\Pal\\other.abc.pal\" already exists. To replace "
                                              "it, save under its full name.");
}

// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z move through the history; in the web field
// they, Ctrl+C and Ctrl+V are the field's own and reach no action.
TEST_F(DlgFloatingPaletteFiles, UndoRedoKeysOutsideTheWebFieldOnly) {
    OpenName = "C:\\Pal\\dusk16.hex";
    form->ActionLoadPalette.Execute();
    const std::vector<uint8_t> loaded = Entries();

    form->FocusControl(&form->editWebColor);
    for (TKey key : {'Z', 'Y', 'C', 'V'})
        EXPECT_FALSE(Key(key)) << static_cast<char>(key);
    EXPECT_FALSE(Key('Z', true));
    EXPECT_EQ(form->ListBoxOperationHistory.ItemIndex(), 1);
    EXPECT_FALSE(fakes.Clipboard.Find(kClipboardFormatText));

    form->FocusControl(&form->ListBoxOperationHistory);
    EXPECT_TRUE(Key('Z'));
    EXPECT_EQ(form->ListBoxOperationHistory.ItemIndex(), 0);
    EXPECT_NE(Entries(), loaded);
    EXPECT_TRUE(Key('Y'));
    EXPECT_EQ(Entries(), loaded);
    EXPECT_TRUE(Key('Z'));
    EXPECT_TRUE(Key('Z', true));
    EXPECT_EQ(Entries(), loaded);
    EXPECT_EQ(form->ActionRedo.ShortCut(), kCtrl | 'Y');
}

// Undo by key finishes an open edit first, as the Undo button does: typing in
// the web field becomes its own step, and the key takes that step back.
TEST_F(DlgFloatingPaletteFiles, UndoKeyFinishesALiveEditFirst) {
    const uint32_t before = palette.GetColor(5);
    form->FocusControl(&form->editWebColor);
    form->editWebColor.SetText("123456");
    form->FocusControl(&form->ListBoxOperationHistory);
    ASSERT_EQ(palette.GetColor(5), 0x563412u);
    EXPECT_TRUE(Key('Z'));
    EXPECT_EQ(palette.GetColor(5), before);
}

// Ctrl+C puts the focused colour on the clipboard as #RRGGBB; Ctrl+V takes any
// colour text into the focused entry as one step, refuses other text, and with
// no text there takes the colour copied last.
TEST_F(DlgFloatingPaletteFiles, CopyAndPasteColorText) {
    EXPECT_TRUE(Key('C'));
    const std::vector<uint8_t>* copied = fakes.Clipboard.Find(kClipboardFormatText);
    ASSERT_TRUE(copied);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copied->data())), FormatColorText(palette.GetColor(5)));

    struct TCase {
        const char* text;
        bool colour;
        uint32_t color;
    };
    const TCase cases[] = {
        {"#0A141E", true, 0x1E140Au},     {"0a141e", true, 0x1E140Au},   {" rgb(10, 20, 30)\r\n", true, 0x1E140Au},
        {"RGB( 1,2 ,3 )", true, 0x030201u}, {"10,20,30", true, 0x1E140Au}, {"255, 0, 128", true, 0x8000FFu},
        {"#0A141", false, 0},             {"#0A141E0", false, 0},        {"256,0,0", false, 0},
        {"1,2", false, 0},                {"1,2,3,4", false, 0},         {"rgb(1,2,3", false, 0},
        {"GG0000", false, 0},             {"", false, 0},                {"-1,2,3", false, 0},
        {"0001,2,3", false, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        uint32_t parsed = 0xABCDEF;
        EXPECT_EQ(ParseColorText(c.text, parsed), c.colour);
        EXPECT_EQ(parsed, c.colour ? c.color : 0xABCDEFu);

        palette.SetRGB(5, 1, 1, 1);
        const size_t steps = History().size();
        PutText(c.text);
        EXPECT_TRUE(Key('V'));
        if (c.colour) {
            EXPECT_EQ(palette.GetColor(5), c.color);
            EXPECT_EQ(History().size(), steps + 1);
            EXPECT_EQ(History().back(), "Paste color");
        } else {
            EXPECT_EQ(palette.GetColor(5), 0x010101u);
            EXPECT_EQ(History().size(), steps);
            EXPECT_EQ(Status(), "The clipboard holds no color text (#RRGGBB, r,g,b)");
        }
    }

    // A preview push leaves a picture on the clipboard: the kept colour is taken.
    form->FocusColor(7);
    Key('C');
    fakes.Clipboard.Put(kClipboardFormatDib, std::vector<uint8_t>(64, 0));
    form->FocusColor(9);
    Key('V');
    EXPECT_EQ(palette.GetColor(9), palette.GetColor(7));
    EXPECT_EQ(History().back(), "Paste color");
}

TEST(ColorText, FormatsAsWebCode) {
    EXPECT_EQ(FormatColorText(0x1E140Au), "#0A141E");
    EXPECT_EQ(FormatColorText(0xFFFFFFu), "#FFFFFF");
}

} // namespace

namespace {

// "Save palette as..." in the GIMP format keeps the window's cycles, and
// "Load palette..." of that file puts them back in place of the current ones
// with the colours. The cycles are no history step: Undo takes back the
// colours only. A file whose cycle lines cannot be used still loads its
// colours, keeps the cycles the window had and names each line.
TEST_F(DlgFloatingPaletteFiles, GimpFilesCarryTheCycles) {
    TColorCycle cycle;
    cycle.Entries = {16, 17, 18, 19, 30};
    cycle.RateQuarters = 7;
    cycle.On = false;
    ASSERT_EQ(form->Cycles.Add(cycle), "");
    const TColorCycles saved = form->Cycles;
    SaveName = "C:\\Pal\\cycled.gpl";
    form->ActionSavePalette.Execute();
    EXPECT_EQ(Status(), "Saved 256 colors and 1 color cycle to cycled.gpl (GIMP palette)");
    EXPECT_NE(files.Contents(SaveName).find(
                  "\n# kromix-cycle: entries=16-19,30 rate=1.75 direction=forward on=0\n"),
              std::string::npos);
    SaveName = "C:\\Pal\\plain.pal";
    form->ActionSavePalette.Execute();
    EXPECT_EQ(files.Contents(SaveName).find("kromix"), std::string::npos);

    form->Cycles.Clear();
    cycle.Entries = {100, 101};
    ASSERT_EQ(form->Cycles.Add(cycle), "");
    OpenName = "C:\\Pal\\cycled.gpl";
    form->ActionLoadPalette.Execute();
    EXPECT_EQ(form->Cycles, saved);
    EXPECT_EQ(Status(), "Loaded 256 colors and 1 color cycle from cycled.gpl");
    EXPECT_EQ(History(), (std::vector<std::string>{"..", "Load palette"}));
    form->ActionUndo.Execute();
    EXPECT_EQ(form->Cycles, saved);

    // A palette without cycle lines leaves the cycles as they are.
    OpenName = "C:\\Pal\\plain.pal";
    form->ActionLoadPalette.Execute();
    EXPECT_EQ(form->Cycles, saved);
    EXPECT_TRUE(fakes.MessageBox.Shown.empty());

    files.AddFile("C:\\Pal\\broken.gpl", "GIMP Palette\n# kromix-cycle: entries=1-3 rate=100\n1 2 3\n");
    OpenName = "C:\\Pal\\broken.gpl";
    form->ActionLoadPalette.Execute();
    EXPECT_EQ(palette.GetColor(0), 0x030201u);
    EXPECT_EQ(form->Cycles, saved);
    EXPECT_EQ(Status(), "Loaded 1 colors from broken.gpl");
    ASSERT_EQ(fakes.MessageBox.Shown.size(), 1u);
    EXPECT_EQ(fakes.MessageBox.Shown[0].Icon, TMessageIcon::Warning);
    EXPECT_EQ(
        fakes.MessageBox.Shown[0].Text,
        "Some color cycles in the palette file \"C:\\Pal\\broken.gpl\" could not be used and were skipped "
        "(the cycles you had are kept):\nGIMP palette line 2: The rate 100 is not within 0.25 to 60 steps "
        "per second");
}

} // namespace
