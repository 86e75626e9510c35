#include "ui/win32/suWin32FormFonts.h"

#include "ui/suForm.h"
#include "ui/suStdControls.h"
#include "ui/suUiEnvironment.h"

// Forms are designed at 96 pixels an inch, where 8 pt is 11 pixels; at
// another scale a font keeps its point size. The colour is not part of a
// font; it is set where the text is drawn.
TScopedFont CreateFormFont(const TFont& font, const TUiScale& scale) {
    const int height = scale.FontRequestHeight(font.name, font.size);
    const std::string face = scale.FontFace(font.name);
    return TScopedFont(CreateFontA(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                   DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
}

HFONT TWin32FontCache::For(const TFont& font, const TUiScale& scale) {
    auto key = std::make_tuple(font.name, font.size, font.bold, scale.Dpi());
    auto it = m_fonts.find(key);
    if (it == m_fonts.end())
        it = m_fonts.emplace(std::move(key), CreateFormFont(font, scale)).first;
    return it->second.Get();
}

// A label measures its caption with its own font, as it will be drawn; an
// empty caption still has the height of a line. Text does not grow in step
// with the scale, so the label takes the fewest units whose scaled edges hold
// the text's pixels wherever the label lies (its place in the form may change
// after it is measured): the caption always fits.
TPoint MeasureLabel(const TLabel& label) {
    const TForm* form = const_cast<TLabel&>(label).Form();
    const TUiScale scale = form ? form->Scale() : TUiScale(TUiEnvironment::Current().Dpi);
    const TScopedFont font = CreateFormFont(label.Font(), scale);
    TWindowDc screen(nullptr);
    TSelectObject select(screen.Get(), font.Get());
    const std::string& text = label.Caption().empty() ? std::string(" ") : label.Caption();
    SIZE size{};
    GetTextExtentPoint32A(screen.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICA metrics{};
    GetTextMetricsA(screen.Get(), &metrics);
    const auto units = [&](int pixels) {
        int length = pixels * TUiScale::kDesignDpi / scale.Dpi();
        const auto fitsEverywhere = [&] {
            for (int start = 0; start < TUiScale::kDesignDpi; ++start) // the edges repeat after that
                if (scale.Edge(start + length) - scale.Edge(start) < pixels)
                    return false;
            return true;
        };
        while (!fitsEverywhere())
            ++length;
        return length;
    };
    return {label.Caption().empty() ? 0 : units(static_cast<int>(size.cx)),
            units(static_cast<int>(metrics.tmHeight))};
}
