/*
 * The tests exercise the services that tie the program to its platform: the factory for wait
 * cursors and animations, the path helpers, and the scoped objects that change the current
 * directory and put it back. The factory instance, the animation factory and the current directory
 * belong to the whole process, so the tests save or reset what they alter. Much of the checking
 * relies on destruction order, which is why inner blocks end scopes at chosen points.
 */
#include "foundation/base/Win32Services.h"
#include "foundation/base/ZRPlatformServices.h"
#include "platform/system.h"
#include "platform/waitcursor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// Counts live objects, so a test can see when a cursor is destroyed through its base class and not
// just when one is made.
struct CountingCursor : ZRWaitCursorImp {
    static inline int alive = 0;
    CountingCursor() { ++alive; }
    ~CountingCursor() override { --alive; }
};

// Constructing a factory registers it as the current instance, which the first test checks before
// it uses any cursor.
struct TestFactory : ZRFactory {
    int created = 0;
    ZRWaitCursorImp* CreateWaitCursor() override
    {
        ++created;
        return new CountingCursor;
    }
    FPAnimation* CreateAnimation() override { return nullptr; }
};

} // namespace

TEST(ZRWaitCursor, NestedScopesShareOnePlatformCursor)
{
    // Destroying a factory leaves the instance null instead of bringing back the former one, so
    // the test keeps that pointer and restores it itself.
    ZRFactory* before = ZRFactory::GetInstance();
    {
        TestFactory factory;
        ASSERT_EQ(ZRFactory::GetInstance(), &factory);
        {
            ZRWaitCursor outer;
            {
                ZRWaitCursor inner;
                EXPECT_EQ(ZRWaitCursor::GetRequestCount(), 2);
                EXPECT_EQ(CountingCursor::alive, 1);
            }
            // Ending the inner scope lowers the request count from 2 to 1; the cursor goes when
            // the count reaches 0.
            EXPECT_EQ(CountingCursor::alive, 1);
        }
        EXPECT_EQ(CountingCursor::alive, 0);
        EXPECT_EQ(factory.created, 1);
        EXPECT_EQ(ZRWaitCursor::GetRequestCount(), 0);
    }
    EXPECT_EQ(ZRFactory::GetInstance(), nullptr);
    ZRFactory::SetInstance(before);
}

TEST(ZRWaitCursor, PlatformCursorShowsTheWaitCursor)
{
    ZRFactory* before = ZRFactory::GetInstance();
    {
        Win32Factory factory;
        {
            ZRWaitCursor wait;
            EXPECT_TRUE(platform::IsWaitCursorShown());
        }
        EXPECT_FALSE(platform::IsWaitCursorShown());
    }
    ZRFactory::SetInstance(before);
}

TEST(Win32Factory, MakesTheDefaultAnimationFactoryOnFirstUse)
{
    // With no animation factory set, CreateAnimation has to supply the default one itself.
    SetAnimationFactory(nullptr);
    ZRFactory* before = ZRFactory::GetInstance();
    Win32Factory factory;
    std::unique_ptr<FPAnimation> anim(factory.CreateAnimation());
    ASSERT_TRUE(anim);
    EXPECT_NE(GetAnimationFactory(), nullptr);
    EXPECT_EQ(anim->GetVolume(), 0);
    EXPECT_EQ(anim->GetVolumeLevel(), 5);
    anim->SetVolumeLevel(2);
    EXPECT_EQ(anim->GetVolumeLevel(), 2);

    // A type with a recognisable volume shows that CreateAnimation goes through the factory now
    // set and not through the default made earlier.
    struct Loud : Win32DefaultAnimation {
        std::int32_t GetVolume() override { return -100; }
    };
    SetAnimationFactory(new Win32AnimationFactoryImp<Loud>);
    std::unique_ptr<FPAnimation> loud(factory.CreateAnimation());
    EXPECT_EQ(loud->GetVolume(), -100);
    SetAnimationFactory(nullptr);
    ZRFactory::SetInstance(before);
}

TEST(PathHelpers, MakeRelativeToDirectory)
{
    struct Case {
        const char* current;
        const char* path;
        const char* result;
        bool ok;
    };
    // The comparison ignores letter case but the remainder keeps its own. A match must end at a
    // separator: C:\Gamer starts with C:\Game yet is not inside it. On failure the path stays
    // untouched.
    const Case cases[] = {
        {"C:\\Game", "c:\\game\\Maps\\X", "Maps\\X", true},
        {"C:\\Game", "C:\\Other\\X", "C:\\Other\\X", false},
        {"C:\\Game\\", "C:\\GAME\\Scenarios\\A.scn", "Scenarios\\A.scn", true},
        {"C:\\Game", "C:\\Gamer\\X", "C:\\Gamer\\X", false},
        {"C:\\Game", "C:\\Gam", "C:\\Gam", false},
        {"/home/u/Halberd", "/home/u/halberd/Maps/X", "Maps/X", true},
    };
    for (const Case& c : cases) {
        std::string path = c.path;
        EXPECT_EQ(MakeRelativeToDirectory(path, c.current), c.ok) << c.path;
        EXPECT_EQ(path, c.result);
    }
}

TEST(PathHelpers, FileTitles)
{
    struct Case {
        const char* path;
        bool ok;
        const char* title;
        const char* stripped;
    };
    // On success the two results joined give the path again. A path that is empty, ends in a
    // separator or has a character such as ? in its name fails, and both functions then leave it
    // as it was.
    const Case cases[] = {
        {"C:\\Game\\Maps\\Valley.map", true, "Valley.map", "C:\\Game\\Maps\\"},
        {"Maps/Valley.map", true, "Valley.map", "Maps/"},
        {"Valley.map", true, "Valley.map", ""},
        {"C:\\Game\\Maps\\", false, "C:\\Game\\Maps\\", "C:\\Game\\Maps\\"},
        {"", false, "", ""},
        {"C:\\Game\\a?b", false, "C:\\Game\\a?b", "C:\\Game\\a?b"},
    };
    for (const Case& c : cases) {
        std::string title = c.path;
        EXPECT_EQ(ReplaceWithFileTitle(title), c.ok) << c.path;
        EXPECT_EQ(title, c.title);
        std::string stripped = c.path;
        EXPECT_EQ(StripFileTitle(stripped), c.ok) << c.path;
        EXPECT_EQ(stripped, c.stripped);
    }
}

TEST(PathHelpers, MakeRelativeToCurrentDirectoryUsesTheProcessFolder)
{
    std::string path = platform::GetCurrentDirectory() + "/Maps/X.map";
    EXPECT_TRUE(MakeRelativeToCurrentDirectory(path));
    EXPECT_EQ(path, "Maps/X.map");
}

TEST(CurrentDirectoryChanger, RestoresTheFolderInEitherCase)
{
    namespace fs = std::filesystem;
    std::string start = platform::GetCurrentDirectory();
    fs::path temp = fs::temp_directory_path();
    {
        CurrentDirectoryChanger changer(temp.string());
        EXPECT_TRUE(changer.Succeeded());
        // The temporary folder may be reached through a symbolic link, while the system reports
        // the resolved path; canonical makes the two comparable.
        EXPECT_EQ(fs::path(GetCurrentDirectoryText()), fs::canonical(temp));
        EXPECT_EQ(changer.GetSavedDirectory(), start);
    }
    EXPECT_EQ(platform::GetCurrentDirectory(), start);
    {
        CurrentDirectoryChanger changer((temp / "halberd-no-such-folder").string());
        EXPECT_FALSE(changer.Succeeded());
        EXPECT_EQ(platform::GetCurrentDirectory(), start);
    }
    EXPECT_EQ(platform::GetCurrentDirectory(), start);
}

TEST(CurrentDirectorySaver, VanishedFolderIsLeftSilently)
{
    namespace fs = std::filesystem;
    std::string start = platform::GetCurrentDirectory();
    fs::path gone = fs::temp_directory_path() / ("halberd-gone-" + std::to_string(::getpid()));
    fs::create_directories(gone);
    {
        CurrentDirectoryChanger into(gone.string());
        {
            CurrentDirectorySaver saver;
            // The saver has stored the folder that is about to go. Leaving it first allows the
            // removal, and the saver's destructor then finds nothing to return to and must stay in
            // start without an error.
            platform::SetCurrentDirectory(start);
            fs::remove(gone);
        }
        EXPECT_EQ(platform::GetCurrentDirectory(), start);
    }
    EXPECT_EQ(platform::GetCurrentDirectory(), start);
}

TEST(DocumentFolders, NamesByKind)
{
    // Kinds 2 and 5 share a folder, and kind 6 is the current directory itself.
    const char* expected[] = {"Maps", "Estabs", "Scenarios", "Saved Games", "Force Lists", "Scenarios", "."};
    for (int kind = 0; kind < 7; ++kind)
        EXPECT_STREQ(GetDocumentFolderName(kind), expected[kind]);
    EXPECT_EQ(GetDocumentFolderName(7), nullptr);
    EXPECT_EQ(GetDocumentFolderName(-1), nullptr);
}

TEST(CurrentDirectoryChanger, FindsADataFolderWhateverItsLetterCase)
{
    namespace fs = std::filesystem;
    std::string start = platform::GetCurrentDirectory();
    fs::path root = fs::temp_directory_path() / ("halberd-folders-" + std::to_string(::getpid()));
    // Created in lower case while the lookup asks for "Saved Games", so on a case-sensitive file
    // system a plain change of directory would fail.
    fs::create_directories(root / "saved games");
    fs::create_directories(root / "maps" / "Europe");
    {
        CurrentDirectoryChanger program(root.string());
        ASSERT_TRUE(program.Succeeded());
        {
            CurrentDirectoryChanger saved(GetDocumentFolderName(3));
            EXPECT_TRUE(saved.Succeeded());
            EXPECT_EQ(fs::path(GetCurrentDirectoryText()), fs::canonical(root / "saved games"));
        }
        {
            // Both parts differ in case from the folders on disk, and the backslash must work as a
            // separator on this platform too.
            CurrentDirectoryChanger europe("MAPS\\europe");
            EXPECT_TRUE(europe.Succeeded());
            EXPECT_EQ(fs::path(GetCurrentDirectoryText()), fs::canonical(root / "maps" / "Europe"));
        }
        CurrentDirectoryChanger missing("Force Lists");
        EXPECT_FALSE(missing.Succeeded());
        EXPECT_EQ(fs::path(GetCurrentDirectoryText()), fs::canonical(root));
    }
    EXPECT_EQ(platform::GetCurrentDirectory(), start);
    // Must come after the block: by then the process has left root, so the tree is not removed
    // from under its own current directory.
    fs::remove_all(root);
}
