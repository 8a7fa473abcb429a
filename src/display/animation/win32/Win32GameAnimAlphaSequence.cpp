/*
 * Turns a base path into numbered pairs of bitmaps and blends one of them onto the map.
 * GetFrameCount and Draw both pass through LoadFrames first, so neither sees a half-filled frame
 * list. All draws of a sequence share its one blend buffer, so they must come one after another.
 */
#include "display/animation/win32/Win32GameAnimAlphaSequence.h"

#include <cstdio>
#include <utility>

#include "app/documents/Win32ScenarioDocument.h"
#include "display/animation/win32/Win32GameAnimRefreshContext.h"
#include "platform/dc.h"
#include "platform/system.h"

Win32GameAnimAlphaSequence::Win32GameAnimAlphaSequence(std::string basePath, int32_t frameWidth, int32_t frameHeight,
                                                       int32_t hotSpotX, int32_t hotSpotY)
    : m_basePath(std::move(basePath)), m_frameWidth(frameWidth), m_frameHeight(frameHeight), m_hotSpotX(hotSpotX),
      m_hotSpotY(hotSpotY)
{
}

Win32GameAnimAlphaSequence::~Win32GameAnimAlphaSequence() = default;

std::string Win32GameAnimAlphaSequence::GetFrameFileName(int frame, bool alpha) const
{
    char name[256];
    std::snprintf(name, sizeof name, alpha ? "%s%03dA.bmp" : "%s%03d.bmp", m_basePath.c_str(), frame);
    return name;
}

void Win32GameAnimAlphaSequence::LoadFrames()
{
    // The game thread asks a new bombardment's sequence for its length while
    // the interface may be drawing it: one load, and no draw before it ends.
    std::call_once(m_loaded, [this] { Load(); });
}

void Win32GameAnimAlphaSequence::Load()
{
    // The test for an empty path comes first because front() needs at least one character.
    const bool relative = !m_basePath.empty() && !platform::IsPathSeparator(m_basePath.front());
    const std::string folder = Win32ScenarioDocument::GetProgramFolder();
    auto locate = [&](const std::string& name) -> std::string {
        if (!relative)
            return name;
        // The search ignores letter case, so a file is found even where the file system tells
        // cases apart. A miss becomes an empty name, which ends the loop below.
        const std::optional<std::string> found = platform::FindCaseInsensitive(folder, name);
        return found ? *found : std::string();
    };
    // Numbers must run without a gap: with pairs 000, 001 and 003 on disk, two frames are loaded
    // and 003 is not tried.
    for (int n = 0;; ++n) {
        const std::string colour = locate(GetFrameFileName(n, false));
        const std::string alpha = locate(GetFrameFileName(n, true));
        auto frame = std::make_unique<AlphaImage>();
        if (colour.empty() || alpha.empty() || !frame->LoadPair(colour, alpha))
            break;
        m_frames.push_back(std::move(frame));
    }
    // The buffer comes last and is created even when no frame was read, so a sequence without
    // files also counts as loaded.
    m_blendBuffer.Create(m_frameWidth, m_frameHeight, 24);
}

int Win32GameAnimAlphaSequence::GetFrameCount()
{
    LoadFrames();
    return static_cast<int>(m_frames.size());
}

void Win32GameAnimAlphaSequence::Draw(int frame, const ZRPoint<int32_t>& point, Win32GameAnimRefreshContext& context)
{
    LoadFrames();
    if (frame < 0 || frame >= static_cast<int>(m_frames.size()) || !m_blendBuffer.HasBits())
        return;
    const platform::Point screen = context.MapToScreen(point);
    const int32_t x = screen.x - m_hotSpotX, y = screen.y - m_hotSpotY;
    platform::DeviceContext& target = context.GetDC();
    platform::DeviceContext memory;
    const platform::DrawSurface before = memory.Select(m_blendBuffer.GetBitmap());
    memory.BitBlt(0, 0, m_frameWidth, m_frameHeight, target, x, y, platform::RasterOp::Copy);
    m_frames[static_cast<size_t>(frame)]->DrawOver(m_blendBuffer);
    target.BitBlt(x, y, m_frameWidth, m_frameHeight, memory, 0, 0, platform::RasterOp::Copy);
    // The earlier surface goes back in so that the buffer's bitmap is not still selected when the
    // memory context is destroyed.
    memory.Select(before);
}
