// The built game program plays, headless, the demo as the editing session
// leaves it (the session is run here again to make the file): eight game hours
// at top speed, the summary passed, exit code 0.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/DemoEditingSession.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string rather than an error, so a missing log shows
// up below as a failed search for the summary.
std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The built program's files in the folder, as hard links where the file system allows.
void CopyProgram(const fs::path& to)
{
    const fs::path built = HALBERD_PROGRAM_DIR;
    for (const char* entry : {"Halberd", "libhalberd_platform.so", "libksui.so", "Estabs", "Maps", "Graphics", "Sounds",
                              "Scenarios"}) {
        // Hard links can't cross file systems. The error code keeps that failure from throwing,
        // and the plain copy after it throws if it fails as well.
        std::error_code failed;
        fs::copy(built / entry, to / entry, fs::copy_options::recursive | fs::copy_options::create_hard_links, failed);
        if (failed)
            fs::copy(built / entry, to / entry, fs::copy_options::recursive);
    }
}

TEST(PlotwrightSessionPlay, TheGamePlaysTheEditedDemoForEightGameHoursAndExitsWithZero)
{
    testsupport::TemporaryFolder program("session-play");
    ASSERT_FALSE(program.path.empty());
    const fs::path folder = program.path;
    {
        // The session lives only in this block: what the game needs is copied out while it is in
        // scope, and it is gone before the game starts.
        testsupport::PlotwrightSession session;
        testsupport::DemoEditingSession editor(session);
        testsupport::DemoEdits edits;
        editor.pictures = false;
        // A fatal assertion inside Run leaves only Run; the macro ends this test too, before
        // edits.path is used.
        ASSERT_NO_FATAL_FAILURE(editor.Run("Session.hbs", edits));
        session.prompter.Answer(platform::IDNO);
        session.Stop();
        CopyProgram(folder);
        // Comes after CopyProgram, which brings the Scenarios folder this copy needs.
        fs::copy_file(edits.path, folder / "Scenarios" / "Session.hbs");
        const fs::path signature = "Graphics/Scenario/Allied/Carrow.bmp";
        fs::create_directories((folder / signature).parent_path());
        fs::copy_file(fs::path(session.folder.path) / signature, folder / signature,
                      fs::copy_options::overwrite_existing);
    }
    fs::create_directories(folder / "config");

    const fs::path log = folder / "run.log";
    // The cd makes ./Halberd, the scenario's path and both output files resolve in the test's
    // folder. 480 minutes are the eight hours; a run past 600 seconds is ended by timeout with
    // code 124.
    const std::string command = "cd '" + folder.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY -u HALBERD_DEMO XDG_CONFIG_HOME='" +
                                (folder / "config").string() +
                                "' HALBERD_TEST_RUN='scenario=Scenarios/Session.hbs;minutes=480;speed=4;log=" +
                                log.string() + "' timeout 600 ./Halberd > run.out 2> run.err";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit with 1 arrives as
    // 256. Anything but a normal exit becomes -1 and fails the check.
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    EXPECT_EQ(status, 0) << FileText(folder / "run.out") << FileText(folder / "run.err").substr(0, 2000);
    const std::string text = FileText(log);
    EXPECT_NE(text.find("Test run passed: 480 game minutes in "), std::string::npos) << text.substr(0, 4000);
}

} // namespace
