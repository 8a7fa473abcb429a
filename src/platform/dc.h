#pragma once
// A device context over an image: what dialogs, message boxes and the GUI
// library draw with. A logical point p lands on the image at
// p - window origin + viewport origin; every drawing call is clipped to the clip
// rectangle and to the image. No anti-aliasing except in text.
#include "platform/geom.h"
#include "platform/text.h"

#include <cstdint>
#include <vector>

namespace platform {

class Image;
enum class RasterOp;

enum SysColor {
    COLOR_WINDOW = 5,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVECAPTION = 2,
    COLOR_3DFACE = 15,
    COLOR_3DSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_3DHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
};
Color GetSysColor(int index);

enum class PenStyle { Solid, Dot, Null };
struct Pen {
    PenStyle style = PenStyle::Solid;
    std::int32_t width = 0; // 0 and 1 are one pixel
    Color color = 0;
};

enum class BrushStyle { Solid, Null };
struct Brush {
    BrushStyle style = BrushStyle::Solid;
    Color color = 0x00FFFFFF;
};

enum class BkMode { Transparent, Opaque };
enum class DrawMode { CopyPen, XorPen };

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

class DeviceContext {
public:
    explicit DeviceContext(Image& target);

    Image& GetImage() { return image; }

    void SetViewportOrigin(Point origin) { state.origin = origin; }
    Point GetViewportOrigin() const { return state.origin; }
    void OffsetViewportOrigin(std::int32_t dx, std::int32_t dy) { state.origin = {state.origin.x + dx, state.origin.y + dy}; }
    // The logical point that the viewport origin shows (0, 0 at first).
    void SetWindowOrigin(Point origin) { state.windowOrigin = origin; }
    Point GetWindowOrigin() const { return state.windowOrigin; }
    // Narrows the clip rectangle (logical coordinates).
    void IntersectClipRect(const Rect& r);
    // The clip rectangle in logical coordinates.
    Rect GetClipBox() const;

    // Saves the state and answers its level; RestoreDC(-1) restores the last saved.
    int SaveDC();
    bool RestoreDC(int level);

    Color SetTextColor(Color c);
    Color SetBkColor(Color c);
    BkMode SetBkMode(BkMode m);
    DrawMode SetDrawMode(DrawMode m);
    // Answers the font selected before.
    LogFont SelectFont(const LogFont& f);
    const LogFont& GetFont() const { return state.font; }
    void SelectPen(const Pen& p) { state.pen = p; }
    void SelectBrush(const Brush& b) { state.brush = b; }

    void SetPixel(std::int32_t x, std::int32_t y, Color c);
    Color GetPixel(std::int32_t x, std::int32_t y) const;

    void MoveTo(std::int32_t x, std::int32_t y) { state.position = {x, y}; }
    // Draws with the pen to the point, not drawing the end pixel, and moves there.
    void LineTo(std::int32_t x, std::int32_t y);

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

    // Copies a w x h block of the source image at (sx, sy) to (x, y), clipped to
    // the source, the clip rectangle and the image.
    void BitBlt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const Image& source, std::int32_t sx,
                std::int32_t sy, RasterOp op);
    // Nearest-pixel scaling of a source rectangle onto a logical rectangle.
    void StretchBlt(const Rect& to, const Image& source, const Rect& from);
    // As StretchBlt, leaving the target as it was under source pixels of the key colour.
    void TransparentBlt(const Rect& to, const Image& source, const Rect& from, Color key);

    // Text with the selected font and text colour, through the program's text engine.
    std::int32_t DrawText(const std::string& text, Rect& r, std::uint32_t format);
    void TextOut(std::int32_t x, std::int32_t y, const std::string& text);
    Size GetTextExtent(const std::string& text);

private:
    struct State {
        Point origin;
        Point windowOrigin;
        Rect clip;
        Color textColor = 0;
        Color bkColor = 0x00FFFFFF;
        BkMode bkMode = BkMode::Opaque;
        DrawMode drawMode = DrawMode::CopyPen;
        LogFont font;
        Pen pen;
        Brush brush;
        Point position;
    };

    void Plot(std::int32_t x, std::int32_t y, Color c);    // device coordinates, clipped
    void FillDevice(Rect r, Color c);                       // device coordinates, clipped
    void PenDot(std::int32_t x, std::int32_t y);            // device coordinates
    // Logical to device coordinates: add the shift.
    Point Shift() const { return {state.origin.x - state.windowOrigin.x, state.origin.y - state.windowOrigin.y}; }
    Rect ToDevice(const Rect& r) const { return r.Offset(Shift().x, Shift().y); }

    Image& image;
    State state;
    std::vector<State> saved;
};

} // namespace platform
