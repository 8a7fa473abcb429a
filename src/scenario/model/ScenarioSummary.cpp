#include "scenario/model/ScenarioSummary.h"

#include <cstdio>
#include <cstring>

#include "foundation/pod/CPodTextFilter.h"
#include "foundation/pod/PodBlob.h"
#include "foundation/pod/PodDatabase.h"
#include "map/Map.h"
#include "scenario/model/ScenScenario.h"

const ProgramVersion kProgramVersion = {4, 1, 235};
const ProgramVersion kOldestReadableVersion = {3, 0, 87};

namespace {

class Writer {
public:
    void Int(int32_t value)
    {
        const uint32_t v = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Text(const std::string& text)
    {
        Int(static_cast<int32_t>(text.size()));
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// Every read checks what is left of the blob first.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Int(int32_t& value)
    {
        if (m_size - m_position < 4)
            return false;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(m_data[m_position + i]) << (8 * i);
        m_position += 4;
        value = static_cast<int32_t>(v);
        return true;
    }
    bool Text(std::string& text)
    {
        int32_t length = 0;
        if (!Int(length))
            return false;
        if (length < 0 || length > ScenarioSummary::kMaxTextLength || size_t(length) > m_size - m_position)
            return false;
        text.assign(reinterpret_cast<const char*>(m_data + m_position), size_t(length));
        m_position += size_t(length);
        return true;
    }
    size_t Remaining() const { return m_size - m_position; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

bool ReadVersion(Reader& reader, ProgramVersion& version)
{
    return reader.Int(version.major) && reader.Int(version.minor) && reader.Int(version.build);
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

std::vector<uint8_t> ScenarioSummary::ToBytes() const
{
    std::string filteredName = name;
    std::string filteredBriefing = briefing;
    if (CPodTextFilter* filter = GetArchiveTextFilter()) {
        filter->Filter(filteredName);
        filter->Filter(filteredBriefing);
    }
    Writer writer;
    writer.Int(kRecordVersion);
    writer.Int(savedByVersion.major);
    writer.Int(savedByVersion.minor);
    writer.Int(savedByVersion.build);
    writer.Int(requiredVersion.major);
    writer.Int(requiredVersion.minor);
    writer.Int(requiredVersion.build);
    writer.Int(summaryKind);
    writer.Text(filteredName);
    writer.Text(filteredBriefing);
    writer.Int(static_cast<int32_t>(duration.GetMinutes()));
    writer.Text(mapName);
    writer.Text(mapFileName);
    writer.Text(estabFileName);
    writer.Int(hiddenFromList);
    writer.Int(static_cast<int32_t>(extraTexts.size()));
    for (const std::string& text : extraTexts)
        writer.Text(text);
    return std::move(writer.Bytes());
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

bool ScenarioSummary::ReadBytes(const uint8_t* data, size_t size)
{
    if (!data)
        size = 0;
    static const uint8_t kNothing = 0;
    Reader reader(data ? data : &kNothing, size);
    ScenarioSummary read;
    int32_t recordVersion = 0;
    int32_t minutes = 0;
    if (!reader.Int(recordVersion) || !ReadVersion(reader, read.savedByVersion) ||
        !ReadVersion(reader, read.requiredVersion) || !reader.Int(read.summaryKind) || !reader.Text(read.name) ||
        !reader.Text(read.briefing) || !reader.Int(minutes))
        return false;
    read.duration = ZRDuration(static_cast<uint32_t>(minutes));
    if (recordVersion >= 3 && !reader.Text(read.mapName))
        return false;
    if (recordVersion >= 5 && !(reader.Text(read.mapFileName) && reader.Text(read.estabFileName)))
        return false;
    if (recordVersion < 4)
        read.hiddenFromList = 0;
    else if (!reader.Int(read.hiddenFromList))
        return false;
    if (recordVersion >= 2) {
        int32_t count = 0;
        if (!reader.Int(count))
            return false;
        // Each text takes at least its 4-byte length: a count the rest cannot
        // hold is malformed before anything is allocated.
        if (count < 0 || uint64_t(count) * 4 > reader.Remaining())
            return false;
        read.extraTexts.resize(size_t(count));
        for (std::string& text : read.extraTexts)
            if (!reader.Text(text))
                return false;
    }
    *this = std::move(read);
    return true;
}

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
