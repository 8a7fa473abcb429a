// The map editor's command line from untrusted bytes: the arguments are the
// input split at NUL bytes, parsed and run over a program folder whose Maps
// folder holds no map. At most one box; a refused line is never a success; no
// job finds a map to do, whatever names climb out of the folder; the lines
// about skipped maps name what was given.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editors/map/ChartwrightCommandLine.h"
#include "platform/dialogs.h"
#include "support/TemporaryFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static platform::ScriptedPrompter prompter;
    static testsupport::TemporaryFolder folder("fuzz-map-command-line");
    static const bool ready = [] {
        platform::SetPrompter(&prompter);
        std::filesystem::create_directories(folder.path + "/Maps");
        return true;
    }();
    (void)ready;
    prompter.Clear();
    std::vector<std::string> arguments;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    arguments.push_back(current);
    if (arguments.size() > 64)
        return 0;
    ChartwrightCommandLineOptionProcessor processor;
    int lines = 0;
    processor.SetReport([&lines](const std::string&) { ++lines; });
    processor.Parse(arguments);
    if (processor.GetParameters().size() != arguments.size())
        __builtin_trap();
    const bool done = processor.RunBatchJobs(folder.path);
    if (prompter.Shown().size() > 1u || !processor.GetDone().empty())
        __builtin_trap();
    // a failure is always told
    if (!done && prompter.Shown().empty() && lines == 0)
        __builtin_trap();
    if (!std::filesystem::is_empty(folder.path + "/Maps"))
        __builtin_trap();
    return 0;
}
