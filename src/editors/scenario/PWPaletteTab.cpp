/*
 * Builds the side bar's tabbed window, with a scenario data page, a force tree and an estab tree
 * stacked in the same place. Create makes the tab control first, because the pages are its
 * children, and ShowPage then shows one page and hides the others. A change of tab arrives as a
 * command message and goes to ShowPage too. Menu commands are passed to the force tree, whichever
 * page is showing.
 */
#include "editors/scenario/PWPaletteTab.h"

#include "editors/scenario/EstabTreeCtrl.h"
#include "editors/scenario/PWForceTreeCtrl.h"
#include "editors/scenario/PWScenarioDataPalette.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/message.h"

namespace {

namespace st = platform::styles;

// Moves a window without resizing it; the screen rectangle supplies the size, while x and y are
// relative to the parent.
void MoveTo(platform::Window& window, std::int32_t x, std::int32_t y)
{
    const platform::Rect r = platform::GetWindowRect(window);
    platform::MoveWindow(window, {x, y, x + r.Width(), y + r.Height()}, true);
}

} // namespace

// The force tree is not made here but in CreateForceTree, so m_forceTree can be null until then
// and the clean-up loops test for it.
PWPaletteTab::PWPaletteTab()
    : platform::Window("PWPaletteTab"), m_dataPalette(std::make_unique<PWScenarioDataPalette>()),
      m_estabTree(std::make_unique<EstabTreeCtrl>())
{
}

PWPaletteTab::~PWPaletteTab()
{
    for (platform::Window* window : {static_cast<platform::Window*>(&m_tab),
                                     static_cast<platform::Window*>(m_dataPalette.get()), m_forceTree.get(),
                                     static_cast<platform::Window*>(m_estabTree.get())})
        if (window && window->IsCreated())
            platform::DestroyWindow(*window);
    if (IsCreated())
        platform::DestroyWindow(*this);
}

// Removes the pages, then the tab control that holds them, then this window. Skipping what was
// never created lets Create call it from any stage.
void PWPaletteTab::Fail()
{
    for (platform::Window* window : {static_cast<platform::Window*>(m_dataPalette.get()), m_forceTree.get(),
                                     static_cast<platform::Window*>(m_estabTree.get()),
                                     static_cast<platform::Window*>(&m_tab)})
        if (window && window->IsCreated())
            platform::DestroyWindow(*window);
    if (IsCreated())
        platform::DestroyWindow(*this);
}

// Returns false just when its own window cannot be made; later failures remove everything and
// throw an exception naming the part that failed.
bool PWPaletteTab::Create(ScenScenario* scenario, CPodDatabase* estabDatabase, const platform::Rect& rect,
                          platform::Window& parent)
{
    if (!platform::CreateWindowEx(*this, 0, "Tab", st::WS_CHILD | st::WS_VISIBLE, rect, &parent, kControlId))
        return false;
    // The tab control fills this window, so it takes the size of rect but starts at 0, 0 instead
    // of rect's position in the parent.
    const platform::Rect body{0, 0, rect.Width(), rect.Height()};
    if (!platform::CreateControlWindow(m_tab, 0, "", st::WS_CHILD | st::WS_VISIBLE | platform::TCS_FOCUSNEVER, body,
                                       this, kTabControlId)) {
        Fail();
        throw FPErr_NoTabCtrl();
    }
    m_tab.InsertItem(kScenarioPage, "Scenario");
    m_tab.InsertItem(kUnitsPage, "Units");
    m_tab.InsertItem(kEstabsPage, "Estabs");
    // Pages start below the row of tabs with 4 pixels to spare: tabs 20 high put them at y = 24.
    m_pageOffset = m_tab.GetItemRect(0).Height() + 4;

    if (!m_dataPalette->Create(m_tab)) {
        Fail();
        throw FPErr_NoScenarioData();
    }
    MoveTo(*m_dataPalette, 2, m_pageOffset);
    // The data palette's client size becomes the size of both trees, which is why it is created
    // first.
    const platform::Rect page = platform::GetClientRect(*m_dataPalette);
    if (!CreateForceTree(scenario, estabDatabase, page) || !m_forceTree || !m_forceTree->IsCreated()) {
        Fail();
        throw FPErr_NoForceTreeCtrl();
    }
    MoveTo(*m_forceTree, 2, m_pageOffset);
    // The estab tree takes the database by reference, so a null one is turned into a failure
    // before it is dereferenced.
    if (!estabDatabase || !m_estabTree->Create(*estabDatabase, page, &m_tab)) {
        Fail();
        throw FPErr_NoEstabTreeCtrl();
    }
    MoveTo(*m_estabTree, 2, m_pageOffset);
    ShowPage(kScenarioPage);
    return true;
}

// m_forceTree owns the tree, while m_units is a typed, non-owning pointer to the same object for
// the command calls. Both are set before Create, so Fail can find the tree if that goes wrong.
bool PWPaletteTab::CreateForceTree(ScenScenario* scenario, CPodDatabase* estabDatabase, const platform::Rect& rect)
{
    auto tree = std::make_unique<PWForceTreeCtrl>();
    PWForceTreeCtrl* made = tree.get();
    m_forceTree = std::move(tree);
    m_units = made;
    return made->Create(estabDatabase, scenario, rect, &m_tab);
}

platform::Window* PWPaletteTab::PageWindow(int page) const
{
    switch (page) {
    case kScenarioPage: return m_dataPalette.get();
    case kUnitsPage: return m_forceTree.get();
    case kEstabsPage: return m_estabTree.get();
    default: return nullptr;
    }
}

// Page numbers outside the range are ignored. The tab is selected here just when it differs, as
// after a user's click it already shows the right page.
void PWPaletteTab::ShowPage(int page)
{
    if (page < kScenarioPage || page > kEstabsPage)
        return;
    if (m_tab.GetCurSel() != page)
        m_tab.SetCurSel(page);
    for (int other = kScenarioPage; other <= kEstabsPage; ++other)
        if (platform::Window* window = PageWindow(other); window && window->IsCreated())
            platform::ShowWindow(*window, other == page ? platform::ShowState::Shown : platform::ShowState::Hidden);
}

bool PWPaletteTab::OnCommand(int id)
{
    // The tree's commands come from its context menus and the frame's menu.
    return m_units && m_units->IsCreated() && m_units->OnCommand(id);
}

bool PWPaletteTab::HandlesCommand(int id) const { return m_units && m_units->IsCreated() && m_units->HandlesCommand(id); }

bool PWPaletteTab::IsCommandEnabled(int id) const { return HandlesCommand(id) && m_units->IsCommandEnabled(id); }

platform::LResult PWPaletteTab::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    // The low word names the control and the high word the notification; both must match, so other
    // commands go to the default handling.
    if (message == platform::msg::Command && platform::LowWord(wParam) == kTabControlId &&
        platform::HighWord(wParam) == platform::TCN_SELCHANGE) {
        ShowPage(m_tab.GetCurSel());
        return 0;
    }
    return platform::Window::WindowProc(message, wParam, lParam);
}
