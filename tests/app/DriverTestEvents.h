#pragma once
// An event for tests of the game loop's driver: it falls at a chosen ordering
// value, records when it ran and may add a further event or end the game.
// Its class number lies outside the class table.
#include <cstdint>
#include <functional>

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "simulation/ScenEvent.h"

class DriverTestEvent : public ScenEvent {
    POD_DECLARE_CLASS_NUMBER(DriverTestEvent, 197)

public:
    int GetTypeCode() const override { return kEventNonEvent; }
    void Process() override
    {
        if (onProcess)
            onProcess(*this);
    }
    CPodFloat GetOrderingValue() const override { return ordering; }
    void Serialise(CPodArchive& archive) override
    {
        ScenEvent::Serialise(archive);
        archive.Transfer(ordering);
        archive.Transfer(tag);
    }

    CPodFloat ordering;
    int32_t tag = 0;
    std::function<void(DriverTestEvent&)> onProcess;
};

inline const CPodClass& DriverTestEvent::StaticClass()
{
    static CPodClassImp<DriverTestEvent, CPodFactoryImp<DriverTestEvent>> record(ScenEvent::StaticClassNumber(),
                                                                                 CPodClassRegistry::Get());
    return record;
}
