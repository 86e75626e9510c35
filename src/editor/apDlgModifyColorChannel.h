#pragma once

#include "editor/suBaseForm.h"
#include "ui/suButtons.h"
#include "ui/suComboBox.h"
#include "ui/suEdits.h"
#include "ui/suStdControls.h"

// The modal dialog that asks for the palette's channel depth: 2 to 8 bits of
// red, green and blue, and whether channel values are stretched to 0..255.
// Below them a list of the depths of known hardware fills all four at once,
// and shows the one the four match, if any. EditColorChannels below runs it;
// its owner creates and frees it.
class TDlgModifyColorChannel : public TBaseForm {
public:
    explicit TDlgModifyColorChannel(TForm* owner = nullptr);

    void ComboBoxPresetChange();
    void ChannelsChange();

    TLabel Label18{this};
    TLabel Label19{this};
    TLabel Label20{this};
    TLabel Label21{this};
    TSpinEdit RedBitSpin{this};
    TSpinEdit GreenBitSpin{this};
    TSpinEdit BlueBitSpin{this};
    TCheckBox CheckBoxStretchChannels{this};
    TBevel Bevel1{this};
    TButton BtnOk{this};
    TButton BtnCancel{this};
    TLabel LabelPreset{this};
    TComboBox ComboBoxPreset{this};

private:
    bool m_applyingPreset = false;
};

// Shows the dialog with the given depth and stretch flag; on OK they take the
// dialog's values (bit counts limited to 2..8), else they stay as they were.
TModalResult EditColorChannels(TDlgModifyColorChannel& dialog, int& redBits, int& greenBits, int& blueBits,
                               bool& stretch);
