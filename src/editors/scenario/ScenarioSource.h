#pragma once
// Scenarios written as XML sources: a scenario element with its times and the
// file names of its map and establishment, holding weather regions, computer
// players and sides; a side holds its units (nested by chain of command), its
// commands, side tasks, objectives, entry points, air days and reinforcement
// schedules. The reader builds the scenario's objects in an empty database;
// the summary and saving are the caller's.
#include <memory>
#include <string>

#include "foundation/base/ZRException.h"

class CPodDatabase;
class Map;
class ScenScenario;
namespace platform {
class XmlDocument;
}

// A source the reader refuses: what is wrong and the line it is on (0 when the
// whole document is at fault).
class ScenarioSourceError : public ZRException {
public:
    ScenarioSourceError(const std::string& reason, int line);
    int GetLine() const { return m_line; }

private:
    int m_line;
};

class ScenarioSource {
public:
    // Limits of a source, so that a hostile file cannot ask for unbounded work.
    static constexpr int kMaxUnits = 20000;
    static constexpr int kMaxTasks = 4000;
    static constexpr int kMaxSides = 8;
    static constexpr int kMaxWeatherRegions = 16;
    static constexpr int kMaxCommands = 2000;
    static constexpr int kMaxEntryPoints = 200;
    static constexpr int kMaxReinforcements = 4000;
    static constexpr int kMaxPlayers = 32;
    static constexpr int kMaxDays = 62;
    static constexpr int kMaxUnitDepth = 16;

    // Parses the text (no entities, no DTD, nothing fetched).
    static std::unique_ptr<platform::XmlDocument> Parse(const std::string& text);
    // The map and establishment file names the source names; plain file names
    // only, so that a source cannot reach outside the program's folders.
    static std::string MapFileName(const platform::XmlDocument& document);
    static std::string EstabFileName(const platform::XmlDocument& document);

    // Builds the scenario in the database, which must be empty, with unit types
    // from the establishment database and every point checked against the map.
    // Throws ScenarioSourceError naming the line of the first fault.
    static ScenScenario* Read(const std::string& text, CPodDatabase& database, CPodDatabase& estabDatabase,
                              const Map& map);
    static ScenScenario* Read(const platform::XmlDocument& document, CPodDatabase& database,
                              CPodDatabase& estabDatabase, const Map& map);
};
