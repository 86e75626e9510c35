#pragma once

#include <functional>
#include <string>

#include "ui/suControl.h"
#include "ui/suPixelImage.h"

enum class TAlignment { Left, Center, Right };
enum class TBevelCut { None, Lowered, Raised };
enum class TBevelShape { Box, Frame, TopLine, BottomLine, LeftLine, RightLine };

// A line of text. With AutoSize the label takes the size of its caption, measured
// by the current environment (headless: six pixels a character, 13 high).
class TLabel : public TControl {
public:
    explicit TLabel(TControl* parent) : TControl(parent) {}
    TControlKind Kind() const override { return TControlKind::Label; }

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string caption);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent) { m_transparent = transparent; }
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool wrap) { m_wordWrap = wrap; }
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment) { m_alignment = alignment; }

private:
    void AdjustSize();

    std::string m_caption;
    bool m_autoSize = true;
    bool m_transparent = false;
    bool m_wordWrap = false;
    TAlignment m_alignment = TAlignment::Left;
};

// A container with an optional bevel around its edge; the bevel narrows the area
// that aligned children fill.
class TPanel : public TControl {
public:
    explicit TPanel(TControl* parent) : TControl(parent) {}
    TControlKind Kind() const override { return TControlKind::Panel; }

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string caption);
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TBevelCut bevel);
    TBounds ClientRect() const override;

private:
    std::string m_caption;
    TBevelCut m_bevelOuter = TBevelCut::None;
};

// A sunken or raised line or box, drawn only.
class TBevel : public TControl {
public:
    explicit TBevel(TControl* parent) : TControl(parent) {}
    TControlKind Kind() const override { return TControlKind::Bevel; }

    TBevelShape Shape() const { return m_shape; }
    void SetShape(TBevelShape shape) { m_shape = shape; }
    TBevelCut Style() const { return m_style; }
    void SetStyle(TBevelCut style) { m_style = style; }

private:
    TBevelShape m_shape = TBevelShape::Box;
    TBevelCut m_style = TBevelCut::Lowered;
};

// A filled rectangle with an outline.
class TShape : public TControl {
public:
    explicit TShape(TControl* parent) : TControl(parent) {}
    TControlKind Kind() const override { return TControlKind::Shape; }

    TColor BrushColor() const { return m_brush; }
    void SetBrushColor(TColor color);
    TColor PenColor() const { return m_pen; }
    void SetPenColor(TColor color);

private:
    TColor m_brush = kColorWhite;
    TColor m_pen = kColorBlack;
};

// A picture shown at the control's top-left corner. Code draws into Picture()
// and then calls Invalidate.
class TImage : public TControl {
public:
    explicit TImage(TControl* parent) : TControl(parent) {}
    TControlKind Kind() const override { return TControlKind::Image; }

    TPixelImage& Picture() { return m_picture; }
    const TPixelImage& Picture() const { return m_picture; }

private:
    TPixelImage m_picture;
};

// A bar that fills from Min to Max as Position grows.
class TProgressBar : public TControl {
public:
    explicit TProgressBar(TControl* parent) : TControl(parent) {}
    TControlKind Kind() const override { return TControlKind::ProgressBar; }

    int Min() const { return m_min; }
    int Max() const { return m_max; }
    void SetRange(int min, int max);
    int Position() const { return m_position; }
    void SetPosition(int position);

private:
    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
};
