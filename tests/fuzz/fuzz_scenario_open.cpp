// A scenario file from outside opened for play on the demo's map and
// establishment, the way the game opens one: version and summary checks, the
// post-load repairs, the binding to the establishment and the map, the
// preparation of the game and its first minute.
#include <cstdint>

#include "DemoFiles.h"
#include "FuzzSupport.h"
#include "app/GameEventThread.h"
#include "app/GameStartupException.h"
#include "foundation/base/ZRException.h"
#include "support/GameOpening.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = fuzz::DemoProgramFolder();
    if (folder.empty())
        return 0;
    const std::string& path = fuzz::ScratchPath("Fuzz.hbs");
    if (!fuzz::WriteFile(path, data, size))
        return 0;
    scentest::OpeningOptions options;
    options.programFolder = folder;
    try {
        scentest::OpenedGame game(path, options);
        GameEventThread driver;
        driver.Start();
        driver.RunMinute();
    } catch (const GameStartupException&) {
        // Refused as the game refuses it.
    } catch (const ZRException&) {
        // Damaged stored bytes.
    }
    return 0;
}
