/*
 * Draws the shared look of the controls, such as backgrounds, frames, sliders, bars, check boxes,
 * tabs and group frames, from pictures held in one graphics set. Most drawing methods first call
 * LoadGUIGraphics, which fills that set once and returns at once afterwards. Backgrounds choose
 * their source pixels by position in the window, so that neighbouring controls show one continuous
 * picture. The hit tests and AdjustClientRect repeat the measurements used for drawing, so a
 * changed frame or caption size must be changed in both.
 */
#include "ksui/drawing/KSGraphics.h"

#include "ksui/drawing/KSGraphicsSet.h"

#include "display/media/MaskedImage.h"

#include "platform/dc.h"
#include "platform/image.h"
#include "platform/text.h"

#include <algorithm>

namespace {

// The key colour for TransparentBlt: source pixels of exactly this colour are left out, so it must
// match the background painted in the button and knob pictures.
constexpr platform::Color kMagenta = platform::RGB(255, 0, 255);
constexpr platform::Color kCaptionText = 0x182020;
constexpr platform::Color kActiveText = 0xE0FFFF;
constexpr platform::Color kPassiveText = 0x80A0A0;
constexpr platform::Color kGroupCaptionText = 0xAFC8C8;
// DrawNonClient's table of pieces writes this width as a plain 3 and 6, so a new value has to be
// carried over there as well.
constexpr std::int32_t kFrameWidth = 3;
constexpr std::int32_t kCaptionHeight = 16;
constexpr std::int32_t kBarWidth = 150;
constexpr std::int32_t kBarHeight = 9;

// A positive remainder, so that a window position left of or above the origin still finds its tile.
std::int32_t Modulo(std::int32_t a, std::int32_t m)
{
    // The % operator takes the sign of the dividend: with m = 64, -5 % 64 gives -5, which becomes
    // 59 here, while 70 gives 6.
    std::int32_t r = a % m;
    return r < 0 ? r + m : r;
}

// Where a point of the control lies in the window.
platform::Point WindowPosition(platform::DeviceContext* dc, std::int32_t x, std::int32_t y)
{
    platform::Point origin = dc->GetViewportOrigin();
    return {origin.x + x, origin.y + y};
}

// The source offset is the window position less pictureOrigin. With a viewport origin of 20,
// r.left = 5 and a picture origin of 3, copying starts at source column 22. The offset is not
// wrapped, so the picture has to be as large as the area it covers.
void CopyAligned(platform::DeviceContext* dc, const platform::Rect& r, const platform::Image& picture,
                 platform::Point pictureOrigin)
{
    platform::Point at = WindowPosition(dc, r.left, r.top);
    dc->BitBlt(r.left, r.top, r.Width(), r.Height(), picture, at.x - pictureOrigin.x, at.y - pictureOrigin.y,
               platform::RasterOp::Copy);
}

// Text in a colour with a transparent background; the context's colour and mode are given back.
void DrawTextTransparent(platform::DeviceContext* dc, const char* text, platform::Rect r, std::uint32_t format,
                         platform::Color colour)
{
    platform::Color oldColour = dc->SetTextColor(colour);
    platform::BkMode oldMode = dc->SetBkMode(platform::BkMode::Transparent);
    dc->DrawText(text ? text : "", r, format);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
}

} // namespace

KSGraphics::~KSGraphics() = default;

void KSGraphics::LoadGUIGraphics()
{
    KSGraphicsSet& set = KSGetGraphicsSet();
    if (set.loaded)
        return;
    LoadScreenCompatibleBitmap(set.mainMenu, 110);
    LoadScreenCompatibleBitmap(set.buttons, 111);
    set.maskedButtons = std::make_unique<MaskedImage>(111u, kMagenta);
    // Each image is paired with its id by hand because the ids do not follow the indexes:
    // frame2[0] is 3008 while frame2[7] is 3002.
    const std::pair<platform::Image*, std::uint32_t> frames[] = {
        {&set.frame2[0], 3008},        {&set.frame4Corners[0], 3042}, {&set.frame2[6], 3007},
        {&set.frame2[1], 3009},        {&set.frame4Corners[1], 3043}, {&set.frame2[4], 3005},
        {&set.frame2[5], 3006},        {&set.frame2[7], 3002},        {&set.frame2[2], 3003},
        {&set.frame4Corners[2], 3044}, {&set.frame2[3], 3004},        {&set.frame4Corners[3], 3045},
    };
    for (const auto& [image, id] : frames)
        LoadScreenCompatibleBitmap(*image, id);
    LoadScreenCompatibleBitmap(set.caption, 3010);
    LoadScreenCompatibleBitmap(set.windowTile, 107);
    set.windowTileInfo = set.windowTile.Info();
    LoadScreenCompatibleBitmap(set.panel, 3031);
    // The position in this list is the code that DrawPercentageBar takes, so reordering it
    // recolours bars. The loop runs to the size of set.bars, so the list needs at least that many
    // ids; the arrow and check box lists follow the same rule.
    const std::uint32_t bars[] = {3016, 3017, 3041, 3018, 3019, 3020, 3021, 3022};
    for (std::size_t i = 0; i < set.bars.size(); ++i)
        LoadScreenCompatibleBitmap(set.bars[i], bars[i]);
    const std::uint32_t arrows[] = {3026, 3024, 3052, 3050};
    for (std::size_t i = 0; i < set.arrows.size(); ++i)
        LoadScreenCompatibleBitmap(set.arrows[i], arrows[i]);
    // The index is the state passed to DrawCheckBox; the last entry is state 3, whose text is
    // drawn in the passive colour.
    const std::uint32_t checks[] = {3035, 3036, 3037, 3034};
    for (std::size_t i = 0; i < set.checkBoxes.size(); ++i)
        LoadScreenCompatibleBitmap(set.checkBoxes[i], checks[i]);
    set.checkBoxSize = {set.checkBoxes[0].Width(), set.checkBoxes[0].Height()};
    // the knob strips have pictures of their own that fit them
    LoadScreenCompatibleBitmap(set.knobs, 104);
    LoadScreenCompatibleBitmap(set.subKnobs, 105);
    // Set last, so an exception on the way leaves the flag false and the next call starts again.
    set.loaded = true;
}

// Drops only maskedButtons. The other pictures stay and the loaded flag remains true, so a later
// LoadGUIGraphics does not create it again.
void KSGraphics::ReleaseGUIGraphics() { KSGetGraphicsSet().maskedButtons.reset(); }

void KSGraphics::SetGraphicsPath(const char* path) { KSGetGraphicsSet().graphicsPath = path ? path : ""; }

// The pointer belongs to the stored string and is good only until SetGraphicsPath changes it.
const char* KSGraphics::GetGraphicsPath() { return KSGetGraphicsSet().graphicsPath.c_str(); }

void KSGraphics::StoreGameResolution(int width, int height)
{
    KSGetGraphicsSet().gameWidth = width;
    KSGetGraphicsSet().gameHeight = height;
}

int KSGraphics::GetGameWidth() { return KSGetGraphicsSet().gameWidth; }

int KSGraphics::GetGameHeight() { return KSGetGraphicsSet().gameHeight; }

// A null bitmap draws nothing. Copying starts at the bitmap's top-left corner without scaling, so
// a smaller size cuts off its right and bottom.
void KSGraphics::KSDrawBitmap(platform::DeviceContext* dc, const platform::Image* bitmap, platform::Point at,
                              platform::Size size)
{
    if (bitmap)
        dc->BitBlt(at.x, at.y, size.cx, size.cy, *bitmap, 0, 0, platform::RasterOp::Copy);
}

// Tiles are anchored to the window and not to r. With a tile 64 wide and a left edge at window
// column 100, the first copy takes source columns 36 to 63, and whole tiles follow from there.
void KSGraphics::DrawWindowBackground(platform::DeviceContext* dc, platform::Rect r)
{
    LoadGUIGraphics();
    const KSGraphicsSet& set = KSGetGraphicsSet();
    const std::int32_t W = set.windowTileInfo.width, H = set.windowTileInfo.height;
    // An empty tile would mean a division by zero in Modulo.
    if (W <= 0 || H <= 0)
        return;
    // only what the context can show is copied, however large the rectangle
    r = r.Intersect(dc->GetClipBox());
    for (std::int32_t y = r.top; y < r.bottom;) {
        const std::int32_t Y = WindowPosition(dc, 0, y).y;
        // Modulo is at most H - 1, so h is at least 1 and the loop moves on; the same holds for w.
        const std::int32_t h = std::min(H - Modulo(Y, H), r.bottom - y);
        for (std::int32_t x = r.left; x < r.right;) {
            const std::int32_t X = WindowPosition(dc, x, 0).x;
            const std::int32_t w = std::min(W - Modulo(X, W), r.right - x);
            dc->BitBlt(x, y, w, h, set.windowTile, Modulo(X, W), Modulo(Y, H), platform::RasterOp::Copy);
            x += w;
        }
        y += h;
    }
}

void KSGraphics::DrawMainMenu(platform::DeviceContext* dc, platform::Rect r)
{
    LoadGUIGraphics();
    dc->StretchBlt(r, KSGetGraphicsSet().mainMenu, {0, 0, 1024, 768});
}

// Does not load the pictures itself, and neither do DrawKnobs and DrawSubKnob, so LoadGUIGraphics
// must have run before.
void KSGraphics::DrawButtons(platform::DeviceContext* dc, platform::Rect target, platform::Rect source)
{
    dc->TransparentBlt(target, KSGetGraphicsSet().buttons, source, kMagenta);
}

void KSGraphics::DrawKnobs(platform::DeviceContext* dc, platform::Rect target, int frame)
{
    // Frames lie side by side 197 apart but are only 196 wide: frame 2 spans 394 to 590 and frame
    // 3 starts at 591. The small knobs work the same way with 139 and 138.
    dc->TransparentBlt(target, KSGetGraphicsSet().knobs, {197 * frame, 0, 197 * frame + 196, 200}, kMagenta);
}

void KSGraphics::DrawSubKnob(platform::DeviceContext* dc, platform::Rect target, int frame)
{
    dc->TransparentBlt(target, KSGetGraphicsSet().subKnobs, {139 * frame, 0, 139 * frame + 138, 118}, kMagenta);
}

int KSGraphics::Slider_GetNotchPosition(int width, int n, int i)
{
    // one notch, or no room between the ends: every notch sits at the start
    if (n < 2)
        return 4;
    // Spreads the notches evenly: width 114 with 5 notches gives 4, 29, 54, 79 and 104. The last
    // one, 6 wide, ends at 110, just where the right end piece of Slider_Draw begins. The product
    // is taken in 64 bits so that it cannot overflow.
    return static_cast<int>(static_cast<std::int64_t>(width - 14) * i / (n - 1) + 4);
}

// The inverse of Slider_GetNotchPosition, measured from the middle of a notch, hence the extra 3.
int KSGraphics::Slider_FindClosestNotch(int width, int n, int x)
{
    const int half = 3;
    const int low = 4 + half;
    const int span = width - 14;
    if (n < 2 || span <= 0)
        return 0;
    // Adding half the span rounds to the nearest notch. With width 114, 5 notches and x = 60 this
    // is (53 * 4 + 50) / 100 = 2, whose middle lies at 57. Positions beyond either end are clamped
    // below.
    std::int64_t notch = (static_cast<std::int64_t>(x - low) * (n - 1) + span / 2) / span;
    if (notch < 0)
        return 0;
    if (notch >= n)
        return n - 1;
    return static_cast<int>(notch);
}

void KSGraphics::Slider_Draw(platform::DeviceContext* dc, platform::Point at, int width, int n, int selected,
                             bool enabled)
{
    KSBitmapResourceDC picture(KSGetSliderPicture());
    // The track occupies the first 211 columns of the picture and the end piece the next 4, so a
    // width above 215 would copy other parts of the picture into the track.
    picture.Draw({0, 0, width - 4, 11}, dc, at.x, at.y);
    picture.Draw({211, 0, 215, 11}, dc, at.x + width - 4, at.y);
    const platform::Rect knob = enabled ? platform::Rect{222, 0, 228, 11} : platform::Rect{229, 0, 235, 11};
    for (int i = 0; i < n; ++i) {
        const int x = at.x + Slider_GetNotchPosition(width, n, i);
        picture.Draw({215, 0, 221, 11}, dc, x, at.y);
        // The knob goes over its notch, so it must be drawn second. A selected index outside 0 to
        // n - 1 shows no knob.
        if (i == selected)
            picture.Draw(knob, dc, x, at.y);
    }
}

void KSGraphics::AdjustClientRect(platform::Rect& r, std::uint32_t flags)
{
    // One inset is made even when both frame flags are set. With flags 3, {0, 0, 100, 80} becomes
    // {3, 19, 97, 77}.
    if (flags & (2 | 4))
        r = r.Inflate(-kFrameWidth, -kFrameWidth);
    if (flags & 1)
        r.top += kCaptionHeight;
}

// Works from the outside in, shrinking r after each part, and returns the flag of the part that
// was hit. 0 means either the client area or a point outside r, so a caller who cares must tell
// them apart.
int KSGraphics::HitTestNonClient(platform::Rect r, std::uint32_t flags, platform::Point p)
{
    if (!r.Contains(p))
        return 0;
    if (flags & 2) {
        r = r.Inflate(-kFrameWidth, -kFrameWidth);
        if (!r.Contains(p))
            return 2;
    }
    if (flags & 4) {
        r = r.Inflate(-kFrameWidth, -kFrameWidth);
        if (!r.Contains(p))
            return 4;
    }
    if (!(flags & 1))
        return 0;
    r.top += kCaptionHeight;
    return r.Contains(p) ? 0 : 1;
}

// The frame pieces are placed from (0, 0) and from r.right and r.bottom, so r has to start at the
// origin for the frame to surround it.
void KSGraphics::DrawNonClient(platform::DeviceContext* dc, platform::Rect r, std::uint32_t flags, const char* text)
{
    LoadGUIGraphics();
    const KSGraphicsSet& set = KSGetGraphicsSet();
    if (flags & (2 | 4)) {
        // Flag 2 decides the look when both flags are set. The other look has its own corners but
        // reuses the same four edge pictures with opposite sides exchanged, which is why f[4] and
        // f[5], and f[6] and f[7], trade places below.
        const bool look2 = (flags & 2) != 0;
        const auto& f = set.frame2;
        const auto& c4 = set.frame4Corners;
        const std::int32_t right = r.right, bottom = r.bottom, w = r.Width(), h = r.Height();
        const struct {
            const platform::Image& bitmap;
            platform::Point at;
            platform::Size size;
        } pieces[] = {
            {look2 ? f[0] : c4[0], {0, 0}, {3, 3}},          {look2 ? f[1] : c4[1], {right - 3, 0}, {3, 3}},
            {look2 ? f[2] : c4[2], {0, bottom - 3}, {3, 3}}, {look2 ? f[3] : c4[3], {right - 3, bottom - 3}, {3, 3}},
            {look2 ? f[4] : f[5], {0, 3}, {3, h - 6}},       {look2 ? f[5] : f[4], {right - 3, 3}, {3, h - 6}},
            {look2 ? f[6] : f[7], {3, 0}, {w - 6, 3}},       {look2 ? f[7] : f[6], {3, bottom - 3}, {w - 6, 3}},
        };
        for (const auto& piece : pieces)
            KSDrawBitmap(dc, &piece.bitmap, piece.at, piece.size);
        // The caption goes inside the frame, in the same strip that AdjustClientRect takes off.
        r = r.Inflate(-kFrameWidth, -kFrameWidth);
    }
    if (flags & 1) {
        DrawCaptionBackground(dc, {r.left, r.top, r.right, r.top + kCaptionHeight});
        platform::LogFont font;
        font.faceName = "Arial";
        font.height = 14;
        font.weight = 700;
        platform::LogFont old = dc->SelectFont(font);
        platform::Color oldColour = dc->SetTextColor(kCaptionText);
        platform::BkMode oldMode = dc->SetBkMode(platform::BkMode::Transparent);
        dc->TextOut(r.left + 3, r.top + 2, text ? text : "");
        dc->SetBkMode(oldMode);
        dc->SetTextColor(oldColour);
        dc->SelectFont(old);
    }
}

void KSGraphics::DrawCaptionBackground(platform::DeviceContext* dc, platform::Rect r)
{
    LoadGUIGraphics();
    CopyAligned(dc, r, KSGetGraphicsSet().caption, {0, 0});
}

void KSGraphics::DrawPanelBackground(platform::DeviceContext* dc, platform::Rect r)
{
    LoadGUIGraphics();
    // the panel picture's (0, 0) lies at the top-left of a framed window's inside
    CopyAligned(dc, r, KSGetGraphicsSet().panel, {kFrameWidth, kFrameWidth});
}

void KSGraphics::DrawButtonFace(platform::DeviceContext* dc, platform::Rect r)
{
    LoadGUIGraphics();
    KSGetGraphicsSet().raisedButtonFace.Draw(dc, r);
}

void KSGraphics::DrawButtonFacePressed(platform::DeviceContext* dc, platform::Rect r)
{
    LoadGUIGraphics();
    KSGetGraphicsSet().pressedButtonFace.Draw(dc, r);
}

// Builds the bar from three pieces: the value on the left, the part between value and start value
// in the middle, and the rest on the right. For width 150, 40 percent and a start of 60 percent,
// filled is 54, so the pieces are 61, 27 and 62 wide. Each is copied from the same columns of its
// own picture, so their edges join.
void KSGraphics::DrawPercentageBar(platform::DeviceContext* dc, platform::Rect r, int valueCode, int percentage,
                                   int startCode, int startPercentage)
{
    LoadGUIGraphics();
    const KSGraphicsSet& set = KSGetGraphicsSet();
    auto bar = [&set](int code) -> const platform::Image& {
        return set.bars[static_cast<std::size_t>(std::clamp(code, 0, 7))];
    };
    const std::int32_t w = r.Width();
    // The 15 columns left out are the ends: 7 are added to the left piece, and 8 stay with the
    // right one.
    const std::int32_t usable = w - 15;
    std::int32_t filled = static_cast<std::int32_t>(static_cast<std::int64_t>(usable) * percentage / 100);
    bool full = false, empty = false;
    // At both limits filled is moved by one so that neither piece vanishes, and the flags then
    // give both pieces the same picture: the value's when full, picture 0 when empty. A tiny
    // percentage that rounds down to 0 also counts as empty.
    if (filled == usable) {
        filled = usable - 1;
        full = true;
    } else if (filled == 0) {
        filled = 1;
        empty = true;
    }
    std::int32_t startPart = 0;
    // The middle piece appears only when the start value is above the current one; otherwise
    // startPart stays 0 and the two outer pieces meet.
    if (startPercentage > percentage) {
        startPart = static_cast<std::int32_t>(static_cast<std::int64_t>(usable) * startPercentage / 100) - filled;
        if (startPart == usable)
            startPart -= 1;
    }
    const std::int32_t left = filled + 7;
    const std::int32_t right = w - left - startPart;
    // a bar wider than its pictures copies only what they hold
    dc->BitBlt(r.left + left + startPart, r.top, right, kBarHeight, full ? bar(valueCode) : bar(0), kBarWidth - right,
               0, platform::RasterOp::Copy);
    if (startPart > 0)
        dc->BitBlt(r.left + left, r.top, startPart, kBarHeight, bar(startCode), kBarWidth - right - startPart, 0,
                   platform::RasterOp::Copy);
    dc->BitBlt(r.left, r.top, left, kBarHeight, empty ? bar(0) : bar(valueCode), 0, 0, platform::RasterOp::Copy);
}

void KSGraphics::DrawCheckBox(platform::DeviceContext* dc, platform::Rect r, const char* text, int state)
{
    LoadGUIGraphics();
    const KSGraphicsSet& set = KSGetGraphicsSet();
    const platform::Image& picture = set.checkBoxes[static_cast<std::size_t>(std::clamp(state, 0, 3))];
    // Centres a box taken to be 8 high: in a rectangle 20 high it starts 6 down. The text begins
    // 10 from the left to clear it.
    KSDrawBitmap(dc, &picture, {r.left, r.top + (r.Height() - 8) / 2}, set.checkBoxSize);
    platform::Rect textRect = r;
    textRect.left = r.left + 8 + 2;
    DrawTextTransparent(dc, text, textRect, platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_NOCLIP,
                        state == 3 ? kPassiveText : kActiveText);
}

void KSGraphics::DrawActiveTab(platform::DeviceContext* dc, platform::Rect r, const char* label)
{
    LoadGUIGraphics();
    KSGetGraphicsSet().activeTab.Draw(dc, {r.left, r.top, r.right, r.top + 18});
    DrawTextTransparent(dc, label, {r.left, r.top + 2, r.right, r.top + 15},
                        platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE | platform::DT_NOCLIP,
                        kActiveText);
}

// Drawn from 1 to 15 where the active tab covers 0 to 18, and with its label box starting 2 lower,
// so the active tab stands out above and below its neighbours.
void KSGraphics::DrawTab(platform::DeviceContext* dc, platform::Rect r, const char* label)
{
    LoadGUIGraphics();
    KSGetGraphicsSet().inactiveTab.Draw(dc, {r.left, r.top + 1, r.right, r.top + 15});
    DrawTextTransparent(dc, label, {r.left, r.top + 4, r.right, r.top + 15},
                        platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE | platform::DT_NOCLIP,
                        kPassiveText);
}

int KSGraphics::GetTabWidth(platform::DeviceContext* dc, const char* label)
{
    platform::Rect r{0, 0, 0, 20};
    // DT_CALCRECT only measures, using the font selected in the context, so select the font the
    // tab will be drawn with first.
    dc->DrawText(label ? label : "", r, platform::DT_CALCRECT | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
    return std::max(r.Width() + 14, KSGetGraphicsSet().activeTab.MinSize().cx);
}

// A null caption gives a plain frame over all of r. An empty string is not null and still takes
// the captioned path with its lowered frame.
void KSGraphics::DrawGroupFrame(platform::DeviceContext* dc, platform::Rect r, const char* caption)
{
    LoadGUIGraphics();
    KSSizableBorder& border = KSGetGraphicsSet().groupFrame;
    if (!caption) {
        border.Draw(dc, r);
        return;
    }
    platform::Rect frame = r;
    // Half the caption's height of 16, so the frame's top line runs level with the middle of the
    // text.
    frame.top += 8;
    platform::Rect text{r.left + 10, r.top, r.right, r.top + 16};
    dc->DrawText(caption, text, platform::DT_CALCRECT | platform::DT_SINGLELINE | platform::DT_VCENTER);
    DrawTextTransparent(dc, caption, text, platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_NOCLIP,
                        kGroupCaptionText);
    // The text starts at 10, so a start of 5 and a width of text + 10 leave 5 on each side: a
    // caption 40 wide lies at 10 to 50 within the span 5 to 55.
    border.Draw(dc, frame, 5, text.Width() + 10);
}

bool KSGraphics::IsOnGroupFrame(platform::Rect r, platform::Point p)
{
    if (!r.Contains(p))
        return false;
    // The top band is 16 deep to take in the caption, whether or not the frame has one. For {0, 0,
    // 100, 60}, points with x from 3 to 96 and y from 16 to 56 are inside and not on the frame.
    return p.x < r.left + 3 || p.x >= r.right - 3 || p.y < r.top + 16 || p.y >= r.bottom - 3;
}
