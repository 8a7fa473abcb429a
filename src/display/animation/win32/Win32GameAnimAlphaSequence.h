#pragma once
// A sprite sequence stored as pairs of bitmap files, an image and an alpha
// mask per frame ("<base>007.bmp" with "<base>007A.bmp"), loaded once at the
// first use and blended onto the map with each pixel's alpha.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "display/animation/GameAnimSequence.h"
#include "display/media/AlphaImage.h"
#include "display/media/DIB.h"

class Win32GameAnimAlphaSequence : public GameAnimSequence {
public:
    // Loads nothing yet. A relative base path lies below the program folder.
    Win32GameAnimAlphaSequence(std::string basePath, int32_t frameWidth, int32_t frameHeight, int32_t hotSpotX,
                               int32_t hotSpotY);
    ~Win32GameAnimAlphaSequence() override;

    // The frame's hot spot on the map point: the screen under the frame is
    // copied into the blend buffer, the frame blended onto it and the buffer
    // copied back.
    void Draw(int frame, const ZRPoint<int32_t>& point, Win32GameAnimRefreshContext& context) override;
    int GetFrameCount() override;

    // Once per sequence, from whichever thread asks first; the others wait for
    // it. The frames run from 000 up to the first pair that cannot be read.
    void LoadFrames();

    const std::string& GetBasePath() const { return m_basePath; }
    int32_t GetFrameWidth() const { return m_frameWidth; }
    int32_t GetFrameHeight() const { return m_frameHeight; }
    int32_t GetHotSpotX() const { return m_hotSpotX; }
    int32_t GetHotSpotY() const { return m_hotSpotY; }
    bool IsLoaded() const { return m_blendBuffer.HasBits(); }
    // The name of a frame's image or alpha file: at least three digits.
    std::string GetFrameFileName(int frame, bool alpha) const;

private:
    void Load();

    std::string m_basePath;
    int32_t m_frameWidth;
    int32_t m_frameHeight;
    int32_t m_hotSpotX;
    int32_t m_hotSpotY;
    std::vector<std::unique_ptr<AlphaImage>> m_frames;
    // Its bits mark the sequence as loaded.
    DIBSection m_blendBuffer;
    std::once_flag m_loaded;
};
