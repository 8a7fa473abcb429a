#pragma once
// The map editor's document: one open map database, the editing history
// through which every edit passes, the title and the windows of map tables.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodPointers.h"
#include "map/Map.h"
#include "platform/document.h"

class BitmapDisplayWindow;
class CChartwrightView;
class CWNewCacheTestWindow;
class CWAction;
class CWDrawState;
class MapDialog;
class MapObj;
class MapVector;
namespace platform {
class DeviceContext;
class MdiClient;
class Window;
}

class CChartwrightDoc : public platform::CDocument {
public:
    static constexpr int kDataVersion = 134;
    static constexpr int kNodeDataSize = 128;
    static constexpr int kChildWindowSlots = 12;
    static constexpr const char* kCaption = "Chartwright";
    static constexpr const char* kSaveFailed = "Save failed!";

    CChartwrightDoc();
    ~CChartwrightDoc();
    CChartwrightDoc(const CChartwrightDoc&) = delete;
    CChartwrightDoc& operator=(const CChartwrightDoc&) = delete;

    // The program's one current tool of the views, set by the tool buttons.
    enum Tool { kSelectTool = 0, kLineTool = 1, kFreehandTool = 2, kMagnifyTool = 3, kHandTool = 4 };
    static int GetCurrentTool();
    static void SetCurrentTool(int tool);
    // The button command of a tool and back (-1: no tool button).
    static int GetToolCommand(int tool);
    static int GetCommandTool(int command);

    // Where graphics folders are looked for (the program folder unless set).
    static void SetProgramFolder(const std::string& folder);
    static std::string GetProgramFolder();
    // The open document that holds the file, or none.
    static CChartwrightDoc* FindOpen(const std::string& path);

    // A new map of the size (multiples of 64) in a database without a file.
    bool OnNewDocument(int width, int height, int metresPerLayer, int baseAltitude);
    // The new map that the map data dialog's new-map form asks for, from
    // 8128 x 7168 metres and 10 metres a layer; false when it was cancelled.
    bool OnNewDocument() override;
    // A zero-byte file starts a new map through the dialog; a map source
    // (".xml") is read into a new untitled document. A file that is no map
    // database, or whose map is damaged, is refused with a box naming it.
    bool OnOpenDocument(const std::string& path) override;

    // Both end the editing history. False when nothing was written.
    bool OnFileSave();
    bool OnFileSaveAs();
    // True when the document may close; a map without a file yet goes to Save As.
    bool SaveModified() override;
    bool DoFileSave() override { return OnFileSave(); }

    void AddAction(CWAction* action);
    void Undo();
    void Redo();
    bool CanUndo() const { return m_undo != nullptr; }
    bool CanRedo() const { return m_redo != nullptr; }
    CWAction* GetNewestAction() const { return m_undo; }
    void ClearUndo();
    void ClearRedo();

    void RemoveShortVectors();
    void RemoveOrphans();

    // Every view redraws the object; a view registers here while it lives.
    using ObjectListener = std::function<void(MapObj*)>;
    int AddObjectListener(ObjectListener listener);
    void RemoveObjectListener(int id);
    void UpdateViewsForObject(MapObj* object);
    void DeselectAllInViews();
    // The views that take the document's view commands (Deselect All).
    void AddViewCommandTarget(CChartwrightView* view) { m_views.push_back(view); }
    void RemoveViewCommandTarget(CChartwrightView* view) { std::erase(m_views, view); }

    // The vector's outline and a handle on each point (a square on a corner,
    // a circle on a control point); the selected point's handle in the
    // context's pen and brush, the others black with a white edge.
    static void DrawVectorHandles(platform::DeviceContext& dc, int selectedIndex, const MapVector& vector, int shift,
                                  bool isArea);

    // Whether the database holds changed objects.
    bool IsModified() override;

    void SetTitle(const std::string& title) override;
    void RefreshTitle() { SetTitle(std::string(GetTitle())); }
    // The title and the first view's zoom level, as the caption shows them.
    const std::string& GetCaption() const { return m_caption; }
    // The zoom level of the first view (0 to 5: 2 to 64 metres per pixel); none: -1.
    void SetZoomLevel(int level) { m_zoomLevel = level; }
    static const char* GetZoomName(int level);

    Map* GetMap() const { return m_map.Get(); }
    CPodDatabase& GetDatabase() { return *m_database; }

    // The map name command: the entered name becomes the map's.
    void SetMapName(const std::string& name);
    // Command 2126: the map name dialog with the map's name, owned by the
    // window; true when OK took a name.
    static constexpr int kMapNameCommand = 2126;
    bool OnMapName(platform::Window* owner = nullptr);
    static constexpr int kMapEffectsCommand = 2118;
    // The Map Effects dialog, modal over the owner (the main window); true after OK.
    bool OnMapEffects(platform::Window* owner = nullptr);

    // The Map Data command: the dialog's starting values from the map, then
    // what the user entered applied after the warning, which cannot be undone.
    // False when the user said No.
    MapDialog MakeMapDataDialog();
    // Command 2079: the dialog over the owner, then its values applied.
    static constexpr int kMapDataCommand = 2079;
    bool OnMapData(platform::Window* owner = nullptr);
    bool ApplyMapData(const MapDialog& entered, int startMetresPerLayer);

    // The tool buttons, Save, Save As, Undo and Redo; false for other commands.
    bool OnCommand(int id);
    bool IsCommandEnabled(int id) const;
    bool IsCommandChecked(int id) const;

    // A table window of the map in a free slot (false when all are taken),
    // and its slot emptied when it closes.
    bool RememberChildWindow(void* window);
    void ForgetChildWindow(void* window);
    bool HoldsChildWindow(const void* window) const;

    // Command 2124: a cache test window over the map, the document's until it
    // closes; null when its patterns do not load.
    static constexpr int kCacheTestCommand = 2124;
    CWNewCacheTestWindow* OpenCacheTestWindow();

    // The table windows: each in its own slot, brought forward when it is
    // open, else made as a child frame of the main window's client (none
    // without one): the foot and motorised movement tables with and without
    // crossings, and the height map.
    static constexpr int kFootTableCommand = 2116;
    static constexpr int kMotorisedTableCommand = 2117;
    static constexpr int kFootTableNoCrossingCommand = 32807;
    static constexpr int kMotorisedTableNoCrossingCommand = 32808;
    static constexpr int kHeightMapCommand = 2119;
    static void SetFrameClient(platform::MdiClient* client);
    static platform::MdiClient* GetFrameClient();
    BitmapDisplayWindow* OpenTableWindow(int command);
    // The window in the command's slot, or null.
    BitmapDisplayWindow* GetTableWindow(int command) const;

    // Commands 2115 and 2120 ask first (OK and Cancel): the terrain table
    // rebuilt with cells of 100 and the passability report; the image cache
    // written beside the map, which must have a file first.
    static constexpr int kCalculateTerrainCommand = 2115;
    static constexpr int kGenerateCacheCommand = 2120;
    void OnCalculateTerrainTables();
    void OnGenerateMapCache();
    // The cells only one kind of unit can cross, foot then motorised; both 0
    // when the table has no movement grids.
    struct PassabilityCounts {
        int footOnly = 0;
        int motorisedOnly = 0;
    };
    PassabilityCounts CountPassability();
    // The counted message, or nothing when both counts are 0.
    void ReportPassability();
    // The map's image cache at <map file>.cache through the working display;
    // false (and the box) when it could not be written.
    bool GenerateMapCache();

    // Imports from another open map (commands 2122 and 2127). The candidates:
    // every other open document with a map, in the order they were opened.
    static constexpr int kImportMapCommand = 2122;
    static constexpr int kImportEffectsCommand = 2127;
    static const std::vector<int>& GetImportLayerCodes();
    static const std::vector<CChartwrightDoc*>& GetOpenDocuments();
    std::vector<CChartwrightDoc*> GetImportCandidates() const;
    // The source's areas, lines and texts through the tool's create action as
    // one undo group, moved by the offset and kept on this map, the source's
    // altitude bands from the base band up (none above band 40); false, and
    // nothing made, for itself or a base outside 25 to 40.
    bool ImportMap(CChartwrightDoc& source, int offsetX, int offsetY, int baseLayer, CWDrawState& tool);
    static void ImportLayer(CWDrawState& tool, int sourceCode, int targetCode, int offsetX, int offsetY,
                            CChartwrightDoc& source, CChartwrightDoc& target, uint8_t& group);
    // The map-wide effects and every layer's data (an altitude band's: its
    // height and name), which cannot be undone.
    bool ImportMapEffects(CChartwrightDoc& source);
    static void CopyLayerData(int code, CChartwrightDoc& source, CChartwrightDoc& target);
    // The commands: nothing without another map; otherwise the dialog over
    // the owner, then the import from the map chosen there, through the draw
    // tool of the first view. True when something was imported.
    bool OnImportMap(platform::Window* owner = nullptr);
    bool OnImportMapEffects(platform::Window* owner = nullptr);

    // The main window's layer list lets go of the map before a frame closes.
    void PreCloseFrame();

    // Closing: the windows, the map and both lists go.
    void DeleteContents() override;

private:
    bool Refuse(const std::string& path, const std::string& reason);
    bool OpenSource(const std::string& path);
    // The main window's layer list gets the map's key.
    void GiveMapToLayerControl();
    void EndHistory();
    static void DeleteList(CWAction*& list);

    std::unique_ptr<CPodDatabase> m_database;
    CPodIDPtr<Map> m_map;
    CWAction* m_undo = nullptr;
    CWAction* m_redo = nullptr;
    std::string m_caption;
    int m_zoomLevel = 0;
    // A map read from a source is never written back to it.
    bool m_fromSource = false;
    std::array<void*, kChildWindowSlots> m_childWindows{};
    std::vector<std::pair<int, ObjectListener>> m_objectListeners;
    std::vector<CChartwrightView*> m_views;
    int m_nextListener = 1;
    std::vector<std::unique_ptr<CWNewCacheTestWindow>> m_cacheTestWindows;
    // The table windows made, closed or not; a closed one empties its slot.
    std::vector<std::unique_ptr<BitmapDisplayWindow>> m_tableWindows;
};
