/*
 * Draws lines, shapes, blits and text onto either an Image or a section of raw bits. Coordinates
 * arrive logical, are moved into device pixels by Shift() or ToDevice(), and are then cut by
 * state.clip, the surface bounds and the optional clip region. Colour images are written directly
 * where possible; other surfaces go pixel by pixel through ReadDevice and WriteDevice, or by way
 * of a temporary copy in ThroughImage. Pen, brush, font, colours, position and clips live together
 * in state, which SaveDC and RestoreDC copy whole; the surface and the path stay outside it.
 */
#include "platform/dc.h"

#include "platform/image.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {

// A fixed palette that DrawEdge takes its shades from. An index not listed gets the same grey as
// COLOR_3DFACE instead of an error.
Color GetSysColor(int index)
{
    switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
    case COLOR_3DDKSHADOW: return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT: return RGB(255, 255, 255);
    case COLOR_INACTIVECAPTION: return RGB(128, 128, 128);
    case COLOR_INACTIVECAPTIONTEXT: return RGB(192, 192, 192);
    case COLOR_ACTIVECAPTION:
    case COLOR_HIGHLIGHT: return RGB(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_3DFACE: return RGB(192, 192, 192);
    case COLOR_3DSHADOW:
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_3DHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DLIGHT: return RGB(223, 223, 223);
    default: return RGB(192, 192, 192);
    }
}

namespace {

// What a fresh memory context holds, as the system's one stock bitmap.
Image& StockMonochromeBitmap()
{
    // Contexts built without a target on one thread share this bitmap, so what one draws there
    // another can read. Being per thread, it needs no lock.
    thread_local Image stock = [] {
        Image i(1, 1);
        i.SetDepth(1);
        return i;
    }();
    return stock;
}

} // namespace

// The surface points at the caller's image, which must outlive its use here. The clip starts as
// the whole bitmap.
DeviceContext::DeviceContext(Image& target) : surface(target) { state.clip = target.Bounds(); }

DeviceContext::DeviceContext(const SectionBits& target) : surface(target) { state.clip = surface.Bounds(); }

DeviceContext::DeviceContext() : surface(StockMonochromeBitmap()) { state.clip = surface.Bounds(); }

DrawSurface DeviceContext::Select(const DrawSurface& next)
{
    DrawSurface previous = surface;
    surface = next;
    // a clip of the context's own stays; without one the new bitmap is the limit
    if (!state.clipNarrowed)
        state.clip = surface.Bounds();
    return previous;
}

std::uint32_t DeviceContext::ReadDevice(std::int32_t x, std::int32_t y) const
{
    return surface.IsSection() ? surface.section.GetPixelWord(x, y)
                               : surface.image ? surface.image->GetPixelWord(x, y) : 0;
}

// Takes device coordinates and does no clipping, so callers test first. A 1-bit image stores whole
// words too, which is why the word is rounded to black or white before it goes in.
void DeviceContext::WriteDevice(std::int32_t x, std::int32_t y, std::uint32_t word)
{
    if (surface.IsSection())
        surface.section.SetPixelWord(x, y, word);
    else if (surface.image)
        surface.image->SetPixelWord(x, y, surface.image->Depth() == 1 ? NearestMono(word) : word);
}

// Lets code that draws only on an Image work on other surfaces too. The callback gets the image
// and the device position of its top left pixel, which it subtracts from its own coordinates; on
// the direct path that is (0, 0). The area is cut here by the surface and the region's bounds but
// not by state.clip, so the callback has to apply that clip itself.
template <typename Draw>
void DeviceContext::ThroughImage(const Rect& area, Draw draw)
{
    if (Image* target = ColourImage()) {
        draw(*target, Point{});
        return;
    }
    // With an area of (10, 5)-(30, 15) on a 20 by 20 surface this gives (10, 5)-(20, 15): the copy
    // is 10 by 10, and device pixel (12, 7) is its pixel (2, 2).
    Rect a = area.Intersect(surface.Bounds());
    if (state.clipRegion)
        a = a.Intersect(state.clipRegion->bounds);
    if (a.IsEmpty())
        return;
    Image copy(a.Width(), a.Height());
    for (std::int32_t y = a.top; y < a.bottom; ++y)
        for (std::int32_t x = a.left; x < a.right; ++x)
            copy.Row(y - a.top)[x - a.left] = ReadDevice(x, y);
    draw(copy, Point{a.left, a.top});
    // pixels left alone come back as they were: widening and narrowing again is exact
    for (std::int32_t y = a.top; y < a.bottom; ++y)
        for (std::int32_t x = a.left; x < a.right; ++x)
            if (InClipRegion(x, y))
                WriteDevice(x, y, copy.Row(y - a.top)[x - a.left]);
}

void DeviceContext::IntersectClipRect(const Rect& r)
{
    state.clip = state.clip.Intersect(ToDevice(r));
    // Without this flag the next Select would replace the clip with the new bitmap's bounds.
    state.clipNarrowed = true;
}

// The box is logical, hence the negated shift. With a region selected it is only the bounding box,
// so it may hold pixels that the region shuts out.
Rect DeviceContext::GetClipBox() const
{
    const Rect box = state.clipRegion ? state.clip.Intersect(state.clipRegion->bounds) : state.clip;
    return box.Offset(-Shift().x, -Shift().y);
}

// Each row keeps half-open runs in ascending order without overlap, which the binary search needs.
// With runs {2, 5} and {8, 10}, x = 4 finds the first and is inside; x = 5 finds the second, which
// starts at 8, and is outside.
bool DeviceContext::ClipRuns::Contains(std::int32_t x, std::int32_t y) const
{
    if (!bounds.Contains({x, y}))
        return false;
    const auto& runs = rows[static_cast<std::size_t>(y - bounds.top)];
    // the first run that ends past x
    const auto it = std::upper_bound(runs.begin(), runs.end(), x,
                                     [](std::int32_t v, const std::pair<std::int32_t, std::int32_t>& run) { return v < run.second; });
    return it != runs.end() && it->first <= x;
}

// The region is in device coordinates, as no shift is applied, and its runs are copied out, so the
// caller may drop it afterwards. Null lifts the restriction, whereas an empty region stores empty
// bounds and no rows: Contains then fails before it indexes a row, and nothing is drawn.
void DeviceContext::SelectClipRgn(const Region* region)
{
    if (!region) {
        state.clipRegion.reset();
        return;
    }
    auto runs = std::make_shared<ClipRuns>();
    runs->bounds = region->GetBounds().Intersect(surface.Bounds());
    if (!runs->bounds.IsEmpty()) {
        runs->rows.resize(static_cast<std::size_t>(runs->bounds.Height()));
        region->ForEachRun(runs->bounds, [&runs](std::int32_t y, std::int32_t left, std::int32_t right) {
            runs->rows[static_cast<std::size_t>(y - runs->bounds.top)].emplace_back(left, right);
        });
    } else {
        runs->bounds = {};
    }
    state.clipRegion = std::move(runs);
}

// Levels count from 1, so the returned number is what RestoreDC takes to come back to exactly this
// state.
int DeviceContext::SaveDC()
{
    saved.push_back(state);
    return static_cast<int>(saved.size());
}

// Restoring a level also drops it and the levels saved after it. With three saved, -1 becomes 3 +
// 1 - 1 = 3, the newest, while 1 brings back the first and empties the stack. Level 0 or one out
// of range changes nothing and returns false.
bool DeviceContext::RestoreDC(int level)
{
    if (level < 0)
        level = static_cast<int>(saved.size()) + 1 + level;
    if (level < 1 || level > static_cast<int>(saved.size()))
        return false;
    state = saved[static_cast<std::size_t>(level - 1)];
    saved.resize(static_cast<std::size_t>(level - 1));
    return true;
}

LogFont DeviceContext::SelectFont(const LogFont& f) { return std::exchange(state.font, f); }

Color DeviceContext::SetTextColor(Color c) { return std::exchange(state.textColor, c); }
Color DeviceContext::SetBkColor(Color c) { return std::exchange(state.bkColor, c); }
BkMode DeviceContext::SetBkMode(BkMode m) { return std::exchange(state.bkMode, m); }
DrawMode DeviceContext::SetDrawMode(DrawMode m) { return std::exchange(state.drawMode, m); }

// Device coordinates, tested against both clips. This is where the XOR mode is carried out, so
// shapes that should follow the draw mode have to end up here.
void DeviceContext::Plot(std::int32_t x, std::int32_t y, Color c)
{
    if (!state.clip.Contains({x, y}) || !InClipRegion(x, y))
        return;
    if (state.drawMode == DrawMode::XorPen)
        WriteDevice(x, y, ReadDevice(x, y) ^ ColorToPixel(c));
    else
        WriteDevice(x, y, ColorToPixel(c));
}

// Ignores the draw mode and always overwrites. Callers rely on that where their strips overlap at
// corners: under XOR a pixel filled twice would flip back.
void DeviceContext::FillDevice(Rect r, Color c)
{
    if (Image* target = ColourImage()) {
        target->Fill(r.Intersect(state.clip), c);
        return;
    }
    const Rect a = r.Intersect(state.clip).Intersect(surface.Bounds());
    for (std::int32_t y = a.top; y < a.bottom; ++y)
        for (std::int32_t x = a.left; x < a.right; ++x)
            if (InClipRegion(x, y))
                WriteDevice(x, y, ColorToPixel(c));
}

void DeviceContext::SetPixel(std::int32_t x, std::int32_t y, Color c) { Plot(x + Shift().x, y + Shift().y, c); }

Color DeviceContext::GetPixel(std::int32_t x, std::int32_t y) const
{
    return PixelToColor(ReadDevice(x + Shift().x, y + Shift().y));
}

// The style must be exactly two positive lengths, dash then gap; anything else gives no pen.
std::optional<Pen> CreateGeometricPen(std::int32_t width, Color color, std::span<const std::int32_t> style)
{
    if (width < 1 || style.size() != 2 || style[0] <= 0 || style[1] <= 0)
        return std::nullopt;
    return Pen{PenStyle::UserStyle, width, color, style[0], style[1]};
}

// Pens named here are laid out by StrokePolyline. The rest are stepped pixel by pixel in LineTo
// and come out one pixel wide, whatever their width says.
bool DeviceContext::IsStroked() const
{
    return state.pen.style == PenStyle::UserStyle || (state.pen.style == PenStyle::Solid && state.pen.width >= 2);
}

// Fills the half-open run from left up to but not including right, in device coordinates. It is
// trimmed first because the two direct writes below check no bounds. A mode other than CopyPen, or
// a surface without a direct path, falls through to Plot, which also tests the clip region.
void DeviceContext::FillRun(std::int32_t y, std::int32_t left, std::int32_t right, Color c)
{
    const Rect area = state.clip.Intersect(surface.Bounds());
    if (y < area.top || y >= area.bottom)
        return;
    left = std::max(left, area.left);
    right = std::min(right, area.right);
    if (left >= right)
        return;
    if (state.drawMode == DrawMode::CopyPen) {
        if (!state.clipRegion && surface.IsSection() && surface.section.bitsPerPixel == 1) {
            MonoRaster(surface.section).FillRun(y, left, right, NearestMono(ColorToPixel(c)) != 0);
            return;
        }
        if (Image* target = ColourImage()) {
            std::uint32_t* row = target->Row(y);
            std::fill(row + left, row + right, ColorToPixel(c));
            return;
        }
    }
    for (std::int32_t x = left; x < right; ++x)
        Plot(x, y, c);
}

// Expects points already in device coordinates. Dash lengths of 0 and 0 stand for an unbroken
// line; a UserStyle pen replaces them with its own.
void DeviceContext::Stroke(std::span<const Point> device)
{
    StrokeStyle style{state.pen.width, 0, 0};
    if (state.pen.style == PenStyle::UserStyle) {
        style.dashOn = state.pen.dashOn;
        style.dashOff = state.pen.dashOff;
    }
    const Color colour = state.pen.color;
    // The runs come clipped; a copying pen on a colour image fills its words itself.
    Image* direct = state.drawMode == DrawMode::CopyPen ? ColourImage() : nullptr;
    const std::uint32_t word = ColorToPixel(colour);
    StrokePolyline(device, style, state.clip.Intersect(surface.Bounds()),
                   [this, colour, direct, word](std::int32_t y, std::int32_t left, std::int32_t right) {
                       if (direct)
                           std::fill(direct->Row(y) + left, direct->Row(y) + right, word);
                       else
                           FillRun(y, left, right, colour);
                   });
}

// The position is kept logical but path points are stored in device pixels, so a later change of
// Shift() moves the next line and not the recorded figure.
void DeviceContext::MoveTo(std::int32_t x, std::int32_t y)
{
    state.position = {x, y};
    if (path.open)
        path.figures.push_back({Point{x + Shift().x, y + Shift().y}});
}

// Draws up to the end point but leaves that pixel out when stepping, so that a following line can
// start there without plotting it twice. While a path is open it records the point instead,
// starting a figure at the current position if none exists.
void DeviceContext::LineTo(std::int32_t x, std::int32_t y)
{
    Point from = state.position;
    state.position = {x, y};
    Point shift = Shift();
    if (path.open) {
        if (path.figures.empty())
            path.figures.push_back({Point{from.x + shift.x, from.y + shift.y}});
        path.figures.back().push_back({x + shift.x, y + shift.y});
        return;
    }
    if (state.pen.style == PenStyle::Null)
        return;
    std::int32_t x0 = from.x + shift.x, y0 = from.y + shift.y;
    std::int32_t x1 = x + shift.x, y1 = y + shift.y;
    if (IsStroked()) {
        const Point ends[] = {{x0, y0}, {x1, y1}};
        Stroke(ends);
        return;
    }
    // Bresenham's method with dy held negative, so one error term serves both axes. From (0, 0) to
    // (3, 1): dx = 3, dy = -1 and err = 2; the loop plots (0, 0), (1, 0) and (2, 1), then stops on
    // reaching (3, 1).
    std::int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    std::int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    std::int32_t err = dx + dy;
    // Drives the Dot pen, which plots the even steps. It restarts with each call, so each segment
    // of a polyline begins with a dot.
    int step = 0;
    // The common case, a solid copying pen on a colour image, writes the words itself.
    Image* direct = state.pen.style == PenStyle::Solid && state.drawMode == DrawMode::CopyPen ? ColourImage() : nullptr;
    const Rect area = direct ? state.clip.Intersect(direct->Bounds()) : Rect{};
    const std::uint32_t word = ColorToPixel(state.pen.color);
    // with both ends inside, every pixel between is
    const bool inside = direct && area.Contains({x0, y0}) && area.Contains({x1, y1});
    while (x0 != x1 || y0 != y1) {
        if (inside) {
            // Relies on rows lying Width() words apart with no padding between them.
            direct->Data()[static_cast<std::size_t>(y0) * direct->Width() + x0] = word;
        } else if (direct) {
            if (area.Contains({x0, y0}))
                direct->Row(y0)[x0] = word;
        } else if (state.pen.style != PenStyle::Dot || step % 2 == 0) {
            Plot(x0, y0, state.pen.color);
        }
        ++step;
        std::int32_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Unlike LineTo, leaves the current position where it was. Stroked pens get the whole point list
// in one call instead of one call for each segment.
void DeviceContext::Polyline(std::span<const Point> points)
{
    if (points.empty())
        return;
    const Point shift = Shift();
    if (path.open) {
        std::vector<Point> figure;
        figure.reserve(points.size());
        for (const Point& p : points)
            figure.push_back({p.x + shift.x, p.y + shift.y});
        path.figures.push_back(std::move(figure));
        return;
    }
    if (points.size() < 2 || state.pen.style == PenStyle::Null)
        return;
    if (IsStroked()) {
        std::vector<Point> device;
        device.reserve(points.size());
        for (const Point& p : points)
            device.push_back({p.x + shift.x, p.y + shift.y});
        Stroke(device);
        return;
    }
    // LineTo works from the current position, so it is borrowed and put back. For (0, 0), (4, 0),
    // (4, 3) the corner (4, 0) is left out by the first segment and plotted by the second, so an
    // XOR pen does not cancel itself there.
    const Point saved = state.position;
    MoveTo(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        LineTo(points[i].x, points[i].y);
    state.position = saved;
}

// Discards an earlier path, finished or not. Until EndPath, MoveTo, LineTo and Polyline record
// points instead of drawing, while fills such as FillRect still reach the surface.
void DeviceContext::BeginPath() { path = Path{true, false, {}}; }

void DeviceContext::EndPath()
{
    if (!path.open)
        return;
    path.open = false;
    path.ended = true;
}

// Works only after BeginPath and EndPath, and uses the path up: a second call returns nothing. The
// figures were recorded in device pixels, so the region can go straight to SelectClipRgn or
// FillRgn, which add no shift.
std::optional<Region> DeviceContext::PathToRegion()
{
    if (!path.ended)
        return std::nullopt;
    Region region = Region::FromPolygons(path.figures);
    path = Path{};
    return region;
}

// The region is taken as device coordinates. Unlike FillRect this goes through FillRun and so
// follows the draw mode.
void DeviceContext::FillRgn(const Region& region, Color c)
{
    region.ForEachRun(state.clip.Intersect(surface.Bounds()),
                      [this, c](std::int32_t y, std::int32_t left, std::int32_t right) { FillRun(y, left, right, c); });
}

void DeviceContext::FillRect(const Rect& r, Color c) { FillDevice(ToDevice(r), c); }

void DeviceContext::FrameRect(const Rect& r, Color c)
{
    Rect d = ToDevice(r);
    if (d.IsEmpty())
        return;
    FillDevice({d.left, d.top, d.right, d.top + 1}, c);
    FillDevice({d.left, d.bottom - 1, d.right, d.bottom}, c);
    FillDevice({d.left, d.top, d.left + 1, d.bottom}, c);
    FillDevice({d.right - 1, d.top, d.right, d.bottom}, c);
}

void DeviceContext::Rectangle(const Rect& r)
{
    // The interior is inset by one pixel whatever the pen's width, and the border is painted
    // afterwards over it. For a 10 by 10 rectangle the brush covers (1, 1)-(9, 9), and a pen of
    // width 3 then leaves (3, 3)-(7, 7) of it.
    if (state.brush.style == BrushStyle::Solid)
        FillRect(r.Inflate(-1, -1), state.brush.color);
    if (state.pen.style != PenStyle::Null) {
        std::int32_t w = std::max(1, state.pen.width);
        Rect d = ToDevice(r);
        // Each pass draws one ring and moves inwards. A 5 by 5 rectangle with a pen of width 4
        // stops after three rings, when nothing is left.
        for (std::int32_t i = 0; i < w && !d.IsEmpty(); ++i, d = d.Inflate(-1, -1)) {
            FillDevice({d.left, d.top, d.right, d.top + 1}, state.pen.color);
            FillDevice({d.left, d.bottom - 1, d.right, d.bottom}, state.pen.color);
            FillDevice({d.left, d.top, d.left + 1, d.bottom}, state.pen.color);
            FillDevice({d.right - 1, d.top, d.right, d.bottom}, state.pen.color);
        }
    }
}

void DeviceContext::Ellipse(const Rect& r)
{
    Rect d = ToDevice(r);
    if (d.IsEmpty())
        return;
    // integer test of each pixel centre against the ellipse inscribed in the rectangle
    std::int64_t w = d.Width(), h = d.Height();
    // Coordinates are doubled so that pixel centres are whole numbers. In a 4 by 4 box, pixel (0,
    // 0) has cx = cy = -3 and 144 + 144 = 288 exceeds 256, so it is outside; pixel (1, 0) gives 16
    // + 144 = 160 and is inside. The fourth powers need 64 bits: 256 to the fourth is already 2 to
    // the 32nd.
    auto inside = [&](std::int64_t px, std::int64_t py, std::int64_t shrink) {
        std::int64_t a = w - 2 * shrink, b = h - 2 * shrink;
        if (a <= 0 || b <= 0)
            return false;
        std::int64_t cx = 2 * (px - d.left) + 1 - w, cy = 2 * (py - d.top) + 1 - h;
        return cx * cx * b * b + cy * cy * a * a <= a * a * b * b;
    };
    std::int32_t pw = state.pen.style == PenStyle::Null ? 0 : std::max(1, state.pen.width);
    for (std::int32_t y = d.top; y < d.bottom; ++y)
        for (std::int32_t x = d.left; x < d.right; ++x) {
            if (!inside(x, y, 0))
                continue;
            // Inside the full ellipse but outside the one shrunk by the pen is border. A pen too
            // wide for the box makes the shrunk ellipse empty, so the whole shape takes the pen's
            // colour.
            if (pw > 0 && !inside(x, y, pw))
                Plot(x, y, state.pen.color);
            else if (state.brush.style == BrushStyle::Solid)
                Plot(x, y, state.brush.color);
        }
}

// Fills by the even-odd rule, then draws the outline on top. Points stay logical here, since
// FillRect, MoveTo and LineTo add the shift themselves.
void DeviceContext::Polygon(const std::vector<Point>& points)
{
    if (points.size() < 2)
        return;
    if (state.brush.style == BrushStyle::Solid && points.size() >= 3) {
        std::int32_t top = points[0].y, bottom = points[0].y;
        for (const Point& p : points) {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        for (std::int32_t y = top; y < bottom; ++y) {
            // crossings of the scan line through the pixel centres' row
            std::vector<std::int64_t> xs;
            for (std::size_t i = 0; i < points.size(); ++i) {
                Point a = points[i], b = points[(i + 1) % points.size()];
                // Takes an edge only if its ends lie on different sides of the row, with a vertex
                // on the row counted as above. A vertex the outline passes through is thus counted
                // once, horizontal edges drop out, and the division below never meets zero.
                if ((a.y <= y) == (b.y <= y))
                    continue;
                std::int64_t num = static_cast<std::int64_t>(y - a.y) * (b.x - a.x);
                // For the triangle (0, 0), (10, 0), (0, 10) at y = 4, the slanted edge gives 10 +
                // (4 * -10) / 10 = 6 and the left edge gives 0, so columns 0 to 5 are filled.
                xs.push_back(a.x + num / (b.y - a.y));
            }
            std::sort(xs.begin(), xs.end());
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
                FillRect({static_cast<std::int32_t>(xs[i]), y, static_cast<std::int32_t>(xs[i + 1]), y + 1},
                         state.brush.color);
        }
    }
    // Starting from the last point closes the outline. Each line omits its own end, which the next
    // one plots, and the first line has already plotted the last point.
    MoveTo(points.back().x, points.back().y);
    for (const Point& p : points)
        LineTo(p.x, p.y);
}

// The topLeft strips stop one pixel short, so the top right and bottom left corners belong to the
// bottomRight colour.
void DeviceContext::Draw3dRect(const Rect& r, Color topLeft, Color bottomRight)
{
    Rect d = ToDevice(r);
    if (d.IsEmpty())
        return;
    FillDevice({d.left, d.top, d.right - 1, d.top + 1}, topLeft);
    FillDevice({d.left, d.top, d.left + 1, d.bottom - 1}, topLeft);
    FillDevice({d.right - 1, d.top, d.right, d.bottom}, bottomRight);
    FillDevice({d.left, d.bottom - 1, d.right, d.bottom}, bottomRight);
}

// Each ring is drawn just inside the one before, as inner shrinks on the sides named in flags.
// With two rings and all four sides, (0, 0, 20, 10) ends as (2, 2, 18, 8), which is what BF_MIDDLE
// fills and BF_ADJUST hands back. Where both are set, raised wins over sunken.
void DeviceContext::DrawEdge(Rect& r, std::uint32_t edge, std::uint32_t flags)
{
    Rect inner = r;
    auto ring = [&](Color tl, Color br) {
        Rect d = ToDevice(inner);
        if (d.IsEmpty())
            return;
        if (flags & BF_TOP)
            FillDevice({d.left, d.top, d.right - 1, d.top + 1}, tl);
        if (flags & BF_LEFT)
            FillDevice({d.left, d.top, d.left + 1, d.bottom - 1}, tl);
        if (flags & BF_RIGHT)
            FillDevice({d.right - 1, d.top, d.right, d.bottom}, br);
        if (flags & BF_BOTTOM)
            FillDevice({d.left, d.bottom - 1, d.right, d.bottom}, br);
        inner = {inner.left + ((flags & BF_LEFT) ? 1 : 0), inner.top + ((flags & BF_TOP) ? 1 : 0),
                 inner.right - ((flags & BF_RIGHT) ? 1 : 0), inner.bottom - ((flags & BF_BOTTOM) ? 1 : 0)};
    };
    if (edge & BDR_RAISEDOUTER)
        ring(GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    else if (edge & BDR_SUNKENOUTER)
        ring(GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHIGHLIGHT));
    if (edge & BDR_RAISEDINNER)
        ring(GetSysColor(COLOR_3DHIGHLIGHT), GetSysColor(COLOR_3DSHADOW));
    else if (edge & BDR_SUNKENINNER)
        ring(GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
    if (flags & BF_MIDDLE)
        FillRect(inner, GetSysColor(COLOR_3DFACE));
    if (flags & BF_ADJUST)
        r = inner;
}

namespace {

// The operation is chosen once outside the loops. Both rows must already be clipped to n words and
// must not overlap with an offset, which Transfer ensures by copying first.
template <typename Map>
void CombineRow(std::uint32_t* d, const std::uint32_t* s, std::int32_t n, RasterOp op, Map map)
{
    switch (op) {
    case RasterOp::Copy:
        for (std::int32_t i = 0; i < n; ++i)
            d[i] = map(s[i]);
        break;
    case RasterOp::And:
        for (std::int32_t i = 0; i < n; ++i)
            d[i] &= map(s[i]);
        break;
    case RasterOp::Or:
        for (std::int32_t i = 0; i < n; ++i)
            d[i] |= map(s[i]);
        break;
    case RasterOp::Xor:
        for (std::int32_t i = 0; i < n; ++i)
            d[i] ^= map(s[i]);
        break;
    }
}

std::uint32_t Combine(std::uint32_t d, std::uint32_t s, RasterOp op)
{
    switch (op) {
    case RasterOp::Copy: return s;
    case RasterOp::And: return d & s;
    case RasterOp::Or: return d | s;
    case RasterOp::Xor: return d ^ s;
    }
    return s;
}

std::uint32_t ReadSurface(const DrawSurface& s, std::int32_t x, std::int32_t y)
{
    return s.IsSection() ? s.section.GetPixelWord(x, y) : s.image->GetPixelWord(x, y);
}

} // namespace

// The target position is logical, while sx and sy are pixels of the source surface. False means
// that a surface is empty; a blit with nothing to show still succeeds.
bool DeviceContext::Transfer(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const DrawSurface& source,
                             std::int32_t sx, std::int32_t sy, Color sourceBk, RasterOp op)
{
    if (source.IsEmpty() || surface.IsEmpty())
        return false;
    if (w <= 0 || h <= 0)
        return true;
    const Rect to = ToDevice({x, y, x + w, y + h});
    // what the source holds, placed on the target
    const Rect held = source.Bounds().Offset(to.left - sx, to.top - sy);
    // Cutting by what the source holds keeps reads in bounds. With no shift, x = 10, w = 20, sx =
    // 5 and a source 16 wide, held spans 5 to 21, so columns 10 to 20 are written from source
    // columns 5 to 15.
    const Rect c = to.Intersect(state.clip).Intersect(surface.Bounds()).Intersect(held);
    if (c.IsEmpty())
        return true;
    const std::int32_t ox = sx - to.left, oy = sy - to.top; // target to source
    if (state.clipRegion) {
        // Run by run of the region, each as a transfer of its own, from a copy
        // when the source is the target.
        const std::shared_ptr<const ClipRuns> runs = std::move(state.clipRegion);
        Image snapshot;
        DrawSurface from = source;
        std::int32_t fx = ox, fy = oy;
        // Later runs could otherwise read pixels that earlier runs have changed. The snapshot
        // keeps a 1-bit source 1-bit, so the nested calls convert colours the same way.
        if (source.SameAs(surface)) {
            snapshot = Image(c.Width(), c.Height());
            snapshot.SetDepth(source.Depth() == 1 ? 1 : 32);
            for (std::int32_t yy = c.top; yy < c.bottom; ++yy)
                for (std::int32_t xx = c.left; xx < c.right; ++xx)
                    snapshot.Row(yy - c.top)[xx - c.left] = ReadSurface(source, xx + ox, yy + oy);
            from = DrawSurface(snapshot);
            fx = -c.left;
            fy = -c.top;
        }
        const Rect within = c.Intersect(runs->bounds);
        // The nested call takes logical target coordinates and adds the shift again, so it is
        // removed here.
        const Point shift = Shift();
        for (std::int32_t yy = within.top; yy < within.bottom; ++yy)
            for (const auto& [left, right] : runs->rows[static_cast<std::size_t>(yy - runs->bounds.top)]) {
                const std::int32_t l = std::max(left, within.left), r = std::min(right, within.right);
                if (l < r)
                    Transfer(l - shift.x, yy - shift.y, r - l, 1, from, l + fx, yy + fy, sourceBk, op);
            }
        state.clipRegion = runs;
        return true;
    }

    // A copy within one surface must not read what it has already written.
    Image copy;
    DrawSurface from = source;
    if (source.SameAs(surface)) {
        copy = Image(c.Width(), c.Height());
        copy.SetDepth(source.Depth() == 1 ? 1 : 32);
        for (std::int32_t yy = c.top; yy < c.bottom; ++yy)
            for (std::int32_t xx = c.left; xx < c.right; ++xx)
                copy.Row(yy - c.top)[xx - c.left] = ReadSurface(source, xx + ox, yy + oy);
        from = DrawSurface(copy);
    }
    // The copy begins at the clipped corner, so its offset is -c.left and -c.top: target column
    // c.left reads column 0.
    const std::int32_t fx = from.image == &copy ? -c.left : ox, fy = from.image == &copy ? -c.top : oy;

    const bool fromMono = source.Depth() == 1, toMono = surface.Depth() == 1;
    const std::uint32_t text = ColorToPixel(state.textColor), back = ColorToPixel(state.bkColor);
    std::uint32_t key = ColorToPixel(sourceBk);
    // Pixels read from a section have been through its colour depth, so the key needs the same
    // rounding or an exact colour might never match.
    if (source.IsSection())
        key = source.section.Quantise(key);
    // From 1-bit to colour, black pixels take the text colour and others the background colour.
    // From colour to 1-bit, pixels equal to the key turn white and the rest black. The raster
    // operation works on the converted value.
    auto map = [&](std::uint32_t p) {
        if (fromMono && !toMono)
            return (p & 0x00FFFFFFu) ? back : text;
        if (!fromMono && toMono)
            return p == key ? 0x00FFFFFFu : 0u;
        return p;
    };

    if (!from.IsSection() && !surface.IsSection()) {
        for (std::int32_t yy = c.top; yy < c.bottom; ++yy) {
            const std::uint32_t* s = from.image->Row(yy + fy) + c.left + fx;
            std::uint32_t* d = surface.image->Row(yy) + c.left;
            if (fromMono == toMono && op == RasterOp::Copy)
                std::copy_n(s, c.Width(), d);
            else if (fromMono == toMono)
                CombineRow(d, s, c.Width(), op, [](std::uint32_t p) { return p; });
            else
                CombineRow(d, s, c.Width(), op, map);
        }
        return true;
    }
    // Plain copies between colour images and 24- or 32-bit sections (the
    // sprites' blend buffers) go row by row.
    auto bytesPerPixel = [](const DrawSurface& d) {
        return d.IsSection() && (d.section.bitsPerPixel == 24 || d.section.bitsPerPixel == 32) ? d.section.bitsPerPixel / 8
                                                                                                 : 0;
    };
    // 5-5-5 sections (the map's tiles) widen straight onto colour images and
    // 32-bit sections, as GetPixelWord widens them one by one.
    if (from.IsSection() && from.section.bitsPerPixel == 16 && !toMono &&
        (!surface.IsSection() || (surface.section.bitsPerPixel == 32 && op == RasterOp::Copy))) {
        const std::int32_t n = c.Width();
        for (std::int32_t yy = c.top; yy < c.bottom; ++yy) {
            const std::uint8_t* s = from.section.bits + static_cast<std::ptrdiff_t>(yy + fy) * from.section.stride +
                                    2 * static_cast<std::ptrdiff_t>(c.left + fx);
            if (surface.IsSection()) {
                std::uint8_t* d = surface.section.bits + static_cast<std::ptrdiff_t>(yy) * surface.section.stride +
                                  4 * static_cast<std::ptrdiff_t>(c.left);
                for (std::int32_t i = 0; i < n; ++i) {
                    // Joined from bytes, low byte first, so the host's own byte order does not
                    // matter.
                    const std::uint32_t p = Expand555(static_cast<std::uint16_t>(s[2 * i] | (s[2 * i + 1] << 8)));
                    d[4 * i] = static_cast<std::uint8_t>(p);
                    d[4 * i + 1] = static_cast<std::uint8_t>(p >> 8);
                    d[4 * i + 2] = static_cast<std::uint8_t>(p >> 16);
                    d[4 * i + 3] = 0;
                }
                continue;
            }
            std::uint32_t* d = surface.image->Row(yy) + c.left;
            auto wide = [&](std::int32_t i) {
                std::uint16_t v;
                if constexpr (std::endian::native == std::endian::little)
                    std::memcpy(&v, s + 2 * i, 2); // lets the loops run over whole words
                else
                    v = static_cast<std::uint16_t>(s[2 * i] | (s[2 * i + 1] << 8));
                return Expand555(v);
            };
            switch (op) {
            case RasterOp::Copy:
                for (std::int32_t i = 0; i < n; ++i)
                    d[i] = wide(i);
                break;
            case RasterOp::And:
                for (std::int32_t i = 0; i < n; ++i)
                    d[i] &= wide(i); // no top byte in a widened word
                break;
            // as a pixel written one by one, the result keeps no top byte
            case RasterOp::Or:
                for (std::int32_t i = 0; i < n; ++i)
                    d[i] = (d[i] | wide(i)) & 0x00FFFFFFu;
                break;
            case RasterOp::Xor:
                for (std::int32_t i = 0; i < n; ++i)
                    d[i] = (d[i] ^ wide(i)) & 0x00FFFFFFu;
                break;
            }
        }
        return true;
    }
    if (op == RasterOp::Copy && !fromMono && !toMono) {
        if (!from.IsSection() && bytesPerPixel(surface) != 0) {
            const std::int32_t step = bytesPerPixel(surface);
            for (std::int32_t yy = c.top; yy < c.bottom; ++yy) {
                const std::uint32_t* s = from.image->Row(yy + fy) + c.left + fx;
                std::uint8_t* d = surface.section.bits + static_cast<std::ptrdiff_t>(yy) * surface.section.stride +
                                  static_cast<std::ptrdiff_t>(step) * c.left;
                // The word's lowest byte goes first: 0x112233 is stored as 33 22 11.
                for (std::int32_t i = 0; i < c.Width(); ++i, d += step) {
                    d[0] = static_cast<std::uint8_t>(s[i]);
                    d[1] = static_cast<std::uint8_t>(s[i] >> 8);
                    d[2] = static_cast<std::uint8_t>(s[i] >> 16);
                }
            }
            return true;
        }
        if (bytesPerPixel(from) != 0 && !surface.IsSection()) {
            const std::int32_t step = bytesPerPixel(from);
            for (std::int32_t yy = c.top; yy < c.bottom; ++yy) {
                const std::uint8_t* s = from.section.bits + static_cast<std::ptrdiff_t>(yy + fy) * from.section.stride +
                                        static_cast<std::ptrdiff_t>(step) * (c.left + fx);
                std::uint32_t* d = surface.image->Row(yy) + c.left;
                for (std::int32_t i = 0; i < c.Width(); ++i, s += step)
                    d[i] = (static_cast<std::uint32_t>(s[2]) << 16) | (static_cast<std::uint32_t>(s[1]) << 8) | s[0];
            }
            return true;
        }
    }
    // Handles the remaining pairs, such as those with a 1-bit section. No clip test is needed,
    // since c is already clipped and a region was dealt with above.
    for (std::int32_t yy = c.top; yy < c.bottom; ++yy)
        for (std::int32_t xx = c.left; xx < c.right; ++xx)
            WriteDevice(xx, yy, Combine(ReadDevice(xx, yy), map(ReadSurface(from, xx + fx, yy + fy)), op));
    return true;
}

// An Image carries no background colour of its own, so white serves as the key: on a 1-bit target
// its white pixels stay white and the rest turn black. The cast only satisfies DrawSurface, as
// Transfer does not write through its source.
bool DeviceContext::BitBlt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const Image& source,
                           std::int32_t sx, std::int32_t sy, RasterOp op)
{
    return Transfer(x, y, w, h, DrawSurface(const_cast<Image&>(source)), sx, sy, RGB(255, 255, 255), op);
}

// The source's own shift applies to sx and sy, and its background colour is the key for colour to
// 1-bit. Colours for 1-bit to colour come from the target's state.
bool DeviceContext::BitBlt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                           const DeviceContext& source, std::int32_t sx, std::int32_t sy, RasterOp op)
{
    const Point shift = source.Shift();
    return Transfer(x, y, w, h, source.surface, sx + shift.x, sy + shift.y, source.state.bkColor, op);
}

// The full target rectangle is passed on beside the clip. Cutting the rectangle itself would
// change the scale and not just hide part of the picture.
void DeviceContext::StretchBlt(const Rect& to, const Image& source, const Rect& from)
{
    const Rect d = ToDevice(to);
    ThroughImage(state.clip.Intersect(d), [&](Image& target, Point at) {
        StretchBlit(target, d.Offset(-at.x, -at.y), source, from, state.clip.Offset(-at.x, -at.y));
    });
}

void DeviceContext::TransparentBlt(const Rect& to, const Image& source, const Rect& from, Color key)
{
    const Rect d = ToDevice(to);
    ThroughImage(state.clip.Intersect(d), [&](Image& target, Point at) {
        StretchBlitColorKey(target, d.Offset(-at.x, -at.y), source, from, key, state.clip.Offset(-at.x, -at.y));
    });
}

// Measuring alone touches no pixels, so an empty image will do for it. Otherwise the text goes on
// a copy of the clipped area, and the height stays 0 when that area is empty, because the callback
// is then not called.
std::int32_t DeviceContext::DrawText(const std::string& text, Rect& r, std::uint32_t format)
{
    if (Image* target = ColourImage())
        return DrawTextOn(*target, {}, text, r, format);
    if (format & DT_CALCRECT) {
        Image none;
        return DrawTextOn(none, {}, text, r, format);
    }
    std::int32_t height = 0;
    ThroughImage(state.clip, [&](Image& copy, Point at) { height = DrawTextOn(copy, at, text, r, format); });
    return height;
}

// A 1-bit surface cannot hold the blended edges of smoothed glyphs, so smoothing is turned off for
// it.
LogFont DeviceContext::DrawingFont() const
{
    LogFont font = state.font;
    if (surface.Depth() == 1)
        font.quality = kNonAntialiasedQuality;
    return font;
}

// The at argument is the device position of the image's top left pixel, so the rectangle and clip
// are moved by its negative. The platform:: prefix is needed because the member DrawText hides the
// free function.
std::int32_t DeviceContext::DrawTextOn(Image& image, Point at, const std::string& text, Rect& r, std::uint32_t format)
{
    TextEngine& engine = GetTextEngine();
    const LogFont font = DrawingFont();
    Rect d = ToDevice(r).Offset(-at.x, -at.y);
    const Rect clip = state.clip.Offset(-at.x, -at.y);
    if (state.bkMode == BkMode::Opaque && !(format & DT_CALCRECT)) {
        // Measured on a copy of the rectangle, so that the real layout below still starts from the
        // caller's own.
        Rect extent = d;
        platform::DrawText(image, engine, font, text, extent, format | DT_CALCRECT, state.textColor, clip);
        // the opaque background covers the text's own box where the layout puts it
        std::int32_t w = extent.Width(), h = extent.Height();
        std::int32_t x = d.left, y = d.top;
        // With a rectangle from 0 to 100 and text 40 wide, centring puts the box at 30 to 70 and
        // right alignment at 60 to 100.
        if (format & DT_CENTER)
            x = d.left + (d.Width() - w) / 2;
        else if (format & DT_RIGHT)
            x = d.right - w;
        if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
            y = d.top + (d.Height() - h) / 2;
        else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
            y = d.bottom - h;
        Rect back{x, y, x + w, y + h};
        if (!(format & DT_NOCLIP))
            back = back.Intersect(d);
        image.Fill(back.Intersect(clip), state.bkColor);
    }
    std::int32_t height = platform::DrawText(image, engine, font, text, d, format, state.textColor, clip);
    // Only a measuring call changes the caller's rectangle, which is turned from image back to
    // logical coordinates.
    if (format & DT_CALCRECT)
        r = d.Offset(at.x - Shift().x, at.y - Shift().y);
    return height;
}

std::uint32_t DeviceContext::SetTextAlign(std::uint32_t align) { return std::exchange(state.textAlign, align); }

std::int32_t DeviceContext::SetTextCharacterExtra(std::int32_t extra) { return std::exchange(state.charExtra, extra); }

// Works out the text's box from the alignment flags, then draws it left-aligned there. The current
// position is not used or moved.
void DeviceContext::TextOut(std::int32_t x, std::int32_t y, const std::string& text)
{
    TextEngine& engine = GetTextEngine();
    const Size s = GetTextExtent(text);
    const std::uint32_t vertical = state.textAlign & TA_BASELINE;
    if (vertical == TA_BASELINE)
        y -= engine.GetMetrics(state.font).ascent;
    else if (vertical == TA_BOTTOM)
        y -= s.cy;
    // TA_CENTER includes the bit of TA_RIGHT, so the whole value is compared first; the other way
    // round, centred text would be taken for right-aligned.
    if ((state.textAlign & TA_CENTER) == TA_CENTER)
        x -= s.cx / 2;
    else if (state.textAlign & TA_RIGHT)
        x -= s.cx;
    Rect r{x, y, x + s.cx, y + s.cy};
    auto draw = [&](Image& image, Point at) {
        if (state.charExtra == 0) {
            DrawTextOn(image, at, text, r, DT_LEFT | DT_NOPREFIX | DT_SINGLELINE | DT_NOCLIP);
            return;
        }
        const Rect d = ToDevice(r).Offset(-at.x, -at.y);
        const Rect clip = state.clip.Offset(-at.x, -at.y);
        // DrawTextOn is bypassed when letters are spaced out, so the opaque background has to be
        // filled here.
        if (state.bkMode == BkMode::Opaque)
            image.Fill(d.Intersect(clip), state.bkColor);
        engine.DrawLineSpaced(image, clip, d.left, d.top, DrawingFont(), text, state.textColor, state.charExtra);
    };
    if (Image* target = ColourImage()) {
        draw(*target, {});
        return;
    }
    // Only the text's own box goes through a copy: glyphs may reach a little
    // beyond it (italics, accents).
    ThroughImage(ToDevice(r).Inflate(s.cy, s.cy).Intersect(state.clip), draw);
}

Size DeviceContext::GetTextExtent(const std::string& text)
{
    Size s = GetTextEngine().MeasureLine(state.font, text);
    // The extra space is counted once for each byte of text, the last included: 5 bytes with an
    // extra of 2 add 10.
    s.cx += state.charExtra * static_cast<std::int32_t>(text.size());
    return s;
}

} // namespace platform
