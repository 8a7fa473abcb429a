#pragma once
// The real program run from a test's own folder, and what it printed.
#include <gtest/gtest.h>

#include "estab/EstabRegistration.h"
#include "foundation/pod/PodRegistration.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

inline const std::string kProgramDir = HALBERD_PROGRAM_DIR;
inline const std::string kSource = std::string(HALBERD_SOURCE_DIR) + "/data/estab/Corps1944.xml";

inline std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ProgramRun {
    int status = -1; // 128 + the signal for a program that was killed
    std::string out;
    std::string err;
};

class RosterwrightTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterFoundationClasses();
        RegisterEstabClasses();
    }
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("rosterwright-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs the program with the arguments (each quoted) from the test's folder,
    // after the shell commands of the prefix ("ulimit -v 100000 && ", say).
    ProgramRun Rosterwright(const std::vector<std::string>& arguments, const std::string& prefix = "")
    {
        std::string command = "cd '" + folder.string() + "' && " + prefix + "'" + kProgramDir + "/rosterwright'";
        for (const std::string& a : arguments)
            command += " '" + a + "'";
        command += " > out.txt 2> err.txt";
        ProgramRun run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadText(folder / "out.txt");
        run.err = ReadText(folder / "err.txt");
        return run;
    }

    // The bundled source with the pictures the build drew for it.
    void CopyBundled(const std::string& name)
    {
        fs::copy_file(kSource, folder / (name + ".xml"));
        fs::copy(kProgramDir + "/Estabs/Corps1944_Images", folder / (name + "_Images"));
    }

    fs::path folder;
};
