#pragma once
// A 32-bit picture with a per-pixel alpha (0xAARRGGBB words, the top row
// first), composed over other pictures with soft edges, rotated, resampled and
// turned into 24-bit DIBs in plain memory: the platform's drawing has no
// per-pixel alpha.
#include "platform/geom.h"

namespace platform {
class Image;
}

#include <cstdint>
#include <memory>
#include <string>

class DIB;
class DIBSection;

// A source pixel over a target pixel, straight alpha in steps of 1/256 (an alpha
// of 128 or more counts one more, so that 255 is whole).
std::uint32_t StraightOver(std::uint32_t target, std::uint32_t source);
// The same with the source's colour premultiplied by its alpha, in steps of 1/255.
std::uint32_t PremultipliedOver(std::uint32_t target, std::uint32_t source);

class AlphaImage {
public:
    AlphaImage() = default;
    AlphaImage(const AlphaImage&) = delete;
    AlphaImage& operator=(const AlphaImage&) = delete;
    AlphaImage(AlphaImage&&) = default;
    AlphaImage& operator=(AlphaImage&&) = default;

    // The colour bitmap with the alpha bitmap's blue channel as its alpha. False,
    // the image unchanged, when a file cannot be read or the alpha bitmap is
    // smaller than the colour bitmap, or, with sameSize, of another size.
    bool LoadPair(const std::string& colourPath, const std::string& alphaPath, bool sameSize = false);
    // The same from the two bitmaps read already.
    bool LoadPair(const platform::Image& colour, const platform::Image& alpha, bool sameSize);
    // Every pixel transparent black.
    void Create(std::int32_t width, std::int32_t height);
    void CopyFrom(const AlphaImage& other);
    // The rectangle of the other image, row by row; what lies outside it is transparent.
    void CopyRect(const AlphaImage& other, const platform::Rect& rect);

    // Area-weighted averaging in 1/256 pixel; a width or height of 0 changes nothing.
    void Resample(std::int32_t width, std::int32_t height);
    // About the centre, nearest pixel; corners that turn out of the frame are lost.
    // A positive angle turns the picture anticlockwise on the screen.
    void Rotate(float angle);
    // Each pixel's red, green and blue become their mean.
    void Greyscale();
    // Each pixel becomes the other's same pixel composed over it (same sizes only).
    void BlendOver(const AlphaImage& other);
    void BlendPremultipliedOver(const AlphaImage& other);
    // Composes the image onto the top-left corner of a 24- or 32-bit DIB, whose
    // pixels count as opaque; what lies past the DIB is left out.
    void DrawOver(DIB& dib) const;
    void DrawPremultipliedOver(DIB& dib) const;
    // A 24-bit copy, alpha dropped.
    bool ToDIBSection(DIBSection& section) const;
    bool ToDIB(DIB& dib) const;

    std::int32_t GetWidth() const { return width; }
    std::int32_t GetHeight() const { return height; }
    std::int32_t GetCount() const { return count; }
    std::uint32_t* GetPixels() { return pixels.get(); }
    const std::uint32_t* GetPixels() const { return pixels.get(); }
    // 0 outside the image.
    std::uint32_t GetPixel(std::int32_t x, std::int32_t y) const;
    void SetPixel(std::int32_t x, std::int32_t y, std::uint32_t pixel);

private:
    void Replace(std::unique_ptr<std::uint32_t[]> next, std::int32_t w, std::int32_t h);

    std::int32_t width = 0;
    std::int32_t height = 0;
    std::unique_ptr<std::uint32_t[]> pixels;
    std::int32_t count = 0;
};
