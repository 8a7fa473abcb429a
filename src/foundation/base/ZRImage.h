#pragma once
// The picture of an establishment record, stored in a Pod database: its size and
// its pixels as 16-bit colours (red in bits 14-10, green 9-5, blue 4-0), rows
// from the top, each pixel stored high byte first, each row padded to whole
// 4-byte words.
#include "foundation/pod/PodBlob.h"
#include "foundation/pod/PodPersistent.h"

#include <cstdint>

namespace platform {
class Image;
}

class ZRImage : public CPodPersistent {
    POD_DECLARE_CLASS(ZRImage)

public:
    ZRImage() = default;

    void Serialise(CPodArchive& archive) override;

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    // ((width * 2 + 2) / 4) * 4; 0 for a negative width or a row past 2 GB.
    int GetRowBytes() const;
    // Row length x height; 0 for a negative height or a block past 2 GB.
    int GetDataSize() const;

    void SetSize(int newWidth, int newHeight);
    int32_t GetFileId() const { return fileId; }
    void SetFileId(int32_t value);

    // The pixel words as stored (null when the image has none, or fewer than its
    // size needs); give them back with ReleasePixels.
    const uint16_t* GetPixels();
    // The same for a damaged picture too: the pixel words of the whole rows
    // that the block holds, their number in heldRows (at most the height); null,
    // heldRows 0, when it holds none.
    const uint16_t* GetPixels(int& heldRows);
    void ReleasePixels();
    // Copies GetDataSize bytes of pixel words, in their stored byte order.
    void SetPixels(const uint16_t* words);

    // The 15-bit colour of one pixel (0 outside the image or without pixels).
    uint16_t GetPixel(int x, int y) const;

private:
    int32_t width = 0;
    int32_t height = 0;
    int32_t fileId = 0;
    CPodBlob pixels;
};

// Packs a bitmap into the image: each 8-bit channel becomes (c * 31 + 128) / 255.
void CopyBitmapToImage(const platform::Image& bitmap, ZRImage& image);
