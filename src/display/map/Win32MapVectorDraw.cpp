/*
 * Turns map vectors into device points for the Bezier drawer, and draws map texts and the square
 * or round handles that mark positions. SetLine or SetArea records the vector and the transform,
 * and the points are built at the first Draw and reused until the next Set. The free functions
 * wrap this for a single area or line at magnification 1 with no origin. Text drawing goes through
 * MapTextFont, which selects the font and colour for as long as it lives.
 */
#include "display/map/Win32MapVectorDraw.h"

#include <algorithm>

#include "map/MapObj.h"

namespace {

// Far enough inside the 32-bit range that the sum or difference of two limited coordinates cannot
// overflow.
constexpr int64_t kDeviceLimit = int64_t(1) << 28;

// The style flags of a map text.
constexpr int kBold = 1;
// The flags are single bits and combine: style 5 is bold and underlined.
constexpr int kItalic = 2;
constexpr int kUnderline = 4;
constexpr int kCondensed = 8;
constexpr int kExpanded = 16;

struct Face {
    const char* name;
    uint8_t pitchAndFamily;
};

// The position in this table is the font number a map text carries, so reordering it would change
// the face of existing texts.
constexpr Face kFaces[] = {
    {"Arial", 0x20}, {"Comic Sans MS", 0x20}, {"Courier New", 0x31},
    {"Tahoma", 0x30}, {"Times New Roman", 0x10}, {"Verdana", 0x30},
};

}  // namespace

void Win32MapVectorDraw::Set(const MapVector& vector, int shift, int magnification, int32_t originX, int32_t originY,
                             bool closed)
{
    // Only the address is kept, so the vector has to outlive the drawing. Emptying m_output below
    // makes the next Draw build anew; a vector altered after that needs another Set to show.
    m_vector = &vector;
    m_shift = shift;
    m_magnification = magnification;
    m_originX = originX;
    m_originY = originY;
    m_closed = closed;
    m_output.clear();
}

void Win32MapVectorDraw::SetLine(const MapVector& vector, int shift, int magnification, int32_t originX,
                                 int32_t originY)
{
    Set(vector, shift, magnification, originX, originY, false);
}

void Win32MapVectorDraw::SetArea(const MapVector& vector, int shift, int magnification, int32_t originX,
                                 int32_t originY)
{
    Set(vector, shift, magnification, originX, originY, true);
}

ZRPoint<int32_t> Win32MapVectorDraw::ToDevice(const ZRPoint<int32_t>& point) const
{
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, hence the limit.
    const int shift = std::clamp(m_shift, 0, 31);
    auto convert = [&](int32_t v, int32_t origin) {
        // Shifting comes before magnifying, so magnified points lie on whole pixels of the zoom.
        // With shift 3, magnification 2 and origin -50, 1000 becomes 125 * 2 - 50 = 200. The
        // product is formed in 64 bits and limited before it is narrowed.
        const int64_t d = int64_t(v >> shift) * m_magnification + origin;
        return int32_t(std::clamp(d, -kDeviceLimit, kDeviceLimit));
    };
    return {convert(point.GetX(), m_originX), convert(point.GetY(), m_originY)};
}

void Win32MapVectorDraw::BuildPoints()
{
    Clear();
    if (!m_vector) {
        return;
    }
    const int n = m_vector->GetPointCount();
    if (n == 0) {
        return;
    }
    // One more than the vector has: an area repeats its first point, and a line of a single point
    // adds that point as both start and end.
    Reserve(n + 1);
    if (m_closed) {
        for (int i = 0; i < n; ++i) {
            AddPoint(ToDevice(m_vector->GetPoint(i)), m_vector->IsCurvePoint(i));
        }
        // Closes the outline with the first point and its own curve flag, so four points 0 to 3 go
        // out as 0, 1, 2, 3, 0.
        AddPoint(ToDevice(m_vector->GetPoint(0)), m_vector->IsCurvePoint(0));
    } else {
        // the ends of a line never curve
        AddPoint(ToDevice(m_vector->GetPoint(0)), false);
        for (int i = 1; i < n - 1; ++i) {
            AddPoint(ToDevice(m_vector->GetPoint(i)), m_vector->IsCurvePoint(i));
        }
        AddPoint(ToDevice(m_vector->GetPoint(n - 1)), false);
    }
    Finish();
}

void Win32MapVectorDraw::Draw(platform::DeviceContext& dc)
{
    // Builds on first use only. A vector without points leaves nothing to reuse, so the build is
    // simply tried again next time.
    if (m_output.empty()) {
        BuildPoints();
    }
    Win32Bezier::Draw(dc);
}

// Uses the pen already selected in dc. Points are map units shifted down to zoom pixels, so any
// scrolling has to come from the origin of dc.
void DrawMapAreaOutline(platform::DeviceContext& dc, const MapArea& area, int shift)
{
    Win32MapVectorDraw draw;
    draw.SetArea(area, shift, 1, 0, 0);
    draw.Draw(dc);
}

void DrawMapLine(platform::DeviceContext& dc, const MapLine& line, int shift)
{
    Win32MapVectorDraw draw;
    draw.SetLine(line, shift, 1, 0, 0);
    draw.Draw(dc);
}

void DrawHandle(platform::DeviceContext& dc, int32_t x, int32_t y, bool square, bool keepCurrentObjects)
{
    const platform::Pen pen = dc.GetPen();
    const platform::Brush brush = dc.GetBrush();
    if (!keepCurrentObjects) {
        dc.SelectBrush(platform::Brush{platform::BrushStyle::Solid, platform::RGB(0, 0, 0)});
        dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 0, platform::RGB(255, 255, 255)});
    }
    // Right and bottom are exclusive, so the handle is 7 pixels wide and centred on the point: x =
    // 10 covers 7 to 13.
    const platform::Rect box{x - 3, y - 3, x + 4, y + 4};
    if (square) {
        dc.Rectangle(box);
    } else {
        dc.Ellipse(box);
    }
    if (!keepCurrentObjects) {
        dc.SelectPen(pen);
        dc.SelectBrush(brush);
    }
}

void MakeMapTextLogFont(const MapText& text, platform::LogFont& font, int zoom, int heightMultiplier)
{
    const int size = text.GetPointSize(short(zoom - 1));
    font = platform::LogFont{};
    // A negative height asks for the character height without internal leading, as in a Windows
    // LOGFONT.
    font.height = -(size * heightMultiplier);
    font.weight = (text.GetStyle() & kBold) ? 700 : 400;
    font.italic = (text.GetStyle() & kItalic) != 0;
    font.underline = (text.GetStyle() & kUnderline) != 0;
    font.quality = 0;
    const int face = text.GetFont();
    // The font number comes from the map text, so it is checked before it indexes the table; an
    // unknown number requests no particular face.
    if (face >= 0 && face < int(std::size(kFaces))) {
        font.faceName = kFaces[face].name;
        font.pitchAndFamily = kFaces[face].pitchAndFamily;
    } else {
        font.faceName.clear();
        font.pitchAndFamily = 0;
    }
}

MapTextFont::MapTextFont(platform::DeviceContext& dc, const MapText& text, int zoom, int heightMultiplier,
                         int64_t colour)
    : m_dc(dc)
{
    MakeMapTextLogFont(text, m_font, zoom, heightMultiplier);
    m_previousFont = dc.SelectFont(m_font);
    // One pixel less or more between characters. Condensed wins if both flags are set.
    if (text.GetStyle() & kCondensed) {
        dc.SetTextCharacterExtra(-1);
    } else if (text.GetStyle() & kExpanded) {
        dc.SetTextCharacterExtra(1);
    }
    // The text's own colour loses its top byte, so 0xFF102030 becomes 0x00102030; a colour passed
    // in replaces it.
    const platform::Color chosen =
        colour == kOwnColour ? platform::Color(text.GetColour().GetColor() & 0x00FFFFFFu) : platform::Color(colour);
    m_previousColour = dc.SetTextColor(chosen);
}

// Needs the device context to be still alive, since it is held by reference.
MapTextFont::~MapTextFont()
{
    m_dc.SetTextColor(m_previousColour);
    m_dc.SelectFont(m_previousFont);
}

void DrawMapText(platform::DeviceContext& dc, const MapText& text, int shift, bool markers)
{
    const int32_t x = text.GetPosition().GetX() >> shift;
    const int32_t y = text.GetPosition().GetY() >> shift;
    platform::Rect box;
    {
        // The inner block ends the font's life before the handles are drawn, while the extent and
        // ascent are still measured with it selected.
        const MapTextFont font(dc, text, shift, 1, MapTextFont::kOwnColour);
        const uint32_t align = dc.SetTextAlign(platform::TA_BASELINE);
        const platform::BkMode mode = dc.SetBkMode(platform::BkMode::Transparent);
        dc.TextOut(x, y, text.GetText());
        dc.SetBkMode(mode);
        dc.SetTextAlign(align);
        const int32_t width = dc.GetTextExtent(text.GetText()).cx;
        const int32_t ascent = platform::GetTextEngine().GetMetrics(dc.GetFont()).ascent;
        // The position lies on the baseline, so the box reaches up by the ascent and leaves out
        // descenders. At (50, 200) with width 80 and ascent 12 it runs from (50, 188) to (130,
        // 200).
        box = platform::Rect{x, y - ascent, x + width, y};
    }
    if (!markers)
        return;
    for (const platform::Point corner : {platform::Point{box.left, box.top}, platform::Point{box.right, box.top},
                                         platform::Point{box.left, box.bottom}, platform::Point{box.right, box.bottom}})
        DrawHandle(dc, corner.x, corner.y, true, false);
}
