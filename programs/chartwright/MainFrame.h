#pragma once
// The map editor's main window: its menu bar along the top, the "Layer" bar
// docked at its left with the program's one layer list, and the maps' child
// frames in the rest, each holding a map view. The active view hands the
// layer list its layers; commands go to the active view, its document, then
// the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/map/MapLayerCtrl.h"
#include "platform/dialog_bar.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "platform/status_bar.h"
#include "platform/tool_bar.h"
#include "platform/window.h"

class CChartwrightDoc;
class CChartwrightView;

namespace chartwright {
constexpr std::int32_t kMainMenu = 103;    // no map open
constexpr std::int32_t kMapMenu = 1006;    // with a map
constexpr std::int32_t kLayerBarTemplate = 1940;
constexpr std::int32_t kLayerControl = 1295;
constexpr std::int32_t kLayerBarCommand = 2106; // shows and hides the layer bar
constexpr std::int32_t kToolsBarCommand = 2107; // and the tools bar
constexpr std::int32_t kToolBarCommand = 59392; // the main tool bar
constexpr std::int32_t kStatusBarCommand = 59393;
constexpr std::int32_t kMainToolBar = 103;  // New, Open, Save, About
constexpr std::int32_t kToolsToolBar = 1006; // the five tools
constexpr std::int32_t kFileNew = 57600;
constexpr std::int32_t kFileOpen = 57601;
constexpr std::int32_t kFileClose = 57602;
constexpr std::int32_t kFileSave = 57603;
constexpr std::int32_t kAppExit = 57665;
constexpr std::int32_t kAppAbout = 57664;
constexpr std::int32_t kRecentFile = 57616; // the first of four
constexpr int kRecentFileCount = 4;
constexpr const char* kRecentSection = "Recent File List";
constexpr std::int32_t kAccelerators = 1005;
constexpr std::int32_t kIcon = 1005;
} // namespace chartwright

// The "Layer" dialog bar from template 1940 and its layer list.
class CLayerBar : public platform::DialogBar {
public:
    static constexpr std::int32_t kWidth = 200;
    bool Create(platform::Window& frame);
    MapLayerCtrl& GetLayerCtrl() { return *m_layers; }
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    // Once its window exists the control owns itself and goes with it.
    MapLayerCtrl* m_layers = new MapLayerCtrl();
};

// The area of the maps' frames, grey where none covers it.
class CClientArea : public platform::MdiClient {
public:
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;
};

// A map's child frame: the view fills its client area and follows its activation.
class CChildFrame : public platform::MdiChildFrame {
public:
    explicit CChildFrame(CChartwrightDoc& document);
    ~CChildFrame() override;
    bool Create(platform::MdiClient& client, const platform::Rect& rect);
    CChartwrightDoc& GetDocument() const { return m_document; }
    CChartwrightView& GetView() const { return *m_view; }
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    void LayOutView();
    CChartwrightDoc& m_document;
    std::unique_ptr<CChartwrightView> m_view;
};

class CMainFrame : public platform::Window {
public:
    static constexpr const char* kTitle = "Chartwright";
    CMainFrame();
    ~CMainFrame() override;

    // Over the whole screen; false when a window was refused.
    bool Create();
    // A document on the file in a maximised child frame; false when it refused the file.
    bool OpenMap(const std::string& path);
    // A new untitled map from the new-map form of the map data dialog; false
    // when it was cancelled.
    bool NewMap();
    // The active map closed, asking to save a changed one; false when it stays.
    bool CloseActive();
    // Every map closed; false when one stays open.
    bool CloseAll();

    CChildFrame* GetActiveFrame() const;
    CChartwrightView* GetActiveView() const;
    std::size_t GetFrameCount() const { return m_frames.size(); }
    const std::vector<std::string>& GetRecentFiles() const { return m_recentFiles; }
    CLayerBar& GetLayerBar() { return m_layerBar; }
    platform::MdiClient& GetClientArea() { return m_client; }
    bool IsLayerBarShown() const;
    void ShowLayerBar(bool show);
    platform::ToolBar& GetToolBar() { return m_toolBar; }
    platform::ToolBar& GetToolsBar() { return m_toolsBar; }
    platform::StatusBar& GetStatusBar() { return m_statusBar; }
    // A bar shown or hidden, the layout following.
    void ShowBar(platform::Window& bar, bool show);
    void RecalcLayout();
    void RefreshCaption();

    platform::MenuItemState GetCommandState(std::int32_t id) const;
    bool ExecuteCommand(int id);
    void OpenMenu(int index);

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    struct OpenMapEntry {
        std::unique_ptr<CChartwrightDoc> document;
        std::unique_ptr<CChildFrame> frame;
    };
    bool OnFrameCommand(int id);
    bool ChooseAndOpen();
    void Paint();
    // The last four maps opened, newest first, kept in the program's profile.
    void LoadRecentFiles();
    void StoreRecentFiles() const;
    void AddRecentFile(const std::string& path);
    void OpenRecentFile(std::size_t index);

    CClientArea m_client;
    platform::StatusBar m_statusBar;
    platform::ToolBar m_toolBar;
    platform::ToolBar m_toolsBar;
    CLayerBar m_layerBar;
    platform::MenuBar m_menuBar;
    platform::MenuPopup m_popup;
    int m_openMenu = -1;
    std::vector<OpenMapEntry> m_frames;
    std::vector<std::string> m_recentFiles;
    platform::IconHandle m_bigIcon = 0;
    platform::IconHandle m_smallIcon = 0;
};

// The program's resources: the menus and the layer bar's template.
void RegisterChartwrightProgramResources();
