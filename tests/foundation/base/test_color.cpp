#include "foundation/base/ZRColor.h"

#include <gtest/gtest.h>

TEST(ZRColor, WordLayoutAndConstructors)
{
    EXPECT_EQ(ZRColor().GetColor(), 0u);
    const ZRColor c(0x0000FF80u);
    EXPECT_EQ(c.GetRed(), 0x80);
    EXPECT_EQ(c.GetGreen(), 0xFF);
    EXPECT_EQ(c.GetBlue(), 0x00);
    // Wide channels keep their high byte.
    const ZRColor wide(uint16_t(65535), uint16_t(32896), uint16_t(0x01FF));
    EXPECT_EQ(wide.GetColor(), 0x0180FFu);
    EXPECT_EQ(ZRColor(0x12345678u).GetColor(), 0x345678u);
    ZRColor copy;
    copy = wide;
    EXPECT_TRUE(copy == wide);
    EXPECT_FALSE(copy != wide);
    EXPECT_TRUE(copy != c);
}
