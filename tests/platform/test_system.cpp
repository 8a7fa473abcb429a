#include "platform/system.h"
#include "platform/process_start.h"

#include <csignal>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct TempFolder {
    fs::path path;
    TempFolder()
    {
        path = fs::temp_directory_path() / ("halberd-sys-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
};

} // namespace

TEST(System, FindsNamesWithoutRegardToCase)
{
    TempFolder t;
    fs::create_directories(t.path / "Graphics" / "UI");
    std::ofstream(t.path / "Graphics" / "UI" / "Form.bmp") << "x";
    std::string base = t.path.string();
    EXPECT_EQ(FindCaseInsensitive(base, "graphics\\ui\\FORM.BMP"), base + "/Graphics/UI/Form.bmp");
    EXPECT_EQ(FindCaseInsensitive(base, "Graphics/UI"), base + "/Graphics/UI");
    EXPECT_FALSE(FindCaseInsensitive(base, "Graphics\\UI\\Missing.bmp"));
    EXPECT_FALSE(FindCaseInsensitive(base, "Graphics\\..\\..\\etc"));
    EXPECT_FALSE(FindCaseInsensitive(base, "/etc/passwd"));
}

TEST(System, SafeComponents)
{
    EXPECT_TRUE(IsSafePathComponent("Unit 1.txt"));
    for (const char* bad : {"", ".", "..", "a/b", "a\\b"})
        EXPECT_FALSE(IsSafePathComponent(bad)) << bad;
    EXPECT_EQ(ToNativePath("Sounds\\UI\\Stamp.wav"), "Sounds/UI/Stamp.wav");
}

TEST(System, ReplacesFilesAtomicallyAndListsFolders)
{
    TempFolder t;
    std::string file = (t.path / "prefs.cfg").string();
    ASSERT_TRUE(ReplaceFileAtomically(file, {'a', 'b'}));
    ASSERT_TRUE(ReplaceFileAtomically(file, {'c'}));
    EXPECT_EQ(ReadWholeFile(file, 100), (std::vector<std::uint8_t>{'c'}));
    EXPECT_FALSE(ReadWholeFile(file, 0));
    fs::create_directory(t.path / "Maps");
    fs::create_symlink(t.path / "Maps", t.path / "link");
    auto entries = ListFolder(t.path.string());
    ASSERT_EQ(entries.size(), 3u); // no temporary file left behind
    EXPECT_EQ(entries[0].name, "Maps");
    EXPECT_TRUE(entries[0].isFolder);
    EXPECT_EQ(entries[1].name, "link");
    EXPECT_FALSE(entries[1].isFolder);
    EXPECT_FALSE(ReplaceFileAtomically((t.path / "no-such-folder" / "x").string(), {1}));
}

// A save never renames over what is not a regular file: a FIFO and a character
// device are written through and stay what they were, a symbolic link's file is
// replaced in its place (the link stays a link), a folder is refused with a
// message that says so. /dev/null is tried only where the test runs as root,
// where a rename over it would succeed.
TEST(System, ASaveReplacesOnlyFilesAndWritesThroughDevicesAndFifos)
{
    TempFolder t;
    const std::string fifo = (t.path / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<std::uint8_t> heard;
    std::thread reader([&] {
        std::ifstream in(fifo, std::ios::binary);
        heard.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    std::string problem;
    EXPECT_TRUE(ReplaceFileAtomically(fifo, {'o', 'k'}, &problem)) << problem;
    reader.join();
    EXPECT_EQ(heard, (std::vector<std::uint8_t>{'o', 'k'}));
    EXPECT_TRUE(fs::is_fifo(fifo));

    const fs::path file = t.path / "real.cfg";
    std::ofstream(file) << "old";
    fs::create_symlink("real.cfg", t.path / "link.cfg");
    ASSERT_TRUE(ReplaceFileAtomically((t.path / "link.cfg").string(), {'n', 'e', 'w'}));
    EXPECT_TRUE(fs::is_symlink(t.path / "link.cfg"));
    EXPECT_EQ(ReadWholeFile(file.string(), 100), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
    // A link to nothing yet makes the file it names.
    fs::create_symlink(t.path / "made.cfg", t.path / "dangling.cfg");
    ASSERT_TRUE(ReplaceFileAtomically((t.path / "dangling.cfg").string(), {'m'}));
    EXPECT_TRUE(fs::is_symlink(t.path / "dangling.cfg"));
    EXPECT_TRUE(fs::is_regular_file(t.path / "made.cfg"));

    fs::create_directory(t.path / "folder");
    EXPECT_FALSE(ReplaceFileAtomically((t.path / "folder").string(), {'x'}, &problem));
    EXPECT_NE(problem.find("is a folder, not a file"), std::string::npos) << problem;
    EXPECT_TRUE(fs::is_directory(t.path / "folder"));
    fs::create_symlink("loop.b", t.path / "loop.a");
    fs::create_symlink("loop.a", t.path / "loop.b");
    EXPECT_FALSE(ReplaceFileAtomically((t.path / "loop.a").string(), {'x'}, &problem));
    EXPECT_NE(problem.find("never end"), std::string::npos) << problem;
    EXPECT_TRUE(fs::is_symlink(t.path / "loop.a"));

    // No temporary is left beside any of them, and nothing cleans up what is not a file.
    for (const auto& entry : fs::directory_iterator(t.path))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    EXPECT_FALSE(RemoveRegularFile(fifo));
    EXPECT_FALSE(RemoveRegularFile((t.path / "folder").string()));
    EXPECT_FALSE(RemoveRegularFile((t.path / "link.cfg").string()));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(RemoveRegularFile(file.string()));

    // The null device, made in the folder where the test may make one (as root):
    // a rename over it would succeed, and must not happen. The system's own is
    // only looked at.
    const std::string null = (t.path / "null").string();
    if (::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
        EXPECT_TRUE(ReplaceFileAtomically(null, {'z'}, &problem)) << problem;
        EXPECT_FALSE(RemoveRegularFile(null));
        struct stat st;
        ASSERT_EQ(::stat(null.c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
    struct stat system;
    ASSERT_EQ(::stat("/dev/null", &system), 0);
    EXPECT_TRUE(S_ISCHR(system.st_mode));
}

TEST(System, ProgramFolderHoldsTheExecutable)
{
    std::string folder = ProgramFolder();
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(GetCurrentDirectory().empty());
}

TEST(System, TemporaryFilesStayLockedUntilClosedAndStaleOnesGo)
{
    TempFolder t;
    std::string pattern = (t.path / ".data.XXXXXX").string();
    std::string name = pattern;
    const int held = CreateLockedTemporary(name);
    ASSERT_GE(held, 0);
    EXPECT_NE(name, pattern);
    std::ofstream(t.path / ".data.q1W2e3") << "left by a killed save";
    std::ofstream(t.path / ".data.backup1") << "not a name the pattern makes";
    RemoveStaleTemporaries(pattern);
    EXPECT_TRUE(fs::exists(name));
    EXPECT_FALSE(fs::exists(t.path / ".data.q1W2e3"));
    EXPECT_TRUE(fs::exists(t.path / ".data.backup1"));
    ::close(held);
    RemoveStaleTemporaries(pattern);
    EXPECT_FALSE(fs::exists(name));

    // the atomic replacement clears its own kind
    const std::string file = (t.path / "prefs.cfg").string();
    std::ofstream(file + ".tmpAbCdEf") << "stale";
    ASSERT_TRUE(ReplaceFileAtomically(file, {'a'}));
    EXPECT_FALSE(fs::exists(file + ".tmpAbCdEf"));
}

TEST(System, OnlyRegularFilesAreOpenedForReading)
{
    TempFolder t;
    const std::string fifo = (t.path / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(OpenRegularFile(fifo), -1);
    EXPECT_FALSE(ReadWholeFile(fifo, 100));
    EXPECT_EQ(OpenRegularFile(t.path.string()), -1);
    EXPECT_EQ(OpenRegularFile("/dev/null"), -1);
    std::ofstream(t.path / "f") << "abc";
    const int fd = OpenRegularFile((t.path / "f").string());
    ASSERT_GE(fd, 0);
    char buffer[4] = {};
    EXPECT_EQ(::read(fd, buffer, sizeof buffer), 3);
    ::close(fd);
}

TEST(System, AChildProcessIsStoppedContinuedKilledAndWaitedFor)
{
    platform::ChildProcess none;
    EXPECT_FALSE(none.Start("sleep", {"5"}));          // not an absolute path
    EXPECT_FALSE(none.Start("/nonexistent/sleep", {})); // not a file
    EXPECT_FALSE(none.Stop());
    EXPECT_EQ(none.GetId(), 0);

    platform::ChildProcess child;
    ASSERT_TRUE(child.Start("/bin/sh", {"-c", "exit 7"}));
    EXPECT_GT(child.GetId(), 0);
    EXPECT_EQ(child.Wait(5000), 7);
    EXPECT_EQ(child.GetId(), 0);
    EXPECT_FALSE(child.Kill());

    platform::ChildProcess sleeper;
    ASSERT_TRUE(sleeper.Start("/bin/sleep", {"30"}));
    const int id = sleeper.GetId();
    EXPECT_TRUE(sleeper.Stop());
    // a stopped child is still there, and so is one continued
    EXPECT_EQ(sleeper.Wait(50), -1);
    EXPECT_TRUE(sleeper.Continue());
    EXPECT_TRUE(sleeper.IsRunning());
    EXPECT_EQ(sleeper.GetId(), id);
    EXPECT_TRUE(sleeper.Kill());
    EXPECT_EQ(sleeper.Wait(5000), 128 + SIGKILL);
    EXPECT_FALSE(sleeper.IsRunning());
}
