// The unit snapshot's readings for the panes and the allocation: the fuel
// endurance against the type's fuelled vehicles, and the tints of a symbol.
#include <gtest/gtest.h>

#include "display/animation/GameAnimForceData.h"

namespace {

// Raw values count 4096ths, so 8192 stands for 2.0. The level is multiplied by the type's vehicles
// over the unit's own: 1.0 with 5 of 10 gives 1.0 x 10 / 5 = 2.0. When either count is zero the
// level comes back unscaled, so 0.5 stays at raw 2048.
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
    // The endurance of -1 means no reading has been taken. A plain comparison would put -1 below
    // the 0.1 asked about and report low fuel, so IsLowOnFuel must answer false here despite the
    // smaller number.
    GameAnimForceData data;
    EXPECT_EQ(data.GetFuelledVehicleCount(), 0);
    EXPECT_FALSE(data.IsLowOnFuel(CPodFloat(0.1)));
    EXPECT_EQ(data.GetFuelEndurance().GetRaw(), CPodFloat(-1).GetRaw());
}

// Each 8-bit channel is widened by 257 before the arithmetic and cut back to its high byte after
// it. The width shows in the result: white tinted as Recent gives 49215, whose high byte is 0xC0,
// while halving 255 + 128 in eight bits would give 0xBF.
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
    // An untouched snapshot yields an empty optional rather than a neutral filter, so a caller has
    // to check for a value before applying one.
    GameAnimForceData real;
    EXPECT_FALSE(real.GetColourFilter().has_value());
}

TEST(GameAnimForceDataTables, ActivityAndPostureCodesAndTheirTexts)
{
    struct Activity {
        int rout, reaction, task;
        bool isStatic, reserve;
        int code;
        const char* text;
    };
    // The rows fix the order of the decisions. Rout 3 with reaction 5 gives 0, not the 21 that the
    // reaction alone would give. Rout 7 gives 15 and does not fall through to task 0, which would
    // read as 9. The last two flags refine a single task each in these rows: static turns task 12
    // from 14 into 19, reserve turns task 13 from 15 into 18.
    const Activity activities[] = {
        {3, 5, 0, false, false, 0, "Routing"},          // the rout status comes first
        {5, 0, 0, false, false, 1, "Rout Recovery"},
        {2, 0, 0, false, false, 2, "Retreating"},
        {4, 0, 0, false, false, 3, "Retreat Recovery"},
        {1, 0, 0, false, false, 4, "Halted"},
        {7, 0, 0, false, false, 15, "Defending"},       // an unknown rout status
        {0, 1, 0, false, false, 5, "Bunkering Down"},   // then the reaction status
        {0, 2, 0, false, false, 6, "Resting"},
        {0, 3, 0, false, false, 7, "Reorging"},
        {0, 4, 0, false, false, 8, "Withdrawing"},
        {0, 5, 0, false, false, 21, "Refueling"},
        {0, 0, 0, false, false, 9, "Moving"},           // then the task
        {0, 0, 7, false, false, 10, "Assaulting"},
        {0, 0, 9, false, false, 11, "Bombarding"},
        {0, 0, 10, false, false, 12, "On Call"},
        {0, 0, 11, false, false, 13, "Firing"},
        {0, 0, 12, false, false, 14, "Waiting"},
        {0, 0, 12, true, false, 19, "In Garrison"},
        {0, 0, 13, false, false, 15, "Defending"},
        {0, 0, 13, false, true, 18, "In Reserve"},
        {0, 0, 26, false, false, 15, "Defending"},
        {0, 0, 17, false, false, 16, "Resting"},
        {0, 0, 19, false, false, 17, "Reorging"},
        {0, 0, 22, false, false, 20, "Constructing Bridge"},
        {0, 0, 3, false, false, 15, "Defending"},
    };
    // Code and text are both compared because the text alone is ambiguous: 6 and 16 both read
    // "Resting", 7 and 17 both read "Reorging".
    for (const Activity& a : activities) {
        const int code = GameAnimForceData::ActivityCode(a.rout, a.reaction, a.task, a.isStatic, a.reserve);
        EXPECT_EQ(code, a.code) << a.rout << " " << a.reaction << " " << a.task;
        EXPECT_STREQ(GameAnimForceData::ActivityText(code), a.text) << code;
    }
    struct Posture {
        int activityTask, deployment, code;
        const char* text;
    };
    // Tasks 0, 9 and 11 decide the posture whatever the deployment is, so a moving unit with
    // deployment 3 gives 2 and not 6. Under task 26 the code is the deployment plus 3 for 0 to 5,
    // and a deployment outside that range falls back to 3.
    const Posture postures[] = {
        {0, 3, 2, "Moving"},   {9, 0, 1, "Bombarding"},  {11, 5, 0, "Firing"},     {26, 0, 3, "Stopped"},
        {26, 1, 4, "Taking Cover"}, {26, 2, 5, "Deployed"}, {26, 3, 6, "Dug In"}, {26, 4, 7, "Entrenched"},
        {26, 5, 8, "Fortified"}, {26, 9, 3, "Stopped"},   {26, -1, 3, "Stopped"},
    };
    for (const Posture& p : postures) {
        const int code = GameAnimForceData::PostureCode(p.activityTask, p.deployment);
        EXPECT_EQ(code, p.code) << p.activityTask << " " << p.deployment;
        EXPECT_STREQ(GameAnimForceData::PostureText(code), p.text) << code;
    }
    // Codes just outside the tables, one past the last activity (21) and one below the first
    // posture (0), must give an empty string instead of reading beyond the entries.
    EXPECT_STREQ(GameAnimForceData::ActivityText(22), "");
    EXPECT_STREQ(GameAnimForceData::PostureText(-1), "");
    // Reset has to set real codes: zeros would read as "Routing" and "Firing".
    GameAnimForceData fresh;
    fresh.Reset();
    EXPECT_STREQ(fresh.GetActivityText(), "Waiting");
    EXPECT_STREQ(fresh.GetPostureText(), "Stopped");
}

TEST(GameAnimForceDataTables, RecentCombatIsTheLatestOfFourTimesWithinFiveMinutes)
{
    struct Case {
        const char* what;
        uint32_t fired, engaged, bombarded, airStrike;
        int code;
    };
    // Times are in minutes. The clock stands far from zero so that a time of 0, meaning never,
    // lies well outside the window; at a clock of 5 it could pass for a recent event.
    const uint32_t now = 10000;
    // The window includes its edge: 9995 still counts at 10000, 9994 does not. Among the times
    // inside it the latest wins, and on a tie the higher code does, so fired and engaged both at
    // 9998 give 2.
    const Case cases[] = {
        {"nothing ever", 0, 0, 0, 0, 0},
        {"fired just now", now, 0, 0, 0, 1},
        {"engaged after firing", now - 3, now - 1, 0, 0, 2},
        {"bombarded last", now - 3, now - 2, now - 1, 0, 3},
        {"struck from the air last", now - 3, now - 2, now - 1, now, 4},
        {"five minutes ago still counts", now - 5, 0, 0, 0, 1},
        {"six minutes ago does not", now - 6, now - 7, now - 8, 0, 0},
        {"fired and engaged at once: the later test holds", now - 2, now - 2, 0, 0, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameAnimForceData::RecentCombatCode(ZRDateTime(c.fired), ZRDateTime(c.engaged),
                                                      ZRDateTime(c.bombarded), ZRDateTime(c.airStrike),
                                                      ZRDateTime(now)),
                  c.code)
            << c.what;
}

} // namespace
