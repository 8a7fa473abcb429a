#pragma once
// Notification codes that the library hands out at run time.

// The next code of the library-wide counter (6000 first); codes are never reused.
int KSAllocateNotificationCode();

// Taken when the library is loaded, in this order: 6000 and 6001.
extern const int kKSNotify_LeftClickTriggered;
extern const int kKSNotify_RightClickTriggered;
