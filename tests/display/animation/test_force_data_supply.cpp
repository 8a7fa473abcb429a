// What the snapshot reads of supply: a base's figures from its depot, worked
// out here by hand from the stocks, columns, requests and units set up, the
// entry point it stands at and the units it supplies, and each unit's supply
// route state from its request at its base.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../../simulation/SupplyRunFixture.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimForceData.h"
#include "scenario/model/ScenSupplyEntryPoint.h"

namespace {

class SnapshotSupply : public simtest::SupplyRunTest {
protected:
    void SetUp() override
    {
        simtest::SupplyRunTest::SetUp();
        lorry->SetBulkFuelCapacity(CPodFloat(50));
        baseType->SetBasicsQuantity(CPodFloat(10));
        foot->SetBasicsQuantity(CPodFloat(4));
        base->GetDepot()->SetBase(base);
        baseAnim = std::make_unique<GameAnimForce>(base, nullptr);
    }

    // A unit of the foot type that the base supplies (or that only names the
    // base, unlisted), with a request of the status and kind when one is given.
    ScenRealForce* Drawing(const char* name, bool listed, int32_t status = -1,
                           int32_t kind = ScenResupplyRequest::kRoutine)
    {
        ScenRealForce* drawing = Marcher(foot, P(1250, 1250), name);
        drawing->SetSupplyBase(base);
        if (listed)
            base->GetDepot()->AddDrawingUnit(drawing);
        if (status >= 0) {
            ScenResupplyRequest* asked = AddNew<ScenResupplyRequest>();
            asked->SetRequestingUnit(drawing);
            asked->SetSupplyingUnit(base);
            asked->SetStatus(status);
            asked->SetKind(kind);
            base->GetDepot()->AddRequest(asked);
        }
        return drawing;
    }

    static GameAnimForceData Read(const ScenRealForce& of)
    {
        GameAnimForceData data;
        data.Refresh(of);
        return data;
    }

    std::unique_ptr<GameAnimForce> baseAnim;
};

TEST_F(SnapshotSupply, ABaseShowsItsDepotsFiguresAndEachUnitItsRouteState)
{
    ScenDepot& depot = *base->GetDepot();
    depot.GetDump().SetAmmo(1200);
    depot.GetDump().SetBasics(800);
    depot.GetDump().SetFuel(600);
    // The fixture's company: its routine request is under way in a column of 4
    // lorries and 9 men.
    depot.AddDrawingUnit(unit);
    unit->SetSupplyBase(base);
    Run(ScenResupplyRequest::kDespatched, base, unit, 4, 9);
    ScenRealForce* stuck = Drawing("C Coy", true, ScenResupplyRequest::kSuspendedNoRoute, ScenResupplyRequest::kEmergency);
    ScenRealForce* served = Drawing("D Coy", true, ScenResupplyRequest::kArrivedReturning);
    ScenRealForce* waiting = Drawing("E Coy", true, ScenResupplyRequest::kUnprocessed);
    ScenRealForce* unlisted = Drawing("F Coy", false);
    ScenRealForce* subBase = MakeUnder(alliedTop, baseType, "Sub Coy");
    depot.AddDrawingUnit(subBase);
    ScenRealForce* alone = Marcher(foot, P(1300, 1300), "G Coy");
    // The base stands at the second of its side's entry points.
    scentest::AddEntryPoint(*allies, "North", P(100, 100));
    ScenSupplyEntryPoint* south = scentest::AddEntryPoint(*allies, "South", P(800, 2900));
    south->AddForce(base);

    const GameAnimForceData data = Read(*base);
    const CPodFloat days = depot.GetStandardStockLevel();
    ASSERT_GT(days.GetRaw(), 0);
    // basics a day: the base 10 and the four listed companies 4 each (the
    // sub-base has its own standard stock); nothing fires or burns fuel
    const int32_t standardBasics = CPodFloatToInt(CPodFloat(10) * days) + 4 * CPodFloatToInt(CPodFloat(4) * days);
    // 20 lorries less a fifth (just under: 3) kept back; 100 payload and 50 bulk fuel each
    const int32_t spare = 20 - 3;
    // handling: a fifth of the 291 men not in the column, 20 a load, for two hours
    const int32_t handling = 58 * 20 * 120;
    const int32_t expected[GameAnimForceDetail::kBaseFigureCount] = {
        1200, 800, 600, 2600,                // the dump
        0, standardBasics, 0, standardBasics, // its standard stock
        4 * 50, 4 * 100,                      // the column's lorries
        spare * 50, spare * 100,              // the spare lorries
        handling,
        1, 1, 1, 0, 1, 0, // unprocessed, suspended, despatched, aborted, returning, returned
        3, 1,             // routine, emergency
        1, 4, 9,          // one column, its lorries and men
        5, 1};            // supplied units, of them sub-bases
    EXPECT_TRUE(data.GetDetail().isBase);
    for (int i = 0; i < GameAnimForceDetail::kBaseFigureCount; ++i)
        EXPECT_EQ(data.GetDetail().baseFigures[i], expected[i]) << "figure " << i;

    EXPECT_TRUE(data.IsAtEntryPoint());
    EXPECT_EQ(data.GetEntryPointLocation(), P(800, 2900));
    EXPECT_EQ(data.GetSuppliedUnits(), (std::vector<ScenRealForce*>{unit, stuck, served, waiting, subBase}));

    // A unit that is no base shows none of it.
    const GameAnimForceData company = Read(*unit);
    for (int32_t figure : company.GetDetail().baseFigures)
        EXPECT_EQ(figure, 0);
    EXPECT_FALSE(company.IsAtEntryPoint());
    EXPECT_TRUE(company.GetSuppliedUnits().empty());

    const struct {
        ScenRealForce* unit;
        int32_t state;
    } routes[] = {
        {unit, 2},     // despatched
        {stuck, 3},    // suspended
        {served, 1},   // its request done: none open, as with none
        {waiting, 1},  // unprocessed
        {unlisted, 0}, // names the base that does not list it
        {alone, 3},    // no base
    };
    for (const auto& r : routes) {
        const GameAnimForceData read = Read(*r.unit);
        EXPECT_EQ(read.GetSupplyRouteState(), r.state) << r.unit->GetName();
        EXPECT_EQ(read.GetDetail().supplyBase, r.unit == alone ? nullptr : baseAnim.get()) << r.unit->GetName();
    }
    EXPECT_TRUE(unit->IsInSupply());
    EXPECT_FALSE(unlisted->IsInSupply());
    EXPECT_FALSE(alone->IsInSupply());
    unit->SetSupplyState(2);
    EXPECT_EQ(Read(*unit).GetSupplyRouteKind(), 2);
}

} // namespace
