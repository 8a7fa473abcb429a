// The scenario editor's document on the bundled establishment and map: a new
// scenario's sides, saving it, and changing its map.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "app/documents/PlotwrightDocument.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "display/animation/GameAnimEnemyForceHandler.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimRealForceHandler.h"
#include "display/animation/GameAnimSelections.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenDailyAirEvent.h"

namespace {

using documenttest::ProgramFolder;

// The editor's application as far as the document needs it: the two file
// choices answer as set, and the databases open from the program folder.
class TestEditor : public PlotwrightDocument, public Win32ScenarioDocument {
public:
    bool ChooseEstabFile(std::string& fileName) override
    {
        fileName = estab;
        // An empty name plays the part of a cancelled choice.
        return !estab.empty();
    }
    bool ChooseMapFile(std::string& fileName) override
    {
        fileName = map;
        return !map.empty();
    }
    bool OpenMapDatabase() override
    {
        Win32ScenarioDocument::OpenMapDatabase();
        return true;
    }
    bool OpenEstabDatabase() override
    {
        Win32ScenarioDocument::OpenEstabDatabase();
        return true;
    }
    void ApplyMapSettings() override {}
    // Closes in the most derived destructor, while both document bases are still whole. A test's
    // editor is a local, so this also comes before the fixture's program folder is deleted.
    ~TestEditor() override { CloseAll(); }

    // Bare file names, without a folder; they are the two files that ProgramFolder copies into
    // "Estabs" and "Maps".
    std::string estab = "Corps1944.hbe";
    std::string map = "Valmoro.hbp";
};

// What the display will make for each unit: here only the snapshot and the
// symbol's movement points.
class Symbol : public GameAnimForce {
public:
    // Links symbol and unit both ways. The unit is left with a plain pointer to the symbol, so a
    // test must clear it with SetAnimForce(nullptr) before the symbol goes out of scope.
    explicit Symbol(ScenRealForce* unit)
    {
        SetForce(unit);
        unit->SetAnimForce(this);
    }
    void BeginMove() override {}
};

// The class can't be deduced from the argument, so the caller names it. An entry whose object
// comes back null is not counted.
template <class T>
int Count(CPodDatabase& database)
{
    int count = 0;
    for (CPodClassIterator<T> it(database); !it.AtEnd(); it.Next())
        count += it.Current() ? 1 : 0;
    return count;
}

class PlotwrightDocumentTest : public ::testing::Test {
protected:
    // Gives an editor with an empty scenario file only; the test itself calls CreateNewScenario to
    // fill it. The check is an EXPECT because an ASSERT can't be used in a function that returns a
    // value.
    std::unique_ptr<TestEditor> NewScenario()
    {
        auto editor = std::make_unique<TestEditor>();
        const std::string path = folder.path + "/Scenarios/New.hbs";
        EXPECT_TRUE(editor->GetScenarioDatabase()->Create(path.c_str(), ScenarioDocument::kScenarioDataVersion,
                                                          ScenarioDocument::kNodeDataSize));
        return editor;
    }

    ProgramFolder folder;
};

TEST_F(PlotwrightDocumentTest, ANewScenarioHasASideForEachEstablishmentSide)
{
    auto editor = NewScenario();
    ASSERT_TRUE(editor->CreateNewScenario());
    ScenScenario* scenario = editor->GetScenario();
    ASSERT_NE(scenario, nullptr);
    EXPECT_EQ(scenario->GetName(), "Untitled");
    EXPECT_EQ(scenario->GetMapFileName(), "Valmoro.hbp");
    EXPECT_EQ(scenario->GetEstabFileName(), "Corps1944.hbe");
    ASSERT_NE(scenario->GetDefaultWeatherRegion(), nullptr);

    CPodDatabase& database = *editor->GetScenarioDatabase();
    std::vector<ScenSide*> sides;
    for (CPodClassIterator<ScenSide> it(database); !it.AtEnd(); it.Next())
        sides.push_back(it.Current());
    // An ASSERT, since the checks on each side below would pass unnoticed over an empty list.
    ASSERT_EQ(sides.size(), 2u);
    for (ScenSide* side : sides) {
        EXPECT_NE(side->GetWholeSideForceGroup(), nullptr);
        EXPECT_NE(side->GetOnMapForceGroup(), nullptr);
        EXPECT_NE(side->GetEstabSide(), nullptr);
        EXPECT_NE(side->GetOpposingSide(), nullptr);
        // With two sides in the database, ruling out null and the side itself leaves the other
        // one.
        EXPECT_NE(side->GetOpposingSide(), side);
    }
    // One daily air event each, on day 1, a minute before the start.
    std::vector<ScenSide*> airSides;
    for (CPodClassIterator<ScenDailyAirEvent> it(database); !it.AtEnd(); it.Next()) {
        EXPECT_EQ(it.Current()->GetDay(), 1);
        EXPECT_EQ(it.Current()->GetTime(), scenario->GetStartTime() - ZRDuration(1));
        airSides.push_back(it.Current()->GetSide());
    }
    EXPECT_EQ(airSides.size(), 2u);
    // Two events of the same side would satisfy the count, so the sides are compared as well.
    EXPECT_NE(airSides[0], airSides[1]);
}

TEST_F(PlotwrightDocumentTest, ACancelledChoiceMakesNothing)
{
    auto editor = NewScenario();
    // The establishment's name stays set, so only the choice of the map is cancelled.
    editor->map.clear();
    EXPECT_FALSE(editor->CreateNewScenario());
    // NewScenario had already created the scenario file, yet after the cancelled choice the
    // databases no longer count as usable.
    EXPECT_FALSE(editor->AreDatabasesUsable());
    EXPECT_EQ(editor->GetScenario(), nullptr);
}

TEST_F(PlotwrightDocumentTest, SavingDropsUnlistedTasksAndTheTitle)
{
    auto editor = NewScenario();
    ASSERT_TRUE(editor->CreateNewScenario());
    CPodDatabase& database = *editor->GetScenarioDatabase();
    ScenSide* side = nullptr;
    // Ends at the first side found; either would do.
    for (CPodClassIterator<ScenSide> it(database); !it.AtEnd() && !side; it.Next())
        side = it.Current();
    ScenTask* listed = ScenTask::Create(database);
    side->AddSideTask(listed);
    // In the database like the other task, but on no side's list, which is the only difference
    // between the two.
    ScenTask* stray = ScenTask::Create(database);
    // The ids are noted before the save, because the stray task's pointer can't be relied on once
    // the save has dropped it. Afterwards both tasks are looked up by class number and id.
    const int32_t listedId = listed->GetObjectID();
    const int32_t strayId = stray->GetObjectID();
    ASSERT_TRUE(editor->Save());
    // The name was "Untitled" from the creation until this save.
    EXPECT_EQ(editor->GetScenario()->GetName(), "");
    EXPECT_NE(database.GetObject(PodClassNo::ScenTask, listedId), nullptr);
    EXPECT_EQ(database.GetObject(PodClassNo::ScenTask, strayId), nullptr);
}

TEST_F(PlotwrightDocumentTest, ChangingTheMapRemovesEveryCrossingPoint)
{
    auto editor = NewScenario();
    ASSERT_TRUE(editor->CreateNewScenario());
    CPodDatabase& database = *editor->GetScenarioDatabase();
    editor->GetScenario()->RebuildCrossingPoints();
    // Added by hand so that at least one crossing point exists whatever the rebuild finds on the
    // map. This one was not made by the rebuild, and the map change must remove it too.
    CPtr<ScenCrossingPoint> extra(new ScenCrossingPoint());
    database.Add(extra.Get());
    // Lets go of the test's own pointer, so that nothing here still holds the point when the map
    // change removes it.
    extra.Reset();
    ASSERT_GT(Count<ScenCrossingPoint>(database), 0);

    // A name that leaves the maps folder changes nothing.
    EXPECT_FALSE(editor->ChangeMap("../Valmoro.hbp"));
    EXPECT_EQ(editor->GetScenario()->GetMapFileName(), "Valmoro.hbp");
    EXPECT_GT(Count<ScenCrossingPoint>(database), 0);

    // This is the map the scenario already has. Naming the same file again still runs the whole
    // change and removes the points.
    ASSERT_TRUE(editor->ChangeMap("Valmoro.hbp"));
    EXPECT_EQ(Count<ScenCrossingPoint>(database), 0);
    EXPECT_NE(editor->GetMap(), nullptr);
    // The scenario and the document must agree on the map after the change; a pointer to the
    // earlier map left in either would show here.
    EXPECT_EQ(editor->GetScenario()->GetMap(), editor->GetMap());
}

// The owner's repairs refuse a scenario without a command, so the new one
// gets an empty command before it is saved; it is then opened as the editor
// opens a file: read and written, every check run, then prepared for editing.
TEST_F(PlotwrightDocumentTest, ASavedNewScenarioReopensAndListsItsErrors)
{
    const std::string path = folder.path + "/Scenarios/New.hbs";
    // Holds copies of the names, as the sides themselves are gone with the first editor when the
    // errors are compared.
    std::vector<std::string> sideNames;
    {
        // The block ends this editor, whose destructor closes its databases, before the same file
        // is opened again below.
        auto editor = NewScenario();
        ASSERT_TRUE(editor->CreateNewScenario());
        editor->AddCommand(nullptr);
        for (const auto& side : editor->GetScenario()->GetSides())
            sideNames.push_back(side.Get()->GetName());
        ASSERT_TRUE(editor->Save());
    }
    // The animation manager is shared by the whole process and outlasts the editor. Dropping it
    // here means that the objects counted below come from the second editor alone.
    GameAnimManager::DestroyInstance();

    TestEditor editor;
    ASSERT_TRUE(editor.GetScenarioDatabase()->Open(path.c_str(), CPodDatabase::kReadWrite));
    ASSERT_TRUE(editor.CheckDatabases(false));
    ASSERT_TRUE(editor.PrepareForEditing());
    std::vector<std::string> errors;
    // True even though errors are listed: the result is no verdict on the scenario, and a side
    // without orders shows only in the list.
    EXPECT_TRUE(editor.ValidateScenario(errors));
    ASSERT_EQ(sideNames.size(), 2u);
    for (const std::string& name : sideNames)
        EXPECT_NE(std::find(errors.begin(), errors.end(), "- Side '" + name + "' has no orders!"), errors.end())
            << name;

    // Every side has the handler of its units, at the units' layer, and that
    // of its contacts below them; with the crossings, the orders and the
    // entry points, the selection is drawn over all.
    const std::vector<GameAnimObject*> objects = GameAnimManager::GetInstance().GetObjects();
    // Two handlers for each of the two sides make 4; the crossings, the orders, the entry points
    // and the selection add one each, 8 in all. The ASSERT also keeps back() below from being
    // called on an empty list.
    ASSERT_EQ(objects.size(), 8u);
    ASSERT_NE(dynamic_cast<GameAnimSelections*>(objects.back()), nullptr);
    EXPECT_EQ(objects.back()->GetLayer(), GameAnimSelections::kLayer);
    for (const auto& side : editor.GetScenario()->GetSides()) {
        GameAnimRealForceHandler* handler = side.Get()->GetRealForceAnimHandler();
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(handler->GetSide(), side.Get());
        EXPECT_EQ(handler->GetViewValue(), 0);
        EXPECT_EQ(handler->GetLayer(), 0);
        EXPECT_NE(std::find(objects.begin(), objects.end(), handler), objects.end());
        GameAnimEnemyForceHandler* contacts = side.Get()->GetEnemyForceAnimHandler();
        ASSERT_NE(contacts, nullptr);
        EXPECT_EQ(contacts->GetViewValue(), 2);
        EXPECT_EQ(contacts->GetLayer(), -128);
    }
    EXPECT_NE(editor.GetGameTaskHandler(), nullptr);
}

TEST_F(PlotwrightDocumentTest, BuildingAndChangingTheMapPlaceTheUnitsSymbols)
{
    auto editor = NewScenario();
    ASSERT_TRUE(editor->CreateNewScenario());
    CPodDatabase& database = *editor->GetScenarioDatabase();
    ScenSide* side = editor->GetScenario()->GetSides()[0].Get();
    // Puts a unit into the database and ties it to the side from both ends: SetSide tells the unit
    // its side, AddForce puts it among the side's units. The returned pointer keeps hold of the
    // unit for the test.
    const auto unit = [&](int32_t status, ZRPoint<int32_t> at) {
        CPtr<ScenRealForce> force(new ScenRealForce());
        database.Add(force.Get());
        force->SetSide(side);
        side->AddForce(force.Get());
        force->SetLocation(at);
        force->SetStatus(status);
        return force;
    };
    CPtr<ScenRealForce> onMap = unit(ScenBaseForce::kStatusOnMap, ZRPoint<int32_t>(4000, 5000));
    CPtr<ScenRealForce> waiting = unit(ScenBaseForce::kStatusInactive, ZRPoint<int32_t>(6000, 7000));
    // The symbols are attached before the build, which gathers into the side's handler the ones
    // its units carry.
    Symbol onMapSymbol(onMap.Get());
    Symbol waitingSymbol(waiting.Get());

    editor->BuildAnimationObjects();
    GameAnimRealForceHandler* handler = side->GetRealForceAnimHandler();
    ASSERT_NE(handler, nullptr);
    // The handler lists the symbols in the order in which the units were added, the waiting one
    // included.
    EXPECT_EQ(handler->GetUnits(), (std::vector<GameAnimForce*>{&onMapSymbol, &waitingSymbol}));
    // The build's refresh reads both units, on the map or not.
    EXPECT_EQ(onMapSymbol.GetData().GetStatus(), ScenBaseForce::kStatusOnMap);
    EXPECT_EQ(waitingSymbol.GetData().GetStatus(), ScenBaseForce::kStatusInactive);
    // The refresh has taken up the changes made by the setters above, so none is left pending.
    EXPECT_FALSE(onMap->IsDisplayChanged());

    ASSERT_TRUE(editor->ChangeMap("Valmoro.hbp"));
    // Start and end are the same point, so the symbol stands still at its unit's location.
    EXPECT_EQ(onMapSymbol.GetMovementStart(), ZRPoint<int32_t>(4000, 5000));
    EXPECT_EQ(onMapSymbol.GetMovementEnd(), ZRPoint<int32_t>(4000, 5000));
    // The waiting unit has a location, (6000, 7000), but it is not on the map, so its symbol gets
    // (-1, -1) instead.
    EXPECT_EQ(waitingSymbol.GetMovementStart(), ZRPoint<int32_t>(-1, -1));
    // The symbols were declared after the units' pointers and are destroyed before them, so the
    // units must forget them first.
    onMap->SetAnimForce(nullptr);
    waiting->SetAnimForce(nullptr);
    // The handler holds plain pointers to the two symbols, so the manager goes while they still
    // exist.
    GameAnimManager::DestroyInstance();
}

}  // namespace
