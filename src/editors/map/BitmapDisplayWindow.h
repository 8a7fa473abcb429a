#pragma once
// The map's derived tables as pictures of one pixel a cell, in child frames of
// the main window: the base sizes its client area to the picture, draws the
// picture at its first paint and stretches it over the client area;
// MoveTableWindow shows a movement grid with its connected regions, which the
// mouse hovers and marks and Tab steps through; SpotHeightWindow the cells'
// heights from light sand to dark brown.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/pod/PodPointers.h"
#include "map/Map.h"
#include "map/MapMovementTable.h"
#include "platform/image.h"
#include "platform/mdi.h"

class CChartwrightDoc;
class MapMovementRegions;
class MapMovementTable;

class BitmapDisplayWindow : public platform::MdiChildFrame {
public:
    explicit BitmapDisplayWindow(std::string className);
    ~BitmapDisplayWindow() override;

    // A visible child frame of the client with caption, close box and sizing
    // edges, whose client area is width x height.
    bool Create(std::int32_t width, std::int32_t height, const std::string& title, platform::MdiClient& parent);
    // The picture is drawn again at the next paint.
    void Refresh();
    // A client point as a picture cell; false while the client area is empty
    // (a minimised frame), which has no cell under the mouse.
    bool ClientToPicture(platform::Point& point) const;

    std::int32_t GetPictureWidth() const { return m_width; }
    std::int32_t GetPictureHeight() const { return m_height; }
    // The picture as the last paint drew it; empty before the first paint.
    const platform::Image& GetPicture() const { return m_picture; }

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    // Draws the whole picture into the context, which has the picture selected.
    virtual bool RenderBitmap(platform::DeviceContext& dc) = 0;
    // The client area inside the caption and edges, in window coordinates.
    platform::Rect PictureArea() const { return GetFrameClientRect(); }

private:
    void OnPaint();

    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    platform::Image m_picture;
};

// A * (1 - t) + b * t per channel in single precision, truncated.
platform::Color Blend(platform::Color first, platform::Color second, float t);

class MoveTableWindow : public BitmapDisplayWindow {
public:
    static constexpr const char* kClassNames[8] = {"Bicycle", "Foot",     "Half-Tracked", "Horse",
                                                   "Tracked", "Wheeled", "Air",          "Sea"};
    MoveTableWindow();
    ~MoveTableWindow() override;

    // The terrain table's grid of the class and kind (0 with crossings, 1
    // without) with its regions; false when the table has no such grid.
    bool Create(CChartwrightDoc& document, int movementClass, Map& map, platform::MdiClient& parent, int gridKind);

    int GetMovementClass() const { return m_movementClass; }
    int GetGridKind() const { return m_gridKind; }
    int GetMaxRegion() const { return m_maxRegion; }
    int GetHovered() const { return m_hovered; }
    int GetTabRegion() const { return m_tabRegion; }
    bool IsShaded() const { return m_shade; }
    const std::vector<bool>& GetMarked() const { return m_marked; }
    bool IsMarked(int region) const { return region >= 0 && region < int(m_marked.size()) && m_marked[region]; }
    // The cell's region, 0 for none or off the grid.
    int GetRegion(int column, int row) const;

    // What the mouse and keys do, with points in client coordinates.
    void OnMouseMove(platform::Point point);
    void OnMouseLeave();
    void OnLeftClick(platform::Point point);
    void OnRightClick();
    void OnTab();

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    bool RenderBitmap(platform::DeviceContext& dc) override;

private:
    int RegionAtClient(platform::Point point) const;

    CChartwrightDoc* m_document = nullptr;
    CPodPtr<Map> m_map;
    int m_movementClass = 1;
    int m_gridKind = 0;
    // held, so that a rebuilt table leaves the window its grid
    CPtr<MapMovementTable> m_grid;
    std::unique_ptr<MapMovementRegions> m_regions;
    int m_maxRegion = 0;
    std::vector<bool> m_marked;
    int m_hovered = -1;
    int m_tabRegion = -1;
    bool m_shade = false;
};

class SpotHeightWindow : public BitmapDisplayWindow {
public:
    static constexpr const char* kTitle = "Spot Heights";
    SpotHeightWindow();
    ~SpotHeightWindow() override;

    bool Create(CChartwrightDoc& document, Map& map, platform::MdiClient& parent);
    // The colour of a height with the top band's height: light sand at 0,
    // dark brown at the top. A top band of height 0 draws every cell as 0.
    static platform::Color HeightColour(int height, int topHeight);
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    bool RenderBitmap(platform::DeviceContext& dc) override;

private:
    CChartwrightDoc* m_document = nullptr;
    CPodPtr<Map> m_map;
};
