#pragma once
// Messages, the per-thread queue and its loop: peek, get, translate
// accelerators, dispatch; thread messages; the input back ends.
#include "platform/window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

namespace msg {
constexpr std::uint32_t Null = 0x0000;
constexpr std::uint32_t Create = 0x0001;
constexpr std::uint32_t Destroy = 0x0002;
constexpr std::uint32_t Move = 0x0003;
constexpr std::uint32_t Size = 0x0005;
constexpr std::uint32_t Activate = 0x0006;
constexpr std::uint32_t SetFocus = 0x0007;
constexpr std::uint32_t KillFocus = 0x0008;
constexpr std::uint32_t Paint = 0x000F;
constexpr std::uint32_t SetText = 0x000C;       // lParam a const std::string*
constexpr std::uint32_t GetText = 0x000D;       // lParam a std::string* to fill
constexpr std::uint32_t Close = 0x0010;
constexpr std::uint32_t Quit = 0x0012;
constexpr std::uint32_t EraseBkgnd = 0x0014;
constexpr std::uint32_t ShowWindow = 0x0018;
constexpr std::uint32_t SetCursor = 0x0020;   // wParam the window under the pointer, lParam hit code | message << 16
constexpr std::uint32_t MouseActivate = 0x0021; // sent up from the window under a pressed button; wParam its top-level window, lParam hit code | message << 16
constexpr std::uint32_t DrawItem = 0x002B;      // wParam the control id, lParam a DrawItemStruct*
constexpr std::uint32_t MeasureItem = 0x002C;   // wParam the control id, lParam a MeasureItemStruct*
constexpr std::uint32_t SetFont = 0x0030;     // wParam a FontHandle, lParam redraw
constexpr std::uint32_t GetFont = 0x0031;
constexpr std::uint32_t QueryDragIcon = 0x0037; // answers the IconHandle shown while a minimised window is dragged
constexpr std::uint32_t GetIcon = 0x007F;     // wParam 1 big, 0 small; answers the IconHandle
constexpr std::uint32_t SetIcon = 0x0080;     // wParam 1 big, 0 small, lParam the IconHandle; answers the one before
constexpr std::uint32_t NcCreate = 0x0081;    // lParam a CreateStruct*
constexpr std::uint32_t NcDestroy = 0x0082;
constexpr std::uint32_t NcCalcSize = 0x0083;
constexpr std::uint32_t NcHitTest = 0x0084;   // lParam the screen point
constexpr std::uint32_t NcPaint = 0x0085;
constexpr std::uint32_t NcActivate = 0x0086;
constexpr std::uint32_t GetDlgCode = 0x0087;
constexpr std::uint32_t KeyDown = 0x0100;
constexpr std::uint32_t KeyUp = 0x0101;
constexpr std::uint32_t Char = 0x0102;
constexpr std::uint32_t SysKeyDown = 0x0104;
constexpr std::uint32_t SysKeyUp = 0x0105;
constexpr std::uint32_t InitDialog = 0x0110;
constexpr std::uint32_t Command = 0x0111;
constexpr std::uint32_t Timer = 0x0113;
constexpr std::uint32_t SysCommand = 0x0112; // wParam a system command (sc::), its low four bits free
constexpr std::uint32_t NcMouseMove = 0x00A0;
constexpr std::uint32_t NcLButtonDown = 0x00A1; // wParam the hit code, lParam the screen point
constexpr std::uint32_t NcLButtonUp = 0x00A2;
constexpr std::uint32_t MouseMove = 0x0200;
constexpr std::uint32_t LButtonDown = 0x0201;
constexpr std::uint32_t LButtonUp = 0x0202;
constexpr std::uint32_t LButtonDblClk = 0x0203; // 515
constexpr std::uint32_t RButtonDown = 0x0204;
constexpr std::uint32_t RButtonUp = 0x0205;
constexpr std::uint32_t RButtonDblClk = 0x0206;
constexpr std::uint32_t MouseWheel = 0x020A;   // lParam the screen point, high word of wParam the signed delta
constexpr std::uint32_t XButtonDown = 0x020B;  // high word of wParam XBUTTON1 (back) or XBUTTON2 (forward)
constexpr std::uint32_t XButtonUp = 0x020C;
constexpr std::uint32_t Sizing = 0x0214;       // wParam the WMSZ_ edge, lParam a Rect* (parent coordinates) to adjust
constexpr std::uint32_t MdiActivate = 0x0222;  // wParam the child frame losing activation, lParam the one gaining it (handles, 0: none)
constexpr std::uint32_t CaptureChanged = 0x0215; // lParam the window taking the capture
constexpr std::uint32_t MouseLeave = 0x02A3;
// To a frame from its bars: wParam the command whose prompt the status bar shows, 0 for the idle text.
constexpr std::uint32_t SetMessageString = 0x0362;
constexpr std::uint32_t EmGetSel = 0x00B0;      // wParam and lParam int* for the start and the end
constexpr std::uint32_t EmSetSel = 0x00B1;      // wParam the start, lParam the end (-1: the end of the text)
constexpr std::uint32_t EmReplaceSel = 0x00C2;  // lParam a const std::string*
// A control about to paint asks its parent for its colours: wParam the
// control's DeviceContext*, whose text and background colours the parent may
// set, lParam the control; the answer a const Brush* to fill with (0: as usual).
constexpr std::uint32_t CtlColorEdit = 0x0133;
constexpr std::uint32_t CtlColorListBox = 0x0134;
constexpr std::uint32_t CtlColorBtn = 0x0135;
constexpr std::uint32_t CtlColorStatic = 0x0138;
constexpr std::uint32_t CbAddString = 0x0143;   // lParam a const std::string*; answers the index
constexpr std::uint32_t CbDeleteString = 0x0144;
constexpr std::uint32_t BmGetCheck = 0x00F0;
constexpr std::uint32_t BmSetCheck = 0x00F1;    // wParam BST_CHECKED or BST_UNCHECKED
constexpr std::uint32_t CbGetCount = 0x0146;
constexpr std::uint32_t CbGetCurSel = 0x0147;
constexpr std::uint32_t CbGetLbText = 0x0148;  // lParam a std::string* to fill
constexpr std::uint32_t CbInsertString = 0x014A;
constexpr std::uint32_t CbResetContent = 0x014B;
constexpr std::uint32_t CbSetCurSel = 0x014E;
constexpr std::uint32_t CbShowDropDown = 0x014F;
constexpr std::uint32_t CbSetItemHeight = 0x0153; // wParam the row (-1: the selection field), lParam the height
constexpr std::uint32_t CbGetItemHeight = 0x0154;
constexpr std::uint32_t CbGetDroppedState = 0x0157;
constexpr std::uint32_t StmSetImage = 0x0172;   // wParam IMAGE_BITMAP, lParam an Image*; answers the one before
constexpr std::uint32_t StmGetImage = 0x0173;
constexpr std::uint32_t DropFiles = 0x0233;     // wParam a DropHandle (drop_files.h)
constexpr std::uint32_t Cut = 0x0300;
constexpr std::uint32_t Copy = 0x0301;
constexpr std::uint32_t Paste = 0x0302;
constexpr std::uint32_t User = 0x0400;          // first private message of a window class
// A message that a control sends its parent, offered to the control itself
// first as Reflect + the message.
constexpr std::uint32_t Reflect = 0x2000;
constexpr std::uint32_t App = 0x8000;           // first private message of the program
} // namespace msg

// The system menu's commands, as msg::SysCommand carries them.
namespace sc {
constexpr std::uint32_t Move = 0xF010, Minimize = 0xF020, Maximize = 0xF030, Close = 0xF060, Restore = 0xF120;
// The command without the low four bits, which the system uses for itself.
inline std::uint32_t Of(WParam wParam) { return static_cast<std::uint32_t>(wParam) & 0xFFF0; }
} // namespace sc

// The extra mouse buttons, in the high word of wParam of XButtonDown and XButtonUp.
constexpr int XBUTTON1 = 1;
constexpr int XBUTTON2 = 2;

// Modifier keys held when an input message was made.
enum KeyStateBits : std::uint32_t { KeyShift = 1, KeyControl = 2, KeyAlt = 4 };

// Virtual key codes used by the accelerator tables and the key messages.
namespace vk {
constexpr std::uint16_t Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11,
                        Menu = 0x12, Pause = 0x13, Escape = 0x1B, Space = 0x20, Prior = 0x21,
                        Next = 0x22, End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27,
                        Down = 0x28, Insert = 0x2D, Delete = 0x2E, F1 = 0x70, F4 = 0x73, Add = 0x6B,
                        Subtract = 0x6D, Apps = 0x5D;
// The lock keys.
constexpr std::uint16_t Capital = 0x14, NumLock = 0x90, Scroll = 0x91;
// The punctuation keys of a US layout.
constexpr std::uint16_t OemPlus = 0xBB, OemComma = 0xBC, OemMinus = 0xBD, OemPeriod = 0xBE, OemTilde = 0xC0,
                        OemBackslash = 0xDC;
} // namespace vk

inline LParam MakeLParam(int low, int high)
{
    return static_cast<LParam>(static_cast<std::uint32_t>((static_cast<std::uint32_t>(low) & 0xFFFF) |
                                                          (static_cast<std::uint32_t>(high) << 16)));
}
inline int LowWord(std::uintptr_t v) { return static_cast<int>(v & 0xFFFF); }
inline int HighWord(std::uintptr_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }
// The client point a mouse message carries, its words signed.
inline Point MousePoint(LParam lParam)
{
    const auto v = static_cast<std::uintptr_t>(lParam);
    return {static_cast<std::int16_t>(LowWord(v)), static_cast<std::int16_t>(HighWord(v))};
}

struct Message {
    WindowHandle window = 0; // 0 for a thread message
    std::uint32_t message = msg::Null;
    WParam wParam = 0;
    LParam lParam = 0;
    std::uint32_t time = 0;     // the clock's tick when it was queued
    std::uint32_t keyState = 0; // KeyStateBits of an input message
};

// The calling thread's id; its message queue exists from the first call on.
ThreadId CurrentThreadId();

// Queues a message with no window for a thread; false when that thread has no queue.
bool PostThreadMessage(ThreadId thread, std::uint32_t message, WParam wParam = 0, LParam lParam = 0);
// Queues an input message (key, mouse) for a window's thread as a back end would.
bool PostInput(const Message& message);
// Asks the calling thread's loop to end: get answers false once the queue is empty.
void PostQuitMessage(int exitCode);

// Looks at the next message without waiting; `remove` takes it off the queue.
// Messages sent from other threads are carried out first.
bool PeekMessage(Message& out, bool remove);
// Waits for the next message; false when it is the quit message (wParam holds the code).
bool GetMessage(Message& out);
// Waits until a message is waiting or the timeout (ms on the program's clock) ends.
bool WaitMessage(std::uint32_t timeoutMs);
// Calls the procedure of the message's window; thread messages go nowhere (0).
LResult DispatchMessage(const Message& message);

// Wakes every thread waiting in its loop (after the clock has moved).
void WakeAllMessageQueues();

// Thread mouse hooks: before the calling thread dispatches a pointer move
// (client or frame), every hook it installed sees the message and the screen
// point, the newest first; a hook cannot swallow the move.
using MouseHookProc = void (*)(std::uint32_t message, Point screen);
using HookHandle = std::uint32_t; // 0: none
HookHandle SetThreadMouseHook(MouseHookProc proc);
// False when the handle names no hook of the calling thread.
bool UnhookThreadMouseHook(HookHandle hook);
// Runs the calling thread's hooks as the dispatch does (the input back ends
// that have no window under the pointer call it too).
void RunThreadMouseHooks(std::uint32_t message, Point screen);

// What a nested modal loop (a message box, a modal dialog) does between its
// messages, as the main loop does when it is idle: the application sets it, so
// that work queued for the thread by other threads is not held up by a box.
using ModalIdleHook = void (*)();
void SetModalIdleHook(ModalIdleHook hook);
ModalIdleHook GetModalIdleHook();
// Runs the hook when one is set; modal loops call it before they wait.
void RunModalIdleHook();

// Accelerators: a key (a virtual key, or a character) with its modifiers, and the command it sends.
enum AcceleratorFlags : std::uint8_t { AccelVirtKey = 0x01, AccelShift = 0x04, AccelControl = 0x08, AccelAlt = 0x10 };
struct Accelerator {
    std::uint8_t flags;
    std::uint16_t key;
    std::uint16_t command;
};
using AcceleratorTable = std::vector<Accelerator>;

// When the message is a key that the table holds, sends the command message
// (wParam = command | 1 << 16) to the window and answers true.
bool TranslateAccelerator(WindowHandle window, const AcceleratorTable& table, const Message& message);

// A message number of the program's own for a name, in 0xC000 to 0xFFFF: the same
// name (without regard to ASCII letter case) always gives the same number. 0 for
// an empty name or when the range is used up.
std::uint32_t RegisterWindowMessage(const std::string& name);
// The number a name was registered with, or 0.
std::uint32_t FindWindowMessage(const std::string& name);

// The program's accelerator tables by resource number.
void RegisterAcceleratorTable(int id, AcceleratorTable table);
std::shared_ptr<const AcceleratorTable> FindAcceleratorTable(int id);

// An input back end for one thread: it turns native events into input messages
// and lets other threads wake that thread's loop.
class EventSource {
public:
    virtual ~EventSource() = default;
    // Moves the native events already waiting into the thread's queue; does not wait.
    virtual void Poll() = 0;
    // Waits until a native event or a wake-up arrives, or the timeout ends.
    virtual void Wait(std::uint32_t timeoutMs) = 0;
    // Ends a Wait in progress or the next one; callable from any thread.
    virtual void Wake() = 0;
};

constexpr std::uint32_t kWaitForever = 0xFFFFFFFFu;

// Makes the source the calling thread's back end (null: back to the headless
// queue, which waits on its own). The queue keeps the source alive.
void SetEventSource(std::shared_ptr<EventSource> source);

} // namespace platform
