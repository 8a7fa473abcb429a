/*
 * Pins how an image holds its pixels and how it is written out and read back. Pixels are 16-bit
 * words with 5 bits each for red, green and blue, stored high byte first. A small sample picture
 * and its hand-written bytes are the reference for copying, storing, loading and a round trip
 * through a database file. Bad sizes and short data end in one of two ways: the load throws, or
 * the image stays usable but reports no pixels.
 */
#include "foundation/base/ZRImage.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodRegistration.h"
#include "platform/image.h"
#include "support/PodArchiveSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <memory>

namespace {

// Lowest byte first whatever the machine's own order: 3 gives 3, 0, 0, 0 and -1 gives four 0xFF
// bytes.
std::vector<uint8_t> Le32(int32_t v)
{
    auto u = static_cast<uint32_t>(v);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A 3 x 2 picture: red, white, blue on top; black, green, (1,2,3 in 5 bits) below.
platform::Image Sample()
{
    platform::Image bmp(3, 2);
    bmp.SetColor(0, 0, platform::RGB(255, 0, 0));
    bmp.SetColor(1, 0, platform::RGB(255, 255, 255));
    bmp.SetColor(2, 0, platform::RGB(0, 0, 255));
    bmp.SetColor(0, 1, platform::RGB(0, 0, 0));
    bmp.SetColor(1, 1, platform::RGB(0, 255, 0));
    bmp.SetColor(2, 1, platform::RGB(8, 16, 25)); // (8*31+128)/255 = 1, 2, 3
    return bmp;
}

// Red is 31 << 10 = 0x7C00, green 31 << 5 = 0x03E0 and blue 0x001F; the last pixel is 1024 + 64 +
// 3 = 0x0443. Three pixels take 6 bytes, so two zero bytes fill the row to 8.
const std::vector<uint8_t> kSamplePixels = {
    0x7C, 0x00, 0x7F, 0xFF, 0x00, 0x1F, 0, 0, // red, white, blue, row padding
    0x00, 0x00, 0x03, 0xE0, 0x04, 0x43, 0, 0, // black, green, 1-2-3
};

} // namespace

TEST(ZRImage, NewImageIsEmpty)
{
    ZRImage image;
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetHeight(), 0);
    EXPECT_EQ(image.GetFileId(), 0);
    EXPECT_EQ(image.GetDataSize(), 0);
    EXPECT_EQ(image.GetPixels(), nullptr);
    image.ReleasePixels();
}

TEST(ZRImage, RowsArePaddedToWholeWords)
{
    struct Case {
        int width, height, rowBytes, dataSize;
    };
    // A row is width * 2 rounded up to a multiple of 4: 3 gives 6, then 8; 5 gives 10, then 12.
    // Results that don't fit a signed 32-bit count become 0: 0x40000000 * 2 is 2^31, so even the
    // row is 0, while 65536 has a valid row but 131072 * 65536 bytes is too much. A negative
    // height also gives a data size of 0.
    const Case cases[] = {{3, 2, 8, 16}, {4, 2, 8, 16}, {1, 1, 4, 4}, {2, 5, 4, 20}, {0, 3, 0, 0}, {5, 0, 12, 0},
                          {0x40000000, 4, 0, 0}, {65536, 65536, 131072, 0}, {3, -2, 8, 0}};
    for (const Case& c : cases) {
        ZRImage image;
        image.SetSize(c.width, c.height);
        EXPECT_EQ(image.GetRowBytes(), c.rowBytes) << c.width;
        EXPECT_EQ(image.GetDataSize(), c.dataSize) << c.width << "x" << c.height;
    }
}

TEST(ZRImage, StoresExactBytesAndReadsThemBack)
{
    ZRImage image;
    CopyBitmapToImage(Sample(), image);
    image.SetFileId(7);
    EXPECT_EQ(image.GetPixel(0, 0), 0x7C00);
    EXPECT_EQ(image.GetPixel(1, 0), 0x7FFF);
    EXPECT_EQ(image.GetPixel(2, 1), (1 << 10) | (2 << 5) | 3);

    // The form is width, height, byte count, pixels and file id. Under 134 the id is written, 32
    // bytes in all; under 133 it is left out, 28 bytes, and a load gives id 0.
    const auto expected134 = Concat({Le32(3), Le32(2), Le32(16), kSamplePixels, Le32(7)});
    EXPECT_EQ(podtest::StoreBytes(image, 134), expected134);
    const auto expected133 = Concat({Le32(3), Le32(2), Le32(16), kSamplePixels});
    EXPECT_EQ(podtest::StoreBytes(image, 133), expected133);

    ZRImage back;
    EXPECT_EQ(podtest::LoadBytes(back, expected134, 134), 0u);
    EXPECT_EQ(back.GetWidth(), 3);
    EXPECT_EQ(back.GetHeight(), 2);
    EXPECT_EQ(back.GetFileId(), 7);
    const uint16_t* words = back.GetPixels();
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(std::memcmp(words, kSamplePixels.data(), kSamplePixels.size()), 0);
    back.ReleasePixels();
    EXPECT_EQ(podtest::StoreBytes(back, 134), expected134);

    ZRImage old;
    EXPECT_EQ(podtest::LoadBytes(old, expected133, 133), 0u);
    EXPECT_EQ(old.GetFileId(), 0);
    EXPECT_EQ(old.GetPixel(0, 0), 0x7C00);
}

TEST(ZRImage, SettersMarkTheImageChanged)
{
    ZRImage image;
    int32_t before = image.GetChangeCounter();
    image.SetSize(1, 1);
    image.SetFileId(3);
    const uint8_t px[4] = {0x7F, 0xFF, 0, 0};
    // SetPixels is given no length, so the size set before decides how much is read: 1 x 1 means
    // one padded row, the four bytes of px.
    image.SetPixels(reinterpret_cast<const uint16_t*>(px));
    EXPECT_GE(image.GetChangeCounter(), before + 3);
    EXPECT_EQ(image.GetPixel(0, 0), 0x7FFF);
}

TEST(ZRImage, DamagedStoredFormsAreRefused)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"negative width", Concat({Le32(-1), Le32(2), Le32(0), Le32(0)})},
        {"negative height", Concat({Le32(1), Le32(-2), Le32(0), Le32(0)})},
        {"blob longer than the input", Concat({Le32(1), Le32(1), Le32(1000), Le32(0)})},
        {"pixel block past 2 GB", Concat({Le32(0x40000000), Le32(4), Le32(0), Le32(0)})},
        {"file id cut off", Concat({Le32(1), Le32(1), Le32(0), {1, 2}})},
    };
    for (const Case& c : cases) {
        ZRImage image;
        EXPECT_THROW(podtest::LoadBytes(image, c.bytes, 134), CPodBadDataException) << c.what;
    }
}

TEST(ZRImage, ASizePastTwoGigabytesHasNoPixelBlock)
{
    ZRImage image;
    image.SetSize(0x40000000, 4);
    EXPECT_EQ(image.GetDataSize(), 0);
    EXPECT_EQ(image.GetPixels(), nullptr);
    EXPECT_EQ(image.GetPixel(0, 0), 0);
    EXPECT_EQ(image.GetPixel(1, 3), 0);
}

TEST(ZRImage, TooFewPixelsForItsSizeGiveNoPixels)
{
    ZRImage image;
    // Two rows of 4 bytes need 8, but the blob holds 4. The load still succeeds; afterwards
    // GetPixel gives 0 although the first stored word is 0x7C00.
    const auto bytes = Concat({Le32(2), Le32(2), Le32(4), {0x7C, 0, 0x7C, 0}, Le32(0)});
    EXPECT_EQ(podtest::LoadBytes(image, bytes, 134), 0u);
    EXPECT_EQ(image.GetPixels(), nullptr);
    EXPECT_EQ(image.GetPixel(0, 0), 0);
}

TEST(ZRImage, RegisteredAsClass190)
{
    RegisterFoundationClasses();
    EXPECT_EQ(ZRImage::StaticClassNumber(), 190);
    EXPECT_STREQ(ZRImage::StaticClassName(), "ZRImage");
    ZRImage image;
    EXPECT_EQ(image.GetClassNumber(), 190);
    EXPECT_TRUE(image.IsKindOf(PodClassNo::CPodPersistent));
    EXPECT_TRUE(CPodClassRegistry::Get().IsRegistered(190));
    std::unique_ptr<CPodPersistent> made(CPodClassRegistry::Get().Create(190));
    ASSERT_NE(dynamic_cast<ZRImage*>(made.get()), nullptr);
    EXPECT_EQ(static_cast<ZRImage*>(made.get())->GetWidth(), 0);
}

TEST(ZRImage, SurvivesAnEstablishmentDatabase)
{
    RegisterFoundationClasses();
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time from using one file.
    fs::path file = fs::temp_directory_path() / ("halberd-zrimage-" + std::to_string(::getpid()) + ".edb");
    int32_t id = 0;
    {
        CPodDatabase db;
        CPtr<ZRImage> image(new ZRImage);
        CopyBitmapToImage(Sample(), *image);
        image->SetFileId(12);
        db.Add(image.Get());
        id = image->GetObjectID();
        ASSERT_TRUE(db.Create(file.string().c_str(), 139, 128));
        ASSERT_TRUE(db.Close());
    }
    // A new database object, so the image must come from the file and not from objects the first
    // one held in memory.
    CPodDatabase again;
    ASSERT_TRUE(again.Open(file.string().c_str(), CPodDatabase::kReadOnly));
    auto* back = dynamic_cast<ZRImage*>(again.GetObject(190, id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetFileId(), 12);
    EXPECT_EQ(podtest::StoreBytes(*back, 134), Concat({Le32(3), Le32(2), Le32(16), kSamplePixels, Le32(12)}));
    again.Close();
    fs::remove(file);
}
