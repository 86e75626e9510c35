#include "editor/suDlgFloatingPalette.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "host/suProjectEntry.h"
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

// The entries whose pixels lie on them: not redirected elsewhere, and still
// in the colour they were loaded with (a changed colour's pixels go to the
// entry nearest that colour instead).
SelectionFlags TDlgFloatingPalette::LoadedColorsKept() const {
    SelectionFlags kept{};
    const TSimpleRGBPalette* loaded =
        CurrentProject ? CurrentProject->GetInitialPalette(CurrentProject->CurrentFrame) : nullptr;
    for (int i = 0; i < kPaletteEntries; ++i) {
        if (loaded == nullptr) {
            kept[i] = true;
            continue;
        }
        const uint8_t* was = loaded->Colors() + i * 4;
        const uint8_t* now = WorkingPalette->Entries() + i * 4;
        kept[i] = std::memcmp(was, now, 3) == 0;
    }
    return kept;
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
    RedirectPixels(WorkingPalette->Redirects, destination, LoadedColorsKept());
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
            RecordOperation("Merge similar colors");
            MergeColorGroups(groups);
            RefreshHistoryList();
        }
    }
    RefreshPaletteGrid();
    StartUpdateTimer();
    UpdateEditButtons();
}

// The pack is a reordering like a sort: the colours, counts and marks move
// with the map, and the pixels on a moved entry are redirected to its new
// place. A pack that moves nothing records nothing.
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
    IndexMap destination;
    destination.fill(-1);
    for (int q = 0; q < kPaletteEntries; ++q)
        if (map[q] >= 0 && map[q] != q)
            destination[map[q]] = q;
    if (std::all_of(destination.begin(), destination.end(), [](int32_t d) { return d < 0; }))
        return;

    RecordOperation("Pack used colors");
    RedirectPixels(WorkingPalette->Redirects, destination, LoadedColorsKept());
    uint8_t old[kPaletteBytes];
    std::memcpy(old, WorkingPalette->Entries(), kPaletteBytes);
    uint8_t* entries = WorkingPalette->Entries();
    for (int q = 0; q < kPaletteEntries; ++q)
        if (map[q] >= 0)
            std::memcpy(entries + q * 4, old + map[q] * 4, 4);
    Statistics.ApplyMapping(map, *WorkingPalette, false);
    ShowUsageMarks();
    RefreshHistoryList();
    StartUpdateTimer();
    RefreshPaletteGrid();
    UpdateEditButtons();
}
