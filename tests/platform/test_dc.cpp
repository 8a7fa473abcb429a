#include "platform/dc.h"
#include "platform/image.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
const Color kWhite = RGB(255, 255, 255);
const Color kRed = RGB(255, 0, 0);
const Color kBlue = RGB(0, 0, 255);
} // namespace

TEST(DeviceContext, LinesLeaveTheEndPixelAndHonourTheOrigin)
{
    Image img(10, 10, kWhite);
    DeviceContext dc(img);
    dc.SetViewportOrigin({2, 1});
    dc.SelectPen({PenStyle::Solid, 1, kRed});
    dc.MoveTo(0, 0);
    dc.LineTo(4, 0);
    EXPECT_EQ(img.GetColor(2, 1), kRed);
    EXPECT_EQ(img.GetColor(5, 1), kRed);
    EXPECT_EQ(img.GetColor(6, 1), kWhite); // end pixel not drawn
    dc.MoveTo(0, 2);
    dc.LineTo(3, 5);
    EXPECT_EQ(img.GetColor(3, 4), kRed); // diagonal
    EXPECT_EQ(img.GetColor(5, 6), kWhite);
}

TEST(DeviceContext, ClipAndSaveRestore)
{
    Image img(10, 10, kWhite);
    DeviceContext dc(img);
    int level = dc.SaveDC();
    dc.IntersectClipRect({2, 2, 5, 5});
    dc.FillRect({0, 0, 10, 10}, kRed);
    EXPECT_EQ(img.GetColor(2, 2), kRed);
    EXPECT_EQ(img.GetColor(5, 5), kWhite);
    EXPECT_EQ(img.GetColor(1, 2), kWhite);
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.GetClipBox(), (Rect{0, 0, 10, 10}));
    EXPECT_FALSE(dc.RestoreDC(1));
}

TEST(DeviceContext, FramesRectanglesAndEdges)
{
    Image img(10, 10, kWhite);
    DeviceContext dc(img);
    dc.FrameRect({1, 1, 5, 5}, kRed);
    EXPECT_EQ(img.GetColor(1, 1), kRed);
    EXPECT_EQ(img.GetColor(4, 4), kRed);
    EXPECT_EQ(img.GetColor(2, 2), kWhite);
    EXPECT_EQ(img.GetColor(5, 5), kWhite);

    dc.SelectPen({PenStyle::Solid, 1, kRed});
    dc.SelectBrush({BrushStyle::Solid, kBlue});
    dc.Rectangle({5, 5, 9, 9});
    EXPECT_EQ(img.GetColor(5, 5), kRed);
    EXPECT_EQ(img.GetColor(6, 6), kBlue);
    EXPECT_EQ(img.GetColor(8, 8), kRed);

    Image e(6, 6, kWhite);
    DeviceContext edc(e);
    Rect r{0, 0, 6, 6};
    edc.DrawEdge(r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    EXPECT_EQ(r, (Rect{2, 2, 4, 4}));
    EXPECT_EQ(e.GetColor(0, 0), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(e.GetColor(5, 5), GetSysColor(COLOR_3DHIGHLIGHT));
    EXPECT_EQ(e.GetColor(1, 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(e.GetColor(4, 4), GetSysColor(COLOR_3DLIGHT));
}

TEST(DeviceContext, EllipsesAndPolygonsFill)
{
    Image img(12, 12, kWhite);
    DeviceContext dc(img);
    dc.SelectPen({PenStyle::Null, 0, 0});
    dc.SelectBrush({BrushStyle::Solid, kRed});
    dc.Ellipse({0, 0, 12, 12});
    EXPECT_EQ(img.GetColor(6, 6), kRed);
    EXPECT_EQ(img.GetColor(0, 0), kWhite);
    EXPECT_EQ(img.GetColor(0, 6), kRed);

    Image tri(10, 10, kWhite);
    DeviceContext tdc(tri);
    tdc.SelectPen({PenStyle::Solid, 1, kBlue});
    tdc.SelectBrush({BrushStyle::Solid, kRed});
    tdc.Polygon({{5, 0}, {9, 8}, {1, 8}});
    EXPECT_EQ(tri.GetColor(5, 5), kRed);
    EXPECT_EQ(tri.GetColor(1, 8), kBlue);
    EXPECT_EQ(tri.GetColor(0, 0), kWhite);
}

TEST(DeviceContext, XorPenTwiceRestores)
{
    Image img(4, 1, RGB(10, 20, 30));
    DeviceContext dc(img);
    dc.SetDrawMode(DrawMode::XorPen);
    dc.SelectPen({PenStyle::Solid, 1, kWhite});
    dc.MoveTo(0, 0);
    dc.LineTo(4, 0);
    EXPECT_EQ(img.GetColor(0, 0), RGB(245, 235, 225));
    dc.MoveTo(0, 0);
    dc.LineTo(4, 0);
    EXPECT_EQ(img.GetColor(3, 0), RGB(10, 20, 30));
}

TEST(DeviceContext, OpaqueTextFillsItsBackground)
{
    SetTextEngine(CreateFixedTextEngine());
    Image img(40, 10, kWhite);
    DeviceContext dc(img);
    LogFont f;
    f.height = -8;
    dc.SelectFont(f);
    dc.SetBkColor(kBlue);
    dc.SetTextColor(kRed);
    Rect r{0, 0, 40, 10};
    dc.DrawText("ab", r, DT_LEFT | DT_SINGLELINE);
    EXPECT_EQ(img.GetColor(0, 2), kRed);
    EXPECT_EQ(img.GetColor(3, 2), kBlue); // gap between glyphs
    EXPECT_EQ(img.GetColor(9, 2), kWhite);
    EXPECT_EQ(dc.GetTextExtent("abc"), (Size{12, 10}));
    SetTextEngine(nullptr);
}

namespace {
// A 4 x 3 source whose every pixel differs.
Image Numbered()
{
    Image src(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            src.SetColor(x, y, RGB(static_cast<std::uint8_t>(10 + x), static_cast<std::uint8_t>(20 + y), 0));
    return src;
}
} // namespace

TEST(DeviceContext, BitBltTakesOnlyWhatLiesInTheSourceAndTheClip)
{
    Image src = Numbered();
    Image img(8, 8, kWhite);
    DeviceContext dc(img);
    dc.SetViewportOrigin({2, 2});
    dc.IntersectClipRect({-1, 0, 3, 10}); // device columns 1 to 4
    // the block reaches one column before and two after the source
    dc.BitBlt(-1, 0, 7, 2, src, -1, 1, RasterOp::Copy);
    EXPECT_EQ(img.GetColor(1, 2), kWhite);            // before the source
    EXPECT_EQ(img.GetColor(2, 2), src.GetColor(0, 1)); // first source column
    EXPECT_EQ(img.GetColor(4, 3), src.GetColor(2, 2));
    EXPECT_EQ(img.GetColor(5, 2), kWhite); // clipped
    EXPECT_EQ(img.GetColor(2, 4), kWhite); // only two rows

    Image andOr(2, 1, RGB(0xF0, 0x0F, 0xFF));
    DeviceContext adc(andOr);
    adc.BitBlt(0, 0, 1, 1, Image(1, 1, RGB(0x3C, 0xFF, 0)), 0, 0, RasterOp::And);
    adc.BitBlt(1, 0, 1, 1, Image(1, 1, RGB(0x0F, 0, 0)), 0, 0, RasterOp::Or);
    EXPECT_EQ(andOr.GetColor(0, 0), RGB(0x30, 0x0F, 0));
    EXPECT_EQ(andOr.GetColor(1, 0), RGB(0xFF, 0x0F, 0xFF));
}

TEST(DeviceContext, WindowOriginShiftsLogicalPointsBack)
{
    Image src = Numbered();
    Image img(6, 6, kWhite);
    DeviceContext dc(img);
    dc.SetWindowOrigin({10, 20});
    dc.SetViewportOrigin({1, 0});
    dc.SetPixel(10, 20, kRed);
    EXPECT_EQ(img.GetColor(1, 0), kRed);
    dc.BitBlt(11, 21, 1, 1, src, 3, 2, RasterOp::Copy);
    EXPECT_EQ(img.GetColor(2, 1), src.GetColor(3, 2));
    EXPECT_EQ(dc.GetClipBox(), (Rect{9, 20, 15, 26}));
}

TEST(DeviceContext, StretchAndTransparentCopiesScaleByNearestPixel)
{
    Image src = Numbered();
    const Color key = src.GetColor(1, 0);
    Image img(8, 6, kWhite);
    DeviceContext dc(img);
    dc.IntersectClipRect({0, 0, 7, 6});
    dc.StretchBlt({0, 0, 8, 6}, src, {0, 0, 4, 3});
    EXPECT_EQ(img.GetColor(1, 1), src.GetColor(0, 0));
    EXPECT_EQ(img.GetColor(2, 5), src.GetColor(1, 2));
    EXPECT_EQ(img.GetColor(7, 0), kWhite); // outside the clip

    Image keyed(4, 2, kBlue);
    DeviceContext kdc(keyed);
    kdc.TransparentBlt({0, 0, 4, 2}, src, {0, 0, 2, 1}, key);
    EXPECT_EQ(keyed.GetColor(1, 1), src.GetColor(0, 0));
    EXPECT_EQ(keyed.GetColor(2, 0), kBlue); // the key colour leaves the target
    // a source rectangle beyond the picture draws only what it covers
    kdc.StretchBlt({0, 0, 4, 2}, src, {2, 2, 6, 4});
    EXPECT_EQ(keyed.GetColor(0, 0), src.GetColor(2, 2));
    EXPECT_EQ(keyed.GetColor(2, 0), kBlue);
}

TEST(DeviceContext, SelectFontAnswersThePreviousFont)
{
    Image img(1, 1);
    DeviceContext dc(img);
    LogFont bold;
    bold.faceName = "Arial";
    bold.height = 14;
    bold.weight = 700;
    LogFont before = dc.SelectFont(bold);
    EXPECT_EQ(before.faceName, "MS Sans Serif");
    EXPECT_EQ(dc.SelectFont(before).weight, 700);
    EXPECT_EQ(dc.GetFont().faceName, "MS Sans Serif");
}
