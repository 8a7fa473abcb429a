#pragma once
// A concrete event for the tests of a unit's event list: any type code, listed
// by the unit it is given, leaving that list when it is cancelled, as the
// simulation's events do. Its number lies outside the class table.
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodPointers.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenEvent.h"

class TestUnitEvent : public ScenEvent {
    POD_DECLARE_CLASS_NUMBER(TestUnitEvent, 197)

public:
    int GetTypeCode() const override { return typeCode; }
    void Process() override {}
    void Cancel() override
    {
        ++cancelled;
        if (ScenRealForce* force = unit.Get())
            force->RemoveEvent(this);
        ScenEvent::Cancel();
    }
    void SetUnit(ScenRealForce* force)
    {
        unit.Set(force);
        force->AddEvent(this);
    }

    int typeCode = 15;
    int cancelled = 0;
    CPodIDPtr<ScenRealForce> unit;
};

inline const CPodClass& TestUnitEvent::StaticClass()
{
    static CPodClassImp<TestUnitEvent, CPodFactoryImp<TestUnitEvent>> record(ScenEvent::StaticClassNumber(),
                                                                             CPodClassRegistry::Get());
    return record;
}
