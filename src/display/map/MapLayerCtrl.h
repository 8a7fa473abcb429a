#pragma once
// The map's layers as a two-level tree of rows with check boxes: a header row
// for each group layer with the group's layers below it. The single-column
// form shows each layer's map key icon and lets a row be selected and double
// clicked; the five-column form (window style bit 1) has a check column for
// each display scale. The rows belong to the caller, which reads the checks
// back; the control tells its notify window of changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/map/MapScrollBar.h"
#include "display/media/CustomCtrl.h"
#include "map/MapCode.h"
#include "platform/image.h"
#include "platform/text.h"
#include "platform/window.h"

class Map;

class LayerItem {
public:
    static constexpr int kColumns = 5;
    LayerItem() = default;
    LayerItem(std::string name, int32_t code, int32_t expanded = 0) : name(std::move(name)), code(code), expanded(expanded) {}
    virtual ~LayerItem() = default;

    std::string name;
    int32_t code = 0;
    int32_t checks[kColumns] = {1, 1, 1, 1, 1};
    int32_t expanded = 0;  // headers only
};

class LayerHeader : public LayerItem {
public:
    using LayerItem::LayerItem;
    std::vector<LayerItem> items;
};

using LayerList = std::vector<LayerHeader>;

// Fills a row list from a map's tree: each group layer a header at the front,
// the layers below it appended to the group met last; crossing points are
// left out, and so is a layer met before any group.
class LayerFinder : public MapCode {
public:
    static constexpr int32_t kCrossingPointCode = 50;
    explicit LayerFinder(LayerList& rows) : m_rows(rows) {}
    void VisitLayer(MapLayer& layer) override;
    void VisitAreaLayer(MapAreaLayer& layer) override;
    void VisitAltitudeLayer(MapAltitudeLayer& layer) override;
    void VisitLineLayer(MapLineLayer& layer) override;
    void VisitTextLayer(MapTextLayer& layer) override;

private:
    void AddItem(const std::string& name, int32_t code);
    LayerList& m_rows;
};

class MapLayerCtrl : public CustomCtrl {
public:
    static constexpr const char* kClassName = "FPMAPLAYERCTL";
    static constexpr int kRowHeight = 28;
    static constexpr uint32_t kFiveColumns = 1;  // window style bit
    static constexpr int kCheckWidth = 12;
    static constexpr int kIconSize = 27;
    // Messages to the notify window, both parameters 0.
    static constexpr uint32_t kChecksChanged = 1034;
    static constexpr uint32_t kSelectionChanged = 1035;
    static constexpr uint32_t kLabelDoubleClicked = 1036;
    // The vertical scroll message: the low word of wParam a request, the high
    // word the thumb position.
    static constexpr uint32_t kVScrollMessage = 0x0115;
    enum ScrollRequest { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4, kThumbTrack = 5,
                         kTop = 6, kBottom = 7 };
    // What a point of the control hits.
    enum Part { kNothing = 0, kExpander = 1, kCheckBox = 2, kLabel = 3 };
    struct Hit {
        int part = kNothing;
        LayerItem* item = nullptr;
        int row = -1;
        int column = 0;
    };

    // Also makes the drawing resources: the dotted tree-line pattern, the
    // collapsed and expanded boxes and the row font.
    static bool RegisterWindowClass();
    static const platform::Image& GetPattern();
    static const platform::Image& GetCollapsedBox();
    static const platform::Image& GetExpandedBox();
    static const platform::LogFont& GetRowFont();
    // The left edges of the five check columns: 90 + 25 x i dialog units.
    static int GetColumnLeft(int column);
    // The map keys are looked up below this folder (the program folder unless set).
    static void SetProgramFolder(const std::string& folder);

    MapLayerCtrl() : CustomCtrl(kClassName) { m_bar.Show(false); }
    ~MapLayerCtrl() override = default;

    // Takes the rows (the caller's); fills an empty list from the map.
    void SetLayers(Map* map, LayerList* rows);
    void Enable();
    void Disable();
    bool IsEnabled() const { return m_enabled; }
    void SetNotifyWindow(platform::WindowHandle window) { m_notifyWindow = window; }
    platform::WindowHandle GetNotifyWindow() const { return m_notifyWindow; }
    void ExpandAll();
    void SelectCode(int32_t code);
    // The selected item's code; 0 for a header or no selection.
    int32_t GetSelectedCode() const;
    bool GetSelected(LayerItem*& item) const;
    int GetSelectedRow() const { return m_selected; }
    bool GetCheck(int32_t code, int column) const;
    void SetCheck(int32_t code, bool value, int column);
    void SetAllChecks(bool value);
    int GetRowCount() const;
    LayerItem* FindRow(int row) const;
    LayerItem* FindCode(int32_t code) const;
    Hit HitTest(int32_t x, int32_t y) const;
    bool IsFiveColumn() const { return (Style() & kFiveColumns) != 0; }

    // The vertical scroll bar's state: range 0 to GetScrollMax, the page, and
    // the top row as its position.
    int GetScrollMax() const { return m_scrollMax; }
    int GetScrollPage() const { return m_scrollPage; }
    int GetTopRow() const { return m_topRow; }
    void UpdateScrollBar();
    // Shown along the right edge while the rows do not fit.
    MapVertScrollBar& GetScrollBar() { return m_bar; }
    // A vertical scroll request and its thumb position.
    void OnVScroll(int code, int thumb);

    // The map keys, one per map, for the icons of the single-column form. The
    // file is "Normal/MapKey.bmp" of the map's graphics folder (or the folder
    // given), which must be a safe relative folder found below the program
    // folder; otherwise no key is loaded.
    void AddMapKey(const Map& map);
    void SelectMapKey(const Map& map);
    void ReloadMapKey(const Map& map, const std::string& folder);
    void RemoveMapKey(const Map& map);
    // The map's layers changed: the rows shown are found again in it, their
    // checks and the selection kept by code where the codes remain.
    void RebuildLayers(Map& map);
    // The map goes away: its key leaves, and so do the rows shown.
    void ReleaseMap(const Map& map);
    const platform::Image* GetCurrentMapKey() const { return m_currentKey; }
    size_t GetMapKeyCount() const { return m_keys.size(); }

    void OnLButtonDown(int32_t x, int32_t y);
    void OnLButtonDblClk(int32_t x, int32_t y);
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    void Paint(platform::DeviceContext& dc, const platform::Rect& client) override;

private:
    struct MapKey {
        std::unique_ptr<platform::Image> bitmap;
        std::string mapName;
        std::string folder;
    };
    // The header of a row, and the item's index below it (-1 for the header).
    bool Locate(int row, const LayerHeader*& header, int& item) const;
    void RepaintAll();
    void RepaintRow(int row);
    void SendNotice(uint32_t code);
    static std::unique_ptr<platform::Image> LoadMapKey(const std::string& folder);
    MapKey* FindKey(const Map& map);
    void DrawHeader(platform::DeviceContext& dc, const LayerHeader& header, bool last, int32_t y, bool selected);
    void DrawItem(platform::DeviceContext& dc, const LayerItem& item, bool parentLast, bool last, int32_t y,
                  bool selected);
    void DrawChecks(platform::DeviceContext& dc, const LayerItem& item, int32_t y, int32_t singleLeft);
    void DrawLabel(platform::DeviceContext& dc, const std::string& name, int32_t y, int32_t textLeft,
                   int32_t bandLeft, int32_t bandRight, bool selected);

    LayerList* m_rows = nullptr;
    int m_selected = -1;
    int m_topRow = 0;
    const platform::Image* m_currentKey = nullptr;
    std::vector<MapKey> m_keys;
    bool m_enabled = false;
    platform::WindowHandle m_notifyWindow = 0;
    int m_scrollMax = 0;
    int m_scrollPage = 0;
    MapVertScrollBar m_bar;
    bool m_barPressed = false;
};
