// The scenario editor's document on the bundled establishment and map: a new
// scenario's sides, saving it, and changing its map.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "app/documents/PlotwrightDocument.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenCrossingPoint.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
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
    void BuildAnimationObjects() override {}
    void ApplyMapSettings() override {}
    ~TestEditor() override { CloseAll(); }

    std::string estab = "Corps1944.hbe";
    std::string map = "Valmoro.hbp";
};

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
    ASSERT_EQ(sides.size(), 2u);
    for (ScenSide* side : sides) {
        EXPECT_NE(side->GetWholeSideForceGroup(), nullptr);
        EXPECT_NE(side->GetOnMapForceGroup(), nullptr);
        EXPECT_NE(side->GetEstabSide(), nullptr);
        EXPECT_NE(side->GetOpposingSide(), nullptr);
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
    EXPECT_NE(airSides[0], airSides[1]);
}

TEST_F(PlotwrightDocumentTest, ACancelledChoiceMakesNothing)
{
    auto editor = NewScenario();
    editor->map.clear();
    EXPECT_FALSE(editor->CreateNewScenario());
    EXPECT_FALSE(editor->AreDatabasesUsable());
    EXPECT_EQ(editor->GetScenario(), nullptr);
}

TEST_F(PlotwrightDocumentTest, SavingDropsUnlistedTasksAndTheTitle)
{
    auto editor = NewScenario();
    ASSERT_TRUE(editor->CreateNewScenario());
    CPodDatabase& database = *editor->GetScenarioDatabase();
    ScenSide* side = nullptr;
    for (CPodClassIterator<ScenSide> it(database); !it.AtEnd() && !side; it.Next())
        side = it.Current();
    ScenTask* listed = ScenTask::Create(database);
    side->AddSideTask(listed);
    ScenTask* stray = ScenTask::Create(database);
    const int32_t listedId = listed->GetObjectID();
    const int32_t strayId = stray->GetObjectID();
    ASSERT_TRUE(editor->Save());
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
    CPtr<ScenCrossingPoint> extra(new ScenCrossingPoint());
    database.Add(extra.Get());
    extra.Reset();
    ASSERT_GT(Count<ScenCrossingPoint>(database), 0);

    // A name that leaves the maps folder changes nothing.
    EXPECT_FALSE(editor->ChangeMap("../Valmoro.hbp"));
    EXPECT_EQ(editor->GetScenario()->GetMapFileName(), "Valmoro.hbp");
    EXPECT_GT(Count<ScenCrossingPoint>(database), 0);

    ASSERT_TRUE(editor->ChangeMap("Valmoro.hbp"));
    EXPECT_EQ(Count<ScenCrossingPoint>(database), 0);
    EXPECT_NE(editor->GetMap(), nullptr);
    EXPECT_EQ(editor->GetScenario()->GetMap(), editor->GetMap());
}

}  // namespace
