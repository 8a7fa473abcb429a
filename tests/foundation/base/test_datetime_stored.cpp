/*
 * Checks the exact stored bytes of date-times, durations and colours, and the scaling of a
 * duration by a fixed-point factor. Store writes a value through a write archive into a string
 * stream, and DatetimeStoredLoad feeds such bytes to a read archive, so the two can be chained
 * into a round trip or compared with literal bytes. Words are stored low byte first.
 */
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRColor.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/pod/PodArchive.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Store(CPodStorable& value)
{
    std::ostringstream out;
    CPodStreamWriteArchive archive(out);
    archive.TransferObject(value);
    const std::string s = out.str();
    return Bytes(s.begin(), s.end());
}

// The caller may supply the starting value. One that differs from the expected result shows that
// loading really overwrites it.
template <class T>
T DatetimeStoredLoad(const Bytes& bytes, T value = T())
{
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    CPodStreamReadArchive archive(in);
    archive.TransferObject(value);
    return value;
}

} // namespace

TEST(DateTimeStored, DateTimeIsOneLittleEndianWord)
{
    ZRDateTime t(21038880u); // 0x01410720
    EXPECT_EQ(Store(t), (Bytes{0x20, 0x07, 0x41, 0x01}));
    EXPECT_EQ(DatetimeStoredLoad<ZRDateTime>({0x20, 0x07, 0x41, 0x01}, ZRDateTime(5u)).GetMinutes(), 21038880u);
    ZRDateTime unset;
    EXPECT_EQ(Store(unset), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(DatetimeStoredLoad<ZRDateTime>(Store(unset), ZRDateTime(0u)), unset);
}

TEST(DateTimeStored, DurationIsOneLittleEndianWord)
{
    ZRDuration d(1565); // 0x061D
    EXPECT_EQ(Store(d), (Bytes{0x1D, 0x06, 0x00, 0x00}));
    EXPECT_EQ(DatetimeStoredLoad<ZRDuration>({0x00, 0x00, 0x00, 0x80}).GetMinutes(), 0x80000000u);
    EXPECT_EQ(DatetimeStoredLoad<ZRDuration>(Store(d)), d);
}

TEST(ColorStored, ChannelsAreWidenedToSixteenBits)
{
    ZRColor c(0x000080FFu); // red 255, green 128, blue 0
    EXPECT_EQ(Store(c), (Bytes{0xFF, 0xFF, 0x80, 0x80, 0x00, 0x00}));
    EXPECT_EQ(DatetimeStoredLoad<ZRColor>(Store(c)), c);
    // Loading keeps the high byte of each channel.
    EXPECT_EQ(DatetimeStoredLoad<ZRColor>({0x34, 0x12, 0xFF, 0xAB, 0x99, 0x01}).GetColor(), 0x01AB12u);
    for (uint32_t v = 0; v < 256; v += 17) {
        // The shifts bind tighter than the ors. For v = 17 the channels are red 17, green 238 and
        // blue 8.
        ZRColor x(v | (255 - v) << 8 | (v / 2) << 16);
        EXPECT_EQ(DatetimeStoredLoad<ZRColor>(Store(x)), x) << v;
    }
}

TEST(DurationScale, FixedPointProductRoundsDown)
{
    struct Case {
        uint32_t minutes;
        int32_t raw;
        uint32_t result;
    };
    // Raw 4096 is 1, so the result is minutes * raw / 4096: 100 * 1352 = 135200 gives 33. In the
    // wrapped case -2^31 / 4096 = -2^19, which is 0xFFF80000 as an unsigned count.
    const Case cases[] = {
        {100, 2048, 50},   // 0.5
        {100, 1352, 33},   // 0.33
        {100, 4096, 100},  // 1
        {7, 6144, 10},     // 1.5 x 7 = 10.5
        {0, 9999, 0},
        // the product is kept to 32 bits: 2^20 x 2048 wraps to -2^31
        {1u << 20, 2048, 0xFFF80000u},
    };
    for (const Case& c : cases) {
        const CPodFloat f = CPodFloat::FromRaw(c.raw);
        EXPECT_EQ((ZRDuration(c.minutes) * f).GetMinutes(), c.result) << c.minutes << " " << c.raw;
        ZRDuration d(c.minutes);
        d *= f;
        EXPECT_EQ(d.GetMinutes(), c.result);
        ZRDuration e(c.minutes);
        e.Scale(f);
        EXPECT_EQ(e.GetMinutes(), c.result);
    }
    // 0.33 * 4096 is 1351.68 and has to become raw 1352, since raw 1351 would give 32.
    EXPECT_EQ((ZRDuration(100) * CPodFloat(0.33)).GetMinutes(), 33u);
}
