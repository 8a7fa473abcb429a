#include "simulation/ScenReinforcementEvent.h"

#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReinforcement.h"

POD_IMPLEMENT_CLASS(ScenReinforcementEvent, ScenEvent)

ScenReinforcementEvent::ScenReinforcementEvent() = default;

ScenReinforcementEvent::~ScenReinforcementEvent() = default;

void ScenReinforcementEvent::Serialise(CPodArchive& archive)
{
    ScenEvent::Serialise(archive);
    archive.TransferObject(m_reinforcement);
    archive.TransferObject(m_forceGroup);
}

void ScenReinforcementEvent::Cancel()
{
    CPtr<ScenReinforcementEvent> self(GetReferenceCount() > 0 ? this : nullptr);
    if (ScenForceGroup* group = GetForceGroup())
        group->Delete();
    ScenEvent::Cancel();
}

void ScenReinforcementEvent::Initialise(ScenReinforcement* reinforcement)
{
    m_reinforcement.Set(reinforcement);
    if (!reinforcement)
        return;
    const ZRDateTime earliest = reinforcement->GetEarliestTime();
    const ZRDateTime latest = reinforcement->GetLatestTime();
    const int span = latest > earliest ? int((latest - earliest).GetMinutes()) : 0;
    SetTime(earliest + ZRDuration(uint32_t(ZRRandom::DrawInt(span))));
    CPtr<ScenForceGroup> group(new ScenForceGroup());
    if (CPodDatabase* database = GetDatabase())
        database->Add(group.Get());
    m_forceGroup.Set(group.Get());
    group->SetRootForceAndStatus(reinforcement->GetArrivalType() == ScenReinforcement::kNoShow ? 1 : 2,
                                 reinforcement->GetForce());
    SetChanged();
}

ScenReinforcement* ScenReinforcementEvent::GetReinforcement() const
{
    return m_reinforcement.Get();
}

ScenForceGroup* ScenReinforcementEvent::GetForceGroup() const
{
    return m_forceGroup.Get();
}

void ScenReinforcementEvent::Process()
{
    ScenReinforcement* reinforcement = GetReinforcement();
    if (!reinforcement)
        return;
    ScenScenario* scenario = ScenScenario::Get();
    if (reinforcement->GetArrivalType() == ScenReinforcement::kNoShow ||
        (scenario && GetTime() >= scenario->GetEndTime())) {
        reinforcement->ClearEvent();
        return;
    }
    ScenForceGroup* group = GetForceGroup();
    ScenRealForce* root = group ? group->GetRootForce() : nullptr;
    ScenSide* side = root ? root->GetSide() : nullptr;
    if (side) {
        if (ScenForceGroup* onMap = side->GetOnMapForceGroup())
            onMap->AddGroup(*group);
        side->RefreshSideTaskForceGroups();
    }
    reinforcement->ClearEvent();
}
