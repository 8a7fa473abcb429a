#include "app/views/Win32ScenarioView.h"

#include <algorithm>

#include "app/documents/ScenarioDocument.h"
#include "app/documents/Win32ScenarioDocument.h"
#include "display/map/MapViewNotifier.h"
#include "map/Map.h"
#include "platform/desktop.h"

namespace {

constexpr int16_t kInitialZoom = 6;

} // namespace

Win32ScenarioView::Win32ScenarioView(platform::Window* parent) : platform::Window("Win32ScenarioView", "", parent)
{
}

Win32ScenarioView::~Win32ScenarioView()
{
    if (m_document)
        m_document->OnViewDestroyed(this);
}

void Win32ScenarioView::SetDocument(Win32ScenarioDocument* document)
{
    m_document = document;
    m_mapImageCache = document ? &document->GetMapImageCache() : nullptr;
    SetScaleStep(kInitialZoom);
    m_scrollPosition = ZRPoint<int32_t>(0, 0);
}

void Win32ScenarioView::DestroyParentWindow()
{
    // So far a view is its own window; the frames and the game window that
    // will hold views destroy their own.
    delete this;
}

void Win32ScenarioView::Invalidate(bool erase)
{
    ++m_invalidations;
    m_erasePending = m_erasePending || erase;
}

ZRSize<int32_t> Win32ScenarioView::GetMapPixelSize()
{
    ScenarioDocument* document = m_document ? m_document->GetScenarioDocument() : nullptr;
    const Map* map = document ? document->GetMap() : nullptr;
    if (!map)
        return ZRSize<int32_t>(0, 0);
    const int shift = GetScaleStep();
    return ZRSize<int32_t>(map->GetSize().GetX() >> shift, map->GetSize().GetY() >> shift);
}

void Win32ScenarioView::ScrollBy(int32_t dx, int32_t dy)
{
    const ZRSize<int32_t> map = GetMapPixelSize();
    const platform::Rect client = platform::GetClientRect(*this);
    const auto clamp = [](int32_t value, int32_t mapSize, int32_t clientSize) {
        return std::clamp(value, 0, std::max(0, mapSize - clientSize));
    };
    const ZRPoint<int32_t> moved(clamp(m_scrollPosition.GetX() + dx, map.GetX(), client.Width()),
                                 clamp(m_scrollPosition.GetY() + dy, map.GetY(), client.Height()));
    if (moved == m_scrollPosition)
        return;
    m_scrollPosition = moved;
    Invalidate(false);
    Notify(kScrolled, this);
    MapViewNotifier::GetInstance().Notify(MapViewNotifier::kExtentChanged, this);
}
