// Saved games of the demo made hostile, as a damaged disk or a hand could make
// them: every unit at the bound of men and holdings, units and way-points at the
// far ends of the coordinates' range, a game pointed at a smaller map. Each is
// resumed as the game resumes one and played for some minutes. The tests also
// run under the address and undefined-behaviour sanitizers (label asan), where
// an overflow or a read of freed memory fails them.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/documents/GameEventThread.h"
#include "display/map/MapLayerTesters.h"
#include "editors/map/MapSource.h"
#include "estab/EstabAmmo.h"
#include "estab/EstabEquipment.h"
#include "foundation/base/ZRException.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "map/MapTerrainTable.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ForceGroupValues.h"
#include "scenario/units/ScenBaseForce.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "support/GameOpening.h"
#include "support/ScenarioBuilder.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using scentest::OpenedGame;

constexpr int kMinutesBeforeSave = 3;
constexpr int kMinutesPlayed = 3;

// A map a tenth of the demo's side, to point a saved game at.
const char* const kSmallMap = R"(<map name="Brook" width="1600" height="1300" height-step="10" base-height="100">
  <area terrain="Woods" points="100,830 480,800 450,1090 130,1060"/>
  <line terrain="Road" points="800,1290 800,740 1120,260"/>
</map>
)";

// The demo's program folder, copied, with the small map beside the demo's.
class HostileSaves : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        scentest::RegisterClasses();
        InstallWin32MapFactory();
        s_folder = std::make_unique<testsupport::TemporaryFolder>("hostile");
        const std::string program = HALBERD_PROGRAM_DIR;
        for (const char* file : {"Maps/Valmoro.hbp", "Estabs/Corps1944.hbe", "Scenarios/Valmoro.hbs"}) {
            const fs::path to = fs::path(s_folder->path) / file;
            fs::create_directories(to.parent_path());
            fs::copy_file(program + "/" + file, to);
        }
        CPodDatabase map;
        Map* root = MapSource::Read(kSmallMap, map);
        root->GetTerrainTable().Build();
        ASSERT_TRUE(map.Create((s_folder->path + "/Maps/Brook.hbp").c_str(), 134, 128));
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    static std::string Folder() { return s_folder->path; }

    // The demo played for some minutes, changed, and saved as a game.
    static std::string SaveChanged(const char* name, const std::function<void(OpenedGame&)>& change)
    {
        const std::string path = Folder() + "/" + name + ".hbg";
        scentest::OpeningOptions options;
        options.programFolder = Folder();
        OpenedGame game(Folder() + "/Scenarios/Valmoro.hbs", options);
        {
            GameEventThread driver;
            driver.Start();
            for (int minute = 0; minute < kMinutesBeforeSave; ++minute)
                driver.RunMinute();
        }
        change(game);
        EXPECT_TRUE(game.SaveAs(path));
        return path;
    }

    // The saved game resumed as the game resumes one, then played.
    static std::unique_ptr<OpenedGame> Resume(const std::string& path)
    {
        scentest::OpeningOptions options;
        options.programFolder = Folder();
        options.savedGame = true;
        options.validate = true;
        auto game = std::make_unique<OpenedGame>(path, options);
        GameEventThread driver;
        driver.Start();
        for (int minute = 0; minute < kMinutesPlayed; ++minute)
            driver.RunMinute();
        return game;
    }

    static std::unique_ptr<testsupport::TemporaryFolder> s_folder;
};

std::unique_ptr<testsupport::TemporaryFolder> HostileSaves::s_folder;

template <class T, class F>
void ForEach(CPodDatabase& database, F f)
{
    for (CPodClassIterator<T> it(database); !it.AtEnd(); it.Next())
        if (T* object = it.Current())
            f(*object);
}

} // namespace

// Every unit at the bound of men and of each of its holdings: the game resumes
// and plays, and the groups' mean levels, summed over their units' levels, are
// never wrapped round below zero.
TEST_F(HostileSaves, UnitsAtTheBoundOfMenAndHoldingsPlay)
{
    const std::string path = SaveChanged("bound", [](OpenedGame& game) {
        ForEach<ScenRealForce>(game.Database(), [](ScenRealForce& unit) {
            unit.SetPersonnel(ScenBaseForce::kMaxHeldCount);
            std::vector<EquipmentCount> equipment;
            unit.GetEquipmentHoldings(equipment);
            for (const EquipmentCount& held : equipment)
                unit.SetEquipmentQuantity(held.equipment.Get(), ScenBaseForce::kMaxHeldCount);
            std::vector<AmmoCount> ammo;
            unit.GetAmmoHoldings(ammo);
            for (const AmmoCount& held : ammo)
                unit.SetAmmoQuantity(held.ammo.Get(), ScenBaseForce::kMaxHeldCount);
            unit.RecountHoldings();
        });
    });
    std::unique_ptr<OpenedGame> game = Resume(path);
    int groups = 0;
    ForEach<ScenTask>(game->Database(), [&](ScenTask& task) {
        if (!task.GetForce())
            return;
        const ForceGroupValues* values = task.GetForceGroupValues(true);
        if (!values || values->unitCount == 0)
            return;
        ++groups;
        EXPECT_GE(values->equipmentProportion, CPodFloat()) << task.GetObjectID();
        EXPECT_GE(values->supplyLevel, CPodFloat()) << task.GetObjectID();
        // a few minutes of fighting take a few men
        EXPECT_GT(values->personnel, ScenBaseForce::kMaxHeldCount / 2) << task.GetObjectID();
    });
    EXPECT_GT(groups, 0);
}

// Units, contacts and fire way-points stored at the far ends of the coordinates'
// range (a unit's setter would keep it on the map: it is stored while off it)
// are fitted back onto the map when the game is resumed, as a scenario's are,
// and the game plays on them.
TEST_F(HostileSaves, PlacesFarOffTheMapAreFittedBackOnResuming)
{
    const std::vector<ZRPoint<int32_t>> far = {{INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN},
                                               {-2, INT32_MAX}};
    std::vector<std::pair<int32_t, int32_t>> moved; // class, id
    int32_t taskId = -1;
    const std::string path = SaveChanged("far", [&](OpenedGame& game) {
        size_t units = 0;
        ForEach<ScenRealForce>(game.Database(), [&](ScenRealForce& unit) {
            if (units < far.size() && unit.IsOnMap()) {
                unit.SetStatus(ScenBaseForce::kStatusDestroyed);
                unit.SetLocation(far[units++]);
                unit.SetStatus(ScenBaseForce::kStatusOnMap);
                moved.emplace_back(PodClassNo::ScenRealForce, unit.GetObjectID());
            }
        });
        size_t contacts = 0;
        ForEach<ScenIntelEnemyForce>(game.Database(), [&](ScenIntelEnemyForce& contact) {
            if (contacts < far.size() && !contact.GetLocation().IsNull()) {
                contact.SetKnownLocation(far[contacts]);
                contact.SetLocation(far[contacts++]);
                moved.emplace_back(PodClassNo::ScenIntelEnemyForce, contact.GetObjectID());
            }
        });
        ForEach<ScenTask>(game.Database(), [&](ScenTask& task) {
            if (taskId < 0 && (task.GetType() == kTaskBombard || task.GetType() == kTaskFire) &&
                task.GetWaypointCount() > 0) {
                for (int i = 0; i < task.GetWaypointCount(); ++i)
                    task.SetWaypoint(far[size_t(i) % far.size()], i);
                taskId = task.GetObjectID();
            }
        });
    });
    ASSERT_GE(moved.size(), far.size() + 1);
    std::unique_ptr<OpenedGame> game = Resume(path);
    const Map* map = game->Root().GetMap();
    ASSERT_NE(map, nullptr);
    for (const auto& [classNumber, id] : moved) {
        const auto* unit = dynamic_cast<ScenBaseForce*>(game->Database().GetObject(classNumber, id));
        ASSERT_NE(unit, nullptr);
        for (const ZRPoint<int32_t>& at : {unit->GetLocation(), unit->GetNextLocation()})
            if (!at.IsNull()) {
                EXPECT_TRUE(map->Contains(at)) << classNumber << " " << id;
            }
    }
    if (taskId >= 0) {
        const auto* task = static_cast<ScenTask*>(game->Database().GetObject(PodClassNo::ScenTask, taskId));
        ASSERT_NE(task, nullptr);
        for (int i = 0; i < task->GetWaypointCount(); ++i)
            if (!task->GetWaypoint(i).IsNull()) {
                EXPECT_TRUE(map->Contains(task->GetWaypoint(i))) << i;
            }
    }
    RecordProperty("fire_task", taskId);
}

// A saved game pointed at a map smaller than the one it was made on is refused
// with a message that names the map.
TEST_F(HostileSaves, AGameOnASmallerMapIsRefusedWithTheMapNamed)
{
    const std::string path =
        SaveChanged("wrongmap", [](OpenedGame& game) { game.Root().SetMapFileName("Brook.hbp"); });
    try {
        Resume(path);
        ADD_FAILURE() << "a game made on the demo's map opened on a map a tenth of its size";
    } catch (const ZRException& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("The map \"Brook.hbp\" of 1600 x 1300 m is too small for this game"), std::string::npos)
            << text;
        EXPECT_EQ(text.find("Database is corrupt"), std::string::npos) << text;
    }
}
