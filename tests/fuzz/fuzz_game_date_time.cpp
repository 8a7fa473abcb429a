// A game time or span as the player types it, read against a scenario that
// starts on a fixed day: an accepted time lies between the start day's midnight
// and the clock's last playable minute.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "app/documents/GameDateTimeText.h"
#include "scenario/model/ScenScenario.h"

namespace {

const ZRDateTime kStart(25000000u);

ScenScenario& Scenario()
{
    static ScenScenario* scenario = [] {
        fuzz::RegisterModelClasses();
        auto* root = new ScenScenario();
        root->SetStartTime(kStart);
        root->SetEndTime(kStart + ZRDuration(2880));
        return root;
    }();
    return *scenario;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Scenario();
    const std::string text(reinterpret_cast<const char*>(data), size);
    ZRDateTime time(0);
    if (ParseGameDateTime(text.c_str(), time)) {
        const uint32_t midnight = kStart.GetMinutes() / 1440u * 1440u;
        if (time.GetMinutes() < midnight || time.GetMinutes() > ScenScenario::kLastPlayableMinute)
            __builtin_trap();
        FormatGameDateTime(time);
    }
    ZRDuration span;
    ParseGameDuration(text.c_str(), span);
    return 0;
}
