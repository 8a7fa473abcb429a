#pragma once
// Withdrawal schedules: named lists of withdrawals (a force, a place and two
// times) that scenario files may carry. They are loaded and saved unchanged;
// nothing in the simulation acts on them and no program edits them.
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

class ScenRealForce;

class ScenWithdrawal : public CPodPersistent {
    POD_DECLARE_CLASS(ScenWithdrawal)

public:
    ScenWithdrawal();
    ~ScenWithdrawal() override;

    void Serialise(CPodArchive& archive) override;
    virtual void Delete();

    ScenRealForce* GetForce() const;
    const ZRPoint<int32_t>& GetLocation() const { return location; }
    const ZRDateTime& GetFirstTime() const { return firstTime; }
    const ZRDateTime& GetSecondTime() const { return secondTime; }

private:
    CPodIDPtr<ScenRealForce> force;
    ZRPoint<int32_t> location;
    ZRDateTime firstTime;
    ZRDateTime secondTime;
};

class ScenWithdrawalSchedule : public CPodPersistent {
    POD_DECLARE_CLASS(ScenWithdrawalSchedule)

public:
    ScenWithdrawalSchedule();
    ~ScenWithdrawalSchedule() override;

    void Serialise(CPodArchive& archive) override;
    // Its withdrawals stay in the database.
    virtual void Delete();

    const CPodVector<CPodIDPtr<ScenWithdrawal>>& GetWithdrawals() const { return withdrawals; }

private:
    CPodVector<CPodIDPtr<ScenWithdrawal>> withdrawals;
};
