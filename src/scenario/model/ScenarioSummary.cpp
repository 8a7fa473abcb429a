/*
 * Turns a scenario's headline data into a compact byte record and back. For saving, FillFrom
 * copies the fields, ToBytes lays them out in a fixed order and Write stores them as a blob. For
 * loading, Read fetches the blob and ReadBytes parses it, filling in defaults for fields that
 * older record versions lack. The two version checks then need only the parsed numbers. ToBytes
 * and ReadBytes share the byte layout, so a change to one must be matched in the other.
 */
#include "scenario/model/ScenarioSummary.h"

#include <cstdio>
#include <cstring>

#include "foundation/pod/CPodTextFilter.h"
#include "foundation/pod/PodBlob.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "scenario/model/ScenScenario.h"

#include "display/media/ByteBuffer.h"

// The header's default values for savedByVersion and requiredVersion repeat these numbers, so a
// version change has to be made in both places.
const ProgramVersion kProgramVersion = {4, 1, 235};
// The checks compare the build alone: a required build of 87 passes, 86 is refused.
const ProgramVersion kOldestReadableVersion = {3, 0, 87};

namespace {

bool ReadVersion(ByteBuffer& reader, ProgramVersion& version)
{
    return reader.ReadInt32(version.major) && reader.ReadInt32(version.minor) && reader.ReadInt32(version.build);
}

} // namespace

std::string ProgramVersion::ToText() const
{
    char text[40];
    std::snprintf(text, sizeof(text), "%d.%d.%d", major, minor, build);
    return text;
}

void ScenarioSummary::FillFrom(const ScenScenario& scenario)
{
    savedByVersion = kProgramVersion;
    requiredVersion = kProgramVersion;
    summaryKind = kSummaryKind;
    name = scenario.GetName();
    briefing = scenario.GetBriefing();
    duration = scenario.GetDuration();
    mapFileName = scenario.GetMapFileName();
    estabFileName = scenario.GetEstabFileName();
    hiddenFromList = scenario.IsHiddenFromList() ? 1 : 0;
    if (const Map* map = scenario.GetMap())
        if (map->HasName())
            mapName = map->GetName();
    extraTexts.clear();
}

// Name and briefing are filtered on copies, so the summary itself keeps its own texts. ReadBytes
// applies no filter, and the texts come back in their filtered form.
std::vector<uint8_t> ScenarioSummary::ToBytes() const
{
    std::string filteredName = name;
    std::string filteredBriefing = briefing;
    if (CPodTextFilter* filter = GetArchiveTextFilter()) {
        filter->Filter(filteredName);
        filter->Filter(filteredBriefing);
    }
    ByteBuffer writer;
    writer.AppendInt32(kRecordVersion);
    writer.AppendInt32(savedByVersion.major);
    writer.AppendInt32(savedByVersion.minor);
    writer.AppendInt32(savedByVersion.build);
    writer.AppendInt32(requiredVersion.major);
    writer.AppendInt32(requiredVersion.minor);
    writer.AppendInt32(requiredVersion.build);
    writer.AppendInt32(summaryKind);
    writer.AppendString(filteredName);
    writer.AppendString(filteredBriefing);
    writer.AppendInt32(static_cast<int32_t>(duration.GetMinutes()));
    writer.AppendString(mapName);
    writer.AppendString(mapFileName);
    writer.AppendString(estabFileName);
    writer.AppendInt32(hiddenFromList);
    writer.AppendInt32(static_cast<int32_t>(extraTexts.size()));
    for (const std::string& text : extraTexts)
        writer.AppendString(text);
    return std::vector<uint8_t>(writer.Data(), writer.Data() + writer.Size());
}

void ScenarioSummary::Write(CPodDatabase& database) const
{
    const std::vector<uint8_t> bytes = ToBytes();
    CPodBlob blob;
    blob.Set(bytes.data(), static_cast<uint32_t>(bytes.size()));
    database.SetMetaData(kMetaDataKey, blob);
}

bool ScenarioSummary::Read(CPodDatabase& database)
{
    CPodBlob* blob = database.GetMetaData(kMetaDataKey);
    if (!blob)
        return false;
    return ReadBytes(blob->GetData(), blob->GetSize());
}

// Fields are gated by record version, yet they don't lie in the order of those versions: the extra
// texts of version 2 come last. A version 3 record, for example, goes from the map name straight
// to the text count, with no file names and no hidden flag.
bool ScenarioSummary::ReadBytes(const uint8_t* data, size_t size)
{
    // Null data counts as an empty record, whatever size was passed, and so fails at the first
    // read.
    if (!data)
        size = 0;
    // ByteBuffer takes a 32-bit size; a larger one would be cut short by the cast below.
    if (size > UINT32_MAX)
        return false;
    ByteBuffer reader;
    reader.SetSize(static_cast<uint32_t>(size));
    if (size)
        std::memcpy(reader.Data(), data, size);
    // Parsing fills a local record that replaces this one only after the last read succeeds, so a
    // failure halfway changes nothing here.
    ScenarioSummary read;
    int32_t recordVersion = 0;
    int32_t minutes = 0;
    if (!reader.ReadInt32(recordVersion) || !ReadVersion(reader, read.savedByVersion) ||
        !ReadVersion(reader, read.requiredVersion) || !reader.ReadInt32(read.summaryKind) ||
        !reader.ReadString(read.name) || !reader.ReadString(read.briefing) || !reader.ReadInt32(minutes))
        return false;
    read.duration = ZRDuration(static_cast<uint32_t>(minutes));
    if (recordVersion >= 3 && !reader.ReadString(read.mapName))
        return false;
    if (recordVersion >= 5 && !(reader.ReadString(read.mapFileName) && reader.ReadString(read.estabFileName)))
        return false;
    if (recordVersion < 4)
        read.hiddenFromList = 0;
    else if (!reader.ReadInt32(read.hiddenFromList))
        return false;
    // The count is widened to 64 bits before the multiplication: 0x40000000 texts times 4 would
    // wrap to 0 in 32 bits and pass the size test.
    if (recordVersion >= 2) {
        int32_t count = 0;
        if (!reader.ReadInt32(count))
            return false;
        // Each text takes at least its 4-byte length: a count the rest cannot
        // hold is malformed before anything is allocated.
        if (count < 0 || uint64_t(count) * 4 > (reader.Size() - reader.GetPosition()))
            return false;
        read.extraTexts.resize(size_t(count));
        for (std::string& text : read.extraTexts)
            if (!reader.ReadString(text))
                return false;
    }
    *this = std::move(read);
    return true;
}

// The message is written only on refusal. The age test comes first, so a file failing both tests
// is reported as too old.
bool ScenarioSummary::CheckPlayable(std::string& message) const
{
    if (requiredVersion.build < kOldestReadableVersion.build) {
        message = "Sorry, this scenario is too old to be played in this version of Halberd.";
        return false;
    }
    if (kProgramVersion.build < savedByVersion.build) {
        message = "Sorry, this scenario requires version " + savedByVersion.ToText() + " or later of Halberd to play.";
        return false;
    }
    return true;
}

// Applies the same two limits as CheckPlayable with the editor's wording; a changed limit has to
// go into both.
bool ScenarioSummary::CheckLoadable(std::string& message) const
{
    if (requiredVersion.build < kOldestReadableVersion.build) {
        message = "Sorry, this scenario is too old to be loaded in this version of the Halberd Plotwright.";
        return false;
    }
    if (kProgramVersion.build < savedByVersion.build) {
        message = "Sorry, this scenario requires version " + savedByVersion.ToText() +
                  " or later of the Halberd Plotwright.";
        return false;
    }
    return true;
}
