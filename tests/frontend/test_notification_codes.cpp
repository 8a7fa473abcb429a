/*
 * Checks that six notification codes run without a gap from 6000 and that later allocations go on
 * above them.
 */
#include "frontend/FGNotificationCodes.h"
#include "ksui/frame/KSNotification.h"

#include <gtest/gtest.h>

TEST(NotificationCodes, TheLibraryTakesItsTwoThenTheFrontEndItsFour)
{
    EXPECT_EQ(kKSNotify_LeftClickTriggered, 6000);
    EXPECT_EQ(kKSNotify_RightClickTriggered, 6001);
    EXPECT_EQ(kFGNotify_FacingChanged, 6002);
    EXPECT_EQ(kFGNotify_GameSpeedRequest, 6003);
    EXPECT_EQ(kFGNotify_FrontageDepthChanged, 6004);
    EXPECT_EQ(kFGNotify_TaskTimingChanged, 6005);
    // Only a lower bound, as earlier allocations in this process may have moved it on.
    int next = KSAllocateNotificationCode();
    EXPECT_GE(next, 6006);
    EXPECT_EQ(KSAllocateNotificationCode(), next + 1);
}
