#include "ai/attack/PlanAttack.h"

PlanAttack* PlanAttack::GetInstance()
{
    static PlanAttack instance;
    return &instance;
}

int PlanAttack::MakePlan(ScenMissionPlan*, int, int, int) { return 17; }
