#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/suForm.h"
#include "ui/suUiEnvironment.h"
#include "ui/win32/suWin32FormFonts.h"
#include "ui/win32/suWin32FormPaint.h"
#include "ui/win32/suWin32GuiHandles.h"

class TWin32Peer;

// Puts one form and its whole control tree on the screen: gives every control
// the peer of its kind, which makes its window (common controls where Windows
// has one, our own classes for panels, pictures and flat buttons) and keeps it
// in step with the control; the window procedures turn the windows' messages
// into the controls' entry points. The form's window owns all the child
// windows, and this object the fonts and brushes they are drawn with; the
// model outlives this object and is left without peers when it goes. Labels
// are measured, and cursors found, through the current environment (see
// Win32UiEnvironment below).
class TWin32FormWindow : public IFormWindow {
public:
    explicit TWin32FormWindow(TForm& form);
    ~TWin32FormWindow() override;
    TWin32FormWindow(const TWin32FormWindow&) = delete;
    TWin32FormWindow& operator=(const TWin32FormWindow&) = delete;

    HWND Handle() const { return m_window.Get(); }
    static HWND HandleOf(const TControl& control);

    TUiScale Scale() const { return m_form.Scale(); }
    // The form's frame at the current scale, for a window of those styles; the
    // model gets it in units.
    void SetFrame(DWORD style, DWORD exStyle);
    // Where the form's window goes on the screen: its place scaled, its client
    // area scaled and the real frame around it.
    RECT DeviceWindowRect() const;
    // A limit of the form's outer size in units, on the screen.
    int DeviceOuterWidth(int units) const;
    int DeviceOuterHeight(int units) const;
    // The window now shows at another scale: every control is placed, drawn
    // and lettered anew, and the window takes the rectangle the system
    // suggests, to the nearest whole unit (none: the form's bounds at the
    // new scale).
    void Rescale(int dpi, const RECT* suggested);
    void Rescale(const TUiScale& scale) override { Rescale(scale.Dpi(), nullptr); }
    std::optional<TBounds> ScreenRect() const override;
    void Update() override;
    // The form was hidden: its fields forget their carets, selections and
    // undo, as newly made ones have none.
    void FormHidden();
    // The form's own font at the scale it now shows at, which is what its
    // window answers when asked for its font.
    HFONT FormFont();

private:
    friend class TWin32Peer;

    void CreateTree(TControl& control, HWND parent);
    void RegisterTool(HWND window);

    TForm& m_form;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    RECT m_frame{0, 0, 0, 0}; // the frame's width on each side, in pixels
    TScopedWindow m_window;
    TScopedWindow m_tooltip;
    std::vector<std::unique_ptr<TWin32Peer>> m_peers;
    TWin32FontCache m_fonts;
    TWin32BrushCache m_brushes;
    std::string m_tipText;
    bool m_swallowChar = false;
    bool m_destroying = false;
};

// The control layer's services on Windows, to install with a
// TScopedUiEnvironment: every form gets its window when first shown, labels
// are measured with their fonts, the screen is the primary display's,
// file-open dialogs are the system's; the screen's scale is the system's,
// and its size is in units of it. The program adds its pointer shapes to
// Cursors and keeps them while windows may show them.
TUiEnvironment Win32UiEnvironment();
