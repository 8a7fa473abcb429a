#include "display/animation/GameAnimForceData.h"

#include <cstring>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "estab/EstabSide.h"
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
        if (contact && contact->GetSightingAge() == 2)
            return;
    }

    const int divisor = unit.GetRoutStatus() == kGameAnimForceDataRoutRouting || unit.GetRoutStatus() == kGameAnimForceDataRoutRecovery ? 2 : 1;
    m_reactionStatus = real ? real->GetReactionStatus() : 0;
    m_fuelLevel = unit.GetFuelLevel();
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
