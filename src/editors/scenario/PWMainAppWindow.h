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
    FPErr_NoSideBar() : ZRException("Could not create the sidebar") {}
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

class FPErr_NoPaletteTab : public ZRException {
public:
    FPErr_NoPaletteTab() : ZRException("Could not create the scenario data tab") {}
};

class FPErr_NoIntelEditPalette : public ZRException {
public:
    FPErr_NoIntelEditPalette() : ZRException("Could not create the intel edit palette") {}
};

// The editor's tool palette: the shell's, 4 x 2 cells.
class Win32PWToolPalette : public Win32ToolPalette {};

// The bar docked at a scenario frame's left, from page 1968: the strategic
// overview and the zoom palette in its left column, the tool palette in its
// right one, each column filled from the top with 2 pixels between.
class Win32SideBar : public platform::DialogBar {
public:
    static constexpr std::int32_t kTemplate = 1968;
    Win32SideBar();
    ~Win32SideBar() override;
    Win32StratMapPalette* GetStratMap() const { return m_stratMap.get(); }
    Win32MapZoomPalette* GetZoomPalette() const { return m_zoomPalette.get(); }
    Win32ToolPalette* GetToolPalette() const { return m_toolPalette.get(); }
    // The next free y of each column.
    std::int32_t GetLeftColumn() const { return m_leftColumn; }
    std::int32_t GetRightColumn() const { return m_rightColumn; }

    // Throws FPErr_NoSideBar, FPErr_NoStratMap, FPErr_NoMapZoomPalette or
    // FPErr_NoToolPalette; the bar's window is gone after any of them.
    virtual void Create(ScenScenario* scenario, CPodDatabase* estabDatabase, platform::Window& frame);
    virtual Win32ToolPalette* CreateToolPalette() { return new Win32ToolPalette(); }
    virtual std::int32_t GetBarWidth() const = 0;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    // Places a created palette at x in a column and moves the column below it.
    void PlaceInColumn(platform::Window& palette, std::int32_t x, std::int32_t& column);
    // The palettes' windows, before the bar's own.
    virtual void DestroyPalettes();
    void Fail();

    std::unique_ptr<Win32StratMapPalette> m_stratMap;
    std::unique_ptr<Win32MapZoomPalette> m_zoomPalette;
    std::unique_ptr<Win32ToolPalette> m_toolPalette;
    std::int32_t m_leftColumn = 0;
    std::int32_t m_rightColumn = 0;
};

class PWPaletteTab;
class PWIntelEditPalette;
class PWSideSelectedCtl;

// The editor's side bar, 260 pixels wide: under the map palettes of the left
// column the tabbed pages reaching down to y = 688; under the tools on the
// right the intelligence palette and the selected-side display.
class PWSideBar : public Win32SideBar {
public:
    static constexpr std::int32_t kWidth = 8 * 32 + 4;
    static constexpr std::int32_t kColumnEnd = 688;
    PWSideBar();
    ~PWSideBar() override;
    PWPaletteTab* GetPaletteTab() const { return m_paletteTab.get(); }
    PWIntelEditPalette* GetIntelEditPalette() const { return m_intelEditPalette.get(); }
    PWSideSelectedCtl* GetSideSelected() const { return m_sideSelected.get(); }

    // Win32SideBar's, then the palette tab (FPErr_NoPaletteTab and those of
    // its pages), the intelligence palette (FPErr_NoIntelEditPalette) and the
    // selected-side display.
    void Create(ScenScenario* scenario, CPodDatabase* estabDatabase, platform::Window& frame) override;
    Win32ToolPalette* CreateToolPalette() override { return new Win32PWToolPalette(); }
    std::int32_t GetBarWidth() const override { return kWidth; }
    // The palette tab's pages first, then the bar's own; true when taken.
    virtual bool OnCommand(int id);
    // The frame's menu update asks these for the commands the bar takes.
    bool HandlesCommand(int id) const;
    bool IsCommandEnabled(int id) const;

protected:
    void DestroyPalettes() override;

    std::unique_ptr<PWPaletteTab> m_paletteTab;
    std::unique_ptr<PWIntelEditPalette> m_intelEditPalette;
    std::unique_ptr<PWSideSelectedCtl> m_sideSelected;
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
