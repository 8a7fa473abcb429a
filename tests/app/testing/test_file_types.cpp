/*
 * Checks the table of file types, the open and save dialogs built on it, and the search for a file
 * through the program's folders. The fixture makes a scratch folder the current directory and
 * installs a scripted prompter, so a dialog takes a prepared answer and its request can be
 * examined afterwards. The dialogs share one small file in the current directory that remembers
 * the folder of the last choice, and GetInitialFolder falls back to the folder of the type when
 * that file gives nothing usable. The current directory and the prompter belong to the whole
 * process and must be put back after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "TestingSupport.h"
#include "app/testing/FileSearch.h"
#include "app/testing/FileTypes.h"
#include "foundation/base/ZRPlatformServices.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "session/game/GNGameSettings.h"
#include "session/game/GNNetwork.h"

using testingtest::ReadText;
using testingtest::ScratchFolder;
using testingtest::WriteText;

namespace {

namespace fs = std::filesystem;

// A program folder of the test's own as the current folder, with a scripted
// prompter answering the file dialogs.
class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first three are default folders from the type table. "Elsewhere" is not, so a dialog
        // that opens there can only have got it from the remembered choice.
        for (const char* folder : {"Maps", "Scenarios", "Saved Games", "Elsewhere"})
            fs::create_directory(scratch.File(folder));
        ASSERT_TRUE(platform::SetCurrentDirectory(scratch.Path()));
        previous = platform::SetPrompter(&prompter);
    }
    void TearDown() override
    {
        // The prompter and the scratch folder are members of the fixture, so the process must stop
        // using both before they are destroyed.
        platform::SetPrompter(previous);
        platform::SetCurrentDirectory(saver.GetSavedDirectory());
    }

    // Constructed with the fixture, before SetUp changes the current directory, so it still knows
    // the folder to return to.
    CurrentDirectorySaver saver;
    ScratchFolder scratch;
    platform::ScriptedPrompter prompter;
    platform::Prompter* previous = nullptr;
};

// Accepts one exact file name, with case significant, and records each name it is asked about so
// that a test can see what the search offered.
class NameIs : public FPFileSpecCriteria {
public:
    explicit NameIs(std::string name) : m_name(std::move(name)) {}
    bool Accept(const std::string& fileName) override
    {
        asked.push_back(fileName);
        return fileName == m_name;
    }
    std::vector<std::string> asked;

private:
    std::string m_name;
};

} // namespace

TEST(FileTypeTable, ExtensionsFiltersAndFolders)
{
    EXPECT_EQ(GetFileTypeExtension(0), ".hbp");
    EXPECT_EQ(GetFileTypeDefaultFolder(3), "Saved Games");
    EXPECT_EQ(GetFileTypeFilter(6), "Halberd Recorded Games (*.hbr)|*.hbr|All Files (*.*)|*.*||");
    EXPECT_EQ(GetFileTypeDefaultFolder(6), ".");
    // Type 5 covers scenarios and saved games together. Its scenario half comes first in the
    // filter and also supplies the extension.
    EXPECT_EQ(GetFileTypeFilter(5), "Halberd Scenarios (*.hbs)|*.hbs|Halberd Saved Games (*.hbg)|*.hbg|All Files (*.*)|*.*||");
    EXPECT_EQ(GetFileTypeExtension(5), ".hbs");
    // The valid types are 0 to 6; the numbers on either side give empty strings rather than a
    // neighbouring entry.
    for (int outside : {-1, 7})
        EXPECT_TRUE(GetFileTypeExtension(outside).empty() && GetFileTypeFilter(outside).empty() &&
                    GetFileTypeDefaultFolder(outside).empty());
}

TEST_F(FileDialogTest, TheDialogOpensWhereTheLastFileWasChosen)
{
    prompter.AnswerFile(scratch.File("Elsewhere/game one.hbg"));
    std::string path;
    ASSERT_TRUE(ChooseFileToSave(path, "Save Game", 3, "game one"));
    EXPECT_EQ(path, scratch.File("Elsewhere/game one.hbg"));
    ASSERT_EQ(prompter.FileDialogsShown().size(), 1u);
    const platform::FileDialogRequest& asked = prompter.FileDialogsShown()[0];
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.title, "Save Game");
    EXPECT_EQ(asked.fileName, "game one");
    EXPECT_EQ(asked.defaultExtension, ".hbg");
    // The request itself says "." while the dialog was shown in "Saved Games", the default of type
    // 3. The start folder is therefore reached through the current directory, which has to be back
    // at the scratch folder afterwards.
    EXPECT_EQ(asked.initialFolder, ".");
    EXPECT_TRUE(asked.hasOwner);
    EXPECT_TRUE(asked.flags & platform::OFN_OVERWRITEPROMPT);
    EXPECT_EQ(fs::path(prompter.FileDialogFolders()[0]), fs::path(scratch.File("Saved Games")));
    EXPECT_EQ(fs::path(platform::GetCurrentDirectory()), fs::path(scratch.Path()));
    // Only the folder of the chosen file is kept, with its closing slash and a newline.
    EXPECT_EQ(ReadText(scratch.File(kSaveFileLocationFile)), scratch.File("Elsewhere/") + "\n");

    // The next dialog of any type opens there; a cancelled one changes nothing.
    ASSERT_FALSE(ChooseFileToOpen(path, "Open Map", 0));
    // No answer was left for this dialog, which counts as cancelling. The default of type 0 is
    // "Maps", so opening in "Elsewhere" shows that the remembered folder goes before the type's
    // own.
    EXPECT_EQ(fs::path(prompter.FileDialogFolders()[1]), fs::path(scratch.File("Elsewhere")));
    EXPECT_FALSE(prompter.FileDialogsShown()[1].save);
    EXPECT_FALSE(prompter.FileDialogsShown()[1].flags & platform::OFN_OVERWRITEPROMPT);
    EXPECT_EQ(fs::path(platform::GetCurrentDirectory()), fs::path(scratch.Path()));
    EXPECT_EQ(path, scratch.File("Elsewhere/game one.hbg"));
}

TEST_F(FileDialogTest, AScenarioOrSavedGameIsSavedAsAScenarioByDefault)
{
    // The answer is relative and has no extension. It is resolved against the folder the dialog
    // opened in, hence "Scenarios" twice, and gets .hbs. The inner folder does not exist, so a
    // path to save to is not checked for that.
    prompter.AnswerFile("Scenarios/Bridgehead");
    std::string path;
    ASSERT_TRUE(ChooseFileToSave(path, "Save", 5, "Bridgehead"));
    EXPECT_EQ(fs::path(path), fs::path(scratch.File("Scenarios/Scenarios/Bridgehead.hbs")));
    EXPECT_EQ(prompter.FileDialogsShown()[0].filter, GetFileTypeFilter(5));
}

TEST_F(FileDialogTest, TheRememberedLineIsCutAndADamagedOneGivesTheDefault)
{
    const std::string longLine(250, 'x');
    // The location file is named without a folder, so it lands in the scratch folder that SetUp
    // made current. A line of 250 characters is cut to 198, and so is one of 5000 without a
    // newline.
    WriteText(kSaveFileLocationFile, longLine + "\n");
    EXPECT_EQ(GetInitialFolder(2), std::string(198, 'x'));
    WriteText(kSaveFileLocationFile, std::string(5000, 'y'));
    EXPECT_EQ(GetInitialFolder(2), std::string(198, 'y'));
    // A control character makes the whole line unusable, and an empty line or a missing file has
    // the same result: the default folder of the type.
    WriteText(kSaveFileLocationFile, "Maps/\x01\n");
    EXPECT_EQ(GetInitialFolder(2), "Scenarios");
    WriteText(kSaveFileLocationFile, "\n");
    EXPECT_EQ(GetInitialFolder(3), "Saved Games");
    // Only the first line counts, and the carriage return before its newline is dropped.
    WriteText(kSaveFileLocationFile, "Maps/\r\nsecond line\n");
    EXPECT_EQ(GetInitialFolder(3), "Maps/");
    fs::remove(kSaveFileLocationFile);
    EXPECT_EQ(GetInitialFolder(0), "Maps");
}

TEST_F(FileDialogTest, TheSearchFindsAFileTwoFoldersDownAndComesBack)
{
    fs::create_directories(scratch.File("Maps/Deep/Deeper"));
    WriteText(scratch.File("Maps/Deep/Deeper/target.hbp"), "map");
    WriteText(scratch.File("Maps/Alpha.hbp"), "other");
    NameIs criteria("target.hbp");
    std::string found;
    ASSERT_TRUE(FindFileInFolders(found, criteria));
    EXPECT_EQ(fs::path(found), fs::path(scratch.File("Maps/Deep/Deeper/target.hbp")));
    EXPECT_EQ(fs::path(platform::GetCurrentDirectory()), fs::path(scratch.Path()));
    // Alpha.hbp lies two folders above the target and must have been offered before the search
    // ended. The criteria get the bare name, without its folder.
    EXPECT_NE(std::find(criteria.asked.begin(), criteria.asked.end(), "Alpha.hbp"), criteria.asked.end());

    std::string opened;
    EXPECT_TRUE(TryOpenFile(opened, found));
    EXPECT_EQ(opened, found);
    EXPECT_FALSE(TryOpenFile(opened, scratch.File("none.hbp")));
}

TEST_F(FileDialogTest, TheSearchEntersNoLinkedFolderAndStopsThirtyTwoDown)
{
    ScratchFolder outside;
    WriteText(outside.File("secret.hbs"), "secret");
    // One link leads to a folder and the other to a file. The search neither enters the first nor
    // offers the second, even though both targets exist.
    ASSERT_EQ(symlink(outside.Path().c_str(), scratch.File("Scenarios/link").c_str()), 0);
    ASSERT_EQ(symlink(outside.File("secret.hbs").c_str(), scratch.File("Maps/linked.hbs").c_str()), 0);
    NameIs secret("secret.hbs");
    std::string found;
    EXPECT_FALSE(FindFileInFolders(found, secret));
    NameIs linked("linked.hbs");
    EXPECT_FALSE(FindFileInFolders(found, linked));

    // "Elsewhere" is the first level below the start, so 33 folders named d end at level 34, which
    // the search does not reach. Two parents up is level 32, where the file is still found.
    std::string deep = scratch.File("Elsewhere");
    for (int level = 0; level < 33; ++level)
        deep += "/d";
    fs::create_directories(deep);
    WriteText(deep + "/too deep.hbs", "x");
    NameIs tooDeep("too deep.hbs");
    EXPECT_FALSE(FindFileInFolders(found, tooDeep));
    WriteText(fs::path(deep).parent_path().parent_path().string() + "/deep enough.hbs", "x");
    NameIs deepEnough("deep enough.hbs");
    EXPECT_TRUE(FindFileInFolders(found, deepEnough));
}

TEST_F(FileDialogTest, ASavedGameToPlayIsChosenInTheFileDialog)
{
    prompter.AnswerFile(scratch.File("Saved Games/last.hbg"));
    std::string path;
    ASSERT_TRUE(ChooseGameFile(true, path));
    // The function returns a reference to a flag that outlives this test, so it is cleared to keep
    // the choice from reaching later tests.
    GameFileChosenFlag() = false;
    EXPECT_EQ(path, scratch.File("Saved Games/last.hbg"));
    ASSERT_EQ(prompter.FileDialogsShown().size(), 1u);
    EXPECT_EQ(prompter.FileDialogsShown()[0].title, "Choose a saved game to play");
    EXPECT_EQ(prompter.FileDialogsShown()[0].filter, GetFileTypeFilter(3));
    EXPECT_FALSE(prompter.FileDialogsShown()[0].save);
}
