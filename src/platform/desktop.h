#pragma once
// The desktop of the program's windows: their creation and destruction with
// the messages that go with them, places on the screen and show states,
// painting into one back buffer per window (composited in z-order into one
// desktop image), mouse capture, leave tracking, keyboard focus and cursors,
// and the input that a back end delivers at screen points. Everything here
// belongs to the user-interface thread.
#include "platform/dc.h"
#include "platform/image.h"
#include "platform/resources.h"
#include "platform/window.h"

#include <cstdint>
#include <string>

namespace platform {

// What WM_NCCREATE and WM_CREATE carry in lParam.
struct CreateStruct {
    void* params = nullptr;
    Window* parent = nullptr;
    Window* owner = nullptr;
    int id = 0;
    Rect rect; // the parent's client coordinates (screen for a top-level window)
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::string text;
    std::string className;
};

// Answers of WM_NCHITTEST.
// HTTRANSPARENT passes the point on to the parent.
constexpr LResult HTTRANSPARENT = -1;
constexpr LResult HTNOWHERE = 0;
constexpr LResult HTCLIENT = 1;
constexpr LResult HTCAPTION = 2;
constexpr LResult HTMINBUTTON = 8;
constexpr LResult HTMAXBUTTON = 9;
constexpr LResult HTLEFT = 10;
constexpr LResult HTRIGHT = 11;
constexpr LResult HTTOP = 12;
constexpr LResult HTTOPLEFT = 13;
constexpr LResult HTTOPRIGHT = 14;
constexpr LResult HTBOTTOM = 15;
constexpr LResult HTBOTTOMLEFT = 16;
constexpr LResult HTBOTTOMRIGHT = 17;
constexpr LResult HTBORDER = 18;
constexpr LResult HTCLOSE = 20;

// The edge of a WM_SIZING drag (wParam); a window hit at an edge or corner
// (HTLEFT to HTBOTTOMRIGHT) is sized by dragging there.
constexpr int WMSZ_LEFT = 1;
constexpr int WMSZ_RIGHT = 2;
constexpr int WMSZ_TOP = 3;
constexpr int WMSZ_TOPLEFT = 4;
constexpr int WMSZ_TOPRIGHT = 5;
constexpr int WMSZ_BOTTOM = 6;
constexpr int WMSZ_BOTTOMLEFT = 7;
constexpr int WMSZ_BOTTOMRIGHT = 8;

// Gives the window its class's look: style, text, id, parent (or owner) and
// place, then sends WM_NCCREATE (0 refuses the window), WM_NCCALCSIZE and
// WM_CREATE (-1 refuses it) and shows it when the style has WS_VISIBLE. False,
// and the window not created, when it is created already or was refused.
bool CreateWindowEx(Window& window, std::uint32_t exStyle, const std::string& text, std::uint32_t style,
                    const Rect& rect, Window* parent, int id, void* params = nullptr, Window* owner = nullptr);
// WM_DESTROY to the window and then its children, WM_NCDESTROY to the children
// and last to the window, which nothing touches afterwards (it may delete
// itself there). False when it was not created.
bool DestroyWindow(Window& window);

// The primary screen (1024 x 768 unless set).
Size GetScreenSize();
// How far the pointer moves with a button held before it counts as a drag (4 x 4).
Size GetDragSize();
void SetScreenSize(Size size);

Rect GetWindowRect(const Window& window); // screen coordinates
Rect GetClientRect(const Window& window); // (0, 0, width, height): the whole window is client area
Point ClientToScreen(const Window& window, Point p);
Point ScreenToClient(const Window& window, Point p);

struct WindowPlacement {
    ShowState show = ShowState::Hidden;
    Rect normal; // the parent's client coordinates
};
WindowPlacement GetWindowPlacement(const Window& window);
// Moves and sizes the window (the parent's client coordinates); a new size sends
// WM_SIZE, gives the window a new buffer and paints its frame and all of it again.
bool MoveWindow(Window& window, const Rect& rect, bool repaint);
void ShowWindow(Window& window, ShowState state);
// Shown (not hidden or minimised) and so is every window it lies in.
bool IsWindowVisible(const Window& window);
// Topmost among its siblings (top-level windows with WS_EX_TOPMOST stay above the others).
void BringWindowToTop(Window& window);
// The top-level windows, topmost first.
std::vector<Window*> GetTopLevelWindows();

// ---- painting ----
// Adds to the update region (null: the whole client area) and posts WM_PAINT
// when none is waiting; erase asks for WM_ERASEBKGND at the next paint.
void InvalidateRect(Window& window, const Rect* rect, bool erase);
// Where nobody sees the windows (a program that plays itself without a
// display), their client areas are not painted: InvalidateRect and
// UpdateWindow do nothing. Frames still are, as they set up the controls.
void SetClientPaintingSkipped(bool skipped);
bool IsClientPaintingSkipped();
Rect GetUpdateRect(const Window& window);
// Paints the frame (WM_NCPAINT) now.
void RedrawFrame(Window& window);
// Paints at once (WM_ERASEBKGND when asked, WM_PAINT) when the update region is not empty.
void UpdateWindow(Window& window);

struct PaintStruct {
    Rect paint; // the update region's bounds, client coordinates
    bool erase = false;
};
// The device context over the window's buffer clipped to the update region,
// which becomes valid.
DeviceContext BeginPaint(Window& window, PaintStruct& paint);
void EndPaint(Window& window, const PaintStruct& paint);
// The whole window's buffer, for drawing outside WM_PAINT.
DeviceContext GetWindowDC(Window& window);
const Image* GetWindowBuffer(const Window& window);
// Every visible window's buffer in z-order over the background, children inside their parents.
Image ComposeDesktop(Color background = RGB(0, 64, 64));
bool SaveDesktopPng(const std::string& path);

// Pictures shown above every window (the message boxes and the working window
// of the headless display), centred on the screen, in the order shown.
void ShowOverlay(const void* key, const Image* picture);
void HideOverlay(const void* key);
// True once after anything that changes what the desktop shows.
bool TakeDesktopChanged();

// The SDL back end: one borderless SDL window of the screen's size shows the
// desktop, and its mouse, keyboard and text events become the injected input
// below (text converted to Windows-1252). False when SDL video cannot start.
bool ShowDesktopOnSdl();
// A program's desktop on the whole screen: when a display is set and dialogs
// go to SDL, the screen's size, SDL's events and the SDL window. False leaves
// the program headless.
bool ShowDesktopOnScreen();
void HideDesktopOnSdl();
// The SDL window's id while the desktop is on SDL, else 0.
std::uint32_t SdlDesktopWindowId();
// Composes and presents the desktop when it changed; the SDL event loop calls it.
void PresentSdlDesktop();
// The SDL window's icon, as the screen's window list shows it: the icon's
// picture, clear where its mask is white; kept for a window made later. 0: SDL's own.
void SetSdlDesktopIcon(IconHandle icon);

// ---- input state ----
void SetCapture(Window& window);
// Sends WM_CAPTURECHANGED to the window that had the capture.
void ReleaseCapture();
Window* GetCapture();
// The window receives WM_MOUSELEAVE once the pointer is no longer over it.
void TrackMouseLeave(Window& window);
void SetFocus(Window* window);
Window* GetFocus();
Point GetCursorPos();
// Held keys as the injected input left them; Ctrl is vk::Control.
bool IsKeyDown(std::uint16_t virtualKey);
// Whether a lock key (vk::Capital, vk::NumLock, vk::Scroll) is on: each press
// of it turns it on or off; all are off at the start.
bool IsKeyToggled(std::uint16_t virtualKey);
// The system metrics' double-click rectangle: how far a pointer may move
// between two clicks of one double click (4 x 4 unless set).
Size GetDoubleClickSize();
void SetDoubleClickSize(Size size);

// Cursors: the system arrow, and those of the resource search by id.
CursorHandle StandardArrowCursor();
// 0 when no module has the cursor; the same id gives the same handle.
CursorHandle LoadCursor(std::int32_t id);
// Answers the cursor shown before.
CursorHandle SetCursor(CursorHandle cursor);
CursorHandle GetCurrentCursor();
// The picture of a loaded cursor; null for the system arrow and unknown handles.
const LoadedCursor* GetCursorPicture(CursorHandle cursor);

// ---- input at screen points, as a back end delivers it ----
// X1 is the back button and X2 the forward button.
enum class MouseButton { Left, Right, X1, X2 };
// The deepest visible window at the point, topmost first; null over the bare desktop.
Window* WindowFromPoint(Point screen);
// Each posts the messages that Win32 would: hit test and cursor first, then the
// client message to the window under the pointer or to the one holding the
// capture. A left button down on a caption drags the window until it goes up.
void InjectMouseMove(Point screen);
void InjectMouseButton(MouseButton button, bool down, Point screen);
// delta: 120 a notch away from the user, -120 towards.
void InjectMouseWheel(Point screen, int delta);
// To the focus window (else the topmost top-level window).
void InjectKey(std::uint16_t virtualKey, bool down);
void InjectChar(std::uint8_t character);

} // namespace platform
