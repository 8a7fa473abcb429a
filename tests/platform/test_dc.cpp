/*
 * Draws through DeviceContext onto small in-memory images and monochrome sections, then reads
 * single pixels back to pin down exactly which ones an operation may touch. Drawing calls take
 * logical coordinates, which pass through the window and viewport origins and then the clip, while
 * the checks read device pixels straight from the image. A context draws into the image it was
 * built on, so the image has to outlive it. Each test builds its own surfaces; the text engine is
 * the one piece of state they share. Tests that need predictable glyphs install a fixed engine
 * first and hand back nullptr at the end.
 */
#include "platform/dc.h"
#include "platform/image.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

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
    // Logical (0, 0) lands on device (2, 1), so the four pixels of the first line are columns 2 to
    // 5 of row 1.
    dc.SetViewportOrigin({2, 1});
    dc.SelectPen({PenStyle::Solid, 1, kRed});
    dc.MoveTo(0, 0);
    dc.LineTo(4, 0);
    EXPECT_EQ(img.GetColor(2, 1), kRed);
    EXPECT_EQ(img.GetColor(5, 1), kRed);
    EXPECT_EQ(img.GetColor(6, 1), kWhite); // end pixel not drawn
    // In device terms this runs from (2, 3) to (5, 6). It inks (2, 3), (3, 4) and (4, 5) and
    // leaves (5, 6) alone, so the end pixel is dropped on diagonals as well.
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
    // Right and bottom are exclusive: columns and rows 2 to 4 stay open, and (5, 5) is already
    // outside.
    dc.IntersectClipRect({2, 2, 5, 5});
    dc.FillRect({0, 0, 10, 10}, kRed);
    EXPECT_EQ(img.GetColor(2, 2), kRed);
    EXPECT_EQ(img.GetColor(5, 5), kWhite);
    EXPECT_EQ(img.GetColor(1, 2), kWhite);
    // The clip belongs to the saved state, so restoring widens it again to the whole surface.
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.GetClipBox(), (Rect{0, 0, 10, 10}));
    // The restore above used up the only saved state, so a further one has nothing to return to
    // and reports failure.
    EXPECT_FALSE(dc.RestoreDC(1));
}

TEST(DeviceContext, FramesRectanglesAndEdges)
{
    Image img(10, 10, kWhite);
    DeviceContext dc(img);
    // The frame lies inside the half-open rectangle: it covers the ring from column and row 1 to
    // 4, and neither the interior nor (5, 5) is painted.
    dc.FrameRect({1, 1, 5, 5}, kRed);
    EXPECT_EQ(img.GetColor(1, 1), kRed);
    EXPECT_EQ(img.GetColor(4, 4), kRed);
    EXPECT_EQ(img.GetColor(2, 2), kWhite);
    EXPECT_EQ(img.GetColor(5, 5), kWhite);

    dc.SelectPen({PenStyle::Solid, 1, kRed});
    dc.SelectBrush({BrushStyle::Solid, kBlue});
    // The pen draws the ring at 5 and 8 and the brush fills only 6 and 7, so the outline also
    // stays inside the exclusive right and bottom edges.
    dc.Rectangle({5, 5, 9, 9});
    EXPECT_EQ(img.GetColor(5, 5), kRed);
    EXPECT_EQ(img.GetColor(6, 6), kBlue);
    EXPECT_EQ(img.GetColor(8, 8), kRed);

    Image e(6, 6, kWhite);
    DeviceContext edc(e);
    Rect r{0, 0, 6, 6};
    // The edge is two rings, each one pixel thick. BF_ADJUST makes the call write the remaining
    // interior back into r, which shrinks by 2 on each side from {0, 0, 6, 6} to {2, 2, 4, 4}.
    edc.DrawEdge(r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    EXPECT_EQ(r, (Rect{2, 2, 4, 4}));
    // A sunken edge is dark at the top left and light at the bottom right. The outer ring is
    // checked at (0, 0) and (5, 5), the inner one at (1, 1) and (4, 4).
    EXPECT_EQ(e.GetColor(0, 0), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(e.GetColor(5, 5), GetSysColor(COLOR_3DHIGHLIGHT));
    EXPECT_EQ(e.GetColor(1, 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(e.GetColor(4, 4), GetSysColor(COLOR_3DLIGHT));
}

TEST(DeviceContext, EllipsesAndPolygonsFill)
{
    Image img(12, 12, kWhite);
    DeviceContext dc(img);
    // Without an outline, the red pixels can come only from the brush.
    dc.SelectPen({PenStyle::Null, 0, 0});
    dc.SelectBrush({BrushStyle::Solid, kRed});
    dc.Ellipse({0, 0, 12, 12});
    // Seen from the centre (6, 6) with radius 6, the middle of pixel (0, 6) is about 5.5 away and
    // gets filled, while that of the corner (0, 0) is about 7.8 away and does not.
    EXPECT_EQ(img.GetColor(6, 6), kRed);
    EXPECT_EQ(img.GetColor(0, 0), kWhite);
    EXPECT_EQ(img.GetColor(0, 6), kRed);

    Image tri(10, 10, kWhite);
    DeviceContext tdc(tri);
    tdc.SelectPen({PenStyle::Solid, 1, kBlue});
    tdc.SelectBrush({BrushStyle::Solid, kRed});
    // The first point is not repeated, as the polygon closes itself. The outline wins over the
    // fill at the vertex (1, 8).
    tdc.Polygon({{5, 0}, {9, 8}, {1, 8}});
    EXPECT_EQ(tri.GetColor(5, 5), kRed);
    EXPECT_EQ(tri.GetColor(1, 8), kBlue);
    EXPECT_EQ(tri.GetColor(0, 0), kWhite);
}

TEST(DeviceContext, XorPenTwiceRestores)
{
    Image img(4, 1, RGB(10, 20, 30));
    DeviceContext dc(img);
    // Xor with white flips every bit of a channel: 10, 20, 30 become 245, 235, 225, and a second
    // pass over the same pixels flips them back.
    dc.SetDrawMode(DrawMode::XorPen);
    dc.SelectPen({PenStyle::Solid, 1, kWhite});
    dc.MoveTo(0, 0);
    // The end point lies one past the last column because the end pixel is not drawn; ending at 3
    // would leave column 3 out.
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
    // With the fixed engine this height gives cells 4 wide and 10 high, so three characters
    // measure 12 by 10. A glyph inks the first three columns of its cell, which leaves column 3 as
    // the gap.
    f.height = -8;
    dc.SelectFont(f);
    dc.SetBkColor(kBlue);
    dc.SetTextColor(kRed);
    Rect r{0, 0, 40, 10};
    // The background is filled only behind the text, columns 0 to 7, and not across the whole of
    // r, so column 9 keeps the white of the image.
    dc.DrawText("ab", r, DT_LEFT | DT_SINGLELINE);
    EXPECT_EQ(img.GetColor(0, 2), kRed);
    EXPECT_EQ(img.GetColor(3, 2), kBlue); // gap between glyphs
    EXPECT_EQ(img.GetColor(9, 2), kWhite);
    EXPECT_EQ(dc.GetTextExtent("abc"), (Size{12, 10}));
    // The engine outlives the test. TextOnAMonochromeSurfaceHasNoGreys asks for the current engine
    // without installing one, so the fixed one must not stay in place.
    SetTextEngine(nullptr);
}

namespace {
// A 4 x 3 source whose every pixel differs.
Image Numbered()
{
    Image src(4, 3);
    // The colour encodes the position: pixel (3, 2) becomes RGB(13, 22, 0). A copy that is off by
    // one column or row therefore shows up as a wrong colour.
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
    // Device (x, y) takes source (x - 2, y - 1): the viewport origin shifts by 2 both ways and the
    // block starts at source row 1. Column 1 would need source column -1, so it is skipped
    // although the clip allows it, and (4, 3) takes (2, 2).
    EXPECT_EQ(img.GetColor(1, 2), kWhite);            // before the source
    EXPECT_EQ(img.GetColor(2, 2), src.GetColor(0, 1)); // first source column
    EXPECT_EQ(img.GetColor(4, 3), src.GetColor(2, 2));
    EXPECT_EQ(img.GetColor(5, 2), kWhite); // clipped
    EXPECT_EQ(img.GetColor(2, 4), kWhite); // only two rows

    Image andOr(2, 1, RGB(0xF0, 0x0F, 0xFF));
    DeviceContext adc(andOr);
    // Channel by channel, 0xF0 & 0x3C is 0x30, 0x0F & 0xFF is 0x0F and 0xFF & 0 is 0. The Or below
    // gives 0xF0 | 0x0F = 0xFF and leaves the other two channels as they were.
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
    // A device point is the logical point minus the window origin plus the viewport origin: (10,
    // 20) becomes (1, 0), and (11, 21) becomes (2, 1).
    dc.SetViewportOrigin({1, 0});
    dc.SetPixel(10, 20, kRed);
    EXPECT_EQ(img.GetColor(1, 0), kRed);
    dc.BitBlt(11, 21, 1, 1, src, 3, 2, RasterOp::Copy);
    EXPECT_EQ(img.GetColor(2, 1), src.GetColor(3, 2));
    // The clip box is reported in logical coordinates, so the mapping runs backwards: device
    // column 0 is 0 - 1 + 10 = 9 and device row 0 is 20.
    EXPECT_EQ(dc.GetClipBox(), (Rect{9, 20, 15, 26}));
}

TEST(DeviceContext, StretchAndTransparentCopiesScaleByNearestPixel)
{
    Image src = Numbered();
    const Color key = src.GetColor(1, 0);
    Image img(8, 6, kWhite);
    DeviceContext dc(img);
    dc.IntersectClipRect({0, 0, 7, 6});
    // Everything doubles, so target (x, y) takes source (x / 2, y / 2) and (2, 5) reads (1, 2).
    // The clip drops column 7 but must not alter the scale.
    dc.StretchBlt({0, 0, 8, 6}, src, {0, 0, 4, 3});
    EXPECT_EQ(img.GetColor(1, 1), src.GetColor(0, 0));
    EXPECT_EQ(img.GetColor(2, 5), src.GetColor(1, 2));
    EXPECT_EQ(img.GetColor(7, 0), kWhite); // outside the clip

    Image keyed(4, 2, kBlue);
    DeviceContext kdc(keyed);
    // Each source pixel covers a 2 x 2 block. Columns 0 and 1 come from source (0, 0); columns 2
    // and 3 come from the key pixel (1, 0) and stay blue.
    kdc.TransparentBlt({0, 0, 4, 2}, src, {0, 0, 2, 1}, key);
    EXPECT_EQ(keyed.GetColor(1, 1), src.GetColor(0, 0));
    EXPECT_EQ(keyed.GetColor(2, 0), kBlue); // the key colour leaves the target
    // a source rectangle beyond the picture draws only what it covers
    kdc.StretchBlt({0, 0, 4, 2}, src, {2, 2, 6, 4});
    // That rectangle is 4 x 2, so the scale is one to one. The source ends after column 3, so
    // target columns 0 and 1 are drawn and column 2, which would need source column 4, is left
    // alone.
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
    // Selecting the first font back both restores it and hands out the bold one, which proves that
    // the bold font had really been in effect.
    EXPECT_EQ(dc.SelectFont(before).weight, 700);
    EXPECT_EQ(dc.GetFont().faceName, "MS Sans Serif");
}

TEST(DeviceContext, PathsBecomeRegionsThatFillWithoutOutline)
{
    Image img(12, 12, kWhite);
    DeviceContext dc(img);
    EXPECT_FALSE(dc.PathToRegion()); // no path ended yet
    dc.SetViewportOrigin({1, 1});
    // The blue pen would betray itself if the path were stroked, either while it is recorded or
    // when its region is filled.
    dc.SelectPen({PenStyle::Solid, 1, kBlue});
    dc.BeginPath();
    const Point square[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}};
    dc.Polyline(square);
    dc.EndPath();
    // nothing was drawn while the path was open
    EXPECT_EQ(img.GetColor(1, 1), kWhite);
    // Converting takes the path out of the context, so one recorded path yields one region.
    std::optional<Region> region = dc.PathToRegion();
    ASSERT_TRUE(region);
    EXPECT_FALSE(dc.PathToRegion()); // the path is gone
    // device coordinates: the viewport origin applies once
    EXPECT_EQ(region->GetBounds(), (Rect{1, 1, 9, 9}));
    // The region is already in device coordinates. Were the viewport origin added again here, the
    // square would start at (2, 2) and (1, 1) would stay white.
    dc.FillRgn(*region, kRed);
    EXPECT_EQ(img.GetColor(1, 1), kRed);
    EXPECT_EQ(img.GetColor(8, 8), kRed);
    EXPECT_EQ(img.GetColor(9, 8), kWhite);
    // MoveTo and LineTo record figures too
    dc.BeginPath();
    dc.MoveTo(0, 0);
    dc.LineTo(3, 0);
    dc.LineTo(3, 3);
    dc.EndPath();
    // The figure was left open and is closed on conversion. In device coordinates it is the
    // triangle (1, 1), (4, 1), (4, 4), so pixel (3, 2) above the diagonal is inside, while (1, 3)
    // and (2, 3) below it are not.
    region = dc.PathToRegion();
    ASSERT_TRUE(region);
    EXPECT_TRUE(region->IntersectsRect({3, 2, 4, 3}));
    EXPECT_FALSE(region->IntersectsRect({1, 3, 3, 4}));
}

TEST(DeviceContext, PolylinesAndWidePensShareTheStroke)
{
    Image img(20, 20, kWhite);
    DeviceContext dc(img);
    dc.SelectPen({PenStyle::Solid, 1, kRed});
    // This position has to survive the polyline, which neither starts from it nor moves it.
    dc.MoveTo(15, 15);
    const Point thin[] = {{0, 0}, {5, 0}, {5, 5}};
    dc.Polyline(thin);
    EXPECT_EQ(img.GetColor(5, 0), kRed);
    EXPECT_EQ(img.GetColor(5, 5), kWhite); // the end pixel is left out
    dc.LineTo(15, 10);                     // from the position before the polyline
    EXPECT_EQ(img.GetColor(15, 14), kRed);

    // a wide pen's line has round ends and ends on its end point, as a stroke
    // of the monochrome raster does
    Image wide(20, 20, kWhite);
    DeviceContext w(wide);
    w.SelectPen({PenStyle::Solid, 5, kBlue});
    w.MoveTo(5, 10);
    w.LineTo(14, 10);
    MonoRaster same(20, 20);
    // The monochrome raster serves as the reference: the same two points at the same width must
    // cover the same pixels, whichever class draws them.
    same.DrawPolyline(std::vector<Point>{{5, 10}, {14, 10}}, StrokeStyle{5});
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(wide.GetColor(x, y) == kBlue, same.GetPixel(x, y)) << x << ", " << y;
    // Width 5 reaches 2 pixels beyond the centre line and beyond the end point, so column 14 + 2 =
    // 16 is inked on the middle row only.
    EXPECT_EQ(wide.GetColor(16, 10), kBlue);
    EXPECT_EQ(wide.GetColor(16, 8), kWhite); // a square end would have reached it

    // a dashed geometric pen needs one positive dash and gap
    const std::int32_t dashes[] = {4, 4};
    const std::int32_t bad[] = {4, 0};
    const std::int32_t three[] = {1, 2, 3};
    // The pen comes back as an optional that is empty on bad input: a gap of 0, a list of three
    // lengths, or a width of 0.
    ASSERT_TRUE(CreateGeometricPen(2, kRed, dashes));
    EXPECT_FALSE(CreateGeometricPen(2, kRed, bad));
    EXPECT_FALSE(CreateGeometricPen(2, kRed, three));
    EXPECT_FALSE(CreateGeometricPen(0, kRed, dashes));
    Image dashed(30, 5, kWhite);
    DeviceContext d(dashed);
    d.SelectPen(*CreateGeometricPen(1, kRed, dashes));
    const Point run[] = {{0, 2}, {29, 2}};
    d.Polyline(run);
    // The pattern repeats every 8 pixels. The first dash is still inked at column 4, column 6
    // falls in the gap, and the next dash begins at column 8.
    EXPECT_EQ(dashed.GetColor(4, 2), kRed);
    EXPECT_EQ(dashed.GetColor(6, 2), kWhite);
    EXPECT_EQ(dashed.GetColor(8, 2), kRed);
}

TEST(DeviceContext, MonochromeSectionsTakeRunsStraightIntoTheirBits)
{
    std::vector<std::uint8_t> bytes(4 * 10, 0);
    // The section only points at the bytes, so the vector must keep its buffer while the context
    // draws. Ten pixels need two bytes, padded to a stride of 4, and row y starts at bytes[4 * y].
    const SectionBits mask{bytes.data(), 10, 10, 4, 1};
    DeviceContext dc(mask);
    dc.IntersectClipRect({0, 0, 6, 10});
    dc.SelectPen({PenStyle::Solid, 3, kWhite});
    dc.MoveTo(0, 5);
    dc.LineTo(9, 5);
    // rows 4 to 6, columns 0 to 5 (the clip)
    EXPECT_EQ(bytes[4 * 4], 0xFC);
    // The leftmost pixel is the top bit, so six inked pixels read 11111100, or 0xFC. The line runs
    // on to column 9, yet the second byte stays 0 because of the clip.
    EXPECT_EQ(bytes[4 * 5], 0xFC);
    EXPECT_EQ(bytes[4 * 5 + 1], 0x00);
    EXPECT_EQ(bytes[4 * 3], 0x00);
    const Region all = Region::FromPolygon(std::vector<Point>{{0, 0}, {10, 0}, {10, 2}, {0, 2}});
    dc.FillRgn(all, RGB(0, 0, 0));
    // One bit cannot hold a grey, and 200 counts as white, so row 0 is set again while row 1 keeps
    // the black of the fill before.
    dc.FillRgn(Region::FromPolygon(std::vector<Point>{{0, 0}, {10, 0}, {10, 1}, {0, 1}}), RGB(200, 200, 200));
    EXPECT_EQ(bytes[0], 0xFC);
    EXPECT_EQ(bytes[4], 0x00);
}

TEST(DeviceContext, TextOutAlignsOnTheBaselineAndSpacesItsCharacters)
{
    SetTextEngine(CreateFixedTextEngine());
    Image img(60, 30, kWhite);
    DeviceContext dc(img);
    LogFont f;
    f.height = -8; // glyphs 4 wide, ascent 8, descent 2
    dc.SelectFont(f);
    dc.SetTextColor(kRed);
    dc.SetBkMode(BkMode::Transparent);
    // Each text setter returns the value it replaces, which also shows what a fresh context starts
    // with.
    EXPECT_EQ(dc.SetTextAlign(TA_BASELINE), TA_LEFT | TA_TOP);
    dc.TextOut(2, 20, "ab");
    // a glyph's box runs from the baseline up: rows 13 to 20
    EXPECT_EQ(img.GetColor(2, 20), kRed);
    EXPECT_EQ(img.GetColor(2, 21), kWhite);
    EXPECT_EQ(img.GetColor(2, 13), kRed);
    EXPECT_EQ(img.GetColor(2, 12), kWhite);

    EXPECT_EQ(dc.SetTextCharacterExtra(3), 0);
    // The extra space follows every character including the last: 3 * (4 + 3) = 21, not 18.
    EXPECT_EQ(dc.GetTextExtent("abc"), (Size{12 + 9, 10}));
    Image spaced(60, 30, kWhite);
    DeviceContext s(spaced);
    s.SelectFont(f);
    s.SetTextColor(kRed);
    s.SetBkMode(BkMode::Transparent);
    s.SetTextCharacterExtra(3);
    s.TextOut(0, 0, "ab");
    // glyph 0 in columns 0 to 2, glyph 1 from 4 + 3
    EXPECT_EQ(spaced.GetColor(2, 5), kRed);
    EXPECT_EQ(spaced.GetColor(4, 5), kWhite);
    EXPECT_EQ(spaced.GetColor(6, 5), kWhite);
    EXPECT_EQ(spaced.GetColor(7, 5), kRed);
    // A negative extra pulls characters together: 2 * (4 - 1) = 6.
    s.SetTextCharacterExtra(-1);
    EXPECT_EQ(s.GetTextExtent("ab"), (Size{6, 10}));
    SetTextEngine(nullptr);
}

TEST(DeviceContext, TextOnAMonochromeSurfaceHasNoGreys)
{
    // the real engine: sharp glyphs are wholly ink or wholly background
    LogFont f;
    f.height = -14;
    f.faceName = "Arial";
    f.quality = kNonAntialiasedQuality;
    Image sharp(80, 24, RGB(0, 0, 0));
    // This draws through the engine itself, with no context between, to get the reference picture
    // for the second half.
    GetTextEngine().DrawLine(sharp, sharp.Bounds(), 2, 2, f, "Mill", kWhite);
    int ink = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x) {
            const Color c = sharp.GetColor(x, y);
            ASSERT_TRUE(c == kWhite || c == RGB(0, 0, 0)) << x << ", " << y;
            // The count makes sure that something was drawn, since an empty picture would pass the
            // check for two colours.
            ink += c == kWhite;
        }
    EXPECT_GT(ink, 20);
    // a 1-bit section draws them so: the same pixels as the sharp engine's
    std::vector<std::uint8_t> bytes(12 * 24, 0);
    const SectionBits mask{bytes.data(), 80, 24, 12, 1};
    DeviceContext dc(mask);
    // The font no longer asks for sharp glyphs, so the missing greys must follow from the depth of
    // the surface alone.
    f.quality = 0;
    dc.SelectFont(f);
    dc.SetTextColor(kWhite);
    dc.SetBkMode(BkMode::Transparent);
    dc.TextOut(2, 2, "Mill");
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(mask.GetPixelWord(x, y) != 0, sharp.GetColor(x, y) == kWhite) << x << ", " << y;
}

// With a clip region selected every kind of drawing keeps to its pixels: each
// operation, drawn once with the region and once without, must leave the
// region's pixels as the plain drawing did and every other pixel untouched,
// on a colour image and on a monochrome one.
TEST(DeviceContext, AClipRegionKeepsEveryOperationToItsPixels)
{
    // The slanted sides give neighbouring rows different spans, so clipping to the bounding box
    // alone would be caught.
    const std::vector<Point> diamond{{20, 2}, {38, 20}, {20, 38}, {2, 20}};
    Image pattern(40, 40);
    // The largest channel value is 63 * 4 = 252, so nothing wraps and the colours vary across both
    // axes.
    for (std::int32_t y = 0; y < 40; ++y)
        for (std::int32_t x = 0; x < 40; ++x)
            pattern.SetColor(x, y, RGB(x * 6, y * 6, (x ^ y) * 4));
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to a plain function pointer; whatever they
        // draw with has to arrive through the parameters.
        void (*draw)(DeviceContext&, const Image&);
    };
    const Case cases[] = {
        {"fill", [](DeviceContext& dc, const Image&) { dc.FillRect({0, 0, 40, 40}, kRed); }},
        {"pixels", [](DeviceContext& dc, const Image&) {
             for (int i = 0; i < 40; ++i)
                 dc.SetPixel(i, 20, kBlue);
         }},
        {"line", [](DeviceContext& dc, const Image&) {
             dc.SelectPen(Pen{PenStyle::Solid, 1, kBlue});
             dc.MoveTo(0, 0);
             dc.LineTo(40, 40);
         }},
        {"wide pen", [](DeviceContext& dc, const Image&) {
             dc.SelectPen(Pen{PenStyle::Solid, 5, kRed});
             dc.MoveTo(0, 30);
             dc.LineTo(40, 10);
         }},
        {"copy", [](DeviceContext& dc, const Image& p) { dc.BitBlt(0, 0, 40, 40, p, 0, 0, RasterOp::Copy); }},
        {"and", [](DeviceContext& dc, const Image& p) { dc.BitBlt(0, 0, 40, 40, p, 0, 0, RasterOp::And); }},
        {"or", [](DeviceContext& dc, const Image& p) { dc.BitBlt(3, 5, 30, 30, p, 1, 2, RasterOp::Or); }},
        {"stretch", [](DeviceContext& dc, const Image& p) { dc.StretchBlt({0, 0, 40, 40}, p, {0, 0, 20, 20}); }},
        {"text", [](DeviceContext& dc, const Image&) {
             // Opaque mode paints the box behind the glyphs too, so the clip has to hold for the
             // background as well as the ink.
             dc.SetBkMode(BkMode::Opaque);
             dc.SetBkColor(kBlue);
             dc.TextOut(0, 14, "WWWWWWWW");
         }},
        {"region", [](DeviceContext& dc, const Image&) {
             dc.FillRgn(Region::FromPolygon(std::vector<Point>{{0, 0}, {40, 0}, {40, 24}, {0, 24}}), kRed);
         }},
    };
    for (const std::uint16_t depth : {std::uint16_t(32), std::uint16_t(1)}) {
        for (const Case& c : cases) {
            // The background must survive the change of depth exactly, because untouched pixels
            // are compared with it. A dark grey could not be held in one bit.
            const Color back = depth == 1 ? kWhite : RGB(64, 64, 64);
            Image plain(40, 40, back), clipped(40, 40, back);
            plain.SetDepth(depth);
            clipped.SetDepth(depth);
            DeviceContext plainDc(plain), clippedDc(clipped);
            // Logical coordinates shifted by the origin; the region stays in device ones.
            plainDc.SetViewportOrigin({1, 1});
            clippedDc.SetViewportOrigin({1, 1});
            const Region region = Region::FromPolygon(diamond);
            clippedDc.SelectClipRgn(&region);
            c.draw(plainDc, pattern);
            c.draw(clippedDc, pattern);
            int inside = 0;
            for (std::int32_t y = 0; y < 40; ++y)
                for (std::int32_t x = 0; x < 40; ++x) {
                    // A pixel counts as inside when its 1 x 1 rectangle meets the region, so the
                    // region itself supplies the expected shape.
                    const bool in = region.IntersectsRect({x, y, x + 1, y + 1});
                    inside += in && plain.GetColor(x, y) != back;
                    ASSERT_EQ(clipped.GetColor(x, y), in ? plain.GetColor(x, y) : back)
                        << c.name << " depth " << depth << " at " << x << "," << y;
                }
            // The count shows that the drawing changed something within the region. It is not
            // required at depth 1, where, for instance, Or onto a white background changes
            // nothing.
            if (depth != 1)
                EXPECT_GT(inside, 0) << c.name;
        }
    }
}

TEST(DeviceContext, AClipRegionIsSavedRestoredMovedAndTakenAway)
{
    Image img(20, 10, kWhite);
    DeviceContext dc(img);
    Region square = Region::FromPolygon(std::vector<Point>{{2, 2}, {6, 2}, {6, 6}, {2, 6}});
    EXPECT_FALSE(dc.HasClipRegion());
    dc.SelectClipRgn(&square);
    EXPECT_EQ(dc.GetClipBox(), (Rect{2, 2, 6, 6}));
    const int level = dc.SaveDC();
    // A null region takes the clip away altogether; the restore below has to bring the square
    // back.
    dc.SelectClipRgn(nullptr);
    EXPECT_EQ(dc.GetClipBox(), (Rect{0, 0, 20, 10}));
    dc.RestoreDC(level);
    ASSERT_TRUE(dc.HasClipRegion());
    // Moved on to the next tile: the same region offset and selected again.
    square.Offset(10, 0);
    // Selecting replaces the earlier region instead of intersecting with it. The squares cover
    // columns 2 to 5 and 12 to 15, so their intersection would let nothing through.
    dc.SelectClipRgn(&square);
    dc.FillRect({0, 0, 20, 10}, kRed);
    EXPECT_EQ(img.GetColor(4, 4), kWhite);
    EXPECT_EQ(img.GetColor(12, 2), kRed);
    EXPECT_EQ(img.GetColor(15, 5), kRed);
    EXPECT_EQ(img.GetColor(16, 5), kWhite);
    // A region wholly off the surface lets nothing through.
    const Region away = Region::FromPolygon(std::vector<Point>{{30, 30}, {40, 30}, {40, 40}});
    dc.SelectClipRgn(&away);
    dc.FillRect({0, 0, 20, 10}, kBlue);
    // A clip with no pixels on the surface must not be mistaken for no clip at all. The fill after
    // the region is removed shows that the context still draws.
    EXPECT_EQ(img.GetColor(0, 0), kWhite);
    dc.SelectClipRgn(nullptr);
    dc.FillRect({0, 0, 1, 1}, kBlue);
    EXPECT_EQ(img.GetColor(0, 0), kBlue);
}
