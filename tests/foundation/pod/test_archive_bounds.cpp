// Damaged input and hostile peers: every count is checked against what is left of
// the input before anything is allocated, and running out of input is an error.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PodTestSupport.h"
#include "session/game/GNMemoryNetArchive.h"

namespace {
using Bytes = std::vector<uint8_t>;
}

// The length word is stored lowest byte first, so 60 EA 00 00 reads as 0xEA60.
TEST(ArchiveBounds, StringLengthBeyondTheInputThrowsBeforeReading)
{
    // 60000 is within the string limit, but only three bytes follow.
    const Bytes in = {0x60, 0xEA, 0x00, 0x00, 'a', 'b', 'c'};
    GNMemoryInputNetReadArchive reader(in);
    std::string value;
    EXPECT_THROW(reader.Transfer(value), CPodBadDataException);
}

TEST(ArchiveBounds, CountsAreCheckedAgainstTheRemainingInput)
{
    struct CountCase {
        const char* what;
        Bytes input;
        size_t bytesEach;
        bool fits;
    };
    // The count's own four bytes are not part of what remains. Three elements of 4 need 12 bytes
    // where 8 are left, and two need exactly 8. In the overflow case count times width does not
    // fit size_t, so the check must not rely on that product.
    const std::vector<CountCase> cases = {
        {"huge count", {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4}, 4, false},
        {"count times width overflows", {0xFF, 0xFF, 0xFF, 0xFF}, SIZE_MAX / 2, false},
        {"one element too many", {0x03, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, 4, false},
        {"exactly what remains", {0x02, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, 4, true},
        {"zero elements", {0, 0, 0, 0}, 4, true},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new reader for each case starts at the count again.
        GNMemoryInputNetReadArchive unsignedReader(c.input);
        uint32_t count = 0;
        if (c.fits) {
            EXPECT_NO_THROW(unsignedReader.TransferCount(count, c.bytesEach));
        } else {
            EXPECT_THROW(unsignedReader.TransferCount(count, c.bytesEach), CPodBadDataException);
        }
    }
}

TEST(ArchiveBounds, NegativeSignedCountIsCorrupt)
{
    // As a signed word this is -1. Four bytes follow it, so the input is not simply empty after
    // the count.
    const Bytes in = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    GNMemoryInputNetReadArchive reader(in);
    int32_t count = 0;
    EXPECT_THROW(reader.TransferCount(count, 1), CPodBadDataException);
}

TEST(ArchiveBounds, StoringACountWritesItPlain)
{
    Bytes out;
    GNMemoryOutputNetWriteArchive writer(out);
    // The count times 1000 is far more than the output holds, yet storing applies no limit: the
    // width matters only on loading.
    uint32_t count = 0x7FFFFFFF;
    writer.TransferCount(count, 1000);
    EXPECT_EQ(out, Bytes({0xFF, 0xFF, 0xFF, 0x7F}));
}

TEST(ArchiveBounds, ReadingPastTheEndOfMemoryThrows)
{
    // One byte short of the four an int32_t takes.
    const Bytes in = {1, 2, 3};
    GNMemoryInputNetReadArchive reader(in);
    int32_t value = 0;
    EXPECT_THROW(reader.Transfer(value), CPodBadDataException);
}

TEST(ArchiveBounds, ObjectBytesThatRunOutThrowInTheDatabaseReadArchive)
{
    RegisterTestClasses();
    FakeStore store;
    CPtr<TestNode> node = new TestNode;
    // A fresh store starts at id 1, which is why the lookups below use 1.
    store.Add(*node);
    // A value, then a name whose length word promises more than is stored.
    store.entries[{kTestNodeNumber, node->GetObjectID()}].bytes = {1, 0, 0, 0, 0x10, 0, 0, 0, 'x'};
    // Add only binds the object. Without this flag ReadObject would return false and the bytes
    // would never be parsed.
    store.entries[{kTestNodeNumber, node->GetObjectID()}].stored = true;
    // GetObject returns a loaded object as it is, so the node must leave memory for the bytes to
    // be read. The name then claims 16 bytes and finds one.
    store.Unload();
    EXPECT_THROW(store.GetObject(kTestNodeNumber, 1), CPodBadDataException);

    // A node whose stored form ends inside the value.
    store.entries[{kTestNodeNumber, 1}].bytes = {1, 0};
    // The throw above skipped GetObject's own reset, so the entry still holds the partly read
    // object and must be emptied again.
    store.Unload();
    EXPECT_THROW(store.GetObject(kTestNodeNumber, 1), CPodBadDataException);
}

TEST(ArchiveBounds, HugeChildCountInAStoredObjectIsCorrupt)
{
    RegisterTestClasses();
    FakeStore store;
    // Value 7, an empty name, then 0x0FFFFFFF children with no bytes left. No node is added first,
    // since GetObject creates one from the entry's class number.
    store.entries[{kTestNodeNumber, 1}].bytes = {7, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x0F};
    store.entries[{kTestNodeNumber, 1}].stored = true;
    EXPECT_THROW(store.GetObject(kTestNodeNumber, 1), CPodBadDataException);
}

TEST(ArchiveBounds, StreamStringLongerThanTheFileIsCorrupt)
{
    // The size 7 is given because the text starts with a zero byte. The literal is split so that
    // "abc" is not taken as more hex digits. The length reads as 256, with three bytes behind it.
    std::istringstream stream(std::string("\x00\x01\x00\x00" "abc", 7));
    CPodStreamReadArchive reader(stream);
    std::string value;
    EXPECT_THROW(reader.Transfer(value), CPodBadDataException);
}
