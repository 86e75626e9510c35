#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/suControl.h"
#include "ui/suUiScale.h"

class IEventLoop;
class TActionList;
class TButton;

enum class TModalResult { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
enum class TCloseAction { None, Hide, Free, Minimize };
enum class TBorderStyle { Sizeable, Dialog, SizeToolWin };
// OwnerFormSide opens a form beside its owner, top edges level: on its left
// where that fits on the screens left of the owner's right edge, else on its
// right, so that a tool window leaves the owner's contents in view.
enum class TFormPosition { Designed, ScreenCenter, OwnerFormCenter, OwnerFormSide };

struct TSizeConstraints {
    int minWidth = 0; // 0: no limit
    int minHeight = 0;
    int maxWidth = 0;
    int maxHeight = 0;
};

struct TFrameInsets {
    int left = 4;
    int top = 21;
    int right = 4;
    int bottom = 4;
};

// What a backend puts on the screen for one form; the form owns it from its
// first showing on. A window that does not say where it is on the screen is
// taken to be where the form's bounds put it.
class IFormWindow {
public:
    virtual ~IFormWindow() = default;
    // The window's rectangle on the screen, in pixels.
    virtual std::optional<TBounds> ScreenRect() const { return std::nullopt; }
    // Lays the form out anew at the scale of the screen it is to show on.
    virtual void Rescale(const TUiScale& /*scale*/) {}
    // Draws at once every part of the window that waits to be drawn.
    virtual void Update() {}
};

// Where a form width × height units large goes to be centred on its owner's
// window, whose rectangle on the screen is ownerPixels: in units of the
// scale of the owner's screen, where the form shows at that scale. Centred
// to the pixel but for the half unit a place in units may be off by.
TPoint CentredOnOwner(const TBounds& ownerPixels, const TUiScale& scale, int width, int height);
TPoint BesideOwner(const TBounds& ownerPixels, const TUiScale& scale, int width);

// A top-level window: its bounds are the window's on the screen, its children sit
// in its client area. It owns the focus and routes keys: KeyDown and KeyPress go to
// the form first when it previews keys, then to the focused control, then to the
// shortcuts of its action lists, Tab, Enter (default button) and Esc (cancel
// button), and say whether the key was used. OnShow runs each time it becomes
// visible; a hidden form keeps no focus and no selection, so that each showing
// starts as a newly made form would. ShowModal keeps the owner from input
// before the form shows, then turns the event loop until a modal result is set
// and the close query agrees; Close ends a modal form with Cancel, else runs
// OnClose and hides (a main form then ends the event loop). Its window comes
// from the current environment's window factory at the first showing (none:
// headless), where its modal hook also gets a modal form; ScreenSize is the
// environment's. A form centred on its owner shows at the scale of its owner's
// screen. Without its system menu the caption has no buttons, the close box
// included.
class TForm : public TControl {
public:
    explicit TForm(TForm* owner = nullptr);
    ~TForm() override;

    TControlKind Kind() const override { return TControlKind::Form; }
    TForm* Owner() const { return m_owner; }

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string caption);

    void SetBounds(int left, int top, int width, int height) override;
    int ClientWidth() const { return m_clientWidth; }
    int ClientHeight() const { return m_clientHeight; }
    void SetClientSize(int width, int height);
    void SetClientWidth(int width) { SetClientSize(width, m_clientHeight); }
    void SetClientHeight(int height) { SetClientSize(m_clientWidth, height); }
    TBounds ClientRect() const override { return {0, 0, m_clientWidth, m_clientHeight}; }
    TPoint ClientOrigin() const override;

    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle style) { m_borderStyle = style; }
    bool SystemMenu() const { return m_systemMenu; }
    void SetSystemMenu(bool systemMenu) { m_systemMenu = systemMenu; }
    bool StayOnTop() const { return m_stayOnTop; }
    void SetStayOnTop(bool onTop) { m_stayOnTop = onTop; }
    TFormPosition Position() const { return m_position; }
    void SetPosition(TFormPosition position) { m_position = position; }
    const TSizeConstraints& Constraints() const { return m_constraints; }
    void SetConstraints(const TSizeConstraints& constraints);
    const TFrameInsets& FrameInsets() const { return m_frame; }
    void SetFrameInsets(const TFrameInsets& frame);
    // While input is held (a long host operation runs and the window only
    // shows its progress), no control but the one excepted takes the mouse
    // or a click, and no key but Esc reaches the form; painting goes on.
    void HoldInput(const TControl* except) {
        m_inputHeld = true;
        m_inputExcept = except;
    }
    void ReleaseInput() { m_inputHeld = false; }
    bool InputHeld() const { return m_inputHeld; }
    bool InputHeldFrom(const TControl& control) const { return m_inputHeld && &control != m_inputExcept; }
    bool KeyPreview() const { return m_keyPreview; }
    void SetKeyPreview(bool preview) { m_keyPreview = preview; }
    bool IsMainForm() const { return m_mainForm; }
    void SetMainForm(bool main) { m_mainForm = main; }

    IEventLoop* EventLoop() const;
    void SetEventLoop(IEventLoop* loop) { m_loop = loop; }

    void Show();
    void Hide();
    TModalResult ShowModal();
    bool IsModal() const { return m_modal; }
    TModalResult ModalResult() const { return m_modalResult; }
    void SetModalResult(TModalResult result);
    bool Close();

    TControl* FocusedControl() const { return m_focused; }
    void FocusControl(TControl* control);
    void SelectNext(bool forward);

    bool KeyDown(TKey key, TShiftState shift);
    char KeyPress(char key);
    void KeyUp(TKey key, TShiftState shift);

    void WindowMovedByUser(int left, int top);
    void WindowSizedByUser(int width, int height);

    void AddActionList(TActionList* list) { m_actionLists.push_back(list); }

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnResize;
    std::function<void(bool& canClose)> OnCloseQuery;
    std::function<void(TCloseAction& action)> OnClose;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    static TPoint ScreenSize();
    // The scale its window is shown at: the environment's until the window
    // says otherwise (it moved to a screen of another scale). Bounds stay in
    // units; a change of scale runs OnResize, as the pictures drawn in screen
    // pixels change size.
    TUiScale Scale() const;
    void SetScale(const TUiScale& scale);
    // The window's rectangle on the screen in pixels: the backend's where it
    // knows it, else the bounds at the form's scale.
    TBounds ScreenRect() const;
    IFormWindow* Window() const { return m_window.get(); }
    // Makes the backend's window, hidden, ahead of the first showing, which
    // then costs only the drawing.
    void PrepareWindow();
    // Draws now what the window would draw at its next paint: a handler that
    // runs before the paint (a posted call) shows a change this way before
    // it goes on to slow work.
    void Update();

private:
    friend class TControl;

    void ApplyClientSize(int width, int height, bool fromUser);
    void PlaceForShow();
    void ForgetInput();
    bool CloseQuery();
    TButton* FindButton(bool wantDefault) const;
    void ForgetControl(TControl* control);

    TForm* m_owner = nullptr;
    std::string m_caption;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    TBorderStyle m_borderStyle = TBorderStyle::Sizeable;
    bool m_stayOnTop = false;
    bool m_systemMenu = true;
    TFormPosition m_position = TFormPosition::Designed;
    TSizeConstraints m_constraints;
    TFrameInsets m_frame;
    bool m_keyPreview = false;
    bool m_inputHeld = false;
    const TControl* m_inputExcept = nullptr;
    bool m_mainForm = false;
    bool m_keepClientSize = false;
    bool m_ownScale = false;
    TUiScale m_scale;
    IEventLoop* m_loop = nullptr;
    bool m_modal = false;
    TModalResult m_modalResult = TModalResult::None;
    TControl* m_focused = nullptr;
    std::vector<TActionList*> m_actionLists;
    std::unique_ptr<IFormWindow> m_window;
};
