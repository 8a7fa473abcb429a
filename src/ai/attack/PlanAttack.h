#pragma once
// The plan doctrine of Probe and Attack, a stateless singleton like every
// doctrine. Until attack planning is built its MakePlan answers 17 ("not
// interested").
#include "ai/plans/PlanDoctrine.h"

class PlanAttack : public PlanDoctrine {
public:
    static PlanAttack* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
};
