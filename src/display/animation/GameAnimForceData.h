#pragma once
// The display's snapshot of a unit, copied from the unit whenever it changed,
// so that the user interface reads one consistent picture instead of the live
// unit. The model reads back what a contact showed (its deployment and
// movement class), and the new-task tool tests the selected units' snapshots
// against a task's criteria.
#include <cstdint>
#include <optional>
#include <string>

#include "estab/EstabForce.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRColor.h"
#include "foundation/pod/PodPersistent.h"

class GameAnimForce;
class ScenBaseForce;
class ScenForceGroup;
class ScenSide;

// The tint of a symbol's colours: a selected unit toward yellow, a contact
// seen a while ago toward grey, a stale one toward black.
class GameAnimColourFilter {
public:
    enum class Kind { Selected, Recent, Stale };
    explicit GameAnimColourFilter(Kind kind) : m_kind(kind) {}
    Kind GetKind() const { return m_kind; }
    // On 16-bit channels, truncated; the result keeps each channel's high byte.
    ZRColor Apply(const ZRColor& colour) const;

private:
    Kind m_kind;
};

class GameAnimForceData {
public:
    GameAnimForceData();
    explicit GameAnimForceData(GameAnimForce* owner);
    // The copy's op plan group is a copy of the other's.
    GameAnimForceData(const GameAnimForceData& other);
    GameAnimForceData& operator=(const GameAnimForceData& other);
    virtual ~GameAnimForceData();

    void Reset();
    // Copies what the snapshot holds from the unit (a real unit or a contact).
    void Refresh(const ScenBaseForce& unit);

    GameAnimForce* GetOwner() const { return m_owner; }
    void SetOwner(GameAnimForce* owner) { m_owner = owner; }
    bool IsReal() const { return m_real; }
    void SetReal(bool real) { m_real = real; }
    int32_t GetStatus() const { return m_status; }
    void SetStatus(int32_t status) { m_status = status; }
    bool IsOnMap() const { return m_status == 0; }
    EstabForce* GetEstabForce() const { return m_estabForce; }
    ScenSide* GetSide() const { return m_side; }
    int32_t GetReactionStatus() const { return m_reactionStatus; }
    // -1 for a unit that carries no fuel.
    CPodFloat GetFuelLevel() const { return m_fuelLevel; }
    int32_t GetAFVCount() const { return m_afvCount; }
    int16_t GetArmourValue() const { return m_armourValue; }
    int16_t GetAntiPersonnelValue() const { return m_antiPersonnelValue; }
    int16_t GetAntiArmourValue() const { return m_antiArmourValue; }
    int16_t GetBombardmentValue() const { return m_bombardmentValue; }
    int32_t GetBridgeCount() const { return m_bridgeCount; }
    int32_t GetInfantryValue() const { return m_infantryValue; }
    int32_t GetEngineerValue() const { return m_engineerValue; }
    // The private copy of the unit's op plan group (a real unit only); empty
    // when the unit has no op plan.
    ScenForceGroup* GetOpPlanGroup() const { return m_opPlanGroup.Get(); }

    // The snapshot's fuel level in days, scaled by the share of its type's
    // fuelled vehicles that the unit holds; the level itself when either count is 0.
    CPodFloat GetFuelEndurance() const;
    static CPodFloat FuelEndurance(CPodFloat level, int32_t fuelled, int32_t typeFuelled);
    // The unit holds fuelled vehicles and lasts at most the share.
    bool IsLowOnFuel(CPodFloat share) const;
    int32_t GetFuelledVehicleCount() const { return m_fuelledVehicles; }
    // 0 current, 1 recent, 2 stale; 0 for a real unit.
    int32_t GetSightingAge() const { return m_sightingAge; }
    void SetSightingAge(int32_t age) { m_sightingAge = age; }
    // The tint of the symbol, or none.
    std::optional<GameAnimColourFilter> GetColourFilter() const;

    // Where the unit stands in the order of battle that the view shows: its
    // displayed superior, its neighbours among that superior's subordinates
    // and its first subordinate; none until the links are found.
    GameAnimForce* GetDisplayedSuperior() const { return m_displayedSuperior; }
    GameAnimForce* GetPreviousSibling() const { return m_previousSibling; }
    GameAnimForce* GetNextSibling() const { return m_nextSibling; }
    GameAnimForce* GetFirstSubordinate() const { return m_firstSubordinate; }
    void SetOrganisationLinks(GameAnimForce* superior, GameAnimForce* previous, GameAnimForce* next,
                              GameAnimForce* firstSubordinate)
    {
        m_displayedSuperior = superior;
        m_previousSibling = previous;
        m_nextSibling = next;
        m_firstSubordinate = firstSubordinate;
    }
    // As far as the previous (next) links go from the owner; the owner when
    // it has no such sibling.
    GameAnimForce* GetFirstSibling() const;
    GameAnimForce* GetLastSibling() const;
    // 2 when the unit's entry in the force tree is hidden.
    int32_t GetHiddenCode() const { return m_hiddenCode; }
    void SetHiddenCode(int32_t code) { m_hiddenCode = code; }

    // What the unit's symbol shows: its type's icon, its designation, its
    // command's colours (white with black text without a command) and
    // whether its side is the one named "Axis".
    const EstabForceIcon& GetIcon() const { return m_icon; }
    const std::string& GetDesignation() const { return m_designation; }
    const ZRColor& GetCommandBackgroundColour() const { return m_commandBackground; }
    const ZRColor& GetCommandTextColour() const { return m_commandText; }
    bool IsAxis() const { return m_axis; }

    // 0 Undeployed .. 5 Fortified.
    int32_t GetDeployment() const { return m_deployment; }
    void SetDeployment(int32_t deployment) { m_deployment = deployment; }
    // 1 (foot) until the unit's own class is copied.
    int32_t GetMovementClass() const { return m_movementClass; }
    void SetMovementClass(int32_t movementClass) { m_movementClass = movementClass; }

private:
    void CopyFrom(const GameAnimForceData& other);
    void RefreshOpPlanGroup(const ScenBaseForce& unit);

    GameAnimForce* m_owner = nullptr;
    bool m_real = true;
    int32_t m_status = 4;
    EstabForce* m_estabForce = nullptr;
    ScenSide* m_side = nullptr;
    int32_t m_reactionStatus = 0;
    CPodFloat m_fuelLevel = CPodFloat(-1);
    int32_t m_afvCount = 0;
    int16_t m_armourValue = 0;
    int16_t m_antiPersonnelValue = 0;
    int16_t m_antiArmourValue = 0;
    int16_t m_bombardmentValue = 0;
    int32_t m_bridgeCount = 0;
    int32_t m_infantryValue = 0;
    int32_t m_engineerValue = 0;
    int32_t m_deployment = 0;
    int32_t m_movementClass = 1;
    CPtr<ScenForceGroup> m_opPlanGroup;
    GameAnimForce* m_displayedSuperior = nullptr;
    GameAnimForce* m_previousSibling = nullptr;
    GameAnimForce* m_nextSibling = nullptr;
    GameAnimForce* m_firstSubordinate = nullptr;
    int32_t m_hiddenCode = 0;
    EstabForceIcon m_icon;
    std::string m_designation;
    ZRColor m_commandBackground{0x00FFFFFFu};
    ZRColor m_commandText;
    bool m_axis = false;
    int32_t m_fuelledVehicles = 0;
    int32_t m_typeFuelledVehicles = 0;
    int32_t m_sightingAge = 0;
};
