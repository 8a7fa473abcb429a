#pragma once
// The bundled demo scaled to a thousand units, for the benchmarks that open or
// play it and the test that holds its results: the demo's source is read,
// every formation below each side's top unit is repeated a little to the side
// of the original until the sides hold a thousand units between them (the
// last repeat only in part), and the result is built against the program
// folder's map and establishment. Its includer defines HALBERD_PROGRAM_DIR
// and HALBERD_DEMO_SOURCE.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ai/scheduling/ScenMissionPlan.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "ai/scheduling/ScenOpPlan.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "editors/scenario/ScenarioSource.h"
#include "estab/ZRFormationType.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "platform/xml.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenarioSummary.h"
#include "scenario/units/ScenRealForce.h"
#include "support/GameOpening.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderForces.h"
#include "support/ScenarioBuilderPlans.h"

namespace scaleddemo {

using platform::XmlNode;

constexpr int kUnits = 1000;
constexpr int32_t kScenarioVersion = 163;
constexpr int kNodeSize = 128;

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<XmlNode> ChildElements(const XmlNode& node, const char* name)
{
    std::vector<XmlNode> out;
    for (const XmlNode& child : node.Children())
        if (child.Type() == platform::XmlNodeType::Element && child.Name() == name)
            out.push_back(child);
    return out;
}

inline int CountUnits(const XmlNode& unit)
{
    int count = 1;
    for (const XmlNode& child : ChildElements(unit, "unit"))
        count += CountUnits(child);
    return count;
}

// Repeats a side's formations below its top unit; units are taken in document
// order (superiors before their subordinates) while the budget lasts.
class SideRepeater {
public:
    SideRepeater(const XmlNode& side, std::map<std::string, XmlNode> reinforcementRows)
        : m_rows(std::move(reinforcementRows))
    {
        const std::vector<XmlNode> tops = ChildElements(side, "unit");
        if (!tops.empty())
            m_top = tops.front();
        for (const XmlNode& formation : ChildElements(m_top, "unit"))
            m_formations.push_back(formation);
        for (const XmlNode& schedule : ChildElements(side, "reinforcement-schedule"))
            m_schedule = schedule;
    }

    // Units below the top unit.
    int CountFormations() const
    {
        int count = 0;
        for (const XmlNode& formation : m_formations)
            count += CountUnits(formation);
        return count;
    }

    void Repeat(int copy, int budget)
    {
        const std::string suffix = " #" + std::to_string(copy);
        // Alternately east and west of the original, a little farther each pair.
        const int shift = (copy % 2 ? 1 : -1) * 100 * ((copy + 1) / 2);
        for (const XmlNode& formation : m_formations)
            Copy(formation, m_top, suffix, shift, budget);
    }

private:
    void Copy(const XmlNode& unit, XmlNode parent, const std::string& suffix, int shift, int& budget)
    {
        if (budget <= 0)
            return;
        --budget;
        XmlNode copy = m_top.OwnerDocument().CreateElement("unit");
        for (const XmlNode& attribute : unit.Attributes()) {
            const std::string name = attribute.Name();
            std::string value = attribute.Text();
            if (name == "id" || name == "name")
                value += suffix;
            else if (name == "x")
                // Repeats that would pass the map's west edge go east instead.
                value = std::to_string(std::stoi(value) + shift >= 0 ? std::stoi(value) + shift
                                                                      : std::stoi(value) - shift);
            copy.SetAttribute(name, value);
        }
        parent.AppendChild(copy);
        const auto row = m_rows.find(unit.Attribute("id").value_or(""));
        if (row != m_rows.end() && m_schedule) {
            XmlNode arrival = m_top.OwnerDocument().CreateElement("reinforcement");
            for (const XmlNode& attribute : row->second.Attributes())
                arrival.SetAttribute(attribute.Name(),
                                     attribute.Name() == "unit" ? attribute.Text() + suffix : attribute.Text());
            m_schedule.AppendChild(arrival);
        }
        for (const XmlNode& child : ChildElements(unit, "unit"))
            Copy(child, copy, suffix, shift, budget);
    }

    XmlNode m_top;
    XmlNode m_schedule;
    std::vector<XmlNode> m_formations;
    std::map<std::string, XmlNode> m_rows;
};

// Builds the demo scaled to the number of units into the file; false when the
// demo's source, map or establishment is missing.
inline bool BuildScaledDemo(const std::string& path, int& copies, int target = kUnits)
{
    scentest::RegisterClasses();
    const std::string programFolder = HALBERD_PROGRAM_DIR;
    const std::string text = ReadText(HALBERD_DEMO_SOURCE);
    if (text.empty())
        return false;
    std::unique_ptr<platform::XmlDocument> document = ScenarioSource::Parse(text);
    std::vector<SideRepeater> sides;
    int units = 0;
    for (const XmlNode& side : document->DocumentElement().SelectNodes("side")) {
        std::map<std::string, XmlNode> rows;
        for (const XmlNode& row : side.SelectNodes("reinforcement-schedule/reinforcement"))
            rows[row.Attribute("unit").value_or("")] = row;
        sides.emplace_back(side, std::move(rows));
        units += 1 + sides.back().CountFormations();
    }
    int below = 0;
    for (const SideRepeater& side : sides)
        below += side.CountFormations();
    if (below == 0)
        return false;
    // Whole repeats while they fit; the last one shared out by the sides' sizes.
    for (int copy = 1; units < target; ++copy) {
        const int wanted = std::min(below, target - units);
        int given = 0;
        for (size_t i = 0; i < sides.size(); ++i) {
            const int share = i + 1 == sides.size() ? wanted - given
                                                    : wanted * sides[i].CountFormations() / below;
            sides[i].Repeat(copy, share);
            given += share;
        }
        units += wanted;
        copies = copy + 1;
    }

    const std::string mapPath = scentest::FindInProgramFolder(programFolder, "Maps",
                                                              ScenarioSource::MapFileName(*document));
    const std::string estabPath = scentest::FindInProgramFolder(programFolder, "Estabs",
                                                                ScenarioSource::EstabFileName(*document));
    CPodDatabase mapDatabase;
    CPodDatabase estabDatabase;
    if (mapPath.empty() || estabPath.empty() || !mapDatabase.Open(mapPath.c_str(), CPodDatabase::kReadOnly) ||
        !estabDatabase.Open(estabPath.c_str(), CPodDatabase::kReadOnly))
        return false;
    CPodClassIterator<Map> maps(mapDatabase);
    if (maps.AtEnd())
        return false;
    CPodDatabase database;
    ScenScenario* scenario = ScenarioSource::Read(*document, database, estabDatabase, *maps.Current());
    ScenarioSummary summary;
    summary.FillFrom(*scenario);
    if (maps.Current()->HasName())
        summary.mapName = maps.Current()->GetName();
    if (!database.Create(path.c_str(), kScenarioVersion, kNodeSize))
        return false;
    summary.Write(database);
    return database.Save() && database.Close();
}

inline ScenRealForce* FindUnit(CPodDatabase& database, const std::string& name)
{
    for (CPodClassIterator<ScenRealForce> it(database); !it.AtEnd(); it.Next())
        if (ScenRealForce* unit = it.Current(); unit && name == unit->GetName())
            return unit;
    return nullptr;
}

inline void Give(scentest::OpenedGame& game, ScenRealForce* unit, int type, const ZRPoint<int32_t>& location,
          int formation)
{
    // The order is a plan task of a Current plan of the unit's own, so that
    // re-planning finds it there.
    if (!unit || !unit->GetOpPlan())
        return;
    const uint32_t start = game.Root().GetStartTime().GetMinutes();
    const uint32_t end = game.Root().GetEndTime().GetMinutes();
    scentest::MissionSetup mission;
    mission.taskType = type;
    mission.location = location;
    mission.startMinute = start;
    mission.endMinute = end;
    ScenMissionPlan* plan = scentest::AddMissionPlan(*unit->GetOpPlan(), mission);
    ScenForceGroup* group = scentest::AddForceGroup(game.Database(), unit);
    ScenTask* task = scentest::AddPlanTask(*plan, type, kPlanTaskUnspecified, start, end, group, kTaskCurrent);
    task->LoadWaypoints({location});
    task->SetMoveRate(1);
    task->SetFormationType(formation);
    unit->SetCurrentTaskRef(task);
    unit->GetPlanScheduling()->StepTask(task, false);
}

// The headless run's orders, given in every repeat of the demo: the 6th
// Battalion in road column over the heavy bridge, a company of the 5th digging
// in beyond it and a field battery shelling the enemy's post.
inline void GiveOrders(scentest::OpenedGame& game, int copies)
{
    using P = ZRPoint<int32_t>;
    const char* const march[] = {"A Coy, 6th Bn", "B Coy, 6th Bn", "C Coy, 6th Bn", "D Coy, 6th Bn",
                                 "6th Battalion HQ"};
    for (int copy = 0; copy < copies; ++copy) {
        const std::string suffix = copy == 0 ? "" : " #" + std::to_string(copy);
        const int shift = copy == 0 ? 0 : (copy % 2 ? 1 : -1) * 100 * ((copy + 1) / 2);
        for (int i = 0; i < int(std::size(march)); ++i)
            Give(game, FindUnit(game.Database(), march[i] + suffix), kTaskMove,
                 P(5990 - 10 * i + shift, 7800 - 150 * i), kFormationRoadColumn);
        Give(game, FindUnit(game.Database(), "A Coy, 5th Bn" + suffix), kTaskDefend, P(6250 + shift, 7900),
             kFormationLine);
        Give(game, FindUnit(game.Database(), "5th Field Battery" + suffix), kTaskBombard, P(5100 + shift, 6400),
             kFormationLine);
    }
}

// The scaled demo built once into a scratch folder of its own, removed with
// it; the program folder is set for the documents that open it.
class ScaledDemoFile {
public:
    ScaledDemoFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "halberd-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_folder = pattern;
        int copies = 0;
        m_ready = !m_folder.empty() && BuildScaledDemo(Path(), copies);
        Win32ScenarioDocument::SetProgramFolder(HALBERD_PROGRAM_DIR);
    }
    ~ScaledDemoFile()
    {
        std::error_code ignored;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ignored);
    }
    ScaledDemoFile(const ScaledDemoFile&) = delete;
    ScaledDemoFile& operator=(const ScaledDemoFile&) = delete;
    bool IsReady() const { return m_ready; }
    std::string Path() const { return m_folder + "/Valmoro1000.hbs"; }

private:
    std::string m_folder;
    bool m_ready = false;
};

} // namespace scaleddemo
