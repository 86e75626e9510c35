#include "ui/win32/suWin32FormFonts.h"

#include "ui/suStdControls.h"

// Forms are laid out in pixels at 96 pixels an inch: 8 pt is 11 pixels. The
// colour is not part of a font; it is set where the text is drawn.
TScopedFont CreateFormFont(const TFont& font) {
    const int height = -((font.size * 96 + 36) / 72);
    return TScopedFont(CreateFontA(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                   DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   DEFAULT_PITCH | FF_DONTCARE, font.name.c_str()));
}

HFONT TWin32FontCache::For(const TFont& font) {
    auto key = std::make_tuple(font.name, font.size, font.bold);
    auto it = m_fonts.find(key);
    if (it == m_fonts.end())
        it = m_fonts.emplace(std::move(key), CreateFormFont(font)).first;
    return it->second.Get();
}

// A label measures its caption with its own font, as it will be drawn; an
// empty caption still has the height of a line.
TPoint MeasureLabel(const TLabel& label) {
    const TScopedFont font = CreateFormFont(label.Font());
    TWindowDc screen(nullptr);
    TSelectObject select(screen.Get(), font.Get());
    const std::string& text = label.Caption().empty() ? std::string(" ") : label.Caption();
    SIZE size{};
    GetTextExtentPoint32A(screen.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICA metrics{};
    GetTextMetricsA(screen.Get(), &metrics);
    return {label.Caption().empty() ? 0 : static_cast<int>(size.cx), static_cast<int>(metrics.tmHeight)};
}
