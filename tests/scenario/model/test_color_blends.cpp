/*
 * Checks the colour ramps and blends channel by channel, then how dialogs take over and give back
 * the application's main window. The colour tests feed raw fixed-point positions, 4096 to one,
 * through the blends, including positions outside 0 to 1. The dialog test works on the one main
 * window held by ZRApplication, so its steps depend on their order: a take-over left unrestored
 * would break the checks after it.
 */
#include <gtest/gtest.h>

#include "foundation/base/ZRApplication.h"
#include "platform/window.h"
#include "scenario/model/ColorBlends.h"
#include "scenario/model/DialogParent.h"

namespace {

struct Rgb {
    int red;
    int green;
    int blue;
};

void ExpectColour(ZRColor colour, Rgb expected)
{
    EXPECT_EQ(colour.GetRed(), expected.red);
    EXPECT_EQ(colour.GetGreen(), expected.green);
    EXPECT_EQ(colour.GetBlue(), expected.blue);
}

TEST(ColorBlends, RampsAtQuarterSteps)
{
    struct Case {
        int32_t raw;
        Rgb navyToCyan;
        Rgb blackToRed;
    };
    // The numbers agree with channels widened to 16 bits (byte times 257) and cut to their high
    // byte. Blue at 1024 is 32896 + 32639 / 4 = 41055, and 41055 / 256 gives 160.
    const Case cases[] = {
        {0, {0, 0, 128}, {0, 0, 0}},
        {1024, {0, 63, 160}, {63, 0, 0}},
        {2048, {0, 127, 192}, {127, 0, 0}},
        {3072, {0, 191, 224}, {191, 0, 0}},
        {4095, {0, 255, 255}, {255, 0, 0}},
        {4096, {0, 255, 255}, {255, 0, 0}},
        // Outside 0..1 a channel keeps its low 16 bits.
        {8192, {0, 255, 127}, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        ExpectColour(NavyToCyanColor(CPodFloat::FromRaw(c.raw)), c.navyToCyan);
        if (c.raw <= 4096)
            ExpectColour(BlackToRedColor(CPodFloat::FromRaw(c.raw)), c.blackToRed);
    }
    // Half a step below zero is -32767 after truncation; its low 16 bits are 32769, whose high
    // byte is 128.
    EXPECT_EQ(BlackToRedColor(CPodFloat::FromRaw(-2048)).GetRed(), 128);
}

TEST(ColorBlends, EndsAreExactAndEqualChannelsStay)
{
    const ZRColor a(0x123456u);
    const ZRColor b(0xAB34EFu);
    EXPECT_EQ(BlendColors(a, b, 0.0f), a);
    EXPECT_EQ(BlendColors(a, b, 1.0f), b);
    for (int32_t raw = 0; raw <= 4096; raw += 7)
        EXPECT_EQ(BlendColors(a, b, float(raw / 4096.0)).GetGreen(), 0x34) << raw;
    // Far beyond 32 bits the channel still keeps its low 16 bits:
    // 65535000576 & 0xFFFF = 49152, byte 192.
    EXPECT_EQ(BlendColors(ZRColor(0u), ZRColor(0xFFu), 1.0e6f).GetRed(), 192);
}

class TestApplication : public ZRApplication {
public:
    std::string GetApplicationName() const override { return "Test"; }
};

class TestDialog : public platform::Window, public DialogParent {
public:
    TestDialog() : platform::Window("dialog") {}
};

TEST(DialogParent, TakesAndGivesBackTheMainWindow)
{
    TestApplication application;
    platform::Window start("main");
    ZRApplication::SetMainWindow(&start);

    // A restore with no take-over before it must leave the main window alone.
    DialogParent free;
    free.RestoreMainWindow();
    EXPECT_EQ(ZRApplication::GetMainWindow(), &start);

    platform::Window w1("w1");
    platform::Window w2("w2");
    // Only the window found at the first take-over is kept, so the restore skips w1 and returns to
    // start.
    DialogParent twice;
    twice.MakeMainWindow(&w1);
    twice.MakeMainWindow(&w2);
    EXPECT_EQ(ZRApplication::GetMainWindow(), &w2);
    twice.RestoreMainWindow();
    EXPECT_EQ(ZRApplication::GetMainWindow(), &start);

    // Nested dialogs, the second closed first.
    TestDialog first;
    TestDialog second;
    first.MakeMainWindow();
    second.MakeMainWindow();
    EXPECT_EQ(ZRApplication::GetMainWindow(), &second);
    second.RestoreMainWindow();
    EXPECT_EQ(ZRApplication::GetMainWindow(), &first);
    first.RestoreMainWindow();
    EXPECT_EQ(ZRApplication::GetMainWindow(), &start);

    // A null main window is saved and restored as null.
    ZRApplication::SetMainWindow(nullptr);
    DialogParent fromNull;
    fromNull.MakeMainWindow(&w1);
    fromNull.RestoreMainWindow();
    EXPECT_EQ(ZRApplication::GetMainWindow(), nullptr);
}

} // namespace
