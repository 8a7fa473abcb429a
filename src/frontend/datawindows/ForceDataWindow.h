#pragma once
// The modeless window that shows one unit on four pages. There is at most one
// window per unit: every open one is in a program-wide registry, and all of
// them close with the scenario document. The game's viewer shows the unit
// read-only; the editor's window writes what was typed back on OK.
#include <vector>

#include "foundation/base/ZRObserver.h"
#include "foundation/pod/PodPointers.h"
#include "frontend/datawindows/FPPropertySheet.h"
#include "frontend/datawindows/UnitDataRecord.h"

class ScenBaseForce;
class ScenarioDocument;

class ForceDataWindow : public FPPropertySheet, public ZRObserver {
public:
    static constexpr const char* kStrengthWarning = "Estab percentage must with in the range of 1 to 200.";
    static constexpr const char* kStrengthWarningTitle = "PW";

    ForceDataWindow(ScenBaseForce* unit, platform::Window* parent);
    ~ForceDataWindow() override;

    // Makes the window from its template under the parent, its owner, and shows it on top.
    bool Open(platform::Window* parent);
    // Title, record and active page from the unit as it is now.
    void Refresh();
    // Makes the owner the active window, then destroys the window (and so the object).
    void Close();

    virtual bool IsEditable() const = 0;

    UnitDataRecord& GetRecord() { return m_record; }
    ScenBaseForce* GetUnit() const { return m_unit.Get(); }
    DataToolBar* GetToolBar() const { return m_toolBar.get(); }

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    void OnPageChanged(FPPropertyPage* previous) override;
    void Update(int code, void* argument) override;

protected:
    // The active page reloaded from the record.
    void RefreshActivePage();
    // The active page read into the record; false when a control did not read.
    bool SaveActivePage();

private:
    UnitDataRecord m_record;
    CPodPtr<ScenBaseForce> m_unit;
    std::unique_ptr<DataToolBar> m_toolBar;
    bool m_destructing = false;
};

// The game's viewer: read-only pages, and OK only closes it.
class ForceDataViewWindow : public ForceDataWindow {
public:
    ForceDataViewWindow(ScenBaseForce* unit, platform::Window* parent);
    bool IsEditable() const override { return false; }
};

// The one way to open a unit's window: an open one is brought to the front
// (true), else the program's factory makes one, which is registered and
// opened. A window that cannot be made leaves the registry and goes (false).
bool OpenForceDataWindow(ScenBaseForce* unit, platform::Window* parent);

using ForceDataWindowFactory = ForceDataWindow* (*)(ScenBaseForce* unit, platform::Window* parent);
// The game's factory, the default: the viewer.
ForceDataWindow* CreateForceDataWindow(ScenBaseForce* unit, platform::Window* parent);
// A program that edits units installs its own window; null restores the game's.
void SetForceDataWindowFactory(ForceDataWindowFactory factory);

// The open unit windows, oldest first.
const std::vector<ForceDataWindow*>& GetOpenForceDataWindows();
ForceDataWindow* FindForceDataWindow(const ScenBaseForce* unit);
// Closes every unit window, oldest first: the document's close callback.
void CloseAllUnitDataViews(ScenarioDocument& document);
