// The scenario chooser lists the scenario folder's files by title.
#include "SessionDialogSupport.h"

#include <fstream>

#include "foundation/base/ZRPlatformServices.h"
#include "foundation/pod/PodDatabase.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/waitcursor.h"
#include "scenario/model/ScenarioSummary.h"
#include "session/game/GNNewSelectionDialog.h"
#include "ksui/controls/KSListBoxControl.h"

using namespace sessiontest;

namespace {

// Gives each test a Scenarios folder of its own and makes the folder above it the current
// directory, because the dialog is never told where to look. AddScenario fills that folder with
// real database files, and Titles reads back what the dialog made of them.
class ScenarioChooser : public SessionDesk {
protected:
    void SetUp() override
    {
        SessionDesk::SetUp();
        std::filesystem::create_directory(folder + "/Scenarios");
        changer = std::make_unique<CurrentDirectoryChanger>(folder);
    }
    void TearDown() override
    {
        // The changer goes before the base class tears down, the reverse of the order in SetUp.
        changer.reset();
        SessionDesk::TearDown();
    }
    void AddScenario(const std::string& file, const std::string& title, const std::string& description,
                     int32_t hidden = 0, uint32_t minutes = 90)
    {
        const std::string path = folder + "/Scenarios/" + file;
        CPodDatabase database;
        // A failed ASSERT leaves only this helper, not the test that called it; the test is marked
        // as failed but runs on without the file.
        ASSERT_TRUE(database.Create(path.c_str(), 163, 128));
        ScenarioSummary summary;
        summary.name = title;
        summary.briefing = description;
        summary.hiddenFromList = hidden;
        summary.duration = ZRDuration(minutes);
        summary.Write(database);
        ASSERT_TRUE(database.Save());
        database.Close();
    }
    // Keeps the order of the entries, so one comparison checks both the selection and the sorting.
    static std::vector<std::string> Titles(const GNNewSelectionDialog& dialog)
    {
        std::vector<std::string> titles;
        for (const GNScenarioListEntry& e : dialog.GetEntries())
            titles.push_back(e.title);
        return titles;
    }
    std::unique_ptr<CurrentDirectoryChanger> changer;
};

} // namespace

TEST_F(ScenarioChooser, ListsTitlesWithoutRegardToCaseAndLeavesOutHiddenAndDamagedFiles)
{
    // The files are added out of order and with the extension in three spellings, all of which
    // count. The file with an empty title is listed under its file name without the extension.
    AddScenario("b.hbs", "beta", "The second");
    AddScenario("A.HBS", "Alpha", "The first", 0, 1565);
    AddScenario("a2.Hbs", "alpha2", "");
    AddScenario("Untitled Ridge.hbs", "", "Somewhere");
    AddScenario("hidden.hbs", "Hidden", "Not for the list", 1);
    AddScenario("other.hbg", "Saved", "A saved game");
    std::ofstream(folder + "/Scenarios/damaged.hbs") << "not a database at all";
    std::ofstream(folder + "/Scenarios/empty.hbs");

    GNNewSelectionDialog dialog(&frame);
    ASSERT_TRUE(dialog.Create(GNNewSelectionDialog::kTemplateId, &frame));
    // Eight files leave four lines: the hidden, .hbg, damaged and empty ones drop out. A plain
    // byte comparison would put "Untitled Ridge" before "alpha2", since capitals come before small
    // letters in ASCII.
    EXPECT_EQ(Titles(dialog), (std::vector<std::string>{"Alpha", "alpha2", "beta", "Untitled Ridge"}));
    EXPECT_FALSE(dialog.IsOKEnabled());
    ASSERT_NE(dialog.GetControl(platform::IDOK), nullptr);
    EXPECT_FALSE(dialog.GetControl(platform::IDOK)->IsEnabled());
    auto* list = dynamic_cast<KSListBoxControl*>(dialog.GetControl(GNNewSelectionDialog::kList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 4);
    EXPECT_STREQ(list->GetItemText(1), "alpha2");
    EXPECT_EQ(dialog.GetDescriptionText(), "No scenario chosen.");
    EXPECT_EQ(dialog.GetDurationText(), "");
    EXPECT_FALSE(platform::IsWaitCursorShown());
    // the folder is changed only for the scan
    EXPECT_EQ(GetCurrentDirectoryText(), std::filesystem::canonical(folder).string());

    // a real click on the list's first line
    platform::ShowWindow(*dialog.GetHost(), platform::ShowState::Shown);
    Pump();
    const platform::Point at = list->GetPositionInWindow();
    // The small offset from the list's corner lands inside its first line; the point must then be
    // turned from window to screen coordinates.
    Click(platform::ClientToScreen(*dialog.GetHost(), {at.x + 5, at.y + 4}));
    EXPECT_EQ(list->GetSelectedItem(), 0);
    EXPECT_EQ(dialog.GetDescriptionText(), "The first");
    EXPECT_TRUE(dialog.GetControl(platform::IDOK)->IsEnabled());

    dialog.ClickLine(1);
    EXPECT_TRUE(dialog.IsOKEnabled());
    EXPECT_EQ(dialog.GetDescriptionText(), "No description available.");
    dialog.ClickLine(0);
    EXPECT_EQ(dialog.GetDescriptionText(), "The first");
    // The expected text comes from ZRDuration itself, so the test does not depend on its wording.
    std::string expectedDuration;
    ZRDuration(1565).GetLongText(expectedDuration);
    EXPECT_EQ(dialog.GetDurationText(), expectedDuration);

    // a double click on another line only selects it; a second one chooses it
    dialog.DoubleClickLine(2);
    EXPECT_TRUE(dialog.GetHost()->IsCreated());
    EXPECT_EQ(dialog.GetDescriptionText(), "The second");
    dialog.DoubleClickLine(2);
    EXPECT_FALSE(dialog.GetHost()->IsCreated());
    std::string path;
    dialog.GetChosenPath(path);
    EXPECT_EQ(path, std::filesystem::canonical(folder).string() + "/Scenarios/b.hbs");
    EXPECT_EQ(dialog.GetChosenKind(), 0);
}

TEST_F(ScenarioChooser, AnEmptyFolderLeavesOnlyCancel)
{
    GNNewSelectionDialog dialog(&frame);
    ASSERT_TRUE(dialog.Create(GNNewSelectionDialog::kTemplateId, &frame));
    EXPECT_TRUE(dialog.GetEntries().empty());
    EXPECT_FALSE(dialog.IsOKEnabled());
    dialog.DoubleClickLine(0);
    dialog.CloseOK();
    EXPECT_TRUE(dialog.GetHost()->IsCreated());
    dialog.CloseCancel();
    EXPECT_FALSE(dialog.GetHost()->IsCreated());
    // Starting from a non-empty string shows that GetChosenPath clears it when nothing was chosen.
    std::string path = "unchanged";
    dialog.GetChosenPath(path);
    EXPECT_EQ(path, "");
}

TEST_F(ScenarioChooser, TheBundledScenarioIsListed)
{
    // Without this reset the assignment would construct the new changer first and destroy the old
    // one afterwards, so the old destructor would run after the switch to the program folder.
    changer.reset();
    changer = std::make_unique<CurrentDirectoryChanger>(HALBERD_PROGRAM_DIR);
    ASSERT_TRUE(changer->Succeeded());
    GNNewSelectionDialog dialog(&frame);
    ASSERT_TRUE(dialog.Create(GNNewSelectionDialog::kTemplateId, &frame));
    // The whole list is compared, so a further scenario in that folder has to be added here too.
    EXPECT_EQ(Titles(dialog), (std::vector<std::string>{"Valmoro Crossing"}));
}
