// The scenario document: the data versions it reads, saving at the current
// version, the caches that a close empties, the program-wide pointers saved
// beside another document, the close callbacks and the symbol settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "app/documents/GameStartupException.h"
#include "app/documents/Win32GameDocument.h"
#include "foundation/base/ZRMapViewOptions.h"
#include "frontend/SavedGlobals.h"
#include "map/Map.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using documenttest::CopyAtVersion;
using documenttest::HeaderWord;
using documenttest::ProgramFolder;

// Byte offsets for HeaderWord. The tests read these words from the file itself, so they check what
// was written and not what an open database reports.
constexpr size_t kNodeSizeWord = 12;
constexpr size_t kVersionWord = 20;

// The message the opening refuses with; empty when it opens.
std::string RefusalOf(const std::string& path)
{
    // Only a GameStartupException counts as a refusal; any other exception passes on and fails the
    // test. The document is gone before the function returns, so the next call starts with a new
    // one.
    try {
        Win32GameDocument document;
        document.OpenScenario(path);
    } catch (const GameStartupException& e) {
        return e.what();
    }
    return "";
}

TEST(ScenarioDocumentVersions, FilesNewerThanTheProgramAreRefusedEachWithItsOwnMessage)
{
    ProgramFolder folder;
    // Shows that the untouched demo opens, so the later refusals of the same file come from the
    // replaced map and establishment.
    EXPECT_EQ(RefusalOf(folder.Demo()), "");
    const std::string older = folder.path + "/Scenarios/Older.hbs";
    ASSERT_TRUE(CopyAtVersion(folder.Demo(), older, 150));
    EXPECT_EQ(RefusalOf(older), "");
    const std::string newer = folder.path + "/Scenarios/Newer.hbs";
    // One above 163, the version that saving writes, while the 150 before it is older and opens.
    ASSERT_TRUE(CopyAtVersion(folder.Demo(), newer, 164));
    EXPECT_EQ(RefusalOf(newer), "The Scenario file requires a newer version of Halberd.");

    const std::string map = folder.path + "/Maps/Valmoro.hbp";
    // Replaces the folder's copy of the map, read from the bundled one. The demo refers to this
    // map, so the unchanged scenario file is now refused because of it.
    ASSERT_TRUE(CopyAtVersion(documenttest::BundledFolder() + "/Maps/Valmoro.hbp", map, 135));
    EXPECT_EQ(RefusalOf(folder.Demo()), "The Map file requires a newer version of Halberd.");
    // The map is left too new as well, so both files give cause for refusal and the message shows
    // which check comes first.
    ASSERT_TRUE(CopyAtVersion(documenttest::BundledFolder() + "/Estabs/Corps1944.hbe",
                              folder.path + "/Estabs/Corps1944.hbe", 140));
    // The establishment is checked first.
    EXPECT_EQ(RefusalOf(folder.Demo()), "The Establishment file requires a newer version of Halberd.");
}

class ScenarioDocumentFile : public ::testing::Test {
protected:
    // A small scenario file of the name at the data version and node size.
    std::string Write(const std::string& fileName, const std::string& name, int32_t version, int nodeSize = 128)
    {
        const std::string path = folder.path + "/Scenarios/" + fileName;
        // The scenario is built in memory at the requested version. Create then writes it to the
        // path, and Close lets go of the file before a test opens it.
        scentest::ScenarioBuilder builder(version);
        builder.Settings(name, scentest::At(1944, 6, 6, 6, 0), scentest::At(1944, 6, 6, 18, 0));
        builder.Save();
        EXPECT_TRUE(builder.Database().Create(path.c_str(), version, nodeSize));
        builder.Database().Close();
        return path;
    }

    ProgramFolder folder;
};

TEST_F(ScenarioDocumentFile, AnOlderFileIsRewrittenWholeAtTheCurrentVersionAndACurrentOneSavedInPlace)
{
    // The node size of 256 differs from the 128 that a rewrite uses, so the header tells the two
    // ways of saving apart: an older file comes out with 128, a current one saved in place keeps
    // 256.
    const std::string older = Write("Older.hbs", "Older", 150, 256);
    {
        scentest::TestDocument document;
        ASSERT_TRUE(document.GetScenarioDatabase()->Open(older.c_str(), CPodDatabase::kReadWrite));
        ASSERT_NE(document.GetScenario(), nullptr);
        EXPECT_TRUE(document.Save());
        EXPECT_EQ(document.GetScenarioDatabase()->GetDataVersion(), 163);
    }
    EXPECT_EQ(HeaderWord(older, kVersionWord), 163);
    EXPECT_EQ(HeaderWord(older, kNodeSizeWord), 128);

    const std::string current = Write("Current.hbs", "Current", 163, 256);
    {
        scentest::TestDocument document;
        ASSERT_TRUE(document.GetScenarioDatabase()->Open(current.c_str(), CPodDatabase::kReadWrite));
        document.GetScenario()->SetName("Renamed");
        EXPECT_TRUE(document.Save());
    }
    EXPECT_EQ(HeaderWord(current, kVersionWord), 163);
    // Still 256: the rename was stored without writing the file anew.
    EXPECT_EQ(HeaderWord(current, kNodeSizeWord), 256);
    {
        scentest::TestDocument document;
        // Read-only is enough here, since saving under a new name writes to another file.
        ASSERT_TRUE(document.GetScenarioDatabase()->Open(current.c_str(), CPodDatabase::kReadOnly));
        EXPECT_EQ(document.GetScenario()->GetName(), "Renamed");
        // Save-as writes the current layout under the new name.
        const std::string copy = folder.path + "/Scenarios/Copy.hbs";
        EXPECT_TRUE(document.SaveAs(copy));
        EXPECT_EQ(HeaderWord(copy, kNodeSizeWord), 128);
        // From now on the document works on the copy and no longer on the file it was opened from.
        EXPECT_EQ(document.GetScenarioDatabase()->GetFileName(), copy);
    }
}

TEST_F(ScenarioDocumentFile, AfterCloseTheRootIsFetchedAgainFromTheDatabase)
{
    const std::string first = Write("First.hbs", "First", 163);
    const std::string second = Write("Second.hbs", "Second", 163);
    scentest::TestDocument document;
    ASSERT_TRUE(document.GetScenarioDatabase()->Open(first.c_str(), CPodDatabase::kReadOnly));
    // The root and the game plan are both fetched before the close. Without that there would be
    // nothing cached, and the test would pass even if closing emptied nothing.
    ASSERT_NE(document.GetScenario(), nullptr);
    EXPECT_EQ(document.GetScenario()->GetName(), "First");
    ASSERT_NE(document.GetGamePlan(), nullptr);

    document.Close();
    EXPECT_EQ(document.GetGamePlan(), nullptr);
    // Closing the document empties its caches but is a separate step from closing its database,
    // which must follow before the second file is opened.
    document.GetScenarioDatabase()->Close();
    ASSERT_TRUE(document.GetScenarioDatabase()->Open(second.c_str(), CPodDatabase::kReadOnly));
    ASSERT_NE(document.GetScenario(), nullptr);
    // A root kept from before the close would still answer "First".
    EXPECT_EQ(document.GetScenario()->GetName(), "Second");
}

// The player's side in a test: its units on the map and its pictures of enemy
// units on the map, nothing else.
TEST(ScenarioDocumentExtent, TheDisplayExtentHoldsWhatThePlayerSeesOnTheMap)
{
    class SideDocument : public scentest::TestDocument {
    public:
        ScenSide* GetPlayerSide() const override { return side; }
        ScenSide* side = nullptr;
    };
    scentest::ScenarioBuilder builder;
    CPodDatabase estabDb;
    const estabfixture::SmallEstab estab = estabfixture::BuildSmallEstab(estabDb);
    ScenSide* allies = scentest::AddSide(builder.Database(), estab.allies);
    ScenSide* axis = scentest::AddSide(builder.Database(), estab.axis);
    scentest::SetOpponents(*allies, *axis);
    SideDocument document;
    // No player side is set yet, which gives the empty rectangle.
    EXPECT_EQ(document.GetDisplayExtent(), ZRRect<int32_t>());
    document.side = allies;
    ScenRealForce* top = scentest::AddTopUnit(*allies, estab.alliedInfantry, ZRPoint<int32_t>(4000, 3000));
    // A single unit gives a rectangle with no width or height, both corners at its location.
    EXPECT_EQ(document.GetDisplayExtent(), ZRRect<int32_t>(4000, 3000, 4000, 3000));
    // A reinforcement is not on the map yet; if it counted, the rectangle would reach x 9000 and y
    // 100.
    scentest::AddUnitUnder(*top, estab.alliedPlatoon, ZRPoint<int32_t>(9000, 100), ScenBaseForce::kStatusReinforcement);
    // The enemy's real place, (6000, 6000), must not count, since the player sees only the contact
    // placed at (2000, 5000).
    ScenRealForce* enemy = scentest::AddTopUnit(*axis, estab.axisInfantry, ZRPoint<int32_t>(6000, 6000));
    scentest::PlaceContact(*enemy, 0, ZRPoint<int32_t>(2000, 5000), 50, ZRDateTime(0));
    ScenRealForce* hidden = scentest::AddUnitUnder(*enemy, estab.axisMortars, ZRPoint<int32_t>(100, 100));
    // This contact is inactive, so its (100, 100) must not stretch the rectangle either.
    scentest::PlaceContact(*hidden, ScenBaseForce::kStatusInactive, ZRPoint<int32_t>(100, 100), 50, ZRDateTime(0));
    // The unit at (4000, 3000) and the contact at (2000, 5000) remain: x runs from 2000 to 4000, y
    // from 3000 to 5000.
    EXPECT_EQ(document.GetDisplayExtent(), ZRRect<int32_t>(2000, 3000, 4000, 5000));
}

// The callback is a plain function that gets nothing but the document, so it leaves its results in
// globals, and the test resets the count before use.
int g_closings = 0;
ScenarioDocument* g_closed = nullptr;

void CountClosing(ScenarioDocument& document)
{
    ++g_closings;
    g_closed = &document;
}

TEST(ScenarioDocumentClose, ACallbackRegisteredTwiceIsCalledTwice)
{
    scentest::TestDocument document;
    g_closings = 0;
    ScenarioDocument::AddCloseCallback(&CountClosing);
    ScenarioDocument::AddCloseCallback(&CountClosing);
    document.Close();
    EXPECT_EQ(g_closings, 2);
    EXPECT_EQ(g_closed, &document);
}

TEST(ScenarioDocumentGlobals, RestoringFromAnEmptyMapLeavesNothingCurrent)
{
    scentest::RegisterClasses();
    Win32GameDocument first;
    Map firstMap;
    scentest::ScenarioBuilder firstScenario;
    SavedGlobals firstGlobals;
    // Taken after the document, the map and the scenario exist, since each makes itself current
    // when it is constructed and the save records what is current at that moment.
    ScenarioDocument::SaveGlobals(firstGlobals);

    SavedGlobals empty;
    ScenarioDocument::RestoreGlobals(empty);
    EXPECT_EQ(ScenarioDocument::GetCurrent(), nullptr);
    EXPECT_EQ(Win32ScenarioDocument::GetCurrent(), nullptr);
    EXPECT_EQ(Map::GetCurrent(), nullptr);
    EXPECT_EQ(ScenScenario::Get(), nullptr);

    // Another document beside the first, then back and forth without losing either.
    Win32GameDocument second;
    // The second set gets a document and a map but no scenario, so that a restore also has to
    // bring back a null.
    Map secondMap;
    SavedGlobals secondGlobals;
    ScenarioDocument::SaveGlobals(secondGlobals);
    ScenarioDocument::RestoreGlobals(firstGlobals);
    // The document classes keep their own current pointers, and with several bases their addresses
    // within one object can differ. Each is therefore compared as its own type.
    EXPECT_EQ(ScenarioDocument::GetCurrent(), static_cast<ScenarioDocument*>(&first));
    EXPECT_EQ(Win32ScenarioDocument::GetCurrent(), static_cast<Win32ScenarioDocument*>(&first));
    EXPECT_EQ(Map::GetCurrent(), &firstMap);
    EXPECT_EQ(ScenScenario::Get(), &firstScenario.Root());
    ScenarioDocument::RestoreGlobals(secondGlobals);
    EXPECT_EQ(GameDocument::GetCurrent(), &second);
    EXPECT_EQ(Map::GetCurrent(), &secondMap);
    // The first scenario was current until this restore and must not stay behind.
    EXPECT_EQ(ScenScenario::Get(), nullptr);
}

class SymbolObserver : public ZRObserver {
public:
    void Update(int code, void*) override { codes.push_back(code); }
    std::vector<int> codes;
};

// The view options tell the current document, which tells its observers.
TEST(ScenarioDocumentSymbols, ViewOptionsPassTheirSymbolSettingsToTheDocument)
{
    // Constructed before the options are changed, because they look for the current document and
    // this one becomes it.
    scentest::TestDocument document;
    SymbolObserver observer;
    document.Attach(&observer);
    ZRMapViewOptions options;
    options.ToggleMilitarySymbols();
    options.SetSymbolType(7);
    EXPECT_FALSE(document.IsUseMilitarySymbols());
    EXPECT_EQ(document.GetSymbolLabelKind(), 7);
    // One code for each of the two settings; attaching the observer sent none.
    EXPECT_EQ(observer.codes, (std::vector<int>{ScenarioDocument::kUnitSymbolsChanged,
                                                ScenarioDocument::kUnitSymbolsChanged}));
    // The observer was declared after the document and is destroyed first, so it must be detached
    // while it still exists.
    document.Detach(&observer);
}

} // namespace
