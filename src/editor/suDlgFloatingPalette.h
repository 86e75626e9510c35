#pragma once

#include <functional>
#include <memory>
#include <string>

#include "editor/Modpbox.h"
#include "editor/suDlgMergeSimilarColors.h"
#include "editor/suHostSession.h"
#include "editor/suPaletteEditDisplay.h"
#include "host/suPluginInterface.h"
#include "imaging/apFrameBitmap8.h"
#include "imaging/apNearestColorIndex.h"
#include "imaging/suBitmapStatistics.h"
#include "palette/apColorCycles.h"
#include "palette/apPaletteFiles.h"
#include "platform/suPlatform.h"
#include "ui/suAction.h"
#include "ui/suButtons.h"
#include "ui/suEdits.h"
#include "ui/suForm.h"
#include "ui/suListBox.h"
#include "ui/suMenu.h"
#include "ui/suPageControl.h"
#include "ui/suScrollBar.h"
#include "ui/suStdControls.h"
#include "ui/suTimer.h"

// The plugin's floating palette window: the status strip, the palette grid, the
// five mode tabs and the buttons below them, with the actions and menus that the
// grid and the buttons share. The controls are laid out for the 205 x 290 design
// size and follow the window through their alignment and anchors.
class TColorPaletteOperation;
class TDlgEditSingleColor;
class TDlgColorCycling;
class TDlgBakeCycles;

class TDlgFloatingPalette : public TForm {
public:
    TDlgFloatingPalette();
    ~TDlgFloatingPalette() override;
    // Makes the single colour dialog and its windows ahead of the first double
    // click; the program does it once its window is up.
    void PrepareSingleColorDialog();

    float CellWidth = 0;
    float CellHeight = 0;

    TPanel Panel2{this};
    TLabel lblColorDetails{&Panel2};
    TProgressBar ProgressBar{&Panel2};
    TPanel PanelBottomControls{this};
    TPanel Panel1{this};
    TMPaintbox PaintboxPalette{&Panel1};

    TPageControl PageControlModes{&PanelBottomControls};
    TTabSheet TabSheetRGB{PageControlModes};
    TTabSheet TabSheetHSV{PageControlModes};
    TTabSheet tabSheetEdit{PageControlModes};
    TTabSheet tabsheetContrast{PageControlModes};
    TTabSheet TabSheet1{PageControlModes};

    TLabel RDLabel{&TabSheetRGB};
    TScrollBar RScroll{&TabSheetRGB};
    TImage ImageRedRange{&TabSheetRGB};
    TLabel Label2{&TabSheetRGB};
    TScrollBar GScroll{&TabSheetRGB};
    TImage ImageGreenRange{&TabSheetRGB};
    TLabel Label3{&TabSheetRGB};
    TScrollBar BScroll{&TabSheetRGB};
    TImage ImageBlueRange{&TabSheetRGB};
    TPanel ValuePanel{&TabSheetRGB};
    TLabel RLabel{&ValuePanel};
    TLabel LabelRedChannelBits{&ValuePanel};
    TLabel GLabel{&ValuePanel};
    TLabel LabelGreenChannelBits{&ValuePanel};
    TLabel BLabel{&ValuePanel};
    TLabel LabelBlueChannelBits{&ValuePanel};

    TLabel Label1{&TabSheetHSV};
    TScrollBar HueScroll{&TabSheetHSV};
    TImage ImageHueRange{&TabSheetHSV};
    TLabel Label4{&TabSheetHSV};
    TScrollBar SatScroll{&TabSheetHSV};
    TImage ImageSatRange{&TabSheetHSV};
    TLabel Label5{&TabSheetHSV};
    TScrollBar BrightScroll{&TabSheetHSV};
    TImage ImageBrightRange{&TabSheetHSV};
    TPanel HSBValuePanel{&TabSheetHSV};
    TLabel HueLabel{&HSBValuePanel};
    TLabel SatLabel{&HSBValuePanel};
    TLabel BrightLabel{&HSBValuePanel};

    TPageScroller PageScrollerColorEdit{&tabSheetEdit};
    TPanel PanelColorEdit{&PageScrollerColorEdit};
    TSpeedButton btnSingleSelectCE{&PanelColorEdit};
    TSpeedButton btnRangeSelectionCE{&PanelColorEdit};
    TSpeedButton btnRectangleSelectionCE{&PanelColorEdit};
    TSpeedButton btnRemoveColor{&PanelColorEdit};
    TSpeedButton btnCopyColor{&PanelColorEdit};
    TSpeedButton btnSwapColor{&PanelColorEdit};
    TSpeedButton btnMoveColor{&PanelColorEdit};
    TSpeedButton btnFlipColorsCE{&PanelColorEdit};
    TSpeedButton btnGrayColorsCE{&PanelColorEdit};
    TSpeedButton btnInvertColorsCE{&PanelColorEdit};
    TSpeedButton btnRampRgbCE{&PanelColorEdit};
    TSpeedButton btnRampHsvCE{&PanelColorEdit};
    TSpeedButton btnShowUnusedColorsCE{&PanelColorEdit};
    TSpeedButton btnSelectUnusedColorsCE{&PanelColorEdit};
    TSpeedButton btnMenuColorEdit{&PanelColorEdit};
    TSpeedButton btnBlackenColors{&PanelColorEdit};
    TSpeedButton btnRampOklabCE{&PanelColorEdit};
    TSpeedButton btnOkCE{&PanelColorEdit};
    TSpeedButton btnCancelCE{&PanelColorEdit};

    TSpeedButton btnSingleSelectCT{&tabsheetContrast};
    TSpeedButton btnRangeSelectionCT{&tabsheetContrast};
    TSpeedButton btnRectangleSelectionCT{&tabsheetContrast};
    TButton btnResetHSBC{&tabsheetContrast};
    TLabel lblHueRowCT{&tabsheetContrast};
    TScrollBar HueScrollCT{&tabsheetContrast};
    TLabel lblSaturationRowCT{&tabsheetContrast};
    TScrollBar SaturationScrollCT{&tabsheetContrast};
    TLabel lblBrightnessRowCT{&tabsheetContrast};
    TScrollBar BrightnessScrollCT{&tabsheetContrast};
    TLabel lblContrastRowCT{&tabsheetContrast};
    TScrollBar ContrastScrollCT{&tabsheetContrast};
    TPanel ContrastValuePanel{&tabsheetContrast};
    TLabel lblHueCT{&ContrastValuePanel};
    TLabel lblSaturationCT{&ContrastValuePanel};
    TLabel lblBrightnessCT{&ContrastValuePanel};
    TLabel lblContrastCT{&ContrastValuePanel};

    TLabel lblOperationHistory{&TabSheet1};
    TListBox ListBoxOperationHistory{&TabSheet1};

    TLabel lblEditWebColor{&PanelBottomControls};
    TEdit editWebColor{&PanelBottomControls};
    TSpeedButton btnUndo{&PanelBottomControls};
    TSpeedButton SpeedButton1{&PanelBottomControls};
    TSpeedButton btnHelp{&PanelBottomControls};
    TButton btnOverallOk{&PanelBottomControls};
    TButton btnOverallCancel{&PanelBottomControls};
    TCheckBox CheckBoxAutoUpdate{&PanelBottomControls};
    TCheckBox checkBoxRemap{&PanelBottomControls};
    TSpeedButton btnRgbChannelEdit{&PanelBottomControls};

    TTimer UpdateTimer{*this};

    TActionList ActionListColorEdit{*this};
    TAction ActionFlipColors{ActionListColorEdit};
    TAction ActionGrayColors{ActionListColorEdit};
    TAction ActionInvertColors{ActionListColorEdit};
    TAction ActionRampRgb{ActionListColorEdit};
    TAction ActionRampHsv{ActionListColorEdit};
    TAction ActionRampOklab{ActionListColorEdit};
    TAction ActionSelectUnusedColors{ActionListColorEdit};
    TAction ActionShowUnusedColors{ActionListColorEdit};
    TAction ActionSortByBrightness{ActionListColorEdit};
    TAction ActionSortByHue{ActionListColorEdit};
    TAction ActionSortBySaturation{ActionListColorEdit};
    TAction ActionSortByPopularity{ActionListColorEdit};
    TAction ActionSortByColor{ActionListColorEdit};
    TAction ActionSortByPerceivedLightness{ActionListColorEdit};
    TAction ActionSortByPerceivedHue{ActionListColorEdit};
    TAction ActionSelectAll{ActionListColorEdit};
    TAction ActionSelectNone{ActionListColorEdit};
    TAction ActionInvertSelection{ActionListColorEdit};
    TAction ActionBlacken{ActionListColorEdit};
    TAction ActionUndo{ActionListColorEdit};
    TAction ActionRedo{ActionListColorEdit};
    TAction ActionLoadPalette{ActionListColorEdit};
    TAction ActionSavePalette{ActionListColorEdit};
    TAction ActionCopyColor{ActionListColorEdit};
    TAction ActionPasteColor{ActionListColorEdit};
    TAction ActionApplyToAllFrames{ActionListColorEdit};
    TAction ActionRemapPerceptual{ActionListColorEdit};
    TAction ActionMergeSimilarColors{ActionListColorEdit};
    TAction ActionPackUsedColors{ActionListColorEdit};
    TAction ActionColorCycling{ActionListColorEdit};

    TPopupMenu PopupMenuColorEdit{*this};
    TPopupMenu PopupMenuContrast{*this};

    void FormCreate();
    void FormShow();
    void FormResize();
    void FormKeyPress(char& key);
    void FormClose(TCloseAction& action);
    void UpdateTimerTimer();
    void PageControlModesChanging(bool& allowChange);
    void PageControlModesChange();
    void TabSheetRGBShow();
    void TabSheetHSVShow();
    void tabSheetEditShow();
    void tabsheetContrastShow();
    void TabSheet1Show();
    void PaintboxPalettePaint();
    void PaintboxPaletteMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void PaintboxPaletteMouseMove(TShiftState shift, int x, int y);
    void PaintboxPaletteMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void PaintboxPaletteDblClick();
    void PaintboxPaletteMouseLeave();
    void RScrollChange();
    void GScrollChange();
    void BScrollChange();
    void HueScrollChange();
    void SatScrollChange();
    void BrightScrollChange();
    void RScrollEnter(TScrollBar& slider);
    void RScrollExit(TScrollBar& slider);
    void HueScrollExit(TScrollBar& slider);
    void ImageRedRangeMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void ImageRedRangeMouseMove(TShiftState shift, int x, int y);
    void ImageGreenRangeMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void ImageGreenRangeMouseMove(TShiftState shift, int x, int y);
    void ImageBlueRangeMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void ImageBlueRangeMouseMove(TShiftState shift, int x, int y);
    void ImageHueRangeMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void ImageHueRangeMouseMove(TShiftState shift, int x, int y);
    void ImageSatRangeMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void ImageSatRangeMouseMove(TShiftState shift, int x, int y);
    void ImageBrightRangeMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void ImageBrightRangeMouseMove(TShiftState shift, int x, int y);
    void editWebColorChange();
    void editWebColorEnter();
    void editWebColorExit();
    void editWebColorKeyDown(TKey& key, TShiftState shift);
    void btnSingleSelectCEClick();
    void btnRangeSelectionCEClick();
    void btnRectangleSelectionCEClick();
    void btnSingleSelectCTClick();
    void btnRangeSelectionCTClick();
    void btnRectangleSelectionCTClick();
    void btnRemoveColorClick();
    void btnCopyColorClick();
    void btnSwapColorClick();
    void btnMoveColorClick();
    void btnOkCEClick();
    void btnCancelCEClick();
    void btnMenuColorEditMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void HueScrollCTChange();
    void btnResetHSBCClick();
    void ListBoxOperationHistoryClick();
    void btnHelpClick();
    void btnRgbChannelEditClick();
    void btnOverallOkClick();
    void btnOverallCancelClick();
    void CheckBoxAutoUpdateClick();
    void checkBoxRemapClick();
    void ActionFlipColorsExecute();
    void ActionGrayColorsExecute();
    void ActionInvertColorsExecute();
    void ActionRampRgbExecute();
    void ActionRampHsvExecute();
    void ActionRampOklabExecute();
    void ActionSelectUnusedColorsExecute();
    void ActionShowUnusedColorsExecute();
    void ActionSortByBrightnessExecute();
    void ActionSortByHueExecute();
    void ActionSortBySaturationExecute();
    void ActionSortByPopularityExecute();
    void ActionSortByColorExecute();
    void ActionSortByPerceivedLightnessExecute();
    void ActionSortByPerceivedHueExecute();
    void ActionSelectAllExecute();
    void ActionSelectNoneExecute();
    void ActionInvertSelectionExecute();
    void ActionBlackenExecute();
    void ActionUndoExecute();
    void ActionRedoExecute();
    void ActionLoadPaletteExecute();
    void ActionSavePaletteExecute();
    void ActionCopyColorExecute();
    void ActionPasteColorExecute();
    void ActionApplyToAllFramesExecute();
    void ActionRemapPerceptualExecute();
    void ActionMergeSimilarColorsExecute();
    void ActionPackUsedColorsExecute();
    void ActionColorCyclingExecute();

    // The focused colour and the RGB/HSB/web controls that follow it, the
    // contrast tab's bars (suDlgFloatingPaletteColor.cpp).
    void FocusColor(int index);
    void UpdateRGBControls(TControl* sender = nullptr, bool fire = false);
    void UpdateHSBControls(TControl* sender = nullptr, bool keepSliders = false, bool startTimer = false);
    void UpdateWebColorEdit();
    void UpdateChannelLabels();
    void LayoutRGBSliders();
    void LayoutHSBSliders();
    void ShowGridWith(uint8_t options);
    void RefreshGridFromProject();
    void DrawRedRange();
    void DrawGreenRange();
    void DrawBlueRange();
    void DrawHueRange();
    void DrawSatRange();
    void DrawBrightRange();
    void ApplyWebColor();
    void ResetHSBCControls();

    // The focused colour as it was when a slider got the focus or the web field
    // was first changed, the entry it was (the focus may move on meanwhile) and
    // the slider's position then; the slider whose edit is open, if any.
    struct TEnteredColor {
        int r = 0;
        int g = 0;
        int b = 0;
    };
    TEnteredColor EnteredColor;
    int32_t EnteredIndex = -1;
    int32_t EnteredPosition = 0;
    TScrollBar* EnteredSlider = nullptr;
    bool ColorEditMoved = false;
    bool WebColorEditing = false;

    // What the window owns and every part of it works on. Platform is set by
    // the program's entry (or a test) before FormCreate runs. NearestIndex is
    // the nearest-entry service the remapping uses; unset, the portable one.
    // The host session owns the link and the loaded frame; the window names
    // them as its own.
    TPlatform* Platform = nullptr;
    TPaletteEditDisplay Display;
    THostSession Session;
    INearestColorIndex*& NearestIndex = Session.NearestIndex;
    std::unique_ptr<TPluginInterface>& HostLink = Session.HostLink;
    TBitmapStatistics Statistics;
    TFrameBitmap8& BackupFrame = Session.BackupFrame;

    // ---- Window: status line, layout and resizing, keyboard, grid painting,
    //      help (suDlgFloatingPalette.cpp)
    void RefreshPaletteGrid();
    void ShowHostError();
    void ShowModeHint();
    void ShowColorDetails(int index);
    std::string FormatColorDetails(int index) const;
    void ShowProgress(int counted, int total);
    void HideProgress();
    void FitProgressBar();

    // Where the window goes when shown: read from the settings file during
    // FormCreate, applied (and brought back onto the screen) by FormShow.
    int32_t WindowLeft = 0;
    int32_t WindowTop = 0;
    int32_t WindowWidth = 205;
    int32_t WindowHeight = 290;

    // ---- Selection and drag editing, the Edit tab's actions, the mode tabs,
    //      the history list (suDlgFloatingPaletteEdit.cpp)
    void PaintPaletteGrid();
    void UpdateEditButtons();
    void CancelPendingOperation();
    void RefreshHistoryList();
    void UpdateMoveMode();

    // Runs the single colour dialog modally for a palette entry: it writes the
    // colour into WorkingPalette while the user edits, puts the old one back on
    // Cancel, and answers true for OK. The window's own dialog unless replaced.
    std::function<bool(int index)> EditSingleColor;

    // ---- Making room: merging similar colours and packing the used ones
    //      (suDlgFloatingPaletteRoom.cpp)
    // Why the two commands cannot run now ("" when they can): the pixels can
    // follow only with Remap on, the usage counted over every frame that uses
    // the palette, and every such frame written on OK.
    std::string RoomCommandsMissing() const;
    // Offers the two commands or says what is missing, and holds Remap and
    // "Apply to all frames" on while pixels are redirected.
    void UpdateRoomCommands();
    bool PixelsRedirected() const;
    static const char* const kRemapHint;
    static const char* const kApplyToAllFramesHint;
    // Merges the groups into their kept entries: pixels redirected, the taken
    // entries black and unused, their counts joining the kept one's.
    void MergeColorGroups(const TColorGroups& groups);
    // Opens the merge dialog; it answers OK or Cancel. The window's own
    // dialog run unless replaced (a test's).
    std::function<TModalResult(TDlgMergeSimilarColors& dialog)> RunMergeDialog;

    // ---- Palette files and the clipboard (suDlgFloatingPaletteFiles.cpp)
    // Loads a palette file into the first entries as one step; false, with a
    // message naming the file, when it cannot be read or is no palette.
    bool LoadPaletteFile(const std::string& path);
    // Writes all 256 entries to a file through a temporary file beside it;
    // false, with a message, when that fails (the old file stays then).
    bool SavePaletteFile(const std::string& path, PaletteFileFormat chosen);
    // The colour Ctrl+C last copied, which Ctrl+V takes when the clipboard
    // holds no text (a preview push replaces the clipboard).
    uint32_t KeptColor = 0;
    bool HasKeptColor = false;

    // ---- Colour cycling (suDlgFloatingPaletteCycles.cpp)
    // The cycles of the edited palette; they move with the entries that edits
    // and history steps move. Editing the list is not a history step.
    TColorCycles Cycles;
    // Moves the pixel redirects and the cycles with the entries that the step
    // recorded last moved (map as FollowIndexMap takes it); the step keeps the
    // cycles' move for its undo.
    void FollowMovedEntries(const IndexMap& map, bool clearSources);
    void FollowCycles(const IndexMap& map, bool clearSources);
    // Play runs the cycles by the clock in the grid and in the host, each
    // step pushed where the preview goes, with "Preview" ticked or not; Stop
    // shows and pushes the edited palette again (unless the window is about
    // to write or restore the frame itself).
    void PlayCycles();
    void StopCycles(bool pushEdit = true);
    bool CyclesPlaying() const { return m_cyclesPlaying; }
    void CyclesChanged();
    TDlgColorCycling* ColorCyclingDialog() const { return m_cyclingDialog.get(); }
    // Why "Bake into frames..." cannot run now, "" when it can: the frames
    // share one palette, there are several, and a cycle is on.
    std::string BakeMissing() const;
    // Asks the frame delay and, once confirmed, ends the edit as OK does
    // with the cycles written into the frames: frame k moves its pixels to
    // show the cycles at (k - 1) x the delay. A bake rolled back leaves the
    // window open as it was.
    void BakeCycles();
    // Runs the bake question; the window's own dialog unless replaced (a test's).
    std::function<TModalResult(TDlgBakeCycles& dialog)> RunBakeDialog;
    // The animation's file name as the host gives it (GETCURRENTFILENAME),
    // "none" for one never saved, empty until read.
    std::string AnimationFileName;

    // ---- Host link: start-up, project load, usage count, settings, and the
    //      handlers that hand preview, commit and close to the host session
    //      (suDlgFloatingPaletteHost.cpp)
    bool LoadProject();
    bool CommitFrame();
    // OK brings every frame to the final palette: the frames shared one
    // palette at load, there is more than one, and "Apply to all frames" is
    // checked.
    bool CommitsAllFrames() const;
    bool PreviewBusy() const { return Session.PreviewBusy(); }
    void GatherColorUsage();
    void StartUpdateTimer();
    void LoadSettings();
    void SaveSettings();

    // Pointer shapes the program registers under these ids at start-up.
    static constexpr int crSelectColors = 1024;
    static constexpr int crMove = 1026;
    static constexpr int crOk = 1027;
    static constexpr int crPipette = 1028;
    static constexpr int crColorDragging = 1030;

    // The host frame the control panel showed at start (0: not read).
    int32_t ControlPanelFrame = 0;
    bool HostPalettesEqual = false;
    int32_t HostFrameCount = 0;
    bool UsageGathered = false;
    // The usage walk counted only the first UsageFramesCounted of the
    // animation's frames (stopped with Esc, or a frame could not be fetched):
    // the counts are not the whole animation's.
    bool UsagePartial = false;
    int32_t UsageFramesCounted = 0;
    // The channel depth the project is loaded with and the settings keep.
    int32_t ChannelRedBits = 8;
    int32_t ChannelGreenBits = 8;
    int32_t ChannelBlueBits = 8;
    bool ChannelStretch = false;

private:
    // ---- Window (suDlgFloatingPalette.cpp)
    void FitContrastBars();

    // ---- Colour tabs (suDlgFloatingPaletteColor.cpp)
    void ChangeRGBChannel(TScrollBar& slider, int bits, int channel);
    void SetRGBChannel(TScrollBar& slider, int channel, int value);
    void SetChannelFromBar(TScrollBar& slider, const TImage& bar, int x, int channel);
    void ChangeHSBComponent(TScrollBar& slider);
    void SetSliderFromBar(TScrollBar& slider, const TImage& bar, int x, int range);
    void RecordColorEdit(const char* name);
    void ArmColorEdit();
    void MarkColorEditMoved();
    void FinishColorEdit();

    // ---- Editing (suDlgFloatingPaletteEdit.cpp)
    bool CanEditPalette() const;
    bool RunSingleColorDialog(int index);
    bool IsLinearRange() const;
    void ApplyVisibleSelectionMode();
    TColorPaletteOperation& RecordOperation(const char* name);
    void FinishLiveEdit();
    void CommitColorAdjustment();
    void ApplyTransform(const char* name, const std::function<void()>& transform);
    void SortBy(SortKind kind);
    IndexMap PixelsLie() const;
    void HoldRoomGuarantee();
    SelectionFlags SelectedOrAll() const;
    void ShowUsageMarks();

    int32_t DragAnchor = -1;
    int32_t DragStartOffset = 0;
    bool Dragging = false;
    TPoint LastDownPoint;
    // The history list's lines, kept between refreshes so that a long history
    // is not allocated anew with every step.
    std::vector<std::string> m_historyLines;

    // ---- Host link (suDlgFloatingPaletteHost.cpp)
    void ShowFatalLoadError(const std::string& reason);
    bool PutOffClose(TModalResult result);
    void CarryOutPutOffClose(TModalResult result);
    void CommitAnimation(std::function<IndexMap(int32_t frame)> frameMap = nullptr);
    void WalkAllFrames(TPluginInterface& walker);
    void MarkPartialUsage();
    bool m_walkRunning = false;
    bool m_walkStopAsked = false;

    void LayOutTopStrip();
    void LayOutRgbTab();
    void LayOutHsbTab();
    void LayOutEditTab();
    void LayOutContrastTab();
    void LayOutHistoryTab();
    void LayOutBottomControls();
    void SetUpActions();
    void SetUpMenus();
    void BindEvents();

    void CycleStep();
    int64_t CycleClock() const;
    // The step RecordOperation made last, while its handler runs.
    TColorPaletteOperation* m_recordedStep = nullptr;
    bool m_cyclesPlaying = false;
    uint64_t m_cyclesStartMs = 0;
    IEventLoop::TTimerId m_cycleTimer = 0;

    // Declared last, so they go before the controls and the window they are
    // owned by.
    std::unique_ptr<TDlgEditSingleColor> m_singleColorDialog;
    std::unique_ptr<TDlgColorCycling> m_cyclingDialog;
};
