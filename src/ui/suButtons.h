#pragma once

#include <string>

#include "ui/suAction.h"
#include "ui/suControl.h"
#include "ui/suForm.h"
#include "ui/suPixelImage.h"

// A push button. A click first hands the button's modal result to its form, then
// runs the bound action or OnClick. The default button answers Enter, the cancel
// button Esc.
class TButton : public TControl, public TActionClient {
public:
    explicit TButton(TControl* parent) : TControl(parent) {}
    TControlKind Kind() const override { return TControlKind::Button; }

    std::string Caption() const;
    void SetCaption(std::string caption);
    const std::string& Hint() const override;
    bool Default() const { return m_default; }
    void SetDefault(bool isDefault) { m_default = isDefault; }
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool isCancel) { m_cancel = isCancel; }
    TModalResult ModalResult() const { return m_modalResult; }
    void SetModalResult(TModalResult result) { m_modalResult = result; }
    bool CanFocus() const override { return true; }

    void Click();
    TNotifyEvent OnClick;

protected:
    void ActionChanged() override;

private:
    std::string m_caption;
    bool m_default = false;
    bool m_cancel = false;
    TModalResult m_modalResult = TModalResult::None;
};

// A button that never takes the focus, drawn flat until the pointer is over it.
// Buttons of one parent that share a group index other than 0 exclude each other:
// pressing one down releases the others; with AllowAllUp a click on the down
// button releases it too. A glyph's bottom-left pixel is its transparent colour.
class TSpeedButton : public TControl, public TActionClient {
public:
    explicit TSpeedButton(TControl* parent) : TControl(parent) {}
    TControlKind Kind() const override { return TControlKind::SpeedButton; }

    std::string Caption() const;
    void SetCaption(std::string caption);
    const std::string& Hint() const override;
    TPixelImage& Glyph() { return m_glyph; }
    const TPixelImage& Glyph() const { return m_glyph; }
    bool HasGlyph() const { return m_hasGlyph; }
    void SetHasGlyph(bool has);
    // A glyph-only button bound to an action with a caption (the caption is
    // for the menus) leaves the caption off its face.
    bool ShowCaption() const { return m_showCaption; }
    void SetShowCaption(bool show);
    bool Flat() const { return m_flat; }
    void SetFlat(bool flat) { m_flat = flat; }
    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int group) { m_groupIndex = group; }
    bool AllowAllUp() const { return m_allowAllUp; }
    void SetAllowAllUp(bool allow) { m_allowAllUp = allow; }
    bool Down() const { return m_down; }
    void SetDown(bool down);

    void Click();
    TNotifyEvent OnClick;

protected:
    void ActionChanged() override;

private:
    std::string m_caption;
    TPixelImage m_glyph;
    bool m_hasGlyph = false;
    bool m_showCaption = true;
    bool m_flat = true;
    int m_groupIndex = 0;
    bool m_allowAllUp = false;
    bool m_down = false;
};

// A check box. Setting Checked runs OnClick nested, as a click does;
// SetCheckedSilently sets it with the event detached.
class TCheckBox : public TControl {
public:
    explicit TCheckBox(TControl* parent) : TControl(parent) {}
    TControlKind Kind() const override { return TControlKind::CheckBox; }

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string caption);
    bool Checked() const { return m_checked; }
    void SetChecked(bool checked);
    void SetCheckedSilently(bool checked);
    bool CanFocus() const override { return true; }

    void Click();
    TNotifyEvent OnClick;

private:
    std::string m_caption;
    bool m_checked = false;
};
