#pragma once
// The strategic map: a small overview of the whole map with a two-pixel dot
// for every unit on the map the player may see and the outline of what the
// main map view shows. A click centres the main view there; dragging drags
// the outline. The control that shows it derives from this class, passes it
// its drawing and its left-button events, and redraws itself on Redraw.
#include <cstdint>

#include "display/map/Win32MapDrawLayers.h"
#include "display/media/BetterBitmap.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/base/ZRObserver.h"
#include "platform/geom.h"

class Map;
class ScenBaseForce;
class Win32ScenarioView;
namespace platform {
class DeviceContext;
}

// The layered drawer of the overview: ground areas, water, woods, towns,
// altitude bands, roads, railways and rivers; no forts, texts or dikes.
class Win32MiniMapDraw : public Win32LayeredMapDraw {
public:
    bool IsLayerShown(int code) override;
};

class Win32StratMapBase : public ZRObserver {
public:
    static constexpr platform::Color kBackgroundColour = platform::RGB(82, 77, 57);
    static constexpr platform::Color kOwnColour = platform::RGB(0, 255, 0);
    static constexpr platform::Color kEnemyColour = platform::RGB(255, 64, 64);
    static constexpr platform::Color kFirstSideColour = platform::RGB(128, 255, 255);
    static constexpr platform::Color kSecondSideColour = platform::RGB(255, 255, 128);
    static constexpr platform::Color kOutlineColour = platform::RGB(192, 192, 192);
    static constexpr platform::Color kOutlineFrameColour = platform::RGB(30, 30, 30);
    static constexpr int kSelectionDropped = 1003;
    static constexpr int kMinuteCompleted = 9003;
    static constexpr int kEnemyPictureChanged = 819902;

    // Follows the tools' notices.
    Win32StratMapBase();
    ~Win32StratMapBase() override = default;
    Win32StratMapBase(const Win32StratMapBase&) = delete;
    Win32StratMapBase& operator=(const Win32StratMapBase&) = delete;

    // Follows the current scenario document, the map views and the selections,
    // and takes the current map's size. The control calls it when it is made.
    void Attach();

    // The selections' drops, a finished game minute, a view's extent or
    // activation, and the enemy picture's level redraw; other codes go on.
    void Update(int code, void* argument) override;
    // The control invalidates itself.
    virtual void Redraw() = 0;

    // Draws into the area (device context coordinates): nothing without a
    // map, a map with no size, or an area with no width or height.
    void Draw(platform::DeviceContext& dc, const platform::Rect& area);
    // False, and nothing moved, without a main view or a map drawn.
    bool OnButtonDown(int32_t x, int32_t y);
    void OnDrag(int32_t x, int32_t y);

    void SetShowTerrain(bool show);
    void SetShowForces(bool show);
    void SetDragOutline(bool drag);
    bool GetShowTerrain() const { return m_showTerrain; }
    bool GetShowForces() const { return m_showForces; }
    bool GetDragOutline() const { return m_dragOutline; }

    // Between map units and drawing-area pixels, through the map rectangle of
    // the last drawing.
    ZRPoint<int32_t> MapToArea(const ZRPoint<int32_t>& point) const;
    ZRPoint<int32_t> AreaToMap(const ZRPoint<int32_t>& point) const;
    // What the view shows, in drawing-area pixels.
    platform::Rect GetViewOutline(const Win32ScenarioView& view) const;

    // The current document's first map view, or null.
    static Win32ScenarioView* GetMainView();
    // The overview's zoom shift for a map rectangle: the coarsest at which the
    // map's pixels cover it, or 1.
    static int ChooseOverviewShift(int32_t mapWidth, int32_t mapHeight, int32_t width, int32_t height);

    const platform::Rect& GetMapRect() const { return m_mapRect; }
    ZRSize<int32_t> GetMapSize() const { return {m_mapWidth, m_mapHeight}; }
    const BetterBitmap& GetOverview() const { return m_overview; }
    // The zoom shift the overview was rendered at; 0 before.
    int GetOverviewShift() const { return m_overviewShift; }
    // How often the overview was made.
    int32_t GetOverviewCount() const { return m_overviewCount; }

private:
    void ComputeMapRect(int32_t width, int32_t height);
    // Renders, colours and shrinks the overview; false when the map's pattern
    // sheets cannot be read (then there is none, and the next drawing tries again).
    bool MakeOverview(Map& map);
    void DrawForces(platform::DeviceContext& dc);
    void DrawDot(platform::DeviceContext& dc, const ScenBaseForce& force, platform::Color colour);
    void DrawOutline(platform::DeviceContext& dc);
    bool HasMapRect() const { return m_mapRect.Width() > 0 && m_mapRect.Height() > 0 && m_mapWidth > 0 && m_mapHeight > 0; }

    int32_t m_mapWidth = 0;
    int32_t m_mapHeight = 0;
    platform::Rect m_mapRect;
    ZRPoint<int32_t> m_anchor;
    ZRPoint<int32_t> m_anchorMap;
    BetterBitmap m_overview;
    bool m_showTerrain = true;
    bool m_showForces = true;
    bool m_dragOutline = true;

    // The map the size and the overview belong to: another map renews both.
    const Map* m_map = nullptr;
    int m_overviewShift = 0;
    int32_t m_overviewCount = 0;
};
