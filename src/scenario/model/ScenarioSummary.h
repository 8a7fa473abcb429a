#pragma once
// The scenario summary kept in a scenario or saved game's meta data under key 1:
// readable without loading any object, so that scenario lists, version checks
// and the search for the map and establishment files need not open the model.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/base/ZRDuration.h"

class CPodBlob;
class CPodDatabase;
class ScenScenario;

struct ProgramVersion {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t build = 0;

    // "%d.%d.%d".
    std::string ToText() const;
    bool operator==(const ProgramVersion& o) const { return major == o.major && minor == o.minor && build == o.build; }
};

// This program's version, and the oldest one whose files it still reads.
extern const ProgramVersion kProgramVersion;
extern const ProgramVersion kOldestReadableVersion;

class ScenarioSummary {
public:
    static constexpr int32_t kMetaDataKey = 1;
    static constexpr int32_t kRecordVersion = 5;
    static constexpr int32_t kSummaryKind = 2;

    void FillFrom(const ScenScenario& scenario);
    // Replaces the database's key 1 blob.
    void Write(CPodDatabase& database) const;
    // False, leaving the record as it was, when there is no blob or it is malformed.
    bool Read(CPodDatabase& database);
    // The blob's bytes alone (the readers of outside bytes share it).
    bool ReadBytes(const uint8_t* data, size_t size);
    std::vector<uint8_t> ToBytes() const;

    // For the game and for the editor: false with the message set when the file
    // is too old or written by a newer program. Build numbers only.
    bool CheckPlayable(std::string& message) const;
    bool CheckLoadable(std::string& message) const;

    ProgramVersion savedByVersion = {4, 1, 235};
    ProgramVersion requiredVersion = {4, 1, 235};
    int32_t summaryKind = kSummaryKind;
    std::string name;
    std::string briefing;
    ZRDuration duration;
    std::string mapName;
    std::string mapFileName;
    std::string estabFileName;
    int32_t hiddenFromList = 0;
    std::vector<std::string> extraTexts;
};
