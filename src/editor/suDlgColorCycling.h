#pragma once

#include <functional>
#include <string>

#include "editor/suBaseForm.h"
#include "palette/apColorCycles.h"
#include "ui/suButtons.h"
#include "ui/suComboBox.h"
#include "ui/suListBox.h"
#include "ui/suScrollBar.h"
#include "ui/suStdControls.h"

// The modeless dialog of "Color cycling...": the list of the palette's cycles
// (entries, rate, direction, on or off), the rate, direction and tick of the
// one picked in the list, "Add from selection", "Remove", "Play"/"Stop",
// "Bake into frames..." and "Close". It edits the owner's cycles in place and tells the owner of every
// change (OnCyclesChange); the owner plays them (OnPlay) and says whether
// they play (IsPlaying). Editing the list is not a history step.
class TDlgColorCycling : public TBaseForm {
public:
    explicit TDlgColorCycling(TForm* owner = nullptr);

    // Fills the list from the cycles, keeping the picked line where it can.
    void Refresh();
    // "1: 16-31, 10 steps/s, forward"; "(off)" at the end of a cycle that is off.
    static std::string CycleLine(int number, const TColorCycle& cycle);
    // "16-31", or "3, 7, 9-12" for entries out of order or with gaps.
    static std::string EntriesText(const std::vector<int32_t>& entries);
    // "10 steps/s", "0.25 steps/s".
    static std::string RateText(int32_t quarters);

    void BtnAddClick();
    void BtnRemoveClick();
    void ListBoxCyclesClick();
    void RateScrollChange();
    void ComboDirectionChange();
    void CheckBoxOnClick();
    void BtnPlayClick();
    void BtnBakeClick();

    TLabel LabelCycles{this};
    TListBox ListBoxCycles{this};
    TButton BtnAdd{this};
    TButton BtnRemove{this};
    TLabel LabelRate{this};
    TScrollBar RateScroll{this};
    TLabel LabelRateValue{this};
    TLabel LabelDirection{this};
    TComboBox ComboDirection{this};
    TCheckBox CheckBoxOn{this};
    TLabel LabelMessage{this};
    TBevel Bevel1{this};
    TButton BtnPlay{this};
    TButton BtnBake{this};
    TButton BtnClose{this};

    TColorCycles* Cycles = nullptr;
    // The grid's selected entries, for "Add from selection".
    std::function<SelectionFlags()> Selection;
    std::function<void()> OnCyclesChange;
    std::function<void(bool play)> OnPlay;
    std::function<bool()> IsPlaying;
    // Why the cycles cannot be baked now ("" when they can), and the bake.
    std::function<std::string()> BakeMissing;
    std::function<void()> OnBake;

private:
    int PickedCycle() const;
    void ShowPicked();
    void Changed();
};
