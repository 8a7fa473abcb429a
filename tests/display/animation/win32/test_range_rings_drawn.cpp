// A selected unit's footprint and weapon rings as the map draws them with
// every ring shown: a rifle battalion's green and red fire rings close round
// it, and a self-propelled battery's blue and black bombardment rings. The
// picture is test-output/range-rings.png; each unit's largest ring is looked
// for on the line east of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../../../scenario/model/VictoryTestSupport.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/win32/Win32GameAnimRefreshContext.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "scenario/units/ScenRealForce.h"

namespace {

constexpr platform::Color kRingsGround = platform::RGB(92, 120, 70);

class DrawnRangeRings : public victorytest::VictoryFixture {};

// The colour of the pixels on the row through the centre, from the centre
// out to the given distance and a little beyond: whether any is the ring's.
bool RingOnRow(const platform::Image& image, int cx, int cy, int radius, const ZRColor& colour)
{
    // a pixel word is 0xRRGGBB
    const uint32_t want = uint32_t(colour.GetRed()) << 16 | uint32_t(colour.GetGreen()) << 8 | colour.GetBlue();
    for (int x = cx + radius - 3; x <= cx + radius + 3; ++x)
        if (x >= 0 && x < image.Width() && (image.GetPixelWord(x, cy) & 0xFFFFFF) == want)
            return true;
    return false;
}

TEST_F(DrawnRangeRings, EachUnitsLargestRingStandsAtItsReachAroundTheFootprint)
{
    struct Case {
        EstabForce* type;
        int16_t zoom;
        int cx, cy; // pixels
    };
    const Case cases[] = {{estab.alliedInfantry, 5, 150, 150}, {estab.alliedSPArtillery, 7, 450, 150}};
    platform::Image image(600, 300, kRingsGround);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type->GetName());
        ZRMapViewOptions options;
        options.SetScaleStep(c.zoom);
        while (options.GetRangeDisplay() != 0)
            options.NextRangeDisplay();
        ScenRealForce* unit =
            scentest::AddTopUnit(*allies, c.type, victorytest::P(c.cx << c.zoom, c.cy << c.zoom));
        unit->SetUnitFrontage(600);
        unit->SetUnitDepth(300);
        GameAnimForce anim(unit, nullptr);
        platform::DeviceContext dc(image);
        Win32GameAnimRefreshContext context(dc, 0, 0, options);
        anim.DrawRangeDisplay(context);

        const std::vector<GameAnimForce::RangeCircle> rings =
            GameAnimForce::CollectRangeCircles(*c.type, 0, (600 + 300) / 4, unit->CanBombard());
        ASSERT_FALSE(rings.empty());
        EXPECT_TRUE(RingOnRow(image, c.cx, c.cy, rings.front().radius >> c.zoom, rings.front().colour))
            << "ring of kind " << rings.front().kind << " at " << (rings.front().radius >> c.zoom) << " pixels";
        // The footprint's white edge crosses the row inside every ring.
        bool white = false;
        for (int x = c.cx; x < c.cx + (600 >> c.zoom); ++x)
            white = white || (image.GetPixelWord(x, c.cy) & 0xFFFFFF) == 0xFFFFFFu;
        EXPECT_TRUE(white || (300 >> c.zoom) < 2) << "the footprint";
    }
    const std::string output = std::string(HALBERD_PROGRAM_DIR) + "/../test-output";
    std::filesystem::create_directories(output);
    EXPECT_TRUE(platform::WritePngFile(image, output + "/range-rings.png"));
}

} // namespace
