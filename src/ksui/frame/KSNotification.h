#pragma once
// Notifications of the control library: an integer code passed with the sending
// control up the chain of containers. Fixed codes, and codes that the library
// and the program hand out at run time; the key values and wheel directions
// that controls receive.

// Fixed codes, by sender.
constexpr int kKSNotify_GraphSeriesSelected = 0;
constexpr int kKSNotify_Command = 1001;
constexpr int kKSNotify_ButtonTriggered = 1101;
constexpr int kKSNotify_VerticalScroll = 1201;
constexpr int kKSNotify_HorizontalScroll = 1251;
constexpr int kKSNotify_RadioButtonClicked = 1301;
constexpr int kKSNotify_ComboOptionChanged = 1401;
constexpr int kKSNotify_CheckBoxToggled = 1501;
constexpr int kKSNotify_ListItemSelected = 1601;
constexpr int kKSNotify_ListItemDoubleClicked = 1602;
constexpr int kKSNotify_TextChanged = 1701;
constexpr int kKSNotify_TextEnter = 1702;
constexpr int kKSNotify_TextTab = 1703;
constexpr int kKSNotify_SliderNotchChanged = 1801;

// The next code of the library-wide counter (6000 first); codes are never reused.
int KSAllocateNotificationCode();

// Taken when the library is loaded, in this order: 6000 and 6001.
extern const int kKSNotify_LeftClickTriggered;
extern const int kKSNotify_RightClickTriggered;

// What KSControl::OnKey receives besides characters 0 to 255.
enum KSKeyCode : int {
    kKSKey_Left = 256,
    kKSKey_Right = 257,
    kKSKey_Backspace = 258,
    kKSKey_Delete = 259,
    kKSKey_Home = 260,
    kKSKey_End = 261,
    kKSKey_Tab = 262,
    kKSKey_Other = 0xFFFF, // never acted on
};

enum MouseWheelDirectionType : int {
    kMouseWheelAway = 0,    // a positive or zero delta
    kMouseWheelTowards = 1, // a negative delta
};
