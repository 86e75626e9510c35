/*
 * Builds the tolerance dialog of the merge: a scroll bar whose position divided by 1000 is the
 * tolerance, a label showing that value, and a result line. Each move of the bar calls the owner's
 * OnToleranceChange, which previews the merge and returns the groups. The owner makes the first
 * call itself.
 */
#include "editor/suDlgMergeSimilarColors.h"

#include <cstdio>
#include <string>

TDlgMergeSimilarColors::TDlgMergeSimilarColors(TForm* owner) : TBaseForm(owner) {
    SetName("DlgMergeSimilarColors");
    SetCaption("Merge similar colors");
    SetBorderStyle(TBorderStyle::Dialog);
    SetPosition(TFormPosition::OwnerFormCenter);
    SetClientSize(273, 104);

    LabelTolerance.SetBounds(8, 12, 0, 0);
    LabelTolerance.SetCaption("Tolerance:");
    ToleranceScroll.SetBounds(68, 10, 156, 17);
    // Positions 0 to 100 read as tolerances 0.000 to 0.100.
    ToleranceScroll.SetRange(0, kToleranceSteps);
    ToleranceScroll.SetSmallChange(1);
    ToleranceScroll.SetLargeChange(10);
    // This is set before OnChange is attached, so building the dialog previews nothing. Position
    // 20 reads as 0.020.
    ToleranceScroll.SetPositionSilently(kDefaultPosition);
    ToleranceScroll.SetHint("How far apart (perceived) two colors may be and still merge");
    LabelToleranceValue.SetBounds(230, 12, 0, 0);
    LabelResult.SetAutoSize(false);
    LabelResult.SetBounds(8, 40, 257, 13);
    Bevel1.SetBounds(6, 66, 261, 5);
    Bevel1.SetShape(TBevelShape::TopLine);
    BtnOk.SetBounds(150, 76, 58, 21);
    BtnOk.SetCaption("OK");
    BtnOk.SetModalResult(TModalResult::Ok);
    BtnOk.SetDefault(true);
    BtnCancel.SetBounds(210, 76, 58, 21);
    BtnCancel.SetCaption("Cancel");
    BtnCancel.SetModalResult(TModalResult::Cancel);
    BtnCancel.SetCancel(true);
    ToleranceScroll.OnChange = [this] { ToleranceScrollChange(); };
}

void TDlgMergeSimilarColors::ToleranceScrollChange() {
    char value[16];
    // Three decimals match the 0.001 step, so position 37 shows "0.037".
    std::snprintf(value, sizeof value, "%.3f", Tolerance());
    LabelToleranceValue.SetCaption(value);
    // With no owner callback only the value label changes, and the result line keeps its old text.
    if (OnToleranceChange)
        LabelResult.SetCaption(ResultLine(OnToleranceChange(Tolerance())));
}

std::string TDlgMergeSimilarColors::ResultLine(const TColorGroups& groups) {
    return std::to_string(groups.Merging) + " colors merge into " + std::to_string(groups.Groups) + "; " +
           std::to_string(groups.Freed()) + " entries become free";
}
