#include "editor/suDlgFloatingPalette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/suDlgMergeSimilarColors.h"
#include "hsFakeHost.h"
#include "palette/apColorGroups.h"
#include "tsWindowOverFakeHost.h"

namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 4;
constexpr int kEditedFrame = 2;

// Three frames sharing one palette with duplicates and near colours: 30 and
// 31 repeat 10's grey, 40 lies near it, 41 nearer to 40 than 10 is but too
// far from 10 to merge; 50 and 51 are both pure black. The rest are spread.
class DlgFloatingPaletteRoom : public TWindowOverFakeHost {
protected:
    void StartHost() {
        options.ScrollPosition = kEditedFrame;
        model = std::make_unique<THostModel>(options, clipboard);
        for (int i = 0; i < kPaletteEntries; ++i)
            SetOriginal(i, (i * 53) & 0xFF, (i * 97) & 0xFF, (i * 193) & 0xFF);
        for (int i : {10, 30, 31})
            SetOriginal(i, 100, 100, 100);
        SetOriginal(40, 108, 100, 100);
        SetOriginal(41, 114, 100, 100);
        SetOriginal(50, 0, 0, 0);
        SetOriginal(51, 0, 0, 0);
        const std::vector<std::vector<int>> runs = {
            // {index, pixels} pairs per frame
            {10, 20, 30, 4, 40, 3, 41, 6, 50, 2, 51, 9, 12, 20},
            {10, 10, 31, 5, 40, 4, 41, 5, 50, 3, 51, 7, 13, 30},
            {30, 6, 40, 2, 41, 4, 50, 1, 60, 51},
        };
        for (const std::vector<int>& frameRuns : runs) {
            std::vector<uint8_t> pixels;
            for (size_t r = 0; r < frameRuns.size(); r += 2)
                pixels.insert(pixels.end(), static_cast<size_t>(frameRuns[r + 1]),
                              static_cast<uint8_t>(frameRuns[r]));
            ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));
            model->AddFrame(kWidth, kHeight, pixels.data(), originalPalette);
            originalFrames.push_back(pixels);
        }
        model->SetCurrentFrame(kEditedFrame);
        host = std::make_unique<TFakeHost>(*model);
        network.Server = host.get();
        const TWindowHandle main = windows.AddWindow(0, options.Title, "TApplication");
        windows.AddWindow(main, "", "TScrollBar", options.ScrollPosition);
    }

    // The window loaded beside the host with Remap and Preview on, on the
    // Edit tab.
    void Open() {
        StartHost();
        CreateForm();
        ASSERT_TRUE(CurrentProject);
        form->Show();
        RunFor(300);
        form->checkBoxRemap.SetChecked(true);
        form->CheckBoxAutoUpdate.SetChecked(true);
        ASSERT_TRUE(form->PageControlModes.SelectTabByUser(2));
        RunFor(300);
        ASSERT_TRUE(messages.Shown.empty());
        std::memcpy(countsBefore, form->Statistics.Counts, sizeof countsBefore);
    }

    void SetOriginal(int i, int r, int g, int b) {
        originalPalette[4 * i + 0] = static_cast<uint8_t>(r);
        originalPalette[4 * i + 1] = static_cast<uint8_t>(g);
        originalPalette[4 * i + 2] = static_cast<uint8_t>(b);
        originalPalette[4 * i + 3] = 0;
    }

    TColorGroups GroupsOfLoaded(double tolerance) const {
        TRGBPalette loaded;
        loaded.SetPalette(originalPalette);
        UsageCounts counts;
        std::copy(std::begin(countsBefore), std::end(countsBefore), counts.begin());
        SelectionFlags all;
        all.fill(true);
        return GroupSimilarColors(loaded, counts, all, tolerance);
    }

    // Runs "Merge similar colors..." with `work` while the dialog is shown.
    void Merge(const std::function<TModalResult(TDlgMergeSimilarColors&)>& work) {
        form->RunMergeDialog = work;
        ASSERT_TRUE(form->ActionMergeSimilarColors.Enabled()) << form->ActionMergeSimilarColors.Hint();
        form->ActionMergeSimilarColors.Execute();
    }

    // Every pixel of the frame shows the loaded colour of the entry its
    // loaded entry merged into (its own where it did not merge).
    void ExpectFrameLooksMerged(const TFrameBitmap8& frame, int32_t number, const TColorGroups& groups) {
        SCOPED_TRACE(number);
        const std::vector<uint8_t>& loaded = originalFrames[static_cast<size_t>(number - 1)];
        ASSERT_EQ(frame.PixelCount(), static_cast<int32_t>(loaded.size()));
        for (size_t p = 0; p < loaded.size(); ++p) {
            const int kept = groups.Into[loaded[p]] >= 0 ? groups.Into[loaded[p]] : loaded[p];
            ASSERT_EQ(std::memcmp(frame.Palette() + 4 * frame.PixelData()[p], originalPalette + 4 * kept, 3),
                      0)
                << "pixel " << p << " (loaded entry " << int(loaded[p]) << ")";
        }
    }

    // The picture after OK, frame by frame: every pixel shows what
    // ExpectFrameLooksMerged asks, and the counts the window holds are the
    // frames' own.
    void ExpectCommitLooksMergedAndCounted(const TColorGroups& groups) {
        form->btnOverallOk.Click();
        ASSERT_EQ(form->ModalResult(), TModalResult::Ok);
        int32_t counted[kPaletteEntries] = {};
        for (int32_t f : {1, 2, 3}) {
            ExpectFrameLooksMerged(model->Frame(f), f, groups);
            for (int32_t p = 0; p < model->Frame(f).PixelCount(); ++p)
                ++counted[model->Frame(f).PixelData()[p]];
        }
        for (int i = 0; i < kPaletteEntries; ++i)
            EXPECT_EQ(form->Statistics.Counts[i], counted[i]) << "entry " << i;
    }

    // Drags the cell onto another in the move mode given and applies it
    // with a click on a free cell.
    void Drag(TSpeedButton& mode, int from, int to) {
        mode.Click();
        form->btnSingleSelectCE.Click();
        Press(from);
        Release(from);
        Press(from);
        DragTo(to);
        Release(to);
        ASSERT_EQ(form->Display.GetMoveOffset(), to - from);
        Press(255);
        Release(255);
        form->ActionSelectNone.Execute();
    }

    int X(int cell) const { return static_cast<int>((cell % 16 + 0.5) * form->Display.Image.Width() / 16.0); }
    int Y(int cell) const {
        return static_cast<int>((cell / 16 + 0.5) * form->Display.Image.Height() / 16.0);
    }
    void Press(int cell) { form->PaintboxPalette.MouseDown(TMouseButton::Left, {}, X(cell), Y(cell)); }
    void DragTo(int cell) {
        TShiftState shift;
        shift.left = true;
        form->PaintboxPalette.MouseMove(shift, X(cell), Y(cell));
    }
    void Release(int cell) { form->PaintboxPalette.MouseUp(TMouseButton::Left, {}, X(cell), Y(cell)); }

    std::vector<std::string> History() const { return form->ListBoxOperationHistory.Items(); }
    std::vector<uint8_t> Entries() const {
        return std::vector<uint8_t>(WorkingPalette->Entries(), WorkingPalette->Entries() + kPaletteBytes);
    }
    std::vector<uint8_t> Loaded() const {
        return std::vector<uint8_t>(originalPalette, originalPalette + kPaletteBytes);
    }
    static bool NoRedirects() {
        for (int32_t target : WorkingPalette->Redirects)
            if (target != -1)
                return false;
        return true;
    }

    std::unique_ptr<TFakeHost> host;
    uint8_t originalPalette[TFrameBitmap8::kPaletteBytes] = {};
    std::vector<std::vector<uint8_t>> originalFrames;
    int32_t countsBefore[kPaletteEntries] = {};
};

double OklabDistance(const uint8_t* x, const uint8_t* y) {
    double a[3], b[3];
    TRGBPalette::RGBToOklab(x[0], x[1], x[2], a[0], a[1], a[2]);
    TRGBPalette::RGBToOklab(y[0], y[1], y[2], b[0], b[1], b[2]);
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// Merge at the default tolerance, then pack, then OK: the host previews the
// merge while the dialog is open, 40's pixels go to 10 though 41 is nearer,
// the pure black 50 hands its pixels to 51 though its colour stays, the free
// entries end up as one block behind the used ones, undo and redo of both
// steps return exactly, and every frame the host holds looks as loaded but
// for the merged shades.
TEST_F(DlgFloatingPaletteRoom, MergeThenPackKeepsEveryFrameLooking) {
    Open();
    const TColorGroups groups = GroupsOfLoaded(0.02);
    ASSERT_EQ(groups.Into[30], 10);
    ASSERT_EQ(groups.Into[31], 10);
    ASSERT_EQ(groups.Into[40], 10);
    ASSERT_EQ(groups.Into[41], -1);
    ASSERT_EQ(groups.Into[50], 51);
    ASSERT_LT(OklabDistance(originalPalette + 4 * 40, originalPalette + 4 * 41),
              OklabDistance(originalPalette + 4 * 40, originalPalette + 4 * 10));

    int received = model->ReceivedFrames();
    Merge([&](TDlgMergeSimilarColors& dialog) {
        EXPECT_EQ(dialog.ToleranceScroll.Position(), 20);
        EXPECT_EQ(dialog.LabelResult.Caption(), TDlgMergeSimilarColors::ResultLine(groups));
        RunFor(150);
        EXPECT_EQ(model->ReceivedFrames(), received + 1) << "the merge is previewed while the dialog is open";
        ExpectFrameLooksMerged(model->Frame(kEditedFrame), kEditedFrame, groups);
        return TModalResult::Ok;
    });
    EXPECT_EQ(History(), (std::vector<std::string>{"..", "Merge similar colors"}));
    EXPECT_EQ(form->Statistics.Counts[10],
              countsBefore[10] + countsBefore[30] + countsBefore[31] + countsBefore[40]);
    EXPECT_EQ(form->Statistics.Counts[51], countsBefore[51] + countsBefore[50]);
    for (int freed : {30, 31, 40, 50}) {
        SCOPED_TRACE(freed);
        EXPECT_EQ(WorkingPalette->GetColor(freed), 0u);
        EXPECT_EQ(form->Statistics.Counts[freed], 0);
        EXPECT_TRUE(form->Statistics.Unused[freed]);
    }
    EXPECT_EQ(WorkingPalette->Redirects[50], 51) << "black stays black, its pixels still go";
    EXPECT_EQ(WorkingPalette->Redirects[40], 10);
    EXPECT_EQ(WorkingPalette->Redirects[41], -1);
    EXPECT_EQ(WorkingPalette->Redirects[10], 10) << "the kept entry holds its group together";
    const std::vector<uint8_t> merged = Entries();
    const IndexMap mergedRedirects = WorkingPalette->Redirects;

    form->ActionPackUsedColors.Execute();
    EXPECT_EQ(History(), (std::vector<std::string>{"..", "Merge similar colors", "Pack used colors"}));
    int used = 0;
    while (used < kPaletteEntries && form->Statistics.Used[used])
        ++used;
    EXPECT_EQ(used, 6); // 10, 12, 13, 41, 51 and 60, in that order
    for (int i = used; i < kPaletteEntries; ++i)
        ASSERT_FALSE(form->Statistics.Used[i]) << "free entries form one block: " << i;
    const std::vector<uint8_t> packed = Entries();
    const int order[] = {10, 12, 13, 41, 51, 60};
    for (int p = 0; p < used; ++p)
        EXPECT_EQ(std::memcmp(packed.data() + 4 * p, originalPalette + 4 * order[p], 3), 0) << p;
    const IndexMap packedRedirects = WorkingPalette->Redirects;

    form->ActionUndo.Execute();
    EXPECT_EQ(Entries(), merged);
    EXPECT_EQ(WorkingPalette->Redirects, mergedRedirects);
    form->ActionUndo.Execute();
    EXPECT_EQ(Entries(), Loaded());
    EXPECT_TRUE(NoRedirects());
    EXPECT_EQ(std::vector<int32_t>(form->Statistics.Counts, form->Statistics.Counts + kPaletteEntries),
              std::vector<int32_t>(countsBefore, countsBefore + kPaletteEntries));
    form->ActionRedo.Execute();
    form->ActionRedo.Execute();
    EXPECT_EQ(Entries(), packed);
    EXPECT_EQ(WorkingPalette->Redirects, packedRedirects);

    received = model->ReceivedFrames();
    form->btnOverallOk.Click();
    EXPECT_EQ(form->ModalResult(), TModalResult::Ok);
    EXPECT_EQ(model->ReceivedFrames(), received + 3);
    for (int32_t f : {1, 2, 3}) {
        for (int i = 0; i < kPaletteEntries; ++i)
            ASSERT_EQ(std::memcmp(model->Frame(f).Palette() + 4 * i, packed.data() + 4 * i, 3), 0)
                << f << ": " << i;
        ExpectFrameLooksMerged(model->Frame(f), f, groups);
    }
    EXPECT_TRUE(messages.Shown.empty());
}

// Cancel after previewing the largest tolerance puts back entries, counts,
// redirects and the host's frame; OK on a selection with nothing to merge
// (10 and 41 lie too far apart) records nothing.
TEST_F(DlgFloatingPaletteRoom, CancelAndNothingToMergeLeaveEverythingAsItWas) {
    Open();
    int received = model->ReceivedFrames();
    Merge([&](TDlgMergeSimilarColors& dialog) {
        dialog.ToleranceScroll.ScrollByUser(TScrollCode::Bottom);
        EXPECT_EQ(dialog.Tolerance(), 0.1);
        EXPECT_EQ(dialog.LabelResult.Caption(), TDlgMergeSimilarColors::ResultLine(GroupsOfLoaded(0.1)));
        EXPECT_NE(Entries(), Loaded());
        RunFor(150);
        EXPECT_GT(model->ReceivedFrames(), received);
        return TModalResult::Cancel;
    });
    EXPECT_EQ(Entries(), Loaded());
    EXPECT_TRUE(NoRedirects());
    EXPECT_EQ(std::vector<int32_t>(form->Statistics.Counts, form->Statistics.Counts + kPaletteEntries),
              std::vector<int32_t>(countsBefore, countsBefore + kPaletteEntries));
    EXPECT_EQ(History(), (std::vector<std::string>{".."}));
    RunFor(150);
    const TFrameBitmap8& shown = model->Frame(kEditedFrame);
    EXPECT_EQ(std::memcmp(shown.PixelData(), originalFrames[kEditedFrame - 1].data(), kWidth * kHeight), 0);
    for (int i = 0; i < kPaletteEntries; ++i)
        ASSERT_EQ(std::memcmp(shown.Palette() + 4 * i, originalPalette + 4 * i, 3), 0) << i;

    form->btnSingleSelectCE.Click();
    form->Display.SetSelected(true, 10);
    form->Display.SetSelected(true, 41);
    Merge([&](TDlgMergeSimilarColors& dialog) {
        EXPECT_EQ(dialog.LabelResult.Caption(), "0 colors merge into 0; 0 entries become free");
        return TModalResult::Ok;
    });
    EXPECT_EQ(History(), (std::vector<std::string>{".."}));
    EXPECT_EQ(Entries(), Loaded());
}

// A drag after a merge carries the redirected pixels along: 10, which took
// 30, 31 and 40, is dragged onto 13 in swap mode, and the merged pixels follow
// it there, in the preview of the pending drag already and once it is
// applied; undoing the drag brings them back to 10.
TEST_F(DlgFloatingPaletteRoom, ADragAfterAMergeMovesTheMergedPixels) {
    Open();
    const TColorGroups groups = GroupsOfLoaded(0.02);
    Merge([](TDlgMergeSimilarColors&) { return TModalResult::Ok; });
    ASSERT_EQ(WorkingPalette->Redirects[40], 10);

    form->btnSwapColor.Click();
    form->btnSingleSelectCE.Click();
    Press(10);
    Release(10);
    Press(10);
    DragTo(11);
    DragTo(13);
    Release(13);
    ASSERT_EQ(form->Display.GetMoveOffset(), 3);
    RunFor(150);
    {
        SCOPED_TRACE("preview of the pending drag");
        ExpectFrameLooksMerged(model->Frame(kEditedFrame), kEditedFrame, groups);
    }
    Press(100); // a free cell applies the drag
    Release(100);
    EXPECT_EQ(History().back(), "Swap colors");
    for (int merged : {30, 31, 40})
        EXPECT_EQ(WorkingPalette->Redirects[merged], 13) << merged;
    RunFor(150);
    ExpectFrameLooksMerged(model->Frame(kEditedFrame), kEditedFrame, groups);
    EXPECT_EQ(model->Frame(kEditedFrame).PixelData()[originalFrames[kEditedFrame - 1].size() - 1], 10)
        << "13's own pixels went to 10";

    form->ActionUndo.Execute();
    for (int merged : {30, 31, 40})
        EXPECT_EQ(WorkingPalette->Redirects[merged], 10) << merged;
}

// A merge after a reordering finds the pixels where the remap puts them:
// after each of these the loaded 40 (a shade of 10's grey) or 10 itself no
// longer stands where it was loaded. Every pixel of a merged
// entry goes to the kept one (not by search to 41's nearer shade), and the
// counts credited to the kept entries are the pixels the frames hold.
enum class TReordering { SortByBrightness, SortByLightness, Swap, MoveAndBlacken, Move, Flip };

class DlgFloatingPaletteRoomReordered : public DlgFloatingPaletteRoom,
                                        public ::testing::WithParamInterface<TReordering> {
protected:
    void Reorder(TReordering reordering) {
        switch (reordering) {
        case TReordering::SortByBrightness:
        case TReordering::SortByLightness:
            form->ActionSelectAll.Execute();
            if (reordering == TReordering::SortByBrightness)
                form->ActionSortByBrightness.Execute();
            else
                form->ActionSortByPerceivedLightness.Execute();
            form->ActionSelectNone.Execute();
            break;
        case TReordering::Swap:
            Drag(form->btnSwapColor, 40, 41);
            break;
        case TReordering::MoveAndBlacken:
            Drag(form->btnRemoveColor, 40, 100);
            break;
        case TReordering::Move:
            Drag(form->btnMoveColor, 10, 20);
            break;
        case TReordering::Flip:
            form->btnRangeSelectionCE.Click();
            form->Display.SelectRange(10, 41);
            form->UpdateEditButtons();
            form->ActionFlipColors.Execute();
            form->ActionSelectNone.Execute();
            break;
        }
    }
};

TEST_P(DlgFloatingPaletteRoomReordered, AMergeSendsEveryMergedPixelToTheKeptEntry) {
    Open();
    const TColorGroups groups = GroupsOfLoaded(0.02);
    Reorder(GetParam());
    ASSERT_EQ(History().size(), 2u);
    const auto moved = [this](int i) {
        return std::memcmp(WorkingPalette->Entries() + 4 * i, originalPalette + 4 * i, 3) != 0;
    };
    ASSERT_TRUE(moved(40) || moved(10)) << "the grey and its shade stand where they were loaded";
    Merge([](TDlgMergeSimilarColors&) { return TModalResult::Ok; });
    ASSERT_EQ(History().back(), "Merge similar colors");
    ExpectCommitLooksMergedAndCounted(groups);
    EXPECT_TRUE(messages.Shown.empty());
}

std::string ReorderingName(const ::testing::TestParamInfo<TReordering>& info) {
    static const char* const names[] = {
        "SortByBrightness", "SortByLightness", "Swap", "MoveAndBlacken", "Move", "Flip"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EachReordering, DlgFloatingPaletteRoomReordered,
                         ::testing::Values(TReordering::SortByBrightness, TReordering::SortByLightness,
                                           TReordering::Swap, TReordering::MoveAndBlacken, TReordering::Move,
                                           TReordering::Flip),
                         ReorderingName);

// A colour change of a kept entry after the merge takes its whole group
// along: its own pixels, the merged ones and those that lay on it when it
// merged show the new colour alike. 31 was made blue before the merge, so it
// merges no more, but its pixels had gone by search to 10's grey.
TEST_F(DlgFloatingPaletteRoom, ARecolouredKeptEntryTakesItsGroupAlong) {
    Open();
    WorkingPalette->SetRGB(31, 0, 0, 250);
    Merge([](TDlgMergeSimilarColors&) { return TModalResult::Ok; });
    int r, g, b;
    WorkingPalette->GetRGB(31, r, g, b);
    ASSERT_EQ(b, 250) << "31 merged";
    WorkingPalette->SetRGB(10, 200, 0, 0);
    form->StartUpdateTimer();
    RunFor(150);
    const TFrameBitmap8& shown = model->Frame(kEditedFrame);
    const std::vector<uint8_t>& loaded = originalFrames[kEditedFrame - 1];
    int grouped = 0;
    for (size_t p = 0; p < loaded.size(); ++p) {
        if (loaded[p] != 10 && loaded[p] != 30 && loaded[p] != 31 && loaded[p] != 40)
            continue;
        ++grouped;
        const uint8_t* shows = shown.Palette() + 4 * shown.PixelData()[p];
        ASSERT_EQ(shows[0], 200) << "pixel " << p << " (loaded entry " << int(loaded[p]) << ")";
        ASSERT_EQ(shows[1], 0);
        ASSERT_EQ(shows[2], 0);
    }
    EXPECT_GT(grouped, 0);
}

// Pack on a selection moves only within it: of 40..51 the used 40, 41, 50
// and 51 take 40..43 in their order, the unused follow; positions outside
// keep their colours. Undo returns the palette, counts and redirects.
TEST_F(DlgFloatingPaletteRoom, PackOnASelectionStaysWithinIt) {
    Open();
    form->btnRangeSelectionCE.Click();
    form->Display.SelectRange(40, 51);
    form->ActionPackUsedColors.Execute();
    EXPECT_EQ(History().back(), "Pack used colors");
    const int order[] = {40, 41, 50, 51, 42, 43, 44, 45, 46, 47, 48, 49};
    for (int p = 0; p < 12; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(std::memcmp(WorkingPalette->Entries() + 4 * (40 + p), originalPalette + 4 * order[p], 3),
                  0);
        EXPECT_EQ(form->Statistics.Counts[40 + p], countsBefore[order[p]]);
    }
    EXPECT_EQ(WorkingPalette->Redirects[50], 42);
    EXPECT_EQ(WorkingPalette->Redirects[51], 43);
    EXPECT_EQ(WorkingPalette->Redirects[40], 40) << "stays where it was, held there like the moved ones";
    EXPECT_EQ(std::memcmp(WorkingPalette->Entries(), originalPalette, 40 * 4), 0);
    EXPECT_EQ(std::memcmp(WorkingPalette->Entries() + 52 * 4, originalPalette + 52 * 4, (256 - 52) * 4), 0);
    RunFor(150);
    ExpectFrameLooksMerged(model->Frame(kEditedFrame), kEditedFrame, TColorGroups{[] {
                               IndexMap none;
                               none.fill(-1);
                               return none;
                           }()});

    form->ActionUndo.Execute();
    EXPECT_EQ(Entries(), Loaded());
    EXPECT_TRUE(NoRedirects());
}

// Every entry a pack arranged holds its pixels, whether it moved or stayed,
// so a later colour change of either shows in the picture alike; an entry
// outside the packed selection keeps its look as Remap promises.
TEST_F(DlgFloatingPaletteRoom, PackedEntriesCarryTheirPixelsThroughALaterRecolour) {
    Open();
    form->btnRangeSelectionCE.Click();
    form->Display.SelectRange(40, 51);
    form->ActionPackUsedColors.Execute();
    ASSERT_EQ(History().back(), "Pack used colors");
    struct Case {
        const char* name;
        int position; // recoloured
        int loaded;   // whose pixels are looked at
        bool follows;
    };
    const Case cases[] = {
        {"moved: 50 now at 42", 42, 50, true},
        {"stayed: 41", 41, 41, true},
        {"outside the pack: 31, whose grey 10 holds too", 31, 31, false},
    };
    const std::vector<uint8_t>& loaded = originalFrames[kEditedFrame - 1];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int r, g, b;
        WorkingPalette->GetRGB(c.position, r, g, b);
        WorkingPalette->SetRGB(c.position, 1, 250, 3);
        form->StartUpdateTimer();
        RunFor(150);
        const TFrameBitmap8& shown = model->Frame(kEditedFrame);
        int looked = 0;
        for (size_t p = 0; p < loaded.size(); ++p) {
            if (loaded[p] != c.loaded)
                continue;
            ++looked;
            const uint8_t* shows = shown.Palette() + 4 * shown.PixelData()[p];
            const uint8_t recoloured[] = {1, 250, 3};
            const uint8_t* expected = c.follows ? recoloured : originalPalette + 4 * c.loaded;
            ASSERT_EQ(std::memcmp(shows, expected, 3), 0) << "pixel " << p;
        }
        EXPECT_GT(looked, 0);
        WorkingPalette->SetRGB(c.position, r, g, b);
    }
}

// After a merge or pack, Remap and "Apply to all frames" stay on, as the
// redirected pixels need both: Remap is greyed, saying why; unticking "Apply
// to all frames" ticks it again with a message. Undo lifts the hold; a redo
// that brings the redirects back turns both on again and says so.
class DlgFloatingPaletteRoomHeld : public DlgFloatingPaletteRoom,
                                   public ::testing::WithParamInterface<bool> {};

TEST_P(DlgFloatingPaletteRoomHeld, RemapAndAllFramesStayOnWhilePixelsAreRedirected) {
    const bool merge = GetParam();
    Open();
    ASSERT_TRUE(form->checkBoxRemap.Enabled());
    const std::string remapHint = form->checkBoxRemap.Hint();
    const std::string allFramesHint = form->ActionApplyToAllFrames.Hint();
    if (merge)
        Merge([](TDlgMergeSimilarColors&) { return TModalResult::Ok; });
    else
        form->ActionPackUsedColors.Execute();
    ASSERT_EQ(History().size(), 2u);

    EXPECT_FALSE(form->checkBoxRemap.Enabled());
    EXPECT_EQ(form->checkBoxRemap.Hint(), "Remap stays on while merged or packed colors are in the "
                                          "palette; undo the merge or pack to turn it off");
    EXPECT_EQ(form->ActionApplyToAllFrames.Hint(),
              "Stays on while merged or packed colors are in the palette; undo the merge or pack to "
              "turn it off");
    form->ActionApplyToAllFrames.Execute();
    EXPECT_TRUE(form->ActionApplyToAllFrames.Checked());
    EXPECT_TRUE(form->CommitsAllFrames());
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Text,
              "Apply to all frames stays on while merged or packed colors are in the palette: the "
              "pixels of every frame must follow them. Undo the merge or pack to turn it off.");

    form->ActionUndo.Execute();
    EXPECT_TRUE(form->checkBoxRemap.Enabled());
    EXPECT_EQ(form->checkBoxRemap.Hint(), remapHint);
    EXPECT_EQ(form->ActionApplyToAllFrames.Hint(), allFramesHint);
    form->ActionApplyToAllFrames.Execute();
    EXPECT_FALSE(form->ActionApplyToAllFrames.Checked());
    form->checkBoxRemap.Click();
    ASSERT_FALSE(form->checkBoxRemap.Checked());
    EXPECT_EQ(messages.Shown.size(), 1u);

    form->ActionRedo.Execute();
    ASSERT_EQ(History().size(), 2u);
    EXPECT_TRUE(form->checkBoxRemap.Checked());
    EXPECT_FALSE(form->checkBoxRemap.Enabled());
    EXPECT_TRUE(form->CommitsAllFrames());
    ASSERT_EQ(messages.Shown.size(), 2u);
    EXPECT_EQ(messages.Shown[1].Text,
              "Remap and Apply to all frames stay on while merged or packed colors are in the palette: "
              "the pixels of every frame must follow them. Undo the merge or pack to turn them off.");
    ExpectCommitLooksMergedAndCounted(merge ? GroupsOfLoaded(0.02) : TColorGroups{[] {
        IndexMap none;
        none.fill(-1);
        return none;
    }()});
}

INSTANTIATE_TEST_SUITE_P(MergeOrPack, DlgFloatingPaletteRoomHeld, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Merge" : "Pack");
                         });

// Undo and redo of a merge and a pack put back the unused marks each step
// left; marks the user hid after a step stay hidden through its undo.
TEST_F(DlgFloatingPaletteRoom, UnusedMarksGoBackWithTheStep) {
    Open();
    const auto unused = [this] {
        SelectionFlags flags;
        std::copy(std::begin(form->Statistics.Unused), std::end(form->Statistics.Unused), flags.begin());
        return flags;
    };
    form->ActionShowUnusedColors.Execute();
    ASSERT_TRUE(form->ActionShowUnusedColors.Checked());
    const SelectionFlags loaded = form->Display.Marked;
    ASSERT_EQ(loaded, unused());
    Merge([](TDlgMergeSimilarColors&) { return TModalResult::Ok; });
    const SelectionFlags merged = form->Display.Marked;
    EXPECT_EQ(merged, unused());
    EXPECT_TRUE(merged[40] && !loaded[40]);
    form->ActionPackUsedColors.Execute();
    const SelectionFlags packed = form->Display.Marked;
    EXPECT_EQ(packed, unused());
    EXPECT_NE(packed, merged);

    form->ActionUndo.Execute();
    EXPECT_EQ(form->Display.Marked, merged);
    form->ActionUndo.Execute();
    EXPECT_EQ(form->Display.Marked, loaded);
    form->ActionRedo.Execute();
    EXPECT_EQ(form->Display.Marked, merged);
    form->ActionRedo.Execute();
    EXPECT_EQ(form->Display.Marked, packed);

    form->ActionShowUnusedColors.Execute();
    ASSERT_FALSE(form->ActionShowUnusedColors.Checked());
    form->ActionUndo.Execute();
    form->ActionUndo.Execute();
    EXPECT_EQ(form->Display.Marked, SelectionFlags{}) << "hidden marks stay hidden";
}

// Both commands need the pixels to follow; the hint names every piece
// missing. With a palette per frame only the open frame uses the palette,
// so "Apply to all frames" does not matter.
TEST_F(DlgFloatingPaletteRoom, EnabledOnlyWhenThePixelsCanFollow) {
    Open();
    struct Case {
        const char* name;
        bool remap, allFrames, partial, palettesEqual;
        const char* missing; // "" when enabled
    };
    const Case cases[] = {
        {"all there", true, true, false, true, ""},
        {"remap off", false, true, false, true, "Remap is off"},
        {"one frame written", true, false, false, true, "Apply to all frames is off"},
        {"stopped walk", true, true, true, true, "colors were counted in only 2 of 3 frames"},
        {"palette per frame", true, false, false, false, ""},
        {"all missing", false, false, true, true,
         "Remap is off; colors were counted in only 2 of 3 frames; Apply to all frames is off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->checkBoxRemap.SetChecked(c.remap);
        form->ActionApplyToAllFrames.SetChecked(c.allFrames);
        form->UsagePartial = c.partial;
        form->UsageFramesCounted = 2;
        form->HostPalettesEqual = c.palettesEqual;
        form->UpdateRoomCommands();
        const bool enabled = std::string(c.missing).empty();
        for (TAction* action : {&form->ActionMergeSimilarColors, &form->ActionPackUsedColors}) {
            EXPECT_EQ(action->Enabled(), enabled);
            if (!enabled) {
                EXPECT_EQ(action->Hint(), std::string("Not available: ") + c.missing);
            }
        }
    }
    // Refused also when reached while disabled.
    form->checkBoxRemap.SetChecked(false);
    form->ActionPackUsedColors.Execute();
    form->RunMergeDialog = [](TDlgMergeSimilarColors&) {
        ADD_FAILURE() << "the dialog opened";
        return TModalResult::Ok;
    };
    form->ActionMergeSimilarColorsExecute();
    EXPECT_EQ(History(), (std::vector<std::string>{".."}));
}

// Entries merged away leave their cycles, a cycle left with one entry goes,
// and the undo of the merge brings both back.
TEST_F(DlgFloatingPaletteRoom, MergedEntriesLeaveTheirCycles) {
    Open();
    TColorCycle kept;
    kept.Entries = {30, 12, 13};
    TColorCycle gone;
    gone.Entries = {31, 41};
    ASSERT_EQ(form->Cycles.Add(kept), "");
    ASSERT_EQ(form->Cycles.Add(gone), "");
    Merge([](TDlgMergeSimilarColors&) { return TModalResult::Ok; });
    ASSERT_EQ(form->Cycles.Count(), 1);
    EXPECT_EQ(form->Cycles.Cycles()[0].Entries, (std::vector<int32_t>{12, 13}));
    form->ActionUndo.Execute();
    ASSERT_EQ(form->Cycles.Count(), 2);
    EXPECT_EQ(form->Cycles.Cycles()[0].Entries, (std::vector<int32_t>{30, 12, 13}));
    EXPECT_EQ(form->Cycles.Cycles()[1].Entries, (std::vector<int32_t>{31, 41}));
}

} // namespace
