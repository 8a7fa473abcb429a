// The scenario editor as a designer meets it: it starts with its empty frame,
// opens the demo named on its command line with the menus of a scenario, the
// side bar and the map view, saves it in place and under another name, and
// closes it, asking first about unsaved changes.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/documents/Win32GameDocument.h"
#include "editors/scenario/PWFileChoiceDialogs.h"
#include "editors/scenario/PlotwrightResources.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "platform/desktop.h"
#include "platform/dialog_host.h"
#include "platform/image.h"
#include "platform/list_box.h"
#include "platform/message.h"
#include "platform/system_files.h"
#include "support/PlotwrightSession.h"
#include "support/PodCrashSweep.h"
#include "support/RecordingAlerts.h"
#include "support/StateDigest.h"

namespace {

using testsupport::PlotwrightSession;
namespace fs = std::filesystem;

// Reads in binary, so that no line ending is changed on the way. A file that cannot be opened
// gives an empty string, just as an empty file does.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Follows one session from start to closed scenario; the later checks of the menu, the caption and
// the side bar rely on the Close in the middle.
TEST(PlotwrightApplication, StartsEmptyThenOpensTheDemoFromItsCommandLineIntoTheScenarioFrame)
{
    PlotwrightSession session;
    ASSERT_TRUE(session.Start({session.Demo()}));
    PWMainAppWindow* frame = session.Frame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(session.Document(), nullptr);
    // No box may have appeared: opening the demo has to succeed without asking or warning.
    EXPECT_TRUE(session.prompter.Shown().empty());
    EXPECT_EQ(frame->GetShownMenu(), platform::FindMenuTemplate(plotwright::kScenarioMenu));
    // Preparing the scenario for editing changes it: the caption says so.
    EXPECT_EQ(frame->Text(), "Valmoro (Modified) - Plotwright for Halberd");
    ASSERT_NE(frame->GetSideBar(), nullptr);
    EXPECT_EQ(frame->GetSideBar()->Placement().Width(), PWSideBar::kWidth);
    ASSERT_NE(session.Document()->GetViewFrame(), nullptr);
    EXPECT_EQ(session.Document()->GetViewFrame()->Placement().left, 0);
    EXPECT_EQ(session.App()->GetRecentFiles(), std::vector<std::string>{session.Demo()});

    // The picture: the menu bar's band, the side bar's column and the map.
    ASSERT_TRUE(session.SaveDesktop("plotwright-demo.png"));
    const platform::Image desktop = platform::ComposeDesktop();
    const platform::Color face = platform::GetSysColor(platform::COLOR_3DFACE);
    // A point in the menu bar's band, to the right of its captions, and then one in the side bar's
    // column below the palettes.
    EXPECT_EQ(desktop.GetColor(1200, 2), face);
    EXPECT_EQ(desktop.GetColor(130, 600), face);
    int mapColours = 0;
    // Takes 24 samples, at x 300, 340 and so on to 1220. A sample counts if it is neither the face
    // colour nor mid grey, and more than 10 must count, so a blank view fails.
    for (int x = 300; x < 1260; x += 40)
        mapColours += desktop.GetColor(x, 600) != face && desktop.GetColor(x, 600) != platform::RGB(128, 128, 128);
    EXPECT_GT(mapColours, 10);

    // The items without a window yet are disabled; the opened side's windows are not.
    EXPECT_FALSE(frame->GetCommandState(plotwright::kDefaultOptions).enabled);
    EXPECT_FALSE(frame->GetCommandState(plotwright::kHelpTopics).enabled);
    // The id is streamed into the message because a failure inside the loop would not otherwise
    // say which item it was.
    for (int id : {plotwright::kAirAvailability, plotwright::kReinforcements, plotwright::kVictoryConditions,
                   plotwright::kSupplySchedule,
                   plotwright::kBriefing, plotwright::kInitialOrdersDelay})
        EXPECT_TRUE(frame->GetCommandState(id).enabled) << id;
    EXPECT_TRUE(frame->GetCommandState(plotwright::kSave).enabled);

    // File > Close answered No drops the changes and shows menu 1011.
    session.prompter.Answer(platform::IDNO);
    // Close asks its question while the command runs, so the answer has to be waiting before the
    // command is sent.
    session.Command(plotwright::kClose);
    EXPECT_EQ(session.Document(), nullptr);
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_EQ(session.prompter.Shown()[0].caption, "Close Scenario");
    EXPECT_EQ(frame->GetShownMenu(), platform::FindMenuTemplate(plotwright::kNoScenarioMenu));
    EXPECT_EQ(frame->GetSideBar(), nullptr);
    EXPECT_EQ(frame->Text(), "Plotwright for Halberd");
    // Save was enabled above with the scenario open; with the document gone it must be disabled
    // again.
    EXPECT_FALSE(frame->GetCommandState(plotwright::kSave).enabled);
    ASSERT_TRUE(session.SaveDesktop("plotwright-empty.png"));
}

TEST(PlotwrightApplication, SavesAsAnotherFileThatReopensToTheSameStateAndASecondSaveChangesNothing)
{
    PlotwrightSession session;
    ASSERT_TRUE(session.Start({session.Demo()}));
    ASSERT_NE(session.Document(), nullptr);
    // Read before Save As, to show later that saving under another name leaves the first file
    // alone.
    const std::string demoBytes = FileBytes(session.Demo());

    const std::string edited = session.Path("Scenarios/Edited.hbs");
    // The path waits in the prompter and is handed to the file dialog that the command opens.
    session.prompter.AnswerFile(edited);
    session.Command(plotwright::kSaveAs);
    ASSERT_EQ(session.prompter.FileDialogsShown().size(), 1u);
    const platform::FileDialogRequest& request = session.prompter.FileDialogsShown().front();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.defaultExtension, ".hbs");
    EXPECT_EQ(request.filter, "Halberd Scenarios (*.hbs)|*.hbs|All Files (*.*)|*.*||");
    EXPECT_EQ(request.flags, platform::OFN_HIDEREADONLY | platform::OFN_OVERWRITEPROMPT | platform::OFN_NOREADONLYRETURN);
    EXPECT_EQ(fs::path(session.prompter.FileDialogFolders().front()).filename(), "Scenarios");
    ASSERT_TRUE(fs::exists(edited));
    // The comparison is made inside EXPECT_TRUE, so that a failure does not print two whole binary
    // files.
    EXPECT_TRUE(FileBytes(session.Demo()) == demoBytes);
    EXPECT_EQ(session.Frame()->Text(), "Edited - Plotwright for Halberd");
    // Taken after Save As, so it stands for the state that went into the file. The second save and
    // the reopened scenario are both measured against it.
    const scentest::StateDigest afterSave = scentest::ComputeStateDigest(*session.Document()->GetScenario());

    // Saved in place again: nothing changes in the scenario.
    session.Command(plotwright::kSave);
    EXPECT_EQ(session.Frame()->Text(), "Edited - Plotwright for Halberd");
    // The digests are compared as strings, which makes a mismatch readable in the test's output.
    EXPECT_EQ(scentest::ComputeStateDigest(*session.Document()->GetScenario()).ToString(), afterSave.ToString());

    session.Command(plotwright::kClose);
    ASSERT_EQ(session.Document(), nullptr);
    // The save has cleared the modified state, so Close has nothing to ask and no answer is
    // prepared for it.
    EXPECT_TRUE(session.prompter.Shown().empty());
    session.prompter.AnswerFile(edited);
    session.Command(plotwright::kOpen);
    ASSERT_NE(session.Document(), nullptr);
    EXPECT_EQ(scentest::ComputeStateDigest(*session.Document()->GetScenario()).ToString(), afterSave.ToString());

    // The game takes what the editor saved: its kind and validation checks pass.
    session.prompter.Answer(platform::IDNO);
    // Reopening prepares the scenario and so can modify it again, which is why a No is waiting.
    // The editor is stopped before the game's document is made from the same file.
    session.Stop();
    // Declared outside the macro, so that the document made inside EXPECT_NO_THROW can still be
    // checked afterwards.
    std::unique_ptr<Win32GameDocument> game;
    EXPECT_NO_THROW(game = CreateGameDocumentForScenario(edited));
    EXPECT_NE(game, nullptr);
}

TEST(PlotwrightApplication, AModifiedScenarioAsksBeforeClosingAndCancelKeepsIt)
{
    PlotwrightSession session;
    ASSERT_TRUE(session.Start({session.Demo()}));
    ASSERT_NE(session.Document(), nullptr);
    // Nothing has been edited: opening alone leaves the scenario modified, and the questions below
    // depend on that.
    ASSERT_TRUE(session.Document()->IsModified());

    session.prompter.Answer(platform::IDCANCEL);
    session.Command(plotwright::kClose);
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_EQ(session.prompter.Shown()[0].text, "Do you want to save changes made to \"Valmoro\" ?");
    EXPECT_EQ(session.prompter.Shown()[0].caption, "Close Scenario");
    EXPECT_NE(session.Document(), nullptr);
    // New, Open and a recent file do nothing further when Close is cancelled.
    session.prompter.Answer(platform::IDCANCEL);
    // Open closes the present scenario first. The Cancel given to that question ends the command
    // before its file dialog is reached.
    session.Command(plotwright::kOpen);
    EXPECT_TRUE(session.prompter.FileDialogsShown().empty());
    EXPECT_NE(session.Document(), nullptr);

    // With No the changes are dropped and the same Close goes through.
    session.prompter.Answer(platform::IDNO);
    session.Command(plotwright::kClose);
    EXPECT_EQ(session.Document(), nullptr);
}

TEST(PlotwrightApplication, AFileThatCannotBeOpenedShowsTheOpenBoxAndLeavesTheEditorEmptyAndTheFileUntouched)
{
    PlotwrightSession session;
    const std::string demo = FileBytes(session.Demo());
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // Three kinds of bad content: no bytes at all, a real scenario cut off after a third of its
    // length, and plain text.
    const std::vector<Case> cases{
        {"Empty.hbs", "", "Can't open the scenario file"},
        {"Short.hbs", demo.substr(0, demo.size() / 3), nullptr},
        {"Text.hbs", "not a scenario at all", "Can't open the scenario file"},
    };
    for (const Case& c : cases) {
        // The temporary stream is closed at the end of the statement, so the bytes are on disk
        // before the editor starts.
        std::ofstream(session.Path(std::string("Scenarios/") + c.name), std::ios::binary) << c.bytes;
    }
    // A folder with a scenario's extension: the path exists but cannot be read as a file.
    fs::create_directories(session.Path("Scenarios/Folder.hbs"));
    // A missing file on the command line does not stop the start: the editor comes up, shows the
    // box and stays empty.
    ASSERT_TRUE(session.Start({session.Path("Scenarios/Missing.hbs")}));
    EXPECT_EQ(session.Document(), nullptr);
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_EQ(session.prompter.Shown()[0].caption, "Open");
    EXPECT_EQ(session.prompter.Shown()[0].text, "Can't open the scenario file");

    std::vector<std::string> names;
    for (const Case& c : cases)
        names.push_back(c.name);
    names.push_back("Folder.hbs");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Forgets the boxes of the previous name, so that the count of one below belongs to this
        // file alone.
        session.prompter.Clear();
        const std::string path = session.Path("Scenarios/" + name);
        // The folder has no bytes to compare. It gets an empty string here, and the same test
        // skips the comparison at the end of the loop.
        const std::string before = fs::is_regular_file(path) ? FileBytes(path) : std::string();
        session.prompter.AnswerFile(path);
        session.Command(plotwright::kOpen);
        EXPECT_EQ(session.Document(), nullptr);
        ASSERT_EQ(session.prompter.Shown().size(), 1u);
        EXPECT_EQ(session.prompter.Shown()[0].caption, "Open");
        if (fs::is_regular_file(path)) {
            EXPECT_TRUE(FileBytes(path) == before);
        }
    }
    // Checked once after the whole series: no failed attempt may have left the scenario's menu
    // behind.
    EXPECT_EQ(session.Frame()->GetShownMenu(), platform::FindMenuTemplate(plotwright::kNoScenarioMenu));
}

TEST(PlotwrightApplication, ARelativeNameOnTheCommandLineIsTakenFromTheStartingFolder)
{
    PlotwrightSession session;
    std::error_code error;
    // The current folder must be set before the start, since the bare file name is resolved
    // against it. The error_code form reports a failure instead of throwing.
    fs::current_path(session.Path("Scenarios"), error);
    ASSERT_FALSE(error);
    ASSERT_TRUE(session.Start({"Valmoro.hbs"}));
    EXPECT_NE(session.Document(), nullptr);
    EXPECT_TRUE(session.prompter.Shown().empty());
}

} // namespace

namespace {

// The result is in the same coordinates as the rectangle. For {2, 134, 130, 158} it is {66, 146}.
platform::Point Middle(const platform::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Takes a screen point, so callers with a rectangle from a window's layout convert its middle with
// ClientToScreen first.
void Click(PlotwrightSession& session, platform::Point screen)
{
    platform::InjectMouseMove(screen);
    platform::InjectMouseButton(platform::MouseButton::Left, true, screen);
    platform::InjectMouseButton(platform::MouseButton::Left, false, screen);
    session.Pump();
}

// Compares the label alone, without the shortcut that shares the item's text, so "Save" finds the
// item with Ctrl+S. It returns the first match, or -1, which must not be used as an index.
int IndexOf(const std::vector<platform::MenuItemTemplate>& items, const std::string& label)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (platform::MenuLabel(items[i].text) == label)
            return static_cast<int>(i);
    return -1;
}

TEST(PlotwrightApplication, TheMenuBarOpensItsPopUpsAndAChosenItemRunsItsCommandWhileADisabledOneDoesNothing)
{
    PlotwrightSession session;
    ASSERT_TRUE(session.Start({session.Demo()}));
    PWMainAppWindow& frame = *session.Frame();
    const platform::MenuTemplate& menu = *frame.GetShownMenu();
    const std::vector<platform::Rect> bar = frame.GetMenuBar().Layout();
    // The layout has one rectangle for each menu item, in the same order. This is what allows an
    // index found in the items to be used in the bar.
    ASSERT_EQ(bar.size(), menu.items.size());
    const int scenario = IndexOf(menu.items, "Scenario");
    ASSERT_GE(scenario, 0);

    // Scenario > Default Options is always disabled: choosing it leaves nothing open and does nothing.
    Click(session, platform::ClientToScreen(frame, Middle(bar[scenario])));
    // The frame uses one pop-up object for its menus, so this reference serves for all the clicks
    // below, and IsCreated tells whether a menu is open.
    platform::MenuPopup& popup = frame.GetMenuPopup();
    ASSERT_TRUE(popup.IsCreated());
    ASSERT_TRUE(session.SaveDesktop("plotwright-menu-scenario.png"));
    const int options = IndexOf(popup.Items(), "Default Options");
    ASSERT_GE(options, 0);
    // The states run parallel to the items, so the index found by label picks the state as well.
    EXPECT_FALSE(popup.States()[options].enabled);
    EXPECT_TRUE(popup.States()[IndexOf(popup.Items(), "Weather")].enabled); // the demo has a weather region
    Click(session, platform::ClientToScreen(popup, Middle(popup.Layout()[options])));
    EXPECT_FALSE(popup.IsCreated());

    // A click beside an open pop-up closes it and chooses nothing.
    Click(session, platform::ClientToScreen(frame, Middle(bar[0])));
    ASSERT_TRUE(popup.IsCreated());
    // This point lies outside the open pop-up, so the click can only dismiss it.
    Click(session, {900, 900});
    EXPECT_FALSE(popup.IsCreated());
    EXPECT_TRUE(session.prompter.FileDialogsShown().empty());

    // File > Save As... opens the scenario file dialog.
    Click(session, platform::ClientToScreen(frame, Middle(bar[0])));
    ASSERT_TRUE(popup.IsCreated());
    const int saveAs = IndexOf(popup.Items(), "Save As...");
    ASSERT_GE(saveAs, 0);
    // The shortcut is read out of the item's text, where it stands beside the label.
    EXPECT_EQ(platform::MenuShortcut(popup.Items()[IndexOf(popup.Items(), "Save")].text), "Ctrl+S");
    ASSERT_TRUE(session.SaveDesktop("plotwright-menu-file.png"));
    Click(session, platform::ClientToScreen(popup, Middle(popup.Layout()[saveAs])));
    EXPECT_FALSE(popup.IsCreated());
    ASSERT_EQ(session.prompter.FileDialogsShown().size(), 1u);
    EXPECT_TRUE(session.prompter.FileDialogsShown()[0].save);
    // No file name was waiting for the dialog, so it counts as cancelled and the scenario stays
    // open.
    EXPECT_NE(session.Document(), nullptr);
}

} // namespace

namespace {

TEST(PlotwrightApplication, RecentFilesOutliveARestartAndOpenFromTheFileMenu)
{
    PlotwrightSession session;
    const std::string copy = session.Path("Scenarios/Copy.hbs");
    fs::copy_file(session.Demo(), copy);
    // The copy is opened first and the demo second. As the latest file goes to the front, the list
    // must read demo, then copy.
    ASSERT_TRUE(session.Start({copy}));
    session.prompter.Answer(platform::IDNO);
    session.Command(plotwright::kClose);
    session.prompter.AnswerFile(session.Demo());
    session.Command(plotwright::kOpen);
    ASSERT_NE(session.Document(), nullptr);
    // This No is for the question that stopping the editor asks about the modified demo.
    session.prompter.Answer(platform::IDNO);
    session.Stop();

    // Started without a file on the command line, so the list can only come from what the first
    // run stored.
    ASSERT_TRUE(session.Start());
    EXPECT_EQ(session.App()->GetRecentFiles(), (std::vector<std::string>{session.Demo(), copy}));
    // The menu lists them by name; the second is Copy.
    session.Frame()->OpenMenu(0);
    const platform::MenuPopup& popup = session.Frame()->GetMenuPopup();
    ASSERT_TRUE(popup.IsCreated());
    // The recent files follow the first three entries of the File menu, and their labels count
    // from 1.
    EXPECT_EQ(IndexOf(popup.Items(), "1 Valmoro.hbs"), 3);
    EXPECT_EQ(IndexOf(popup.Items(), "2 Copy.hbs"), 4);
    EXPECT_TRUE(popup.States()[4].enabled);
    // The pop-up is closed by hand because the command below is sent directly and not chosen from
    // the menu.
    session.Frame()->GetMenuPopup().Close();
    // The command ids count from 0 while the labels count from 1, so kRecentFile + 1 is the entry
    // labelled 2, the copy.
    session.Command(plotwright::kRecentFile + 1);
    ASSERT_NE(session.Document(), nullptr);
    EXPECT_EQ(session.Document()->GetScenarioDatabase()->GetFileName(), copy);
    // Opening a file from the list moves it to the front.
    EXPECT_EQ(session.App()->GetRecentFiles().front(), copy);
}

} // namespace

namespace {

TEST(PlotwrightApplication, ChangeMapKeepsTheSameMapReplacesItByAnotherAndRefusesADamagedOneChangingNothing)
{
    PlotwrightSession session;
    ASSERT_TRUE(session.Start({session.Demo()}));
    ASSERT_NE(session.Document(), nullptr);
    // Kept for its identity: as long as the document returns the same pointer, the view has not
    // been rebuilt.
    const auto* viewFrame = session.Document()->GetViewFrame();

    // The one map is the scenario's own: the dialog accepts it unseen and nothing is rebuilt.
    session.Command(plotwright::kChangeMap);
    EXPECT_EQ(session.Document()->GetViewFrame(), viewFrame);
    EXPECT_TRUE(session.prompter.Shown().empty());

    // A damaged map as the only other one: its box, and the scenario keeps its map and view.
    const std::string bytes = FileBytes(session.Path("Maps/Valmoro.hbp"));
    // Moves the good map out of the Maps folder but keeps it for later. The damaged file is then
    // the only map there, and it is taken without a dialog.
    fs::rename(session.Path("Maps/Valmoro.hbp"), session.Path("Valmoro.hbp"));
    std::ofstream(session.Path("Maps/Broken.hbp"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    session.Command(plotwright::kChangeMap);
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_EQ(session.prompter.Shown()[0].caption, "Change Map");
    // The scenario still names its old map although that file has left the folder: the failed
    // change has touched neither the name nor the loaded map.
    EXPECT_EQ(session.Document()->GetScenario()->GetMapFileName(), "Valmoro.hbp");
    EXPECT_EQ(session.Document()->GetViewFrame(), viewFrame);
    EXPECT_NE(session.Document()->GetMap(), nullptr);

    // A sound copy as the only other map: the scenario moves to it, with a new view.
    fs::remove(session.Path("Maps/Broken.hbp"));
    fs::copy_file(session.Path("Valmoro.hbp"), session.Path("Maps/Valmoro2.hbp"));
    // Drops the box of the damaged map, so that an empty list below speaks for this change alone.
    session.prompter.Clear();
    session.Command(plotwright::kChangeMap);
    EXPECT_TRUE(session.prompter.Shown().empty());
    EXPECT_EQ(session.Document()->GetScenario()->GetMapFileName(), "Valmoro2.hbp");
    EXPECT_NE(session.Document()->GetMap(), nullptr);
    // The new frame is checked only for being there. The old pointer would prove nothing, as a new
    // frame may be given the same address.
    ASSERT_NE(session.Document()->GetViewFrame(), nullptr);
    EXPECT_NE(session.Frame()->GetSideBar(), nullptr);

    // Saved and reopened, it keeps the new map.
    const std::string edited = session.Path("Scenarios/Edited.hbs");
    session.prompter.AnswerFile(edited);
    session.Command(plotwright::kSaveAs);
    // Save As has just cleared the modified state, so no answer is needed before the file is
    // opened again.
    session.Command(plotwright::kClose);
    session.prompter.AnswerFile(edited);
    session.Command(plotwright::kOpen);
    ASSERT_NE(session.Document(), nullptr);
    EXPECT_EQ(session.Document()->GetScenario()->GetMapFileName(), "Valmoro2.hbp");
}

TEST(PlotwrightApplication, NewMakesAScenarioWithoutAChoiceFromOneOfEachAndNothingFromAnEmptyFolder)
{
    {
        // This session is given a list of folders without Maps, so New has no map to build on. The
        // inner block ends it before the next session is made.
        PlotwrightSession session({"Estabs", "Scenarios", "Graphics"});
        ASSERT_TRUE(session.Start());
        session.Command(plotwright::kNew);
        EXPECT_EQ(session.Document(), nullptr);
        // New gives up silently: neither a document nor a box.
        EXPECT_TRUE(session.prompter.Shown().empty());
    }
    PlotwrightSession session;
    ASSERT_TRUE(session.Start());
    // The default folders hold one candidate of each kind, so New takes them without showing its
    // dialog.
    session.Command(plotwright::kNew);
    EXPECT_TRUE(session.prompter.Shown().empty());
    ASSERT_NE(session.Document(), nullptr);
    EXPECT_EQ(session.Document()->GetScenario()->GetMapFileName(), "Valmoro.hbp");
    EXPECT_EQ(session.Frame()->Text(), "Untitled (Modified) - Plotwright for Halberd");
    EXPECT_NE(session.Document()->GetViewFrame(), nullptr);
    // Never saved: Save goes through Save As.
    session.Command(plotwright::kSave);
    // No path is waiting, so the dialog is cancelled; that it was shown is the proof that Save had
    // no file of its own.
    EXPECT_EQ(session.prompter.FileDialogsShown().size(), 1u);
}

} // namespace

namespace {

TEST(PlotwrightApplication, AFailedSaveAsShowsSavesBoxAndLeavesTheOldFileAndTheDocumentAsTheyWere)
{
    PlotwrightSession session;
    ASSERT_TRUE(session.Start({session.Demo()}));
    ASSERT_NE(session.Document(), nullptr);
    const std::string before = FileBytes(session.Demo());
    // The folder in this path does not exist, so the file cannot be created there.
    session.prompter.AnswerFile(session.Path("No Such Folder/Edited.hbs"));
    session.Command(plotwright::kSaveAs);
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_EQ(session.prompter.Shown()[0].caption, "Save");
    EXPECT_EQ(session.prompter.Shown()[0].text, "Sorry, failed to save scenario");
    // The failed attempt must not have touched the file the document came from, byte for byte.
    EXPECT_TRUE(FileBytes(session.Demo()) == before);
    ASSERT_NE(session.Document(), nullptr);
    // Both the document and its scenario have to survive, since the second Save As below works on
    // them.
    ASSERT_NE(session.Document()->GetScenario(), nullptr);
    // Still savable: a good name works.
    session.prompter.AnswerFile(session.Path("Scenarios/Edited.hbs"));
    session.Command(plotwright::kSaveAs);
    EXPECT_TRUE(fs::exists(session.Path("Scenarios/Edited.hbs")));
}

} // namespace

namespace {

// The modal loop's idle pass of the New dialog: the second map is chosen, then OK.
int newDialogsSeen = 0;
// Runs again and again while the modal loop is idle. It takes no arguments, so its count of
// dialogs lives in a variable outside it, and it has to find the dialog by itself.
void ChooseSecondMap()
{
    // the dialog is centred on the screen
    NewScenarioDialog* dialog = nullptr;
    // Starts from the window at the middle of a 1280 by 1024 screen, which may be a control inside
    // the dialog, and climbs through the parents until the cast succeeds.
    for (platform::Window* w = platform::WindowFromPoint({640, 512}); w && !dialog; w = w->Parent())
        dialog = dynamic_cast<NewScenarioDialog*>(w);
    // Static, so that it adds up over the calls. The test for equality with 500 posts the quit
    // message once and not on each later pass.
    static int idlePasses = 0;
    if (!dialog) {
        if (++idlePasses == 500)
            platform::PostQuitMessage(0); // ends the modal loop rather than hanging the test
        return;
    }
    // Counted before OK ends the dialog, so the test can demand that exactly one was seen.
    ++newDialogsSeen;
    // The list is found by its id, and the cast makes sure that the child really is a list box
    // before it is used as one.
    for (platform::Window* child : dialog->Children())
        if (child->Id() == NewScenarioDialog::kMapList)
            if (auto* maps = dynamic_cast<platform::ListBoxControl*>(child)) {
                EXPECT_EQ(maps->GetCount(), 2);
                // Index 1 is the second map, Valmoro2.hbp, whose name the test then expects in the
                // scenario.
                maps->SetCurSel(1);
            }
    dialog->OnOK();
}

TEST(PlotwrightApplication, NewWithTwoMapsAsksAndMakesTheScenarioOnTheChosenOne)
{
    PlotwrightSession session;
    // The second map has to be in the folder before New looks for maps, as it is the reason the
    // dialog appears.
    fs::copy_file(session.Path("Maps/Valmoro.hbp"), session.Path("Maps/Valmoro2.hbp"));
    ASSERT_TRUE(session.Start());
    newDialogsSeen = 0;
    // The hook is set for this one command and removed right after it, so that no later modal loop
    // calls it.
    platform::SetModalIdleHook(ChooseSecondMap);
    session.Command(plotwright::kNew);
    platform::SetModalIdleHook(nullptr);
    EXPECT_EQ(newDialogsSeen, 1);
    ASSERT_NE(session.Document(), nullptr);
    EXPECT_EQ(session.Document()->GetScenario()->GetMapFileName(), "Valmoro2.hbp");
    EXPECT_NE(session.Document()->GetViewFrame(), nullptr);
    EXPECT_TRUE(session.prompter.Shown().empty());
}

// Validation never refuses a save: a scenario the game would refuse is saved,
// its report written and the count shown once; a clean one says nothing.
TEST(PlotwrightApplication, SavingAScenarioWithErrorsSavesItWritesTheReportAndWarnsOnce)
{
    PlotwrightSession session;
    ASSERT_TRUE(session.Start({session.Demo()}));
    ASSERT_NE(session.Document(), nullptr);
    // Collects the warnings raised from here on; the start and the opening of the demo are already
    // over.
    testsupport::RecordingAlerts warnings(ZRAlertKind::Warning);
    const std::string clean = session.Path("Scenarios/Clean.hbs");
    session.prompter.AnswerFile(clean);
    session.Command(plotwright::kSaveAs);
    EXPECT_TRUE(fs::exists(clean));
    EXPECT_TRUE(warnings.texts.empty());
    // The report folder exists from the start, or is_empty would throw. A scenario without errors
    // must leave it empty.
    EXPECT_TRUE(fs::is_empty(session.Path("Dump")));

    ScenRealForce* unit = session.Document()->GetScenario()->GetSides()[0].Get()->GetTopForce();
    ASSERT_NE(unit, nullptr);
    // A force with no personnel is the one error put into a scenario that was clean a moment ago,
    // so the warning must count exactly 1.
    unit->SetPersonnel(0);
    const std::string broken = session.Path("Scenarios/Broken.hbs");
    session.prompter.AnswerFile(broken);
    session.Command(plotwright::kSaveAs);
    ASSERT_TRUE(fs::exists(broken));
    EXPECT_EQ(warnings.texts, (std::vector<std::string>{"1 Errors Found and Report Dumped"}));
    // The warning goes to the alerts, not to the prompter. A box here would mean that the save
    // itself had failed.
    EXPECT_TRUE(session.prompter.Shown().empty()) << "no failure box";
    std::vector<fs::path> reports;
    for (const fs::directory_entry& entry : fs::directory_iterator(session.Path("Dump")))
        reports.push_back(entry.path());
    ASSERT_EQ(reports.size(), 1u);
    // The name before this ending is left open. The ending with its leading blank has 11
    // characters, which is where the 11 comes from.
    EXPECT_EQ(reports[0].string().substr(reports[0].string().size() - 11), " Errors.htm");
    EXPECT_NE(FileBytes(reports[0].string()).find("has no Personnel!"), std::string::npos);

    // The file holds the edit: it opens with the unit still without personnel.
    session.Command(plotwright::kClose);
    session.prompter.AnswerFile(broken);
    session.Command(plotwright::kOpen);
    ASSERT_NE(session.Document(), nullptr);
    // Reading 0 back proves that the file holds the faulty value and that saving did not repair
    // it.
    EXPECT_EQ(session.Document()->GetScenario()->GetSides()[0].Get()->GetTopForce()->GetPersonnel(), 0);
}

} // namespace

namespace {

// The editor's Save cut short at every call that changes the disk, in every
// way: the scenario is then the old file or the new one, whole, and opens.
TEST(PlotwrightApplication, SaveCutShortAtAnyCallLeavesTheOldOrTheNewScenarioWhole)
{
    PlotwrightSession session;
    ASSERT_TRUE(session.Start());
    const std::string demo = FileBytes(session.Demo());
    podcrash::SaveCase saveCase;
    saveCase.name = "editor-save";
    // Writes a new copy of the demo at the path the sweep asks for, so a run can begin with a
    // whole old file. The bytes are captured by reference and outlive the sweep.
    saveCase.make = [&demo](const std::string& path) { std::ofstream(path, std::ios::binary) << demo; };
    // Opens, edits, saves and closes once, and returns true only if the save showed no box and the
    // document is gone.
    saveCase.changeAndSave = [&session](const std::string& path) {
        // An earlier run may have been cut short, so its boxes and answers are dropped before this
        // one counts its own.
        session.prompter.Clear();
        session.prompter.AnswerFile(path);
        session.Command(plotwright::kOpen);
        if (!session.Document())
            return false;
        // Looks for the first force that is on the map. The loop stops as soon as one is found,
        // and null entries are passed over.
        ScenRealForce* unit = nullptr;
        for (CPodClassIterator<ScenRealForce> it(*session.Document()->GetScenarioDatabase()); !it.AtEnd() && !unit;
             it.Next())
            if (ScenRealForce* force = it.Current(); force && force->IsOnMap())
                unit = force;
        if (!unit)
            return false;
        // The move makes the new file differ from the old one: a force at (5000, 3000) would go to
        // (5100, 2960). Without a change the two outcomes could not be told apart.
        unit->SetLocation(unit->GetLocation() + ZRPoint<int32_t>(100, -40));
        session.Command(plotwright::kSave);
        // Read before Close, because after a failed save Close puts up a box of its own.
        const bool saved = session.prompter.Shown().empty();
        session.prompter.Answer(platform::IDNO); // a failed save leaves the document modified
        session.Command(plotwright::kClose);
        // Also removes the No if Close had no question and left it unused; otherwise it could
        // answer something in the next run.
        session.prompter.Clear();
        return saved && !session.Document();
    };
    // The sweep calls the two functions above itself and gathers its failures as text, which the
    // loop below turns into test failures.
    const podcrash::SweepReport report = podcrash::RunSaveSweep(saveCase, session.Path(""));
    for (const std::string& failure : report.failures)
        ADD_FAILURE() << failure;
    // These three keep the sweep from passing without testing anything: several calls must have
    // been cut short, and both the old and the new file must have come out of it.
    EXPECT_GT(report.calls, 2);
    EXPECT_GT(report.endedOld, 0);
    EXPECT_GT(report.endedNew, 0);
}

} // namespace

namespace {

// A side bar that takes the clipboard export first and fails in it, as a
// subsystem's command would, with the scenario half edited.
constexpr int kFailingCommand = plotwright::kExportForces;
class FailingSideBar : public PWSideBar {
public:
    bool OnCommand(int id) override
    {
        // Other commands are declined with false, so the session can still open, save and close in
        // the usual way.
        if (id != kFailingCommand)
            return false;
        throw ZRException("The side bar could not do that");
    }
};
class FailingSideBarFrame : public PWMainAppWindow {
public:
    // The side bar is put in place through two factory methods: the application makes this frame,
    // and the frame makes the failing side bar. The object is handed to the caller to own.
    PWSideBar* CreateSideBar() override { return new FailingSideBar(); }
};
class FailingSideBarApplication : public PWApplication {
protected:
    std::unique_ptr<PWMainAppWindow> CreateFrame() override { return std::make_unique<FailingSideBarFrame>(); }
};

TEST(PlotwrightApplication, ACommandThatThrowsShowsItsMessageAndLeavesTheEditedScenarioOpenAndSavable)
{
    PlotwrightSession session;
    ASSERT_TRUE(session.Start({session.Demo()}, std::make_unique<FailingSideBarApplication>()));
    ASSERT_NE(session.Document(), nullptr);
    ScenRealForce* unit = session.Document()->GetScenario()->GetSides()[0].Get()->GetTopForce();
    // Edited before the command fails, so that there is a change which the failure could lose.
    unit->SetName("Renamed before the failure");
    ASSERT_TRUE(session.Document()->IsModified());
    const std::string demo = FileBytes(session.Demo());

    session.Command(kFailingCommand);
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    // The exception's own text reaches the user, under the application's title.
    EXPECT_EQ(session.prompter.Shown()[0].text, "The side bar could not do that");
    EXPECT_EQ(session.prompter.Shown()[0].caption, PWApplication::kTitle);
    ASSERT_NE(session.Document(), nullptr);
    EXPECT_TRUE(session.Document()->IsModified());
    EXPECT_NE(session.Document()->GetViewFrame(), nullptr);
    // The failure must not have written anything: the file still has the bytes read before the
    // command.
    EXPECT_TRUE(FileBytes(session.Demo()) == demo);

    // The edit is saved after the failure and reads back.
    const std::string edited = session.Path("Scenarios/Edited.hbs");
    session.prompter.AnswerFile(edited);
    session.Command(plotwright::kSaveAs);
    // The prompter has not been cleared, so the one box is still that of the failed command, and
    // the save has added none.
    EXPECT_EQ(session.prompter.Shown().size(), 1u) << "the save shows nothing";
    session.Command(plotwright::kClose);
    session.prompter.AnswerFile(edited);
    session.Command(plotwright::kOpen);
    ASSERT_NE(session.Document(), nullptr);
    // Wrapped in a std::string so that the characters are compared, whatever kind of string
    // GetName returns.
    EXPECT_EQ(std::string(session.Document()->GetScenario()->GetSides()[0].Get()->GetTopForce()->GetName()),
              "Renamed before the failure");
}

} // namespace

namespace {

// The frame made active, by a click or by the focus coming back to it, hands
// the keys to the map view; without a scenario it keeps them.
TEST(PlotwrightApplication, TheActivatedFrameGivesTheKeyboardFocusToTheMapView)
{
    PlotwrightSession session;
    ASSERT_TRUE(session.Start());
    // The focus is taken away first, so that giving it to the frame is a real change and the frame
    // is told of it.
    platform::SetFocus(nullptr);
    platform::SetFocus(session.Frame());
    EXPECT_EQ(platform::GetFocus(), session.Frame());

    session.prompter.AnswerFile(session.Demo());
    session.Command(plotwright::kOpen);
    ASSERT_NE(session.Document(), nullptr);
    // Held as a plain window, since only its identity is compared with the focus.
    platform::Window* view = session.Document()->GetViewFrame()->GetView();
    platform::SetFocus(nullptr);
    platform::SetFocus(session.Frame());
    EXPECT_EQ(platform::GetFocus(), view);

    // Another window has the keys; a click on the frame's menu bar takes them back to the view.
    platform::Window other("other");
    // This window covers x 1000 to 1100 and y 900 to 1000, well away from the click at (1200, 5),
    // which therefore lands on the frame.
    ASSERT_TRUE(platform::CreateWindowEx(other, 0, "", platform::styles::WS_POPUP | platform::styles::WS_VISIBLE,
                                         {1000, 900, 1100, 1000}, nullptr, 0));
    platform::SetFocus(&other);
    // The point is in the menu bar's band but beside its captions, so the click activates the
    // frame without opening a menu.
    platform::InjectMouseButton(platform::MouseButton::Left, true, {1200, 5});
    platform::InjectMouseButton(platform::MouseButton::Left, false, {1200, 5});
    session.Pump();
    EXPECT_EQ(platform::GetFocus(), view);
    platform::DestroyWindow(other);
}

} // namespace

namespace {

// A window whose message handling fails in a way nothing inside the loop handles.
class ThrowingWindow : public platform::Window {
public:
    // A message number used by this window alone, so no ordinary message sets off the exception.
    static constexpr std::uint32_t kFail = 0x8123;
    ThrowingWindow() : platform::Window("ThrowingWindow") {}
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override
    {
        if (message == kFail)
            throw std::runtime_error("out of the loop");
        return platform::Window::WindowProc(message, wParam, lParam);
    }
};

TEST(PlotwrightApplication, StartUpRegistersTheControlClassesAndTheLoopPassesWhatItCannotHandleOn)
{
    PlotwrightSession session;
    ASSERT_TRUE(session.Start());
    // The names are looked up as registered classes right after the start, before any window here
    // has used them.
    for (const char* name : {"PercentageLevelCtrl", "FPColourPickCtrl", "FPANGLECTRL"})
        EXPECT_TRUE(platform::IsWindowClassRegistered(name)) << name;

    // the harness declines it: the exception leaves the loop as it came
    ThrowingWindow window;
    ASSERT_TRUE(platform::CreateWindowEx(window, 0, "", 0, {0, 0, 10, 10}, nullptr, 0));
    // Posted and not sent: the message waits in the queue until Run takes it out, so the exception
    // is thrown inside the loop.
    platform::PostMessage(window.Handle(), ThrowingWindow::kFail);
    // A std::runtime_error must come out with its type unchanged, unlike the command's ZRException
    // above, which ends in a box.
    EXPECT_THROW(session.App()->Run(), std::runtime_error);
    platform::DestroyWindow(window);

    // a quit ends the loop with its code
    platform::PostQuitMessage(0);
    // Run is entered a second time, which shows that the loop still works after an exception has
    // passed through it.
    EXPECT_EQ(session.App()->Run(), 0);
}

} // namespace

namespace {

// Control stays down while the key goes down and up, and is released last; otherwise the key would
// arrive alone. For letters the capital serves as the key code, as in 'S'.
void PressWithControl(PlotwrightSession& session, std::uint16_t key)
{
    platform::InjectKey(platform::vk::Control, true);
    platform::InjectKey(key, true);
    platform::InjectKey(key, false);
    platform::InjectKey(platform::vk::Control, false);
    session.Pump();
}

TEST(PlotwrightApplication, CtrlKeysRunTheFileCommandsThroughTheSharedAccelerators)
{
    PlotwrightSession session;
    ASSERT_TRUE(session.Start({session.Demo()}));
    ASSERT_NE(session.Document(), nullptr);
    // Ctrl+S on the demo copy, which is writable: saved in place
    ScenRealForce* unit = session.Document()->GetScenario()->GetSides()[0].Get()->GetTopForce();
    unit->SetName("Keyed HQ");
    ASSERT_TRUE(session.Document()->IsModified());
    PressWithControl(session, 'S');
    // The cleared state shows that the key reached Save; with no file dialog shown, the save was
    // in place.
    EXPECT_FALSE(session.Document()->IsModified());
    EXPECT_TRUE(session.prompter.FileDialogsShown().empty());
    // Ctrl+O asks for a file (cancelled here: the scenario stays)
    PressWithControl(session, 'O');
    // The scenario was saved just before, so Open has no changes to ask about and goes straight to
    // its file dialog.
    ASSERT_EQ(session.prompter.FileDialogsShown().size(), 1u);
    EXPECT_EQ(session.prompter.FileDialogsShown()[0].title, "Open Scenario");
}

} // namespace

namespace {

// The scenario's file as a user without write access sees it: opening it for
// writing is refused, so what holds for such a user is tested by any user.
class WriteRefusingFiles : public platform::FileCalls {
public:
    explicit WriteRefusingFiles(std::string path) : path(std::move(path)) {}
    int Open(const char* name, int flags, unsigned mode) override
    {
        // O_ACCMODE picks out the access bits, so O_WRONLY and O_RDWR are refused whatever other
        // flags come with them: O_RDWR | O_CREAT still gives O_RDWR. Reading this file and opening
        // other paths go through.
        if (path == name && (flags & O_ACCMODE) != O_RDONLY) {
            // Fails as the system's own open does, with -1 and the reason in errno, so callers
            // cannot tell the difference.
            errno = EACCES;
            return -1;
        }
        return platform::FileCalls::Open(name, flags, mode);
    }
    std::string path;
};

TEST(PlotwrightApplication, AScenarioThatCannotBeWrittenOpensReadOnlyAndSaveGoesThroughSaveAs)
{
    PlotwrightSession session;
    WriteRefusingFiles files(session.Demo());
    // Installed before the start, because the demo on the command line is opened during it. The
    // former calls are kept to be put back at the end.
    platform::FileCalls* before = platform::SetFileCalls(&files);
    const std::string bytes = FileBytes(session.Demo());
    ASSERT_TRUE(session.Start({session.Demo()}));
    ASSERT_NE(session.Document(), nullptr);
    // Being refused write access does not stop the scenario from opening; it only turns the
    // document read-only.
    EXPECT_FALSE(session.Document()->IsWritable());
    EXPECT_NE(session.Frame()->Text().find(" (Read Only)"), std::string::npos);

    const std::string copy = session.Path("Scenarios/Writable.hbs");
    session.prompter.AnswerFile(copy);
    // The plain Save command is sent, yet the dialog checked below is that of Save As, since the
    // document has no file it may write to.
    session.Command(plotwright::kSave);
    ASSERT_EQ(session.prompter.FileDialogsShown().size(), 1u);
    const platform::FileDialogRequest& request = session.prompter.FileDialogsShown()[0];
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.defaultExtension, ".hbs");
    EXPECT_EQ(request.filter, "Halberd Scenarios (*.hbs)|*.hbs|All Files (*.*)|*.*||");
    EXPECT_EQ(request.flags, platform::OFN_HIDEREADONLY | platform::OFN_OVERWRITEPROMPT | platform::OFN_NOREADONLYRETURN);
    EXPECT_TRUE(fs::exists(copy));
    // The document now belongs to the new file, so it becomes writable and the caption loses its
    // read-only mark.
    EXPECT_TRUE(session.Document()->IsWritable());
    EXPECT_EQ(session.Frame()->Text(), "Writable - Plotwright for Halberd");
    // The session ends while the replaced calls are still in place. They are put back afterwards,
    // before the local object they point to goes out of scope.
    session.Stop();
    platform::SetFileCalls(before);
    // The protected file must come through the whole session with its bytes unchanged.
    EXPECT_EQ(FileBytes(session.Demo()), bytes);
}

} // namespace
