// An entry point's daily delivery: its consignment shared among the bases it
// serves by their needs, sent by road as arrival events or by air as requests
// of the bases' depots.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "estab/EstabForce.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenResupplyRequest.h"
#include "simulation/ScenSupplyArrivalEvent.h"

namespace {

// One base's part in the split. The records, the needs and the deliveries run in the same order,
// so index i names the same base in each.
struct Consignment {
    ScenRealForce* force = nullptr;
    ScenDump need;
    ScenDump delivery;
    int32_t allot = 0;
};

// The whole part of a quantity times a fixed-point fraction, in 64 bits so that
// large quantities do not wrap.
int32_t SupplyEntryPointDeliveryWholePart(int32_t quantity, CPodLongFloat fraction)
{
    // Sixteen fraction bits are shifted off: 7 times 0.5 is 7 * 32768 = 229376, which gives 3. The
    // clamp holds a product that would not fit back into 32 bits at the end of the range.
    const int64_t product = (int64_t(quantity) * fraction.GetRaw()) >> 16;
    return int32_t(std::clamp<int64_t>(product, INT32_MIN, INT32_MAX));
}

} // namespace

void ScenSupplyEntryPoint::SplitConsignment(const std::vector<ScenDump>& needs, int32_t available,
                                            std::vector<ScenDump>& deliveries, std::vector<int32_t>* allots)
{
    deliveries.assign(needs.size(), ScenDump());
    if (allots)
        allots->assign(needs.size(), 0);
    if (needs.empty())
        return;
    ScenDump total;
    for (const ScenDump& need : needs)
        total.Add(need);
    const int32_t needed = total.GetTotalStock();
    std::vector<CPodFloat> shares(needs.size());
    int zeroShares = 0;
    CPodFloat sum;
    for (size_t i = 0; i < needs.size(); ++i) {
        // With nothing needed at all, the bases share equally, so the goods still go out: four
        // bases take 0.25 each.
        if (needed != 0)
            shares[i] = (CPodLongFloat(needs[i].GetTotalStock()) / CPodLongFloat(needed)).ToPodFloat();
        else
            shares[i] = CPodFloat(1) / CPodFloat(int(needs.size()));
        if (shares[i] == CPodFloat())
            ++zeroShares;
        sum += shares[i];
    }
    // A share can be zero because nothing was needed or because the need is too small a part of
    // the total for the fraction. Such bases split whatever rounding left below 1; the max keeps a
    // sum that rounded above 1 from making that negative.
    if (zeroShares > 0) {
        CPodFloat rest = std::max(CPodFloat(), CPodFloat(1) - sum);
        rest.DivideBy(zeroShares);
        for (CPodFloat& share : shares)
            if (share == CPodFloat())
                share = rest;
    }
    for (size_t i = 0; i < needs.size(); ++i) {
        const int32_t allot = SupplyEntryPointDeliveryWholePart(available, CPodLongFloat(shares[i]));
        if (allots)
            (*allots)[i] = allot;
        if (allot == 0)
            continue;
        const int32_t s = needs[i].GetTotalStock();
        // These proportions stand when the base stated no need, where s would be a zero divisor.
        // An allotment of 100 is then cut to about 50, 20 and 30.
        CPodLongFloat ammo(CPodFloat(0.5));
        CPodLongFloat basics(CPodFloat(0.2));
        CPodLongFloat fuel(CPodFloat(0.3));
        if (s != 0) {
            ammo = CPodLongFloat(needs[i].GetAmmo()) / CPodLongFloat(s);
            basics = CPodLongFloat(needs[i].GetBasics()) / CPodLongFloat(s);
            fuel = CPodLongFloat(needs[i].GetFuel()) / CPodLongFloat(s);
        }
        deliveries[i].SetAmmo(SupplyEntryPointDeliveryWholePart(allot, ammo));
        deliveries[i].SetBasics(SupplyEntryPointDeliveryWholePart(allot, basics));
        deliveries[i].SetFuel(SupplyEntryPointDeliveryWholePart(allot, fuel));
    }
}

ZRDuration ScenSupplyEntryPoint::GetDeliveryDelay(const ZRDuration& transit, const ZRDuration& travel,
                                                  const ZRDuration& handling)
{
    // The tenth is added to the whole sum: 60, 120 and 120 minutes make 300, scaled to about 330.
    ZRDuration total = transit + travel + handling;
    total.Scale(CPodFloat(1.1));
    return total;
}

void ScenSupplyEntryPoint::DeliverDailySupplies(CPodFloat ammoFactor, CPodFloat basicsFactor, CPodFloat fuelFactor)
{
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    ScenSide* side = GetSide();
    const bool byAir = m_arrivalType == kAirDrop || m_arrivalType == kAirLanding;
    // A known enemy at the entry point costs an air consignment whole; a road consignment is not
    // tested.
    if (byAir && side && side->GetCellControl(m_location) == ScenSide::kKnownEnemyPresent) {
        m_dump->Clear();
        SetChanged();
        return;
    }
    std::vector<Consignment> records;
    for (const CPodIDPtr<ScenRealForce>& reference : m_forces)
        if (ScenRealForce* force = reference.Get()) {
            records.emplace_back();
            records.back().force = force;
        }
    // With nobody to serve, a road consignment is dropped while an air one stays in the dump.
    if (records.empty()) {
        if (!byAir) {
            m_dump->Clear();
            SetChanged();
        }
        return;
    }

    std::vector<ScenDump> needs;
    for (Consignment& record : records) {
        // A force without a depot keeps an empty need, so the lists stay in step; SplitConsignment
        // can still grant it a share.
        if (ScenDepot* depot = record.force->GetDepot())
            depot->AddGroupRequirement(record.need, ammoFactor, basicsFactor, fuelFactor);
        needs.push_back(record.need);
    }
    std::vector<ScenDump> deliveries;
    std::vector<int32_t> allots;
    SplitConsignment(needs, m_dump->GetTotalStock(), deliveries, &allots);
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].delivery = deliveries[i];
        records[i].allot = allots[i];
    }

    const ZRDateTime now = scenario->GetCurrentTime();
    CPodDatabase* database = scenario->GetDatabase();
    for (Consignment& record : records) {
        if (record.allot == 0)
            continue;
        ScenRealForce* force = record.force;
        const EstabForce* type = force->GetEstabForce();
        // By air the base's own force type sets the pace, and an unknown type counts as slow; by
        // road it is the entry point's move type.
        const bool slow = byAir ? !(type && type->UsesMotorisedMovement()) : m_moveType == kFoot;
        const CPodFloat speed(slow ? 9 : 24);
        const FPRouteOutput* route = force->GetRoute();
        ZRDuration travel = route ? route->GetTravelTime(speed) : ZRDuration(0);
        ZRDuration handling;
        force->GetUnloadingTime(handling, record.delivery, force->GetTransportLoads());
        // A handling time of zero minutes is replaced before the doubling for air, so an air
        // delivery then counts 240.
        if (handling.GetMinutes() == 0)
            handling = ZRDuration(120);
        if (byAir) {
            travel.Scale(CPodFloat(2));
            handling.Scale(CPodFloat(2));
        }
        const ZRDuration totalTime = GetDeliveryDelay(GetTransitDelay(), travel, handling);
        const ZRDateTime arrival = now + ZRDuration(1) + totalTime;
        // Lost after the scenario's end, though it has left the dump.
        if (arrival > scenario->GetEndTime())
            continue;
        if (!byAir) {
            if (!database)
                continue;
            auto* event = static_cast<ScenSupplyArrivalEvent*>(ScenSupplyArrivalEvent::StaticClass().Create());
            database->Add(event);
            CPtr<ScenSupplyArrivalEvent> keep(event);
            event->SetEntryPoint(this);
            event->SetSide(side);
            event->SetBase(force);
            event->SetTime(arrival);
            record.delivery.CopyStocksTo(event->GetCargo(), false);
            event->SetRerouted(false);
            if (route)
                event->SetRoute(*route);
            scenario->ScheduleEvent(event);
        } else if (ScenDepot* depot = force->GetDepot()) {
            // The request is given no arrival time here; for air, the time worked out above only
            // decides whether a request is made.
            if (ScenResupplyRequest* request = depot->CreateRequest(force)) {
                request->SetEntryPoint(this);
                request->SetStatus(ScenResupplyRequest::kDespatched);
                record.delivery.CopyStocksTo(request->GetDump(), false);
            }
        }
    }
    if (!byAir) {
        m_dump->Clear();
        SetChanged();
    }
}
