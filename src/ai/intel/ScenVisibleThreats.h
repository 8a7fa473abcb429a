#pragma once
// The threats that a unit can see, kept for its plan scheduling: the enemy
// contacts it has sighted close enough to matter, in the order they were added.
// Not part of the unit's stored state: a save holds the lists apart (see
// ScenSavedSightings) and a resume puts them back.
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPointers.h"

class FPRouteOutput;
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
    // Inline while the reference keeps what it found: a sighting pass asks it
    // of every threat it holds.
    ScenIntelEnemyForce* GetContact() const
    {
        if (ScenIntelEnemyForce* kept = m_contact.GetKept())
            return kept;
        return LoadContact();
    }
    // Whether the threat is of this contact, without loading its own.
    bool IsOfContact(const ScenIntelEnemyForce* contact) const;
    CPodFloat GetValue() const { return m_value; }
    void SetValue(CPodFloat value) { m_value = value; }
    const ZRPoint<int32_t>& GetPoint() const { return m_point; }
    void SetPoint(const ZRPoint<int32_t>& point) { m_point = point; }

    // A fresh draw on every call: true when the value is positive and the draw
    // falls below it.
    bool IsActive() const;
    // Moves the point to the real unit's location when that lies in another
    // terrain cell.
    bool HasRealUnitMovedCell();
    // Threats of positive value first, nearer contacts first among them.
    bool operator<(const ScenUnitThreat& other) const;

private:
    ScenIntelEnemyForce* LoadContact() const;

    CPodIDPtr<ScenRealForce> m_threatened;
    CPodIDPtr<ScenIntelEnemyForce> m_contact;
    CPodFloat m_value;
    ZRPoint<int32_t> m_point = ZRPoint<int32_t>::Null();
};

class ScenVisibleThreats {
public:
    static constexpr int32_t kNoThreatDistance = 99999;
    static constexpr int32_t kInitialLightLevel = 6;

    explicit ScenVisibleThreats(ScenRealForce* owner) : m_owner(owner) {}
    ScenVisibleThreats(const ScenVisibleThreats&) = delete;
    ScenVisibleThreats& operator=(const ScenVisibleThreats&) = delete;
    virtual ~ScenVisibleThreats() = default;

    ScenRealForce* GetOwner() const { return m_owner; }
    // Appends a copy.
    void AddThreat(const ScenUnitThreat& threat) { m_threats.push_back(threat); }
    // Removes that very record when it belongs to this list.
    void RemoveThreat(const ScenUnitThreat* threat);
    ScenUnitThreat* FindThreat(const ScenIntelEnemyForce* contact);
    bool HasThreat(const ScenIntelEnemyForce* contact) const;
    bool HasThreats() const { return !m_threats.empty(); }
    const std::vector<ScenUnitThreat>& GetThreats() const { return m_threats; }
    void Clear() { m_threats.clear(); }
    // Stable; callers sort before they collect.
    void SortThreats();

    // Each asks IsActive once per threat, in list order.
    void CollectActiveContacts(std::vector<CPodPtr<ScenIntelEnemyForce>>& out) const;
    void CollectActivePoints(std::vector<ZRPoint<int32_t>>& out) const;
    // Among active threats whose contact is at most Retreating; the first of
    // equals; null when none.
    ScenIntelEnemyForce* GetNearestActiveContact() const;
    // The same threats; without centreToCentre both radii come off, each time
    // not below 0; 99999 when none.
    int32_t GetNearestActiveDistance(bool centreToCentre) const;
    bool IsRouteThreatened(const FPRouteOutput& route, int32_t firstIndex, int32_t lastIndex, int32_t distance,
                           bool aheadOnly, const ZRPoint<int32_t>& from) const;

    // After the first change of light, true with chance 0.1 on every call.
    bool CheckLightChange();
    // The owner has entered another terrain cell since the last move reported.
    bool HasMovedCell();
    int32_t GetLastLightLevel() const { return m_lastLightLevel; }
    bool IsLightChanged() const { return m_lightChanged; }
    const ZRPoint<int32_t>& GetLastPosition() const { return m_lastPosition; }
    // Nothing seen, moved or changed since the unit was made.
    bool IsAsNew() const;
    // The list and watches as a save held them.
    void Restore(std::vector<ScenUnitThreat> threats, const ZRPoint<int32_t>& lastPosition, bool lightChanged,
                 int32_t lastLightLevel);

private:
    ScenRealForce* m_owner;
    std::vector<ScenUnitThreat> m_threats;
    ZRPoint<int32_t> m_lastPosition = ZRPoint<int32_t>::Null();
    bool m_lightChanged = false;
    int32_t m_lastLightLevel = kInitialLightLevel;
};
