#pragma once
// A colour as one 32-bit word: red in bits 0..7, green 8..15, blue 16..23.
#include <cstdint>

#include "foundation/pod/PodPersistent.h"

class ZRColor : public CPodStorable {
public:
    ZRColor() = default;
    // Wide channels keep their high byte.
    ZRColor(uint16_t red, uint16_t green, uint16_t blue)
        : m_color((red >> 8) | (uint32_t(green >> 8) << 8) | (uint32_t(blue >> 8) << 16))
    {
    }
    // The top byte is not part of the colour.
    explicit ZRColor(uint32_t color) : m_color(color & 0x00FFFFFFu) {}
    ZRColor(const ZRColor&) = default;
    ZRColor& operator=(const ZRColor&) = default;

    // Red, green, blue as 16-bit channels (c x 257); loading keeps each high byte.
    void Serialise(CPodArchive& archive) override;

    uint32_t GetColor() const { return m_color; }
    uint8_t GetRed() const { return static_cast<uint8_t>(m_color); }
    uint8_t GetGreen() const { return static_cast<uint8_t>(m_color >> 8); }
    uint8_t GetBlue() const { return static_cast<uint8_t>(m_color >> 16); }

    bool operator==(const ZRColor& o) const { return m_color == o.m_color; }
    bool operator!=(const ZRColor& o) const { return m_color != o.m_color; }

private:
    uint32_t m_color = 0;
};
