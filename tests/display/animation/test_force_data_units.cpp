// The snapshot read from real units of a built scenario: what a routing, a
// destroyed and a typeless unit leave in it, and what the info box reads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../scenario/model/VictoryTestSupport.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "../../support/ScenarioTestDoubles.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimForceData.h"
#include "display/animation/GameAnimRealForceHandler.h"
#include "map/MapTerrainTable.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReceiveOrdersEvent.h"

namespace {

class ForceDataFromUnits : public victorytest::VictoryFixture {
protected:
    // Every call starts from an empty snapshot, so nothing from an earlier refresh can show
    // through. A check of what a refresh leaves untouched must keep one snapshot and refresh it
    // again instead.
    GameAnimForceData Fresh()
    {
        GameAnimForceData data;
        data.Refresh(*hq);
        return data;
    }
};

TEST_F(ForceDataFromUnits, ARefreshCopiesWhatTheInfoBoxShows)
{
    hq->SetCohesion(CPodFloat(0.75));
    hq->SetMorale(CPodFloat(0.5));
    // Set as a raw value so that the facing can be compared bit for bit, with no conversion in
    // between.
    hq->SetFacing(CPodFloat::FromRaw(6434));
    hq->SetDeployment(3);
    hq->SetName("Third");
    const GameAnimForceData data = Fresh();
    EXPECT_EQ(data.GetStatus(), 0);
    EXPECT_EQ(data.GetCohesion().GetRaw(), CPodFloat(0.75).GetRaw());
    EXPECT_EQ(data.GetMorale().GetRaw(), CPodFloat(0.5).GetRaw());
    EXPECT_EQ(data.GetFacing().GetRaw(), 6434);
    EXPECT_EQ(data.GetDeployment(), 3);
    // Deployment 3 gives posture 3 + 3 = 6 only while the unit's task is not one that overrides
    // the deployment, such as moving or firing.
    EXPECT_EQ(data.GetPosture(), 6); // dug in
    EXPECT_EQ(data.GetLocation(), hq->GetLocation());
    EXPECT_EQ(data.GetName(), "Third");
    EXPECT_EQ(data.GetUnitCount(), 1);
    // A real unit is not subject to sighting: its age is the freshest class and its confidence is
    // full, raw 4096 being 1.0.
    EXPECT_EQ(data.GetSightingAge(), 0);
    EXPECT_EQ(data.GetConfidence().GetRaw(), 4096);
    // an infantry type carries no artillery ammunition
    EXPECT_LT(data.GetArtilleryAmmoLevel().GetRaw(), 0);
}

TEST_F(ForceDataFromUnits, OrdersOnTheirWayToTheUnitShowInItsSnapshot)
{
    EXPECT_FALSE(Fresh().HasOrdersInTransit());
    // The snapshot finds the orders through the event's receiver, so clearing that link is enough
    // to end the transit state. The answer is taken during a refresh, which is why a new snapshot
    // is read after each change.
    ScenReceiveOrdersEvent* orders = sidetest::AddNew<ScenReceiveOrdersEvent>(*db);
    orders->SetReceiver(hq);
    orders->SetTime(At(30));
    EXPECT_TRUE(Fresh().HasOrdersInTransit());
    orders->SetReceiver(nullptr);
    EXPECT_FALSE(Fresh().HasOrdersInTransit());
}

TEST_F(ForceDataFromUnits, ARoutingUnitShowsItsCombatValuesHalved)
{
    const GameAnimForceData steady = Fresh();
    // The value must exceed 1: half of 0 or 1 is 0 in whole numbers, and the comparisons below
    // could then hold for a unit that shows nothing at all.
    ASSERT_GT(steady.GetAntiPersonnelValue(), 1);
    // Both rout states halve, the routing itself (3) and the recovery from it (5). Halving drops
    // the remainder, so a value of 7 would show as 3.
    for (int rout : {3, 5}) {
        hq->SetRoutStatus(rout);
        const GameAnimForceData routing = Fresh();
        EXPECT_EQ(routing.GetAntiPersonnelValue(), steady.GetAntiPersonnelValue() / 2) << rout;
        EXPECT_EQ(routing.GetInfantryValue(), steady.GetInfantryValue() / 2) << rout;
        EXPECT_EQ(routing.GetCombatPowerRating(), steady.GetCombatPowerRating() / 2) << rout;
        EXPECT_EQ(routing.GetRoutStatus(), rout);
    }
    hq->SetRoutStatus(2); // retreating is not halved
    EXPECT_EQ(Fresh().GetAntiPersonnelValue(), steady.GetAntiPersonnelValue());
}

// One snapshot is refreshed throughout, since the point is what survives in it. With status 1 only
// the status moves on: the cohesion stays at the 0.75 read before, although the unit now has 0.25.
TEST_F(ForceDataFromUnits, ADestroyedUnitKeepsItsLastFiguresAndATypelessOneItsAll)
{
    hq->SetCohesion(CPodFloat(0.75));
    GameAnimForceData data = Fresh();
    const int16_t value = data.GetAntiPersonnelValue();
    hq->SetCohesion(CPodFloat(0.25));
    hq->SetStatus(1);
    data.Refresh(*hq);
    EXPECT_EQ(data.GetStatus(), 1);
    EXPECT_EQ(data.GetCohesion().GetRaw(), CPodFloat(0.75).GetRaw());
    EXPECT_EQ(data.GetAntiPersonnelValue(), value);

    // Back at status 0 the same snapshot reads the unit again and takes the 0.25, so the hold
    // lasts only as long as the status does.
    hq->SetStatus(0);
    data.Refresh(*hq);
    EXPECT_EQ(data.GetCohesion().GetRaw(), CPodFloat(0.25).GetRaw());
    // The type is remembered before it is removed, because the unit is given it back at the end.
    EstabForce* type = hq->GetEstabForce();
    hq->SetCohesion(CPodFloat(0.5));
    hq->SetEstab(nullptr);
    hq->SetStatus(2);
    // Without a type the status and the null type are still taken over, but the figures that
    // depend on a type are not: the cohesion remains 0.25 and does not become 0.5.
    data.Refresh(*hq);
    EXPECT_EQ(data.GetStatus(), 2);
    EXPECT_EQ(data.GetEstabForce(), nullptr);
    EXPECT_EQ(data.GetCohesion().GetRaw(), CPodFloat(0.25).GetRaw());
    EXPECT_EQ(data.GetAntiPersonnelValue(), value);
    hq->SetEstab(type);
}

TEST_F(ForceDataFromUnits, TheRatingsHistoryAndCommanderAreReadOnceWhenTheAnimatedUnitIsMade)
{
    hq->SetTraining(CPodFloat(0.5));
    hq->SetHistoryText("");
    GameAnimRealForceHandler handler(allies, 0);
    handler.AddUnit(hq);
    GameAnimForce* anim = hq->GetAnimForce();
    ASSERT_NE(anim, nullptr);
    const GameAnimForceDetail& detail = anim->GetData().GetDetail();
    EXPECT_EQ(detail.training.GetRaw(), CPodFloat(0.5).GetRaw());
    // The empty text set above is replaced by a placeholder when the animated unit is made, so the
    // pane has something to show.
    EXPECT_EQ(detail.historyText, "No unit history available.");
    const ScenCommander* commander = hq->GetCommander();
    EXPECT_EQ(detail.commanderName, commander ? commander->GetName() : "");

    // Later refreshes read the changing state, never the lifelong part.
    hq->SetTraining(CPodFloat(0.25));
    hq->SetHistoryText("Raised in the spring.");
    hq->SetCohesion(CPodFloat(0.75));
    hq->SetDisplayChanged(true);
    anim->UpdateFromUnit(*hq, true);
    // The new cohesion proves that the update really read the unit. Without this check the
    // unchanged training and history below could simply mean that nothing was refreshed.
    EXPECT_EQ(anim->GetData().GetCohesion().GetRaw(), CPodFloat(0.75).GetRaw());
    EXPECT_EQ(detail.training.GetRaw(), CPodFloat(0.5).GetRaw());
    EXPECT_EQ(detail.historyText, "No unit history available.");
}

TEST_F(ForceDataFromUnits, InAGameAnOffMapUnitIsReadWhenForcedAndAReinforcementAsItIsAdded)
{
    struct Case {
        bool game;
        int status;
        bool readWhenAdded, readUnforced;
    };
    // In a game a reinforcement is read once as it is added and then only when forced; a unit on
    // the map is left for the first ordinary refresh. In the editor even a reinforcement follows
    // the second pattern, so the status matters only in a game.
    const Case cases[] = {
        {true, ScenBaseForce::kStatusReinforcement, true, false},
        {true, ScenBaseForce::kStatusOnMap, false, true},
        {false, ScenBaseForce::kStatusReinforcement, false, true},
    };
    for (const Case& c : cases) {
        // The document decides whether the code sees a game or the editor, so it has to exist
        // before the handler adds the unit and stay alive through the refreshes.
        scentest::TestDocument document(&estabDb, !c.game);
        SCOPED_TRACE(std::string(c.game ? "game, status " : "editor, status ") + std::to_string(c.status));
        hq->SetStatus(c.status);
        hq->SetCohesion(CPodFloat(0.75));
        hq->SetDisplayChanged(false);
        GameAnimRealForceHandler handler(allies, 0);
        handler.AddUnit(hq);
        GameAnimForceData& data = hq->GetAnimForce()->GetData();
        // The comparison must equal the flag, so a row expecting no read fails if 0.75 turns up
        // too early. For the game reinforcement the snapshot goes 0.75, still 0.75 after the
        // unforced refresh, then 0.25 when forced.
        EXPECT_EQ(data.GetCohesion().GetRaw() == CPodFloat(0.75).GetRaw(), c.readWhenAdded);

        hq->SetCohesion(CPodFloat(0.25));
        data.RefreshFromUnit(*hq, false);
        EXPECT_EQ(data.GetCohesion().GetRaw() == CPodFloat(0.25).GetRaw(), c.readUnforced);
        data.RefreshFromUnit(*hq, true);
        EXPECT_EQ(data.GetCohesion().GetRaw(), CPodFloat(0.25).GetRaw());
        EXPECT_EQ(data.GetStatus(), c.status);
    }
}

TEST_F(ForceDataFromUnits, FirepowerIsTheTypesScaledByStrengthAndTheTerrainIsNamedAtTheUnit)
{
    const EstabForce* type = hq->GetEstabForce();
    ASSERT_GT(type->GetAPerFirepower(0, 500), 1);
    // Half the type's men make a strength of 0.5, and each firepower figure is the type's own
    // times that strength. The type's figure has to be above 1 for its half to differ from zero.
    hq->SetPersonnel(type->GetPersonnel() / 2);
    GameAnimForceData data = Fresh();
    ASSERT_EQ(data.GetStrength().GetRaw(), CPodFloat(0.5).GetRaw());
    EXPECT_EQ(data.GetAPerFirepower(0, 500), type->GetAPerFirepower(0, 500) / 2);
    EXPECT_EQ(data.GetAArmFirepower(1, 500), type->GetAArmFirepower(1, 500) / 2);
    EXPECT_EQ(data.GetBombardFirepower(0), type->GetBombardFirepower(0) / 2);
    // An index the type has no figures for reads none.
    for (int index : {-1, EstabForce::kFirepowerIndices}) {
        EXPECT_EQ(data.GetAPerFirepower(index, 500), 0);
        EXPECT_EQ(data.GetAArmFirepower(index, 500), 0);
        EXPECT_EQ(data.GetBombardFirepower(index), 0);
    }
    EXPECT_EQ(data.GetTerrainName(), "") << "a scenario without terrain";
    // The name is looked up at each call from the stored location: the same snapshot answers ""
    // before the table is set and "Clear" after it, with no refresh between. The root takes
    // ownership of the table it is given.
    builder.Root().SetTerrainTable(std::make_unique<MapTerrainTable>(map.map->GetTerrainTable()));
    EXPECT_EQ(data.GetTerrainName(), "Clear");
    EXPECT_EQ(GameAnimForceData().GetTerrainName(), "") << "the null point";

    // With no type there is nothing to scale, so the getters must return 0 without following the
    // null type.
    GameAnimForceData typeless;
    EXPECT_EQ(typeless.GetAPerFirepower(0, 500), 0);
    EXPECT_EQ(typeless.GetBombardFirepower(0), 0);
}

TEST_F(ForceDataFromUnits, ADestroyedUnitShowsItsCommandsColoursAsTheyAreNow)
{
    ScenCommand* command = builder.AddCommand();
    command->SetBackgroundColour(ZRColor(0x00204080u));
    command->SetTextColour(ZRColor(0x00FFFFFFu));
    hq->SetCommand(command);
    GameAnimRealForceHandler handler(allies, 0);
    handler.AddUnit(hq);
    GameAnimForceData& data = hq->GetAnimForce()->GetData();
    for (int status : {ScenBaseForce::kStatusOnMap, ScenBaseForce::kStatusDestroyed}) {
        SCOPED_TRACE(status);
        // Both passes have to start from the same colours, as each one changes them after its
        // refresh. The background is put back here, the text colour at the end of the pass.
        command->SetBackgroundColour(ZRColor(0x00204080u));
        hq->SetStatus(status);
        data.Refresh(*hq);
        EXPECT_EQ(data.GetCommandBackgroundColour(), ZRColor(0x00204080u));
        command->SetBackgroundColour(ZRColor(0x00008000u));
        command->SetTextColour(ZRColor(0x00000000u));
        // For a unit on the map the colours are those copied by the refresh, so the command's
        // later change to 0x00008000 does not show. For a destroyed unit the getters ask the
        // command itself, and the change shows without another refresh.
        const bool live = status == ScenBaseForce::kStatusDestroyed;
        EXPECT_EQ(data.GetCommandBackgroundColour(), ZRColor(live ? 0x00008000u : 0x00204080u));
        EXPECT_EQ(data.GetCommandTextColour(), ZRColor(live ? 0x00000000u : 0x00FFFFFFu));
        command->SetTextColour(ZRColor(0x00FFFFFFu));
    }
}

// Each event is set one minute later than the one before, so the newest decides the marker each
// time. At minute 66 even the strike of minute 60 is six minutes old and the marker goes out.
TEST_F(ForceDataFromUnits, TheActivityMarkerFollowsTheUnitsCombatTimes)
{
    SetClock(60);
    EXPECT_EQ(Fresh().GetRecentCombat(), 0);
    hq->SetLastFiredTime(At(58));
    EXPECT_EQ(Fresh().GetRecentCombat(), 1);
    hq->SetLastBombardedTime(At(59));
    EXPECT_EQ(Fresh().GetRecentCombat(), 3);
    hq->SetLastAirStrikeTime(At(60));
    EXPECT_EQ(Fresh().GetRecentCombat(), 4);
    SetClock(66);
    EXPECT_EQ(Fresh().GetRecentCombat(), 0);
}

TEST_F(ForceDataFromUnits, TheMobilityAndEngagementStatesMakeTheStateCode)
{
    SetClock(120);
    struct Case {
        const char* what;
        int rout;
        int firedMinute;
        int mobility, engagement;
    };
    // The order of the rows matters, because -1 leaves the time of the row before in place. The
    // quiet row must precede any firing, and the halted row relies on minute 114 being outside the
    // window; straight after 115 its engagement would be 0. In the last row the rout outweighs a
    // shot one minute old.
    const Case cases[] = {
        {"quiet", 0, -1, 0, 1},
        {"fired 5 minutes ago", 0, 115, 0, 0},
        {"fired 6 minutes ago", 0, 114, 0, 1},
        {"halted: unable to move", 1, -1, 2, 1},
        {"routing: breaking off", 3, 119, 0, 2},
    };
    for (const Case& c : cases) {
        hq->SetRoutStatus(c.rout);
        if (c.firedMinute >= 0)
            hq->SetLastFiredTime(At(c.firedMinute));
        const GameAnimForceData data = Fresh();
        EXPECT_EQ(data.GetMobilityState(), c.mobility) << c.what;
        EXPECT_EQ(data.GetEngagementState(), c.engagement) << c.what;
        // The engagement runs from 0 to 2, so a factor of 3 keeps every pair distinct: halted
        // gives 3 x 2 + 1 = 7, routing 3 x 0 + 2 = 2.
        EXPECT_EQ(data.GetStateCode(), 3 * c.mobility + c.engagement) << c.what;
    }
    // an infantry battalion brings no bombardment; the snapshot's question of a
    // battery (index 2, beyond the two kept) reads either index
    EXPECT_FALSE(Fresh().IsFireSupportUnit());
    ScenRealForce* battery = scentest::AddTopUnit(*axis, estab.axisArtillery, P(3000, 3000));
    const bool either = battery->IsFireSupportUnit(0) || battery->IsFireSupportUnit(1);
    EXPECT_EQ(battery->IsFireSupportUnit(2), either);
    GameAnimForceData data;
    data.Refresh(*battery);
    EXPECT_EQ(data.IsFireSupportUnit(), either);
}

TEST(IntelAgeClass, ByTheMinutesSinceTheLastSighting)
{
    struct Case {
        uint32_t lastSeen, now;
        int ageClass;
    };
    // Up to 5 minutes is class 0, up to 60 class 1, anything longer class 2: 1000 - 940 = 60 still
    // gives 1, 939 gives 2. A sighting later than the clock (1005 at 1000) must count as fresh; an
    // unsigned difference would wrap to a huge age and give 2.
    const Case cases[] = {{1000, 1000, 0}, {995, 1000, 0}, {994, 1000, 1}, {940, 1000, 1},
                          {939, 1000, 2}, {0, 1000, 2},    {1005, 1000, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ScenIntelEnemyForce::AgeClassOf(ZRDateTime(c.lastSeen), ZRDateTime(c.now)), c.ageClass)
            << c.lastSeen << " " << c.now;
}

} // namespace
