#pragma once
// The daily allocation of a side's supply bases to its supply entry points:
// which bases draw straight from an entry point, and how far the day's supply
// covers the bases' needs.
#include <cstdint>

#include "ai/intel/ScenAllocation.h"
#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodPointers.h"

class ScenSide;

class ScenBasesToSEPsAllocation : public ScenAllocation {
    POD_DECLARE_CLASS(ScenBasesToSEPsAllocation)

public:
    ScenBasesToSEPsAllocation();
    ~ScenBasesToSEPsAllocation() override;

    // Nothing is stored.
    void Serialise(CPodArchive& archive) override;

    void SeedRequirements() override {}
    void ComputeSuitabilities() override {}
    void PreAssign() override {}
    void Finish() override {}
    bool IsForcesToTasks() const override { return false; }
    void UpdateAfterChange(ScenAllocationResource*) override {}

    ScenSide* GetSide() const { return side.Get(); }
    void SetSide(ScenSide* newSide) { side = newSide; }
    int32_t GetDay() const { return day; }
    void SetDay(int32_t newDay) { day = newDay; }

    // The share of the bases' needs the day's supply covers, per stock; until
    // the allocation weighs the entry points against the needs, all of them.
    CPodFloat GetAmmoRatio() const { return ammoRatio; }
    CPodFloat GetBasicsRatio() const { return basicsRatio; }
    CPodFloat GetFuelRatio() const { return fuelRatio; }

private:
    CPodIDPtr<ScenSide> side;
    int32_t day = 0;
    CPodFloat ammoRatio{1.0};
    CPodFloat basicsRatio{1.0};
    CPodFloat fuelRatio{1.0};
};
