#pragma once
// The plan slippage estimator of one unit: owned by the unit, not stored.
class ScenRealForce;

class ScenPlanSlippage {
public:
    explicit ScenPlanSlippage(ScenRealForce* owner) : m_owner(owner) {}
    ScenPlanSlippage(const ScenPlanSlippage&) = delete;
    ScenPlanSlippage& operator=(const ScenPlanSlippage&) = delete;

    ScenRealForce* GetOwner() const { return m_owner; }

private:
    ScenRealForce* m_owner;
};
