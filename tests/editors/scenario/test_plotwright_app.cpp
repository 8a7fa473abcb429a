// The scenario editor as a designer meets it: it starts with its empty frame,
// opens the demo named on its command line with the menus of a scenario, the
// side bar and the map view, saves it in place and under another name, and
// closes it, asking first about unsaved changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "editors/scenario/PlotwrightResources.h"
#include "foundation/pod/PodDatabase.h"
#include "scenario/model/ScenScenario.h"
#include "platform/image.h"
#include "support/PlotwrightSession.h"
#include "support/StateDigest.h"

namespace {

using testsupport::PlotwrightSession;
namespace fs = std::filesystem;

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PlotwrightApplication, StartsEmptyThenOpensTheDemoFromItsCommandLineIntoTheScenarioFrame)
{
    PlotwrightSession session;
    ASSERT_TRUE(session.Start({session.Demo()}));
    PWMainAppWindow* frame = session.Frame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(session.Document(), nullptr);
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
    EXPECT_EQ(desktop.GetColor(1200, 2), face);
    EXPECT_EQ(desktop.GetColor(130, 600), face);
    int mapColours = 0;
    for (int x = 300; x < 1260; x += 40)
        mapColours += desktop.GetColor(x, 600) != face && desktop.GetColor(x, 600) != platform::RGB(128, 128, 128);
    EXPECT_GT(mapColours, 10);

    // The items a scenario without a selected side cannot use are disabled.
    EXPECT_FALSE(frame->GetCommandState(plotwright::kDefaultOptions).enabled);
    EXPECT_FALSE(frame->GetCommandState(plotwright::kHelpTopics).enabled);
    EXPECT_FALSE(frame->GetCommandState(plotwright::kReinforcements).enabled);
    EXPECT_TRUE(frame->GetCommandState(plotwright::kSave).enabled);

    // File > Close answered No drops the changes and shows menu 1011.
    session.prompter.Answer(platform::IDNO);
    session.Command(plotwright::kClose);
    EXPECT_EQ(session.Document(), nullptr);
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_EQ(session.prompter.Shown()[0].caption, "Close Scenario");
    EXPECT_EQ(frame->GetShownMenu(), platform::FindMenuTemplate(plotwright::kNoScenarioMenu));
    EXPECT_EQ(frame->GetSideBar(), nullptr);
    EXPECT_EQ(frame->Text(), "Plotwright for Halberd");
    EXPECT_FALSE(frame->GetCommandState(plotwright::kSave).enabled);
    ASSERT_TRUE(session.SaveDesktop("plotwright-empty.png"));
}

TEST(PlotwrightApplication, SavesAsAnotherFileThatReopensToTheSameStateAndASecondSaveChangesNothing)
{
    PlotwrightSession session;
    ASSERT_TRUE(session.Start({session.Demo()}));
    ASSERT_NE(session.Document(), nullptr);
    const std::string demoBytes = FileBytes(session.Demo());

    const std::string edited = session.Path("Scenarios/Edited.hbs");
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
    EXPECT_TRUE(FileBytes(session.Demo()) == demoBytes);
    EXPECT_EQ(session.Frame()->Text(), "Edited - Plotwright for Halberd");
    const scentest::StateDigest afterSave = scentest::ComputeStateDigest(*session.Document()->GetScenario());

    // Saved in place again: nothing changes in the scenario.
    session.Command(plotwright::kSave);
    EXPECT_EQ(session.Frame()->Text(), "Edited - Plotwright for Halberd");
    EXPECT_EQ(scentest::ComputeStateDigest(*session.Document()->GetScenario()).ToString(), afterSave.ToString());

    session.Command(plotwright::kClose);
    ASSERT_EQ(session.Document(), nullptr);
    EXPECT_TRUE(session.prompter.Shown().empty());
    session.prompter.AnswerFile(edited);
    session.Command(plotwright::kOpen);
    ASSERT_NE(session.Document(), nullptr);
    EXPECT_EQ(scentest::ComputeStateDigest(*session.Document()->GetScenario()).ToString(), afterSave.ToString());
}

TEST(PlotwrightApplication, AModifiedScenarioAsksBeforeClosingAndCancelKeepsIt)
{
    PlotwrightSession session;
    ASSERT_TRUE(session.Start({session.Demo()}));
    ASSERT_NE(session.Document(), nullptr);
    ASSERT_TRUE(session.Document()->IsModified());

    session.prompter.Answer(platform::IDCANCEL);
    session.Command(plotwright::kClose);
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_EQ(session.prompter.Shown()[0].text, "Do you want to save changes made to \"Valmoro\" ?");
    EXPECT_EQ(session.prompter.Shown()[0].caption, "Close Scenario");
    EXPECT_NE(session.Document(), nullptr);
    // New, Open and a recent file do nothing further when Close is cancelled.
    session.prompter.Answer(platform::IDCANCEL);
    session.Command(plotwright::kOpen);
    EXPECT_TRUE(session.prompter.FileDialogsShown().empty());
    EXPECT_NE(session.Document(), nullptr);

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
    const std::vector<Case> cases{
        {"Empty.hbs", "", "Can't open the scenario file"},
        {"Short.hbs", demo.substr(0, demo.size() / 3), nullptr},
        {"Text.hbs", "not a scenario at all", "Can't open the scenario file"},
    };
    for (const Case& c : cases) {
        std::ofstream(session.Path(std::string("Scenarios/") + c.name), std::ios::binary) << c.bytes;
    }
    fs::create_directories(session.Path("Scenarios/Folder.hbs"));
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
        session.prompter.Clear();
        const std::string path = session.Path("Scenarios/" + name);
        const std::string before = fs::is_regular_file(path) ? FileBytes(path) : std::string();
        session.prompter.AnswerFile(path);
        session.Command(plotwright::kOpen);
        EXPECT_EQ(session.Document(), nullptr);
        ASSERT_EQ(session.prompter.Shown().size(), 1u);
        EXPECT_EQ(session.prompter.Shown()[0].caption, "Open");
        if (fs::is_regular_file(path))
            EXPECT_TRUE(FileBytes(path) == before);
    }
    EXPECT_EQ(session.Frame()->GetShownMenu(), platform::FindMenuTemplate(plotwright::kNoScenarioMenu));
}

TEST(PlotwrightApplication, ARelativeNameOnTheCommandLineIsTakenFromTheStartingFolder)
{
    PlotwrightSession session;
    std::error_code error;
    fs::current_path(session.Path("Scenarios"), error);
    ASSERT_FALSE(error);
    ASSERT_TRUE(session.Start({"Valmoro.hbs"}));
    EXPECT_NE(session.Document(), nullptr);
    EXPECT_TRUE(session.prompter.Shown().empty());
}

} // namespace
