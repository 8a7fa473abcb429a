// Supply entry points, the daily supply records of sides and entry points,
// resupply requests and their events, supply runs with their columns, depots,
// dumps and supply arrivals, read from untrusted bytes at the data versions whose layouts differ: a
// damaged record must end in CPodException and leave nothing behind.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "ai/intel/FPRouteOutput.h"
#include "foundation/base/ZRException.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "session/game/GNMemoryNetArchive.h"
#include "simulation/ScenDailySupplyPriority.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenResupplyRequest.h"
#include "simulation/ScenResupplyRequestEvent.h"
#include "simulation/ScenSupplyArrivalEvent.h"
#include "simulation/ScenSupplyTransportEvent.h"
#include "simulation/ScenTransportColumn.h"

// Reads one stored supply record from the input: two selector bytes, then a read archive over the
// rest at the chosen data version. Seven of the nine cases also call getters on what was read, so
// odd values reach the arithmetic too. Archive, database and record are locals and end with the
// call. A ZRException ends the input quietly; an exception of another kind leaves the function and
// counts as a failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::RegisterModelClasses();
    if (size < 2)
        return 0;
    // The first byte picks the record, the second the data version; the rest is
    // the stored form.
    static const int32_t kVersions[] = {83, 85, 86, 87, 90, 163, 76, 84, 88, 91, 118, 105, 106};
    // A second byte of 18 gives 18 % 13 = 5, version 163. SupplySeeds in make_corpus.cpp writes
    // positions in this same table, so a new version belongs at the end, with the 13 raised; a
    // change of order would give stored seeds another version.
    const int32_t version = kVersions[data[1] % 13];
    // An input of exactly two bytes gives an empty vector here, so the archive starts with nothing
    // to read.
    const std::vector<uint8_t> bytes(data + 2, data + size);
    CPodDatabase database;
    try {
        GNMemoryInputNetReadArchive archive(bytes, version);
        // The remainder runs from 0 to 8 and matches the order of the records array in
        // SupplySeeds.
        switch (data[0] % 9) {
        case 0: {
            CPtr<ScenSupplyEntryPoint> point(new ScenSupplyEntryPoint());
            archive.TransferObject(*point, &database);
            (void)point->GetTransitDelay();
            (void)point->GetDailyPriority(1);
            break;
        }
        case 1: {
            CPtr<ScenDailySEPPriority> record(new ScenDailySEPPriority());
            archive.TransferObject(*record, &database);
            break;
        }
        case 2: {
            CPtr<ScenDailySupplyPriority> record(new ScenDailySupplyPriority());
            archive.TransferObject(*record, &database);
            break;
        }
        case 3: {
            CPtr<ScenResupplyRequest> request(new ScenResupplyRequest());
            archive.TransferObject(*request, &database);
            (void)request->IsFromEntryPoint();
            (void)request->GetDump().GetTotalStock();
            break;
        }
        case 4: {
            CPtr<ScenResupplyRequestEvent> event(new ScenResupplyRequestEvent());
            archive.TransferObject(*event, &database);
            (void)event->GetUnit();
            break;
        }
        case 5: {
            CPtr<ScenSupplyTransportEvent> run(new ScenSupplyTransportEvent());
            archive.TransferObject(*run, &database);
            (void)run->GetColumn().GetVehicleCount();
            (void)run->GetColumn().GetPayloadCapacity();
            (void)run->GetCargo().GetEffectivePayload(run->GetColumn().GetBulkFuelCapacity());
            break;
        }
        case 6: {
            ScenDepot depot(nullptr);
            archive.TransferObject(depot, &database);
            (void)depot.CountOutstandingRequests();
            (void)depot.GetColumnPersonnel();
            break;
        }
        case 8: {
            CPtr<ScenSupplyArrivalEvent> arrival(new ScenSupplyArrivalEvent());
            archive.TransferObject(*arrival, &database);
            (void)arrival->GetCargo().GetTotalStock();
            (void)arrival->GetRoute().GetMeanOpposingCover();
            break;
        }
        // With cases 0 to 6 and 8 taken, remainder 7 alone lands here: a supply dump read without
        // the depot around it.
        default: {
            ScenDump dump;
            archive.TransferObject(dump, &database);
            (void)dump.GetTotalStock();
            break;
        }
        }
    } catch (const ZRException&) {
    }
    return 0;
}
