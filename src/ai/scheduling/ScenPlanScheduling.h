#pragma once
// The plan scheduling of one unit: owned by the unit, not stored.
class ScenRealForce;

class ScenPlanScheduling {
public:
    explicit ScenPlanScheduling(ScenRealForce* owner) : m_owner(owner) {}
    ScenPlanScheduling(const ScenPlanScheduling&) = delete;
    ScenPlanScheduling& operator=(const ScenPlanScheduling&) = delete;

    ScenRealForce* GetOwner() const { return m_owner; }

private:
    ScenRealForce* m_owner;
};
