/*
 * Makes an icon sheet's masked image on first use and lends its memory context to drawing code. A
 * GameIconsDC acquires the context when constructed, passes each cell copy on to it and releases
 * it when destroyed. It holds references only, so the GameIcons object must outlive it.
 */
#include "display/icons/GameIcons.h"

#include <utility>

#include "display/media/MaskedImage.h"

namespace {
constexpr platform::Color kTransparent = platform::RGB(255, 255, 255);
} // namespace

GameIcons::GameIcons(int32_t resourceId) : m_resourceId(resourceId) {}

// Id 0 marks a set that comes from a file; GetImage chooses the source by it.
GameIcons::GameIcons(std::string fileName) : m_resourceId(0), m_fileName(std::move(fileName)) {}

// Defined here because the header only forward-declares MaskedImage, and unique_ptr needs the
// complete type to delete it.
GameIcons::~GameIcons() = default;

MaskedImage& GameIcons::GetImage()
{
    if (!m_image) {
        if (m_resourceId != 0)
            m_image = std::make_unique<MaskedImage>(static_cast<std::uint32_t>(m_resourceId), kTransparent);
        else
            m_image = std::make_unique<MaskedImage>(m_fileName, kTransparent);
    }
    return *m_image;
}

// The order of the members matters: m_image is declared first, so it is already bound when
// AcquireDC is called on it.
GameIconsDC::GameIconsDC(GameIcons& icons) : m_image(icons.GetImage()), m_dc(m_image.AcquireDC()) {}

GameIconsDC::~GameIconsDC() { m_image.ReleaseDC(); }

bool GameIconsDC::DrawCopy(platform::DeviceContext& target, platform::Point at, const platform::Rect& cell)
{
    return m_dc.DrawImage(cell, &target, at.x, at.y);
}

bool GameIconsDC::DrawTransparent(platform::DeviceContext& target, platform::Point at, const platform::Rect& cell)
{
    return m_dc.DrawMasked(cell, &target, at.x, at.y);
}

void GameIconsDC::SetColours(platform::DeviceContext& target, platform::Color text, platform::Color background)
{
    m_dc.SetTargetColours(&target, text, background);
}

bool GameIconsDC::DrawTwoColour(const platform::Rect& cell, platform::DeviceContext& target, platform::Point at)
{
    return m_dc.DrawMask(cell, &target, at.x, at.y);
}

void GameIconsDC::BeginMaskedText(platform::DeviceContext& target) { m_dc.PrepareTarget(&target); }

bool GameIconsDC::CutMask(const platform::Rect& cell, platform::DeviceContext& target, platform::Point at)
{
    return m_dc.MaskOut(cell, &target, at.x, at.y);
}

bool GameIconsDC::PaintMask(const platform::Rect& cell, platform::DeviceContext& target, platform::Point at)
{
    return m_dc.MaskPaint(cell, &target, at.x, at.y);
}
