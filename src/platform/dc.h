#pragma once
// A device context over an image: what dialogs, message boxes and the GUI
// library draw with. A logical point p lands on the image at
// p - window origin + viewport origin; every drawing call is clipped to the clip
// rectangle and to the image. No anti-aliasing except in text.
#include "platform/MonoRaster.h"
#include "platform/geom.h"
#include "platform/image.h"
#include "platform/text.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform {

class Window;

enum SysColor {
    COLOR_WINDOW = 5,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_INACTIVECAPTIONTEXT = 19,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_3DFACE = 15,
    COLOR_3DSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_3DHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
};
Color GetSysColor(int index);

// Solid pens of width 0 and 1 draw the one-pixel line; wider solid pens and
// user-styled (dashed, geometric) pens of any width draw the round-ended
// stroke of StrokePolyline.
enum class PenStyle { Solid, Dot, Null, UserStyle };
struct Pen {
    PenStyle style = PenStyle::Solid;
    std::int32_t width = 0; // 0 and 1 are one pixel
    Color color = 0;
    // A user-styled pen's dash and gap, in pixels.
    std::int32_t dashOn = 0;
    std::int32_t dashOff = 0;
};
// A geometric pen of the width with round ends and a user style of dash and
// gap lengths. Nothing when the style is not one dash and one gap, both above
// 0, or the width is below 1.
std::optional<Pen> CreateGeometricPen(std::int32_t width, Color color, std::span<const std::int32_t> style);

enum class BrushStyle { Solid, Null };
struct Brush {
    BrushStyle style = BrushStyle::Solid;
    Color color = 0x00FFFFFF;
};

enum class BkMode { Transparent, Opaque };
enum class DrawMode { CopyPen, XorPen };

// Where TextOut's point lies on the text: one horizontal and one vertical choice.
enum TextAlign : std::uint32_t {
    TA_LEFT = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_TOP = 0,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
};

// Edges of DrawEdge.
enum EdgeFlags : std::uint32_t {
    BDR_RAISEDOUTER = 0x1,
    BDR_SUNKENOUTER = 0x2,
    BDR_RAISEDINNER = 0x4,
    BDR_SUNKENINNER = 0x8,
    EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
    EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
    EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
    BF_LEFT = 0x1,
    BF_TOP = 0x2,
    BF_RIGHT = 0x4,
    BF_BOTTOM = 0x8,
    BF_RECT = 0xF,
    BF_MIDDLE = 0x800,
    BF_ADJUST = 0x2000,
};

// The stock objects that a device context can select by index.
enum StockObject {
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
};

// What a device context draws into: an image, or the rows of a section.
struct DrawSurface {
    DrawSurface() = default;
    DrawSurface(Image& target) : image(&target) {}
    DrawSurface(const SectionBits& target) : section(target) {}

    Image* image = nullptr;
    SectionBits section;

    bool IsSection() const { return section.bits != nullptr; }
    std::uint16_t Depth() const { return IsSection() ? section.bitsPerPixel : image ? image->Depth() : 0; }
    Rect Bounds() const { return IsSection() ? section.Bounds() : image ? image->Bounds() : Rect{}; }
    bool IsEmpty() const { return Bounds().IsEmpty(); }
    // The same pixels.
    bool SameAs(const DrawSurface& o) const
    {
        return IsSection() ? o.section.bits == section.bits : !o.IsSection() && o.image == image;
    }
};

class DeviceContext {
public:
    // The depth every device context of this platform reports: the screen's.
    static constexpr std::uint16_t kScreenBitsPerPixel = 32;

    explicit DeviceContext(Image& target);
    explicit DeviceContext(const SectionBits& target);
    // A memory device context compatible with the screen: it holds a 1 x 1
    // monochrome bitmap until another is selected.
    DeviceContext();

    // Draws into another image or section from now on (its whole area the clip
    // rectangle unless the clip was narrowed); answers what was selected before.
    DrawSurface Select(const DrawSurface& surface);
    const DrawSurface& GetSurface() const { return surface; }
    // The image of a device context over an image (not a section).
    Image& GetImage() { return *surface.image; }
    // What the device reports (the screen's depth), whatever is selected.
    std::uint16_t GetDeviceBitsPerPixel() const { return kScreenBitsPerPixel; }
    // The window whose buffer it draws into, when it came from one.
    Window* GetWindow() const { return window; }
    void SetWindow(Window* owner) { window = owner; }

    void SetViewportOrigin(Point origin) { state.origin = origin; }
    Point GetViewportOrigin() const { return state.origin; }
    void OffsetViewportOrigin(std::int32_t dx, std::int32_t dy) { state.origin = {state.origin.x + dx, state.origin.y + dy}; }
    // The logical point that the viewport origin shows (0, 0 at first).
    void SetWindowOrigin(Point origin) { state.windowOrigin = origin; }
    Point GetWindowOrigin() const { return state.windowOrigin; }
    // Narrows the clip rectangle (logical coordinates).
    void IntersectClipRect(const Rect& r);
    // The clip rectangle in logical coordinates (within the clip region's
    // bounds while one is selected).
    Rect GetClipBox() const;
    // Besides the clip rectangle, drawing keeps to the region's pixels (device
    // coordinates, as the region holds them when selected); null takes it away.
    // Saved and restored with the rest of the state.
    void SelectClipRgn(const Region* region);
    bool HasClipRegion() const { return state.clipRegion != nullptr; }

    // Saves the state and answers its level; RestoreDC(-1) restores the last saved.
    int SaveDC();
    bool RestoreDC(int level);

    Color SetTextColor(Color c);
    Color SetBkColor(Color c);
    Color GetTextColor() const { return state.textColor; }
    Color GetBkColor() const { return state.bkColor; }
    BkMode SetBkMode(BkMode m);
    DrawMode SetDrawMode(DrawMode m);
    // Answers the font selected before.
    LogFont SelectFont(const LogFont& f);
    const LogFont& GetFont() const { return state.font; }
    void SelectPen(const Pen& p) { state.pen = p; }
    void SelectBrush(const Brush& b) { state.brush = b; }
    const Pen& GetPen() const { return state.pen; }
    const Brush& GetBrush() const { return state.brush; }

    void SetPixel(std::int32_t x, std::int32_t y, Color c);
    Color GetPixel(std::int32_t x, std::int32_t y) const;

    // While a path is open, MoveTo starts a figure of the path.
    void MoveTo(std::int32_t x, std::int32_t y);
    // Draws with the pen to the point, not drawing the end pixel, and moves
    // there; a wide pen's stroke has round ends. In an open path the point is
    // added to the figure instead.
    void LineTo(std::int32_t x, std::int32_t y);
    // Lines through the points with the pen, the current position unchanged:
    // one-pixel segments each without its end pixel, or one stroke with round
    // joins and a dash pattern carried on across the vertices. In an open path
    // the points become a new figure instead.
    void Polyline(std::span<const Point> points);

    // Paths: between BeginPath and EndPath the line operations above record
    // figures instead of drawing. PathToRegion turns the ended path into the
    // region of its closed figures (even-odd, device coordinates) and discards
    // it; nothing when no path has been ended.
    void BeginPath();
    void EndPath();
    std::optional<Region> PathToRegion();
    // The region's pixels (device coordinates) in the colour, clipped.
    void FillRgn(const Region& region, Color c);

    void FillRect(const Rect& r, Color c);
    // A one-pixel frame inside the rectangle.
    void FrameRect(const Rect& r, Color c);
    // Outline with the pen, inside with the brush.
    void Rectangle(const Rect& r);
    void Ellipse(const Rect& r);
    // A filled polygon (even-odd rule) outlined with the pen.
    void Polygon(const std::vector<Point>& points);
    void Draw3dRect(const Rect& r, Color topLeft, Color bottomRight);
    // Draws the edges and, with BF_ADJUST, shrinks the rectangle to the inside.
    void DrawEdge(Rect& r, std::uint32_t edge, std::uint32_t flags);

    // Copies a w x h block of the source at (sx, sy) to (x, y), clipped to the
    // source, the clip rectangle and the target. From a monochrome source onto a
    // colour target, black pixels take this context's text colour and white ones
    // its background colour; from a colour source onto a monochrome target, the
    // pixels of the source context's background colour become white and all
    // others black. An image as the source stands in a fresh memory context
    // (background white); the source context's (sx, sy) are its logical
    // coordinates. False when the source or the target has no pixels.
    bool BitBlt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const Image& source, std::int32_t sx,
                std::int32_t sy, RasterOp op);
    bool BitBlt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const DeviceContext& source,
                std::int32_t sx, std::int32_t sy, RasterOp op);
    // Nearest-pixel scaling of a source rectangle onto a logical rectangle.
    void StretchBlt(const Rect& to, const Image& source, const Rect& from);
    // As StretchBlt, leaving the target as it was under source pixels of the key colour.
    void TransparentBlt(const Rect& to, const Image& source, const Rect& from, Color key);

    // Text with the selected font and text colour, through the program's text
    // engine; on a monochrome surface without anti-aliasing.
    std::int32_t DrawText(const std::string& text, Rect& r, std::uint32_t format);
    // One line at the point as the text alignment places it, with the
    // character extra added after each character (DrawText lays out without it).
    void TextOut(std::int32_t x, std::int32_t y, const std::string& text);
    // The line's size, the character extra included.
    Size GetTextExtent(const std::string& text);
    // Answer the previous values.
    std::uint32_t SetTextAlign(std::uint32_t align);
    std::uint32_t GetTextAlign() const { return state.textAlign; }
    std::int32_t SetTextCharacterExtra(std::int32_t extra);
    std::int32_t GetTextCharacterExtra() const { return state.charExtra; }

private:
    // A clip region as its runs, row by row within the surface.
    struct ClipRuns {
        Rect bounds;
        std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> rows; // from bounds.top
        bool Contains(std::int32_t x, std::int32_t y) const;
    };
    struct State {
        std::shared_ptr<const ClipRuns> clipRegion;
        Point origin;
        Point windowOrigin;
        Rect clip;
        bool clipNarrowed = false;
        Color textColor = 0;
        Color bkColor = 0x00FFFFFF;
        BkMode bkMode = BkMode::Opaque;
        DrawMode drawMode = DrawMode::CopyPen;
        LogFont font;
        Pen pen;
        Brush brush;
        Point position;
        std::uint32_t textAlign = TA_LEFT | TA_TOP;
        std::int32_t charExtra = 0;
    };
    struct Path {
        bool open = false;
        bool ended = false;
        std::vector<std::vector<Point>> figures; // device coordinates
    };

    bool Transfer(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const DrawSurface& source,
                  std::int32_t sx, std::int32_t sy, Color sourceBk, RasterOp op);
    // The target when it is a colour image, which takes words as they are.
    // None while a clip region is selected: then every write goes pixel by pixel.
    Image* ColourImage() const
    {
        return !state.clipRegion && surface.image && surface.image->Depth() != 1 ? surface.image : nullptr;
    }
    // Inside the clip region, or no region.
    bool InClipRegion(std::int32_t x, std::int32_t y) const
    {
        return !state.clipRegion || state.clipRegion->Contains(x, y);
    }
    // Device coordinates, unclipped; writes are narrowed to the target's depth.
    std::uint32_t ReadDevice(std::int32_t x, std::int32_t y) const;
    void WriteDevice(std::int32_t x, std::int32_t y, std::uint32_t word);
    // Runs an image operation on the device area: on the target itself when it
    // is a colour image, else on a copy of the area written back narrowed. The
    // operation gets the image and the device point that its (0, 0) stands for.
    template <typename Draw>
    void ThroughImage(const Rect& area, Draw draw);
    // Text onto an image whose (0, 0) stands for the device point `at`.
    std::int32_t DrawTextOn(Image& image, Point at, const std::string& text, Rect& r, std::uint32_t format);
    void Plot(std::int32_t x, std::int32_t y, Color c);    // device coordinates, clipped
    void FillDevice(Rect r, Color c);                       // device coordinates, clipped
    // The pixels [left, right) of device row y, clipped; straight into the
    // bits of a monochrome section.
    void FillRun(std::int32_t y, std::int32_t left, std::int32_t right, Color c);
    // The stroke of a wide or user-styled pen through device points.
    void Stroke(std::span<const Point> device);
    bool IsStroked() const;
    // The selected font as this surface draws it.
    LogFont DrawingFont() const;
    // Logical to device coordinates: add the shift.
    Point Shift() const { return {state.origin.x - state.windowOrigin.x, state.origin.y - state.windowOrigin.y}; }
    Rect ToDevice(const Rect& r) const { return r.Offset(Shift().x, Shift().y); }

    DrawSurface surface;
    Window* window = nullptr;
    State state;
    std::vector<State> saved;
    Path path;
};

} // namespace platform
