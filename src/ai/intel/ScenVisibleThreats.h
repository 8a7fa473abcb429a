#pragma once
// The threats that a unit can see, kept for its plan scheduling.
class ScenRealForce;

class ScenVisibleThreats {
public:
    explicit ScenVisibleThreats(ScenRealForce* owner) : m_owner(owner) {}
    ScenVisibleThreats(const ScenVisibleThreats&) = delete;
    ScenVisibleThreats& operator=(const ScenVisibleThreats&) = delete;

    ScenRealForce* GetOwner() const { return m_owner; }

private:
    ScenRealForce* m_owner;
};
