/*
 * Drives the one shared DirectDraw object against a made-up list of display modes and reads back
 * what the platform was asked to show. The list has to be in place before a mode is set or
 * queried, because both the choice of refresh rate and the answer whether a mode is supported come
 * from it. The object and the list both outlive a test, so the fixture restores the mode and
 * empties the list after each one.
 */
#include "display/tools/DirectDraw.h"

#include "platform/display.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct DisplayModesFixture : ::testing::Test {
    void TearDown() override
    {
        DirectDraw::GetInstance().RestoreDisplayMode();
        platform::SetDisplayModesForTesting({});
    }
};

using DirectDrawTest = DisplayModesFixture;

// At 1920 by 1080 in 16 bits the rates stand as 75, 120, 60, so neither the first nor the last
// entry found is the right answer.
const std::vector<platform::DisplayMode> kModes = {
    {1920, 1080, 32, 144}, {1920, 1080, 32, 60}, {1920, 1080, 16, 75}, {1920, 1080, 16, 120}, {1920, 1080, 16, 60},
    {1280, 1024, 32, 75},  {1024, 768, 16, 0},
};

TEST_F(DirectDrawTest, NoRefreshRateGivenTakesTheHighestListedForTheModeOrTheDefault)
{
    struct Case {
        // A refresh of -1 means that no rate is given, and an applied rate of 0 stands for the
        // default.
        int width, height, bits, refresh;
        bool set;
        int appliedRate;
    } cases[] = {
        {1920, 1080, 16, -1, true, 120}, // the highest at that depth, not the 144 of 32 bits
        {1920, 1080, 32, -1, true, 144},
        {1280, 1024, 16, -1, true, 0},   // the size is listed only at 32 bits: the default rate
        {1024, 768, 16, -1, true, 0},    // listed without a rate
        {1920, 1080, 16, 75, true, 75},  // a given rate is used as it stands
        {1600, 900, 16, -1, false, 0},   // not listed at all: nothing changes
    };
    DirectDraw& directDraw = DirectDraw::GetInstance();
    platform::SetDisplayModesForTesting(kModes);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bits << " @" << c.refresh);
        // Without this the refused last case would still find 1920 by 1080 from the case before
        // it, and its check for width 0 would fail.
        directDraw.RestoreDisplayMode();
        EXPECT_EQ(directDraw.SetDisplayMode(c.width, c.height, c.bits, c.refresh), c.set);
        const platform::DisplayMode applied = platform::GetFullScreenMode();
        if (c.set) {
            EXPECT_EQ(applied, (platform::DisplayMode{c.width, c.height, c.bits, c.appliedRate}));
            EXPECT_EQ(directDraw.GetLastResult(), DirectDraw::kOk);
        } else {
            EXPECT_EQ(applied.width, 0);
            EXPECT_EQ(directDraw.GetErrorText(), "The display mode is not supported.");
        }
    }
    directDraw.RestoreDisplayMode();
    EXPECT_EQ(platform::GetFullScreenMode().width, 0);
}

TEST_F(DirectDrawTest, AModeIsSupportedWhenListedAndEverySizeAtSixteenBits)
{
    platform::SetDisplayModesForTesting({{2560, 1440, 32, 60}, {1024, 768, 16, 60}});
    DirectDraw& directDraw = DirectDraw::GetInstance();
    EXPECT_TRUE(directDraw.IsModeSupported(2560, 1440, 32));
    EXPECT_TRUE(directDraw.IsModeSupported(2560, 1440, 16)); // a 32-bit-only size
    EXPECT_TRUE(directDraw.IsModeSupported(1024, 768, 16));
    EXPECT_FALSE(directDraw.IsModeSupported(1024, 768, 32));
    EXPECT_FALSE(directDraw.IsModeSupported(1024, 767, 16));

    // The enumeration stops when the visitor says so.
    struct Counter : VideoModeVisitor {
        int seen = 0;
        // The first visit makes seen 1, and 1 < 1 is false, so the walk is told to stop although a
        // second mode is listed.
        bool Visit(const platform::DisplayMode&) override { return ++seen < 1; }
    } counter;
    directDraw.EnumerateDisplayModes(counter);
    EXPECT_EQ(counter.seen, 1);
}

TEST_F(DirectDrawTest, CreationErrorTextsAndTheCooperativeLevel)
{
    DirectDraw& directDraw = DirectDraw::GetInstance();
    ASSERT_TRUE(directDraw.Create());
    EXPECT_FALSE(directDraw.SetCooperativeLevel(nullptr, 17));
    EXPECT_EQ(directDraw.GetErrorText(), "The window is not valid.");
    // A result code that has no text of its own falls back to the general one.
    directDraw.SetLastResultForTesting(0x7654321);
    EXPECT_EQ(directDraw.GetErrorText(), "Unknown error.");
}

} // namespace
