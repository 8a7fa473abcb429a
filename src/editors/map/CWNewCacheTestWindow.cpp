/*
 * Shows a map coloured by the pattern set, to compare the colouring's modes and speed. A key
 * changes one piece of state and invalidates the window; the next paint renders the cells for the
 * client area at that scroll and zoom, colours them into 15-bit pixels and copies these to the
 * window. Create must succeed before the first paint, which uses the patterns it loads.
 */
#include "editors/map/CWNewCacheTestWindow.h"

#include <cstdio>

#include "display/map/MapPatternSet.h"
#include "display/map/Win32MapDrawLayers.h"
#include "editors/map/ChartwrightDoc.h"
#include "map/Map.h"
#include "platform/clock.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/system.h"

CWNewCacheTestWindow::CWNewCacheTestWindow(Map& map) : platform::Window("CacheTest"), m_map(map) {}

CWNewCacheTestWindow::~CWNewCacheTestWindow()
{
    if (IsCreated())
        platform::DestroyWindow(*this);
}

bool CWNewCacheTestWindow::Create(platform::Window* parent)
{
    const std::string folder = CChartwrightDoc::GetProgramFolder();
    const auto colour = platform::FindCaseInsensitive(folder, "Graphics\\Map\\Normal\\MapPat.bmp");
    const auto alpha = platform::FindCaseInsensitive(folder, "Graphics\\Map\\Normal\\MapPatA.bmp");
    auto patterns = std::make_unique<MapPatternSet>();
    if (!colour || !alpha || !patterns->Load(*colour, *alpha))
        return false;
    // The patterns are in place before the window is, because it is created visible and its first
    // paint already needs them.
    m_patterns = std::move(patterns);
    namespace st = platform::styles;
    const std::uint32_t style =
        (parent ? st::WS_CHILD : st::WS_POPUP) | st::WS_VISIBLE | st::WS_CAPTION | st::WS_SYSMENU | st::WS_THICKFRAME;
    return platform::CreateWindowEx(*this, 0, kTitle, style, {0, 0, kWidth, kHeight}, parent, 0);
}

void CWNewCacheTestWindow::OnKey(std::uint16_t key)
{
    namespace vk = platform::vk;
    const platform::Rect client = platform::GetClientRect(*this);
    const int32_t halfW = client.Width() / 2, halfH = client.Height() / 2;
    switch (key) {
    case vk::Left: m_scrollX -= kScrollStep; break;
    case vk::Right: m_scrollX += kScrollStep; break;
    case vk::Up: m_scrollY -= kScrollStep; break;
    case vk::Down: m_scrollY += kScrollStep; break;
    case kTimeKey: m_timeNextPaint = true; break;
    case kModeKey: m_mode = (m_mode + 1) % 3; break;
    case kZoomInKey:
        // the centre stays where it was
        if (m_zoom >= 2) {
            // A step down doubles the map's size in pixels. With a half width of 400 and a scroll
            // of 100, the centre 500 moves to 1000, so the new scroll is 400 + 200 = 600. The test
            // above keeps the zoom from falling below 1.
            --m_zoom;
            m_scrollX = halfW + 2 * m_scrollX;
            m_scrollY = halfH + 2 * m_scrollY;
        }
        break;
    case kZoomOutKey:
        if (m_zoom <= 6) {
            ++m_zoom;
            // The reverse of zooming in: a scroll of 600 gives (600 + 400) / 2 - 400 = 100. An odd
            // sum loses its half, so 601 also gives 100 and zooming in again returns 600. Zoom 7
            // is the last one reached.
            m_scrollX = (m_scrollX + halfW) / 2 - halfW;
            m_scrollY = (m_scrollY + halfH) / 2 - halfH;
        }
        break;
    case kBlendKey: m_blend = !m_blend; break;
    case kShadingKey: m_shading = (m_shading + 1) % 3; break;
    // Other keys change nothing, so they return before the repaint.
    default: return;
    }
    platform::InvalidateRect(*this, nullptr, false);
}

void CWNewCacheTestWindow::OnPaint()
{
    platform::PaintStruct paint;
    platform::DeviceContext dc = platform::BeginPaint(*this, paint);
    const platform::Rect client = platform::GetClientRect(*this);
    // An odd width is rounded up, 801 to 802; the extra column is rendered and coloured but left
    // out of the copy to the window.
    const int32_t w = client.Width() + (client.Width() & 1), h = client.Height();
    if (w > 0 && h > 0) {
        const int32_t left = m_scrollX, top = m_scrollY, right = left + w, bottom = top + h;
        const int scale = m_mode == 0 ? 1 : 2;
        // Modes 1 and 2 take two cells per pixel each way, so 802 by 600 pixels need 1,924,800
        // cells instead of 481,200.
        m_cells.assign(size_t(w) * size_t(h) * size_t(scale * scale), 0);
        Win32MapDrawLayers drawer;
        drawer.Render(m_map, m_zoom, left, top, right, bottom, m_cells.data(), scale);
        if (m_mode == 2) {
            // each 2 x 2 block as four consecutive bytes
            m_fine.resize(m_cells.size());
            // With w = 4, pixel (1, 0) takes cells 2 and 3 of the first 8-cell row and 10 and 11
            // of the second, and stores them as bytes 4 to 7.
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x)
                    for (int k = 0; k < 4; ++k)
                        m_fine[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(k)] =
                            m_cells[size_t(2 * y + k / 2) * size_t(2 * w) + size_t(2 * x + k % 2)];
        }
        // White in 5-5-5 bits, the ground that the blended colouring goes over.
        std::vector<uint16_t> pixels(size_t(w) * size_t(h), 0x7FFF);
        // Kept apart from the rendering so that it can be repeated alone for timing. The blend
        // counts only in mode 0, and mode 2 takes no shading.
        const auto colour = [&] {
            if (m_mode == 0 && m_blend)
                m_patterns->ConvertOverlayRaster(m_zoom, left, top, right, bottom, m_cells.data(), pixels.data(),
                                                 m_shading);
            else if (m_mode == 0)
                m_patterns->ConvertRaster(m_zoom, left, top, right, bottom, m_cells.data(), pixels.data(), m_shading);
            else if (m_mode == 1)
                m_patterns->ConvertRaster2x(m_zoom, left, top, right, bottom, m_cells.data(), pixels.data(),
                                            m_shading);
            else
                m_patterns->ConvertRasterPacked2x(m_zoom, left, top, right, bottom, m_fine.data(), pixels.data());
        };
        if (m_timeNextPaint) {
            const std::uint32_t start = platform::TickCount();
            for (int i = 0; i < kRepeats; ++i)
                colour();
            char text[64];
            std::snprintf(text, sizeof text, "Time taken == %d milliseconds", int(platform::TickCount() - start));
            // Cleared before the box opens, so that a paint arriving while it is up does not time
            // again and open another.
            m_timeNextPaint = false;
            platform::MessageBoxRequest box;
            box.text = text;
            box.caption = kTitle;
            platform::ShowMessageBox(box);
        } else {
            colour();
        }
        platform::Image shown(client.Width(), h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < client.Width(); ++x)
                shown.SetPixelWord(x, y, platform::Expand555(pixels[size_t(y) * size_t(w) + size_t(x)]));
        dc.BitBlt(0, 0, shown.Width(), shown.Height(), shown, 0, 0, platform::RasterOp::Copy);
    }
    platform::EndPaint(*this, paint);
}

platform::LResult CWNewCacheTestWindow::WindowProc(std::uint32_t message, platform::WParam wParam,
                                                   platform::LParam lParam)
{
    namespace msg = platform::msg;
    switch (message) {
    case msg::Paint: OnPaint(); return 0;
    // The paint fills the whole client area, so the background is reported as erased and does not
    // flash in between.
    case msg::EraseBkgnd: return 1;
    case msg::KeyDown: OnKey(static_cast<std::uint16_t>(wParam)); return 0;
    default: break;
    }
    return platform::Window::WindowProc(message, wParam, lParam);
}
