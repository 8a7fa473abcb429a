#pragma once
// The plan doctrine of each planned task type but Probe and Attack. Each is a
// stateless singleton made on the first call of its accessor and destroyed at
// program exit; until a doctrine's own planning is built its MakePlan answers
// 17 ("not interested").
#include "ai/plans/PlanDoctrine.h"

class PlanMove : public PlanDoctrine {
public:
    static PlanMove* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
};

class PlanSecure : public PlanDoctrine {
public:
    static PlanSecure* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
};

class PlanSecureCrossing : public PlanSecure {
public:
    static PlanSecureCrossing* GetInstance();
};

class PlanDenyCrossing : public PlanSecure {
public:
    static PlanDenyCrossing* GetInstance();
};

// Destroy when looked up by task type alone; through a unit type PlanDelay plans it.
class PlanDestroy : public PlanDoctrine {
public:
    static PlanDestroy* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
};

class PlanAssault : public PlanDoctrine {
public:
    static PlanAssault* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
};

class PlanCrossRiverAssault : public PlanDoctrine {
public:
    static PlanCrossRiverAssault* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
};

class PlanBombard : public PlanDoctrine {
public:
    static PlanBombard* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
    void GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5]) override;
    void SetAllocationCriteria(ScenFTTAllocationRequirement& requirement) override;
    bool IsManoeuvreTask() const override { return false; }
};

class PlanOnCallSupport : public PlanDoctrine {
public:
    static PlanOnCallSupport* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
    void GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5]) override;
    void SetAllocationCriteria(ScenFTTAllocationRequirement& requirement) override;
    bool IsManoeuvreTask() const override { return false; }
};

class PlanFire : public PlanDoctrine {
public:
    static PlanFire* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
    void GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5]) override;
    void SetAllocationCriteria(ScenFTTAllocationRequirement& requirement) override;
    bool IsManoeuvreTask() const override { return false; }
};

class PlanHold : public PlanDoctrine {
public:
    static PlanHold* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
};

class PlanDefend : public PlanDoctrine {
public:
    static PlanDefend* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
    void GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5]) override;
    void SetValueWeights(PlanValueWeights& weights, CPodFloat scale, int32_t unused) override;
};

class PlanConstructBridge : public PlanDefend {
public:
    static PlanConstructBridge* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
};

class PlanDelay : public PlanDoctrine {
public:
    static PlanDelay* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
};

class PlanWithdraw : public PlanDoctrine {
public:
    static PlanWithdraw* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
};

class PlanExit : public PlanDoctrine {
public:
    static PlanExit* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
};

class PlanRest : public PlanDoctrine {
public:
    static PlanRest* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
    void GetFormationWeights(ScenTask* task, CPodFloat (&weights)[5]) override;
};

class PlanReorg : public PlanDoctrine {
public:
    static PlanReorg* GetInstance();
    int MakePlan(ScenMissionPlan* plan, int mode, int flag, int value) override;
};
