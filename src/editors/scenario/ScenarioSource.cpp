/*
 * Builds a scenario in a database from XML text and throws ScenarioSourceError at the first thing
 * that does not fit. A caller can parse first, ask MapFileName and EstabFileName what to load, and
 * then call Read with the loaded map and establishment. Reader works in passes: side headers,
 * opposing sides, weather regions and players, the units of every side, then the side bodies. Its
 * maps from id to object connect these passes, so the order decides which names can be resolved.
 * Objects enter the database as they are made, so a Read that throws leaves the earlier ones
 * there.
 */
#include "editors/scenario/ScenarioSource.h"

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "editors/XmlSourceAttributes.h"
#include "estab/EstabForce.h"
#include "estab/EstabNation.h"
#include "estab/EstabService.h"
#include "estab/EstabSide.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "platform/xml.h"
#include "scenario/model/ScenComputerPlayer.h"
#include "scenario/model/ScenForceGroup.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/model/ScenSupplyEntryPoint.h"
#include "scenario/model/ScenTask.h"
#include "scenario/model/ScenTaskCodes.h"
#include "scenario/model/ScenVictoryCondition.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenRealForce.h"
#include "scenario/units/ScenUnitHoldings.h"
#include "simulation/ScenAirAvailability.h"
#include "simulation/ScenDailyAirEvent.h"
#include "simulation/ScenReinforcement.h"

ScenarioSourceError::ScenarioSourceError(const std::string& reason, int line)
    : ZRException(line > 0 ? reason + " on line " + std::to_string(line) : reason), m_line(line)
{
}

namespace {

using platform::XmlNode;
using P = ZRPoint<int32_t>;

using Source = XmlSourceAttributes<ScenarioSourceError>;

// A missing attribute counts as "no". Other spellings such as "true", "1" or "Yes" are refused
// rather than taken as false.
bool OptionalFlag(const XmlNode& node, std::string_view name)
{
    std::optional<std::string> value = node.Attribute(name);
    if (!value)
        return false;
    if (*value != "yes" && *value != "no")
        Source::Fail(node, "\"" + std::string(name) + "\" of <" + node.Name() + "> must be \"yes\" or \"no\"");
    return *value == "yes";
}

// A code by its display name among codes 0.. until the list ends.
int NamedCode(const XmlNode& node, std::string_view attribute, const char* (*nameOf)(int), int fallback)
{
    std::optional<std::string> value = node.Attribute(attribute);
    if (!value)
        return fallback;
    // nameOf ends its list with null; the bound of 64 stops the search should it never do so. The
    // comparison is exact, so letter case matters.
    for (int code = 0; code < 64; ++code) {
        const char* name = nameOf(code);
        if (!name)
            break;
        if (*value == name)
            return code;
    }
    // No return follows, so this function, like the checks throughout the reader, relies on Fail
    // throwing.
    Source::Fail(node, "Unknown " + std::string(attribute) + " \"" + *value + "\"");
}

// Gives NamedCode the null it needs to stop at kTaskTypeCount, so GetTaskTypeName is not asked for
// a code past the end.
const char* TaskTypeName(int code) { return code < kTaskTypeCount ? GetTaskTypeName(code) : nullptr; }

// By this rule 1944 and 2000 are leap years, while 1943 and 1900 are not.
bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// "YYYY-MM-DD HH:MM", a real calendar time from 1904 to 2099.
ZRDateTime ParseTime(const XmlNode& node, const std::string& text)
{
    auto field = [&](size_t at, size_t length) { return Source::ParseInt(std::string_view(text).substr(at, length)); };
    // The length is tested first, so the fixed positions exist before they are read. With a wrong
    // shape the five fields stay empty and the test below fails.
    const bool shaped = text.size() == 16 && text[4] == '-' && text[7] == '-' && text[10] == ' ' && text[13] == ':';
    std::optional<int32_t> year, month, day, hour, minute;
    if (shaped) {
        year = field(0, 4);
        month = field(5, 2);
        day = field(8, 2);
        hour = field(11, 2);
        minute = field(14, 2);
    }
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The order of the tests matters: the fields must be present before they are dereferenced, and
    // the month must be 1 to 12 before it indexes kDays. "1944-02-29 06:00" passes because
    // February gets 28 + 1 days; "1943-02-29 06:00" fails.
    if (!year || !month || !day || !hour || !minute || *year < 1904 || *year > 2099 || *month < 1 || *month > 12 ||
        *day < 1 || *day > kDays[*month - 1] + (*month == 2 && IsLeap(*year) ? 1 : 0) || *hour < 0 || *hour > 23 ||
        *minute < 0 || *minute > 59)
        Source::Fail(node, "\"" + text + "\" is not a time \"YYYY-MM-DD HH:MM\"");
    ZRCalendar calendar{};
    calendar.year = int16_t(*year);
    calendar.month = int16_t(*month);
    calendar.day = int16_t(*day);
    calendar.hour = int16_t(*hour);
    calendar.minute = int16_t(*minute);
    return ZRDateTime(calendar);
}

// A file name with no folder part, so that the opening looks only in its own folders.
std::string PlainFileName(const XmlNode& node, std::string_view attribute)
{
    const std::string name = Source::Required(node, attribute);
    // The colon is refused along with the slashes, since "C:name" would name a drive on Windows.
    // "." and ".." hold no slash but are folders, so they need tests of their own.
    if (name.empty() || name.size() > 200 || name == "." || name == ".." ||
        name.find_first_of("/\\:") != std::string::npos)
        Source::Fail(node, "\"" + std::string(attribute) + "\" must be a plain file name, not \"" + name + "\"");
    for (char c : name)
        if (static_cast<unsigned char>(c) < 32)
            Source::Fail(node, "\"" + std::string(attribute) + "\" must be a plain file name");
    return name;
}

template <class T>
T* AddNew(CPodDatabase& database)
{
    // The CPtr holds the object while it is being added. After the return the raw pointer relies
    // on the database to keep the object alive.
    CPtr<T> object(new T());
    database.Add(object.Get());
    return object.Get();
}

// Carries the state of one reading. Ids of units, players and commands are unique over the whole
// scenario, and the counters run over all sides too, so two sides share the limit kMaxUnits
// between them.
class Reader {
public:
    Reader(CPodDatabase& database, CPodDatabase& estab, const Map& map) : db(database), estabDb(estab), map(map) {}

    ScenScenario* Read(const XmlNode& root);

private:
    // The node is kept because a side is visited in several passes. Tasks and entry points are
    // listed by side, so two sides may use the same id for their own.
    struct SideEntry {
        XmlNode node;
        ScenSide* side = nullptr;
        std::map<std::string, ScenTask*> tasks;
        std::map<std::string, ScenSupplyEntryPoint*> entryPoints;
    };

    void CheckNoText(const XmlNode& node);
    std::vector<XmlNode> Elements(const XmlNode& node);
    std::string Id(const XmlNode& node);
    P Point(const XmlNode& node);
    ZRDateTime Time(const XmlNode& node, std::string_view attribute);
    ZRDateTime OptionalTime(const XmlNode& node, std::string_view attribute, const ZRDateTime& fallback);
    void Count(const XmlNode& node, int& counter, int limit, const char* what);

    void ReadWeatherRegion(const XmlNode& node);
    void ReadSideHeader(const XmlNode& node);
    void ReadSideUnits(SideEntry& entry);
    void ReadSideBody(SideEntry& entry);
    ScenRealForce* ReadUnit(const XmlNode& node, ScenSide& side, ScenRealForce* superior, int depth);
    void ReadCommand(const XmlNode& node, ScenSide& side);
    void ReadTask(const XmlNode& node, SideEntry& entry);
    void ReadObjective(const XmlNode& node, SideEntry& entry);
    void ReadEntryPoint(const XmlNode& node, SideEntry& entry);
    void ReadAirDay(const XmlNode& node, ScenSide& side);
    void ReadSchedule(const XmlNode& node, SideEntry& entry, bool& currentChosen);
    ScenRealForce* FindUnit(const XmlNode& node, std::string_view attribute, const ScenSide& side);

    CPodDatabase& db;
    CPodDatabase& estabDb;
    const Map& map;
    // Null until Read makes the scenario; Time skips its span check while it is null.
    ScenScenario* scenario = nullptr;
    // Taken from the scenario's start and end in Read. It sizes the weather and air days, and
    // bounds the day numbers in the source.
    int days = 0;
    std::map<std::string, SideEntry> sides;
    // The map sorts sides by id, so this list keeps the order of the document for the later
    // passes.
    std::vector<std::string> sideOrder;
    std::map<std::string, ScenRealForce*> units;
    std::map<std::string, ScenComputerPlayer*> players;
    std::map<std::string, ScenCommand*> commands;
    int unitCount = 0, taskCount = 0, commandCount = 0, entryPointCount = 0, reinforcementCount = 0;
};

// White space between elements passes, and so do comments, since just Text and CData nodes are
// looked at.
void Reader::CheckNoText(const XmlNode& node)
{
    if (node.Type() == platform::XmlNodeType::Text || node.Type() == platform::XmlNodeType::CData)
        for (char c : node.Text())
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
                Source::Fail(node, "Text outside an element");
}

// Returns the direct child elements in document order. Stray text between them fails here, so a
// caller gets that check by using this instead of Children().
std::vector<XmlNode> Reader::Elements(const XmlNode& node)
{
    std::vector<XmlNode> out;
    for (const XmlNode& child : node.Children()) {
        if (child.Type() == platform::XmlNodeType::Element)
            out.push_back(child);
        else
            CheckNoText(child);
    }
    return out;
}

// The length is counted in bytes. Whether the id is already taken is left to the caller, as each
// kind of object has its own map.
std::string Reader::Id(const XmlNode& node)
{
    const std::string id = Source::Required(node, "id");
    if (id.empty() || id.size() > 64)
        Source::Fail(node, "An \"id\" must have 1 to 64 characters");
    return id;
}

P Reader::Point(const XmlNode& node)
{
    // Any 32-bit numbers are let through here, because the real limit is the map, which is asked
    // next.
    const P point(Source::RequiredInt(node, "x", INT32_MIN, INT32_MAX),
                  Source::RequiredInt(node, "y", INT32_MIN, INT32_MAX));
    if (!map.Contains(point))
        Source::Fail(node, "The point " + std::to_string(point.GetX()) + "," + std::to_string(point.GetY()) +
                               " lies off the map");
    return point;
}

ZRDateTime Reader::Time(const XmlNode& node, std::string_view attribute)
{
    const ZRDateTime time = ParseTime(node, Source::Required(node, attribute));
    // Both ends of the span are allowed. The scenario's own start and end go through ParseTime
    // directly, as there is no span yet to hold them against.
    if (scenario && (time < scenario->GetStartTime() || time > scenario->GetEndTime()))
        Source::Fail(node,
                     "\"" + std::string(attribute) + "\" of <" + node.Name() + "> lies outside the scenario's span");
    return time;
}

ZRDateTime Reader::OptionalTime(const XmlNode& node, std::string_view attribute, const ZRDateTime& fallback)
{
    // The fallback is returned as it is, without the span check; callers pass a time that Time has
    // already checked.
    return node.Attribute(attribute) ? Time(node, attribute) : fallback;
}

void Reader::Count(const XmlNode& node, int& counter, int limit, const char* what)
{
    // The limit itself is allowed: with a limit of 2 the second item passes and the third fails.
    // Callers count before they make the object.
    if (++counter > limit)
        Source::Fail(node, std::string("A scenario may hold at most ") + std::to_string(limit) + " " + what);
}

ScenScenario* Reader::Read(const XmlNode& root)
{
    if (!root || root.Name() != "scenario")
        throw ScenarioSourceError("The scenario source must have <scenario> as its root element",
                                  root ? root.Line() : 0);
    Source::CheckAttributes(root, {"name", "map", "estab", "start", "end", "weather-mode", "hidden"});
    // A database takes one scenario. This is tested before anything is added, so a refused
    // database is left as it was.
    CPodClassIterator<ScenScenario> existing(db);
    if (!existing.AtEnd())
        throw ScenarioSourceError("The database already holds a scenario", 0);
    scenario = new ScenScenario();
    db.Add(scenario);
    scenario->SetName(Source::Required(root, "name"));
    scenario->SetMapFileName(PlainFileName(root, "map"));
    scenario->SetEstabFileName(PlainFileName(root, "estab"));
    const ZRDateTime start = ParseTime(root, Source::Required(root, "start"));
    const ZRDateTime end = ParseTime(root, Source::Required(root, "end"));
    // Equal times fail too, so the span is never empty.
    if (end <= start)
        Source::Fail(root, "The scenario must end after it starts");
    // From here on Time checks against these values, and GetDayCount below works from them, so
    // both must be set first.
    scenario->SetStartTime(start);
    scenario->SetEndTime(end);
    scenario->SetCurrentTime(start);
    days = scenario->GetDayCount();
    if (days > ScenarioSource::kMaxDays)
        Source::Fail(root, "A scenario may span at most " + std::to_string(ScenarioSource::kMaxDays) + " days");
    // With no weather-mode given, the new scenario's own default is written back.
    scenario->SetWeatherMode(NamedCode(root, "weather-mode", GetWeatherModeName, scenario->GetWeatherMode()));
    scenario->SetHiddenFromList(OptionalFlag(root, "hidden"));

    int regions = 0, playerCount = 0, sideCount = 0;
    const std::vector<XmlNode> children = Elements(root);
    // Sides first, so that every unit made later gets its intelligence copy on
    // the opposing side; then the rest in document order.
    for (const XmlNode& node : children)
        if (node.Name() == "side") {
            Count(node, sideCount, ScenarioSource::kMaxSides, "sides");
            ReadSideHeader(node);
        }
    // Runs after all headers, so a side may name one that comes later in the document. The second
    // test stops a side from opposing itself.
    for (const std::string& id : sideOrder) {
        SideEntry& entry = sides[id];
        const std::string opposing = Source::Required(entry.node, "opposing");
        auto other = sides.find(opposing);
        if (other == sides.end() || other->first == id)
            Source::Fail(entry.node, "The opposing side \"" + opposing + "\" is not another side of the scenario");
        entry.side->SetOpposingSide(other->second.side);
    }
    for (const XmlNode& node : children) {
        const std::string element = node.Name();
        if (element == "briefing") {
            Source::CheckAttributes(node, {});
            scenario->SetBriefing(node.Text());
        } else if (element == "weather-region") {
            Count(node, regions, ScenarioSource::kMaxWeatherRegions, "weather regions");
            ReadWeatherRegion(node);
        } else if (element == "computer-player") {
            Count(node, playerCount, ScenarioSource::kMaxPlayers, "players");
            Source::CheckAttributes(node, {"id", "name"});
            const std::string id = Id(node);
            if (players.count(id))
                Source::Fail(node, "A second player \"" + id + "\"");
            ScenComputerPlayer* player = AddNew<ScenComputerPlayer>(db);
            player->SetName(Source::Required(node, "name"));
            // Players are made before any side body is read, so a command can name a player that
            // stands after its side in the document.
            players[id] = player;
        } else if (element != "side") {
            Source::Fail(node, "Unknown element <" + element + ">");
        }
    }
    // The first region read becomes the default, so this is null just when there was no region at
    // all.
    if (!scenario->GetDefaultWeatherRegion())
        Source::Fail(root, "A scenario needs at least one <weather-region>");
    if (sideOrder.empty())
        Source::Fail(root, "A scenario needs its <side> elements");
    // Every side's units before any reference to a unit.
    for (const std::string& id : sideOrder)
        ReadSideUnits(sides[id]);
    for (const std::string& id : sideOrder)
        ReadSideBody(sides[id]);
    return scenario;
}

void Reader::ReadWeatherRegion(const XmlNode& node)
{
    Source::CheckAttributes(node, {"name", "default"});
    auto* region = AddNew<ScenWeatherRegion>(db);
    region->SetName(Source::Required(node, "name"));
    // The days must exist before the <day> elements below index them. Days that the source leaves
    // out keep the values they get here.
    region->SetDayCount(days);
    scenario->AddWeatherRegion(region);
    // The first region is the default until a later one says default="yes"; if several say so, the
    // last one wins.
    if (!scenario->GetDefaultWeatherRegion() || OptionalFlag(node, "default"))
        scenario->SetDefaultWeatherRegion(region);
    std::vector<bool> seen(size_t(days), false);
    for (const XmlNode& child : Elements(node)) {
        if (child.Name() != "day")
            Source::Fail(child, "Unknown element <" + child.Name() + "> in <weather-region>");
        Source::CheckAttributes(child, {"number", "pattern", "sunrise", "sunset", "min-temperature", "max-temperature",
                                        "ground", "moon-phase"});
        // Day numbers in the source start at 1 and the arrays at 0, so day 3 is element 2.
        // RequiredInt has already kept the number within 1 to days.
        const int number = Source::RequiredInt(child, "number", 1, days);
        if (seen[size_t(number - 1)])
            Source::Fail(child, "Day " + std::to_string(number) + " is designed twice");
        seen[size_t(number - 1)] = true;
        ScenDailyWeather* day = &region->GetDays()[size_t(number - 1)];
        day->SetPattern(NamedCode(child, "pattern", GetWeatherPatternName, day->GetPattern()));
        // An hour that is not given is taken from the day as it stands, so a sunrise given alone
        // must still come before the sunset already there. The temperatures work the same way.
        const int sunrise = Source::OptionalInt(child, "sunrise", 0, 23, day->GetSunriseHour());
        const int sunset = Source::OptionalInt(child, "sunset", 0, 23, day->GetSunsetHour());
        if (sunset <= sunrise)
            Source::Fail(child, "The sun must set after it rises");
        day->SetSunriseHour(sunrise);
        day->SetSunsetHour(sunset);
        const int low = Source::OptionalInt(child, "min-temperature", -60, 60, day->GetMinTemperature());
        const int high = Source::OptionalInt(child, "max-temperature", -60, 60, day->GetMaxTemperature());
        if (high < low)
            Source::Fail(child, "The highest temperature is below the lowest");
        day->SetMinTemperature(low);
        day->SetMaxTemperature(high);
        day->SetGroundType(NamedCode(child, "ground", GetGroundTypeName, day->GetGroundType()));
        day->SetMoonPhase(NamedCode(child, "moon-phase", GetMoonPhaseName, day->GetMoonPhase()));
        // Comes last, when the hours, ground and moon phase have their final values.
        day->RecomputeSunAndLight();
    }
}

// Makes the side and what the later passes need, but reads none of its child elements and leaves
// the opposing side to Read, since that side may not exist yet.
void Reader::ReadSideHeader(const XmlNode& node)
{
    Source::CheckAttributes(node, {"id", "estab-side", "opposing", "supply-level", "commander", "title",
                                   "kill-points", "kill-target", "full-victory-points"});
    const std::string id = Id(node);
    if (sides.count(id))
        Source::Fail(node, "A second side \"" + id + "\"");
    const int32_t estabId = Source::RequiredInt(node, "estab-side", 0, INT32_MAX);
    // The cast gives null both for a missing object and for one of another class, so one test
    // covers the two.
    auto* estabSide = dynamic_cast<EstabSide*>(estabDb.GetObject(PodClassNo::EstabSide, estabId));
    if (!estabSide)
        Source::Fail(node, "The establishment has no side " + std::to_string(estabId));
    ScenSide* side = AddNew<ScenSide>(db);
    side->SetEstabSide(estabSide);
    side->SetWholeSideForceGroup(AddNew<ScenForceGroup>(db));
    side->SetOnMapForceGroup(AddNew<ScenForceGroup>(db));
    scenario->AddSide(side);
    // The position is the code: normal 0, more 1, less 2. Without the attribute the side keeps the
    // level it was made with.
    static const char* const kLevels[] = {"normal", "more", "less"};
    if (std::optional<std::string> level = node.Attribute("supply-level")) {
        int code = -1;
        for (int i = 0; i < 3; ++i)
            if (*level == kLevels[i])
                code = i;
        if (code < 0)
            Source::Fail(node, "Unknown supply-level \"" + *level + "\"");
        side->SetSupplyLevel(code);
    }
    if (std::optional<std::string> commander = node.Attribute("commander"))
        side->SetCommanderName(*commander);
    if (std::optional<std::string> title = node.Attribute("title"))
        side->SetCommanderTitle(*title);
    side->SetKillPoints(Source::OptionalInt(node, "kill-points", 0, 1000000, 0));
    // The editor's "% of enemy to kill:".
    side->SetKillTargetFraction(CPodFloat(Source::OptionalInt(node, "kill-target", 1, 100, 100)) / CPodFloat(100));
    side->SetFullVictoryPoints(Source::OptionalInt(node, "full-victory-points", 0, 10000000, 0));
    // Gives the side an air entry for each day, which ReadAirDay later indexes by day number.
    side->SetAirAvailabilityDays(days);
    // Each side's air days open with this event, a minute before the start.
    CPtr<ScenDailyAirEvent> airDay(new ScenDailyAirEvent());
    db.Add(airDay.Get());
    airDay->SetSide(side);
    airDay->SetDay(1);
    // For a start at 06:00 this is 05:59. It lies before the span, so it is worked out here and
    // not passed through Time.
    airDay->SetTime(scenario->GetStartTime() - ZRDuration(1));
    scenario->ScheduleEvent(airDay.Get());
    // The entry is made last, when the header has passed its checks. The map and sideOrder must be
    // filled together, because the later passes look up each listed id.
    SideEntry& entry = sides[id];
    entry.node = node;
    entry.side = side;
    sideOrder.push_back(id);
}

// Together with the check in ReadUnit this gives a side exactly one top unit: none fails here, and
// a second one fails there. Other child elements are left for ReadSideBody.
void Reader::ReadSideUnits(SideEntry& entry)
{
    for (const XmlNode& node : Elements(entry.node))
        if (node.Name() == "unit")
            ReadUnit(node, *entry.side, nullptr, 1);
    if (!entry.side->GetTopForce())
        Source::Fail(entry.node, "A side needs at least one <unit>");
}

void Reader::ReadSideBody(SideEntry& entry)
{
    ScenSide& side = *entry.side;
    const std::vector<XmlNode> children = Elements(entry.node);
    // Entry points first (schedules name them), then the rest in order.
    for (const XmlNode& node : children)
        if (node.Name() == "entry-point")
            ReadEntryPoint(node, entry);
    // Belongs to this side alone and is handed to each ReadSchedule call, so that a second
    // schedule marked current can be told from the first.
    bool currentChosen = false;
    // Document order counts here: a command must follow its superior, and an objective must follow
    // its task. Units and entry points are already known, so these may stand anywhere in the side.
    for (const XmlNode& node : children) {
        const std::string element = node.Name();
        if (element == "unit" || element == "entry-point")
            continue;
        if (element == "briefing") {
            Source::CheckAttributes(node, {});
            side.SetBriefing(node.Text());
        } else if (element == "command") {
            ReadCommand(node, side);
        } else if (element == "task") {
            ReadTask(node, entry);
        } else if (element == "objective") {
            ReadObjective(node, entry);
        } else if (element == "air") {
            ReadAirDay(node, side);
        } else if (element == "reinforcement-schedule") {
            ReadSchedule(node, entry, currentChosen);
        } else {
            Source::Fail(node, "Unknown element <" + element + "> in <side>");
        }
    }
    side.SyncDailySupplyPriorities(days);
    // As the editor does when its victory conditions are confirmed: the game never sums them.
    side.ComputeObjectivePointsMaximum();
}

// Makes one unit and then, by calling itself, the units nested in it. The top unit has a null
// superior and depth 1. All attributes except the name are checked before the object is made.
ScenRealForce* Reader::ReadUnit(const XmlNode& node, ScenSide& side, ScenRealForce* superior, int depth)
{
    // Tested before anything else, so the depth of the recursion is bounded whatever the source
    // holds.
    if (depth > ScenarioSource::kMaxUnitDepth)
        Source::Fail(node, "Units may nest at most " + std::to_string(ScenarioSource::kMaxUnitDepth) + " deep");
    Count(node, unitCount, ScenarioSource::kMaxUnits, "units");
    Source::CheckAttributes(node, {"id", "type", "name", "x", "y", "status"});
    const std::string id = Id(node);
    if (units.count(id))
        Source::Fail(node, "A second unit \"" + id + "\"");
    const int32_t typeId = Source::RequiredInt(node, "type", 0, INT32_MAX);
    auto* type = dynamic_cast<EstabForce*>(estabDb.GetObject(PodClassNo::EstabForce, typeId));
    if (!type)
        Source::Fail(node, "Unknown unit type " + std::to_string(typeId));
    const EstabService* service = type->GetService();
    const EstabNation* nation = service ? service->GetNation() : nullptr;
    // The type must lead through its service and nation to the same establishment side as this
    // one. A type without a service or nation fails as well.
    if (!nation || nation->GetSide() != side.GetEstabSide())
        Source::Fail(node, "The unit type " + std::to_string(typeId) + " is not of the side's establishment");
    const P location = Point(node);
    static const char* const kStatuses[] = {"on-map", "reinforcement", "inactive"};
    // Pairs by index with kStatuses, so "reinforcement" gives 2, the value that ReadSchedule asks
    // for. A missing status means 0, on the map.
    static const int kStatusCodes[] = {0, 2, 4};
    int status = 0;
    if (std::optional<std::string> text = node.Attribute("status")) {
        status = -1;
        for (int i = 0; i < 3; ++i)
            if (*text == kStatuses[i])
                status = kStatusCodes[i];
        if (status < 0)
            Source::Fail(node, "Unknown unit status \"" + *text + "\"");
    }
    // Without a superior this is a top unit, and the side may have just one.
    if (!superior && side.GetTopForce())
        Source::Fail(node, "A side has one top unit; nest the others inside it");

    CPtr<ScenRealForce> unit(new ScenRealForce());
    unit->SetEstab(type);
    // Here the unit gets its place in the side's tree. The raw pointers kept in units and handed
    // to the nested calls rely on it outliving the local CPtr.
    if (superior)
        unit->InitialiseUnder(superior);
    else
        unit->InitialiseAtTop(&side);
    unit->SetName(Source::Required(node, "name").c_str());
    unit->SetStatus(status);
    unit->SetLocation(location);
    // At full establishment, as the editor places a new unit.
    unit->SetPersonnel(type->GetPersonnel());
    for (auto it = type->GetUnitEquipmentIterator(); !it.AtEnd(); it.Next())
        unit->AddEquipmentHolding(ScenUnitEquipment(it.Current().GetEquipment(), it.Current().GetQuantity()));
    for (auto it = type->GetUnitAmmoIterator(); !it.AtEnd(); it.Next())
        unit->AddAmmoHolding(ScenUnitAmmo(it.Current().GetAmmo(), it.Current().GetQuantity()));
    unit->SetBasicsQuantity(type->GetBasicsQuantity());
    unit->SetFuelQuantity(type->GetFuelQuantity());
    unit->SetBasicsLevel(CPodFloat(1.0));
    unit->SetFuelLevel(CPodFloat(1.0));
    // Recounts after the personnel, equipment, ammunition and supplies are all in place, so that
    // no holding is missed.
    unit->RecountHoldings();
    // Entered before the children are read, so a nested unit that repeats this id is caught.
    units[id] = unit.Get();
    for (const XmlNode& child : Elements(node)) {
        if (child.Name() != "unit")
            Source::Fail(child, "Unknown element <" + child.Name() + "> in <unit>");
        ReadUnit(child, side, unit.Get(), depth + 1);
    }
    return unit.Get();
}

ScenRealForce* Reader::FindUnit(const XmlNode& node, std::string_view attribute, const ScenSide& side)
{
    const std::string id = Source::Required(node, attribute);
    auto it = units.find(id);
    if (it == units.end())
        Source::Fail(node, "No unit \"" + id + "\"");
    // The map holds the units of all sides, so an id that exists may still belong to the other
    // side and must be refused.
    if (it->second->GetSide() != &side)
        Source::Fail(node, "The unit \"" + id + "\" is not of this side");
    return it->second;
}

void Reader::ReadCommand(const XmlNode& node, ScenSide& side)
{
    Count(node, commandCount, ScenarioSource::kMaxCommands, "commands");
    Source::CheckAttributes(node, {"id", "hq", "player", "superior"});
    const std::string id = Id(node);
    if (commands.count(id))
        Source::Fail(node, "A second command \"" + id + "\"");
    ScenRealForce* hq = FindUnit(node, "hq", side);
    // A unit that merely belongs to a command may still be given one of its own; what is refused
    // is an HQ that already heads one.
    if (hq->GetCommand() && hq->GetCommand()->GetHQUnit() == hq)
        Source::Fail(node, "The unit already heads a command");
    ScenComputerPlayer* player = nullptr;
    if (std::optional<std::string> playerId = node.Attribute("player")) {
        auto it = players.find(*playerId);
        if (it == players.end())
            Source::Fail(node, "No player \"" + *playerId + "\"");
        player = it->second;
    }
    ScenCommand* superior = nullptr;
    if (std::optional<std::string> superiorId = node.Attribute("superior")) {
        // The superior must already be in the map. As a command enters it at the very end of this
        // method, no command can be its own superior and no circle can arise.
        auto it = commands.find(*superiorId);
        if (it == commands.end())
            Source::Fail(node, "No earlier command \"" + *superiorId + "\"");
        if (it->second->GetSide() != &side)
            Source::Fail(node, "The command \"" + *superiorId + "\" is not of this side");
        superior = it->second;
    }
    auto* command = AddNew<ScenCommand>(db);
    command->SetHQUnit(hq);
    command->SetSide(&side);
    scenario->AddCommand(command);
    if (player) {
        // A player plays at most one command; a second <command> that names the same player fails.
        if (player->GetCommand())
            Source::Fail(node, "The player \"" + *node.Attribute("player") + "\" already plays a command");
        player->SetCommand(command);
    }
    // The link is set at both ends, so that the tree can be walked up and down.
    if (superior) {
        command->SetSuperiorCommand(superior);
        superior->AddSubordinateCommand(command);
    }
    commands[id] = command;
}

void Reader::ReadTask(const XmlNode& node, SideEntry& entry)
{
    Count(node, taskCount, ScenarioSource::kMaxTasks, "tasks");
    Source::CheckAttributes(node, {"id", "type", "x", "y", "unit", "start", "objective", "end", "frontage", "depth"});
    const std::string id = Id(node);
    if (entry.tasks.count(id))
        Source::Fail(node, "A second task \"" + id + "\"");
    // NamedCode returns its fallback when the attribute is missing, which would quietly make this
    // a task of type 0, so its presence is checked first.
    if (!node.Attribute("type"))
        Source::Fail(node, "<task> needs the attribute \"type\"");
    const int type = NamedCode(node, "type", TaskTypeName, 0);
    const P location = Point(node);
    ScenRealForce* root = node.Attribute("unit") ? FindUnit(node, "unit", *entry.side) : nullptr;
    const ZRDateTime start = Time(node, "start");
    const ZRDateTime end = Time(node, "end");
    // With no objective time the end is used, and the test below then just asks that the end is
    // not before the start. Equal times pass.
    const ZRDateTime objective = OptionalTime(node, "objective", end);
    if (objective < start || end < objective)
        Source::Fail(node, "A task's times must run start, objective, end");
    CPodDatabase& database = db;
    ScenTask* task = ScenTask::Create(database);
    // The task gets its force group even when no unit is named; the group then has no root force.
    ScenForceGroup* group = AddNew<ScenForceGroup>(database);
    if (root)
        group->SetRootForce(root);
    task->SetForceGroup(group);
    task->SetTaskClass(kTaskClassSide);
    task->SetType(type);
    task->LoadWaypoints({location});
    task->SetStartTime(start);
    task->SetObjectiveTime(objective);
    task->SetEndTime(end);
    // A missing frontage or depth leaves the value the task was made with, while one that is given
    // must lie within 50 to 20000.
    if (node.Attribute("frontage"))
        task->SetFrontage(Source::RequiredInt(node, "frontage", 50, 20000));
    if (node.Attribute("depth"))
        task->SetDepth(Source::RequiredInt(node, "depth", 50, 20000));
    entry.side->AddSideTask(task);
    entry.tasks[id] = task;
}

void Reader::ReadObjective(const XmlNode& node, SideEntry& entry)
{
    Source::CheckAttributes(node, {"task", "completion-points", "occupation-points", "link-group", "exit-personnel",
                                   "exit-armour", "exit-bombard", "auto-end"});
    const std::string taskId = Source::Required(node, "task");
    // Just this side's tasks are searched, and just those read so far, so an objective must stand
    // after its task.
    auto it = entry.tasks.find(taskId);
    if (it == entry.tasks.end())
        Source::Fail(node, "No task \"" + taskId + "\" of this side before the objective");
    auto* condition = AddNew<ScenVictoryCondition>(db);
    condition->SetTask(it->second);
    condition->SetCompletionPoints(Source::OptionalInt(node, "completion-points", 0, 100000, 0));
    condition->SetOccupationPoints(Source::OptionalInt(node, "occupation-points", 0, 100000, 0));
    const int32_t link = Source::OptionalInt(node, "link-group", 0, 100, 0);
    condition->SetLinkGroup(link);
    // Group 0 means not linked; any group from 1 to 100 sets the flag as well.
    condition->SetLinked(link != 0);
    condition->SetExitPersonnelTarget(Source::OptionalInt(node, "exit-personnel", 0, 1000000, 0));
    condition->SetExitArmourTarget(Source::OptionalInt(node, "exit-armour", 0, 100000, 0));
    condition->SetExitBombardTarget(Source::OptionalInt(node, "exit-bombard", 0, 100000, 0));
    condition->SetAutoEnd(OptionalFlag(node, "auto-end"));
    entry.side->AddVictoryCondition(condition);
}

void Reader::ReadEntryPoint(const XmlNode& node, SideEntry& entry)
{
    Count(node, entryPointCount, ScenarioSource::kMaxEntryPoints, "entry points");
    Source::CheckAttributes(node, {"id", "name", "x", "y"});
    const std::string id = Id(node);
    if (entry.entryPoints.count(id))
        Source::Fail(node, "A second entry point \"" + id + "\"");
    ScenSide& side = *entry.side;
    auto* entryPoint = AddNew<ScenSupplyEntryPoint>(db);
    entryPoint->SetName(Source::Required(node, "name"));
    entryPoint->SetSide(&side);
    entryPoint->SetLocation(Point(node));
    // The entry point goes into two separate lists of the side. The priorities are synchronised
    // after that, when it has its side and location.
    side.AddEntryPoint(entryPoint);
    side.AddSupplyEntryPoint(entryPoint);
    entryPoint->SyncDailyPriorities();
    entry.entryPoints[id] = entryPoint;
}

// Sets one strike type of one day. A second <air> element for the same pair overwrites both
// counts, and a count that it leaves out becomes 0.
void Reader::ReadAirDay(const XmlNode& node, ScenSide& side)
{
    Source::CheckAttributes(node, {"day", "strike-type", "arriving-flights", "available-flights"});
    const int day = Source::RequiredInt(node, "day", 1, days);
    const int strikeType = Source::OptionalInt(node, "strike-type", 0, ScenAirAvailability::kStrikeTypes - 1, 0);
    ScenAirAvailability::Block& block = side.GetAirAvailability()[size_t(day - 1)].GetBlock(strikeType);
    block.arrivingFlights = Source::OptionalInt(node, "arriving-flights", 0, 1000, 0);
    block.availableFlights = Source::OptionalInt(node, "available-flights", 0, 1000, 0);
    // The block was written through a reference, past any setter of the side, so the change has to
    // be reported by hand.
    side.SetChanged();
}

void Reader::ReadSchedule(const XmlNode& node, SideEntry& entry, bool& currentChosen)
{
    Source::CheckAttributes(node, {"name", "favour", "current", "entry-points"});
    ScenSide& side = *entry.side;
    CPtr<ScenReinforcementSchedule> schedule(new ScenReinforcementSchedule());
    db.Add(schedule.Get());
    schedule->SetName(Source::Required(node, "name").c_str());
    schedule->SetFavour(Source::OptionalInt(node, "favour", 0, 2, 0));
    side.AddReinforcementSchedule(schedule.Get());
    // The schedule uses the listed entry points, or every one of the side.
    if (std::optional<std::string> list = node.Attribute("entry-points")) {
        // Splits the list at blanks. For "a b" the first round takes "a" and moves to 2, the
        // second takes "b" and moves to 4, past the length of 3, which ends the loop. Doubled
        // blanks give empty pieces that are skipped. An empty list gives a schedule with no entry
        // points, unlike a missing one, which gives all.
        size_t at = 0;
        while (at <= list->size()) {
            size_t end = list->find(' ', at);
            if (end == std::string::npos)
                end = list->size();
            const std::string id = list->substr(at, end - at);
            if (!id.empty()) {
                auto it = entry.entryPoints.find(id);
                if (it == entry.entryPoints.end())
                    Source::Fail(node, "No entry point \"" + id + "\"");
                schedule->AddEntryPoint(it->second);
            }
            at = end + 1;
        }
    } else {
        for (auto& [id, entryPoint] : entry.entryPoints)
            schedule->AddEntryPoint(entryPoint);
    }
    // The first schedule is made current for the time being, and one marked current replaces it.
    // With A unmarked, B marked and C unmarked, A is set, B takes over and sets currentChosen, and
    // C changes nothing. A second marked one fails.
    if (OptionalFlag(node, "current") || (!currentChosen && !side.GetReinforcementSchedule())) {
        if (OptionalFlag(node, "current") && currentChosen)
            Source::Fail(node, "A side has one current schedule");
        side.SetReinforcementSchedule(schedule.Get());
        currentChosen = currentChosen || OptionalFlag(node, "current");
    }
    for (const XmlNode& child : Elements(node)) {
        if (child.Name() != "reinforcement")
            Source::Fail(child, "Unknown element <" + child.Name() + "> in <reinforcement-schedule>");
        Count(child, reinforcementCount, ScenarioSource::kMaxReinforcements, "reinforcements");
        Source::CheckAttributes(child, {"unit", "x", "y", "earliest", "latest", "arrival"});
        ScenRealForce* unit = FindUnit(child, "unit", side);
        // Status 2 is what ReadUnit stores for "reinforcement"; units on the map or inactive
        // cannot be scheduled.
        if (unit->GetStatus() != 2)
            Source::Fail(child, "The unit \"" + *child.Attribute("unit") + "\" is not a reinforcement");
        const ZRDateTime earliest = Time(child, "earliest");
        // With no latest time the arrival has a single moment, the earliest one.
        const ZRDateTime latest = OptionalTime(child, "latest", earliest);
        if (latest < earliest)
            Source::Fail(child, "A reinforcement's latest time is before its earliest");
        auto* reinforcement = AddNew<ScenReinforcement>(db);
        reinforcement->SetForce(unit);
        // If either x or y is given, Point asks for both and checks them against the map. With
        // neither, the unit arrives at its own location.
        reinforcement->SetLocation(child.Attribute("x") || child.Attribute("y") ? Point(child) : unit->GetLocation());
        reinforcement->SetArrivalType(Source::OptionalInt(child, "arrival", 0, ScenReinforcement::kNoShow, 0));
        reinforcement->SetEarliestTime(earliest);
        reinforcement->SetLatestTime(latest);
        schedule->AddReinforcement(reinforcement);
    }
}

} // namespace

// Turns the XML library's errors into ScenarioSourceError, so a caller has one kind to catch.
std::unique_ptr<platform::XmlDocument> ScenarioSource::Parse(const std::string& text)
{
    platform::XmlParseLimits limits;
    // Entities can swell a short text to a huge one when they are expanded, and the format has no
    // need of them.
    limits.refuseEntities = true;
    // The element with the most attributes here is <task> with 10, so 16 leaves room; raise it if
    // an element should ever take more.
    limits.maxAttributes = 16;
    try {
        return platform::XmlDocument::Parse(text, limits);
    } catch (const platform::XmlParseError& e) {
        // This handler keeps the parser's line number; the one below has none to give and passes
        // 0, which leaves the line out of the message.
        throw ScenarioSourceError("Cannot read the scenario source: " + e.Reason(), e.Line());
    } catch (const platform::XmlError& e) {
        throw ScenarioSourceError(std::string("Cannot read the scenario source: ") + e.what(), 0);
    }
}

// Can be called before any map is loaded, so it checks the root element for itself and does not
// count on Read having done so.
std::string ScenarioSource::MapFileName(const platform::XmlDocument& document)
{
    const XmlNode root = document.DocumentElement();
    if (!root || root.Name() != "scenario")
        throw ScenarioSourceError("The scenario source must have <scenario> as its root element",
                                  root ? root.Line() : 0);
    return PlainFileName(root, "map");
}

std::string ScenarioSource::EstabFileName(const platform::XmlDocument& document)
{
    const XmlNode root = document.DocumentElement();
    if (!root || root.Name() != "scenario")
        throw ScenarioSourceError("The scenario source must have <scenario> as its root element",
                                  root ? root.Line() : 0);
    return PlainFileName(root, "estab");
}

ScenScenario* ScenarioSource::Read(const std::string& text, CPodDatabase& database, CPodDatabase& estabDatabase,
                                   const Map& map)
{
    // The parsed document is a temporary that lives until this whole statement ends, so the nodes
    // the reader keeps stay valid throughout the call.
    return Read(*Parse(text), database, estabDatabase, map);
}

ScenScenario* ScenarioSource::Read(const platform::XmlDocument& document, CPodDatabase& database,
                                   CPodDatabase& estabDatabase, const Map& map)
{
    // A fresh Reader for each call, because its counters and id maps must start empty. It keeps
    // references to the databases and the map, which need to live just until Read returns.
    Reader reader(database, estabDatabase, map);
    return reader.Read(document.DocumentElement());
}
