// Byte forms of the plain transfers, through the memory network archives (the
// base archive's encodings) and the database archives.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PodTestSupport.h"
#include "foundation/base/PodFloat.h"
#include "session/game/GNMemoryNetArchive.h"
#include "support/PodArchiveSupport.h"

namespace {
using Bytes = std::vector<uint8_t>;

template <class T>
void Move(CPodArchive& archive, T& value)
{
    archive.Transfer(value);
}
// Transfer refuses 64-bit integers, so these overloads send them through Transfer64; being plain
// functions, they win over the template. They stand above Store and Load so that the calls there
// find them.
void Move(CPodArchive& archive, int64_t& value) { archive.Transfer64(value); }
void Move(CPodArchive& archive, uint64_t& value) { archive.Transfer64(value); }

// Takes the value by copy so that Move gets something it may modify, even when the caller passes a
// const.
template <class T>
Bytes Store(T value)
{
    Bytes out;
    GNMemoryOutputNetWriteArchive archive(out);
    Move(archive, value);
    return out;
}

template <class T>
T Load(const Bytes& in)
{
    GNMemoryInputNetReadArchive archive(in);
    T value{};
    Move(archive, value);
    // The value must use up its bytes exactly; a leftover would mean that the reader took fewer
    // than the writer gave.
    EXPECT_EQ(archive.GetRemaining(), 0u);
    return value;
}

struct ValueCase {
    const char* what;
    std::function<Bytes()> store;
    Bytes bytes;
    std::function<void(const Bytes&)> checkLoad;
};

template <class T>
ValueCase Case(const char* what, T value, Bytes bytes)
{
    // Both lambdas hold the value by copy, since the case outlives this call. The type T is hidden
    // inside them, which lets values of different types share one list.
    return {what, [value] { return Store(value); }, bytes,
            [value](const Bytes& in) { EXPECT_EQ(Load<T>(in), value); }};
}
} // namespace

TEST(ArchiveValues, EachKindHasItsLittleEndianBytes)
{
    // The same bytes are checked in both directions. CPodFloat counts in units of 1/4096: raw
    // 0x1800 is 6144, and 6144 / 4096 = 1.5. For -60.0 the product is -245760 (0xFFFC4000), while
    // the expected word is 0xFFFC4001, one unit above it.
    const std::vector<ValueCase> cases = {
        Case("bool true", true, {0x01}),
        Case("bool false", false, {0x00}),
        Case("char", 'A', {0x41}),
        Case("signed char", static_cast<signed char>(-2), {0xFE}),
        Case("unsigned char", static_cast<unsigned char>(0xC8), {0xC8}),
        Case("int16", static_cast<int16_t>(-2), {0xFE, 0xFF}),
        Case("uint16", static_cast<uint16_t>(0x1234), {0x34, 0x12}),
        Case("int32", static_cast<int32_t>(0x12345678), {0x78, 0x56, 0x34, 0x12}),
        Case("int32 -255", static_cast<int32_t>(-255), {0x01, 0xFF, 0xFF, 0xFF}),
        Case("uint32", static_cast<uint32_t>(0xDEADBEEF), {0xEF, 0xBE, 0xAD, 0xDE}),
        Case("int64 low word first", static_cast<int64_t>(0x0102030405060708LL),
             {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}),
        Case("uint64", static_cast<uint64_t>(0xFFFFFFFF00000001ULL), {0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}),
        Case("CPodFloat 1.5 is its raw word", CPodFloat::FromRaw(0x1800), {0x00, 0x18, 0x00, 0x00}),
        Case("CPodFloat -60.0", CPodFloat(-60.0), {0x01, 0x40, 0xFC, 0xFF}),
        Case("string", std::string("Abc"), {0x03, 0, 0, 0, 'A', 'b', 'c'}),
        Case("empty string", std::string(), {0, 0, 0, 0}),
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.store(), c.bytes);
        c.checkLoad(c.bytes);
    }
}

// A 64-bit long must not pass for a stored 32-bit Windows long.
template <class T>
concept Transferable = requires(CPodArchive& archive, T& value) { archive.Transfer(value); };
// Transfer does not accept these types, so a value of the wrong width stops the build instead of
// silently changing the stored size.
static_assert(!Transferable<long>);
static_assert(!Transferable<unsigned long>);
static_assert(!Transferable<int64_t>);
static_assert(Transferable<int32_t>);
static_assert(Transferable<CPodFloat>);

TEST(ArchiveValues, AnyNonZeroByteLoadsAsTrue)
{
    EXPECT_TRUE(Load<bool>({0x07}));
    EXPECT_FALSE(Load<bool>({0x00}));
}

TEST(ArchiveValues, EnumerationAsByteKeepsTheLowByteAndZeroExtends)
{
    Bytes out;
    GNMemoryOutputNetWriteArchive writer(out);
    // Only the low byte goes out: 300 is 0x12C, which leaves 0x2C (44).
    int32_t code = 0x12C; // 300
    writer.TransferAsByte(code);
    EXPECT_EQ(out, Bytes({0x2C}));

    const Bytes in = {0xFF};
    GNMemoryInputNetReadArchive reader(in);
    // Starting at -1 shows that all four bytes are replaced: 0xFF gives 255, where sign extension
    // or a lone byte write would leave -1.
    int32_t loaded = -1;
    reader.TransferAsByte(loaded);
    EXPECT_EQ(loaded, 255);
}

TEST(ArchiveValues, WriteAndConstStringStoreOnlyWhenStoring)
{
    Bytes out;
    GNMemoryOutputNetWriteArchive writer(out);
    writer.Write(static_cast<uint16_t>(7));
    const std::string text = "hi";
    writer.Transfer(text);
    writer.WriteBytes("xy", 2);
    EXPECT_EQ(out, Bytes({7, 0, 2, 0, 0, 0, 'h', 'i', 'x', 'y'}));

    GNMemoryInputNetReadArchive reader(out);
    // On a loading archive these three calls neither store nor consume, so all 10 bytes are still
    // there afterwards.
    reader.Write(static_cast<uint16_t>(9));
    reader.Transfer(text);
    reader.WriteBytes("xy", 2);
    EXPECT_EQ(reader.GetRemaining(), out.size());
}

TEST(ArchiveValues, DirectionAndVersion)
{
    Bytes buffer;
    GNMemoryOutputNetWriteArchive writer(buffer);
    GNMemoryInputNetReadArchive reader(buffer, NetArchive::kConnectionVersion);
    EXPECT_TRUE(writer.IsStoring());
    EXPECT_FALSE(writer.IsLoading());
    EXPECT_TRUE(reader.IsLoading());
    EXPECT_EQ(writer.GetVersion(), 163);
    EXPECT_EQ(reader.GetVersion(), 999999);
    EXPECT_EQ(writer.GetDatabase(), nullptr);
}

TEST(ArchiveStrings, LongestStringRoundTripsAndOneMoreThrows)
{
    const std::string longest(CPodArchive::kMaxStringLength, 'x');
    const Bytes stored = Store(longest);
    ASSERT_EQ(stored.size(), 4 + longest.size());
    // The limit is 65536 (0x10000), which gives the length word 00 00 01 00.
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 4), Bytes({0x00, 0x00, 0x01, 0x00}));
    EXPECT_EQ(Load<std::string>(stored), longest);

    // Storing writes the length word before it refuses.
    Bytes out;
    GNMemoryOutputNetWriteArchive writer(out);
    std::string tooLong(CPodArchive::kMaxStringLength + 1, 'x');
    EXPECT_THROW(writer.Transfer(tooLong), CPodBadDataException);
    EXPECT_EQ(out, Bytes({0x01, 0x00, 0x01, 0x00}));
}

TEST(ArchiveStrings, StoredLengthAboveTheLimitIsCorrupt)
{
    Bytes in = {0x01, 0x00, 0x01, 0x00};
    // All 65537 characters are present, so it is the length limit that throws and not a lack of
    // input.
    in.resize(4 + 65537, 'x');
    GNMemoryInputNetReadArchive reader(in);
    std::string value = "kept";
    try {
        reader.Transfer(value);
        FAIL() << "no exception";
    } catch (const CPodBadDataException& e) {
        EXPECT_STREQ(e.what(), "Database is corrupt");
    }
    EXPECT_EQ(value, "kept");
}

TEST(ArchiveStrings, ReadTextStopsAtTheFirstZeroByte)
{
    // The stored length is 5, so five bytes are consumed even though the text ends at the zero
    // after two. The byte 0x2A read next shows that the position is right.
    const Bytes in = {0x05, 0, 0, 0, 'a', 'b', 0, 'c', 'd', 0x2A};
    GNMemoryInputNetReadArchive reader(in);
    std::string value;
    reader.Transfer(value);
    EXPECT_EQ(value, "ab");
    uint8_t next = 0;
    reader.Transfer(next);
    EXPECT_EQ(next, 0x2A);
}

TEST(ArchiveStrings, Windows1252BytesPassUnchanged)
{
    const std::string text = "Caf\xE9 \x80";
    EXPECT_EQ(Load<std::string>(Store(text)), text);
}

TEST(ArchiveStreams, StreamArchivesMoveTheSameBytes)
{
    std::stringstream stream;
    CPodStreamWriteArchive writer(stream);
    int32_t number = -2;
    std::string text = "POD";
    writer.Transfer(number);
    writer.Transfer(text);
    EXPECT_EQ(writer.GetVersion(), -1);
    EXPECT_EQ(writer.GetDatabase(), nullptr);
    // The explicit length 11 (4 + 4 + 3) is needed because the literal contains zero bytes.
    EXPECT_EQ(stream.str(), std::string("\xFE\xFF\xFF\xFF\x03\0\0\0POD", 11));

    stream.seekg(0);
    CPodStreamReadArchive reader(stream);
    int32_t loadedNumber = 0;
    std::string loadedText;
    reader.Transfer(loadedNumber);
    reader.Transfer(loadedText);
    EXPECT_EQ(loadedNumber, -2);
    EXPECT_EQ(loadedText, "POD");
}

TEST(ArchiveStreams, ShortReadFailsTheStreamAndZeroFills)
{
    std::istringstream stream(std::string("\x01\x02", 2));
    CPodStreamReadArchive reader(stream);
    int32_t value = -1;
    // Unlike the memory reader, which throws on truncated input, the stream reader leaves the
    // failure in the stream state. The two bytes read become the low ones and the rest are zero:
    // 01 02 00 00 is 0x0201.
    reader.Transfer(value);
    EXPECT_TRUE(stream.fail());
    EXPECT_EQ(value, 0x0201);
}

TEST(ArchiveErrors, PodExceptionsCarryTheirFixedTexts)
{
    EXPECT_STREQ(CPodException().what(), "Unknown Pod error");
    EXPECT_STREQ(CPodBadDataException().what(), "Database is corrupt");
    const ZRException& base = CPodBadDataException();
    EXPECT_FALSE(base.IsSilent());
}

namespace {
struct Pair : CPodStorable {
    int32_t a = 0;
    std::string b;
    void Serialise(CPodArchive& archive) override
    {
        archive.Transfer(a);
        // b exists only in versions above 100, so version 100 itself leaves it out in both
        // directions.
        if (archive.GetVersion() > 100)
            archive.Transfer(b);
    }
};
} // namespace

TEST(ArchiveValues, TestSupportRoundTripsAtAChosenVersion)
{
    Pair value;
    value.a = 5;
    value.b = "x";
    const Bytes current = podtest::StoreBytes(value);
    EXPECT_EQ(current, Bytes({5, 0, 0, 0, 1, 0, 0, 0, 'x'}));
    EXPECT_EQ(podtest::StoreBytes(value, 100), Bytes({5, 0, 0, 0}));
    Pair loaded;
    EXPECT_EQ(podtest::LoadBytes(loaded, current), 0u);
    EXPECT_EQ(loaded.a, 5);
    EXPECT_EQ(loaded.b, "x");
    Pair old;
    // LoadBytes returns the number of bytes left unread: 9 stored, 4 taken by a at version 100, so
    // 5 remain.
    EXPECT_EQ(podtest::LoadBytes(old, current, 100), 5u);
}
