#include "editor/suDlgBakeCycles.h"

#include "editor/suPluginSettings.h"

TDlgBakeCycles::TDlgBakeCycles(TForm* owner, const TColorCycles& cycles, int32_t frameCount, int32_t hostDelay)
    : TBaseForm(owner), m_cycles(cycles), m_frameCount(frameCount) {
    SetName("DlgBakeCycles");
    SetCaption("Bake into frames");
    SetBorderStyle(TBorderStyle::Dialog);
    SetPosition(TFormPosition::OwnerFormCenter);
    SetClientSize(321, 140);

    LabelDelay.SetBounds(8, 12, 0, 0);
    LabelDelay.SetCaption("Frame delay:");
    EditDelay.SetBounds(80, 9, 60, 21);
    EditDelay.SetMaxLength(6);
    EditDelay.SetHint("How long each frame shows, in milliseconds, as the paint program plays the animation");
    LabelUnit.SetBounds(146, 12, 0, 0);
    LabelUnit.SetCaption("ms");
    LabelRepeat.SetAutoSize(false);
    LabelRepeat.SetBounds(8, 38, 305, 30);
    LabelRepeat.SetWordWrap(true);
    LabelWrites.SetAutoSize(false);
    LabelWrites.SetBounds(8, 72, 305, 30);
    LabelWrites.SetWordWrap(true);
    LabelWrites.SetCaption("Every frame is written with the cycles and the rest of this edit; the editor then "
                           "closes, as with OK.");
    Bevel1.SetBounds(6, 106, 309, 5);
    Bevel1.SetShape(TBevelShape::TopLine);
    BtnBake.SetBounds(190, 114, 60, 21);
    BtnBake.SetCaption("Bake");
    BtnBake.SetModalResult(TModalResult::Ok);
    BtnBake.SetDefault(true);
    BtnCancel.SetBounds(254, 114, 60, 21);
    BtnCancel.SetCaption("Cancel");
    BtnCancel.SetModalResult(TModalResult::Cancel);
    BtnCancel.SetCancel(true);

    EditDelay.OnChange = [this] { EditDelayChange(); };
    EditDelay.SetTextSilently(hostDelay > 0 && hostDelay <= kMaxDelayMs ? std::to_string(hostDelay) : "");
    EditDelayChange();
}

int32_t TDlgBakeCycles::DelayMs() const {
    int32_t delay = 0;
    return ParseSettingsInteger(EditDelay.Text(), delay) && delay >= 1 && delay <= kMaxDelayMs ? delay : 0;
}

void TDlgBakeCycles::EditDelayChange() {
    const int32_t delay = DelayMs();
    BtnBake.SetEnabled(delay > 0);
    LabelRepeat.SetCaption(delay > 0 ? RepeatLine(m_cycles, m_frameCount, delay)
                                     : "Enter the frame delay in milliseconds, 1 to 600000.");
}

std::string TDlgBakeCycles::RepeatLine(const TColorCycles& cycles, int32_t frameCount, int32_t delayMs) {
    const int64_t repeat = cycles.RepeatFrames(delayMs);
    const std::string frames = std::to_string(frameCount) + " frames";
    if (repeat == 0)
        return "The cycles repeat only after more than 1000000 frames; the animation has " + frames + ".";
    const std::string after = "The cycles repeat after " + std::to_string(repeat) +
                              (repeat == 1 ? " frame" : " frames") + "; the animation has " + frames;
    if (repeat > frameCount)
        return after + ", so it ends before they come round.";
    return after + ".";
}
