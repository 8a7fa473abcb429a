/*
 * Drives a file dialog without a display by handing key and character messages straight to its
 * WindowProc, then reads the folder, listing, name and result it arrives at. An unset result means
 * the dialog is still open, a set one holds the chosen path, and one that is set but empty means
 * it was cancelled. Each test runs in a temporary folder that the fixture makes the current
 * directory. Directory and display mode belong to the process, so the fixture resets both
 * afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/dialog_window.h"
#include "platform/file_dialog_window.h"
#include "platform/message.h"
#include "platform/system.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

class FileDialogWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the trailing XXXXXX in place, so the pattern must be a writable
        // string.
        std::string pattern = (fs::temp_directory_path() / "halberd-dialog-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        // Maps has to exist before the loop, as opening an ofstream creates no folders.
        fs::create_directory(folder + "/Maps");
        for (const char* name : {"a.hbs", "b.txt", "Maps/m.hbp"})
            std::ofstream(folder + "/" + name) << "x";
        previous = GetCurrentDirectory();
        ASSERT_TRUE(SetCurrentDirectory(folder));
        SetDialogDisplay(DialogDisplay::Headless);
    }
    void TearDown() override
    {
        SetDialogDisplay(DialogDisplay::Console);
        // Leave the folder before it is deleted, or the process would stay in a directory that is
        // gone.
        SetCurrentDirectory(previous);
        fs::remove_all(folder);
    }
    static void Key(FileDialogWindow& dialog, std::uint16_t key) { dialog.WindowProc(msg::KeyDown, key, 0); }
    static void Type(FileDialogWindow& dialog, const std::string& text)
    {
        // The cast keeps bytes from 0x80 up from turning negative where char is signed.
        for (char c : text)
            dialog.WindowProc(msg::Char, static_cast<unsigned char>(c), 0);
    }
    FileDialogRequest Request(bool save) const
    {
        FileDialogRequest r;
        r.save = save;
        r.title = save ? "Save" : "Open";
        // Labels and patterns alternate between the bars; the first pair lists only .hbs files,
        // the second all files.
        r.filter = "Halberd Scenarios (*.hbs)|*.hbs|All Files (*.*)|*.*||";
        r.defaultExtension = ".hbs";
        r.flags = save ? OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST : OFN_PATHMUSTEXIST;
        return r;
    }

    std::string folder;
    std::string previous;
};

} // namespace

TEST_F(FileDialogWindowTest, ListsFoldersThenFilteredFilesAndTakesTheChosenFile)
{
    FileDialogWindow dialog(Request(false));
    EXPECT_EQ(fs::path(dialog.Folder()), fs::path(folder));
    EXPECT_EQ(dialog.Entries(), (std::vector<std::string>{"../", "Maps/", "a.hbs"}));
    Key(dialog, vk::Tab);
    EXPECT_EQ(dialog.Entries(), (std::vector<std::string>{"../", "Maps/", "a.hbs", "b.txt"}));
    // With two filters the second Tab comes round to the first again. Nothing is selected yet, so
    // three Downs pass ../ and Maps/ and end on a.hbs.
    Key(dialog, vk::Tab);
    Key(dialog, vk::Down);
    Key(dialog, vk::Down);
    Key(dialog, vk::Down);
    EXPECT_EQ(dialog.Name(), "a.hbs");
    EXPECT_FALSE(dialog.Result());
    Key(dialog, vk::Return);
    ASSERT_TRUE(dialog.Result());
    EXPECT_EQ(fs::path(*dialog.Result()), fs::path(folder + "/a.hbs"));

    // a file dialog starts in its initial folder when that exists, else in the current one
    FileDialogRequest inMaps = Request(false);
    inMaps.initialFolder = folder + "/Maps";
    EXPECT_EQ(fs::path(FileDialogWindow(inMaps).Folder()), fs::path(folder + "/Maps"));
    inMaps.initialFolder = folder + "/Missing";
    EXPECT_EQ(fs::path(FileDialogWindow(inMaps).Folder()), fs::path(folder));
}

TEST_F(FileDialogWindowTest, OpensFoldersRefusesMissingFilesAndCancels)
{
    ScriptedPrompter prompter;
    Prompter* before = SetPrompter(&prompter);
    FileDialogWindow dialog(Request(false));
    Key(dialog, vk::Down);
    Key(dialog, vk::Down);
    Key(dialog, vk::Return);
    EXPECT_EQ(fs::path(dialog.Folder()), fs::path(folder + "/Maps"));
    // The folder holds m.hbp, but that does not match *.hbs.
    EXPECT_EQ(dialog.Entries(), (std::vector<std::string>{"../"}));
    Type(dialog, "none.hbs");
    Key(dialog, vk::Return);
    EXPECT_FALSE(dialog.Result());
    ASSERT_EQ(prompter.Shown().size(), 1u);
    Key(dialog, vk::Escape);
    ASSERT_TRUE(dialog.Result());
    EXPECT_TRUE(dialog.Result()->empty());
    SetPrompter(before);
}

TEST_F(FileDialogWindowTest, ChoosingAFolderListsFoldersFromTheInitialOneAndTakesTheFolderShown)
{
    FileDialogRequest request;
    request.title = "Select folder";
    request.filter = "Folders|*||";
    request.initialFolder = folder + "/Maps";
    request.chooseFolder = true;
    FileDialogWindow dialog(request);
    EXPECT_EQ(fs::path(dialog.Folder()), fs::path(folder + "/Maps"));
    EXPECT_EQ(dialog.Entries(), (std::vector<std::string>{"../"}));
    Key(dialog, vk::Down);
    Key(dialog, vk::Return);
    EXPECT_EQ(fs::path(dialog.Folder()), fs::path(folder));
    EXPECT_EQ(dialog.Entries(), (std::vector<std::string>{"../", "Maps/"}));
    Key(dialog, vk::Down);
    Key(dialog, vk::Down);
    Key(dialog, vk::Return);
    EXPECT_FALSE(dialog.Result());
    // Nothing is selected in the folder just opened, so this Return takes the folder itself.
    Key(dialog, vk::Return);
    ASSERT_TRUE(dialog.Result());
    EXPECT_EQ(fs::path(*dialog.Result()), fs::path(folder + "/Maps"));
}

TEST_F(FileDialogWindowTest, SavingAsksBeforeReplacingAFile)
{
    ScriptedPrompter prompter;
    Prompter* before = SetPrompter(&prompter);
    FileDialogWindow dialog(Request(true));
    Type(dialog, "a");
    // The answer is queued before Return because the question is asked during that call. No file
    // is called just "a"; the prompt comes from a.hbs, so the check applies the default extension.
    prompter.Answer(IDNO);
    Key(dialog, vk::Return);
    EXPECT_FALSE(dialog.Result());
    ASSERT_EQ(prompter.Shown().size(), 1u);
    EXPECT_NE(prompter.Shown()[0].text.find("already exists"), std::string::npos);
    Key(dialog, vk::Back);
    Type(dialog, "new");
    Key(dialog, vk::Return);
    ASSERT_TRUE(dialog.Result());
    // The result is the name as typed, with no .hbs added.
    EXPECT_EQ(fs::path(*dialog.Result()), fs::path(folder + "/new"));
    dialog.Show();
    EXPECT_EQ(dialog.Snapshot().Width(), dialog.GetWindowSize().cx);
    dialog.Hide();
    SetPrompter(before);
}
