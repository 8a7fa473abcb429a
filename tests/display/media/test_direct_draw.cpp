/*
 * Runs the display-mode side of DirectDraw against scripted mode lists: which refresh rate is
 * picked, which modes count as supported, when an enumeration stops, and which text belongs to an
 * error code. A test puts in a list with SetDisplayModesForTesting, acts through the instance from
 * GetInstance, and reads the applied mode back with GetFullScreenMode. The instance and the list
 * outlive a test, so the fixture puts both back afterwards.
 */
#include "display/media/DirectDraw.h"

#include "platform/display.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct DisplayModesFixture : ::testing::Test {
    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT, so a test that ends early does not leave its
        // mode or its list to the next one.
        DirectDraw::GetInstance().RestoreDisplayMode();
        platform::SetDisplayModesForTesting({});
    }
};

using DirectDrawTest = DisplayModesFixture;

// The highest rate at 1920 x 1080 x 16 is 120, which stands between 75 and 60, so taking the first
// or the last match would fail. The 144 at 32 bits shows whether the depth is compared as well.
const std::vector<platform::DisplayMode> kModes = {
    {1920, 1080, 32, 144}, {1920, 1080, 32, 60}, {1920, 1080, 16, 75}, {1920, 1080, 16, 120}, {1920, 1080, 16, 60},
    {1280, 1024, 32, 75},  {1024, 768, 16, 0},
};

TEST_F(DirectDrawTest, NoRefreshRateGivenTakesTheHighestListedForTheModeOrTheDefault)
{
    // A refresh of -1 means that no rate is given. The appliedRate is compared only where set is
    // true.
    struct Case {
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
        // Without this, the mode of the case before would still be applied when 1600 x 900 is
        // refused, and the width would not read 0.
        directDraw.RestoreDisplayMode();
        EXPECT_EQ(directDraw.SetDisplayMode(c.width, c.height, c.bits, c.refresh), c.set);
        const platform::DisplayMode applied = platform::GetFullScreenMode();
        if (c.set) {
            EXPECT_EQ(applied, (platform::DisplayMode{c.width, c.height, c.bits, c.appliedRate}));
            EXPECT_EQ(directDraw.GetLastResult(), DirectDraw::kOk);
        } else {
            EXPECT_EQ(applied.width, 0);
            EXPECT_EQ(directDraw.GetErrorText(), "DirectDraw does not support the display mode that was asked for.");
        }
    }
    // The last case was refused, so this restore runs with no mode set and must still leave the
    // width at 0.
    directDraw.RestoreDisplayMode();
    EXPECT_EQ(platform::GetFullScreenMode().width, 0);
}

TEST_F(DirectDrawTest, AModeIsSupportedWhenListedAndEverySizeAtSixteenBits)
{
    // Each size is listed at one depth only. At 16 bits a size counts when it is listed at either
    // depth; at 32 bits it needs an entry of its own, so 1024 x 768 x 32 is refused.
    platform::SetDisplayModesForTesting({{2560, 1440, 32, 60}, {1024, 768, 16, 60}});
    DirectDraw& directDraw = DirectDraw::GetInstance();
    EXPECT_TRUE(directDraw.IsModeSupported(2560, 1440, 32));
    EXPECT_TRUE(directDraw.IsModeSupported(2560, 1440, 16)); // a 32-bit-only size
    EXPECT_TRUE(directDraw.IsModeSupported(1024, 768, 16));
    EXPECT_FALSE(directDraw.IsModeSupported(1024, 768, 32));
    // One row less than a listed size: a near match does not count.
    EXPECT_FALSE(directDraw.IsModeSupported(1024, 767, 16));

    // The enumeration stops when the visitor says so.
    struct Counter : VideoModeVisitor {
        int seen = 0;
        // The first call raises seen to 1, and 1 < 1 is false, so the second of the two listed
        // modes is never visited.
        bool Visit(const platform::DisplayMode&) override { return ++seen < 1; }
    } counter;
    directDraw.EnumerateDisplayModes(counter);
    EXPECT_EQ(counter.seen, 1);
}

// A display that lists 640 x 480 x 16 at 60, 75 and 85 Hz; one that lists it
// without a rate; and a mode listed only at other rates.
TEST_F(DirectDrawTest, TheHighestRateOfAScriptedListIsChosenAndAnyRateCountsAsSupported)
{
    // The other entries are decoys: 100 Hz belongs to another size and 120 Hz to another depth, so
    // neither may be applied to 640 x 480 x 16.
    struct Case {
        std::vector<platform::DisplayMode> modes;
        int appliedRate;
    } cases[] = {
        {{{640, 480, 16, 60}, {640, 480, 16, 75}, {640, 480, 16, 85}, {800, 600, 16, 100}}, 85},
        {{{640, 480, 16, 0}}, 0},
        {{{640, 480, 32, 120}, {640, 480, 16, 72}}, 72},
    };
    DirectDraw& directDraw = DirectDraw::GetInstance();
    for (const Case& c : cases) {
        platform::SetDisplayModesForTesting(c.modes);
        directDraw.RestoreDisplayMode();
        // The rate is left out here, and the result must be the same as with an explicit -1: the
        // highest listed rate, or 0 where the entry has none.
        ASSERT_TRUE(directDraw.SetDisplayMode(640, 480, 16));
        EXPECT_EQ(platform::GetFullScreenMode(), (platform::DisplayMode{640, 480, 16, c.appliedRate}));
        EXPECT_TRUE(directDraw.IsModeSupported(640, 480, 16));
    }
    // The enumeration stops at the first match.
    struct Counting : SupportedRefreshRateTester {
        using SupportedRefreshRateTester::SupportedRefreshRateTester;
        // Counts the call, then leaves the decision to the base class, whose return value ends the
        // enumeration and whose found flag holds the answer.
        bool Visit(const platform::DisplayMode& mode) override
        {
            ++seen;
            return SupportedRefreshRateTester::Visit(mode);
        }
        int seen = 0;
    } tester(640, 480, 16);
    platform::SetDisplayModesForTesting(cases[0].modes);
    // The first of the four modes already matches, so seen stays at 1. The enumeration returns
    // true although the visitor cut it short: stopping early is not a failure.
    EXPECT_TRUE(directDraw.EnumerateDisplayModes(tester));
    EXPECT_TRUE(tester.found);
    EXPECT_EQ(tester.seen, 1);
}

TEST_F(DirectDrawTest, ErrorTextsOfTheTableAndOfUnknownCodes)
{
    struct Case {
        int32_t code;
        const char* text;
    } cases[] = {
        {DirectDraw::kOk, "The request completed successfully."},
        {DirectDraw::kGenericFailure, "There is an undefined error condition."},
        {DirectDraw::kInvalidParams, "One or more of the parameters passed to the method are incorrect."},
        {DirectDraw::kOutOfMemory, "DirectDraw does not have enough memory to perform the operation."},
        {DirectDraw::MakeCode(222), "DirectDraw support is not possible with the current display driver."},
        {DirectDraw::MakeCode(561), "The globally unique identifier (GUID) passed to the DirectDrawCreate function is "
                                    "not a valid DirectDraw driver identifier."},
        {DirectDraw::MakeCode(562),
         "A DirectDraw object representing this driver has already been created for this process."},
        {DirectDraw::MakeCode(563),
         "Hardware-only DirectDraw object creation is not possible; the driver does not support any hardware."},
        {DirectDraw::MakeCode(5), "The object has already been initialised."},
        {DirectDraw::MakeCode(680), "The memory of the surface was not locked in place, so it cannot be released."},
        // Not in the table: a number between two of its codes, the interface
        // that cannot be had, and a stray value.
        {DirectDraw::MakeCode(6), "Unknown error."},
        {DirectDraw::kNoInterface, "Unknown error."},
        {0x7654321, "Unknown error."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DirectDraw::GetErrorText(c.code), c.text) << std::hex << c.code;

    DirectDraw& directDraw = DirectDraw::GetInstance();
    // GetErrorText without an argument describes the last result, so a code is planted there
    // first; the form used in the loop takes the code itself.
    directDraw.SetLastResultForTesting(DirectDraw::MakeCode(450));
    EXPECT_EQ(directDraw.GetErrorText(), "The memory of the surface has been lost and must be restored.");
}

TEST_F(DirectDrawTest, CreationAndTheCooperativeLevelReportTheirFailures)
{
    DirectDraw& directDraw = DirectDraw::GetInstance();
    platform::SetDisplayModesForTesting({{1024, 768, 16, 60}});
    // Create leaves kOk behind, so the kInvalidParams read at the end must come from the refused
    // call with the null window.
    ASSERT_TRUE(directDraw.Create());
    EXPECT_EQ(directDraw.GetLastResult(), DirectDraw::kOk);
    EXPECT_FALSE(directDraw.SetCooperativeLevel(nullptr, DirectDraw::kFullScreen | DirectDraw::kExclusive));
    EXPECT_EQ(directDraw.GetLastResult(), DirectDraw::kInvalidParams);
}

} // namespace
