// The settings of a test run from untrusted text: accepted settings lie in
// their ranges and keep their paths below the program folder or absolute;
// refused ones name what was wrong.
#include <cstdint>
#include <string>

#include "app/testing/TestRunHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TestRunSettings settings;
    std::string error;
    if (!ParseTestRunSettings(text, settings, error)) {
        if (error.rfind("HALBERD_TEST_RUN: ", 0) != 0)
            __builtin_trap();
        return 0;
    }
    if (settings.scenario.empty() || settings.speed < 1 || settings.speed > 4 || settings.minutes > 10000000u)
        __builtin_trap();
    for (const std::string* path : {&settings.scenario, &settings.log, &settings.data, &settings.snapshot}) {
        if (path->empty() || path->front() == '/')
            continue;
        std::size_t start = 0;
        while (start <= path->size()) {
            std::size_t end = path->find_first_of("/\\", start);
            if (end == std::string::npos)
                end = path->size();
            if (path->compare(start, end - start, "..") == 0)
                __builtin_trap();
            start = end + 1;
        }
    }
    return 0;
}
