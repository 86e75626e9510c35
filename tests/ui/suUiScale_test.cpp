#include "ui/suUiScale.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/suForm.h"
#include "ui/suPaintBox.h"
#include "ui/suPixelImage.h"
#include "ui/suStdControls.h"
#include "ui/suUiEnvironment.h"

namespace {

constexpr int kDpis[] = {96, 120, 144, 168, 192, 240};

// A place in units goes to the screen and back unchanged at every scale, on
// monitors left of and above the primary one too: settings written at one
// scale do not creep when read at another. Controls that touch in units
// touch on the screen, and each screen pixel of a pointer lies in the unit
// whose scaled span holds it.
TEST(UiScale, EdgesRoundTripTouchAndPointsFloor) {
    for (const int dpi : kDpis) {
        SCOPED_TRACE("dpi " + std::to_string(dpi));
        const TUiScale scale(dpi);
        for (int u = -500; u <= 2000; ++u) {
            ASSERT_EQ(scale.Units(scale.Edge(u)), u);
            const TBounds a = scale.Device({u, 3, 7, 9});
            const TBounds b = scale.Device({u + 7, 3, 11, 9});
            ASSERT_EQ(a.left + a.width, b.left);
        }
        for (int d = -300; d <= 1000; ++d) {
            const int u = scale.PointUnits(d);
            ASSERT_LE(u * dpi, d * 96);
            ASSERT_GT((u + 1) * dpi, d * 96);
            ASSERT_EQ(scale.PointUnits(scale.PointDevice(u)), u);
        }
    }
}

// Nonsense from the screen is not taken as a scale; fonts keep their point
// size, and the bitmap face that has no large sizes gives way to Tahoma;
// pictures grow by whole factors only.
TEST(UiScale, FontsFacesAndPictureFactors) {
    EXPECT_EQ(TUiScale(0).Dpi(), 96);
    EXPECT_EQ(TUiScale(72).Dpi(), 96);
    EXPECT_EQ(TUiScale(100000).Dpi(), 96);
    const struct {
        int dpi, pixels8pt, pixels7pt, factor;
        const char* smallFace;
    } cases[] = {
        {96, 11, 9, 1, "Small Fonts"}, {120, 13, 12, 1, "Tahoma"}, {144, 16, 14, 1, "Tahoma"},
        {192, 21, 19, 2, "Tahoma"},    {288, 32, 28, 3, "Tahoma"},
    };
    for (const auto& c : cases) {
        const TUiScale scale(c.dpi);
        EXPECT_EQ(scale.FontPixels(8), c.pixels8pt) << c.dpi;
        EXPECT_EQ(scale.FontPixels(7), c.pixels7pt) << c.dpi;
        EXPECT_EQ(scale.PictureFactor(), c.factor) << c.dpi;
        EXPECT_EQ(scale.FontFace("Small Fonts"), c.smallFace) << c.dpi;
        EXPECT_EQ(scale.FontFace("Tahoma"), "Tahoma") << c.dpi;
        EXPECT_EQ(scale.FontRequestHeight("Tahoma", 8), -c.pixels8pt) << c.dpi;
        EXPECT_EQ(scale.FontRequestHeight("Small Fonts", 7), c.dpi == 96 ? -9 : scale.Length(9)) << c.dpi;
    }
}

// Each picture pixel becomes a square block of its colour.
TEST(UiScale, PicturesGrowByNearestNeighbour) {
    TPixelImage glyph;
    glyph.SetSize(3, 2);
    for (int i = 0; i < 6; ++i)
        glyph.Pixels()[i] = static_cast<uint32_t>(i + 1);
    const TPixelImage twice = ScalePicture(glyph, 2);
    ASSERT_EQ(twice.Width(), 6);
    ASSERT_EQ(twice.Height(), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(twice.Pixel(x, y), glyph.Pixel(x / 2, y / 2)) << x << "," << y;
    EXPECT_EQ(ScalePicture(glyph, 1).Width(), 3);
}

// A paint box measures its surface between its scaled edges, the size its
// window has on the screen, and follows its form to a new scale.
TEST(UiScale, PaintBoxSurfaceFollowsTheFormsScale) {
    TScopedUiEnvironment ui;
    ui->Dpi = 144;
    TForm form;
    TPaintBox box(&form);
    box.SetBounds(3, 15, 205, 201);
    EXPECT_EQ(box.SurfaceSize().x, TUiScale(144).Edge(208) - TUiScale(144).Edge(3));
    EXPECT_EQ(box.SurfaceSize().y, TUiScale(144).Edge(216) - TUiScale(144).Edge(15));
    int resized = 0;
    form.OnResize = [&] { ++resized; };
    form.SetScale(TUiScale(192));
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(box.SurfaceSize().x, 410);
    form.SetScale(TUiScale(192));
    EXPECT_EQ(resized, 1);
    box.Paint();
    EXPECT_EQ(box.Surface().Width(), 410);
}

// Nested windows are placed by their edges in the form: a child that fills
// its parent in units fills it to the pixel, however deep it lies.
TEST(UiScale, NestedEdgesMeetTheirParentsEdges) {
    TForm form;
    TPanel outer(&form);
    TPanel inner(&outer);
    TPaintBox box(&inner);
    for (const int dpi : kDpis) {
        const TUiScale scale(dpi);
        for (int top = 0; top < 8; ++top) {
            outer.SetBounds(1, 15 + top, 197, 98);
            inner.SetBounds(0, top, 197, 98 - top);
            box.SetBounds(0, 0, 197, 98 - top);
            const TBounds o = DeviceBounds(outer, scale);
            const TBounds i = DeviceBounds(inner, scale);
            const TBounds b = DeviceBounds(box, scale);
            ASSERT_EQ(i.top + i.height, o.height) << dpi << " dpi, " << top;
            ASSERT_EQ(b.top + b.height, i.height) << dpi << " dpi, " << top;
            ASSERT_EQ(b.left + b.width, i.width) << dpi << " dpi, " << top;
        }
    }
}

// A small caption a unit left of its panel's edge stays there at the design's
// scale, where "Small Fonts" leaves its first column blank, and starts at the
// panel's edge above it, where the stand-in face would be cut off.
TEST(UiScale, ACaptionLeftOfItsParentStartsAtItsEdgeAboveTheDesignScale) {
    TForm form;
    TPanel panel(&form);
    panel.SetBounds(3, 10, 100, 40);
    TLabel label(&panel);
    label.SetAutoSize(false);
    label.SetBounds(-1, 1, 8, 9);
    EXPECT_EQ(DeviceBounds(label, TUiScale(96)).left, -1);
    for (const int dpi : {120, 144, 192}) {
        const TBounds b = DeviceBounds(label, TUiScale(dpi));
        EXPECT_EQ(b.left, 0) << dpi << " dpi";
        EXPECT_GE(b.width, TUiScale(dpi).Length(8)) << dpi << " dpi";
    }
}

} // namespace
