#pragma once
// Concrete events for tests of the event list: the model's event classes are
// abstract until the simulation builds them. Their numbers lie outside the
// class table.
#include "foundation/pod/PodClass.h"
#include "simulation/ScenEvent.h"
#include "simulation/ScenTaskEvent.h"

class TestPlainEvent : public ScenEvent {
    POD_DECLARE_CLASS_NUMBER(TestPlainEvent, 195)

public:
    int GetTypeCode() const override { return 15; }
    void Process() override {}
    int cancelled = 0;
    void Cancel() override
    {
        ++cancelled;
        ScenEvent::Cancel();
    }
};

class TestMoveEvent : public ScenTaskEvent {
    POD_DECLARE_CLASS_NUMBER(TestMoveEvent, 196)

public:
    int GetTypeCode() const override { return 9; }
    void Process() override {}
    CPodFloat GetExertionFactor() const override { return CPodFloat(); }
    void ExecuteStep() override {}
};

inline const CPodClass& TestPlainEvent::StaticClass()
{
    static CPodClassImp<TestPlainEvent, CPodFactoryImp<TestPlainEvent>> record(ScenEvent::StaticClassNumber(),
                                                                               CPodClassRegistry::Get());
    return record;
}

inline const CPodClass& TestMoveEvent::StaticClass()
{
    static CPodClassImp<TestMoveEvent, CPodFactoryImp<TestMoveEvent>> record(ScenTaskEvent::StaticClassNumber(),
                                                                             CPodClassRegistry::Get());
    return record;
}
