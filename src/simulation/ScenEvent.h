#pragma once
// A scheduled event of the simulation: due at a game minute, placed within the
// minute by its ordering value, processed once by the game event thread.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/pod/PodPersistent.h"

class ScenEvent : public CPodPersistent {
    POD_DECLARE_CLASS(ScenEvent)

public:
    ScenEvent();
    ~ScenEvent() override;

    // The time, with no version tests.
    void Serialise(CPodArchive& archive) override;
    // Leaves the scenario's event list, then the database.
    virtual void Cancel();
    virtual int GetTypeCode() const = 0;
    virtual void Process() = 0;
    virtual void SetTime(const ZRDateTime& time);
    // (object id mod 60) / 60.
    virtual CPodFloat GetOrderingValue() const;

    ZRDateTime GetTime() const { return time; }
    bool IsBeingProcessed() const { return beingProcessed != 0; }
    // Only the game loop sets it, just before Process.
    void SetBeingProcessed(int flag) { beingProcessed = flag; }

private:
    ZRDateTime time;
    int32_t beingProcessed = 0;
};
