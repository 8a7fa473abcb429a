#pragma once
// The map window of a loaded scenario: a window with its display options (its
// tool side) and its own subject, which tells the document when the view goes.
// The document registers it and hands itself to it.
//
// A view is made with new and deletes itself with its window.
#include <cstdint>

#include "display/tools/ToolView.h"
#include "foundation/base/ZRObserver.h"
#include "platform/window.h"

class MapOffscreenCache;
class Win32ScenarioDocument;

class Win32ScenarioView : public platform::Window, public ZRSubject, public ToolView {
public:
    explicit Win32ScenarioView(platform::Window* parent = nullptr);
    // The document stores the view's options before the view leaves its list.
    ~Win32ScenarioView() override;

    // Remembers the document, takes its map image cache and shows the map at
    // zoom level 6 from the top-left corner.
    void SetDocument(Win32ScenarioDocument* document);
    Win32ScenarioDocument* GetDocument() const { return m_document; }
    MapOffscreenCache* GetMapImageCache() const { return m_mapImageCache; }
    // The document goes first: the view no longer tells it anything.
    void ForgetDocument()
    {
        m_document = nullptr;
        m_mapImageCache = nullptr;
    }
    ZRPoint<int32_t> GetScrollPosition() const { return m_scrollPosition; }
    static constexpr int kScrolled = 13201;
    // Moves the scroll position by pixels, held so that the map does not leave
    // more of the window empty than it must; a move invalidates the window and
    // tells the view's and the map views' observers.
    void ScrollBy(int32_t dx, int32_t dy);
    // The map's size in pixels at the current zoom.
    ZRSize<int32_t> GetMapPixelSize();

    // Destroys the window that holds the view; the view goes with it.
    virtual void DestroyParentWindow();

    void Redraw() override { Invalidate(false); }
    bool HasClientArea() const override { return false; }
    void Invalidate(bool erase);
    int32_t GetInvalidateCount() const { return m_invalidations; }
    bool IsErasePending() const { return m_erasePending; }
    void SetNeedsFullRedraw(bool needed) { m_needsFullRedraw = needed; }
    bool NeedsFullRedraw() const { return m_needsFullRedraw; }

private:
    Win32ScenarioDocument* m_document = nullptr;
    MapOffscreenCache* m_mapImageCache = nullptr;
    ZRPoint<int32_t> m_scrollPosition;
    int32_t m_invalidations = 0;
    bool m_erasePending = false;
    bool m_needsFullRedraw = false;
};
