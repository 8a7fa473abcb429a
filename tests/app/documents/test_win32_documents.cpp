// The Windows side of the documents: the title, the data folders and the
// names a scenario gives for its databases, the creation of a game document
// for a file with its checks, the views and their stored options, and the map
// drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "app/documents/DocumentExceptions.h"
#include "app/documents/GameStartupException.h"
#include "app/documents/Win32GameDocument.h"
#include "app/views/Win32ScenarioView.h"
#include "display/animation/GameAnimManager.h"
#include "display/map/MapOffscreenCache.h"
#include "display/map/MapViewNotifier.h"
#include "display/tools/selection/ToolSelections.h"
#include "foundation/pod/PodContainers.h"
#include "map/Map.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenarioSummary.h"
#include "scenario/units/ScenRealForce.h"
#include "simulation/ScenReinforcement.h"

namespace {

namespace fs = std::filesystem;
using documenttest::ProgramFolder;

// The message of what the opening throws; empty when it opens.
std::string OpeningFailure(const std::string& path)
{
    // The document lives inside the try block, so it is closed again before the message is
    // returned and the next opening starts afresh. Catching the base ZRException covers the
    // different kinds of opening failure with one helper.
    try {
        Win32GameDocument document;
        document.OpenScenario(path);
    } catch (const ZRException& e) {
        return e.what();
    }
    return "";
}

// Changes a scenario file in place.
template <class Change>
void Edit(const std::string& path, Change change)
{
    CPodDatabase database;
    ASSERT_TRUE(database.Open(path.c_str(), CPodDatabase::kReadWrite));
    auto* root = dynamic_cast<ScenScenario*>(database.GetObject(ScenarioDocument::kScenarioClass, 1));
    ASSERT_NE(root, nullptr);
    // The change receives the database as well as the root because some of what tests alter, such
    // as the summary, is not part of the root object.
    change(database, *root);
    ASSERT_TRUE(database.Save());
}

void SetSummaryEstab(CPodDatabase& database, const std::string& name)
{
    ScenarioSummary summary;
    // The summary is read whole first, so that writing it back changes the establishment name and
    // keeps the other fields. Nothing reaches the file until the caller saves, which Edit does.
    ASSERT_TRUE(summary.Read(database));
    summary.estabFileName = name;
    summary.Write(database);
}

TEST(Win32DocumentTitle, AFinalHbsInAnyCaseIsRemoved)
{
    ProgramFolder folder;
    struct Case {
        const char* file;
        const char* title;
    };
    // The ending is matched without regard to case, but only at the very end of the name:
    // \"Bridge.HBS\" becomes \"Bridge\", while \"Bridge.hbsx\" stays whole.
    for (const Case& c : {Case{"Bridge.HBS", "Bridge"}, Case{"Bridge.hbsx", "Bridge.hbsx"}, Case{"Ford.hbs", "Ford"}}) {
        const std::string path = folder.path + "/Scenarios/" + c.file;
        fs::copy_file(folder.Demo(), path);
        Win32GameDocument document;
        // Opening the database alone is enough, because the title comes from the file's name and
        // not from the scenario's.
        ASSERT_TRUE(document.GetScenarioDatabase()->Open(path.c_str(), CPodDatabase::kReadOnly));
        std::string title;
        document.GetTitle(title);
        EXPECT_EQ(title, c.title);
    }
    // A document that has opened no file has no name to shorten and answers with a fixed title.
    Win32GameDocument untitled;
    std::string title;
    untitled.GetTitle(title);
    EXPECT_EQ(title, "Untitled");
}

TEST(Win32DocumentFolders, MapsAndEstabsAreFoundWithoutRegardToCase)
{
    // The folders are created as \"MAPS\" and \"estabs\", unlike the usual \"Maps\" and
    // \"Estabs\", and the demo must still find both of its databases.
    ProgramFolder folder("MAPS", "estabs");
    EXPECT_EQ(OpeningFailure(folder.Demo()), "");
}

TEST(Win32DocumentFolders, WithoutTheirFolderNeitherDatabaseIsTried)
{
    {
        // A null name leaves that folder out. Each block ends its ProgramFolder before the next
        // one is made, so two never exist at the same time.
        ProgramFolder folder(nullptr, "Estabs");
        EXPECT_EQ(OpeningFailure(folder.Demo()), "Couldn't find the Map directory");
    }
    {
        ProgramFolder folder("Maps", nullptr);
        EXPECT_EQ(OpeningFailure(folder.Demo()), "Couldn't find the Establishment directory");
    }
    ProgramFolder folder;
    // The folders are in order here and the scenario itself is absent. The message carries the
    // full path and the system's own reason.
    EXPECT_EQ(OpeningFailure(folder.path + "/Scenarios/Missing.hbs"),
              "Scenario database could not be opened: \"" + folder.path +
                  "/Scenarios/Missing.hbs\": the file cannot be opened: No such file or directory");
    // A summary without a scenario names no map.
    const std::string empty = folder.path + "/Scenarios/Empty.hbs";
    {
        // The file gets a valid summary but no scenario object. The inner block closes the
        // database before the document tries to open the same file.
        CPodDatabase database;
        ASSERT_TRUE(database.Create(empty.c_str(), 163, 128));
        ScenarioSummary summary;
        summary.estabFileName = "Corps1944.hbe";
        summary.Write(database);
        ASSERT_TRUE(database.Save());
    }
    EXPECT_EQ(OpeningFailure(empty), "Scenario database does not contain a Scenario");
}

// The summary's name comes first; an empty one falls back to the root's.
TEST(Win32DocumentFolders, TheSummarysEstablishmentNameComesBeforeTheRoots)
{
    ProgramFolder folder;
    // The root's own name is usable, as the second half shows, yet the missing file from the
    // summary is what gets reported. The root is not tried as a second choice when the summary
    // names a file that does not exist.
    Edit(folder.Demo(), [](CPodDatabase& database, ScenScenario&) { SetSummaryEstab(database, "Missing.hbe"); });
    EXPECT_EQ(OpeningFailure(folder.Demo()),
              "Estab database could not be opened: the scenario's file \"Missing.hbe\" is not in the Estabs folder");
    Edit(folder.Demo(), [](CPodDatabase& database, ScenScenario&) { SetSummaryEstab(database, ""); });
    EXPECT_EQ(OpeningFailure(folder.Demo()), "");
}

// The names are the scenario file's: a file that climbs out of its folder or
// names a path opens nothing, even where a database lies there, and the message
// names the file the scenario asked for.
TEST(Win32DocumentFolders, ADatabaseNameIsOnePlainNameBelowItsFolder)
{
    ProgramFolder folder;
    // Real databases are placed outside the folder and in a subfolder. If such a name were
    // followed, the opening would succeed and return an empty message, so the test cannot pass
    // merely because no file was there.
    fs::copy_file(folder.path + "/Maps/Valmoro.hbp", folder.path + "/Valmoro.hbp");
    fs::create_directories(folder.path + "/Maps/Sub");
    fs::copy_file(folder.path + "/Maps/Valmoro.hbp", folder.path + "/Maps/Sub/Valmoro.hbp");
    fs::copy_file(folder.path + "/Estabs/Corps1944.hbe", folder.path + "/Corps1944.hbe");
    const std::string absolute = folder.path + "/Valmoro.hbp";
    // Both kinds of slash, a subfolder, a bare \"..\" and an absolute path are each turned down.
    // The last is passed as a C string so that the list has a single element type.
    for (const std::string name : {"..\\Valmoro.hbp", "../Valmoro.hbp", "Sub\\Valmoro.hbp", "..\\..\\x", "..", absolute.c_str()}) {
        Edit(folder.Demo(), [&name](CPodDatabase&, ScenScenario& root) { root.SetMapFileName(name); });
        EXPECT_EQ(OpeningFailure(folder.Demo()), "Map database could not be opened: the scenario names \"" + name +
                                                     "\", which is no plain file name in the Maps folder");
    }
    // An empty name is refused with a message of its own, as there is nothing to quote.
    Edit(folder.Demo(), [](CPodDatabase&, ScenScenario& root) { root.SetMapFileName(""); });
    EXPECT_EQ(OpeningFailure(folder.Demo()), "Map database could not be opened: the scenario names no file in the Maps folder");
    Edit(folder.Demo(), [](CPodDatabase& database, ScenScenario& root) {
        // The map's name is put right again so that it cannot be the cause, which leaves the
        // establishment name in the summary as the only fault.
        root.SetMapFileName("Valmoro.hbp");
        SetSummaryEstab(database, "..\\Corps1944.hbe");
    });
    EXPECT_EQ(OpeningFailure(folder.Demo()), "Estab database could not be opened: the scenario names "
                                             "\"..\\Corps1944.hbe\", which is no plain file name in the Estabs folder");
    // A map database that holds no map is no map database.
    Edit(folder.Demo(), [](CPodDatabase& database, ScenScenario& root) {
        // Now the establishment is restored and the map is the one at fault. The name is plain, so
        // it passes the name check and the refusal has to come from the contents.
        SetSummaryEstab(database, "Corps1944.hbe");
        root.SetMapFileName("Corps1944.hbe");
    });
    // The establishment database is copied into Maps under the name the scenario asks for. It
    // opens as a database, and only the search for a map inside it fails.
    fs::copy_file(folder.path + "/Estabs/Corps1944.hbe", folder.path + "/Maps/Corps1944.hbe");
    EXPECT_EQ(OpeningFailure(folder.Demo()), "Map database could not be opened: \"Corps1944.hbe\" holds no map");
}

TEST(Win32GameDocumentCreation, TheBundledDemoOpensFromTheProgramFolder)
{
    // This test runs on the bundled files instead of a ProgramFolder copy, so it registers the
    // classes and sets the program folder itself.
    scentest::RegisterClasses();
    // The destructor undoes the setting even when an ASSERT leaves the test early. Being declared
    // before the document, this object is destroyed after it, so the folder stays set for the
    // document's whole life.
    struct Folder {
        Folder() { Win32ScenarioDocument::SetProgramFolder(documenttest::BundledFolder()); }
        ~Folder() { Win32ScenarioDocument::SetProgramFolder(""); }
    } folder;
    std::unique_ptr<Win32GameDocument> document = CreateGameDocumentForScenario(documenttest::BundledDemo());
    ASSERT_NE(document, nullptr);
    std::string title;
    document->GetTitle(title);
    EXPECT_EQ(title, "Valmoro");
    // The open document is registered as the current one at both levels, the general and the
    // Windows one. The casts only bring the pointer to the type each getter returns.
    EXPECT_EQ(ScenarioDocument::GetCurrent(), static_cast<ScenarioDocument*>(document.get()));
    EXPECT_EQ(Win32ScenarioDocument::GetCurrent(), static_cast<Win32ScenarioDocument*>(document.get()));
    ASSERT_NE(document->GetScenario(), nullptr);
    // Opening also ties the scenario to the map the document loaded, so both must return the same
    // object.
    EXPECT_EQ(document->GetScenario()->GetMap(), document->GetMap());
    EXPECT_TRUE(document->GetEstabDatabase()->IsOpen());
    // A scenario is not a saved game of either kind.
    EXPECT_THROW(CreateGameDocumentForSavedGame(documenttest::BundledDemo(), 1), GameStartupException);
}

// Works on a copy of the demo whose first side has lost its orders, so the file opens as a
// scenario but fails validation when a game document is created from it.
class RefusedDemo : public ::testing::Test {
protected:
    // The demo's copy with the first side's orders taken away.
    void SetUp() override
    {
        Edit(folder.Demo(), [this](CPodDatabase& database, ScenScenario& root) {
            // The name is kept because both the error line and the report's file name are built
            // from it.
            name = root.GetName();
            CPodClassIterator<ScenSide> sides(database);
            ASSERT_FALSE(sides.AtEnd());
            ScenSide* side = sides.Current();
            // The tasks are gathered in a separate list first, because RemoveSideTask alters the
            // very list being walked.
            std::vector<ScenTask*> tasks;
            for (const CPodIDPtr<ScenTask>& task : side->GetTaskList())
                tasks.push_back(task.Get());
            for (ScenTask* task : tasks)
                side->RemoveSideTask(task);
        });
    }

    // Goes through the full creation, checks included, unlike OpeningFailure, which only opens.
    // Just the startup refusal is caught; another exception fails the test.
    std::string Refusal()
    {
        try {
            CreateGameDocumentForScenario(folder.Demo());
        } catch (const GameStartupException& e) {
            return e.what();
        }
        return "";
    }

    ProgramFolder folder;
    std::string name;
    // The first side's, as the establishment names it.
    std::string sideName = "Allied";
};

TEST_F(RefusedDemo, ACopyWithoutOneSidesOrdersIsRefusedWithItsReport)
{
    const std::string line = name + "- Side '" + sideName + "' has no orders!";
    const std::string refusal = Refusal();
    // The text stops before the colon or plural \"s\", so it fits one reason or several. Taking
    // the orders away may cause further errors, and the test asks only that this line be among
    // them.
    EXPECT_EQ(refusal.rfind("This scenario cannot be played for the following reason", 0), 0u) << refusal;
    EXPECT_NE(refusal.find("\n" + line), std::string::npos) << refusal;
    const std::string report = documenttest::ReadText(folder.Dump(name + " Errors.htm"));
    EXPECT_NE(report.find(line), std::string::npos) << report;
}

TEST_F(RefusedDemo, AScenarioNameThatClimbsKeepsTheReportInsideDump)
{
    // The backslashes become underscores and the dots stay, so \"..\\..\\Loose\" gives
    // \".._.._Loose\". Taken as a path from Dump it would climb one or two levels, which is why
    // both the program folder and its parent are checked for a stray file.
    Edit(folder.Demo(), [](CPodDatabase&, ScenScenario& root) { root.SetName("..\\..\\Loose"); });
    EXPECT_NE(Refusal(), "");
    EXPECT_TRUE(fs::exists(folder.Dump(".._.._Loose Errors.htm")));
    EXPECT_FALSE(fs::exists(folder.path + "/Loose Errors.htm"));
    EXPECT_FALSE(fs::exists(fs::path(folder.path).parent_path() / "Loose Errors.htm"));
}

// Lists no program writes are refused as damage, saying what is wrong.
TEST(Win32GameDocumentCreation, ScenarioListsNoProgramWritesAreRefused)
{
    // Each change is a lambda without captures, which is what lets it be stored as a plain
    // function pointer. What it needs arrives through its two parameters.
    const struct {
        const char* message;
        void (*change)(CPodDatabase&, ScenScenario&);
    } cases[] = {
        {"the scenario lists one side twice",
         [](CPodDatabase&, ScenScenario& root) { root.GetSides().push_back(root.GetSides()[0]); }},
        {"the scenario has no sides", [](CPodDatabase&, ScenScenario& root) { root.GetSides().clear(); }},
        {"the scenario has no commands", [](CPodDatabase&, ScenScenario& root) { root.GetCommands().clear(); }},
        {"one unit arrives in two reinforcement entries",
         [](CPodDatabase& database, ScenScenario&) {
             // Gives the second reinforcement entry the unit of the first. The demo must therefore
             // hold at least two entries, and the ASSERTs stop the change if it does not.
             CPodClassIterator<ScenReinforcement> it(database);
             ASSERT_FALSE(it.AtEnd());
             ScenRealForce* unit = it.Current()->GetForce();
             it.Next();
             ASSERT_FALSE(it.AtEnd());
             it.Current()->SetForce(unit);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh copy for each case, so that one damaged list cannot hide or cause the next
        // message.
        ProgramFolder folder;
        // The untouched copy has to open first. This proves that the later refusal comes from the
        // change and not from the folder or the demo.
        EXPECT_EQ(OpeningFailure(folder.Demo()), "");
        Edit(folder.Demo(), [&](CPodDatabase& database, ScenScenario& root) {
            c.change(database, root);
            // The lists are edited in place through what GetSides and GetCommands return, so the
            // root is marked as changed by hand before Edit saves it.
            root.SetChanged();
        });
        EXPECT_EQ(OpeningFailure(folder.Demo()), std::string("Database is corrupt: ") + c.message);
    }
}

// Each test starts with the demo open. The folder is declared before the document and so is
// destroyed after it, which keeps the files in place until the document has closed.
class Win32DocumentViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = std::make_unique<Win32GameDocument>();
        document->OpenScenario(folder.Demo());
    }

    ProgramFolder folder;
    std::unique_ptr<Win32GameDocument> document;
};

// Follows the options through a whole round: the view's own values, the profile, then the next
// view. It depends on a profile that holds no view options at the start.
TEST_F(Win32DocumentViews, AViewWithoutStoredOptionsKeepsItsOwnAndStoresThemWhenItGoes)
{
    auto* view = new Win32ScenarioView();
    view->SetGrid(true);
    view->SetSymbolType(5);
    document->AddView(view);
    // The first view added becomes the source of the document's view options, and stops being it
    // when it is deleted.
    EXPECT_EQ(document->GetViewOptions(), view);
    EXPECT_TRUE(view->GetGrid());
    EXPECT_EQ(view->GetSymbolType(), 5);
    EXPECT_TRUE(view->GetMilitarySymbols());
    EXPECT_EQ(view->GetDocument(), document.get());
    EXPECT_EQ(view->GetOffscreenCache(), &document->GetMapImageCache());
    EXPECT_EQ(view->GetScaleStep(), 6);
    // The zoom to the player's units waits for the window to have a size.
    EXPECT_TRUE(view->HasPendingZoom());
    EXPECT_EQ(view->GetPendingZoomRect(), document->GetDisplayExtent());

    // Military symbols were on, so one toggle turns them off and 0 is what must be stored. This
    // proves that the values are taken when the view goes, not when it was added.
    view->ToggleMilitarySymbols();
    // Deleting the view also takes it off the document's list and writes its options to the
    // profile. The document must still exist at this point.
    delete view;
    EXPECT_TRUE(document->GetViews().empty());
    EXPECT_EQ(document->GetViewOptions(), nullptr);
    platform::Profile& profile = platform::GetApplicationProfile();
    // The default of -1 differs from every value expected here, so a key that was never written
    // cannot pass for a stored 0.
    EXPECT_EQ(profile.GetInt("View Options", "Grid", -1), 1);
    EXPECT_EQ(profile.GetInt("View Options", "Symbol Type", -1), 5);
    EXPECT_EQ(profile.GetInt("View Options", "Military Symbols", -1), 0);

    // The next view takes what the last one stored.
    auto* next = new Win32ScenarioView();
    // The stored options are applied on joining the document, not on construction. The document's
    // own answers about symbols and labels then follow this view.
    document->AddView(next);
    EXPECT_TRUE(next->GetGrid());
    EXPECT_EQ(next->GetSymbolType(), 5);
    EXPECT_FALSE(next->GetMilitarySymbols());
    EXPECT_FALSE(document->IsUseMilitarySymbols());
    EXPECT_EQ(document->GetSymbolLabelKind(), 5);
}

TEST_F(Win32DocumentViews, ShowingTheWholePlanRedrawsEveryView)
{
    auto* view = new Win32ScenarioView();
    document->AddView(view);
    // Adding a view may itself cause redraws, so the count is taken afterwards and only the
    // difference of one is checked.
    const int32_t invalidations = view->GetInvalidateCount();
    document->SetDisplayAllPlan(true);
    EXPECT_TRUE(document->IsDisplayAllPlan());
    EXPECT_EQ(view->GetInvalidateCount(), invalidations + 1);
}

TEST_F(Win32DocumentViews, ClosingTakesEveryViewAndTheDrawing)
{
    // The test keeps no pointers and deletes nothing: closing the document is expected to deal
    // with the views still open.
    document->AddView(new Win32ScenarioView());
    document->AddView(new Win32ScenarioView());
    document->InitialiseMapDrawing(false);
    document->InvalidateAllViews();
    for (Win32ScenarioView* view : document->GetViews()) {
        EXPECT_TRUE(view->IsRedrawNeeded());
        EXPECT_TRUE(view->IsErasePending());
    }
    // GetInstance creates both managers if they do not exist yet. Without these calls the
    // HasInstance checks below would hold even if closing did nothing.
    GameAnimManager::GetInstance();
    ToolSelections::GetInstance();
    // The document pointer is null from here on, so the remaining checks use static functions
    // only.
    document.reset();
    EXPECT_FALSE(GameAnimManager::HasInstance());
    EXPECT_FALSE(ToolSelections::HasInstance());
    EXPECT_EQ(ScenarioDocument::GetCurrent(), nullptr);
    EXPECT_EQ(Win32ScenarioDocument::GetCurrent(), nullptr);
}

TEST_F(Win32DocumentViews, TheMapIsDrawnForTheGroundWithTheStoredSmoothing)
{
    document->InitialiseMapDrawing(false);
    MapOffscreenCache& cache = document->GetMapImageCache();
    EXPECT_EQ(cache.GetMap(), document->GetMap());
    EXPECT_EQ(cache.GetPatternFolder(), "Normal");
    EXPECT_TRUE(cache.UsesCacheFile());
    // No stored value means smoothing on.
    EXPECT_TRUE(document->IsMapAntialiased());
    // The load counter shows when the map is really read again: a repeated call with false leaves
    // it alone, and a call with true adds exactly one.
    const int32_t loads = cache.GetMapLoadCount();
    document->InitialiseMapDrawing(false);
    EXPECT_EQ(cache.GetMapLoadCount(), loads);
    document->InitialiseMapDrawing(true);
    EXPECT_EQ(cache.GetMapLoadCount(), loads + 1);

    auto* view = new Win32ScenarioView();
    document->AddView(view);
    const int32_t invalidations = view->GetInvalidateCount();
    // Turning smoothing off takes effect at once, redraws the view a single time and is stored as
    // 0. Setting up the drawing again must keep it off rather than return to the default.
    document->SetMapAntialiased(false);
    EXPECT_FALSE(document->IsMapAntialiased());
    EXPECT_EQ(view->GetInvalidateCount(), invalidations + 1);
    EXPECT_EQ(platform::GetApplicationProfile().GetInt("View Options", "AntialiasMap", -1), 0);
    document->InitialiseMapDrawing(false);
    EXPECT_FALSE(document->IsMapAntialiased());
    // The game's drawer factory takes no map settings.
    EXPECT_FALSE(document->SetMapDrawSettings(nullptr));
    // The names are looked up by number; comparing with std::string checks the text and not the
    // address of a C string.
    EXPECT_EQ(Win32ScenarioDocument::GetGroundConditionName(2), std::string("Quagmire"));
    EXPECT_EQ(Win32ScenarioDocument::GetGroundConditionName(4), std::string("Ice"));
}

} // namespace
