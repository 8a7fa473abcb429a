#pragma once
// The daily allocation of a side's supply bases to its supply entry points:
// which bases draw straight from an entry point (and by which route), which
// draw from their own supplying base, and how far the day's supply covers the
// bases' needs. The bases are the resources, the entry points not under a
// known enemy the requirements, each asking for its share of the day's
// priority; a base scores an entry point by the length and exposure of the
// route between them.
#include <cstdint>
#include <memory>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenAllocation.h"
#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodPointers.h"

class ScenDump;
class ScenSide;
class ScenSupplyEntryPoint;

class ScenBasesToSEPsAllocation : public ScenAllocation {
    POD_DECLARE_CLASS(ScenBasesToSEPsAllocation)

public:
    ScenBasesToSEPsAllocation();
    ~ScenBasesToSEPsAllocation() override;

    // Nothing is stored.
    void Serialise(CPodArchive& archive) override;

    void SeedRequirements() override;
    // The framework's set-up, then the summed daily needs of every base.
    void Setup(ScenForceGroup* joining) override;
    void ComputeSuitabilities() override;
    void PreAssign() override {}
    // Detaches the bases that no entry point took from their supplying base.
    void Finish() override;
    bool IsForcesToTasks() const override { return false; }
    // The base's supplying base, whether or not it is among the forces; null
    // when it supplies itself.
    ScenRealForce* FindParentForce(ScenRealForce* force) const override;
    void UpdateAfterChange(ScenAllocationResource*) override {}

    ScenSide* GetSide() const { return side.Get(); }
    void SetSide(ScenSide* newSide) { side = newSide; }
    int32_t GetDay() const { return day; }
    void SetDay(int32_t newDay) { day = newDay; }
    const ScenDump& GetNeeds() const { return *needs; }

    // The day's supply of the kind over the bases' needs of it; 1.0 when
    // nothing of it is needed.
    CPodFloat GetAmmoRatio() const;
    CPodFloat GetBasicsRatio() const;
    CPodFloat GetFuelRatio() const;

    // The total a base's depot expects of the day, at the ratios and the
    // side's supply factor.
    int32_t GetExpectedDelivery(ScenRealForce* base) const;

private:
    CPodIDPtr<ScenSide> side;
    int32_t day = 0;
    std::unique_ptr<ScenDump> needs;
};

class ScenSEPAllocationRequirement : public ScenAllocationRequirement {
    POD_DECLARE_CLASS(ScenSEPAllocationRequirement)

public:
    ScenSEPAllocationRequirement();
    ~ScenSEPAllocationRequirement() override;

    void Serialise(CPodArchive& archive) override;
    // Keeps only as many bases, best first, as the entry point's stock serves.
    void AfterSweep() override;
    // The share of the entry point's stock its bases expect to draw, in the
    // unit of the required amount.
    CPodFloat GetFill() const override;
    // Links each base to the entry point, or to its supplying base when that
    // draws from the same entry point.
    void Apply() override;

    ScenSupplyEntryPoint* GetEntryPoint() const { return entryPoint.Get(); }
    void SetEntryPoint(ScenSupplyEntryPoint* point) { entryPoint = point; }

    // What the stock can serve: the whole part of stock x 1.05, the factor
    // in single precision (8808038 / 2^23), in exact integers.
    static int64_t GetStockLimit(int32_t stock);

private:
    int32_t GetStock() const;
    ScenBasesToSEPsAllocation* GetBasesAllocation() const;

    CPodIDPtr<ScenSupplyEntryPoint> entryPoint;
};

class ScenSEPSuitability : public ScenSuitability {
    POD_DECLARE_CLASS(ScenSEPSuitability)

public:
    ScenSEPSuitability();
    ~ScenSEPSuitability() override;

    void Serialise(CPodArchive& archive) override;

    bool IsReachable() const { return reachable; }
    void SetReachable(bool flag) { reachable = flag; }
    int32_t GetDistance() const { return distance; }
    void SetDistance(int32_t value) { distance = value; }
    const FPRouteOutput& GetRoute() const { return route; }
    void SetRoute(const FPRouteOutput& newRoute) { route = newRoute; }

private:
    bool reachable = true;
    int32_t distance = 0;
    FPRouteOutput route;
};
