#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ui/suForm.h"
#include "ui/win32/suWin32GuiHandles.h"

class TWin32Peer;

// Puts one form and its whole control tree on the screen: creates a window for
// every control (common controls where Windows has one, our own classes for
// panels, pictures and flat buttons), keeps each window in step with its control
// through the control's peer, and turns the windows' messages into the controls'
// entry points. The form's window owns all the child windows; the model outlives
// this object and is left without peers when it goes. Install makes every form
// get its window when first shown; RegisterCursor names the program's pointer
// shapes by the ids that controls use as Cursor.
class TWin32FormWindow : public IFormWindow {
public:
    explicit TWin32FormWindow(TForm& form);
    ~TWin32FormWindow() override;
    TWin32FormWindow(const TWin32FormWindow&) = delete;
    TWin32FormWindow& operator=(const TWin32FormWindow&) = delete;

    HWND Handle() const { return m_window.Get(); }
    static HWND HandleOf(const TControl& control);

    static void Install();

    static void RegisterCursor(int id, HCURSOR cursor);

private:
    friend class TWin32Peer;
    using TFontKey = std::tuple<std::string, int, bool>;

    void CreateTree(TControl& control, HWND parent);
    void RegisterTool(HWND window);
    HFONT FontFor(const TFont& font);
    HBRUSH BrushFor(COLORREF color);

    TForm& m_form;
    TScopedWindow m_window;
    TScopedWindow m_tooltip;
    std::vector<std::unique_ptr<TWin32Peer>> m_peers;
    std::map<TFontKey, TScopedFont> m_fonts;
    std::map<COLORREF, TScopedBrush> m_brushes;
    std::string m_tipText;
    bool m_swallowChar = false;
    bool m_destroying = false;
};
