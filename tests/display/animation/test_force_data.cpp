// The unit snapshot's readings for the panes and the allocation: the fuel
// endurance against the type's fuelled vehicles, and the tints of a symbol.
#include <gtest/gtest.h>

#include "display/animation/GameAnimForceData.h"

namespace {

TEST(GameAnimForceDataFuel, TheEnduranceScalesTheLevelByTheShareOfFuelledVehicles)
{
    struct Case {
        const char* what;
        double level;
        int32_t fuelled, typeFuelled;
        int32_t raw;
    };
    const Case cases[] = {
        {"all the type's vehicles", 2.0, 10, 10, 8192},
        {"half of them: the fuel goes twice as far", 1.0, 5, 10, 8192},
        {"no vehicles of its own", 0.5, 0, 10, 2048},
        // the type lists none while the unit counts some: no division by zero
        {"a type without fuelled vehicles", 0.5, 4, 0, 2048},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameAnimForceData::FuelEndurance(CPodFloat(c.level), c.fuelled, c.typeFuelled).GetRaw(), c.raw)
            << c.what;
}

TEST(GameAnimForceDataFuel, AFreshSnapshotIsNeverLowOnFuel)
{
    GameAnimForceData data;
    EXPECT_EQ(data.GetFuelledVehicleCount(), 0);
    EXPECT_FALSE(data.IsLowOnFuel(CPodFloat(0.1)));
    EXPECT_EQ(data.GetFuelEndurance().GetRaw(), CPodFloat(-1).GetRaw());
}

TEST(GameAnimColourFilters, TintsWorkOnSixteenBitChannels)
{
    using Kind = GameAnimColourFilter::Kind;
    struct Case {
        Kind kind;
        uint32_t in, out;
    };
    // packed words: red in the low byte
    const Case cases[] = {
        {Kind::Selected, 0x000000u, 0x007F7Fu},  // (0 + 65535) / 2 keeps 127
        {Kind::Selected, 0xFF0000u, 0x7F7F7Fu},  // blue and yellow meet at half
        {Kind::Recent, 0xFFFFFFu, 0xC0C0C0u},    // (65535 + 32896) / 2 = 49215
        {Kind::Recent, 0x000000u, 0x404040u},
        {Kind::Stale, 0xFFFFFFu, 0x4C4C4Cu},     // 65535 x 0.3 = 19660
        {Kind::Stale, 0x0A0A0Au, 0x030303u},     // 2570 x 0.3 = 771
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameAnimColourFilter(c.kind).Apply(ZRColor(c.in)).GetColor(), c.out)
            << int(c.kind) << " " << std::hex << c.in;
    GameAnimForceData real;
    EXPECT_FALSE(real.GetColourFilter().has_value());
}

} // namespace
