#pragma once
// The condition values of every unit of a scenario as tab-separated text, for
// editing in a spreadsheet, and the text read back into the units it names.
#include <string>

class ScenScenario;

// Fills the text: the title line, then every side's top unit and its
// subordinates, each line's values followed by a tab and the line by CR LF.
// Shows that the data was exported.
void ExportForceData(ScenScenario& scenario, std::string& text);

// Updates each unit a line names through the unit data record, as the unit
// window's OK does, and shows (and answers) the report of what was updated
// and what was skipped and why. A line that cannot be read leaves its unit as it was.
std::string ImportForceData(ScenScenario& scenario, const std::string& text);

// The text alone, without the box (what the export writes).
std::string ForceDataText(ScenScenario& scenario);
// The import alone, without the box; answers the report.
std::string ApplyForceDataText(ScenScenario& scenario, const std::string& text);
