#include "app/views/Win32ScenarioView.h"

#include "app/documents/Win32ScenarioDocument.h"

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
