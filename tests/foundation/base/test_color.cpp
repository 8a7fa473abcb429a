/*
 * Checks that a colour packs its channels into one word, red lowest and blue highest, and that
 * each channel is stored as a 16-bit word.
 */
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
    // 32896 is 0x8080, so green keeps 0x80, while 0x01FF leaves only 0x01 for blue.
    EXPECT_EQ(wide.GetColor(), 0x0180FFu);
    EXPECT_EQ(ZRColor(0x12345678u).GetColor(), 0x345678u);
    ZRColor copy;
    copy = wide;
    EXPECT_TRUE(copy == wide);
    EXPECT_FALSE(copy != wide);
    EXPECT_TRUE(copy != c);
}

#include <vector>

#include "support/PodArchiveSupport.h"

TEST(ZRColor, StoredAsThreeWideChannels)
{
    ZRColor c(0x0080FFu); // red 255, green 128, blue 0
    const std::vector<uint8_t> bytes = podtest::StoreBytes(c);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xFF, 0xFF, 0x80, 0x80, 0x00, 0x00}));
    ZRColor read(0x123456u);
    EXPECT_EQ(podtest::LoadBytes(read, bytes), 0u);
    EXPECT_EQ(read, c);
    // a channel reads back from the high byte of its word
    ZRColor wide;
    // Low byte first, the words are 0x017F, 0x00FF and 0x8000, so red is 0x01, green 0x00 and blue
    // 0x80.
    podtest::LoadBytes(wide, {0x7F, 0x01, 0xFF, 0x00, 0x00, 0x80});
    EXPECT_EQ(wide.GetColor(), 0x800001u & 0xFFFFFFu);
}
