#pragma once
// The threats that a unit can see, kept for its plan scheduling: the enemy
// contacts it has sighted close enough to matter, in the order they were added.
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"

class ScenIntelEnemyForce;
class ScenRealForce;

// One threat: the threatened unit, the contact, the sighting chance it was
// recorded with and the contact's place then.
class ScenUnitThreat : public CPodStorable {
public:
    ScenUnitThreat(ScenRealForce* threatened, ScenIntelEnemyForce* contact);
    ScenUnitThreat(const ScenUnitThreat&) = default;
    ScenUnitThreat& operator=(const ScenUnitThreat&) = default;
    ~ScenUnitThreat() = default;

    void Serialise(CPodArchive& archive) override;

    ScenRealForce* GetThreatenedUnit() const;
    ScenIntelEnemyForce* GetContact() const;
    CPodFloat GetValue() const { return m_value; }
    void SetValue(CPodFloat value) { m_value = value; }
    const ZRPoint<int32_t>& GetPoint() const { return m_point; }
    void SetPoint(const ZRPoint<int32_t>& point) { m_point = point; }
    // A positive value and one draw below it.
    bool IsActive() const;

private:
    CPodIDPtr<ScenRealForce> m_threatened;
    CPodIDPtr<ScenIntelEnemyForce> m_contact;
    CPodFloat m_value;
    ZRPoint<int32_t> m_point = ZRPoint<int32_t>::Null();
};

class ScenVisibleThreats {
public:
    explicit ScenVisibleThreats(ScenRealForce* owner) : m_owner(owner) {}
    ScenVisibleThreats(const ScenVisibleThreats&) = delete;
    ScenVisibleThreats& operator=(const ScenVisibleThreats&) = delete;
    virtual ~ScenVisibleThreats() = default;

    ScenRealForce* GetOwner() const { return m_owner; }
    // Appends a copy.
    void AddThreat(const ScenUnitThreat& threat) { m_threats.push_back(threat); }
    const std::vector<ScenUnitThreat>& GetThreats() const { return m_threats; }
    // The distance to the nearest active threat whose contact is not routing,
    // less both effective radii (never below 0) unless centre to centre is
    // asked; 99999 when there is none. One draw per threat.
    int32_t GetNearestActiveDistance(bool centreToCentre) const;

private:
    ScenRealForce* m_owner;
    std::vector<ScenUnitThreat> m_threats;
};
