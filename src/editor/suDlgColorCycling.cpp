#include "editor/suDlgColorCycling.h"

#include <cstdio>

namespace {

const char* const kDirectionNames[] = {"forward", "backward", "ping-pong"};

} // namespace

TDlgColorCycling::TDlgColorCycling(TForm* owner) : TBaseForm(owner) {
    SetName("DlgColorCycling");
    SetCaption("Color cycling");
    SetBorderStyle(TBorderStyle::Dialog);
    SetPosition(TFormPosition::OwnerFormSide);
    SetClientSize(320, 238);

    LabelCycles.SetBounds(8, 8, 0, 0);
    LabelCycles.SetCaption("Cycles:");
    ListBoxCycles.SetBounds(8, 24, 184, 108);
    ListBoxCycles.SetHint("The palette's color cycles; pick one to change it");
    BtnAdd.SetBounds(198, 24, 114, 21);
    BtnAdd.SetCaption("Add from selection");
    BtnAdd.SetHint("Makes a cycle of the entries selected in the grid, in grid order");
    BtnRemove.SetBounds(198, 50, 114, 21);
    BtnRemove.SetCaption("Remove");
    BtnRemove.SetHint("Removes the picked cycle");

    LabelRate.SetBounds(8, 142, 0, 0);
    LabelRate.SetCaption("Rate:");
    RateScroll.SetBounds(66, 140, 126, 17);
    RateScroll.SetRange(kMinCycleRateQuarters, kMaxCycleRateQuarters);
    RateScroll.SetSmallChange(1);
    RateScroll.SetLargeChange(4);
    RateScroll.SetHint("Steps per second, 0.25 to 60");
    LabelRateValue.SetBounds(198, 142, 0, 0);
    LabelDirection.SetBounds(8, 166, 0, 0);
    LabelDirection.SetCaption("Direction:");
    ComboDirection.SetBounds(66, 163, 126, 21);
    ComboDirection.SetItems({"Forward", "Backward", "Ping-pong"});
    ComboDirection.SetHint("Which way the colors move along the cycle's entries");
    CheckBoxOn.SetBounds(198, 165, 60, 17);
    CheckBoxOn.SetCaption("On");
    CheckBoxOn.SetHint("Whether the cycle runs when played and baked");
    LabelMessage.SetAutoSize(false);
    LabelMessage.SetBounds(8, 190, 304, 13);

    Bevel1.SetBounds(6, 204, 308, 5);
    Bevel1.SetShape(TBevelShape::TopLine);
    BtnPlay.SetBounds(8, 212, 60, 21);
    BtnPlay.SetCaption("Play");
    BtnPlay.SetHint("Runs the cycles in the grid and in Quelmar");
    BtnBake.SetBounds(74, 212, 114, 21);
    BtnBake.SetCaption("Bake into frames...");
    BtnClose.SetBounds(252, 212, 60, 21);
    BtnClose.SetCaption("Close");
    BtnClose.SetCancel(true);
    BtnClose.SetHint("Stops playing and closes the dialog; the cycles stay");

    BtnAdd.OnClick = [this] { BtnAddClick(); };
    BtnRemove.OnClick = [this] { BtnRemoveClick(); };
    ListBoxCycles.OnClick = [this] { ListBoxCyclesClick(); };
    RateScroll.OnChange = [this] { RateScrollChange(); };
    ComboDirection.OnChange = [this] { ComboDirectionChange(); };
    CheckBoxOn.OnClick = [this] { CheckBoxOnClick(); };
    BtnPlay.OnClick = [this] { BtnPlayClick(); };
    BtnBake.OnClick = [this] { BtnBakeClick(); };
    BtnClose.OnClick = [this] { Close(); };
}

std::string TDlgColorCycling::EntriesText(const std::vector<int32_t>& entries) {
    std::string text;
    for (size_t i = 0; i < entries.size();) {
        size_t j = i;
        while (j + 1 < entries.size() && entries[j + 1] == entries[j] + 1)
            ++j;
        if (!text.empty())
            text += ", ";
        text += std::to_string(entries[i]);
        if (j > i)
            text += "-" + std::to_string(entries[j]);
        i = j + 1;
    }
    return text;
}

std::string TDlgColorCycling::RateText(int32_t quarters) {
    static const char* const kQuarters[] = {"", ".25", ".5", ".75"};
    return std::to_string(quarters / 4) + kQuarters[quarters % 4] + " steps/s";
}

std::string TDlgColorCycling::CycleLine(int number, const TColorCycle& cycle) {
    std::string line = std::to_string(number) + ": " + EntriesText(cycle.Entries) + ", " +
                       RateText(cycle.RateQuarters) + ", " +
                       kDirectionNames[static_cast<int>(cycle.Direction)];
    if (!cycle.On)
        line += " (off)";
    return line;
}

void TDlgColorCycling::Refresh() {
    std::vector<std::string> lines;
    if (Cycles)
        for (int i = 0; i < Cycles->Count(); ++i)
            lines.push_back(CycleLine(i + 1, Cycles->Cycles()[static_cast<size_t>(i)]));
    const int picked = ListBoxCycles.ItemIndex();
    ListBoxCycles.SetItems(lines);
    const int count = static_cast<int>(lines.size());
    ListBoxCycles.SetItemIndex(count == 0 ? -1 : picked < 0 ? 0 : picked < count ? picked : count - 1);
    ShowPicked();
    const bool playing = IsPlaying && IsPlaying();
    BtnPlay.SetCaption(playing ? "Stop" : "Play");
    BtnPlay.SetHint(playing ? "Stops the cycles and shows the edited palette again"
                            : "Runs the cycles in the grid and in Quelmar");
    BtnPlay.SetEnabled(playing || count > 0);
    BtnAdd.SetEnabled(count < kMaxColorCycles);
    const std::string missing = BakeMissing ? BakeMissing() : "Nothing to bake into";
    BtnBake.SetEnabled(missing.empty());
    BtnBake.SetHint(missing.empty()
                        ? "Writes the cycles into the animation's frames and ends the edit, as OK does"
                        : missing);
}

// The cycle picked in the list, or -1 for none.
int TDlgColorCycling::PickedCycle() const {
    const int picked = ListBoxCycles.ItemIndex();
    return Cycles && picked >= 0 && picked < Cycles->Count() ? picked : -1;
}

// The controls below the list show the picked cycle, and are off without one.
void TDlgColorCycling::ShowPicked() {
    const int picked = PickedCycle();
    const bool any = picked >= 0;
    for (TControl* control : {static_cast<TControl*>(&RateScroll), static_cast<TControl*>(&ComboDirection),
                              static_cast<TControl*>(&CheckBoxOn), static_cast<TControl*>(&BtnRemove)})
        control->SetEnabled(any);
    if (!any) {
        LabelRateValue.SetCaption("");
        ComboDirection.SetItemIndex(-1);
        CheckBoxOn.SetCheckedSilently(false);
        return;
    }
    const TColorCycle& cycle = Cycles->Cycles()[static_cast<size_t>(picked)];
    RateScroll.SetPositionSilently(cycle.RateQuarters);
    LabelRateValue.SetCaption(RateText(cycle.RateQuarters));
    ComboDirection.SetItemIndex(static_cast<int>(cycle.Direction));
    CheckBoxOn.SetCheckedSilently(cycle.On);
}

void TDlgColorCycling::Changed() {
    Refresh();
    if (OnCyclesChange)
        OnCyclesChange();
}

void TDlgColorCycling::BtnAddClick() {
    if (!Cycles || !Selection)
        return;
    const std::string refused = Cycles->Add(Selection());
    LabelMessage.SetCaption(refused);
    if (!refused.empty())
        return;
    ListBoxCycles.SetItemIndex(Cycles->Count() - 1);
    Changed();
}

void TDlgColorCycling::BtnRemoveClick() {
    const int picked = PickedCycle();
    if (picked < 0)
        return;
    Cycles->Remove(picked);
    LabelMessage.SetCaption("");
    Changed();
}

void TDlgColorCycling::ListBoxCyclesClick() {
    LabelMessage.SetCaption("");
    ShowPicked();
}

void TDlgColorCycling::RateScrollChange() {
    const int picked = PickedCycle();
    if (picked < 0)
        return;
    Cycles->SetRateQuarters(picked, RateScroll.Position());
    Changed();
}

void TDlgColorCycling::ComboDirectionChange() {
    const int picked = PickedCycle();
    const int direction = ComboDirection.ItemIndex();
    if (picked < 0 || direction < 0)
        return;
    Cycles->SetDirection(picked, static_cast<CycleDirection>(direction));
    Changed();
}

void TDlgColorCycling::CheckBoxOnClick() {
    const int picked = PickedCycle();
    if (picked < 0)
        return;
    Cycles->SetOn(picked, CheckBoxOn.Checked());
    Changed();
}

void TDlgColorCycling::BtnPlayClick() {
    if (OnPlay)
        OnPlay(!(IsPlaying && IsPlaying()));
    Refresh();
}

void TDlgColorCycling::BtnBakeClick() {
    if (OnBake)
        OnBake();
}
