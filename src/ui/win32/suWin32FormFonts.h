#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <tuple>

#include "ui/suControl.h"
#include "ui/win32/suWin32GuiHandles.h"

class TLabel;

// The one way a control's font becomes a Windows font.
TScopedFont CreateFormFont(const TFont& font);

// The fonts of one form window, made once per face, size and weight and kept
// until the window goes.
class TWin32FontCache {
public:
    HFONT For(const TFont& font);

private:
    std::map<std::tuple<std::string, int, bool>, TScopedFont> m_fonts;
};

// The size a label's caption takes on the screen, for labels that size themselves.
TPoint MeasureLabel(const TLabel& label);
