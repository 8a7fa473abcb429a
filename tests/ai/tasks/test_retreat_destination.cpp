#include <gtest/gtest.h>

#include "ai/tasks/TaskDoctrine.h"
#include "foundation/base/ZRRandom.h"
#include "simulation/MarchFixture.h"

namespace {

using namespace simtest;

class RetreatDestination : public MarchTest {};

// A Deployed unit on a Move task, bombarded 5 minutes ago, of a type that is
// neither armour nor Hard: it stays with chance 0.7 - 0.1, else falls back
// to a place it has a clear route to.
TEST_F(RetreatDestination, ARecentlyBombardedRetreatStaysWithChanceSixTenths)
{
    SetNow(start + ZRDuration(60));
    int stayed = 0;
    int went = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        ScenRealForce* unit = Marcher(foot, P(500, 1050));
        ScenTask* task = Along(unit, {P(500, 1050), P(2500, 1050)});
        unit->SetDeployment(2);
        unit->SetDate(ScenRealForce::kLastBombarded, scenario->GetCurrentTime() - ZRDuration(5));
        // The performance rating's draw and the suppression test's (passed
        // at no suppression) come first.
        ZRRandom::SetSeed(seed);
        ZRRandom::Draw();
        ZRRandom::Draw();
        const bool stays = ZRRandom::Draw() <= CPodFloat(0.6);
        ZRRandom::SetSeed(seed);
        TaskDoctrine::GetForTask(*task)->StartRetreat(*task, 2, 0);
        if (stays) {
            EXPECT_EQ(unit->GetRoutStatus(), 4);
            EXPECT_EQ(unit->GetStoredPoint(), unit->GetLocation());
            ++stayed;
        } else {
            EXPECT_EQ(unit->GetRoutStatus(), 2);
            EXPECT_NE(unit->GetStoredPoint(), unit->GetLocation());
            ++went;
        }
    }
    EXPECT_GT(stayed, 0);
    EXPECT_GT(went, 0);
}

} // namespace
