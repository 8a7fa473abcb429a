#pragma once
// The bundled demo for the fuzz targets that open whole scenarios, as the build
// writes it into the program folder (the content target): a scratch program
// folder of this process with copies of the demo's map and compiled
// establishment, and the demo scenario. The folder also holds a small map
// (Maps/Ford.hbp) and the tests' small establishment (Estabs/Small.hbe), the
// ground of a small scenario that opens fast.
#include <string>

namespace fuzz {

// Made once per process and removed at exit; empty when the build's program
// folder lacks the demo's files.
const std::string& DemoProgramFolder();
// The demo scenario in the build's program folder; empty as above.
const std::string& DemoScenarioPath();

} // namespace fuzz
