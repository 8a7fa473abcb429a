#pragma once
// A scheduled event of the simulation: due at a game minute, placed within the
// minute by its ordering value, processed once by the game event thread.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/pod/PodPersistent.h"

class ScenRealForce;
template <class T>
class CPodIDPtr;

// The type code of every event class. Codes that no class uses keep their names
// in the name table and are never returned.
enum ScenEventTypeCode : int {
    kEventAntiAir = 0,
    kEventAirRaid = 1,
    kEventArtyRequest = 2,
    kEventBombard = 3,
    kEventCASArrival = 4,
    kEventDefend = 5,
    kEventDailySupply = 6,
    kEventFire = 7,
    kEventResupplyRequest = 8,
    kEventMove = 9,
    kEventOffMapInterdictionArrival = 10,
    kEventOnMapInterdictionArrival = 11,
    kEventSendSitRep = 12,
    kEventStrike = 13,
    kEventSupplyTransport = 14,
    kEventWeather = 15,
    kEventCrossing = 16,
    kEventSupplyArrival = 17,
    kEventResupplyReassessment = 18,
    kEventRest = 19,
    kEventReorganise = 20,
    kEventRetreat = 21,
    kEventRout = 22,
    kEventAbandonMission = 23,
    kEventReassessMission = 24,
    kEventRestartMission = 25,
    kEventReassessTask = 26,
    kEventReceiveOrders = 27,
    kEventAssessAttackOption = 28,
    kEventDailyAir = 29,
    kEventReinforcement = 30,
    kEventWithdrawal = 31,
    kEventChangeFacing = 32,
    kEventChangeFormation = 33,
    kEventRoutRecovery = 34,
    kEventProcessOrders = 35,
    kEventSupplySchedule = 36,
    kEventResupplyDetermination = 37,
    kEventRespondToBlownCrossing = 38,
    kEventRespondToConstructedCrossing = 39,
    kEventNonEvent = 40,
    kEventReplanAll = 41,
    kEventCompleteMission = 42,
};

class ScenTaskEvent;

class ScenEvent : public CPodPersistent {
    POD_DECLARE_CLASS(ScenEvent)

public:
    static constexpr int kTypeNameCount = 43;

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
    // The event as a task event, or null: the queue asks it of every event it
    // passes, more cheaply than a cast.
    virtual const ScenTaskEvent* AsTaskEvent() const { return nullptr; }

    ZRDateTime GetTime() const { return time; }
    bool IsBeingProcessed() const { return beingProcessed != 0; }
    // Only the game loop sets it, just before Process.
    void SetBeingProcessed(int flag) { beingProcessed = flag; }

    // Takes the event off the scenario's list and puts it back at its new time.
    void Reschedule(const ZRDateTime& time);

    // The name of a type code ("Move", "Reassess Task"); empty outside the table.
    static const char* GetTypeName(int typeCode);

protected:
    // Points a unit reference at another unit, moving the event from the old
    // unit's event list to the new one's.
    void BindUnit(CPodIDPtr<ScenRealForce>& reference, ScenRealForce* unit);

private:
    ZRDateTime time;
    int32_t beingProcessed = 0;
};
