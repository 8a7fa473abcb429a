// The game program's command line from untrusted bytes: the arguments are the
// input split at NUL bytes, through ParseParam and ValidateOptions. At most one
// error box; a rejected line names an error; an accepted resolution is one the
// display lists within the height bounds, the desktop's, or none.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/shell/GameCommandLineOptionProcessor.h"
#include "app/shell/ProfileEventId.h"
#include "platform/Profile.h"
#include "platform/dialogs.h"
#include "platform/display.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static platform::ScriptedPrompter prompter;
    static const bool ready = [] {
        platform::SetPrompter(&prompter);
        platform::GetApplicationProfile().SetPath("/nonexistent-halberd-fuzz/profile.ini");
        platform::SetDisplayModesForTesting({{1280, 1024, 16}, {1024, 767, 16}, {1600, 2000, 32}, {800, 600, 16}});
        return true;
    }();
    (void)ready;
    prompter.Clear();
    CommandLineResolution() = {};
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
    GameCommandLineOptionProcessor processor;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        const bool flag = !a.empty() && (a[0] == '/' || a[0] == '-');
        processor.ParseParam(flag ? a.substr(1) : a, flag, i + 1 == arguments.size());
    }
    const bool accepted = processor.ValidateOptions();
    processor.ShowError("Command line error");
    if (prompter.Shown().size() != 1u)
        __builtin_trap();
    if (!accepted && prompter.Shown()[0].text == "Command line error")
        __builtin_trap();
    if (accepted && prompter.Shown()[0].text != "Command line error")
        __builtin_trap();
    const ScreenResolution& r = CommandLineResolution();
    const bool none = r.width == -1 && r.height == -1;
    const bool desktop = r.width == 0 && r.height == 0;
    if (accepted && !none && !desktop && (!platform::SupportsMode16(r.width, r.height) || r.height < 768 || r.height > 1990))
        __builtin_trap();
    return 0;
}
