#pragma once

#include <functional>

#include "editor/suBaseForm.h"
#include "palette/apColorGroups.h"
#include "ui/suButtons.h"
#include "ui/suScrollBar.h"
#include "ui/suStdControls.h"

// The modal dialog of "Merge similar colors...": a tolerance bar (perceived
// distance in OKLab, 0 to 0.10 in steps of 0.001) and the line that says what
// the merge at that tolerance does. Every move of the bar asks the owner for
// the groups (OnToleranceChange), which also previews them; the owner puts
// everything back on Cancel.
class TDlgMergeSimilarColors : public TBaseForm {
public:
    static constexpr int kToleranceSteps = 100; // 0.10 at the bar's end
    static constexpr int kDefaultPosition = 20; // 0.02, about what the eye can just tell apart

    explicit TDlgMergeSimilarColors(TForm* owner = nullptr);

    // Inline, as every function that returns a double: the 32-bit calling
    // convention would return it through the x87 unit.
    double Tolerance() const { return ToleranceScroll.Position() / 1000.0; }
    // Shows the groups at the bar's position, asking the owner for them.
    void ToleranceScrollChange();
    static std::string ResultLine(const TColorGroups& groups);

    TLabel LabelTolerance{this};
    TScrollBar ToleranceScroll{this};
    TLabel LabelToleranceValue{this};
    TLabel LabelResult{this};
    TBevel Bevel1{this};
    TButton BtnOk{this};
    TButton BtnCancel{this};

    std::function<TColorGroups(double tolerance)> OnToleranceChange;
};
