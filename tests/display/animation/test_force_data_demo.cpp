// The snapshots of every unit and contact of the bundled demo as a game opens
// it: a contact keeps the null point, whatever its unit's place; a real unit
// on the map shows where it stands, and a base its depot's stock.
#include <gtest/gtest.h>

#include <memory>

#include "../../app/documents/DocumentTestSupport.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "app/documents/Win32GameDocument.h"
#include "display/animation/GameAnimForceData.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDepot.h"
#include "simulation/ScenDump.h"

namespace {

TEST(DemoSnapshots, ContactsKeepTheNullPointAndRealUnitsTheirPlaces)
{
    documenttest::ProgramFolder folder;
    std::unique_ptr<Win32GameDocument> document = CreateGameDocumentForScenario(folder.Demo());
    ASSERT_NE(document, nullptr);
    CPodDatabase& db = *document->GetScenarioDatabase();

    int contacts = 0;
    for (CPodClassIterator<ScenIntelEnemyForce> it(db); !it.AtEnd(); it.Next()) {
        ScenIntelEnemyForce* contact = it.Current();
        if (!contact || !contact->GetEstabForce())
            continue;
        // placed where its real unit stands, as a seen contact would be
        contact->SetLocation(contact->GetRealForce() ? contact->GetRealForce()->GetLocation() : ZRPoint<int32_t>(1, 1));
        GameAnimForceData data;
        data.Refresh(*contact);
        ++contacts;
        ASSERT_FALSE(data.IsReal());
        ASSERT_EQ(data.GetLocation(), ZRPoint<int32_t>(-1, -1)) << contact->GetName();
        ASSERT_EQ(data.GetSightingAge(), contact->GetSightingAge());
    }
    EXPECT_GT(contacts, 100);

    int onMap = 0, bases = 0;
    for (CPodClassIterator<ScenRealForce> it(db); !it.AtEnd(); it.Next()) {
        ScenRealForce* unit = it.Current();
        if (!unit || !unit->GetEstabForce() || !unit->IsOnMap())
            continue;
        GameAnimForceData data;
        data.Refresh(*unit);
        ++onMap;
        ASSERT_EQ(data.GetLocation(), unit->GetLocation()) << unit->GetName();
        ASSERT_EQ(data.GetUnitCount(), 1);
        const ScenDepot* depot = unit->GetDepot();
        if (unit->IsBase() && depot && depot->GetBase()) {
            ++bases;
            EXPECT_EQ(data.GetDetail().baseFigures[3], depot->GetDump().GetTotalStock()) << unit->GetName();
            EXPECT_EQ(data.GetDetail().baseFigures[24], depot->GetDrawingUnitCount()) << unit->GetName();
        }
    }
    EXPECT_GT(onMap, 100);
    EXPECT_GT(bases, 0);
}

} // namespace
