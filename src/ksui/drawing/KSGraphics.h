#pragma once
// The library's drawing helpers and the shared pictures they draw from. All
// drawing goes to a device context whose origin the caller has put at the
// top-left of the control being drawn; pictures aligned to the window take the
// viewport origin as the window position of that point.
#include "platform/geom.h"

#include <cstdint>

namespace platform {
class DeviceContext;
class Image;
} // namespace platform

// Parts of a scroll bar along its length.
enum KSScrollBarPart : int {
    kKSScrollBar_None = 0,
    kKSScrollBar_Thumb = 1,
    kKSScrollBar_PageBack = 2,
    kKSScrollBar_PageForward = 3,
    kKSScrollBar_ArrowBack = 4,
    kKSScrollBar_ArrowForward = 5,
};

// What a thumb drag remembers from its press.
struct KSScrollDragState {
    int length = 0;     // of the bar
    int value = 0;      // less the minimum
    int range = 0;      // maximum - minimum
    int page = 0;
    int pressedAt = 0;  // the pointer's coordinate along the bar
};

class KSGraphics {
public:
    virtual ~KSGraphics();

    // Loads the shared set once; the drawing helpers call it.
    static void LoadGUIGraphics();
    // Frees the masked start-window buttons; the rest stays loaded.
    static void ReleaseGUIGraphics();
    static void SetGraphicsPath(const char* path);
    static const char* GetGraphicsPath();
    static void StoreGameResolution(int width, int height);
    static int GetGameWidth();
    static int GetGameHeight();

    // The top-left `size` of the bitmap to `at`.
    static void KSDrawBitmap(platform::DeviceContext* dc, const platform::Image* bitmap, platform::Point at,
                             platform::Size size);
    static void DrawWindowBackground(platform::DeviceContext* dc, platform::Rect r);
    // The whole main-menu picture stretched into r.
    static void DrawMainMenu(platform::DeviceContext* dc, platform::Rect r);
    // From the start-window button sheet, magenta transparent, stretched when the sizes differ.
    static void DrawButtons(platform::DeviceContext* dc, platform::Rect target, platform::Rect source);
    static void DrawKnobs(platform::DeviceContext* dc, platform::Rect target, int frame);
    static void DrawSubKnob(platform::DeviceContext* dc, platform::Rect target, int frame);

    static void Slider_Draw(platform::DeviceContext* dc, platform::Point at, int width, int notchCount,
                            int selectedNotch, bool enabled);
    static int Slider_FindClosestNotch(int width, int notchCount, int x);
    static int Slider_GetNotchPosition(int width, int notchCount, int notch);

    // Along the track, which starts 14 pixels after the bar's start. A range of 0
    // gives the least thumb, 16 long at offset 0.
    static void ScrollBar_GetThumb(int length, int value, int range, int page, int& offset, int& thumbLength);
    static KSScrollBarPart ScrollBar_HitTest(int length, int value, int range, int page, int c);
    static KSScrollDragState ScrollBar_BeginDrag(int length, int value, int range, int page, int c);
    // The value (less the minimum) for the pointer at c.
    static int ScrollBar_DragTo(const KSScrollDragState& drag, int c);
    static int ScrollBar_ValueFromThumb(int length, int thumbOffset, int range, int page);
    static void ScrollBar_DrawVertical(platform::DeviceContext* dc, platform::Rect bar, int thumbOffset,
                                       int thumbLength);
    static void ScrollBar_DrawHorizontal(platform::DeviceContext* dc, platform::Rect bar, int thumbOffset,
                                         int thumbLength);

    // The frame and caption bar of the non-client flags, into a rect whose left and top are 0.
    static void DrawNonClient(platform::DeviceContext* dc, platform::Rect r, std::uint32_t flags, const char* text);
    static void AdjustClientRect(platform::Rect& r, std::uint32_t flags);
    // 0 outside or in the client area, else 1, 2 or 4.
    static int HitTestNonClient(platform::Rect r, std::uint32_t flags, platform::Point p);
    static void DrawCaptionBackground(platform::DeviceContext* dc, platform::Rect r);
    static void DrawPanelBackground(platform::DeviceContext* dc, platform::Rect r);
    static void DrawButtonFace(platform::DeviceContext* dc, platform::Rect r);
    static void DrawButtonFacePressed(platform::DeviceContext* dc, platform::Rect r);
    // Colour codes: 0 the empty bar, 1 to 7 the colours.
    static void DrawPercentageBar(platform::DeviceContext* dc, platform::Rect r, int valueCode, int percentage,
                                  int startCode, int startPercentage);
    // States: 0 unchecked, 1 checked, 2 pressed, 3 disabled.
    static void DrawCheckBox(platform::DeviceContext* dc, platform::Rect r, const char* text, int state);
    static void DrawActiveTab(platform::DeviceContext* dc, platform::Rect r, const char* label);
    static void DrawTab(platform::DeviceContext* dc, platform::Rect r, const char* label);
    static int GetTabWidth(platform::DeviceContext* dc, const char* label);
    // Without a caption (null) the frame has no gap.
    static void DrawGroupFrame(platform::DeviceContext* dc, platform::Rect r, const char* caption);
    static bool IsOnGroupFrame(platform::Rect r, platform::Point p);
};
