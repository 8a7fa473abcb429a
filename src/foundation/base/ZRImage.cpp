/*
 * Holds the size and the 16-bit pixel block of a picture, moves them through an archive, and gives
 * pixels out as a locked block or one at a time. Size and block are set separately, so SetSize has
 * to come before SetPixels, and the readers compare the two before they touch the block.
 * CopyBitmapToImage runs that sequence for a whole bitmap.
 */
#include "foundation/base/ZRImage.h"

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "platform/image.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

POD_IMPLEMENT_CLASS(ZRImage, CPodPersistent)

namespace {

// Rounds a row of two-byte pixels up to a multiple of 4: width 2 gives 6 / 4 * 4 = 4, width 3
// gives 8 / 4 * 4 = 8. The 64-bit parameter keeps width * 2 from overflowing an int.
int64_t RowBytesOf(int64_t width) { return width < 0 ? 0 : ((width * 2 + 2) / 4) * 4; }

} // namespace

int ZRImage::GetRowBytes() const
{
    const int64_t rowBytes = RowBytesOf(width);
    return rowBytes > INT_MAX ? 0 : static_cast<int>(rowBytes);
}

int ZRImage::GetDataSize() const
{
    // a size whose pixel block an int cannot count has no pixel block, rather
    // than a wrapped one that SetPixels would copy past the caller's words
    const int64_t size = height < 0 ? 0 : RowBytesOf(width) * height;
    return size > INT_MAX ? 0 : static_cast<int>(size);
}

void ZRImage::Serialise(CPodArchive& archive)
{
    CPodPersistent::Serialise(archive);
    archive.Transfer(width);
    archive.Transfer(height);
    archive.TransferObject(pixels);
    // files before data version 134 have no file id
    if (archive.GetVersion() > 133)
        archive.Transfer(fileId);
    // The height needs its own sign test, because a negative product would pass the INT_MAX
    // comparison. A block shorter than the size is let through here; GetPixels and GetPixel check
    // for that.
    if (archive.IsLoading()) {
        // a size whose pixel block cannot be addressed is damage, not a picture
        if (width < 0 || height < 0 || RowBytesOf(width) * height > INT_MAX)
            throw CPodBadDataException();
    }
}

void ZRImage::SetSize(int newWidth, int newHeight)
{
    // The block is left as it was, so after growing the picture GetPixels() returns null until
    // SetPixels supplies a block of the new size.
    width = newWidth;
    height = newHeight;
    SetChanged();
}

void ZRImage::SetFileId(int32_t value)
{
    fileId = value;
    SetChanged();
}

const uint16_t* ZRImage::GetPixels()
{
    int size = GetDataSize();
    if (size == 0 || pixels.GetSize() < static_cast<uint32_t>(size))
        return nullptr;
    // the blob's block comes from the C heap, aligned for any word
    return reinterpret_cast<const uint16_t*>(pixels.LockForReading());
}

const uint16_t* ZRImage::GetPixels(int& heldRows)
{
    heldRows = 0;
    const int rowBytes = GetRowBytes();
    if (rowBytes == 0 || height <= 0 || GetDataSize() == 0)
        return nullptr;
    // The division drops a partial last row: with 8-byte rows and height 4, a 20-byte block gives
    // 2 rows.
    const int64_t rows = std::min<int64_t>(height, pixels.GetSize() / static_cast<uint32_t>(rowBytes));
    if (rows == 0)
        return nullptr;
    heldRows = static_cast<int>(rows);
    return reinterpret_cast<const uint16_t*>(pixels.LockForReading());
}

void ZRImage::ReleasePixels()
{
    // Call this once for each non-null result of GetPixels; a null result took no lock.
    if (pixels.GetLockCount() > 0)
        pixels.UnlockUnchanged();
}

void ZRImage::SetPixels(const uint16_t* words)
{
    int size = GetDataSize();
    pixels.Set(words, static_cast<uint32_t>(size));
    SetChanged();
}

uint16_t ZRImage::GetPixel(int x, int y) const
{
    const int size = GetDataSize();
    if (x < 0 || y < 0 || x >= width || y >= height || size == 0 || pixels.GetSize() < static_cast<uint32_t>(size))
        return 0;
    // Reading single bytes gives the same colour on any host byte order. At width 3, pixel (1, 2)
    // starts at byte 2 * 8 + 1 * 2 = 18.
    const uint8_t* p = pixels.GetData() + static_cast<size_t>(y) * GetRowBytes() + static_cast<size_t>(x) * 2;
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

void CopyBitmapToImage(const platform::Image& bitmap, ZRImage& image)
{
    image.SetSize(bitmap.Width(), bitmap.Height());
    const int rowBytes = image.GetRowBytes();
    // The zero fill also gives the row padding, which the loop never writes, a fixed value.
    std::vector<uint16_t> words(static_cast<size_t>(image.GetDataSize() + 1) / 2, 0);
    auto* bytes = reinterpret_cast<uint8_t*>(words.data());
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            platform::Color c = bitmap.GetColor(x, y);
            // Adding 128 rounds to the nearest step of 0..31: 255 gives 8033 / 255 = 31 and 128
            // gives 4096 / 255 = 16.
            auto pack = [](unsigned channel) { return (channel * 31 + 128) / 255; };
            unsigned word = (pack(platform::GetRValue(c)) << 10) | (pack(platform::GetGValue(c)) << 5) |
                            pack(platform::GetBValue(c));
            uint8_t* p = bytes + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) * 2;
            p[0] = static_cast<uint8_t>(word >> 8);
            p[1] = static_cast<uint8_t>(word);
        }
    image.SetPixels(words.data());
}
