#pragma once
// The test data file: the record of the testing of one build. A header region
// of exactly 10000 bytes (signature, build number, usage statistics, padding),
// then entries of four kinds, every byte passed through a keyed substitution.
//
// The header and the writer's life (construction, destruction) are inline: the
// test-run harness holds both and the model reaches the harness.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Result codes of the stream and the reader.
enum TestDataResult : int {
    kTestDataOk = 0,
    kTestDataCannotOpen = 1,
    kTestDataEndOfFile = 2,
    kTestDataLimitReached = 3,
    kTestDataBadData = 4,
};

class TestFileTimeStamp {
public:
    // "%a %b %d, %Y  %H:%M:%S", with " - Day %d, %02d:%02d" when the stamp has a
    // game time; at most 59 characters. A date that is no calendar time (a field
    // out of range, a year before 1970) gives an empty date text.
    std::string GetText() const;

    int8_t year = 0; // calendar year minus 1900
    int8_t month = 0;
    int8_t day = 0;
    int8_t hour = 0;
    int8_t minute = 0;
    int8_t second = 0;
    int8_t gameDay = 0; // 0: no game time
    int8_t gameHour = 0;
    int8_t gameMinute = 0;
};

// The counters of one program run's use of the game.
class UsageStatistics {
public:
    static constexpr int kCounterCount = 2000;
    static constexpr int kUsedCounters = 1144;
    static constexpr int kTaskTypes = 27;
    static constexpr int kTaskBlock = 41;
    // Offsets within a task type's block.
    static constexpr int kTimesUsed = 0;
    static constexpr int kFrames = 1;
    static constexpr int kFormation = 2;
    static constexpr int kMoveType = 15;
    static constexpr int kRouteType = 17;
    static constexpr int kAggression = 23;
    static constexpr int kRateOfFire = 28;
    static constexpr int kLosses = 31;
    static constexpr int kExplicitFrontage = 36;
    static constexpr int kAutoFrontage = 37;
    static constexpr int kExplicitFacing = 38;
    static constexpr int kAutoFacing = 39;
    static constexpr int kWaypointsByDuration = 40;
    // Counters after the task blocks.
    static constexpr int kInfoBoxDuration = 1107; // 17 kinds
    static constexpr int kInfoBoxKinds = 17;
    static constexpr int kGridEnabledCount = 1124;
    static constexpr int kGridEnabledDuration = 1125;
    static constexpr int kGridDisabledCount = 1126;
    static constexpr int kGridDisabledDuration = 1127;
    static constexpr int kSurrenderOfferCount = 1128;
    static constexpr int kSurrenderTimeoutCount = 1129;
    static constexpr int kSurrenderAcceptCount = 1130;
    static constexpr int kAirstrikesTimeoutCount = 1131;
    static constexpr int kAirstrikesSuccessfulCount = 1132;
    static constexpr int kZoomLevelDuration = 1133; // 7 levels
    static constexpr int kZoomLevels = 7;
    static constexpr int kResolutionUsage = 1140; // 4 kinds
    static constexpr int kResolutionKinds = 4;

    static constexpr int TaskCounter(int taskType, int offset) { return taskType * kTaskBlock + offset; }

    void PrintStatistics(std::FILE* file) const;
    void Clear()
    {
        for (int i = 0; i < kUsedCounters; ++i)
            counters[i] = 0;
    }
    void Add(const UsageStatistics& other)
    {
        for (int i = 0; i < kUsedCounters; ++i)
            counters[i] += other.counters[i];
    }

    int32_t counters[kCounterCount] = {};
};

class TestFileHeader {
public:
    static constexpr const char* kSignature = "HiDrBETA";
    static constexpr int kRegionSize = 10000;

    TestFileHeader()
    {
        for (int i = 0; i < 9; ++i)
            signature[i] = kSignature[i];
    }
    virtual ~TestFileHeader() = default;

    // "This is a test data file from build %d\n".
    void Print(std::FILE* file) const;
    // The first 8 characters of the signature are "HiDrBETA", letter case aside.
    bool HasSignature() const;

    char signature[9];
    int32_t buildNumber = 0;
    UsageStatistics statistics;
};

// A view on an open file for one read or write pass; every byte passes the
// substitution tables.
class TestDataStream {
public:
    explicit TestDataStream(std::FILE* file, uint32_t limit = 0) : m_file(file), m_limit(limit) {}

    // With a limit, at most the bytes up to it are written; the count grows by
    // n all the same. When nothing can be written the call does nothing.
    TestDataResult Write(const void* data, uint32_t n);
    TestDataResult Read(void* data, uint32_t n);

    TestDataResult WriteInt8(int8_t value) { return Write(&value, 1); }
    TestDataResult WriteInt32(int32_t value);
    TestDataResult WriteString(const std::string& text);
    TestDataResult ReadInt8(int8_t& value) { return Read(&value, 1); }
    TestDataResult ReadInt32(int32_t& value);
    // A length above 100000 (taken unsigned) is bad data.
    TestDataResult ReadString(std::string& text);

    void SetLimit(uint32_t limit) { m_limit = limit; }
    uint32_t GetLimit() const { return m_limit; }
    uint32_t GetCount() const { return m_count; }
    std::FILE* GetFile() const { return m_file; }

private:
    std::FILE* m_file;
    uint32_t m_limit;
    uint32_t m_count = 0;
};

class TestFileEntry {
public:
    virtual ~TestFileEntry() = default;
    // The body after the kind code.
    virtual TestDataResult Read(TestDataStream& stream);
    virtual void Write(TestDataStream& stream) const;
    virtual int32_t GetKind() const = 0;
    // The stamp's text and ": "; the kinds add their own. Recordings are written
    // into the folder, whose text ends with its separator.
    virtual void Print(std::FILE* file, const std::string& recordingFolder) const;

    TestFileTimeStamp stamp;

protected:
    void ReadStamp(TestDataStream& stream);
    void WriteStamp(TestDataStream& stream) const;
};

class TestFileEntry_Comment : public TestFileEntry {
public:
    static constexpr int32_t kKind = 1;
    TestDataResult Read(TestDataStream& stream) override;
    void Write(TestDataStream& stream) const override;
    int32_t GetKind() const override { return kKind; }
    void Print(std::FILE* file, const std::string& recordingFolder) const override;

    std::string comment;
};

class TestFileEntry_Bug : public TestFileEntry {
public:
    static constexpr int32_t kKind = 2;
    TestDataResult Read(TestDataStream& stream) override;
    void Write(TestDataStream& stream) const override;
    int32_t GetKind() const override { return kKind; }
    // An attached recording goes to the first free "beta test recording #%03d.hbr"
    // of the folder, created new (never over a file or through a link).
    void Print(std::FILE* file, const std::string& recordingFolder) const override;

    int8_t bugNumber = 0;
    std::string info;
    std::vector<uint8_t> recording;
};

class TestFileEntry_Event : public TestFileEntry {
public:
    static constexpr int32_t kKind = 3;
    static constexpr int8_t kNoEvent = 0;
    static constexpr int8_t kScenarioCompleted = 1; // data: victory level 0 to 4
    static constexpr int8_t kScenarioStopped = 2;
    static constexpr int8_t kEditorStarted = 3;
    static constexpr int8_t kEditorStopped = 4;

    TestDataResult Read(TestDataStream& stream) override;
    void Write(TestDataStream& stream) const override;
    int32_t GetKind() const override { return kKind; }
    void Print(std::FILE* file, const std::string& recordingFolder) const override;

    int8_t eventCode = kNoEvent;
    int32_t data = 0;
};

class TestFileEntry_ScenarioSettings : public TestFileEntry {
public:
    static constexpr int32_t kKind = 4;
    struct Side {
        std::string name;
        std::string reinforcements;
        std::string supply;
    };

    TestDataResult Read(TestDataStream& stream) override;
    void Write(TestDataStream& stream) const override;
    int32_t GetKind() const override { return kKind; }
    void Print(std::FILE* file, const std::string& recordingFolder) const override;

    std::string scenarioFile;
    std::string scenarioName;
    std::string weather;
    int32_t gameType = 1; // 1 single player, else multiplayer
    Side sides[2];
    int32_t playedAs = 0;
};

// Makes entries by kind code.
class TestFileEntryRegistry {
public:
    using Factory = TestFileEntry* (*)();
    // The table grows to size × 2 + 2 until it holds the kind.
    static void Register(int32_t kind, Factory factory);
    static bool IsRegistered(int32_t kind);
    static std::unique_ptr<TestFileEntry> Create(int32_t kind);
};

// The writer of a test data file.
class TestDataFile {
public:
    TestDataFile() = default;
    TestDataFile(const TestDataFile&) = delete;
    TestDataFile& operator=(const TestDataFile&) = delete;
    ~TestDataFile()
    {
        if (m_file)
            std::fclose(m_file);
    }

    // A new file of that build, truncating what is there.
    bool Create(const std::string& path, int32_t buildNumber);
    // An existing file of that build; the position then stands at its end.
    bool OpenForAppend(const std::string& path, int32_t buildNumber);
    // The kind code and the body at the end; nothing when closed.
    bool AppendEntry(const TestFileEntry& entry);
    // Takes signature, build number and counters and rewrites the header region.
    bool UpdateHeader(const TestFileHeader& header);
    void Close();
    bool IsOpen() const { return m_file != nullptr; }
    const TestFileHeader* GetHeader() const { return m_header.get(); }

private:
    bool WriteHeaderRegion();

    std::FILE* m_file = nullptr;
    std::unique_ptr<TestFileHeader> m_header;
};

// The reader of a test data file and its text report.
class TestDataFileReader {
public:
    TestDataFileReader() = default;
    TestDataFileReader(const TestDataFileReader&) = delete;
    TestDataFileReader& operator=(const TestDataFileReader&) = delete;
    ~TestDataFileReader() { Clear(); }

    // The file of that build; on bad data (4) the entries before it stay.
    TestDataResult Load(const std::string& path, int32_t buildNumber);
    void Clear();
    TestFileEntry* GetEntry(int index) const;
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    const TestFileHeader* GetHeader() const { return m_header.get(); }
    void Print(std::FILE* file, const std::string& recordingFolder) const;

private:
    std::unique_ptr<TestFileHeader> m_header;
    std::vector<std::unique_ptr<TestFileEntry>> m_entries;
};

// The substitution tables, built once from the key phrase.
const uint8_t* TestDataEncodingTable();
const uint8_t* TestDataDecodingTable();
// Writes the bytes through the encoding table.
bool WriteScrambled(std::FILE* file, const void* data, std::size_t size);

// A signed file of length-prefixed records (the recorded games): 8 bytes of
// signature, the 4-byte end offset, then the records.
class TestRecordFile {
public:
    enum OpenResult { kOk = 0, kCannotOpen = 1, kShort = 2, kWrongSignature = 3 };

    explicit TestRecordFile(const char signature[8]);
    ~TestRecordFile() { Close(); }
    TestRecordFile(const TestRecordFile&) = delete;
    TestRecordFile& operator=(const TestRecordFile&) = delete;

    bool Create(const std::string& path);
    int Open(const std::string& path, bool readOnly);
    bool Append(const std::vector<uint8_t>& record);
    void Rewind();
    // False at the end, or for a record that does not fit before the end offset
    // (or in the file).
    bool ReadNext(std::vector<uint8_t>& record);
    void Close();

private:
    char m_signature[8];
    bool m_readOnly = false;
    std::FILE* m_file = nullptr;
    uint32_t m_endOffset = 12;
};

// A whole file in memory.
class TestFileBuffer {
public:
    bool LoadFile(const std::string& path);
    bool SaveFile(const std::string& path) const;

    std::vector<uint8_t> data;
};
