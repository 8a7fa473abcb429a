#pragma once
// The editor's main frame: a menu bar along its top, the side bar docked at
// its left and the map view frame in the rest. Commands go to the side bar,
// then the map view, then the frame and the application; a failure of any
// command is shown under the application's title and loses nothing.
#include <cstdint>
#include <memory>

#include "app/views/Win32ToolPalette.h"
#include "editors/scenario/Win32MapPalettes.h"
#include "foundation/base/ZRException.h"
#include "platform/dialog_bar.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "platform/window.h"

class EventListWindow;
class Win32ScenarioDocument;
class Win32PlotwrightDocument;
class ScenScenario;
class CPodDatabase;

class FPErr_NoMainAppWindow : public ZRException {
public:
    FPErr_NoMainAppWindow() : ZRException("Could not create the main window") {}
};

class FPErr_NoEventListWindow : public ZRException {
public:
    FPErr_NoEventListWindow() : ZRException("Could not create the event-list window") {}
};

class FPErr_NoSideBar : public ZRException {
public:
    FPErr_NoSideBar() : ZRException("Could not create the side bar") {}
};

class FPErr_NoStratMap : public ZRException {
public:
    FPErr_NoStratMap() : ZRException("Could not create the strat map") {}
};

class FPErr_NoMapZoomPalette : public ZRException {
public:
    FPErr_NoMapZoomPalette() : ZRException("Could not create the map zoom level palette") {}
};

class FPErr_NoToolPalette : public ZRException {
public:
    FPErr_NoToolPalette() : ZRException("Could not create the tool palette") {}
};

// The editor's tool palette: the shell's, 4 x 2 cells.
class Win32PWToolPalette : public Win32ToolPalette {};

// The side bar docked at the frame's left, 260 pixels from page 1968: the
// strategic overview and the zoom palette in its left column, the tool
// palette in its right one.
class PWSideBar : public platform::DialogBar {
public:
    static constexpr std::int32_t kWidth = 260;
    static constexpr std::int32_t kTemplate = 1968;
    PWSideBar();
    ~PWSideBar() override;
    Win32StratMapPalette* GetStratMap() const { return m_stratMap.get(); }
    Win32MapZoomPalette* GetZoomPalette() const { return m_zoomPalette.get(); }
    Win32ToolPalette* GetToolPalette() const { return m_toolPalette.get(); }
    virtual Win32ToolPalette* CreateToolPalette() { return new Win32PWToolPalette(); }
    // Throws FPErr_NoSideBar when the window cannot be made.
    void Create(ScenScenario* scenario, CPodDatabase* estabDatabase, platform::Window& frame);
    // True when the bar took the command.
    virtual bool OnCommand(int id);
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    // The palettes go before the bar's window; each throws its error when it cannot be made.
    void CreatePalettes();
    void DestroyPalettes();

    std::unique_ptr<Win32StratMapPalette> m_stratMap;
    std::unique_ptr<Win32MapZoomPalette> m_zoomPalette;
    std::unique_ptr<Win32ToolPalette> m_toolPalette;
    std::int32_t m_leftColumn = 0;
    std::int32_t m_rightColumn = 0;
};

// The frame's area for its child frames, grey where none covers it.
class PWClientArea : public platform::MdiClient {
public:
    PWClientArea() = default;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;
};

class ScenarioMainAppWindow : public platform::Window {
public:
    ScenarioMainAppWindow();
    ~ScenarioMainAppWindow() override;

    static ScenarioMainAppWindow* GetMainFrame();

    virtual void AttachDocument(Win32ScenarioDocument* document);
    virtual void DetachDocument();
    virtual PWSideBar* CreateSideBar() = 0;
    // The event list's window, not yet created (a test may give another).
    virtual EventListWindow* CreateEventList();

    Win32ScenarioDocument* GetAttachedDocument() const { return m_document; }
    PWSideBar* GetSideBar() const { return m_sideBar.get(); }
    EventListWindow* GetEventList() const { return m_eventList.get(); }
    // Command 2382: hides the event list when it shows, shows it otherwise.
    void ToggleEventList();
    // Where the map view frame goes: right of the side bar, below the menu bar.
    platform::Window& GetClientArea() { return m_client; }
    void RecalcLayout();

protected:
    Win32ScenarioDocument* m_document = nullptr;
    std::unique_ptr<PWSideBar> m_sideBar;
    std::unique_ptr<EventListWindow> m_eventList;
    PWClientArea m_client;
};

class PWMainAppWindow : public ScenarioMainAppWindow {
public:
    PWMainAppWindow();
    ~PWMainAppWindow() override;

    // The frame over the whole screen with menu 1011; throws FPErr_NoMainAppWindow.
    void Create(const std::string& caption);

    void AttachDocument(Win32ScenarioDocument* document) override;
    void DetachDocument() override;
    PWSideBar* CreateSideBar() override { return new PWSideBar(); }

    // The document's title, " - " and the application's, or the application's alone.
    void RefreshCaption();
    const platform::MenuTemplate* GetShownMenu() const { return m_menuBar.GetMenu(); }
    const platform::MenuBar& GetMenuBar() const { return m_menuBar; }
    platform::MenuPopup& GetMenuPopup() { return m_popup; }
    // The update pass: the menu state of a command.
    platform::MenuItemState GetCommandState(std::int32_t id) const;
    // Routes a command; true when something took it. A ZRException it throws
    // is shown and ends only that command.
    bool ExecuteCommand(int id);
    // Opens the pop-up of a top item of the menu bar.
    void OpenMenu(int index);

    int GetVariation() const { return m_variation; }
    // The Unit and Commander menus' set-value and variation commands.
    static bool IsSetValueCommand(int id);
    platform::MenuItemState GetSetValueCommandState(int id) const;
    // Sets the chosen level on every selected unit (or its commander); true when the id is one of them.
    bool OnSetValueCommand(int id);

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

private:
    bool OnFrameCommand(int id);
    // The question, the clipboard's text (a box when it holds none), then the import.
    void ImportForcesFromClipboard(Win32PlotwrightDocument& editor);
    void Paint();

    const platform::MenuTemplate* m_noScenarioMenu = nullptr;
    const platform::MenuTemplate* m_scenarioMenu = nullptr;
    platform::MenuBar m_menuBar;
    platform::MenuPopup m_popup;
    int m_openMenu = -1;
    int m_variation = 0;
};
