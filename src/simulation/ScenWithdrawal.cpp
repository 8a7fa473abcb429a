/*
 * Loads and saves withdrawals and the schedules that list them, and takes either out of its
 * database on Delete. A schedule refers to its withdrawals by ID pointer, so the two classes are
 * stored and removed separately.
 */
#include "simulation/ScenWithdrawal.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/units/ScenRealForce.h"

POD_IMPLEMENT_CLASS(ScenWithdrawal, CPodPersistent)
POD_IMPLEMENT_CLASS(ScenWithdrawalSchedule, CPodPersistent)

ScenWithdrawal::ScenWithdrawal() = default;

ScenWithdrawal::~ScenWithdrawal() = default;

void ScenWithdrawal::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    // The fields go to the archive unnamed, so their order here is what tells them apart.
    archive.TransferObject(force);
    archive.TransferObject(location);
    archive.TransferObject(firstTime);
    archive.TransferObject(secondTime);
}

void ScenWithdrawal::Delete()
{
    // With no database there is nothing to leave.
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}

ScenRealForce* ScenWithdrawal::GetForce() const { return force.Get(); }

ScenWithdrawalSchedule::ScenWithdrawalSchedule() = default;

ScenWithdrawalSchedule::~ScenWithdrawalSchedule() = default;

void ScenWithdrawalSchedule::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    archive.TransferObject(withdrawals);
}

void ScenWithdrawalSchedule::Delete()
{
    if (CPodDatabase* database = GetDatabase())
        database->Remove(this);
}
