#include "display/animation/GameAnimForceData.h"

#include <cstring>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "estab/EstabSide.h"
#include "display/animation/GameAnimForce.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenRealForce.h"

namespace {

constexpr int32_t kStatusDestroyed = 1;
constexpr int32_t kStatusInactive = 4;
constexpr int kGameAnimForceDataRoutRouting = 3;
constexpr int kGameAnimForceDataRoutRecovery = 5;
// The range at which the snapshot reads the unit's direct fire values.
constexpr int kFireValueRange = 100;

} // namespace

GameAnimForceData::GameAnimForceData() = default;

GameAnimForceData::GameAnimForceData(GameAnimForce* owner) : m_owner(owner) {}

GameAnimForceData::GameAnimForceData(const GameAnimForceData& other)
{
    CopyFrom(other);
}

GameAnimForceData& GameAnimForceData::operator=(const GameAnimForceData& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

GameAnimForceData::~GameAnimForceData() = default;

void GameAnimForceData::CopyFrom(const GameAnimForceData& other)
{
    m_owner = other.m_owner;
    m_real = other.m_real;
    m_status = other.m_status;
    m_estabForce = other.m_estabForce;
    m_side = other.m_side;
    m_reactionStatus = other.m_reactionStatus;
    m_fuelLevel = other.m_fuelLevel;
    m_afvCount = other.m_afvCount;
    m_armourValue = other.m_armourValue;
    m_antiPersonnelValue = other.m_antiPersonnelValue;
    m_antiArmourValue = other.m_antiArmourValue;
    m_bombardmentValue = other.m_bombardmentValue;
    m_bridgeCount = other.m_bridgeCount;
    m_infantryValue = other.m_infantryValue;
    m_engineerValue = other.m_engineerValue;
    m_deployment = other.m_deployment;
    m_movementClass = other.m_movementClass;
    m_icon = other.m_icon;
    m_designation = other.m_designation;
    m_commandBackground = other.m_commandBackground;
    m_commandText = other.m_commandText;
    m_axis = other.m_axis;
    m_fuelledVehicles = other.m_fuelledVehicles;
    m_typeFuelledVehicles = other.m_typeFuelledVehicles;
    m_sightingAge = other.m_sightingAge;
    // Each snapshot owns its group: a later refresh of one must not change the other.
    m_opPlanGroup.Reset();
    if (other.m_opPlanGroup) {
        m_opPlanGroup = new ScenForceGroup();
        other.m_opPlanGroup->CopyTo(*m_opPlanGroup);
        if (const ForceGroupValues* values = other.m_opPlanGroup->GetValuesCache()) {
            ForceGroupValues* copy = m_opPlanGroup->CreateValuesCache();
            values->CopyTo(*copy);
            copy->date = values->date;
        }
    }
}

void GameAnimForceData::Reset()
{
    m_real = true;
    m_status = kStatusInactive;
    m_estabForce = nullptr;
    m_side = nullptr;
    m_reactionStatus = 0;
    m_fuelLevel = CPodFloat(-1);
    m_afvCount = 0;
    m_armourValue = m_antiPersonnelValue = m_antiArmourValue = m_bombardmentValue = 0;
    m_bridgeCount = m_infantryValue = m_engineerValue = 0;
    m_deployment = 0;
    m_movementClass = 1;
    m_icon = EstabForceIcon();
    m_designation.clear();
    m_commandBackground = ZRColor(0x00FFFFFFu);
    m_commandText = ZRColor();
    m_axis = false;
    m_fuelledVehicles = m_typeFuelledVehicles = m_sightingAge = 0;
    if (m_opPlanGroup)
        m_opPlanGroup->Clear();
}

void GameAnimForceData::RefreshOpPlanGroup(const ScenBaseForce& unit)
{
    if (!m_opPlanGroup)
        m_opPlanGroup = new ScenForceGroup();
    m_opPlanGroup->Clear();
    ScenForceGroup* source = static_cast<const ScenRealForce&>(unit).GetOpPlanForceGroup();
    if (!source)
        return;
    source->CopyTo(*m_opPlanGroup);
    // The source's values are taken as they are while current; else the copy
    // works its own out.
    if (source->HasValuesCache() && !source->IsValuesStale()) {
        ForceGroupValues* copy = m_opPlanGroup->CreateValuesCache();
        source->GetValuesCache()->CopyTo(*copy);
        copy->date = source->GetValuesCache()->date;
    } else {
        m_opPlanGroup->GetValues(true);
    }
}

void GameAnimForceData::Refresh(const ScenBaseForce& unit)
{
    m_real = unit.IsReal();
    m_status = unit.GetStatus();
    m_estabForce = unit.GetEstabForce();
    m_side = unit.GetSide();
    if (!m_estabForce)
        return;
    m_icon = unit.GetIcon();
    const char* designation = unit.GetDesignation();
    m_designation = designation ? designation : "";
    m_commandBackground = unit.GetCommandBackgroundColour();
    m_commandText = unit.GetCommandTextColour();
    // the side's establishment name, as the commands' default colours read it
    const EstabSide* estabSide = m_side ? m_side->GetEstabSide() : nullptr;
    const char* sideName = estabSide ? estabSide->GetName() : nullptr;
    m_axis = sideName && std::strcmp(sideName, "Axis") == 0;
    const auto* real = m_real ? static_cast<const ScenRealForce*>(&unit) : nullptr;
    if (real)
        RefreshOpPlanGroup(unit);

    if (real) {
        if (m_status == kStatusDestroyed || m_status == kStatusInactive)
            return;
    } else {
        const auto* contact = dynamic_cast<const ScenIntelEnemyForce*>(&unit);
        m_sightingAge = contact ? contact->GetSightingAge() : 0;
        if (m_sightingAge == 2)
            return;
    }

    const int divisor = unit.GetRoutStatus() == kGameAnimForceDataRoutRouting || unit.GetRoutStatus() == kGameAnimForceDataRoutRecovery ? 2 : 1;
    m_reactionStatus = real ? real->GetReactionStatus() : 0;
    m_fuelLevel = unit.GetFuelLevel();
    m_fuelledVehicles = unit.GetFuelledVehicleCount();
    m_typeFuelledVehicles = m_estabForce->GetFuelledVehicleCount();
    m_afvCount = unit.GetAFVCount();
    m_armourValue = int16_t(unit.GetArmourValue() / divisor);
    m_antiPersonnelValue = int16_t(unit.GetAntiPersonnelValue(1, kFireValueRange) / divisor);
    m_antiArmourValue = int16_t(unit.GetAntiArmourValue(1, kFireValueRange) / divisor);
    m_bombardmentValue = int16_t(unit.GetBombardmentValue(1) / divisor);
    m_bridgeCount = real ? real->GetBridgeCount() : 0;
    m_infantryValue = unit.GetInfantryValue() / divisor;
    m_engineerValue = unit.GetEngineerValue() / divisor;
    m_deployment = unit.GetDeployment();
    if (real)
        m_movementClass = unit.GetMovementClass();
}

CPodFloat GameAnimForceData::FuelEndurance(CPodFloat level, int32_t fuelled, int32_t typeFuelled)
{
    // A type that lists no fuelled vehicles while the unit counts some would
    // make the ratio a division by zero: the level stands as it is.
    if (fuelled <= 0 || typeFuelled <= 0)
        return level;
    const CPodFloat ratio = CPodFloat(fuelled) / CPodFloat(typeFuelled);
    return level * (CPodFloat(1.0) / ratio);
}

CPodFloat GameAnimForceData::GetFuelEndurance() const
{
    return FuelEndurance(m_fuelLevel, m_fuelledVehicles, m_typeFuelledVehicles);
}

bool GameAnimForceData::IsLowOnFuel(CPodFloat share) const
{
    return m_fuelledVehicles != 0 && GetFuelEndurance().GetRaw() <= share.GetRaw();
}

std::optional<GameAnimColourFilter> GameAnimForceData::GetColourFilter() const
{
    using Kind = GameAnimColourFilter::Kind;
    if (m_owner && m_owner->IsSelected())
        return GameAnimColourFilter(Kind::Selected);
    if (m_real)
        return std::nullopt;
    if (m_sightingAge == 1)
        return GameAnimColourFilter(Kind::Recent);
    if (m_sightingAge == 2)
        return GameAnimColourFilter(Kind::Stale);
    return std::nullopt;
}

ZRColor GameAnimColourFilter::Apply(const ZRColor& colour) const
{
    const uint32_t word = colour.GetColor();
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t a = ((word >> shift) & 0xFFu) * 257u;
        uint32_t c = a;
        switch (m_kind) {
        case Kind::Selected: // halfway to yellow
            c = (a + (shift == 16 ? 0u : 65535u)) / 2;
            break;
        case Kind::Recent: // halfway to grey
            c = (a + 128u * 257u) / 2;
            break;
        case Kind::Stale: // 70 % of the way to black
            c = a * 30u / 100u;
            break;
        }
        out |= (c >> 8) << shift;
    }
    return ZRColor(out);
}

GameAnimForce* GameAnimForceData::GetFirstSibling() const
{
    GameAnimForce* reached = m_owner;
    // A ring of links ends where it began.
    for (GameAnimForce* at = m_previousSibling; at && at != m_owner; at = at->GetData().GetPreviousSibling())
        reached = at;
    return reached;
}

GameAnimForce* GameAnimForceData::GetLastSibling() const
{
    GameAnimForce* reached = m_owner;
    for (GameAnimForce* at = m_nextSibling; at && at != m_owner; at = at->GetData().GetNextSibling())
        reached = at;
    return reached;
}
