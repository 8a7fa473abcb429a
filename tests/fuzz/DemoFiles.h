#pragma once
// The bundled demo for the fuzz targets that open whole scenarios, as the build
// writes it into the program folder (the content target): a scratch program
// folder of this process with copies of the demo's map and compiled
// establishment, and the demo scenario. The folder also holds two small maps
// (Maps/Ford.hbp and, a tenth of its area, Maps/Brook.hbp) and the tests' small
// establishment (Estabs/Small.hbe), the ground of small scenarios that open fast.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Made once per process and removed at exit; empty when the build's program
// folder lacks the demo's files.
const std::string& DemoProgramFolder();
// The demo scenario in the build's program folder; empty as above.
const std::string& DemoScenarioPath();

// Opens the bytes as a file of the given suffix in that folder the way the game
// opens one (a saved game resumed, otherwise a scenario prepared for a new game)
// and plays its first minute; refusals and damaged bytes end it quietly.
void OpenAndPlayFirstMinute(const uint8_t* data, size_t size, const char* suffix, bool savedGame);

} // namespace fuzz
