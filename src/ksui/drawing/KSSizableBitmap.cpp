/*
 * Draws bitmaps into smaller rectangles by leaving out a band from the middle instead of scaling.
 * KSSizableBitmap splits the target into four pieces at a fixed corner size; KSSizableBorder
 * copies only the edges of a frame and can leave a gap in the top one. Both take the fixed part
 * from the picture's top left and align the rest with its right and bottom ends, so the far edges
 * stay whole at any smaller size.
 */
#include "ksui/drawing/KSSizableBitmap.h"

#include "platform/dc.h"

#include <algorithm>

namespace {

std::unique_ptr<KSBitmapResource> CopyDefinition(const KSBitmapResource& from)
{
    // A resource id takes precedence over a file name. A source with neither is copied by its id
    // of 0, so the file constructor never gets an empty name.
    if (from.GetResourceId() != 0 || from.GetFileName().empty())
        return std::make_unique<KSBitmapResource>(from.GetResourceId(), from.GetMaskOption());
    return std::make_unique<KSBitmapResource>(from.GetFileName().c_str(), from.GetMaskOption());
}

} // namespace

KSSizableBitmap::KSSizableBitmap(std::uint32_t resourceId, platform::Size corner, KSBitmapMaskOption option)
    : picture(std::make_unique<KSBitmapResource>(resourceId, option)), cornerSize(corner)
{
}

KSSizableBitmap::KSSizableBitmap(const char* fileName, platform::Size corner, KSBitmapMaskOption option)
    : picture(std::make_unique<KSBitmapResource>(fileName, option)), cornerSize(corner)
{
}

KSSizableBitmap::KSSizableBitmap(const KSSizableBitmap& other)
    : picture(CopyDefinition(*other.picture)), cornerSize(other.cornerSize)
{
}

KSSizableBitmap& KSSizableBitmap::operator=(const KSSizableBitmap& other)
{
    // Assigning an object to itself would otherwise replace its picture with a fresh definition
    // for nothing.
    if (this != &other) {
        // two objects never share one loaded picture
        picture = CopyDefinition(*other.picture);
        cornerSize = other.cornerSize;
    }
    return *this;
}

KSSizableBitmap::~KSSizableBitmap() = default;

platform::Size KSSizableBitmap::MinSize() const { return cornerSize; }

platform::Size KSSizableBitmap::MaxSize() { return picture->GetSize(); }

void KSSizableBitmap::Draw(platform::DeviceContext* dc, const platform::Rect& r)
{
    KSBitmapResourceDC source(*picture);
    const platform::Size size = picture->GetSize();
    const std::int32_t cx = cornerSize.cx, cy = cornerSize.cy, W = size.cx, H = size.cy;
    // The columns and rows to leave out. A 100 by 50 picture with a 10 by 8 corner, drawn at 60 by
    // 30, gives 40 and 20: the right-hand pieces start at source column 50 and the lower ones at
    // row 28, and they join the corner at 10 and 8 in the target.
    const std::int32_t dx = W - r.Width(), dy = H - r.Height();
    // a target beyond the picture's size asks for columns and rows before its
    // edges: only what lies inside the picture is copied, the rest keeps the background
    const struct {
        platform::Rect from;
        platform::Point to;
    } pieces[] = {
        {{0, 0, cx, cy}, {r.left, r.top}},
        {{0, cy + dy, cx, H}, {r.left, r.top + cy}},
        {{cx + dx, 0, W, cy}, {r.left + cx, r.top}},
        {{cx + dx, cy + dy, W, H}, {r.left + cx, r.top + cy}},
    };
    // A target exactly as wide or as high as the corner leaves some pieces with no area; these are
    // skipped.
    for (const auto& piece : pieces)
        if (!piece.from.IsEmpty())
            source.Draw(piece.from, dc, piece.to.x, piece.to.y);
}

KSSizableBorder::KSSizableBorder(std::uint32_t id, platform::Size t, platform::Point extent)
    : resourceId(id), cornerExtent(extent), thickness(t)
{
}

KSSizableBorder::~KSSizableBorder() = default;

void KSSizableBorder::Load()
{
    // Draw calls this each time, so the picture is loaded at first use and then kept; one that is
    // still empty is tried again.
    if (!picture.IsEmpty())
        return;
    LoadScreenCompatibleBitmap(picture, resourceId);
    pictureSize = picture.Info();
}

void KSSizableBorder::Draw(platform::DeviceContext* dc, const platform::Rect& r, std::int32_t g, std::int32_t n)
{
    Load();
    const std::int32_t A = cornerExtent.x, B = cornerExtent.y, C = thickness.cx, D = thickness.cy;
    const std::int32_t W = pictureSize.width, H = pictureSize.height, w = r.Width(), h = r.Height();
    // How far the gap reaches past the fixed corner part, or 0 if it ends within it. With A = 20,
    // a gap from 8 over 30 columns gives 18, so the top edge resumes at column 38.
    const std::int32_t s = std::max(0, g + n - A);
    auto copy = [&](std::int32_t x, std::int32_t y, std::int32_t cw, std::int32_t ch, std::int32_t sx,
                    std::int32_t sy) { dc->BitBlt(x, y, cw, ch, picture, sx, sy, platform::RasterOp::Copy); };
    copy(r.left, r.top, C, B, 0, 0);
    copy(r.left, r.top + B, C, h - B, 0, H - (h - B));
    copy(r.left + C, r.bottom - D, A - C, D, C, H - D);
    copy(r.left + A, r.bottom - D, w - A, D, W - (w - A), H - D);
    copy(r.right - C, r.top + B, C, h - B - D, W - C, H - (h - B));
    copy(r.right - C, r.top, C, B, W - C, 0);
    // Right of A, target and source columns differ by W - w, so the source start moves along with
    // s and the pattern still meets the right corner.
    copy(r.left + A + s, r.top, w - A - C - s, D, W - (w - A - s), 0);
    copy(r.left + C, r.top, std::min(A, g) - C, D, C, 0);
    // What is left of the top edge beside the gap: if the gap ends before A, the columns from its
    // end up to A; if it starts beyond A, those from A up to its start.
    if (g + n < A)
        copy(r.left + g + n, r.top, A - g - n, D, g + n, 0);
    else if (g > A)
        copy(r.left + A, r.top, g - A, D, W - (w - A), 0);
}
