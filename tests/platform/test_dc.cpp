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
