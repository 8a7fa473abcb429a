#pragma once
// What the program's windows need of a document: the map views that show it
// and their stored options, the map drawing (the image cache and its drawer
// factory), the folders below the program folder in which the establishment
// and map databases are found, and the title.
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/ZRObserver.h"

class MapOffscreenCache;
class MapSettings;
class SavedGlobals;
class ScenarioDocument;
class Win32MapDrawFactory;
class Win32ScenarioView;
class ZRMapViewOptions;

namespace platform {
class Profile;
}

class Win32ScenarioDocument : public ZRObserver {
public:
    static constexpr const char* kViewOptionsSection = "View Options";
    static constexpr const char* kAntialiasKey = "AntialiasMap";

    // The document becomes the current Windows document.
    Win32ScenarioDocument();
    Win32ScenarioDocument(const Win32ScenarioDocument&) = delete;
    Win32ScenarioDocument& operator=(const Win32ScenarioDocument&) = delete;
    ~Win32ScenarioDocument() override;

    // A view's subject being destroyed takes the view off the list.
    void Update(int code, void* argument) override;
    // "Untitled" without an open scenario database; otherwise its file's name
    // without folders and without a final ".hbs" in any case.
    virtual void GetTitle(std::string& title);

    static Win32ScenarioDocument* GetCurrent();
    static void SaveCurrent(SavedGlobals& globals);
    static void RestoreCurrent(SavedGlobals& globals);

    // The folder whose "Maps" and "Estabs" hold the databases a scenario
    // names; the program folder unless set (empty: the program folder again).
    static void SetProgramFolder(const std::string& folder);
    static std::string GetProgramFolder();

    // The same object as a document.
    ScenarioDocument* GetScenarioDocument();

    // The first view's options; null without a view.
    ZRMapViewOptions* GetViewOptions() const;
    // Registers the view: attached to its subject, given the document, zoomed
    // to the display extent and given the stored view options.
    void AddView(Win32ScenarioView* view);
    void RemoveView(ZRSubject* viewSubject);
    // Destroys the window of each view in turn; each leaves the list as it goes.
    void CloseAllViews();
    void InvalidateAllViews();
    // The view's options are stored in the profile.
    void OnViewDestroyed(Win32ScenarioView* view);
    std::vector<Win32ScenarioView*> GetViews() const;
    // The view that the windows beside the map act on: the first one; null without a view.
    Win32ScenarioView* GetFrontView() const;

    // A new drawer factory for the cache, the map for the ground condition of
    // the present weather (its files reopened when reload is set), and the
    // smoothing from the profile.
    void InitialiseMapDrawing(bool reload);
    void ReleaseMapDrawing();
    // Made on first use.
    MapOffscreenCache& GetMapImageCache();
    // For a factory that draws by map settings: they are taken and every view
    // redrawn. False with any other factory.
    bool SetMapDrawSettings(MapSettings* settings);
    bool IsMapAntialiased();
    // Stored in the profile, set on the cache, every view redrawn.
    void SetMapAntialiased(bool antialiased);

    // Open the document's map and establishment databases from the "Maps" and
    // "Estabs" folders; every failure throws its own exception.
    void OpenMapDatabase();
    void OpenEstabDatabase();
    // The map file below the "Maps" folder opens, is of a version this program
    // reads, is whole and holds its map: else the reason is thrown. Nothing of
    // the document changes.
    static void CheckMapFile(const std::string& mapFileName);

    void CloseViewsAndDrawing();

    // The options stored in the profile ("Military Symbols", "Grid", "Symbol
    // Type") with the options' own values as defaults.
    void ApplyStoredViewOptions(ZRMapViewOptions& options);
    void StoreViewOptions(const ZRMapViewOptions& options);

    // The ground condition's name for the map's patterns: "Normal", "Mud",
    // "Quagmire", "Snow" or "Ice" for 0 to 4 ("Normal" for others).
    static const char* GetGroundConditionName(int condition);

private:
    struct ViewEntry {
        Win32ScenarioView* view;
        ZRSubject* subject;
    };

    std::unique_ptr<MapOffscreenCache> m_mapImageCache;
    Win32MapDrawFactory* m_drawFactory = nullptr;
    std::vector<ViewEntry> m_views;
    ScenarioDocument* m_scenarioDocument = nullptr;
};
