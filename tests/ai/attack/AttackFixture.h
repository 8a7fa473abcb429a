#pragma once
// The scheduling tests' small command with what the attack doctrine's tests
// add: a commander for the headquarters and an attack mission of its own.
#include "../scheduling/SchedulingFixture.h"

#include "ai/attack/PlanAttack.h"
#include "scenario/units/ScenCommander.h"

namespace attacktest {

using namespace schedtest;

class AttackTest : public SchedulingTest {
protected:
    void SetUp() override
    {
        SchedulingTest::SetUp();
        commander = new ScenCommander();
        db.Add(commander);
        hq->SetCommander(commander);
        commander->SetAggression(CPodFloat(0.0));
        commander->SetJudgement(CPodFloat(1.0));
    }

    // A current attack of the headquarters, its own order.
    ScenMissionPlan* OwnAttack(uint32_t start = kNow, uint32_t end = kNow + 500)
    {
        return Mission(kTaskAttack, ScenMissionPlan::kCurrent, nullptr, start, end);
    }

    ScenCommander* commander = nullptr;
};

// The n-th fresh draw after seeding.
inline CPodFloat NthDraw(int seed, int n)
{
    ZRRandom::SetSeed(seed);
    CPodFloat r;
    for (int i = 0; i < n; ++i)
        r = ZRRandom::Draw();
    return r;
}

} // namespace attacktest
