#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <tuple>

#include "ui/suControl.h"
#include "ui/suUiScale.h"
#include "ui/win32/suWin32GuiHandles.h"

class TLabel;

// The one way a control's font becomes a Windows font, at a scale.
TScopedFont CreateFormFont(const TFont& font, const TUiScale& scale = TUiScale());

// The fonts of one form window, made once per face, size, weight and scale
// and kept until the window goes.
class TWin32FontCache {
public:
    HFONT For(const TFont& font, const TUiScale& scale);

private:
    std::map<std::tuple<std::string, int, bool, int>, TScopedFont> m_fonts;
};

// The size a label's caption takes on the screen at its form's scale, in
// units, for labels that size themselves.
TPoint MeasureLabel(const TLabel& label);
