#include "simulation/ScenEvent.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"

POD_IMPLEMENT_ABSTRACT_CLASS(ScenEvent, CPodPersistent)

ScenEvent::ScenEvent() = default;

ScenEvent::~ScenEvent() = default;

void ScenEvent::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    archive.TransferObject(time);
}

void ScenEvent::Cancel()
{
    // The list and the database may hold the last references: keep this alive
    // until both are done with it.
    CPtr<ScenEvent> self(GetReferenceCount() > 0 ? this : nullptr);
    if (ScenScenario* scenario = ScenScenario::Get())
        scenario->RemoveEvent(this);
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

void ScenEvent::SetTime(const ZRDateTime& newTime)
{
    time = newTime;
    SetChanged();
}

CPodFloat ScenEvent::GetOrderingValue() const
{
    return CPodFloat(GetObjectID() % 60) / CPodFloat(60);
}
