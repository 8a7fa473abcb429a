/*
 * Builds and runs the scenario editor's main frame and the side bar docked in it. Attaching a
 * document creates the event list inside the client area and the side bar on the frame, then the
 * layout divides the space below the menu bar between them; detaching undoes this before the
 * document pointer is cleared. A command message is first checked through GetCommandState and then
 * routed by ExecuteCommand, and the two follow the same order: side bar, map view, frame,
 * application. Creation failures are thrown as exceptions after the windows made so far have been
 * destroyed.
 */
#include "editors/scenario/PWMainAppWindow.h"
#include "editors/scenario/EstabDataWindow.h"

#include "app/documents/ScenarioDocument.h"
#include "app/testing/FileTypes.h"
#include "app/views/Win32ScenarioView.h"
#include "display/tools/selection/ToolSelections.h"
#include "editors/scenario/EventListWindow.h"
#include "editors/scenario/PWApplication.h"
#include "editors/scenario/PWIntelEditPalette.h"
#include "editors/scenario/PWPaletteTab.h"
#include "editors/scenario/PWWeatherDialog.h"
#include "editors/scenario/PlotwrightResources.h"
#include "editors/scenario/SideDataWindows.h"
#include "editors/scenario/Win32PlotwrightDocument.h"
#include "foundation/base/ZRApplication.h"
#include "foundation/base/ZRPlatformServices.h"
#include "frontend/FGClipboard.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "scenario/model/ScenScenario.h"

namespace {

namespace st = platform::styles;

// Holds the one current frame as a plain, non-owning pointer. It returns a reference so that the
// frame's constructor and destructor can assign through it.
ScenarioMainAppWindow*& MainFrame()
{
    static ScenarioMainAppWindow* frame = nullptr;
    return frame;
}

// Tells which ids the map view answers for. Both ends of the two ranges count as inside, so 32865
// itself is still a map view command.
bool IsMapViewCommand(int id)
{
    return (id >= Win32ScenarioView::kLineOfSightCommand && id <= Win32ScenarioView::kLastPathCommand) ||
           id == Win32ScenarioView::kUnitsCommand || id == Win32ScenarioView::kObjectivesCommand ||
           (id >= Win32ScenarioView::kFirstIconLabelCommand && id <= 32865);
}

// Null when there is no document, when the document is not the editor's own kind, or when its view
// frame is not open. Callers test the result before they route anything to the view.
Win32ScenarioView* ActiveMapView(Win32ScenarioDocument* document)
{
    auto* editor = dynamic_cast<Win32PlotwrightDocument*>(document);
    return editor && editor->GetViewFrame() ? editor->GetViewFrame()->GetView() : nullptr;
}

// GetCommandState asks this after SideWindowKindOfCommand, so an id listed here that has a side
// window has already been answered by then.
bool IsSideCommand(int id)
{
    using namespace plotwright;
    return id == kAirAvailability || id == kReinforcements || id == kVictoryConditions || id == kSupplySchedule ||
           id == kBriefing || id == kInitialOrdersDelay || id == kSideMinute;
}

} // namespace

Win32SideBar::Win32SideBar() = default;

// The call is qualified because virtual dispatch in a destructor stops at this class anyway; a
// derived bar must have destroyed its own palettes in its own destructor.
Win32SideBar::~Win32SideBar()
{
    Win32SideBar::DestroyPalettes();
    if (IsCreated())
        platform::DestroyWindow(*this);
}

// Unlike the destructor, this calls DestroyPalettes virtually, so a failure in the base Create
// also reaches the palettes of a derived bar. The palette objects stay allocated; just their
// windows go.
void Win32SideBar::Fail()
{
    DestroyPalettes();
    if (IsCreated())
        platform::DestroyWindow(*this);
}

// The window's screen rectangle serves for its size alone; x and column are coordinates within the
// bar. With column at 2 and a palette 100 high, it covers y 2 to 102 and column becomes 102, and
// the caller adds the gap before the next one.
void Win32SideBar::PlaceInColumn(platform::Window& palette, std::int32_t x, std::int32_t& column)
{
    const platform::Rect r = platform::GetWindowRect(palette);
    platform::MoveWindow(palette, {x, column, x + r.Width(), column + r.Height()}, true);
    column += r.Height();
}

// Makes the bar first, since it is the parent of the three palettes, and places the palettes once
// they all exist. The scenario and database are unused at this level; derived bars need them.
void Win32SideBar::Create(ScenScenario*, CPodDatabase*, platform::Window& frame)
{
    // No Fail here: without the bar's window there are no palettes to take down either.
    if (!DialogBar::Create(frame, kTemplate, Dock::Left, GetBarWidth()))
        throw FPErr_NoSideBar();
    // Docks below the menu bar straight away, so the bar has its real position before the palettes
    // are put on it. The frame docks it again at each layout.
    platform::Rect area = platform::GetClientRect(frame);
    area.top = platform::kMenuBarHeight;
    DockInto(area);
    // An object that already exists is kept and just given a window, here and for the other two
    // palettes.
    if (!m_stratMap)
        m_stratMap = std::make_unique<Win32StratMapPalette>();
    if (!m_stratMap->Create(*this, 0, 0)) {
        Fail();
        throw FPErr_NoStratMap();
    }
    if (!m_zoomPalette)
        m_zoomPalette = std::make_unique<Win32MapZoomPalette>();
    if (!m_zoomPalette->Create(*this, 0, 0)) {
        Fail();
        throw FPErr_NoMapZoomPalette();
    }
    // The factory is virtual so that a derived bar can supply its own tool palette; the raw
    // pointer it returns is owned from here on.
    if (!m_toolPalette)
        m_toolPalette.reset(CreateToolPalette());
    if (!m_toolPalette->CreatePalette(this)) {
        Fail();
        throw FPErr_NoToolPalette();
    }
    // The columns keep their values after this method, so a derived Create carries on below the
    // last palette placed here.
    m_leftColumn += 2;
    PlaceInColumn(*m_stratMap, 2, m_leftColumn);
    m_leftColumn += 2;
    PlaceInColumn(*m_zoomPalette, 2, m_leftColumn);
    m_rightColumn += 2;
    // The right column starts at half the bar's width, x = 130 for a bar of 260.
    PlaceInColumn(*m_toolPalette, GetBarWidth() / 2, m_rightColumn);
}

// Goes through the palettes in the reverse of their creation order. Null pointers and windows not
// created are skipped, so it can run after a partly finished Create and again from the destructor.
void Win32SideBar::DestroyPalettes()
{
    for (platform::Window* palette : {static_cast<platform::Window*>(m_toolPalette.get()),
                                      static_cast<platform::Window*>(m_zoomPalette.get()),
                                      static_cast<platform::Window*>(m_stratMap.get())})
        if (palette && palette->IsCreated())
            platform::DestroyWindow(*palette);
}

platform::LResult Win32SideBar::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == platform::msg::Paint) {
        platform::PaintStruct paint;
        platform::DeviceContext dc = platform::BeginPaint(*this, paint);
        const platform::Rect client = platform::GetClientRect(*this);
        dc.FillRect(client, platform::GetSysColor(platform::COLOR_3DFACE));
        // A line one pixel wide down the right edge sets the bar off from the client area: x = 259
        // in a bar 260 wide.
        dc.FillRect({client.right - 1, 0, client.right, client.bottom}, platform::GetSysColor(platform::COLOR_3DSHADOW));
        platform::EndPaint(*this, paint);
        return 0;
    }
    // A nonzero answer tells Windows the background is done. Paint fills the whole client area
    // itself, so erasing first would just flicker.
    if (message == platform::msg::EraseBkgnd)
        return 1;
    return platform::DialogBar::WindowProc(message, wParam, lParam);
}

PWSideBar::PWSideBar()
    : m_paletteTab(std::make_unique<PWPaletteTab>()), m_intelEditPalette(std::make_unique<PWIntelEditPalette>()),
      m_sideSelected(std::make_unique<PWSideSelectedCtl>())
{
}

// Runs before the base destructor. The qualified call removes this class's palettes and then the
// base's, so the bar's own window goes after its children, and the base destructor then finds
// nothing created.
PWSideBar::~PWSideBar()
{
    PWSideBar::DestroyPalettes();
    if (IsCreated())
        platform::DestroyWindow(*this);
}

// Continues where the base Create stopped, using the column positions it left. If the base throws,
// it has already cleaned up, so that call stands outside the try block.
void PWSideBar::Create(ScenScenario* scenario, CPodDatabase* estabDatabase, platform::Window& frame)
{
    Win32SideBar::Create(scenario, estabDatabase, frame);
    m_leftColumn += 2;
    // The tab takes what is left of the left column. If the column stands at 300 after the gap,
    // the tab is 688 - 300 = 388 high and 260 - 4 = 256 wide.
    const platform::Rect tab{0, 0, GetBarWidth() - 4, kColumnEnd - m_leftColumn};
    // The tab can fail in two ways, by returning false or by throwing for one of its pages. Both
    // end in the handler, which removes the bar's windows and passes on the same exception.
    try {
        if (!m_paletteTab->Create(scenario, estabDatabase, tab, *this))
            throw FPErr_NoPaletteTab();
    } catch (...) {
        Fail();
        throw;
    }
    PlaceInColumn(*m_paletteTab, 2, m_leftColumn);
    if (!m_intelEditPalette->Create(*this)) {
        Fail();
        throw FPErr_NoIntelEditPalette();
    }
    m_rightColumn += 2;
    PlaceInColumn(*m_intelEditPalette, GetBarWidth() / 2, m_rightColumn);
    m_rightColumn += 2;
    // The selected-side display is optional: if it cannot be created the bar is kept without it,
    // while the other palettes are required.
    if (m_sideSelected->Create(*this, scenario))
        PlaceInColumn(*m_sideSelected, GetBarWidth() / 2, m_rightColumn);
}

// Handles this class's palettes first and then calls the base, which keeps the overall order the
// reverse of creation. Fail reaches this override too.
void PWSideBar::DestroyPalettes()
{
    for (platform::Window* palette : {static_cast<platform::Window*>(m_sideSelected.get()),
                                      static_cast<platform::Window*>(m_intelEditPalette.get()),
                                      static_cast<platform::Window*>(m_paletteTab.get())})
        if (palette && palette->IsCreated())
            platform::DestroyWindow(*palette);
    Win32SideBar::DestroyPalettes();
}

bool PWSideBar::OnCommand(int id) { return m_paletteTab && m_paletteTab->IsCreated() && m_paletteTab->OnCommand(id); }

bool PWSideBar::HandlesCommand(int id) const
{
    return m_paletteTab && m_paletteTab->IsCreated() && m_paletteTab->HandlesCommand(id);
}

// HandlesCommand comes first because it also proves that the tab exists and is created, which
// makes the second call's pointer valid.
bool PWSideBar::IsCommandEnabled(int id) const { return HandlesCommand(id) && m_paletteTab->IsCommandEnabled(id); }

// Paints the grey itself and suppresses the separate erase, as the side bar does; other messages
// keep the normal MDI client behaviour.
platform::LResult PWClientArea::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == platform::msg::Paint) {
        platform::PaintStruct paint;
        platform::DeviceContext dc = platform::BeginPaint(*this, paint);
        dc.FillRect(platform::GetClientRect(*this), platform::RGB(128, 128, 128));
        platform::EndPaint(*this, paint);
        return 0;
    }
    if (message == platform::msg::EraseBkgnd)
        return 1;
    return platform::MdiClient::WindowProc(message, wParam, lParam);
}

// The newest frame becomes the current one, replacing any earlier pointer.
ScenarioMainAppWindow::ScenarioMainAppWindow() : platform::Window("PWMainAppWindow") { MainFrame() = this; }

ScenarioMainAppWindow::~ScenarioMainAppWindow()
{
    // Clears the pointer just when it still refers to this frame, so destroying an older frame
    // does not unregister a newer one.
    if (MainFrame() == this)
        MainFrame() = nullptr;
}

ScenarioMainAppWindow* ScenarioMainAppWindow::GetMainFrame() { return MainFrame(); }

EventListWindow* ScenarioMainAppWindow::CreateEventList() { return new EventListWindow(); }

// Sets the document first, then replaces the event list and the side bar, both built on its
// scenario. The factories return new objects whose ownership passes to the members. An exception
// from either Create goes on to the caller.
void ScenarioMainAppWindow::AttachDocument(Win32ScenarioDocument* document)
{
    m_document = document;
    ScenarioDocument* scenario = document ? document->GetScenarioDocument() : nullptr;
    m_eventList.reset(CreateEventList());
    // The event list is a child of the client area, so the frame's windows must exist before a
    // document is attached.
    if (!m_eventList->Create(m_client, scenario ? scenario->GetScenario() : nullptr)) {
        m_eventList.reset();
        throw FPErr_NoEventListWindow();
    }
    m_sideBar.reset(CreateSideBar());
    m_sideBar->Create(scenario ? scenario->GetScenario() : nullptr, scenario ? scenario->GetEstabDatabase() : nullptr,
                      *this);
    RecalcLayout();
}

// The windows that were given the scenario go while the document is still attached, and the
// pointer is cleared after them. The last layout then gives the client area the space the side bar
// held.
void ScenarioMainAppWindow::DetachDocument()
{
    CloseAllEstabDataWindows();
    m_eventList.reset();
    m_sideBar.reset();
    m_document = nullptr;
    RecalcLayout();
}

// Starts with the client rectangle below the menu bar, lets the side bar take its part, and gives
// the rest to the client area. Without a side bar the client area gets the full width.
void ScenarioMainAppWindow::RecalcLayout()
{
    // Size messages can arrive while the windows are still being created, so the frame and the
    // client area are both checked before use.
    if (!IsCreated())
        return;
    platform::Rect area = platform::GetClientRect(*this);
    area.top = platform::kMenuBarHeight;
    if (m_sideBar && m_sideBar->IsCreated())
        area = m_sideBar->DockInto(area);
    if (m_client.IsCreated()) {
        platform::MoveWindow(m_client, area, true);
        // The map view frame fills the area; the event list keeps its own place.
        for (platform::Window* child : m_client.Children())
            if (child != m_eventList.get())
                platform::MoveWindow(*child, platform::GetClientRect(m_client), true);
    }
}

void ScenarioMainAppWindow::ToggleEventList()
{
    if (!m_eventList)
        return;
    if (m_eventList->IsListVisible())
        m_eventList->HideList();
    else
        m_eventList->ShowList();
}

PWMainAppWindow::PWMainAppWindow() = default;

// Windows go from the inside out: the event list is a child of the client area and the side bar a
// child of the frame. Both members belong to the base class, whose destructor would release them
// too late, after the frame's window is gone.
PWMainAppWindow::~PWMainAppWindow()
{
    m_popup.Close();
    m_eventList.reset();
    m_sideBar.reset();
    if (m_client.IsCreated())
        platform::DestroyWindow(m_client);
    if (IsCreated())
        platform::DestroyWindow(*this);
    if (ZRApplication::GetMainWindow() == this)
        ZRApplication::SetMainWindow(nullptr);
}

// Makes the frame, then the client area inside it. The client area's first rectangle is
// provisional, as RecalcLayout sets the real one at the end.
void PWMainAppWindow::Create(const std::string& caption)
{
    const platform::Size screen = platform::GetScreenSize();
    if (!platform::CreateWindowEx(*this, 0, caption, st::WS_POPUP | st::WS_VISIBLE, {0, 0, screen.cx, screen.cy},
                                  nullptr, 0))
        throw FPErr_NoMainAppWindow();
    platform::ShowWindow(*this, platform::ShowState::Maximized);
    if (!platform::CreateWindowEx(m_client, st::WS_EX_CLIENTEDGE, "", st::WS_CHILD | st::WS_VISIBLE,
                                  {0, platform::kMenuBarHeight, screen.cx, screen.cy}, this, 0xE900)) {
        platform::DestroyWindow(*this);
        throw FPErr_NoMainAppWindow();
    }
    // Registered after both windows exist, so a failed Create leaves the application's main window
    // unchanged.
    ZRApplication::SetMainWindow(this);
    m_noScenarioMenu = platform::FindMenuTemplate(plotwright::kNoScenarioMenu);
    m_scenarioMenu = platform::FindMenuTemplate(plotwright::kScenarioMenu);
    m_menuBar.SetMenu(m_noScenarioMenu);
    RecalcLayout();
}

void PWMainAppWindow::AttachDocument(Win32ScenarioDocument* document)
{
    // The base goes first: if it throws, the menu for no scenario stays in place.
    ScenarioMainAppWindow::AttachDocument(document);
    m_menuBar.SetMenu(m_scenarioMenu);
    RefreshCaption();
}

void PWMainAppWindow::DetachDocument()
{
    // The pop-up goes first, since it was opened with a callback that reads the side bar and the
    // document, which are about to go.
    m_popup.Close();
    ScenarioMainAppWindow::DetachDocument();
    m_menuBar.SetMenu(m_noScenarioMenu);
    RefreshCaption();
}

void PWMainAppWindow::RefreshCaption()
{
    std::string caption = PWApplication::kTitle;
    if (m_document) {
        std::string title;
        m_document->GetTitle(title);
        caption = title + " - " + caption;
    }
    SetText(caption);
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, false);
}

namespace {

// Null if any link from document to region is missing. The menu state and the command both use it,
// so the item is enabled exactly when there is a region to edit.
ScenWeatherRegion* WeatherRegionOf(Win32ScenarioDocument* document)
{
    ScenarioDocument* scenario = document ? document->GetScenarioDocument() : nullptr;
    ScenScenario* root = scenario ? scenario->GetScenario() : nullptr;
    return root ? root->GetDefaultWeatherRegion() : nullptr;
}

} // namespace

// The first part that recognises the id decides, in the order ExecuteCommand uses. A change to the
// order in one of them needs the same change in the other, or the menu would show the state of one
// handler while another runs.
platform::MenuItemState PWMainAppWindow::GetCommandState(std::int32_t id) const
{
    using namespace plotwright;
    // the force tree's commands, from its context menus, go by the tree's own rules
    if (m_sideBar && m_sideBar->HandlesCommand(id))
        return {m_sideBar->IsCommandEnabled(id), false};
    if (Win32ScenarioView* view = ActiveMapView(m_document); view && IsMapViewCommand(id))
        return {view->IsCommandEnabled(id), view->IsCommandChecked(id)};
    // Needs a document and a selected side. HasInstance is asked before GetInstance, so the
    // selection is read just when there is one.
    if (SideWindowKind kind; SideWindowKindOfCommand(id, kind))
        return {m_document && ToolSelections::HasInstance() &&
                    ToolSelections::GetInstance().GetSelectedSide(),
                false};
    if (IsSideCommand(id))
        return {false, false}; // the side's minute has no window yet
    switch (id) {
    case kDefaultOptions:
    case kHelpTopics:
        return {false, false};
    case kWeather:
        return {WeatherRegionOf(m_document) != nullptr, false};
    case kExportForces:
    case kImportForces:
        return {m_document != nullptr, false};
    case kShowEventList:
        // Enabled while the event list exists, checked while it is visible; hiding the list keeps
        // the object, so the item stays enabled.
        return {m_eventList != nullptr, m_eventList && m_eventList->IsListVisible()};
    case kOpenMapView:
        return {m_document != nullptr, false};
    default:
        break;
    }
    if (IsSetValueCommand(id))
        return GetSetValueCommandState(id);
    // Ids nobody above knows, such as those of the recent files, are left to the application;
    // without an application they are disabled.
    if (PWApplication* application = PWApplication::GetInstance())
        return {application->IsCommandEnabled(id), false};
    return {false, false};
}

// Does not test whether the command is enabled; WindowProc does that before calling. A command
// that fails with a ZRException still counts as taken, while other exceptions pass through.
bool PWMainAppWindow::ExecuteCommand(int id)
{
    try {
        if (m_sideBar && m_sideBar->OnCommand(id))
            return true;
        // The view's answer is final here: if it returns false, the frame and the application are
        // not asked.
        if (Win32ScenarioView* view = ActiveMapView(m_document); view && IsMapViewCommand(id))
            return view->OnViewCommand(id);
        if (OnFrameCommand(id))
            return true;
        if (PWApplication* application = PWApplication::GetInstance())
            return application->OnCommand(id);
    } catch (const ZRException& failure) {
        platform::MessageBoxRequest box;
        box.text = failure.what();
        box.caption = PWApplication::kTitle;
        box.flags = platform::MB_OK | platform::MB_ICONERROR;
        box.hasOwner = true;
        platform::ShowMessageBox(box);
        // The command may have changed the document before it failed, so the title is read again.
        RefreshCaption();
        return true;
    }
    return false;
}

// Handles the frame's own commands. Ids that need the editor's document fall through when there is
// none, and the application may then take them.
bool PWMainAppWindow::OnFrameCommand(int id)
{
    auto* editor = dynamic_cast<Win32PlotwrightDocument*>(m_document);
    if (id == plotwright::kOpenMapView && editor) {
        // A view frame that is already open is left as it is, and the command still counts as
        // taken.
        if (!editor->GetViewFrame())
            editor->OpenViewFrame(m_client);
        return true;
    }
    if (id == plotwright::kExportForces && editor) {
        std::string text;
        editor->ExportForcesToText(text);
        CopyTextToClipboard(text);
        return true;
    }
    if (id == plotwright::kImportForces && editor) {
        ImportForcesFromClipboard(*editor);
        return true;
    }
    if (editor && IsSetValueCommand(id))
        return OnSetValueCommand(id);
    if (SideWindowKind kind; SideWindowKindOfCommand(id, kind)) {
        if (m_document && ToolSelections::HasInstance())
            OpenSideWindow(kind, ToolSelections::GetInstance().GetSelectedSide());
        return true;
    }
    if (id == plotwright::kShowEventList) {
        ToggleEventList();
        return true;
    }
    if (id == plotwright::kWeather) {
        if (ScenWeatherRegion* region = WeatherRegionOf(m_document)) {
            PWWeatherDialog dialog(*region);
            dialog.DoModal(this);
        }
        return true;
    }
    if (id == plotwright::kDefaultOptions)
        return true;
    return false;
}

// Asks before it reads the clipboard; any answer but Yes leaves the forces untouched. An exception
// from the import reaches the handler in ExecuteCommand.
void PWMainAppWindow::ImportForcesFromClipboard(Win32PlotwrightDocument& editor)
{
    platform::MessageBoxRequest question;
    question.text = "This will replace all forces with the values found on the clipboard.\n\nAre you sure you want to "
                    "do this?";
    question.caption = "Import Force Data";
    question.flags = platform::MB_YESNO | platform::MB_ICONQUESTION;
    question.hasOwner = true;
    if (platform::ShowMessageBox(question) != platform::IDYES)
        return;
    std::string text;
    if (!GetClipboardText(text) || text.empty()) {
        platform::MessageBoxRequest box;
        box.text = "There is no force data on the clipboard";
        box.caption = "Import Force Data";
        box.flags = platform::MB_OK | platform::MB_ICONERROR;
        box.hasOwner = true;
        platform::ShowMessageBox(box);
        return;
    }
    ZRWaitCursor waiting;
    editor.ImportForcesFromText(text);
    RefreshCaption();
}

// Builds the pop-up's items from the shown menu at the moment of opening, so the recent files are
// current. An index outside the menu does nothing.
void PWMainAppWindow::OpenMenu(int index)
{
    const platform::MenuTemplate* menu = m_menuBar.GetMenu();
    if (!menu || index < 0 || index >= static_cast<int>(menu->items.size()))
        return;
    const std::vector<platform::Rect> rects = m_menuBar.Layout();
    // Set before the repaint is requested, since Paint uses it to mark the open item.
    m_openMenu = index;
    platform::InvalidateRect(*this, nullptr, false);
    const platform::Point at = platform::ClientToScreen(*this, {rects[index].left, platform::kMenuBarHeight});
    // The recent files stand in the place of their item; without any it shows disabled.
    std::vector<platform::MenuItemTemplate> items;
    const PWApplication* application = PWApplication::GetInstance();
    for (const platform::MenuItemTemplate& item : menu->items[index].items) {
        if (item.id != plotwright::kRecentFile || !application || application->GetRecentFiles().empty()) {
            items.push_back(item);
            continue;
        }
        // Two files give "&1 " and "&2 " before their titles, with the ids kRecentFile and
        // kRecentFile + 1. The offset from kRecentFile is the file's index in the list, so the ids
        // that follow it must stay free.
        const std::vector<std::string>& files = application->GetRecentFiles();
        for (std::size_t i = 0; i < files.size(); ++i)
            items.push_back({"&" + std::to_string(i + 1) + " " + GetFileTitle(files[i]),
                             plotwright::kRecentFile + static_cast<std::int32_t>(i), {}});
    }
    m_popup.Open(*this, items, at, [this](std::int32_t id) { return GetCommandState(id); });
}

void PWMainAppWindow::Paint()
{
    platform::PaintStruct paint;
    platform::DeviceContext dc = platform::BeginPaint(*this, paint);
    const platform::Rect client = platform::GetClientRect(*this);
    // m_openMenu keeps its last value after the pop-up closes, so the pop-up itself is asked
    // whether an item is to be marked; -1 marks none.
    m_menuBar.Paint(dc, client.Width(), m_popup.IsCreated() ? m_openMenu : -1);
    dc.FillRect({0, platform::kMenuBarHeight, client.right, client.bottom}, platform::RGB(128, 128, 128));
    platform::EndPaint(*this, paint);
}

platform::LResult PWMainAppWindow::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    namespace msg = platform::msg;
    switch (message) {
    case msg::Paint:
        Paint();
        return 0;
    case msg::EraseBkgnd:
        return 1;
    case msg::Size:
        RecalcLayout();
        return 0;
    case msg::LButtonDown: {
        const int item = m_menuBar.ItemAt(platform::MousePoint(lParam));
        if (item >= 0)
            OpenMenu(item);
        return 0;
    }
    case msg::Command: {
        // The id is in the low 16 bits; the high word tells where the command came from. A wParam
        // of 0x1094E gives 0x094E, which is 2382, the event list command.
        const int id = static_cast<int>(wParam & 0xFFFF);
        // Commands do not come from the menu alone, so the state is checked again here and a
        // disabled command is dropped.
        if (GetCommandState(id).enabled)
            ExecuteCommand(id);
        return 0;
    }
    case msg::Close:
        // Not passed on to the default handling, which would destroy the window: the application
        // decides what closing means.
        if (PWApplication* application = PWApplication::GetInstance())
            application->OnFrameClose();
        return 0;
    case msg::SetFocus:
        // the frame is activated: the keys go to the map view, when there is one
        if (Win32ScenarioView* view = ActiveMapView(m_document); view && view->IsCreated())
            platform::SetFocus(view);
        return 0;
    default:
        return platform::Window::WindowProc(message, wParam, lParam);
    }
}
