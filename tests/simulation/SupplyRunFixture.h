#pragma once
// The marching fixture with an Allied supply base, a foot company it
// supplies, a request between them and lorries that carry a payload: the
// world of the supply run and arrival tests. The base and the company stand
// west of the river; an island of open ground lies in a lake in the south
// west.
#include <vector>

#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenSideIntel.h"
#include "estab/EstabVehicle.h"
#include "foundation/base/GridLoc.h"
#include "map/MapTerrainTable.h"
#include "map/TerrainCodes.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "simulation/MarchFixture.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"
#include "simulation/ScenReport.h"
#include "simulation/ScenResupplyRequest.h"
#include "simulation/ScenSupplyTransportEvent.h"
#include "simulation/ScenTransportColumn.h"
#include "support/ScenarioBuilderSupply.h"

namespace simtest {

inline ScenDump Stocks(int32_t ammo, int32_t basics, int32_t fuel)
{
    ScenDump dump;
    dump.SetAmmo(ammo);
    dump.SetBasics(basics);
    dump.SetFuel(fuel);
    return dump;
}

inline std::vector<int32_t> StocksOf(const ScenDump& dump)
{
    return {dump.GetAmmo(), dump.GetBasics(), dump.GetFuel()};
}

class SupplyRunTest : public MarchTest {
public:
    // The island's centre cell (column, row) and point.
    static constexpr int kIslandColumn = 5;
    static constexpr int kIslandRow = 25;
    static P IslandPoint() { return P(kIslandColumn * 100 + 50, kIslandRow * 100 + 50); }

    void SetUp() override
    {
        MarchTest::SetUp();
        MakeIsland();
        lorry = AddNew<EstabVehicle>();
        lorry->SetType(kVehicleTruck);
        lorry->SetCrew(1);
        lorry->SetPayloadCapacity(CPodFloat(100));
        baseType = MakeType("Supply column", 5, 2, CPodFloat(30), CPodFloat(20));
        baseType->SetCombatClass(4);
        baseType->SetPersonnel(300);
        baseType->SetUnitEquipment(lorry, 20);
        base = MakeUnder(alliedTop, baseType, "Supply Coy");
        base->SetLocation(P(850, 1850));
        base->SetPersonnel(300);
        base->AddEquipmentHolding(ScenUnitEquipment(lorry, 20));
        base->RecountHoldings();
        base->SetTraining(CPodFloat(0.5));
        base->SetExperience(CPodFloat(0.5));
        unit = Marcher(foot, P(1150, 1250), "B Coy");
        request = AddNew<ScenResupplyRequest>();
        request->SetRequestingUnit(unit);
        request->SetSupplyingUnit(base);
        request->SetTimeRequested(start);
        base->GetDepot()->AddRequest(request);
    }

    // Lake all round the island cell, which stays open ground.
    void MakeIsland()
    {
        MapTerrainTable* table = scenario->GetTerrainTable();
        for (int row = kIslandRow - 2; row <= kIslandRow + 2; ++row)
            for (int column = kIslandColumn - 2; column <= kIslandColumn + 2; ++column)
                if (column != kIslandColumn || row != kIslandRow)
                    table->SetCellCode(table->GetCellIndex(column, row), TerrainCode::kLake, 100);
        table->DropMovementTables();
        table->BuildMovementTables();
    }

    // The enemy's own anti-personnel strength at the point's cell, as the
    // Allied columns' losses read it.
    void EnemyStrengthAt(const P& at, uint16_t value)
    {
        axis->GetIntel()->AddValueAt(ScenSideIntel::kFriendlyAPer, GridLoc(at), value);
    }

    // A column of the lorries and men, as the base sends it out. Unless the
    // run is given another, its route is the one point of its destination, so
    // that the threat is read where the leg started.
    ScenSupplyTransportEvent* Run(int32_t status, ScenRealForce* origin, ScenRealForce* destination, int lorries,
                                  int men, const ScenDump& cargo = ScenDump())
    {
        request->SetStatus(status);
        const P point = destination ? destination->GetLocation() : P::Null();
        FPRouteOutput route;
        route.GetPoints().push_back(point);
        ScenSupplyTransportEvent* run = base->GetDepot()->CreateSupplyRun(scenario->GetCurrentTime(), point, base,
                                                                          origin, destination, route, request);
        run->GetColumn().SetPersonnel(men);
        run->GetColumn().AddVehicles(ScenUnitEquipment(lorry, lorries));
        run->SetCargo(cargo);
        return run;
    }

    // The runs of the base other than the one given, in list order.
    std::vector<ScenSupplyTransportEvent*> OtherRuns(const ScenSupplyTransportEvent* run) const
    {
        std::vector<ScenSupplyTransportEvent*> runs;
        for (const CPodIDPtr<ScenSupplyTransportEvent>& entry : base->GetDepot()->GetSupplyRuns())
            if (entry.Get() != run)
                runs.push_back(entry.Get());
        return runs;
    }

    // A leg ends as the game loop ends it: processed, then cancelled.
    void Settle(ScenSupplyTransportEvent* run)
    {
        CPtr<ScenSupplyTransportEvent> keep(run);
        run->Process();
        run->Cancel();
    }

    ScenReport* LastReport() const
    {
        const auto& reports = player->GetReports();
        return reports.empty() ? nullptr : reports.back().Get();
    }

    EstabVehicle* lorry = nullptr;
    EstabForce* baseType = nullptr;
    ScenRealForce* base = nullptr;
    ScenRealForce* unit = nullptr;
    ScenResupplyRequest* request = nullptr;
};

} // namespace simtest
