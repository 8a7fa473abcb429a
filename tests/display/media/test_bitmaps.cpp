/*
 * Checks bitmap storage and drawing: BMP data written and read back, a growing byte buffer,
 * averaging a picture into boxes, drawing through a device context, and DIBs with padded rows.
 * Many checks turn on one hand-written 78-byte file that a 3 x 2 picture must produce; the refusal
 * cases each damage a fresh copy of it. Row order matters throughout: pictures are addressed from
 * the top, ordinary BMP data and the rows from GetBitmapBits24 run bottom up, and DIB rows run top
 * down.
 */
#include "display/media/BetterBitmap.h"
#include "display/media/ByteBuffer.h"
#include "display/media/DIB.h"

#include "platform/dc.h"
#include "platform/image.h"
#include "platform/system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

using platform::Color;
using platform::DeviceContext;
using platform::Image;
using platform::RGB;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores v lowest byte first, the order of BMP fields. The four bytes from at must already exist,
// as the index is not checked.
void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

Bytes Contents(const ByteBuffer& buffer) { return Bytes(buffer.Data(), buffer.Data() + buffer.Size()); }

void Fill(ByteBuffer& buffer, const Bytes& bytes)
{
    // Clearing also takes the reading position back to the start; tests that refill one buffer
    // after a load depend on it.
    buffer.Clear();
    buffer.Append(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

// 3 x 2: top row red, green, blue; bottom row grey, white, black.
BetterBitmap Picture(std::uint16_t depth)
{
    BetterBitmap b;
    static_cast<Image&>(b) = Image(3, 2);
    b.SetColor(0, 0, RGB(255, 0, 0));
    b.SetColor(1, 0, RGB(0, 255, 0));
    b.SetColor(2, 0, RGB(0, 0, 255));
    b.SetColor(0, 1, RGB(0x40, 0x80, 0xC0));
    b.SetColor(1, 1, RGB(255, 255, 255));
    b.SetColor(2, 1, RGB(0, 0, 0));
    // The depth goes last, so SetDepth has to carry over the colours already set.
    b.SetDepth(depth);
    return b;
}

// The file a 3 x 2 24-bit bitmap makes, by hand.
const Bytes kThreeByTwo = {
    'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,               // file header
    40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,             // size, width, height, planes, bits
    0, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // compression, image size, resolutions
    0, 0, 0, 0,                                                   // important colours
    0xC0, 0x80, 0x40, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0,         // bottom row, then padding
    0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0,                  // top row
};

} // namespace

TEST(BetterBitmap, WritesTheFileOfHeadersAndBottomUpRowsAndReadsItBack)
{
    ByteBuffer buffer;
    ASSERT_TRUE(Picture(24).WriteBMPData(buffer));
    // Three pixels take 9 bytes, padded to 12; two rows make 24. With 14 + 40 = 54 bytes of
    // headers the file has 78.
    EXPECT_EQ(Contents(buffer), kThreeByTwo);

    BetterBitmap read;
    ASSERT_TRUE(read.LoadFromBMPData(buffer));
    EXPECT_EQ(buffer.GetPosition(), 78u);
    EXPECT_EQ(read.Info(), (platform::BitmapInfo{3, 2, 32})); // in the screen's format
    // Bringing the loaded copy back to 24 bits lets it be compared with the picture that was
    // written.
    read.SetDepth(24);
    EXPECT_EQ(static_cast<const Image&>(read), static_cast<const Image&>(Picture(24)));

    // 32 bits: no padding, a zero fourth byte; 16 bits: 5-5-5, widened on reading
    ByteBuffer wide;
    ASSERT_TRUE(Picture(32).WriteBMPData(wide));
    // 3 x 4 = 12 bytes is already a multiple of 4, so two rows take 24.
    EXPECT_EQ(wide.Size(), 54u + 24u);
    EXPECT_EQ(Bytes(wide.Data() + 54, wide.Data() + 58), (Bytes{0xC0, 0x80, 0x40, 0}));
    ByteBuffer narrow;
    ASSERT_TRUE(Picture(16).WriteBMPData(narrow));
    // 3 x 2 = 6 bytes are padded to 8, so two rows take 16.
    EXPECT_EQ(narrow.Size(), 54u + 16u);
    EXPECT_EQ(narrow.Data()[28], 16);
    BetterBitmap back;
    ASSERT_TRUE(back.LoadFromBMPData(narrow));
    // 0x40 is cut to 8 of 31, and widening repeats its top bits: 8 x 8 + 8 / 4 = 66 = 0x42. In the
    // same way 31 gives 248 + 7 = 255, so white survives.
    EXPECT_EQ(back.GetColor(0, 1), RGB(0x42, 0x84, 0xC6)); // each channel's top five bits, widened
    EXPECT_EQ(back.GetColor(1, 1), RGB(255, 255, 255));

    // monochrome and empty bitmaps are not written
    ByteBuffer none;
    EXPECT_FALSE(Picture(1).WriteBMPData(none));
    EXPECT_FALSE(BetterBitmap().WriteBMPData(none));
    // A refused write must leave no partial header behind.
    EXPECT_EQ(none.Size(), 0u);
}

TEST(BetterBitmap, RefusesDataItCannotReadWithNothingAttached)
{
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        bool shorten = false;
    };
    // With a stride of 12, a height of 2^30 needs 3 x 2^32 bytes, which wraps to 0 in 32 bits; a
    // size check done in 32 bits would let it pass. A file size of 77 leaves 77 - 54 = 23 bytes
    // for 24 of pixels, and 79 claims one more than the 78 held.
    const Case cases[] = {
        {"no BM", 0, 0x4E42},
        {"8 bits per pixel", 28, 8 | (1u << 16)}, // bits, then compression's low half
        {"bit fields", 30, 3},
        {"height of 2^30", 22, 1u << 30},
        {"width past the largest side", 18, platform::kMaxImageSide + 1},
        {"pixel offset inside the headers", 10, 50},
        {"file size before the pixels", 2, 53},
        {"pixels shorter than rows x stride", 2, 77},
        {"file size past the data", 2, 79},
        {"data cut in the info header", 0, 0, true},
    };
    for (const Case& c : cases) {
        // The signature and the bit count are altered by one byte each, because Put32 would run
        // into the next field: four bytes from 28 reach the compression at 30, and the case would
        // no longer test the bit count alone.
        Bytes bytes = kThreeByTwo;
        // 30 bytes hold the 14-byte file header and only 16 of the 40 bytes that follow it.
        if (c.shorten)
            bytes.resize(30);
        else if (c.at == 0)
            bytes[1] = 'N';
        else if (c.at == 28)
            bytes[28] = 8;
        else
            Put32(bytes, c.at, c.value);
        ByteBuffer buffer;
        Fill(buffer, bytes);
        // The target starts with a picture in it, so a failed load can be seen to leave it alone.
        BetterBitmap bitmap = Picture(32);
        EXPECT_FALSE(bitmap.LoadFromBMPData(buffer)) << c.what;
        EXPECT_EQ(static_cast<const Image&>(bitmap), static_cast<const Image&>(Picture(32))) << c.what;
    }
}

TEST(BetterBitmap, PassesOverALargerHeaderAndAColourTableAndReadsTopDownRows)
{
    // 16 bytes more between the headers and the pixels
    Bytes bytes(kThreeByTwo.begin(), kThreeByTwo.begin() + 54);
    bytes.insert(bytes.end(), 16, 0xAA);
    bytes.insert(bytes.end(), kThreeByTwo.begin() + 54, kThreeByTwo.end());
    // File size and pixel offset grow to 94 and 70. The reader has to find the pixels by the
    // offset; reading on from byte 54 would take the 0xAA filler for colours.
    Put32(bytes, 2, 78 + 16);
    Put32(bytes, 10, 54 + 16);
    Put32(bytes, 14, 56); // a larger header size is taken as 40
    ByteBuffer buffer;
    Fill(buffer, bytes);
    BetterBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromBMPData(buffer));
    EXPECT_EQ(bitmap.GetColor(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(bitmap.GetColor(0, 1), RGB(0x40, 0x80, 0xC0));

    // a negative height stores the top row first
    Bytes topDown = kThreeByTwo;
    // -2 is stored as 0xFFFFFFFE. The row bytes are unchanged, so the grey pixel that comes first
    // in the data now belongs to the top row.
    Put32(topDown, 22, static_cast<std::uint32_t>(-2));
    Fill(buffer, topDown);
    ASSERT_TRUE(bitmap.LoadFromBMPData(buffer));
    EXPECT_EQ(bitmap.GetColor(0, 0), RGB(0x40, 0x80, 0xC0));
    EXPECT_EQ(bitmap.GetColor(2, 1), RGB(0, 0, 255));
}

TEST(BetterBitmap, SavesThroughAFileReplacedInOneGo)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("halberd-bitmaps-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Picture.bmp").string();
    EXPECT_TRUE(Picture(24).SaveToFile(path));
    EXPECT_EQ(platform::ReadWholeFile(path, 1000), kThreeByTwo);
    BetterBitmap loaded;
    EXPECT_TRUE(loaded.LoadFromFile(path));
    EXPECT_EQ(loaded.GetColor(2, 0), RGB(0, 0, 255));
    EXPECT_FALSE(BetterBitmap().SaveToFile(path)); // nothing to write: the file stays
    EXPECT_EQ(platform::ReadWholeFile(path, 1000), kThreeByTwo);
    // A missing folder is not created; the save reports failure.
    EXPECT_FALSE(Picture(24).SaveToFile((folder / "no such folder" / "x.bmp").string()));
    std::filesystem::remove_all(folder);
}

TEST(ByteBuffer, GrowsByDoublingAndReadsOnlyWhatItHolds)
{
    ByteBuffer one;
    EXPECT_EQ(one.Capacity(), 0u);
    one.Append("x", 1);
    // Capacity starts at 1024 and doubles until the data fits, so 1 byte takes 1024 and 1025 bytes
    // take 2048.
    EXPECT_EQ(one.Capacity(), 1024u);
    ByteBuffer more;
    const std::string block(1025, 'y');
    more.Append(block.data(), 1025);
    EXPECT_EQ(more.Capacity(), 2048u);
    more.Clear();
    // Clear drops the contents but keeps the memory for the next fill.
    EXPECT_EQ(more.Capacity(), 2048u);
    EXPECT_EQ(more.Size(), 0u);

    ByteBuffer b;
    b.AppendInt32(-2);
    b.AppendString("abc");
    // A number is four bytes, lowest first; a text is its length in that form and then its
    // characters, with no closing zero: 4 + 4 + 3 = 11 bytes.
    EXPECT_EQ(Contents(b), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 'a', 'b', 'c'}));
    std::int32_t v = 0;
    std::string text;
    EXPECT_TRUE(b.ReadInt32(v));
    EXPECT_EQ(v, -2);
    EXPECT_TRUE(b.ReadString(text));
    EXPECT_EQ(text, "abc");
    // A failed read or Take at the end leaves the position at 11.
    EXPECT_FALSE(b.ReadInt32(v));
    EXPECT_EQ(b.Take(1), nullptr);
    EXPECT_EQ(b.GetPosition(), 11u);

    struct Case {
        std::int32_t length;
        std::uint32_t following;
        bool read;
        std::uint32_t positionAfter;
    };
    // lengths 1048576 and -1 are refused; 0 is an empty text; a text cut short
    // fails with the position after the length
    for (const Case& c : {Case{1048576, 0, false, 4}, Case{-1, 0, false, 4}, Case{0, 0, true, 4},
                          Case{1048575, 1048575, true, 4 + 1048575}, Case{5, 4, false, 4}}) {
        // The length is written apart from the characters, so it can claim more than follows, as 5
        // does with four. The longest length accepted here is 1048575, one below 2^20.
        ByteBuffer s;
        s.AppendInt32(c.length);
        const std::string chars(c.following, 'z');
        s.Append(chars.data(), c.following);
        std::string out = "old";
        EXPECT_EQ(s.ReadString(out), c.read) << c.length;
        // A failed read does not step back over the length, so calling it again would not start at
        // the same text.
        EXPECT_EQ(s.GetPosition(), c.positionAfter) << c.length;
        EXPECT_EQ(out.size(), c.read ? static_cast<std::size_t>(c.length) : 3u) << c.length; // "old" stays
    }

    ByteBuffer outside;
    // SetSize makes room for exactly 6 bytes, without Append's step to 1024, to be filled directly
    // through Data().
    outside.SetSize(6);
    EXPECT_EQ(outside.Capacity(), 6u);
    // The count is given as 6 because the literal has zero bytes inside: a length of 2, then "hi".
    std::memcpy(outside.Data(), "\x02\0\0\0hi", 6);
    EXPECT_TRUE(outside.ReadString(text));
    EXPECT_EQ(text, "hi");
}

TEST(BitmapFunctions, ShrinkAveragesHalfOpenBoxesOfTheSource)
{
    // 4 x 4, each pixel's red its column, green its row, blue 16 x column + row
    Image source(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source.SetColor(x, y, RGB(static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 10),
                                      static_cast<std::uint8_t>(16 * x + y)));
    struct Case {
        std::int32_t w, h;
        std::vector<Color> expected; // row by row from the top
    };
    // In the top-left block blue is (0 + 16 + 1 + 17) / 4 = 8.5, cut to 8. Three columns have
    // edges at i x 4 / 3 truncated: 0, 1, 2, 4, so the last box is the widest. Eight columns have
    // edges 0, 0, 1, 1 and so on; the empty boxes take a single pixel of the bottom row, hence
    // green 30 beside the averaged 15.
    const Case cases[] = {
        // 2 x 2 blocks
        {2, 2, {RGB(5, 5, 8), RGB(25, 5, 40), RGB(5, 25, 10), RGB(25, 25, 42)}},
        // columns [0,1), [1,2) and [2,4), all four rows
        {3, 1, {RGB(0, 15, 1), RGB(10, 15, 17), RGB(25, 15, 41)}},
        // larger than the source: an empty box takes the pixel where it starts,
        // rows counted from the bottom as they are read
        {8, 1, {RGB(0, 30, 3), RGB(0, 15, 1), RGB(10, 30, 19), RGB(10, 15, 17), RGB(20, 30, 35), RGB(20, 15, 33),
                RGB(30, 30, 51), RGB(30, 15, 49)}},
    };
    for (const Case& c : cases) {
        BetterBitmap target;
        ASSERT_TRUE(ShrinkBitmap(source, c.w, c.h, target));
        ASSERT_EQ(target.Width(), c.w);
        for (std::int32_t i = 0; i < c.w * c.h; ++i)
            EXPECT_EQ(target.GetColor(i % c.w, i / c.w), c.expected[static_cast<std::size_t>(i)]) << c.w << " " << i;
    }
    // one row of a three-row source: rows counted from the bottom, as the rows are read
    Image tall(1, 3);
    tall.SetColor(0, 0, RGB(90, 0, 0));
    tall.SetColor(0, 1, RGB(30, 0, 0));
    tall.SetColor(0, 2, RGB(0, 0, 0));
    BetterBitmap two;
    ASSERT_TRUE(ShrinkBitmap(tall, 1, 2, two));
    // Counted from the bottom the boxes are [0,1) and [1,3): the lower pixel is 0 and the upper
    // (30 + 90) / 2 = 60. Counted from the top they would be 15 and 90.
    EXPECT_EQ(two.GetColor(0, 1), RGB(0, 0, 0));
    EXPECT_EQ(two.GetColor(0, 0), RGB(60, 0, 0));

    BetterBitmap none;
    EXPECT_FALSE(ShrinkBitmap(Image(), 1, 1, none));
    EXPECT_FALSE(ShrinkBitmap(source, 0, 1, none));
}

TEST(BitmapFunctions, DrawStretchReadAsRowsAndSelectForAScope)
{
    const BetterBitmap picture = Picture(32);
    Image screen(6, 4, RGB(9, 9, 9));
    DeviceContext dc(screen);
    // Unscaled at (2, 1), the picture covers columns 2 to 4 and rows 1 and 2.
    EXPECT_TRUE(DrawBitmap(dc, picture, 2, 1));
    EXPECT_EQ(screen.GetColor(2, 1), RGB(255, 0, 0));
    EXPECT_EQ(screen.GetColor(4, 2), RGB(0, 0, 0));
    EXPECT_EQ(screen.GetColor(1, 1), RGB(9, 9, 9));
    EXPECT_FALSE(DrawBitmap(dc, BetterBitmap(), 0, 0));
    // Both sides double, so each picture pixel fills a 2 x 2 block; (1, 1), background until now,
    // takes the red of picture pixel (0, 0).
    EXPECT_TRUE(StretchBitmap(dc, picture, {0, 0, 6, 4}));
    EXPECT_EQ(screen.GetColor(5, 3), RGB(0, 0, 0));
    EXPECT_EQ(screen.GetColor(1, 1), RGB(255, 0, 0));

    DIBHeader header;
    std::vector<std::uint8_t> bits;
    // The picture is 32 bits deep, but its rows come out at 24, padded and bottom up as the
    // positive height says, so they equal the pixel part of the file.
    GetBitmapBits24(dc, picture, header, bits);
    EXPECT_EQ(header.height, 2);
    EXPECT_EQ(header.bitCount, 24);
    EXPECT_EQ(header.sizeImage, 24u);
    EXPECT_EQ(bits, Bytes(kThreeByTwo.begin() + 54, kThreeByTwo.end()));

    // A recognisable pen and brush go in first, so the end of the scope has something to put back
    // that cannot be mistaken for a default.
    dc.SelectPen({platform::PenStyle::Dot, 3, RGB(1, 2, 3)});
    dc.SelectBrush({platform::BrushStyle::Null, 0});
    {
        // Each object selects when constructed and restores the previous brush or pen when
        // destroyed, so the block's closing brace matters.
        SelectedStockObject white(dc, platform::WHITE_BRUSH);
        SelectedPen pen(dc, platform::PenStyle::Solid, 0, RGB(200, 0, 0));
        EXPECT_EQ(dc.GetBrush().color, RGB(255, 255, 255));
        EXPECT_EQ(dc.GetBrush().style, platform::BrushStyle::Solid);
        EXPECT_EQ(dc.GetPen().color, RGB(200, 0, 0));
    }
    EXPECT_EQ(dc.GetBrush().style, platform::BrushStyle::Null);
    EXPECT_EQ(dc.GetPen().color, RGB(1, 2, 3));
    EXPECT_EQ(dc.GetPen().width, 3);
}

TEST(DIB, RowsRunTopDownAtTheirStride)
{
    DIB dib;
    EXPECT_FALSE(dib.HasBits());
    ASSERT_TRUE(dib.Create(3, 2, 24));
    // 9 bytes are rounded up to 12; the negative height marks rows stored from the top.
    EXPECT_EQ(dib.GetStride(), 12);
    EXPECT_EQ(dib.GetHeader().header.height, -2);
    EXPECT_EQ(dib.GetHeader().header.size, 40u);
    EXPECT_EQ(dib.GetRow(1) - dib.GetRow(0), 12);
    // Bits round up to bytes, then to a multiple of 4: 33 one-bit pixels take 5 bytes, so the
    // stride is 8.
    for (auto [w, bpp, stride] : {std::tuple{3, 1, 4}, std::tuple{33, 1, 8}, std::tuple{3, 16, 8},
                                  std::tuple{3, 32, 12}}) {
        DIB d;
        ASSERT_TRUE(d.Create(w, 1, static_cast<std::uint16_t>(bpp)));
        EXPECT_EQ(d.GetStride(), stride) << w << " " << bpp;
    }
    DIB refused;
    EXPECT_FALSE(refused.Create(3, 2, 8));
    EXPECT_FALSE(refused.Create(0, 2, 24));
    EXPECT_FALSE(refused.HasBits());

    // a section holds the bitmap top row first and can be drawn into
    DIBSection section;
    ASSERT_TRUE(section.CopyFromBitmap(24, Picture(32)));
    EXPECT_EQ(Bytes(section.GetRow(0), section.GetRow(0) + 9), (Bytes{0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0}));
    // The context draws into the section's own memory: pixel (2, 1) appears at byte 2 x 3 = 6 of
    // row 1 as blue, green, red, with no copying back.
    DeviceContext sdc(section.GetBitmap());
    sdc.SetPixel(2, 1, RGB(1, 2, 3));
    EXPECT_EQ(Bytes(section.GetRow(1) + 6, section.GetRow(1) + 9), (Bytes{3, 2, 1}));
    EXPECT_FALSE(DIBSection().CopyFromBitmap(24, Image()));
}
