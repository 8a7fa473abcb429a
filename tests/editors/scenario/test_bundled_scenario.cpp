// The demo as the build writes it into the program folder: a current scenario
// file whose summary passes the game's check, on the bundled map and
// establishment, with the forces, schedules and objectives of both sides.
#include <gtest/gtest.h>

#include <string>

#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenarioSummary.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReinforcement.h"
#include "support/ScenarioBuilder.h"

namespace {

TEST(BundledScenario, TheDemoIsBuiltPlayableOnTheBundledMapAndEstablishment)
{
    scentest::RegisterClasses();
    const std::string path = std::string(HALBERD_PROGRAM_DIR) + "/Scenarios/Valmoro.hbs";
    CPodDatabase db;
    ASSERT_TRUE(db.Open(path.c_str(), CPodDatabase::kReadOnly)) << path;
    EXPECT_EQ(db.GetDataVersion(), scentest::kCurrentVersion);
    ScenarioSummary summary;
    ASSERT_TRUE(summary.Read(db));
    std::string message;
    EXPECT_TRUE(summary.CheckPlayable(message)) << message;
    EXPECT_EQ(summary.mapFileName, "Valmoro.hbp");
    EXPECT_EQ(summary.estabFileName, "Corps1944.hbe");
    EXPECT_EQ(summary.mapName, "Valmoro");

    ScenScenario* root = nullptr;
    for (CPodClassIterator<ScenScenario> it(db); !it.AtEnd(); it.Next())
        root = it.Current();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetStartTime(), scentest::At(1944, 5, 12, 6, 0));
    EXPECT_EQ(root->GetEndTime(), scentest::At(1944, 5, 14, 6, 0));
    EXPECT_EQ(summary.duration, root->GetDuration());
    EXPECT_EQ(root->GetWeatherRegions().size(), 1u);
    ASSERT_EQ(root->GetSides().size(), 2u);
    // About 150 Allied and 70 German companies, batteries and headquarters,
    // some of each arriving later.
    for (int s = 0; s < 2; ++s) {
        ScenSide* side = root->GetSides()[size_t(s)].Get();
        int units = 0, reinforcements = 0;
        for (const auto& reference : side->GetForces()) {
            ++units;
            reinforcements += reference.Get()->GetStatus() == 2;
        }
        EXPECT_NEAR(units, s == 0 ? 150 : 70, 10) << side->GetName();
        EXPECT_GT(reinforcements, 0);
        ASSERT_NE(side->GetReinforcementSchedule(), nullptr);
        EXPECT_EQ(int(side->GetReinforcementSchedule()->GetReinforcements().size()), reinforcements);
        EXPECT_FALSE(side->GetEntryPoints().empty());
        EXPECT_FALSE(side->GetVictoryConditions().empty());
        EXPECT_EQ(side->GetAirAvailability().size(), 3u);
    }
}

} // namespace
