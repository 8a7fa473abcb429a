/*
 * Drives blobs through resizing, copying, locking and storing, and watches the change counter to
 * see which steps count as changes. A writing lock sets a flag that the next unlock turns into one
 * change, unless the caller unlocks as unchanged. The stored form goes out through one stream
 * archive and comes back through another, where a size larger than the input is refused.
 */
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodBlob.h"

#include "pod_file_helpers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace podtest;

TEST(PodBlob, ResizeSetAndCopyMarkTheBlobChanged)
{
    CPtr<CPodBlob> blob = new CPodBlob;
    EXPECT_EQ(blob->GetSize(), 0u);
    EXPECT_EQ(blob->GetData(), nullptr);
    int32_t counter = blob->GetChangeCounter();
    ASSERT_TRUE(blob->Resize(4));
    EXPECT_EQ(blob->GetChangeCounter(), ++counter);
    ASSERT_TRUE(blob->SetSize(4)); // same size: nothing happens
    EXPECT_EQ(blob->GetChangeCounter(), counter);
    const uint8_t bytes[] = {9, 8, 7};
    ASSERT_TRUE(blob->Set(bytes, 3));
    // Going from 4 bytes to 3 may count both the resize and the new bytes, so the test asks just
    // for a rise.
    EXPECT_GT(blob->GetChangeCounter(), counter);
    CPtr<CPodBlob> copy = new CPodBlob;
    ASSERT_TRUE(copy->CopyFrom(*blob));
    EXPECT_EQ(Bytes(copy->GetData(), copy->GetData() + 3), (Bytes{9, 8, 7}));
    ASSERT_TRUE(copy->Resize(0));
    EXPECT_EQ(copy->GetData(), nullptr);
}

TEST(PodBlob, LocksCountAndOnlyWritingLocksMarkChanged)
{
    CPtr<CPodBlob> blob = new CPodBlob;
    blob->Resize(2);
    const int32_t counter = blob->GetChangeCounter();
    blob->LockForReading();
    EXPECT_EQ(blob->GetLockCount(), 1);
    blob->Unlock();
    EXPECT_EQ(blob->GetChangeCounter(), counter);
    uint8_t* p = blob->LockForWriting();
    p[0] = 5;
    blob->UnlockUnchanged();
    EXPECT_EQ(blob->GetChangeCounter(), counter);
    blob->LockForWriting();
    blob->Unlock();
    EXPECT_EQ(blob->GetChangeCounter(), counter + 1);
    EXPECT_EQ(blob->GetLockCount(), 0);
    blob->Unlock(); // flag already cleared: no second mark
    EXPECT_EQ(blob->GetChangeCounter(), counter + 1);
}

TEST(PodBlob, StoredAsSizeThenBytesAndSizeCheckedAgainstTheInput)
{
    CPtr<CPodBlob> blob = new CPodBlob;
    const uint8_t bytes[] = {1, 2, 3};
    blob->Set(bytes, 3);
    std::ostringstream out;
    CPodStreamWriteArchive writer(out);
    blob->Serialise(writer);
    const std::string stored = out.str();
    // The size is a 32-bit little-endian word, so 3 is stored as 3, 0, 0, 0 ahead of the bytes.
    EXPECT_EQ(Bytes(stored.begin(), stored.end()), (Bytes{3, 0, 0, 0, 1, 2, 3}));

    std::istringstream in(stored);
    CPodStreamReadArchive reader(in);
    CPtr<CPodBlob> back = new CPodBlob;
    back->Serialise(reader);
    ASSERT_EQ(back->GetSize(), 3u);
    EXPECT_EQ(Bytes(back->GetData(), back->GetData() + 3), (Bytes{1, 2, 3}));

    // A size word of -1 reads as a huge unsigned size, and the second input claims five bytes with
    // four left. Both throw and leave the blob empty.
    for (Bytes hostile : {Words({-1}), Words({5, 0})}) {
        const std::string text(hostile.begin(), hostile.end());
        std::istringstream bad(text);
        CPodStreamReadArchive badReader(bad);
        CPtr<CPodBlob> victim = new CPodBlob;
        EXPECT_THROW(victim->Serialise(badReader), CPodBadDataException);
        EXPECT_EQ(victim->GetSize(), 0u);
    }
}
