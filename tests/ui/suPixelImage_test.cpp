/*
 * Checks TPixelImage drawing: a line colours its start point but stops one pixel short of its end,
 * and any shape reaching past the 4x3 or 8x8 picture is clipped to it.
 */
#include "ui/suPixelImage.h"

#include <gtest/gtest.h>

TEST(PixelImage, LinesCoverTheStartAndStopShortOfTheEnd) {
    TPixelImage img;
    img.SetSize(8, 8);
    img.Line(1, 1, 5, 1, 7); // left to right
    img.Line(6, 3, 2, 3, 8); // right to left
    // The diagonal steps (0,4), (1,5), (2,6) and leaves its end point (3,7) unset.
    img.Line(0, 4, 3, 7, 9); // diagonal
    EXPECT_EQ(img.Pixel(1, 1), 7u);
    EXPECT_EQ(img.Pixel(4, 1), 7u);
    EXPECT_EQ(img.Pixel(5, 1), 0u);
    EXPECT_EQ(img.Pixel(6, 3), 8u);
    EXPECT_EQ(img.Pixel(3, 3), 8u);
    EXPECT_EQ(img.Pixel(2, 3), 0u);
    EXPECT_EQ(img.Pixel(0, 4), 9u);
    EXPECT_EQ(img.Pixel(2, 6), 9u);
    EXPECT_EQ(img.Pixel(3, 7), 0u);
}

TEST(PixelImage, DrawingClipsToThePicture) {
    TPixelImage img;
    img.SetSize(4, 3);
    // Clipped to the picture, this fill sets every pixel to 1 before the later shapes overwrite
    // some.
    img.FillRect(-10, -10, 100, 100, 1);
    img.Line(-5, -5, 50, 50, 2);
    img.Line(-3, 2, 30, 2, 3);
    img.FrameRect(2, 1, 9, 9, 4);
    EXPECT_EQ(img.Pixel(3, 0), 1u);
    EXPECT_EQ(img.Pixel(0, 0), 2u);
    EXPECT_EQ(img.Pixel(1, 1), 2u);
    EXPECT_EQ(img.Pixel(0, 2), 3u);
    EXPECT_EQ(img.Pixel(2, 1), 4u);
    // Reading a pixel outside the picture yields 0.
    EXPECT_EQ(img.Pixel(-1, 0), 0u);
    EXPECT_EQ(img.Pixel(4, 0), 0u);
}
