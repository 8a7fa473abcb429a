#pragma once
// Orders on their way to a unit: due after the orders delay of the chain of
// command, they hand the receiver's plan scheduling the source of its new
// orders and the versions of the superior tasks they carry, so that the
// receiver can tell whether they are still the current ones.
#include <cstdint>

#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPointers.h"
#include "simulation/ScenEvent.h"

class ScenHumanPlayer;
class ScenRealForce;
class ScenTask;

// One superior task that the orders carry, with its version and change level
// when the orders were issued.
class BossTaskVersion : public CPodStorable {
public:
    // Data version from which the change level is stored.
    static constexpr int32_t kChangeLevelVersion = 112;

    BossTaskVersion() = default;
    BossTaskVersion(const BossTaskVersion&) = default;
    BossTaskVersion& operator=(const BossTaskVersion&) = default;
    virtual ~BossTaskVersion() = default;

    void Serialise(CPodArchive& archive) override;

    CPodIDPtr<ScenTask> task;
    int32_t version = 0;
    int32_t changeLevel = 0;
};

template <>
struct PodMinStoredSize<BossTaskVersion> {
    // A null task reference and the version.
    static constexpr size_t value = 8;
};

class ScenReceiveOrdersEvent : public ScenEvent {
    POD_DECLARE_CLASS(ScenReceiveOrdersEvent)

public:
    // Where the receiver takes its orders from.
    enum Source : int32_t { kOwnPlan = 0, kPlayerPlan = 1, kSenderPlan = 2 };

    ScenReceiveOrdersEvent();
    ~ScenReceiveOrdersEvent() override;

    // Orders of a headquarters to a subordinate: they wait the sender's orders
    // delay, except for assaults, reorganisations and fire missions.
    static ScenReceiveOrdersEvent* CreateForSubordinate(int source, ScenRealForce* sender, ScenRealForce* receiver,
                                                        int revisionFlag, int delayFlag, ScenTask* orderedTask);
    // A player's orders: they wait the delay inherited from the top of the chain
    // of command, except for fire missions.
    static ScenReceiveOrdersEvent* CreateForPlayerOrders(int source, ScenHumanPlayer* player, ScenRealForce* sender,
                                                         ScenRealForce* receiver, int revisionFlag, int delayFlag,
                                                         ScenTask* orderedTask);

    void Serialise(CPodArchive& archive) override;
    void Cancel() override;
    int GetTypeCode() const override { return kEventReceiveOrders; }
    void Process() override;

    int GetSource() const { return source; }
    ScenRealForce* GetSender() const;
    ScenHumanPlayer* GetHumanPlayer() const;
    ScenRealForce* GetReceiver() const;
    int GetRevisionFlag() const { return revisionFlag; }
    int GetDelayFlag() const { return delayFlag; }
    const CPodVector<BossTaskVersion>& GetBossTaskVersions() const { return bossTaskVersions; }

    void SetSource(int value);
    void SetHumanPlayer(ScenHumanPlayer* player);
    void SetSender(ScenRealForce* unit);
    void SetReceiver(ScenRealForce* unit);
    // Counts the times an event that had a receiver was given another or was
    // read from storage, so that an index of events by receiver knows when
    // it holds (an event's first receiver leaves it alone).
    static uint64_t GetReceiverRebinds();
    void SetRevisionFlag(int flag);
    void SetDelayFlag(int flag);

    void AddBossTask(ScenTask* task);
    void RemoveBossTask(ScenTask* task);
    bool HasBossTask(const ScenTask* task) const;
    // The version of the first entry for the task; -1 when the orders do not carry it.
    int32_t GetBossTaskVersion(const ScenTask* task) const;
    const BossTaskVersion* FindBossTaskVersion(const ScenTask* task) const;
    // Every entry for the task.
    void SetBossTaskVersion(const ScenTask* task, int32_t version);

private:
    int32_t source = kOwnPlan;
    CPodIDPtr<ScenRealForce> sender;
    CPodIDPtr<ScenHumanPlayer> humanPlayer;
    CPodIDPtr<ScenRealForce> receiver;
    CPodVector<BossTaskVersion> bossTaskVersions;
    int32_t revisionFlag = 0;
    int32_t delayFlag = 0;
};
