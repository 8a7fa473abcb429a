// The scenario summary record from untrusted meta data: read, and when it reads,
// written back and read again to the same fields.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "scenario/model/ScenarioSummary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScenarioSummary summary;
    if (!summary.ReadBytes(data, size))
        return 0;
    std::string message;
    summary.CheckPlayable(message);
    summary.CheckLoadable(message);
    const std::vector<uint8_t> bytes = summary.ToBytes();
    ScenarioSummary again;
    if (!again.ReadBytes(bytes.data(), bytes.size()))
        __builtin_trap();
    if (again.name != summary.name || again.briefing != summary.briefing || again.mapName != summary.mapName ||
        again.extraTexts != summary.extraTexts || again.hiddenFromList != summary.hiddenFromList)
        __builtin_trap();
    return 0;
}
