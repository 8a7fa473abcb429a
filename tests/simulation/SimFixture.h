#pragma once
// A small scenario for the simulation tests: the establishment fixture and the
// scenario in one database, two opposing sides with a top unit each, a human
// player commanding the Allied side, concrete task events, and helpers that give
// units tasks and step the clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/scheduling/ScenHumanPlayer.h"
#include "estab/EstabForce.h"
#include "estab/EstabRegistration.h"
#include "foundation/base/ZRObserver.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodRegistration.h"
#include "map/MapRegistration.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenRegistration.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenTaskEvent.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioTestDoubles.h"

namespace simtest {

// A task event that counts its steps; its type code is chosen per object. Its
// stored form carries the unit ahead at 151 to 156, as the move event's did.
class StepEvent : public ScenTaskEvent {
    POD_DECLARE_CLASS_NUMBER(StepEvent, 197)

public:
    int GetTypeCode() const override { return typeCode; }
    CPodFloat GetExertionFactor() const override { return CPodFloat(0); }
    void ExecuteStep() override { ++steps; }
    void Serialise(CPodArchive& archive) override
    {
        ScenTaskEvent::Serialise(archive);
        archive.TransferAsByte(typeCode);
        if (ReadUnitAheadItself(archive.GetVersion()))
            archive.TransferObject(UnitAheadReference());
    }

    int32_t typeCode = kEventMove;
    int steps = 0;

protected:
    bool ReadUnitAheadItself(int32_t dataVersion) const override
    {
        return typeCode == kEventMove && dataVersion >= 151 && dataVersion <= 156;
    }
};

inline const CPodClass& StepEvent::StaticClass()
{
    static CPodClassImp<StepEvent, CPodFactoryImp<StepEvent>> record(ScenTaskEvent::StaticClassNumber(),
                                                                     CPodClassRegistry::Get());
    return record;
}

using scentest::Recorder;

class SimTest : public ::testing::Test {
public:
    void SetUp() override
    {
        scentest::RegisterClasses();
        StepEvent::StaticClass();
        estab = estabfixture::BuildSmallEstab(db);
        scenario = new ScenScenario();
        db.Add(scenario);
        for (int n = 0; n < 13; ++n)
            if (estab.formations[n])
                scenario->SetFormationEffects(n, estab.formations[n]);
        start = scentest::At(1944, 6, 6, 6, 40);
        scenario->SetStartTime(start);
        scenario->SetEndTime(scentest::At(1944, 6, 7, 20, 0));
        scenario->SetCurrentTime(start);
        allies = AddNew<ScenSide>();
        axis = AddNew<ScenSide>();
        allies->SetEstabSide(estab.allies);
        axis->SetEstabSide(estab.axis);
        allies->SetOpposingSide(axis);
        axis->SetOpposingSide(allies);
        alliedTop = MakeTop(allies, estab.alliedDivisionHQ, "1st Division");
        axisTop = MakeTop(axis, estab.axisDivisionHQ, "21. Division");
        // Each top unit heads its side's on-map force, as at the start of play.
        for (ScenRealForce* top : {alliedTop, axisTop}) {
            ScenForceGroup* onMap = AddNew<ScenForceGroup>();
            onMap->SetRootForce(top);
            top->GetSide()->SetOnMapForceGroup(onMap);
        }
        alliedCommand = AddNew<ScenCommand>();
        axisCommand = AddNew<ScenCommand>();
        ScenCommand::SetCommandInTree(alliedTop, alliedCommand);
        ScenCommand::SetCommandInTree(axisTop, axisCommand);
        player = AddNew<ScenHumanPlayer>();
        player->SetName("Montgomery");
        player->SetCommand(alliedCommand);
        ZRRandom::SetSeed(12345);
    }

    template <class T>
    T* AddNew()
    {
        CPtr<T> object(new T());
        db.Add(object);
        return object;
    }

    ScenRealForce* MakeTop(ScenSide* side, EstabForce* type, const char* name)
    {
        CPtr<ScenRealForce> unit(new ScenRealForce());
        unit->SetEstab(type);
        unit->InitialiseAtTop(side);
        unit->SetName(name);
        unit->SetStatus(ScenBaseForce::kStatusOnMap);
        return unit;
    }

    ScenRealForce* MakeUnder(ScenRealForce* superior, EstabForce* type, const char* name)
    {
        CPtr<ScenRealForce> unit(new ScenRealForce());
        unit->SetEstab(type);
        unit->InitialiseUnder(superior);
        unit->SetName(name);
        unit->SetStatus(ScenBaseForce::kStatusOnMap);
        return unit;
    }

    // A task of the type carried out by the unit (the root of its force group).
    ScenTask* MakeTask(ScenRealForce* unit, int type, bool current = true)
    {
        ScenTask* task = ScenTask::Create(db);
        ScenForceGroup* group = AddNew<ScenForceGroup>();
        if (unit)
            group->SetRootForce(unit);
        task->SetForceGroup(group);
        task->SetType(type);
        task->SetStartTime(start);
        task->SetEndTime(scenario->GetEndTime());
        if (unit && current)
            unit->SetCurrentTaskRef(task);
        return task;
    }

    // A task event of the type code, bound to the task.
    StepEvent* MakeStep(ScenTask* task, int typeCode = kEventMove)
    {
        CPtr<StepEvent> event(new StepEvent());
        db.Add(event);
        event->typeCode = typeCode;
        event->BindToTask(task);
        return event;
    }

    std::vector<ScenEvent*> Queue() const
    {
        std::vector<ScenEvent*> list;
        for (const ScenEventEntry& entry : static_cast<const ScenScenario&>(*scenario).GetEventList())
            list.push_back(entry.GetEvent());
        return list;
    }

    // Runs the front event as the game loop does: flag, Process, Cancel.
    ScenEvent* RunFront()
    {
        const auto& list = static_cast<const ScenScenario&>(*scenario).GetEventList();
        if (list.empty())
            return nullptr;
        CPtr<ScenEvent> front(list.front().GetEvent());
        scenario->SetCurrentTime(Max(scenario->GetCurrentTime(), front->GetTime()));
        front->SetBeingProcessed(1);
        front->Process();
        front->Cancel();
        return front;
    }

    bool IsLive(const CPodPersistent* object) const { return object && object->GetDatabase() != nullptr; }

    CPodDatabase db;
    estabfixture::SmallEstab estab;
    CPtr<ScenScenario> scenario;
    ZRDateTime start;
    ScenSide* allies = nullptr;
    ScenSide* axis = nullptr;
    ScenRealForce* alliedTop = nullptr;
    ScenRealForce* axisTop = nullptr;
    ScenCommand* alliedCommand = nullptr;
    ScenCommand* axisCommand = nullptr;
    ScenHumanPlayer* player = nullptr;
};

} // namespace simtest
