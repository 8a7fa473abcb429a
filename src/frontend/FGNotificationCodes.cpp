#include "frontend/FGNotificationCodes.h"

#include "ksui/frame/KSNotification.h"

// One unit, so they are drawn in this order: angle, game speed, frontage and depth, timing.
const int kFGNotify_FacingChanged = KSAllocateNotificationCode();
const int kFGNotify_GameSpeedRequest = KSAllocateNotificationCode();
const int kFGNotify_FrontageDepthChanged = KSAllocateNotificationCode();
const int kFGNotify_TaskTimingChanged = KSAllocateNotificationCode();
