#pragma once
// An icon set: one sheet bitmap cut into cells, loaded on first use into a
// masked image whose pure white pixels are transparent. Drawing code borrows
// the image's memory context through a scoped GameIconsDC and copies cells of
// the sheet to a target in one of several ways.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/dc.h"
#include "platform/geom.h"

class MaskedImage;
class MaskedImageDC;

class GameIcons {
public:
    explicit GameIcons(int32_t resourceId);
    explicit GameIcons(std::string fileName);
    GameIcons(const GameIcons&) = delete;
    GameIcons& operator=(const GameIcons&) = delete;
    virtual ~GameIcons();

    // Made on the first call, from the resource when its id is not 0, else from
    // the file; a sheet that cannot be loaded leaves the image empty.
    MaskedImage& GetImage();
    int32_t GetResourceId() const { return m_resourceId; }
    const std::string& GetFileName() const { return m_fileName; }

private:
    int32_t m_resourceId;
    std::string m_fileName;
    std::unique_ptr<MaskedImage> m_image;
};

// The set's memory context for one drawing call: the first holder makes it with
// the sheet selected, the last one to go deletes it. The operations leave the
// target's text and background colours as they set them.
class GameIconsDC {
public:
    explicit GameIconsDC(GameIcons& icons);
    GameIconsDC(const GameIconsDC&) = delete;
    GameIconsDC& operator=(const GameIconsDC&) = delete;
    ~GameIconsDC();

    MaskedImageDC& GetDC() { return m_dc; }

    // The cell opaque, top-left at the point (its transparent pixels black).
    bool DrawCopy(platform::DeviceContext& target, platform::Point at, const platform::Rect& cell);
    // The cell over the target: the mask ANDed in, then the picture ORed in,
    // with the target's text colour black and its background white.
    bool DrawTransparent(platform::DeviceContext& target, platform::Point at, const platform::Rect& cell);
    void SetColours(platform::DeviceContext& target, platform::Color text, platform::Color background);
    // The cell's mask: its picture in the target's text colour, the rest in its background.
    bool DrawTwoColour(const platform::Rect& cell, platform::DeviceContext& target, platform::Point at);
    // Text colour black and background white, for CutMask.
    void BeginMaskedText(platform::DeviceContext& target);
    // The mask ANDed in: the picture's pixels turn black, the others stay.
    bool CutMask(const platform::Rect& cell, platform::DeviceContext& target, platform::Point at);
    // The mask ORed in: with background black and text colour c, the picture's
    // pixels take c (over black), the others stay.
    bool PaintMask(const platform::Rect& cell, platform::DeviceContext& target, platform::Point at);

private:
    MaskedImage& m_image;
    MaskedImageDC& m_dc;
};
