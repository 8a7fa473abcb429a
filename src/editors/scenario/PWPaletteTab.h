#pragma once
// The tabbed part of the side bar: "Scenario", "Units" and "Estabs", each a
// page over the tab control's body, one shown at a time.
#include <cstdint>
#include <memory>

#include "foundation/base/ZRException.h"
#include "platform/tab_control.h"
#include "platform/window.h"

class CPodDatabase;
class EstabTreeCtrl;
class PWForceTreeCtrl;
class PWScenarioDataPalette;
class ScenScenario;

class FPErr_NoTabCtrl : public ZRException {
public:
    FPErr_NoTabCtrl() : ZRException("Could not create the scenario tab control") {}
};

class FPErr_NoScenarioData : public ZRException {
public:
    FPErr_NoScenarioData() : ZRException("Could not create the scenario data control") {}
};

class FPErr_NoForceTreeCtrl : public ZRException {
public:
    FPErr_NoForceTreeCtrl() : ZRException("Could not create the force tree control") {}
};

class FPErr_NoEstabTreeCtrl : public ZRException {
public:
    FPErr_NoEstabTreeCtrl() : ZRException("Could not create the estab tree control") {}
};

class PWPaletteTab : public platform::Window {
public:
    static constexpr int kControlId = 1962;
    static constexpr int kTabControlId = 1963;
    enum Page { kScenarioPage = 0, kUnitsPage = 1, kEstabsPage = 2 };

    PWPaletteTab();
    ~PWPaletteTab() override;

    // False when the window cannot be made; throws FPErr_NoTabCtrl,
    // FPErr_NoScenarioData, FPErr_NoForceTreeCtrl or FPErr_NoEstabTreeCtrl
    // (the window is gone then).
    virtual bool Create(ScenScenario* scenario, CPodDatabase* estabDatabase, const platform::Rect& rect,
                        platform::Window& parent);

    platform::TabControl& GetTabControl() { return m_tab; }
    PWScenarioDataPalette* GetDataPalette() const { return m_dataPalette.get(); }
    platform::Window* GetForceTree() const { return m_forceTree.get(); }
    // The editor's force tree on the "Units" page, when that page holds it.
    PWForceTreeCtrl* GetUnitsTree() const { return m_units; }
    EstabTreeCtrl* GetEstabTree() const { return m_estabTree.get(); }
    // Where the pages lie on the tab control: below the tabs.
    std::int32_t GetPageOffset() const { return m_pageOffset; }
    // Makes the page current and shows only its window.
    void ShowPage(int page);
    // The pages first, then the tab's own; true when taken.
    virtual bool OnCommand(int id);
    // Whether a page takes the command, and then whether it may be given now.
    bool HandlesCommand(int id) const;
    bool IsCommandEnabled(int id) const;

    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

protected:
    // The "Units" page's window on the tab control, made in m_forceTree;
    // false when it cannot be made: the editor's force tree.
    virtual bool CreateForceTree(ScenScenario* scenario, CPodDatabase* estabDatabase, const platform::Rect& rect);
    void Fail();
    platform::Window* PageWindow(int page) const;

    platform::TabControl m_tab;
    std::unique_ptr<PWScenarioDataPalette> m_dataPalette;
    std::unique_ptr<platform::Window> m_forceTree;
    PWForceTreeCtrl* m_units = nullptr;
    std::unique_ptr<EstabTreeCtrl> m_estabTree;
    std::int32_t m_pageOffset = 0;
};
