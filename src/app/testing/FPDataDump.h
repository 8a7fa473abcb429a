#pragma once
// Readable HTML snapshots of the model, written below the program's "Dump"
// folder for checking a game by eye. One dump file is open at a time.
//
// Header-only: the model writes its error report and cannot link the
// application library.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDateTimeImp.h"
#include "platform/system.h"
#include "scenario/model/ScenScenario.h"

class GamePlan;
class ScenDepot;
class ScenDump;
class ScenForceFormation;
class ScenForceGroup;
class ScenFormationSubGroup;
class ScenHumanPlayer;
class ScenMissionPlan;
class ScenOpPlan;
class ScenRealForce;
class ScenReinforcementSchedule;
class ScenSide;
class ScenTask;

class FPDataDump {
public:
    virtual ~FPDataDump() = default;

    // Every "/" and double quote of the path becomes a space; the path, with
    // "\" separators, is "Dump\" and a file name below the base folder: a path
    // that leaves the dump folder is refused. Writes the page head (with the
    // loaded scenario's clock; without a scenario nothing is opened). False
    // when the file cannot be opened.
    static bool Open(const std::string& path);
    // False when anything written since Open was lost.
    static bool Close();
    static bool IsOpen();

    // The folder that dump paths start from: the program folder unless set.
    static std::string GetBaseFolder();
    static void SetBaseFolder(const std::string& folder);
    // A file name that stays inside the dump folder whatever the text holds:
    // separators, quotes and control characters become "_".
    static std::string MakeSafeFileName(const std::string& text);
    // Markup characters of a text as entities.
    static std::string Escape(const std::string& text);

    // The report of a scenario check: its heading, the scenario's name and
    // each message on its own line.
    static void DumpErrorReport(const std::string& scenarioName, const std::vector<std::string>& messages);
    // The report in its own file, "Dump\" + the scenario's name + " Errors.htm"
    // (the name made safe, so the file stays inside the dump folder); false
    // when it could not be written.
    static bool WriteErrorReport(const std::string& scenarioName, const std::vector<std::string>& messages);

    // The pages, written to the open dump; a missing object writes its line
    // ("No Force") in place of its block. The operation-plan and mission-plan
    // blocks first sort the plan's mission plans and tasks.
    static void DumpForce(ScenRealForce* unit);
    static void DumpOpPlan(ScenOpPlan* plan);
    static void DumpMissionPlan(ScenMissionPlan* plan);
    static void DumpTask(const ScenTask* task);
    static void DumpTitledTask(const std::string& title, const ScenTask* task);
    static void DumpFormation(const ScenForceFormation* formation);
    static void DumpFormationSubGroup(const ScenFormationSubGroup* subGroup);
    static void DumpForceGroup(const ScenForceGroup* group);
    static void DumpDepot(const ScenDepot& depot);
    static void DumpDumpRecord(const ScenDump* dump);
    static void DumpPlayer(const ScenSide& side, const ScenHumanPlayer* player, const GamePlan* plan);
    static void DumpReinforcements(const ScenSide& side, const ScenReinforcementSchedule* schedule);
    static void DumpWeather();
    static void DumpSideTasks(const ScenSide& side);

    // The texts of the name lists; a code outside its list is "(unknown N)".
    enum NameList {
        kTaskTypeNames, kTaskStatusNames, kMissionPlanStatusNames, kPlanTaskTypeNames, kTaskClassNames,
        kMoveRateNames, kRouteTypeNames, kRateOfFireNames, kFormationTypeNames, kFormationRoleNames,
        kRoutStatusNames, kReactionStatusNames, kWeatherPatternNames, kMoonPhaseNames, kLightTypeNames,
        kWeatherBaseTypeNames, kWeatherStrengthNames, kGroundTypeNames, kWindDirectionNames, kSunStateNames,
    };
    static std::string GetName(NameList list, int code);

    // While on, scheduling and removing events verify the scenario's event list.
    static bool IsEventQueueVerified();
    static void SetEventQueueVerified(bool on);
    static void ToggleEventQueueVerified() { SetEventQueueVerified(!IsEventQueueVerified()); }
};


namespace fpdatadump {

inline std::ofstream& Stream()
{
    static std::ofstream stream;
    return stream;
}

inline std::string& FolderOverride()
{
    static std::string folder;
    return folder;
}

inline const char* const kLineEnd = "<br/>\n";

inline bool& EventQueueVerified()
{
    static bool on = false;
    return on;
}

inline std::string FullText(const ZRDateTime& time)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    ZRCalendar c;
    time.GetCalendar(c);
    char text[64];
    std::snprintf(text, sizeof text, "%02d %s %d %02d:%02d", c.day, kMonths[std::clamp<int>(c.month, 1, 12) - 1],
                  c.year, c.hour, c.minute);
    return text;
}

} // namespace fpdatadump

inline bool FPDataDump::Open(const std::string& path)
{
    std::string name = path;
    std::replace(name.begin(), name.end(), '/', ' ');
    std::replace(name.begin(), name.end(), '"', ' ');
    Close();
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return false;
    // "Dump" and one file name: a name that climbs out of the folder is refused.
    const std::size_t separator = name.find('\\');
    if (separator == std::string::npos || name.compare(0, separator, "Dump") != 0 ||
        !platform::IsSafePathComponent(name.substr(separator + 1)))
        return false;
    std::ofstream& stream = fpdatadump::Stream();
    stream.clear();
    stream.open(GetBaseFolder() + "/" + platform::ToNativePath(name), std::ios::out | std::ios::trunc);
    if (!stream.is_open())
        return false;
    stream << "<html>\n"
           << "Dump as at: " << fpdatadump::FullText(scenario->GetCurrentTime()) << fpdatadump::kLineEnd
           << fpdatadump::kLineEnd << "</html>\n";
    return bool(stream);
}

inline bool FPDataDump::IsEventQueueVerified() { return fpdatadump::EventQueueVerified(); }
inline void FPDataDump::SetEventQueueVerified(bool on) { fpdatadump::EventQueueVerified() = on; }

inline bool FPDataDump::Close()
{
    std::ofstream& stream = fpdatadump::Stream();
    if (!stream.is_open())
        return false;
    stream.flush();
    const bool good = bool(stream);
    stream.close();
    return good && !stream.fail();
}

inline bool FPDataDump::IsOpen() { return fpdatadump::Stream().is_open(); }

inline std::string FPDataDump::GetBaseFolder()
{
    return fpdatadump::FolderOverride().empty() ? platform::ProgramFolder() : fpdatadump::FolderOverride();
}

inline void FPDataDump::SetBaseFolder(const std::string& folder) { fpdatadump::FolderOverride() = folder; }

inline std::string FPDataDump::MakeSafeFileName(const std::string& text)
{
    std::string name = text;
    for (char& c : name)
        if (c == '/' || c == '\\' || c == '"' || c == ':' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    return name;
}

inline std::string FPDataDump::Escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

inline void FPDataDump::DumpErrorReport(const std::string& scenarioName, const std::vector<std::string>& messages)
{
    std::ofstream& stream = fpdatadump::Stream();
    stream << "<h2>" << "Error Report" << "</h2>";
    stream << "Scenario: " << Escape(scenarioName) << fpdatadump::kLineEnd << fpdatadump::kLineEnd;
    stream << "<h4>" << "Error Messages:" << "</h4>";
    for (const std::string& message : messages)
        stream << Escape(message) << "\n" << fpdatadump::kLineEnd;
}

inline bool FPDataDump::WriteErrorReport(const std::string& scenarioName, const std::vector<std::string>& messages)
{
    if (!Open("Dump\\" + MakeSafeFileName(scenarioName) + " Errors.htm"))
        return false;
    DumpErrorReport(scenarioName, messages);
    return Close();
}
