// The animated units of the enemy units a side perceives: hidden while stale,
// walked from the last to the first, and revealed at the end of a game at
// their real units' places unless those left the game otherwise.
#include <gtest/gtest.h>

#include <vector>

#include "../../scenario/model/VictoryTestSupport.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "display/animation/GameAnimEnemyForceHandler.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimObjectVisitor.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"

namespace {

using victorytest::P;

class ContactOrder : public GameAnimObjectVisitor {
public:
    void Visit(GameAnimObject& object) override { order.push_back(&object); }
    std::vector<GameAnimObject*> order;
};

class EnemyHandler : public victorytest::VictoryFixture {
protected:
    void SetUp() override
    {
        victorytest::VictoryFixture::SetUp();
        SetClock(600);
        seen = scentest::PlaceContact(*enemy, 0, P(2000, 2000), 80, At(600));
        destroyed = scentest::AddTopUnit(*axis, estab.axisArmour, P(3000, 3000));
        lostSight = scentest::PlaceContact(*destroyed, 0, P(2900, 2900), 50, At(1));
        disbanded = scentest::AddTopUnit(*axis, estab.axisArtillery, P(4000, 4000));
        gone = scentest::PlaceContact(*disbanded, 0, P(3900, 3900), 50, At(599));
        for (ScenIntelEnemyForce* contact : {seen, lostSight, gone})
            contact->SetHoldTime(ZRDuration(60));
    }

    ScenIntelEnemyForce* seen = nullptr;
    ScenIntelEnemyForce* lostSight = nullptr;
    ScenIntelEnemyForce* gone = nullptr;
    ScenRealForce* destroyed = nullptr;
    ScenRealForce* disbanded = nullptr;
};

TEST_F(EnemyHandler, StaleContactsStayHiddenAndTheEndRevealsTheRealPlaces)
{
    GameAnimEnemyForceHandler handler(allies, 0);
    handler.AddAllUnits();
    ASSERT_EQ(handler.GetUnits().size(), 3u);
    for (GameAnimForce* anim : handler.GetUnits())
        EXPECT_EQ(anim->IsShown(), anim->GetData().GetSightingAge() != 2);
    ASSERT_EQ(lostSight->GetAnimForce()->GetData().GetSightingAge(), 2);
    EXPECT_TRUE(seen->GetAnimForce()->IsShown());

    // drawn and stepped from the last contact to the first
    ContactOrder visitor;
    handler.Accept(visitor, true);
    const std::vector<GameAnimObject*> order{gone->GetAnimForce(), lostSight->GetAnimForce(), seen->GetAnimForce()};
    EXPECT_EQ(visitor.order, order);

    destroyed->SetStatus(ScenBaseForce::kStatusDestroyed);
    disbanded->SetStatus(ScenBaseForce::kStatusInactive);
    GameAnimForce* goneAnim = gone->GetAnimForce();
    const ZRPoint<int32_t> perceived = goneAnim->GetMovementEnd();
    handler.RevealAll();
    GameAnimForce* lostAnim = lostSight->GetAnimForce();
    EXPECT_TRUE(lostAnim->IsShown());
    EXPECT_EQ(lostAnim->GetMovementStart(), P(3000, 3000));
    EXPECT_EQ(lostAnim->GetMovementEnd(), P(3000, 3000));
    EXPECT_EQ(seen->GetAnimForce()->GetMovementEnd(), P(2500, 2500));
    EXPECT_EQ(goneAnim->GetMovementEnd(), perceived);

    // a contact that died leaves the list in the next walk
    lostAnim->Kill();
    ContactOrder after;
    handler.Accept(after, true);
    EXPECT_EQ(after.order.size(), 2u);
    EXPECT_EQ(handler.GetUnits().size(), 2u);
}

TEST_F(EnemyHandler, AContactsSymbolStandsWhereTheContactIsKnownToBe)
{
    ScenRealForce* unseen = scentest::AddTopUnit(*axis, estab.axisInfantry, P(5000, 5000));
    GameAnimEnemyForceHandler handler(allies, 0);
    handler.AddAllUnits();
    ScenIntelEnemyForce* contact = unseen->GetIntelForce();
    ASSERT_NE(contact, nullptr);
    GameAnimForce* anim = contact->GetAnimForce();
    ASSERT_NE(anim, nullptr);
    EXPECT_FALSE(anim->IsShown()) << "never seen";

    // First seen during play: shown at rest at its place, not where the
    // symbol was made (the map's corner).
    contact->UpdateFromRealForce(CPodFloat(1.0), true);
    contact->Age();
    EXPECT_TRUE(anim->IsShown());
    EXPECT_EQ(anim->GetMovementStart(), P(5000, 5000));
    EXPECT_EQ(anim->GetDisplayPosition(), P(5000, 5000));
}

// Seen further on, a shown contact's symbol glides there over the next
// minute's sub-steps as a marching unit's does, in steps of a few metres; seen
// again where it stands it keeps still, and fixed afresh far off it is put
// at rest there.
TEST_F(EnemyHandler, AShownContactSeenFurtherOnGlidesThereOverTheSubSteps)
{
    ScenRealForce* unseen = scentest::AddTopUnit(*axis, estab.axisInfantry, P(5000, 5000));
    GameAnimEnemyForceHandler handler(allies, 0);
    // the manager's sub-step length, as a game's handler has it
    handler.SetManager(&GameAnimManager::GetInstance());
    handler.AddAllUnits();
    ScenIntelEnemyForce* contact = unseen->GetIntelForce();
    ASSERT_NE(contact, nullptr);
    GameAnimForce* anim = contact->GetAnimForce();
    ASSERT_NE(anim, nullptr);
    contact->UpdateFromRealForce(CPodFloat(1.0), true);
    contact->Age();
    ASSERT_TRUE(anim->IsShown());
    ASSERT_EQ(anim->GetDisplayPosition(), P(5000, 5000));
    GameAnimManager::GetInstance().SetSubStepLength(CPodFloat(1.0) / 49);

    unseen->SetLocation(P(5490, 4804));
    contact->UpdateFromRealForce(CPodFloat(1.0), true);
    contact->Age();
    EXPECT_EQ(anim->GetMovementStart(), P(5000, 5000));
    EXPECT_EQ(anim->GetMovementEnd(), P(5490, 4804));
    EXPECT_EQ(anim->GetDisplayPosition(), P(5000, 5000)) << "the glide starts where the symbol stood";
    std::vector<ZRPoint<int32_t>> places;
    for (int step = 0; step < 49; ++step) {
        handler.StepUpdate();
        places.push_back(anim->GetDisplayPosition());
    }
    for (size_t i = 1; i < places.size(); ++i) {
        EXPECT_GT(places[i].GetX(), places[i - 1].GetX()) << "sub-step " << i;
        EXPECT_LE(places[i].GetX() - places[i - 1].GetX(), 11) << "sub-step " << i;
        EXPECT_LE(places[i].GetY(), places[i - 1].GetY()) << "sub-step " << i;
    }
    // 24 of 49 sub-steps (raw 1992) and all 49 (raw 4067, just short of the end)
    EXPECT_EQ(places[23], P(5238, 4905));
    EXPECT_EQ(places[48], P(5487, 4805));
    handler.StepUpdate();
    EXPECT_EQ(anim->GetDisplayPosition(), P(5490, 4804));

    contact->UpdateFromRealForce(CPodFloat(1.0), true);
    contact->Age();
    handler.StepUpdate();
    EXPECT_EQ(anim->GetMovementStart(), P(5000, 5000)) << "no new glide for a contact that stood still";
    EXPECT_EQ(anim->GetDisplayPosition(), P(5490, 4804));

    unseen->SetLocation(P(9000, 4804));
    contact->UpdateFromRealForce(CPodFloat(1.0), true);
    contact->Age();
    EXPECT_EQ(anim->GetMovementStart(), P(9000, 4804));
    EXPECT_EQ(anim->GetDisplayPosition(), P(9000, 4804));
}

TEST(EnemyHandlerWithoutSide, HoldsAndDoesNothing)
{
    GameAnimEnemyForceHandler handler(nullptr, 2);
    handler.AddAllUnits();
    handler.StepUpdate();
    handler.RevealAll();
    ContactOrder visitor;
    handler.Accept(visitor, true);
    EXPECT_TRUE(handler.GetUnits().empty());
    EXPECT_TRUE(visitor.order.empty());
}

} // namespace
