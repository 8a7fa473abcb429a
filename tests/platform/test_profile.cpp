/*
 * Checks a settings file of sections and typed keys, both through the profile's own calls and by
 * planting or reading the raw text where exact bytes matter. Each fixture test works on a path of
 * its own whose folder does not exist at first. Reads fall back to the caller's default for
 * anything absent or damaged, while writes change one entry and must leave the other lines alone.
 * The last test needs no file: it changes environment variables, which the whole process shares,
 * and puts them back.
 */
#include "platform/Profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and test name keep test programs running side by side out of each other's
        // folders.
        m_dir = fs::temp_directory_path()
                / ("halberd-profile-" + std::to_string(::getpid()) + "-"
                   + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an earlier run could otherwise supply stale
        // settings.
        fs::remove_all(m_dir);
        // "sub" is not created here, so a first write succeeds only if the profile makes the
        // missing folder itself.
        m_path = (m_dir / "sub" / "Test.ini").string();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string FileText() const
    {
        std::ifstream in(m_path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Plants the text before any profile has written, so the folder has to be made here. The
    // temporary stream closes at the end of its statement, which puts the whole text in the file
    // before a profile opens it.
    void SetFileText(const std::string& text) const
    {
        fs::create_directories(fs::path(m_path).parent_path());
        std::ofstream(m_path, std::ios::binary) << text;
    }

    fs::path m_dir;
    std::string m_path;
};

} // namespace

TEST_F(ProfileTest, MissingFileGivesDefaults)
{
    platform::Profile p(m_path);
    EXPECT_EQ(p.GetInt("View Options", "Grid", 7), 7);
    EXPECT_EQ(p.GetString("View Options", "Name", "none"), "none");
    // Reading alone must not create the file.
    EXPECT_FALSE(fs::exists(m_path));
}

TEST_F(ProfileTest, WritesAndReadsBack)
{
    platform::Profile p(m_path);
    ASSERT_TRUE(p.WriteInt("View Options", "Military Symbols", 1));
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value can't
    // be spelled as one negated int literal.
    ASSERT_TRUE(p.WriteInt("View Options", "Symbol Type", -2147483647 - 1));
    // The value mixes characters that the file format uses itself, a line break that would split
    // the entry, and a byte that is not valid UTF-8 on its own.
    ASSERT_TRUE(p.WriteString("Video", "Name", "a=b [c] \\ ;#\n\t\xE9"));
    ASSERT_TRUE(p.WriteString("Video", "Empty", ""));
    ASSERT_TRUE(p.WriteInt("View Options", "Grid", 0));

    // Reads through a second object, so a value held only in the first one's memory would not be
    // found.
    platform::Profile again(m_path);
    EXPECT_EQ(again.GetInt("View Options", "Military Symbols", 5), 1);
    EXPECT_EQ(again.GetInt("View Options", "Symbol Type", 5), INT32_MIN);
    EXPECT_EQ(again.GetInt("View Options", "Grid", 5), 0);
    EXPECT_EQ(again.GetString("Video", "Name", ""), "a=b [c] \\ ;#\n\t\xE9");
    EXPECT_EQ(again.GetString("Video", "Empty", "x"), "");
    // Names match without regard to case, as in the registry.
    EXPECT_EQ(again.GetInt("view options", "GRID", 5), 0);
    // Kinds do not mix.
    EXPECT_EQ(again.GetInt("Video", "Name", 9), 9);
    EXPECT_EQ(again.GetString("View Options", "Grid", "d"), "d");
    // A key of another section is not found.
    EXPECT_EQ(again.GetInt("Video", "Grid", 9), 9);
}

TEST_F(ProfileTest, FileFormatIsPlainText)
{
    platform::Profile p(m_path);
    ASSERT_TRUE(p.WriteInt("View Options", "Grid", 1));
    ASSERT_TRUE(p.WriteString("View Options", "Title", "x=1"));
    // The second write of Grid replaces its line in place: the key appears once and still stands
    // before Title. The prefixes i: and s: record the kind, and the = inside the value is stored
    // as \x3D.
    ASSERT_TRUE(p.WriteInt("View Options", "Grid", 0));
    EXPECT_EQ(FileText(),
              "; Kestrel Games profile\n"
              "\n"
              "[View Options]\n"
              "Grid=i:0\n"
              "Title=s:x\\x3D1\n");
}

TEST_F(ProfileTest, DamagedLinesAreSkippedAndKept)
{
    // Without its closing bracket "[View Options" is no header, so the Grid=i:1 below it belongs
    // to no section. The other damage is a number with a trailing letter, an unknown kind, an
    // escape with one digit, one without hex digits, and 2147483648, one more than an int32 holds.
    SetFileText("garbage without equals\r\n"
                "[View Options\n"
                "Grid=i:1\n"
                "[View Options]\n"
                "Grid=i:12x\n"
                "Grid=q:4\n"
                "Bad\\x4=i:3\n"
                "Over=i:2147483648\n"
                "Symbol Type=i:5\n"
                "Text=s:bad\\xZZ\n"
                "[Other]\n"
                "Grid=i:3\n");
    platform::Profile p(m_path);
    EXPECT_EQ(p.GetInt("View Options", "Grid", 9), 9); // the first entry of the key is damaged
    EXPECT_EQ(p.GetInt("View Options", "Symbol Type", 9), 5);
    EXPECT_EQ(p.GetInt("View Options", "Over", 9), 9);
    EXPECT_EQ(p.GetString("View Options", "Text", "d"), "d");
    EXPECT_EQ(p.GetInt("Other", "Grid", 9), 3);

    // The write repairs the first Grid entry, the one reads look at, so the key is readable again.
    // The later Grid=q:4 stays in the file untouched.
    ASSERT_TRUE(p.WriteInt("View Options", "Grid", 0));
    EXPECT_EQ(p.GetInt("View Options", "Grid", 9), 0);
    // A new key goes to the end of its own section, after Grid=i:3.
    ASSERT_TRUE(p.WriteInt("Other", "New", 4));
    const std::string text = FileText();
    EXPECT_NE(text.find("garbage without equals\r\n"), std::string::npos);
    EXPECT_NE(text.find("Grid=q:4\n"), std::string::npos);
    EXPECT_NE(text.find("[Other]\nGrid=i:3\nNew=i:4\n"), std::string::npos);
}

// A write keeps every other line byte for byte: a line that ends in two carriage
// returns is no section header, and must not become one when written back.
TEST_F(ProfileTest, WriteKeepsTheMeaningOfOtherLines)
{
    SetFileText("[Settings]\r\n"
                "Width=i:5\r\n"
                "[Hidden]\r\r\n"
                "Name=s:old\r\n"
                "\r\n"
                "[Next]\n");
    platform::Profile p(m_path);
    // Since "[Hidden]" with two carriage returns is no header, the Name below it still counts as
    // part of Settings.
    ASSERT_EQ(p.GetString("Settings", "Name", "none"), "old");
    ASSERT_TRUE(p.WriteString("Settings", "Name", "new"));
    EXPECT_EQ(p.GetString("Settings", "Name", "none"), "new");
    EXPECT_EQ(p.GetInt("Settings", "Width", 0), 5);
    EXPECT_EQ(p.GetString("Hidden", "Name", "none"), "none");
    // Height is placed after the section's last entry and before the blank line that sets off
    // [Next]. Lines the profile writes end in a plain line feed, while the untouched ones keep
    // their carriage returns.
    ASSERT_TRUE(p.WriteInt("Settings", "Height", 7));
    EXPECT_EQ(FileText(), "[Settings]\r\n"
                          "Width=i:5\r\n"
                          "[Hidden]\r\r\n"
                          "Name=s:new\n"
                          "Height=i:7\n"
                          "\r\n"
                          "[Next]\n");
}

TEST_F(ProfileTest, OversizedFileIsNeitherReadNorOverwritten)
{
    // The two leading lines take 15 + 9 = 24 bytes, so the file is 24 bytes over the limit
    // although its entry is well formed. Writing must be refused too, since replacing a file that
    // was not read would lose its contents.
    SetFileText("[View Options]\nGrid=i:1\n" + std::string(platform::Profile::kMaxFileSize, ';'));
    platform::Profile p(m_path);
    EXPECT_EQ(p.GetInt("View Options", "Grid", 9), 9);
    EXPECT_FALSE(p.WriteInt("View Options", "Grid", 0));
    EXPECT_EQ(fs::file_size(m_path), platform::Profile::kMaxFileSize + 24);
}

TEST_F(ProfileTest, WriteFailsCleanlyWhereNoFileCanBe)
{
    SetFileText("");
    // The profile's folder is a file: nothing can be written below it.
    platform::Profile p(m_path + "/x.ini");
    EXPECT_FALSE(p.WriteInt("S", "K", 1));
    EXPECT_EQ(p.GetInt("S", "K", 2), 2);
    platform::Profile none("");
    EXPECT_FALSE(none.WriteInt("S", "K", 1));
    EXPECT_EQ(none.GetInt("S", "K", 2), 2);
    platform::Profile p2(m_path);
    EXPECT_FALSE(p2.WriteInt("", "K", 1));
}

TEST_F(ProfileTest, ConcurrentWritersLoseNothing)
{
    // Two objects share one file, and each is used by two threads, so writes must be serialised
    // both within an object and between objects. A write that started from an outdated copy of the
    // file would drop another thread's key.
    platform::Profile a(m_path), b(m_path);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads run. Keys never
        // collide: thread 2 writes K20 to K29.
        threads.emplace_back([&, t] {
            platform::Profile& p = t % 2 ? a : b;
            for (int i = 0; i < 10; ++i)
                EXPECT_TRUE(p.WriteInt("S", "K" + std::to_string(t * 10 + i), i));
        });
    }
    for (auto& th : threads)
        th.join();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(a.GetInt("S", "K" + std::to_string(t * 10 + i), -1), i);
    // No temporary files are left behind.
    int files = 0;
    for (const auto& e : fs::directory_iterator(fs::path(m_path).parent_path()))
        files += e.path().filename().string().find(".tmp") != std::string::npos;
    EXPECT_EQ(files, 0);
}

TEST(ProfilePath, DefaultPathFollowsTheConfigurationFolder)
{
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // Later setenv calls may invalidate what getenv returned, so the texts are copied. The old
    // pointers then serve only to tell whether a variable was set.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(platform::Profile::DefaultPath("Halberd"), "/cfg/halberd/Kestrel Games/Halberd.ini");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    // A relative XDG_CONFIG_HOME is passed over, as if unset, in favour of .config below HOME.
    EXPECT_EQ(platform::Profile::DefaultPath("Halberd"),
              "/home/u/.config/halberd/Kestrel Games/Halberd.ini");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(platform::Profile::DefaultPath("Halberd"),
              "/home/u/.config/halberd/Kestrel Games/Halberd.ini");
    // Names that are dots or hold a separator could lead out of the settings folder, so they give
    // no path, whether used for the program or for the maker.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b"}) {
        EXPECT_EQ(platform::Profile::DefaultPath(bad), "") << bad;
        EXPECT_EQ(platform::Profile::DefaultPath("Halberd", bad), "") << bad;
    }
    EXPECT_EQ(platform::Profile::DefaultPath("Editor", "Maker"), "/home/u/.config/halberd/Maker/Editor.ini");
    // The explicit length keeps the zero byte in the name; a C file call would stop there and use
    // just "a".
    EXPECT_EQ(platform::Profile::DefaultPath(std::string("a\0b", 3)), "");
    ::unsetenv("HOME");
    EXPECT_EQ(platform::Profile::DefaultPath("Halberd"), "");

    // A variable that was unset at the start has been unset again above, so only those that had a
    // value need restoring.
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
}
