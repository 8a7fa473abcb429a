#include "app/testing/TestDataFile.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Four words, 25 characters: files written under another phrase do not read.
constexpr char kKeyPhrase[] = "Rivets Hold Seven Bridges";
static_assert(sizeof kKeyPhrase - 1 == 25);

struct Tables {
    uint8_t encoding[256];
    uint8_t decoding[256];

    Tables()
    {
        bool used[256] = {};
        const std::size_t length = sizeof kKeyPhrase - 1;
        std::size_t next = 0;
        for (int p = 0; p < 256; ++p) {
            uint8_t value;
            if (next < length) {
                value = static_cast<uint8_t>(kKeyPhrase[next++]);
                used[value] = true;
                // A letter that stands in the table already is passed over.
                while (next < length && used[static_cast<uint8_t>(kKeyPhrase[next])])
                    ++next;
            } else {
                int v = 0;
                while (used[v])
                    ++v;
                value = static_cast<uint8_t>(v);
                used[value] = true;
            }
            encoding[p] = value;
        }
        for (int p = 0; p < 256; ++p)
            decoding[encoding[p]] = static_cast<uint8_t>(p);
    }
};

const Tables& GetTables()
{
    static const Tables tables;
    return tables;
}

// Bytes left in the file after its position; a size asked of a damaged file is
// checked against this before anything is allocated.
long RemainingBytes(std::FILE* file)
{
    const long here = std::ftell(file);
    struct stat st;
    if (here < 0 || ::fstat(::fileno(file), &st) != 0)
        return 0;
    return st.st_size > here ? static_cast<long>(st.st_size - here) : 0;
}

const char* const kTaskTypeNames[UsageStatistics::kTaskTypes] = {
    "Move",     "Dummy",   "Probe",      "Attack",     "Secure",  "Secure Crossing",  "Destroy",
    "Assault",  "Cross River Assault",   "Bombard",    "On Call Support",           "Fire",
    "Hold",     "Defend",  "Delay",      "Withdraw",   "Exit",    "Rest",           "Dummy",
    "Reorg",    "Dummy",   "Dummy",      "Construct Bridge",      "Dummy",          "Dummy",
    "Deny Crossing",       "Blank"};

const char* const kVictoryNames[] = {"Decisive Victory", "Marginal Victory", "Draw", "Marginal Defeat",
                                     "Decisive Defeat"};

void PrintCounters(std::FILE* file, const int32_t* counters, int n)
{
    for (int i = 0; i < n; ++i)
        std::fprintf(file, "%d\t", counters[i]);
}

struct KindRegistration {
    KindRegistration()
    {
        TestFileEntryRegistry::Register(TestFileEntry_Comment::kKind, [] { return (TestFileEntry*)new TestFileEntry_Comment; });
        TestFileEntryRegistry::Register(TestFileEntry_Bug::kKind, [] { return (TestFileEntry*)new TestFileEntry_Bug; });
        TestFileEntryRegistry::Register(TestFileEntry_Event::kKind, [] { return (TestFileEntry*)new TestFileEntry_Event; });
        TestFileEntryRegistry::Register(TestFileEntry_ScenarioSettings::kKind,
                                        [] { return (TestFileEntry*)new TestFileEntry_ScenarioSettings; });
    }
};
const KindRegistration kKindRegistration;

std::vector<TestFileEntryRegistry::Factory>& RegistryTable()
{
    static std::vector<TestFileEntryRegistry::Factory> table;
    return table;
}

} // namespace

const uint8_t* TestDataEncodingTable() { return GetTables().encoding; }
const uint8_t* TestDataDecodingTable() { return GetTables().decoding; }

bool WriteScrambled(std::FILE* file, const void* data, std::size_t size)
{
    // Scrambled a block at a time on the stack: the harness's last flush runs
    // while the process ends, when no thread's or program's buffer may be left.
    uint8_t block[4096];
    const uint8_t* in = static_cast<const uint8_t*>(data);
    const uint8_t* encoding = TestDataEncodingTable();
    while (size > 0) {
        const std::size_t n = size < sizeof block ? size : sizeof block;
        for (std::size_t i = 0; i < n; ++i)
            block[i] = encoding[in[i]];
        if (std::fwrite(block, 1, n, file) != n)
            return false;
        in += n;
        size -= n;
    }
    return true;
}

// ---- time stamp ----

std::string TestFileTimeStamp::GetText() const
{
    std::string date;
    const bool inRange = year >= 70 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 &&
                         hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
    if (inRange) {
        std::tm tm{};
        tm.tm_year = year;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        tm.tm_isdst = -1;
        const std::time_t t = std::mktime(&tm);
        std::tm local{};
        char text[128];
        if (t != static_cast<std::time_t>(-1) && localtime_r(&t, &local) &&
            std::strftime(text, sizeof text, "%a %b %d, %Y  %H:%M:%S", &local) > 0)
            date = text;
    }
    std::string out = date;
    if (gameDay != 0) {
        char text[128];
        std::snprintf(text, sizeof text, "%s - Day %d, %02d:%02d", date.c_str(), gameDay, gameHour, gameMinute);
        out = text;
    }
    if (out.size() > 59)
        out.resize(59);
    return out;
}

// ---- statistics and header ----

void UsageStatistics::PrintStatistics(std::FILE* file) const
{
    std::fprintf(file, "%s\n", std::string(65, '-').c_str());
    for (int type = 0; type < kTaskTypes; ++type) {
        const int32_t* b = counters + type * kTaskBlock;
        std::fprintf(file, "Stats for %s task\n", kTaskTypeNames[type]);
        std::fprintf(file, "   Used %d times for %d frames\n", b[kTimesUsed], b[kFrames]);
        std::fprintf(file, "   Formation:\t");
        PrintCounters(file, b + kFormation, 13);
        std::fprintf(file, "\n   Move:\t");
        PrintCounters(file, b + kMoveType, 2);
        std::fprintf(file, "\n   Route:\t");
        PrintCounters(file, b + kRouteType, 6);
        std::fprintf(file, "\n   Aggro:\t");
        PrintCounters(file, b + kAggression, 5);
        std::fprintf(file, "\n   ROF:\t");
        PrintCounters(file, b + kRateOfFire, 3);
        std::fprintf(file, "\n   Losses:\t");
        PrintCounters(file, b + kLosses, 5);
        std::fprintf(file, "\n");
        std::fprintf(file, "   Explicit Frontage:\t%d\n", b[kExplicitFrontage]);
        std::fprintf(file, "   Auto Frontage:\t%d\n", b[kAutoFrontage]);
        std::fprintf(file, "   Explicit Facing:\t%d\n", b[kExplicitFacing]);
        std::fprintf(file, "   Auto Facing:\t%d\n", b[kAutoFacing]);
        std::fprintf(file, "   Waypoints x Duration:\t%d\n", b[kWaypointsByDuration]);
    }
    std::fprintf(file, "\nForce Icon Info Box Duration:\t");
    PrintCounters(file, counters + kInfoBoxDuration, kInfoBoxKinds);
    std::fprintf(file, "\n\n");
    std::fprintf(file, "Grid Enabled Count:\t%d\n", counters[kGridEnabledCount]);
    std::fprintf(file, "Grid Enabled Duration:\t%d\n", counters[kGridEnabledDuration]);
    std::fprintf(file, "Grid Disabled Count:\t%d\n", counters[kGridDisabledCount]);
    std::fprintf(file, "Grid Disabled Duration:\t%d\n", counters[kGridDisabledDuration]);
    std::fprintf(file, "\n");
    std::fprintf(file, "Surrender Offer Count:\t%d\n", counters[kSurrenderOfferCount]);
    std::fprintf(file, "Surrender Timeout Count:\t%d\n", counters[kSurrenderTimeoutCount]);
    std::fprintf(file, "Surrender Accept Count:\t%d\n", counters[kSurrenderAcceptCount]);
    std::fprintf(file, "\n");
    std::fprintf(file, "Airstrikes Timeout Count:\t%d\n", counters[kAirstrikesTimeoutCount]);
    std::fprintf(file, "Airstrikes Successful Count:\t%d\n", counters[kAirstrikesSuccessfulCount]);
    std::fprintf(file, "\n");
    std::fprintf(file, "Zoom Level Duration:\t");
    PrintCounters(file, counters + kZoomLevelDuration, kZoomLevels);
    std::fprintf(file, "\n");
    std::fprintf(file, "Resolution usage:\n");
    std::fprintf(file, "    800x600: %d\n", counters[kResolutionUsage]);
    std::fprintf(file, "   1024x768: %d\n", counters[kResolutionUsage + 1]);
    std::fprintf(file, "  1280x1024: %d\n", counters[kResolutionUsage + 2]);
    std::fprintf(file, "      DEBUG:\t%d\n", counters[kResolutionUsage + 3]);
    std::fprintf(file, "\n");
}

void TestFileHeader::Print(std::FILE* file) const { std::fprintf(file, "This is a test data file from build %d\n", buildNumber); }

bool TestFileHeader::HasSignature() const
{
    for (int i = 0; i < 8; ++i)
        if (std::tolower(static_cast<unsigned char>(signature[i])) != std::tolower(static_cast<unsigned char>(kSignature[i])))
            return false;
    return true;
}

// ---- stream ----

TestDataResult TestDataStream::Write(const void* data, uint32_t n)
{
    if (n == 0 || (m_limit != 0 && m_count >= m_limit))
        return n == 0 ? kTestDataOk : kTestDataLimitReached;
    uint32_t toWrite = n;
    if (m_limit != 0 && m_limit - m_count < n)
        toWrite = m_limit - m_count;
    m_count += n;
    if (!WriteScrambled(m_file, data, toWrite))
        return kTestDataBadData;
    return toWrite < n ? kTestDataLimitReached : kTestDataOk;
}

TestDataResult TestDataStream::Read(void* data, uint32_t n)
{
    if (n == 0)
        return kTestDataOk;
    uint32_t toRead = n;
    if (m_limit != 0) {
        if (m_count >= m_limit)
            return kTestDataLimitReached;
        if (m_limit - m_count < n)
            toRead = m_limit - m_count;
    }
    m_count += toRead;
    const std::size_t got = std::fread(data, 1, toRead, m_file);
    const uint8_t* decoding = TestDataDecodingTable();
    uint8_t* bytes = static_cast<uint8_t*>(data);
    for (std::size_t i = 0; i < got; ++i)
        bytes[i] = decoding[bytes[i]];
    if (got < toRead)
        return std::feof(m_file) ? kTestDataEndOfFile : kTestDataBadData;
    return toRead < n ? kTestDataLimitReached : kTestDataOk;
}

TestDataResult TestDataStream::WriteInt32(int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return Write(bytes, 4);
}

TestDataResult TestDataStream::ReadInt32(int32_t& value)
{
    uint8_t bytes[4];
    const TestDataResult result = Read(bytes, 4);
    if (result == kTestDataOk)
        value = static_cast<int32_t>(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                     uint32_t(bytes[3]) << 24);
    return result;
}

TestDataResult TestDataStream::WriteString(const std::string& text)
{
    const TestDataResult result = WriteInt32(static_cast<int32_t>(text.size()));
    if (result != kTestDataOk)
        return result;
    return Write(text.data(), static_cast<uint32_t>(text.size()));
}

TestDataResult TestDataStream::ReadString(std::string& text)
{
    int32_t length = 0;
    TestDataResult result = ReadInt32(length);
    if (result != kTestDataOk)
        return result;
    if (static_cast<uint32_t>(length) > 100000)
        return kTestDataBadData;
    std::string read(static_cast<std::size_t>(length), '\0');
    result = Read(read.data(), static_cast<uint32_t>(length));
    if (result == kTestDataOk)
        text = std::move(read);
    return result;
}

// ---- entries ----

void TestFileEntry::ReadStamp(TestDataStream& stream)
{
    int8_t* fields[9] = {&stamp.year,   &stamp.month,   &stamp.day,     &stamp.hour,      &stamp.minute,
                         &stamp.second, &stamp.gameDay, &stamp.gameHour, &stamp.gameMinute};
    for (int8_t* field : fields)
        if (stream.ReadInt8(*field) != kTestDataOk)
            return;
}

void TestFileEntry::WriteStamp(TestDataStream& stream) const
{
    const int8_t fields[9] = {stamp.year,   stamp.month,   stamp.day,      stamp.hour,      stamp.minute,
                              stamp.second, stamp.gameDay, stamp.gameHour, stamp.gameMinute};
    for (int8_t field : fields)
        stream.WriteInt8(field);
}

TestDataResult TestFileEntry::Read(TestDataStream& stream)
{
    ReadStamp(stream);
    return kTestDataOk;
}

void TestFileEntry::Write(TestDataStream& stream) const { WriteStamp(stream); }

void TestFileEntry::Print(std::FILE* file, const std::string&) const { std::fprintf(file, "%s: ", stamp.GetText().c_str()); }

TestDataResult TestFileEntry_Comment::Read(TestDataStream& stream)
{
    ReadStamp(stream);
    stream.ReadString(comment);
    return kTestDataOk;
}

void TestFileEntry_Comment::Write(TestDataStream& stream) const
{
    WriteStamp(stream);
    stream.WriteString(comment);
}

void TestFileEntry_Comment::Print(std::FILE* file, const std::string& folder) const
{
    TestFileEntry::Print(file, folder);
    std::fprintf(file, "User comment:\n\n");
    std::fprintf(file, "%s\n", comment.c_str());
}

TestDataResult TestFileEntry_Bug::Read(TestDataStream& stream)
{
    ReadStamp(stream);
    if (stream.ReadInt8(bugNumber) != kTestDataOk || stream.ReadString(info) != kTestDataOk)
        return kTestDataOk;
    int32_t size = 0;
    TestDataResult result = stream.ReadInt32(size);
    if (result != kTestDataOk)
        return result;
    if (size < 0 || size > RemainingBytes(stream.GetFile()))
        return kTestDataBadData;
    recording.assign(static_cast<std::size_t>(size), 0);
    return stream.Read(recording.data(), static_cast<uint32_t>(size));
}

void TestFileEntry_Bug::Write(TestDataStream& stream) const
{
    WriteStamp(stream);
    stream.WriteInt8(bugNumber);
    stream.WriteString(info);
    stream.WriteInt32(static_cast<int32_t>(recording.size()));
    stream.Write(recording.data(), static_cast<uint32_t>(recording.size()));
}

void TestFileEntry_Bug::Print(std::FILE* file, const std::string& folder) const
{
    TestFileEntry::Print(file, folder);
    std::fprintf(file, "\nBug: %d.\n", bugNumber);
    std::fprintf(file, "Info: %s\n\n", info.c_str());
    if (recording.empty()) {
        std::fprintf(file, "No recording available.\n\n");
        return;
    }
    for (int n = 1; n <= 10000; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "beta test recording #%03d.hbr", n);
        const std::string path = folder + name;
        // Created new: a file or a link planted under the free name is never
        // written over or followed.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0)
            continue;
        std::size_t written = 0;
        while (written < recording.size()) {
            const ssize_t w = ::write(fd, recording.data() + written, recording.size() - written);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                break;
            written += static_cast<std::size_t>(w);
        }
        ::close(fd);
        std::fprintf(file, "Recording saved as \"%s\".\n", name);
        return;
    }
    std::fprintf(file, "Unable to write recording to a file.\n");
}

TestDataResult TestFileEntry_Event::Read(TestDataStream& stream)
{
    ReadStamp(stream);
    if (stream.ReadInt8(eventCode) == kTestDataOk)
        stream.ReadInt32(data);
    return kTestDataOk;
}

void TestFileEntry_Event::Write(TestDataStream& stream) const
{
    WriteStamp(stream);
    stream.WriteInt8(eventCode);
    stream.WriteInt32(data);
}

void TestFileEntry_Event::Print(std::FILE* file, const std::string& folder) const
{
    TestFileEntry::Print(file, folder);
    switch (eventCode) {
    case kNoEvent:
        std::fprintf(file, "No event(?)\n");
        return;
    case kScenarioCompleted:
        if (data >= 0 && data <= 4) {
            std::fprintf(file, "Scenario completed with a %s\n", kVictoryNames[data]);
            return;
        }
        break;
    case kScenarioStopped:
        std::fprintf(file, "Scenario stopped.\n");
        return;
    case kEditorStarted:
        std::fprintf(file, "Plotwright started.\n");
        return;
    case kEditorStopped:
        std::fprintf(file, "Plotwright stopped.\n");
        return;
    default:
        break;
    }
    std::fprintf(file, "Event code: %d    Data1: %d\n", eventCode, data);
}

TestDataResult TestFileEntry_ScenarioSettings::Read(TestDataStream& stream)
{
    ReadStamp(stream);
    if (stream.ReadString(scenarioFile) || stream.ReadString(scenarioName) || stream.ReadString(weather) ||
        stream.ReadInt32(gameType))
        return kTestDataOk;
    for (Side& side : sides)
        if (stream.ReadString(side.name) || stream.ReadString(side.reinforcements) || stream.ReadString(side.supply))
            return kTestDataOk;
    stream.ReadInt32(playedAs);
    return kTestDataOk;
}

void TestFileEntry_ScenarioSettings::Write(TestDataStream& stream) const
{
    WriteStamp(stream);
    stream.WriteString(scenarioFile);
    stream.WriteString(scenarioName);
    stream.WriteString(weather);
    stream.WriteInt32(gameType);
    for (const Side& side : sides) {
        stream.WriteString(side.name);
        stream.WriteString(side.reinforcements);
        stream.WriteString(side.supply);
    }
    stream.WriteInt32(playedAs);
}

void TestFileEntry_ScenarioSettings::Print(std::FILE* file, const std::string& folder) const
{
    TestFileEntry::Print(file, folder);
    std::fprintf(file, "Scenario Settings:\n");
    std::fprintf(file, "   Type of game: %s\n", gameType == 1 ? "single player" : "multiplayer");
    std::fprintf(file, "   Scenario File: %s\n", scenarioFile.c_str());
    std::fprintf(file, "   Scenario Name: %s\n", scenarioName.c_str());
    std::fprintf(file, "   Weather Setting: %s\n", weather.c_str());
    if (playedAs == 0 || playedAs == 1)
        std::fprintf(file, "   Played as: %s\n", sides[playedAs].name.c_str());
    else
        std::fprintf(file, "   Played as: (unknown side %d)\n", playedAs);
    for (const Side& side : sides) {
        std::fprintf(file, "   %s options:\n", side.name.c_str());
        std::fprintf(file, "      Reinforcements: %s\n", side.reinforcements.c_str());
        std::fprintf(file, "      Supply: %s\n", side.supply.c_str());
    }
}

// ---- registry ----

void TestFileEntryRegistry::Register(int32_t kind, Factory factory)
{
    if (kind < 0)
        return;
    std::vector<Factory>& table = RegistryTable();
    while (static_cast<std::size_t>(kind) >= table.size())
        table.resize(table.size() * 2 + 2, nullptr);
    table[static_cast<std::size_t>(kind)] = factory;
}

bool TestFileEntryRegistry::IsRegistered(int32_t kind)
{
    const std::vector<Factory>& table = RegistryTable();
    return kind >= 0 && static_cast<std::size_t>(kind) < table.size() && table[static_cast<std::size_t>(kind)];
}

std::unique_ptr<TestFileEntry> TestFileEntryRegistry::Create(int32_t kind)
{
    if (!IsRegistered(kind))
        return nullptr;
    return std::unique_ptr<TestFileEntry>(RegistryTable()[static_cast<std::size_t>(kind)]());
}

// ---- writer ----

bool TestDataFile::WriteHeaderRegion()
{
    if (std::fseek(m_file, 0, SEEK_SET) != 0)
        return false;
    TestDataStream stream(m_file, TestFileHeader::kRegionSize);
    stream.Write(m_header->signature, 8);
    stream.WriteInt32(m_header->buildNumber);
    for (int32_t counter : m_header->statistics.counters)
        stream.WriteInt32(counter);
    while (stream.GetCount() < static_cast<uint32_t>(TestFileHeader::kRegionSize))
        stream.WriteString("padding");
    const bool ok = std::fseek(m_file, 0, SEEK_END) == 0 && std::fflush(m_file) == 0 && !std::ferror(m_file);
    return ok;
}

bool TestDataFile::Create(const std::string& path, int32_t buildNumber)
{
    Close();
    m_file = std::fopen(path.c_str(), "wb+");
    if (!m_file)
        return false;
    m_header = std::make_unique<TestFileHeader>();
    m_header->buildNumber = buildNumber;
    WriteHeaderRegion();
    return true;
}

bool TestDataFile::OpenForAppend(const std::string& path, int32_t buildNumber)
{
    Close();
    m_file = std::fopen(path.c_str(), "rb+");
    if (!m_file)
        return false;
    m_header = std::make_unique<TestFileHeader>();
    TestDataStream stream(m_file, TestFileHeader::kRegionSize);
    bool read = stream.Read(m_header->signature, 8) == kTestDataOk && stream.ReadInt32(m_header->buildNumber) == kTestDataOk;
    for (int i = 0; read && i < UsageStatistics::kCounterCount; ++i)
        read = stream.ReadInt32(m_header->statistics.counters[i]) == kTestDataOk;
    m_header->signature[8] = '\0';
    if (read && m_header->HasSignature() && m_header->buildNumber == buildNumber &&
        std::fseek(m_file, 0, SEEK_END) == 0 && !std::ferror(m_file))
        return true;
    Close();
    return false;
}

bool TestDataFile::AppendEntry(const TestFileEntry& entry)
{
    if (!m_file)
        return false;
    TestDataStream stream(m_file);
    stream.WriteInt32(entry.GetKind());
    entry.Write(stream);
    return std::fflush(m_file) == 0 && !std::ferror(m_file);
}

bool TestDataFile::UpdateHeader(const TestFileHeader& header)
{
    if (!m_file)
        return false;
    std::memcpy(m_header->signature, header.signature, sizeof m_header->signature);
    m_header->buildNumber = header.buildNumber;
    m_header->statistics = header.statistics;
    return WriteHeaderRegion();
}

void TestDataFile::Close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_header.reset();
}

// ---- reader ----

void TestDataFileReader::Clear()
{
    m_header.reset();
    m_entries.clear();
}

TestFileEntry* TestDataFileReader::GetEntry(int index) const
{
    if (index < 0 || index >= GetEntryCount())
        return nullptr;
    return m_entries[static_cast<std::size_t>(index)].get();
}

TestDataResult TestDataFileReader::Load(const std::string& path, int32_t buildNumber)
{
    Clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        Clear();
        return kTestDataCannotOpen;
    }
    auto finish = [&](TestDataResult result) {
        std::fclose(file);
        return result;
    };
    m_header = std::make_unique<TestFileHeader>();
    TestDataStream stream(file);
    bool read = stream.Read(m_header->signature, 8) == kTestDataOk && stream.ReadInt32(m_header->buildNumber) == kTestDataOk;
    for (int i = 0; read && i < UsageStatistics::kCounterCount; ++i)
        read = stream.ReadInt32(m_header->statistics.counters[i]) == kTestDataOk;
    m_header->signature[8] = '\0';

    // The padding up to exactly the end of the header region.
    stream.SetLimit(TestFileHeader::kRegionSize);
    for (;;) {
        uint8_t skip[4];
        const TestDataResult result = stream.Read(skip, 4);
        if (result == kTestDataLimitReached)
            break;
        if (result != kTestDataOk)
            return finish(result);
    }
    stream.SetLimit(0);
    if (!m_header->HasSignature() || m_header->buildNumber != buildNumber) {
        m_header.reset();
        return finish(kTestDataBadData);
    }
    for (;;) {
        int32_t kind = 0;
        const TestDataResult result = stream.ReadInt32(kind);
        if (result == kTestDataEndOfFile)
            return finish(kTestDataOk);
        if (result != kTestDataOk)
            return finish(result);
        std::unique_ptr<TestFileEntry> entry = TestFileEntryRegistry::Create(kind);
        if (!entry || entry->Read(stream) != kTestDataOk)
            return finish(kTestDataBadData);
        m_entries.push_back(std::move(entry));
    }
}

void TestDataFileReader::Print(std::FILE* file, const std::string& recordingFolder) const
{
    std::fprintf(file, "%s\n", std::string(69, '=').c_str());
    std::fprintf(file, "This is a test data file from build %d\n", m_header ? m_header->buildNumber : 0);
    for (const std::unique_ptr<TestFileEntry>& entry : m_entries) {
        std::fprintf(file, "%s\n", std::string(69, '-').c_str());
        entry->Print(file, recordingFolder);
    }
}

// ---- record file ----

TestRecordFile::TestRecordFile(const char signature[8]) { std::memcpy(m_signature, signature, 8); }

namespace {

bool WriteUint32At(std::FILE* file, uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    return std::fwrite(bytes, 1, 4, file) == 4;
}

bool ReadUint32(std::FILE* file, uint32_t& value)
{
    uint8_t bytes[4];
    if (std::fread(bytes, 1, 4, file) != 4)
        return false;
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

} // namespace

bool TestRecordFile::Create(const std::string& path)
{
    Close();
    m_file = std::fopen(path.c_str(), "wb+");
    if (!m_file)
        return false;
    m_readOnly = false;
    m_endOffset = 12;
    const bool ok = std::fwrite(m_signature, 1, 8, m_file) == 8 && WriteUint32At(m_file, m_endOffset) &&
                    std::fflush(m_file) == 0;
    if (!ok)
        Close();
    return ok;
}

int TestRecordFile::Open(const std::string& path, bool readOnly)
{
    Close();
    m_file = std::fopen(path.c_str(), readOnly ? "rb" : "rb+");
    if (!m_file)
        return kCannotOpen;
    m_readOnly = readOnly;
    char signature[8];
    uint32_t end = 0;
    if (std::fread(signature, 1, 8, m_file) != 8 || !ReadUint32(m_file, end) || end < 12) {
        Close();
        return kShort;
    }
    if (std::memcmp(signature, m_signature, 8) != 0) {
        Close();
        return kWrongSignature;
    }
    m_endOffset = end;
    return kOk;
}

bool TestRecordFile::Append(const std::vector<uint8_t>& record)
{
    if (!m_file || m_readOnly || record.size() > 0x7fffffffu - 4 - m_endOffset)
        return false;
    if (std::fseek(m_file, static_cast<long>(m_endOffset), SEEK_SET) != 0 ||
        !WriteUint32At(m_file, static_cast<uint32_t>(record.size())) ||
        std::fwrite(record.data(), 1, record.size(), m_file) != record.size() || std::fflush(m_file) != 0) {
        std::clearerr(m_file);
        return false;
    }
    m_endOffset += 4 + static_cast<uint32_t>(record.size());
    return std::fseek(m_file, 8, SEEK_SET) == 0 && WriteUint32At(m_file, m_endOffset) && std::fflush(m_file) == 0;
}

void TestRecordFile::Rewind()
{
    if (m_file)
        std::fseek(m_file, 12, SEEK_SET);
}

bool TestRecordFile::ReadNext(std::vector<uint8_t>& record)
{
    if (!m_file)
        return false;
    const long here = std::ftell(m_file);
    if (here < 0 || static_cast<uint64_t>(here) + 4 > m_endOffset)
        return false;
    uint32_t length = 0;
    if (!ReadUint32(m_file, length) || length > 0x7fffffffu)
        return false;
    if (static_cast<uint64_t>(here) + 4 + length > m_endOffset || static_cast<long>(length) > RemainingBytes(m_file))
        return false;
    record.resize(length);
    return std::fread(record.data(), 1, length, m_file) == length;
}

void TestRecordFile::Close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

// ---- whole-file buffer ----

bool TestFileBuffer::LoadFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    const long size = RemainingBytes(file);
    data.resize(static_cast<std::size_t>(size));
    const bool ok = std::fread(data.data(), 1, data.size(), file) == data.size() && !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool TestFileBuffer::SaveFile(const std::string& path) const
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    return std::fclose(file) == 0 && ok;
}
