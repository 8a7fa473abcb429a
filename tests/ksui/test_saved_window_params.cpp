#include "ksui/frame/KSSavedWindowParams.h"

#include <gtest/gtest.h>

TEST(KSSavedWindowParamSet, StartsEmpty)
{
    KSSavedWindowParamSet set;
    EXPECT_EQ(set.GetCount(), 0u);
    EXPECT_EQ(set.Find(1991), nullptr);
    set.Create();
    EXPECT_EQ(set.GetCount(), 0u);
}
