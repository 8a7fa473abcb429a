// Map shapes to device points and map texts to fonts: the zoom shift rounds
// toward minus infinity, the ends of a line never curve, an area closes on its
// first vertex, and a text's size, style and face make its font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/map/Win32MapVectorDraw.h"
#include "map/MapObj.h"
#include "platform/image.h"

namespace {

using P = ZRPoint<int32_t>;

template <class Shape>
Shape Make(std::initializer_list<P> points, bool curve)
{
    Shape shape;
    for (const P& p : points) {
        shape.AppendPoint(p, curve);
    }
    return shape;
}

std::vector<P> Built(const MapVector& shape, bool closed, int shift = 0, int magnification = 1, int32_t ox = 0,
                     int32_t oy = 0)
{
    Win32MapVectorDraw draw;
    if (closed) {
        draw.SetArea(shape, shift, magnification, ox, oy);
    } else {
        draw.SetLine(shape, shift, magnification, ox, oy);
    }
    draw.BuildPoints();
    return draw.GetPoints();
}

}  // namespace

TEST(MapVectorDraw, DevicePointsShiftMagnifyAndMove)
{
    MapLine line = Make<MapLine>({P(803, -9)}, false);
    Win32MapVectorDraw draw;
    draw.SetLine(line, 3, 1, 0, 0);
    EXPECT_EQ(draw.ToDevice(P(803, -9)), P(100, -2));
    draw.SetLine(line, 1, 2, -100, 7);
    EXPECT_EQ(draw.ToDevice(P(803, -9)), P(401 * 2 - 100, -5 * 2 + 7));
    // a damaged file's coordinates stay within what the rasteriser takes
    draw.SetLine(line, 0, 2, 0, 0);
    EXPECT_EQ(draw.ToDevice(P(INT32_MAX, INT32_MIN)), P(1 << 28, -(1 << 28)));
}

TEST(MapVectorDraw, LineEndsNeverCurveAndAreasCloseOnTheirFirstVertex)
{
    // two flagged vertices: a straight segment
    const MapLine two = Make<MapLine>({P(0, 0), P(800, 160)}, true);
    EXPECT_EQ(Built(two, false, 3), (std::vector<P>{P(0, 0), P(100, 20)}));
    // one vertex: the point twice
    const MapLine one = Make<MapLine>({P(16, 24)}, true);
    EXPECT_EQ(Built(one, false, 3), (std::vector<P>{P(2, 3), P(2, 3)}));
    // no vertex (a damaged file): nothing
    const MapLine none;
    EXPECT_TRUE(Built(none, false, 3).empty());
    EXPECT_TRUE(Built(none, true, 3).empty());
    // the middle vertex of a line curves: nine samples from the first to the last
    const MapLine bend = Make<MapLine>({P(0, 0), P(64, 128), P(128, 0)}, true);
    const std::vector<P> curve = Built(bend, false);
    ASSERT_EQ(curve.size(), 11u);
    EXPECT_EQ(curve[5], P(64, 64));
    EXPECT_EQ(curve.back(), P(128, 0));

    // every vertex of a square flagged: a smooth curve from the midpoint of the
    // first side round to vertex 0, where the closing copy ends it
    const MapArea square = Make<MapArea>({P(0, 0), P(80, 0), P(80, 80), P(0, 80)}, true);
    const std::vector<P> ring = Built(square, true, 0, 1, 10, 20);
    ASSERT_FALSE(ring.empty());
    EXPECT_EQ(ring.front(), P(50, 20));
    EXPECT_EQ(ring.back(), P(10, 20));
    EXPECT_EQ(ring.size(), 1u + 4u * 9u);
    // the corners are cut: no output point reaches (80, 80) itself
    for (const P& p : ring) {
        EXPECT_FALSE(p == P(90, 100));
    }
}

TEST(MapVectorDraw, OutlinesAndLinesDrawWithTheCurrentPen)
{
    platform::Image image(20, 20, platform::RGB(0, 0, 0));
    platform::DeviceContext dc(image);
    dc.SelectPen({platform::PenStyle::Solid, 1, platform::RGB(255, 255, 255)});
    const MapArea box = Make<MapArea>({P(4, 4), P(28, 4), P(28, 28), P(4, 28)}, false);
    DrawMapAreaOutline(dc, box, 1);
    EXPECT_EQ(image.GetColor(2, 2), platform::RGB(255, 255, 255));
    EXPECT_EQ(image.GetColor(14, 8), platform::RGB(255, 255, 255));
    EXPECT_EQ(image.GetColor(8, 8), platform::RGB(0, 0, 0));
    const MapLine line = Make<MapLine>({P(0, 36), P(36, 36)}, false);
    DrawMapLine(dc, line, 1);
    EXPECT_EQ(image.GetColor(17, 18), platform::RGB(255, 255, 255));
    EXPECT_EQ(image.GetColor(18, 18), platform::RGB(0, 0, 0));  // the end pixel is left out

    // handles: 7 x 7 centred on the point, white outline on black
    platform::Image handles(30, 12, platform::RGB(0, 0, 255));
    platform::DeviceContext h(handles);
    h.SelectPen({platform::PenStyle::Solid, 1, platform::RGB(255, 0, 0)});
    DrawHandle(h, 5, 5, true, false);
    EXPECT_EQ(handles.GetColor(2, 2), platform::RGB(255, 255, 255));
    EXPECT_EQ(handles.GetColor(8, 8), platform::RGB(255, 255, 255));
    EXPECT_EQ(handles.GetColor(9, 9), platform::RGB(0, 0, 255));
    EXPECT_EQ(handles.GetColor(5, 5), platform::RGB(0, 0, 0));
    EXPECT_EQ(h.GetPen().color, platform::RGB(255, 0, 0));  // put back
    DrawHandle(h, 20, 5, false, false);
    EXPECT_EQ(handles.GetColor(17, 2), platform::RGB(0, 0, 255));  // a circle leaves the corners
    EXPECT_EQ(handles.GetColor(20, 5), platform::RGB(0, 0, 0));
    DrawHandle(h, 20, 5, true, true);  // with the current objects: a red frame
    EXPECT_EQ(handles.GetColor(17, 2), platform::RGB(255, 0, 0));
}

TEST(MapTextFont, SizeStyleAndFaceMakeTheFont)
{
    struct Case {
        int face, style, zoom, multiplier;
        int32_t height, weight;
        bool italic, underline;
        const char* faceName;
        uint8_t pitchAndFamily;
    };
    const Case cases[] = {
        {0, 0, 1, 1, -9, 400, false, false, "Arial", 0x20},
        {1, 1, 2, 1, -10, 700, false, false, "Comic Sans MS", 0x20},
        {2, 2, 3, 2, -22, 400, true, false, "Courier New", 0x31},
        {3, 4, 4, 1, -12, 400, false, true, "Tahoma", 0x30},
        {4, 7, 5, 1, -13, 700, true, true, "Times New Roman", 0x10},
        {5, 0, 6, 2, -28, 400, false, false, "Verdana", 0x30},
        // any other face: the default face at the height and weight asked for
        {6, 1, 1, 1, -9, 700, false, false, "", 0},
        {-1, 0, 1, 1, -9, 400, false, false, "", 0},
        // a size of 0 at this zoom gives a font of height 0
        {0, 0, 7, 1, 0, 400, false, false, "Arial", 0x20},
    };
    MapText text("Pieve");
    for (short i = 0; i < 6; ++i) {
        text.SetPointSize(short(9 + i), i);
    }
    text.SetPointSize(0, 6);
    for (const Case& c : cases) {
        text.SetFont(c.face);
        text.SetStyle(c.style);
        platform::LogFont font;
        font.quality = 9;
        MakeMapTextLogFont(text, font, c.zoom, c.multiplier);
        EXPECT_EQ(font.height, c.height) << c.face << " " << c.zoom;
        EXPECT_EQ(font.weight, c.weight) << c.face;
        EXPECT_EQ(font.italic, c.italic) << c.face;
        EXPECT_EQ(font.underline, c.underline) << c.face;
        EXPECT_EQ(font.faceName, c.faceName) << c.face;
        EXPECT_EQ(font.pitchAndFamily, c.pitchAndFamily) << c.face;
        EXPECT_EQ(font.quality, 0);
    }
    // the face table reaches the fonts through the text module's mapping
    EXPECT_EQ(platform::MapFontFamily("Times New Roman", 0x10), "Liberation Serif");
    EXPECT_EQ(platform::MapFontFamily("", 0), "DejaVu Sans");
    EXPECT_EQ(platform::MapFontFamily("Verdana", 0x30), "DejaVu Sans");
    EXPECT_EQ(platform::MapFontFamily("Unknown Mono", 0x31), "Liberation Mono");
}

TEST(MapTextFont, SpacingAndColourHoldForTheScope)
{
    platform::Image image(4, 4);
    platform::DeviceContext dc(image);
    platform::LogFont before;
    before.faceName = "Before";
    dc.SelectFont(before);
    dc.SetTextColor(platform::RGB(1, 2, 3));
    MapText text("Ascea");
    text.SetColour(ZRColor(platform::RGB(200, 10, 20)));
    struct Case {
        int style;
        int32_t extra;  // from a preset of 5
    };
    // condensed wins over expanded; with neither the spacing stays as it was
    for (const Case& c : {Case{8 | 16, -1}, Case{16, 1}, Case{8, -1}, Case{0, 5}}) {
        dc.SetTextCharacterExtra(5);
        text.SetStyle(c.style);
        {
            MapTextFont font(dc, text, 1, 1, MapTextFont::kOwnColour);
            EXPECT_EQ(dc.GetTextCharacterExtra(), c.extra) << c.style;
            EXPECT_EQ(dc.GetTextColor(), platform::RGB(200, 10, 20));
            EXPECT_EQ(dc.GetFont().faceName, "Arial");
        }
        EXPECT_EQ(dc.GetFont().faceName, "Before");
        EXPECT_EQ(dc.GetTextColor(), platform::RGB(1, 2, 3));
        EXPECT_EQ(dc.GetTextCharacterExtra(), c.extra) << "the spacing is not put back";
    }
    {
        MapTextFont white(dc, text, 1, 2, platform::RGB(255, 255, 255));
        EXPECT_EQ(dc.GetTextColor(), platform::RGB(255, 255, 255));
        EXPECT_EQ(dc.GetFont().height, -18);
    }
}
