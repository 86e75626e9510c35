#include "editor/suDlgFloatingPalette.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "history/hiColorPaletteOperation.h"
#include "host/suProjectEntry.h"
#include "imaging/apFrameBitmap8.h"
#include "imaging/apOklabNearestColorIndex.h"
#include "imaging/apRGBNearestColorIndex.h"
#include "palette/apColorGroups.h"

// Making room in a full palette: merging similar colours into one entry and
// packing the used colours into the first positions, the pixels following
// through the redirect table.

namespace {

int32_t JoinedCount(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

// Everything a merge preview changes, to put back between previews and on
// Cancel.
struct TRoomSnapshot {
    uint8_t Entries[kPaletteBytes];
    IndexMap Redirects;
    TBitmapStatistics Statistics;
    SelectionFlags Marked;
};

} // namespace

// With one palette for all frames every frame's pixels must be rewritten on
// OK; with a palette per frame only the open frame uses this palette, and the
// usage counted is that frame's alone.
std::string TDlgFloatingPalette::RoomCommandsMissing() const {
    std::string missing;
    const auto add = [&missing](const std::string& what) { missing += (missing.empty() ? "" : "; ") + what; };
    if (!checkBoxRemap.Checked())
        add("Remap is off");
    if (!UsageGathered)
        add("the colors have not been counted");
    else if (UsagePartial)
        add("colors were counted in only " + std::to_string(UsageFramesCounted) + " of " +
            std::to_string(HostFrameCount) + " frames");
    if (HostPalettesEqual && HostFrameCount > 1 && !CommitsAllFrames())
        add("Apply to all frames is off");
    return missing;
}

void TDlgFloatingPalette::UpdateRoomCommands() {
    HoldRoomGuarantee();
    const std::string missing = RoomCommandsMissing();
    const bool pending = Display.GetMoveOffset() != 0;
    ActionMergeSimilarColors.SetEnabled(missing.empty() && !pending);
    ActionPackUsedColors.SetEnabled(missing.empty() && !pending);
    if (missing.empty()) {
        ActionMergeSimilarColors.SetHint(
            "Merge colors that look alike into one entry each; their pixels go with them");
        ActionPackUsedColors.SetHint(
            "Move the used colors to the front, the free entries into one block behind");
    } else {
        ActionMergeSimilarColors.SetHint("Not available: " + missing);
        ActionPackUsedColors.SetHint("Not available: " + missing);
    }
}

const char* const TDlgFloatingPalette::kRemapHint = "Remap colors after applying changes";
const char* const TDlgFloatingPalette::kApplyToAllFramesHint =
    "Ok gives every frame of the animation the new palette, remapped when Remap is on";

bool TDlgFloatingPalette::PixelsRedirected() const {
    return WorkingPalette && std::any_of(WorkingPalette->Redirects.begin(), WorkingPalette->Redirects.end(),
                                         [](int32_t target) { return target >= 0; });
}

// Redirected pixels reach their entries only through the remap of every frame
// that uses the palette: with Remap off the merged entries would show black,
// and a frame OK left unwritten would keep pixels on entries that are free
// now. So while any pixels are redirected both stay on: Remap is greyed, and
// "Apply to all frames", whose enabled state says whether the frames share
// the palette, is ticked again when it is unticked. A step of the history
// that brings redirects back (a redo) turns them on the same way. Undoing
// every merge and pack lifts the hold.
void TDlgFloatingPalette::HoldRoomGuarantee() {
    const bool held = PixelsRedirected();
    checkBoxRemap.SetEnabled(!held);
    checkBoxRemap.SetHint(held ? "Remap stays on while merged or packed colors are in the palette; undo the "
                                 "merge or pack to turn it off"
                               : kRemapHint);
    const bool shared = HostPalettesEqual && HostFrameCount > 1;
    ActionApplyToAllFrames.SetHint(held && shared ? "Stays on while merged or packed colors are in the "
                                                    "palette; undo the merge or pack to turn it off"
                                                  : kApplyToAllFramesHint);
    if (!held)
        return;
    std::vector<std::string> turnedOn;
    if (!checkBoxRemap.Checked()) {
        checkBoxRemap.SetCheckedSilently(true);
        turnedOn.push_back("Remap");
    }
    if (shared && !ActionApplyToAllFrames.Checked()) {
        ActionApplyToAllFrames.SetChecked(true);
        turnedOn.push_back("Apply to all frames");
    }
    if (turnedOn.empty())
        return;
    StartUpdateTimer();
    const bool both = turnedOn.size() > 1;
    if (Platform != nullptr && Platform->MessageBox != nullptr)
        Platform->MessageBox->Show(
            (both ? turnedOn[0] + " and " + turnedOn[1] : turnedOn[0]) + (both ? " stay on" : " stays on") +
                " while merged or packed colors are in the palette: the pixels of every frame must follow "
                "them. Undo the merge or pack to turn " +
                (both ? "them" : "it") + " off.",
            TMessageIcon::Information);
}

// Where each loaded entry's pixels lie now: the remap's own translation from
// the loaded palette into the working one (a redirect first, then an entry
// still in its loaded colour keeps its pixels, then the entry nearest the
// loaded colour, by the search the remap uses), read off a row that holds
// every index once. After a sort, drag or flip the pixels of an entry lie
// where its colour went, which its index no longer tells.
IndexMap TDlgFloatingPalette::PixelsLie() const {
    IndexMap lying;
    for (int i = 0; i < kPaletteEntries; ++i)
        lying[i] = i;
    const TSimpleRGBPalette* loaded =
        CurrentProject ? CurrentProject->GetInitialPalette(CurrentProject->CurrentFrame) : nullptr;
    TFrameBitmap8 row;
    if (loaded == nullptr || !row.SetSize(kPaletteEntries, 1))
        return lying;
    for (int i = 0; i < kPaletteEntries; ++i)
        row.PixelData()[i] = static_cast<uint8_t>(i);
    row.SetPalette(loaded->Colors(), true);
    row.SetPalette(WorkingPalette->Entries(), false);
    TRGBNearestColorIndex portable;
    if (!row.remapColors(Session.RemapIndex(), WorkingPalette->Redirects.data()) &&
        !row.remapColors(portable, WorkingPalette->Redirects.data()))
        return lying;
    for (int i = 0; i < kPaletteEntries; ++i)
        lying[i] = row.PixelData()[i];
    return lying;
}

SelectionFlags TDlgFloatingPalette::SelectedOrAll() const {
    if (!Display.HasSelection()) {
        SelectionFlags all;
        all.fill(true);
        return all;
    }
    return Display.GetSelectionFlags();
}

void TDlgFloatingPalette::ShowUsageMarks() {
    if (!ActionShowUnusedColors.Checked())
        return;
    SelectionFlags unused;
    std::copy(std::begin(Statistics.Unused), std::end(Statistics.Unused), unused.begin());
    Display.SetMarkedColors(unused);
}

// A merged group is one colour from then on: the kept entry's own pixels are
// redirected to it as well, so that a later change of its colour takes the
// whole group along instead of sending its own pixels to the colour nearest
// the old one while the merged ones take the new colour.
void TDlgFloatingPalette::MergeColorGroups(const TColorGroups& groups) {
    IndexMap destination;
    destination.fill(-1);
    for (int i = 0; i < kPaletteEntries; ++i)
        if (groups.Into[i] >= 0) {
            destination[i] = groups.Into[i];
            destination[groups.Into[i]] = groups.Into[i];
        }
    RedirectPixels(WorkingPalette->Redirects, destination, PixelsLie());
    for (int i = 0; i < kPaletteEntries; ++i) {
        const int keep = groups.Into[i];
        if (keep < 0)
            continue;
        Statistics.Counts[keep] = JoinedCount(Statistics.Counts[keep], Statistics.Counts[i]);
        Statistics.Used[keep] = Statistics.Counts[keep] > 0;
        Statistics.Unused[keep] = !Statistics.Used[keep];
        Statistics.Counts[i] = 0;
        Statistics.Used[i] = false;
        Statistics.Unused[i] = true;
        WorkingPalette->SetRGB(i, 0, 0, 0);
    }
    ShowUsageMarks();
}

// The dialog previews each tolerance from the state it opened on; OK records
// one step from that state, Cancel returns to it. A merge that frees nothing
// records nothing.
void TDlgFloatingPalette::ActionMergeSimilarColorsExecute() {
    if (!CanEditPalette())
        return;
    FinishLiveEdit();
    UpdateRoomCommands();
    if (!ActionMergeSimilarColors.Enabled())
        return;
    auto before = std::make_unique<TRoomSnapshot>();
    std::memcpy(before->Entries, WorkingPalette->Entries(), kPaletteBytes);
    before->Redirects = WorkingPalette->Redirects;
    before->Statistics = Statistics;
    before->Marked = Display.Marked;
    const auto restore = [this, &before] {
        WorkingPalette->SetPalette(before->Entries);
        WorkingPalette->Redirects = before->Redirects;
        Statistics = before->Statistics;
        Display.SetMarkedColors(before->Marked);
    };
    const SelectionFlags candidates = SelectedOrAll();
    UsageCounts counts;
    std::copy(std::begin(Statistics.Counts), std::end(Statistics.Counts), counts.begin());
    const auto group = [&](double tolerance) {
        return GroupSimilarColors(*WorkingPalette, counts, candidates, tolerance);
    };

    TDlgMergeSimilarColors dialog(this);
    dialog.OnToleranceChange = [&](double tolerance) {
        restore();
        const TColorGroups groups = group(tolerance);
        MergeColorGroups(groups);
        RefreshPaletteGrid();
        StartUpdateTimer();
        return groups;
    };
    dialog.ToleranceScrollChange();
    const TModalResult result = RunMergeDialog ? RunMergeDialog(dialog) : dialog.ShowModal();
    restore();
    if (result == TModalResult::Ok) {
        const TColorGroups groups = group(dialog.Tolerance());
        if (groups.Freed() > 0) {
            TColorPaletteOperation& step = RecordOperation("Merge similar colors");
            MergeColorGroups(groups);
            step.KeepMarksLeft();
            SelectionFlags gone{};
            for (int i = 0; i < kPaletteEntries; ++i)
                gone[static_cast<size_t>(i)] = groups.Into[i] >= 0 && groups.Into[i] != i;
            const TColorCycles before = Cycles;
            Cycles.LeaveEntries(gone);
            step.KeepCyclesLeft(before, &Cycles);
            CyclesChanged();
            RefreshHistoryList();
        }
    }
    RefreshPaletteGrid();
    StartUpdateTimer();
    UpdateEditButtons();
}

// The pack is a reordering like a sort: the colours, counts and marks move
// with the map, and the pixels on every entry it arranges are redirected to
// the entry's new place, the entries that stay included, so that all of them
// hold their pixels alike from then on. A pack that moves nothing records
// nothing.
void TDlgFloatingPalette::ActionPackUsedColorsExecute() {
    if (!CanEditPalette())
        return;
    FinishLiveEdit();
    UpdateRoomCommands();
    if (!ActionPackUsedColors.Enabled())
        return;
    SelectionFlags used;
    std::copy(std::begin(Statistics.Used), std::end(Statistics.Used), used.begin());
    const IndexMap map = PackUsedColors(SelectedOrAll(), used);
    bool moves = false;
    IndexMap destination;
    destination.fill(-1);
    for (int q = 0; q < kPaletteEntries; ++q)
        if (map[q] >= 0) {
            destination[map[q]] = q;
            moves = moves || map[q] != q;
        }
    if (!moves)
        return;

    TColorPaletteOperation& step = RecordOperation("Pack used colors");
    RedirectPixels(WorkingPalette->Redirects, destination, PixelsLie());
    uint8_t old[kPaletteBytes];
    std::memcpy(old, WorkingPalette->Entries(), kPaletteBytes);
    uint8_t* entries = WorkingPalette->Entries();
    for (int q = 0; q < kPaletteEntries; ++q)
        if (map[q] >= 0)
            std::memcpy(entries + q * 4, old + map[q] * 4, 4);
    Statistics.ApplyMapping(map, *WorkingPalette, false);
    FollowCycles(map, false);
    ShowUsageMarks();
    step.KeepMarksLeft();
    RefreshHistoryList();
    StartUpdateTimer();
    RefreshPaletteGrid();
    UpdateEditButtons();
}
