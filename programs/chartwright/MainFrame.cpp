/*
 * Builds and runs the map editor's main window, with its bars, menus, client area and one child
 * frame for each open map. Opening a map makes a document, then a child frame that owns the view,
 * and keeps the pair in m_frames; closing takes them down in the opposite order. A command message
 * must be enabled by GetCommandState before ExecuteCommand offers it to the frame, then the active
 * view, then its document. RecalcLayout shares out the window among the bars and leaves the rest
 * to the maps. Create lends the layer control and client area to the view and document classes,
 * and the destructor takes them back.
 */
#include "MainFrame.h"

#include <algorithm>
#include <filesystem>

#include "ChartwrightApp.h"
#include "editors/map/ChartwrightDoc.h"
#include "editors/map/ChartwrightView.h"
#include "foundation/base/ZRApplication.h"
#include "frontend/dialogs/AboutBox.h"
#include "platform/drop_files.h"
#include "platform/Profile.h"
#include "foundation/base/ZRException.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/resources.h"

namespace st = platform::styles;
namespace msg = platform::msg;
using namespace chartwright;

namespace {

// Shared by the client area and the main frame's own painting, so the two look like one surface.
const platform::Color kClientGrey = platform::RGB(128, 128, 128);

// The text after a tab only shows the shortcut; the key itself comes from the accelerator table
// registered below, so a change to one needs a change to the other.
platform::MenuItemTemplate MenuItem(std::string text, std::int32_t id) { return {std::move(text), id, {}}; }

// With map true the menu gains Close and Save, which need an open map; the rest is common to both
// menus.
platform::MenuItemTemplate FileMenu(bool map)
{
    std::vector<platform::MenuItemTemplate> items{MenuItem("&New\tCtrl+N", kFileNew),
                                                  MenuItem("&Open...\tCtrl+O", kFileOpen)};
    if (map) {
        items.push_back(MenuItem("&Close", kFileClose));
        items.push_back(MenuItem("&Save\tCtrl+S", kFileSave));
    }
    // An empty item, without text or id, divides the groups.
    items.push_back({});
    // the recent files stand in its place
    items.push_back(MenuItem("Recent File", kRecentFile));
    items.push_back({});
    items.push_back(MenuItem("E&xit", kAppExit));
    return {"&File", 0, std::move(items)};
}

platform::MenuItemTemplate ViewMenu()
{
    // GetCommandState reports a bar's visibility as its checked state, so these items act as
    // switches.
    return {"&View",
            0,
            {MenuItem("&Layers", kLayerBarCommand), MenuItem("Too&ls", kToolsBarCommand), {},
             MenuItem("&Toolbar", kToolBarCommand), MenuItem("&Status Bar", kStatusBarCommand)}};
}

// The buttons' pictures, 16 x 15, in black line work on the face.
void DrawButton(std::int32_t command, platform::Image& picture)
{
    platform::DeviceContext dc(picture);
    const platform::Color ink = platform::RGB(0, 0, 0), white = platform::RGB(255, 255, 255),
                          yellow = platform::RGB(255, 255, 0), blue = platform::RGB(0, 0, 128);
    // Draws joined points in one colour. As in GDI, a polyline stops short of its last point, so
    // that pixel is set separately; the list must not be empty, since back() is read.
    auto line = [&](std::vector<platform::Point> points, platform::Color c) {
        dc.SelectPen({platform::PenStyle::Solid, 1, c});
        dc.Polyline(points);
        dc.SetPixel(points.back().x, points.back().y, c);
    };
    switch (command) {
    case kFileNew:
        // The paper is filled first and outlined after, so the ink lies over the fill's edges.
        dc.FillRect({3, 1, 13, 14}, white);
        line({{3, 1}, {9, 1}, {12, 4}, {12, 14}, {3, 14}, {3, 1}}, ink);
        line({{9, 1}, {9, 4}, {12, 4}}, ink);
        break;
    case kFileOpen:
        dc.FillRect({2, 5, 13, 13}, yellow);
        line({{1, 4}, {4, 4}, {5, 5}, {13, 5}, {13, 13}, {1, 13}, {1, 4}}, ink);
        line({{8, 2}, {10, 1}, {13, 2}, {15, 4}}, ink);
        break;
    case kFileSave:
        dc.FillRect({2, 1, 14, 14}, blue);
        dc.FillRect({4, 1, 12, 6}, white);
        dc.FillRect({5, 9, 11, 14}, platform::RGB(192, 192, 192));
        line({{1, 1}, {14, 1}, {14, 14}, {1, 14}, {1, 1}}, ink);
        break;
    case kAppAbout:
        line({{5, 4}, {6, 2}, {9, 1}, {11, 3}, {10, 6}, {8, 7}, {8, 9}}, blue);
        dc.FillRect({7, 11, 10, 14}, blue);
        break;
    case 2092: // select: an arrow
        line({{5, 1}, {5, 12}, {7, 10}, {9, 14}, {11, 13}, {9, 9}, {12, 9}, {5, 1}}, ink);
        break;
    case 2094: // line: points joined
        line({{2, 12}, {7, 4}, {13, 10}}, ink);
        // Marks each point with a 3 x 3 square. The right and bottom edges are left out of a fill,
        // so (2, 12) covers x 1 to 3 and y 11 to 13.
        for (const auto& [x, y] : {std::pair{2, 12}, {7, 4}, {13, 10}})
            dc.FillRect({x - 1, y - 1, x + 2, y + 2}, ink);
        break;
    case 2095: // freehand: a loose stroke
        line({{1, 10}, {3, 6}, {5, 5}, {7, 8}, {9, 11}, {11, 10}, {13, 5}, {14, 3}}, ink);
        break;
    case 2093: // magnify: a lens on its handle
        dc.SelectBrush({platform::BrushStyle::Solid, white});
        dc.SelectPen({platform::PenStyle::Solid, 1, ink});
        dc.Ellipse({1, 1, 10, 10});
        line({{8, 8}, {13, 13}}, ink);
        line({{9, 8}, {14, 13}}, ink);
        break;
    case 2096: // hand: four fingers over a palm
        // The fingers start at x = 3, 6, 9 and 12, each two wide with a gap of one. The outer two
        // begin at y = 4 and the inner two at y = 2; all run to 9, overlapping the palm, which
        // starts at 8.
        for (int finger = 0; finger < 4; ++finger)
            dc.FillRect({3 + 3 * finger, 2 + (finger == 0 || finger == 3 ? 2 : 0), 5 + 3 * finger, 9}, ink);
        dc.FillRect({3, 8, 14, 14}, ink);
        break;
    // A command without a picture leaves the image as it was.
    default: break;
    }
}

platform::MenuItemTemplate ToolsMenu()
{
    // The ids are those of the tools bar's buttons, so a menu item and its button share one
    // command and one state.
    return {"&Tools",
            0,
            {MenuItem("&Select", 2092), MenuItem("&Line", 2094), MenuItem("&Freehand", 2095), MenuItem("&Magnify", 2093),
             MenuItem("&Hand", 2096)}};
}

platform::MenuItemTemplate MapMenu()
{
    // OnFrameCommand knows none of these ids, so ExecuteCommand passes them to the active view and
    // then to its document.
    return {"&Map",
            0,
            {MenuItem("Map Name...", CChartwrightDoc::kMapNameCommand),
             MenuItem("Map Data...\tCtrl+R", CChartwrightDoc::kMapDataCommand),
             MenuItem("&Map Effects...\tCtrl+M", CChartwrightDoc::kMapEffectsCommand),
             MenuItem("&Import Map...", CChartwrightDoc::kImportMapCommand),
             MenuItem("Import Map Effects...", CChartwrightDoc::kImportEffectsCommand), {},
             MenuItem("Calculate Terrain Tables", CChartwrightDoc::kCalculateTerrainCommand),
             MenuItem("Generate Map Draw Cache", CChartwrightDoc::kGenerateCacheCommand), {},
             MenuItem("Show Foot Movement Table", CChartwrightDoc::kFootTableCommand),
             MenuItem("Show Motorised Movement Table", CChartwrightDoc::kMotorisedTableCommand),
             MenuItem("Show Foot Movement Table (no crossing)", CChartwrightDoc::kFootTableNoCrossingCommand),
             MenuItem("Show Motorised Movement Table (no crossing)", CChartwrightDoc::kMotorisedTableNoCrossingCommand),
             MenuItem("Show Height Map", CChartwrightDoc::kHeightMapCommand)}};
}

platform::MenuItemTemplate HelpMenu()
{
    return {"&Help", 0, {MenuItem("&About Chartwright...", kAppAbout)}};
}

// A map sheet: green land, a blue river, brown height lines and a red road.
void DrawProgramIcon(platform::Image& picture, platform::Image& mask)
{
    // The measures come from the picture's width, since the same routine draws both the 32 and the
    // 16 pixel icon.
    const std::int32_t n = picture.Width();
    platform::DeviceContext dc(picture);
    dc.FillRect({0, 0, n, n}, platform::RGB(0, 0, 0));
    dc.FillRect({1, 1, n - 1, n - 1}, platform::RGB(150, 200, 110));
    // Two nested frames stand for height lines; at n = 32 their r is 4 and 8.
    for (std::int32_t ring = 1; ring <= 2; ++ring) {
        const std::int32_t r = ring * n / 8;
        dc.FrameRect({n / 2 - r, n / 4 - r / 2, n / 2 + r + n / 4, n / 4 + r}, platform::RGB(140, 90, 40));
    }
    // The bracket gives a wave of 0, 1, 2, 3, 4, 3, 2, 1 over eight columns. At n = 32 the river's
    // top runs between y = 20 and 24 and is two pixels thick; at n = 16 it runs between 10 and 12,
    // where max keeps it at least one pixel thick.
    for (std::int32_t x = 1; x < n - 1; ++x) {
        const std::int32_t y = n * 5 / 8 + (x % 8 < 4 ? x % 4 : 4 - x % 4) * n / 32;
        dc.FillRect({x, y, x + 1, y + std::max<std::int32_t>(1, n / 16)}, platform::RGB(40, 90, 210));
    }
    // The road climbs from the lower left to the upper right and stays inside the one-pixel
    // border.
    for (std::int32_t i = 1; i < n - 1; ++i)
        dc.SetPixel(i, n - 1 - i, platform::RGB(200, 30, 30));
    // In a Windows icon, black in the mask lets the picture show, so the whole square is opaque.
    platform::DeviceContext maskDc(mask);
    maskDc.FillRect({0, 0, n, n}, platform::RGB(0, 0, 0));
}

platform::ResourceModule MakeProgramModule()
{
    // Gathers the icon, toolbars, prompts, menus and layer bar template under the ids by which the
    // window code looks them up.
    platform::ResourceModule m;
    m.name = "Chartwright program";
    m.icons[kIcon] = platform::IconResource{&DrawProgramIcon};
    // The 0 among the commands leaves a gap between buttons. DrawButton is handed over as a
    // function and serves both bars.
    m.toolBars[kMainToolBar] = platform::ToolBarTemplate{16, 15, {kFileNew, kFileOpen, kFileSave, 0, kAppAbout}, DrawButton};
    m.toolBars[kToolsToolBar] = platform::ToolBarTemplate{16, 15, {2092, 2094, 2095, 2093, 2096}, DrawButton};
    // the prompt the status bar shows, then the tip
    m.strings[kFileNew] = "Create a new map\nNew";
    m.strings[kFileOpen] = "Open a map file\nOpen";
    m.strings[kFileSave] = "Save the active map\nSave";
    m.strings[kAppAbout] = "Show the program's version\nAbout";
    m.strings[2092] = "Select shapes and move their points\nSelect";
    m.strings[2094] = "Draw a shape point by point\nLine";
    m.strings[2095] = "Draw a shape as the mouse moves\nFreehand";
    m.strings[2093] = "Zoom in with a click, out with a right click\nMagnify";
    m.strings[2096] = "Move the map under the mouse\nHand";
    // RefreshCaption switches between these two menus according to whether a map is open.
    m.menus[kMainMenu] = platform::MenuTemplate{{FileMenu(false), ViewMenu(), HelpMenu()}};
    m.menus[kMapMenu] = platform::MenuTemplate{{FileMenu(true), ViewMenu(), MapMenu(), ToolsMenu(), HelpMenu()}};
    platform::DialogTemplate bar;
    bar.id = kLayerBarTemplate;
    bar.style = st::WS_CHILD | st::WS_VISIBLE | st::DS_SETFONT;
    bar.box = {0, 0, 133, 400};
    bar.fontName = "MS Sans Serif";
    bar.pointSize = 8;
    // The control is made from its class name, so that class must be registered before the bar is
    // created; the id ties it to the object attached in CLayerBar::Create.
    platform::DialogItemTemplate list;
    list.className = MapLayerCtrl::kClassName;
    list.id = kLayerControl;
    list.style = st::WS_CHILD | st::WS_VISIBLE;
    list.box = {2, 2, 131, 398};
    bar.items.push_back(std::move(list));
    m.dialogs[bar.id] = bar;
    return m;
}

} // namespace

// May be called repeatedly: both statics are set up on the first call, and later calls do nothing.
void RegisterChartwrightProgramResources()
{
    // Registration takes the module's address, so the module is static; a plain local would leave
    // that address dangling.
    static const platform::ResourceModule module = MakeProgramModule();
    static const bool registered = [] {
        platform::RegisterResourceModule(&module);
        using platform::AccelControl, platform::AccelVirtKey;
        // With AccelVirtKey the letters are virtual-key codes, which are capitals, so 'N' means
        // the key N and not Shift+N.
        const std::uint8_t ctrl = AccelControl | AccelVirtKey;
        platform::RegisterAcceleratorTable(kAccelerators, {{ctrl, 'N', std::uint16_t(kFileNew)},
                                                           {ctrl, 'O', std::uint16_t(kFileOpen)},
                                                           {ctrl, 'S', std::uint16_t(kFileSave)},
                                                           {ctrl, 'P', std::uint16_t(CChartwrightView::kPrint)},
                                                           {ctrl, 'Z', 57643},
                                                           {ctrl, 'Y', 57644},
                                                           {ctrl, 'R', std::uint16_t(CChartwrightDoc::kMapDataCommand)},
                                                           {ctrl, 'M', std::uint16_t(CChartwrightDoc::kMapEffectsCommand)}});
        return true;
    }();
    (void)registered;
}

// ---------------------------------------------------------------- layer bar

bool CLayerBar::Create(platform::Window& frame)
{
    // The dialog bar makes its control by class name, so the class comes first. Attaching comes
    // before creation too, so that the new control's window belongs to m_layers.
    MapLayerCtrl::RegisterWindowClass();
    AttachItem(kLayerControl, *m_layers);
    if (!DialogBar::Create(frame, kLayerBarTemplate, Dock::Left, kWidth))
        return false;
    // The main frame creates this bar before a map can be opened, so the list starts out disabled.
    m_layers->Disable();
    return true;
}

platform::LResult CLayerBar::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    // A size message can arrive while the bar is still being created, hence the test. The control
    // keeps a margin of two pixels: a client 133 wide gives it x from 2 to 131. The message then
    // goes on to the base class.
    if (message == msg::Size && m_layers->IsCreated()) {
        const platform::Rect client = platform::GetClientRect(*this);
        platform::MoveWindow(*m_layers, {2, 2, client.right - 2, client.bottom - 2}, true);
    }
    if (message == msg::Paint) {
        platform::PaintStruct paint;
        platform::DeviceContext dc = platform::BeginPaint(*this, paint);
        const platform::Rect client = platform::GetClientRect(*this);
        dc.FillRect(client, platform::GetSysColor(platform::COLOR_3DFACE));
        // A one-pixel shadow marks the right edge, where the bar, docked at the left, meets the
        // maps. It must follow the fill, which would cover it.
        dc.FillRect({client.right - 1, 0, client.right, client.bottom}, platform::GetSysColor(platform::COLOR_3DSHADOW));
        platform::EndPaint(*this, paint);
        return 0;
    }
    // Claims the background as erased, because Paint fills the whole client area; a separate erase
    // would flicker.
    if (message == msg::EraseBkgnd)
        return 1;
    return platform::DialogBar::WindowProc(message, wParam, lParam);
}

platform::LResult CClientArea::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    // Replaces the base's painting with the plain grey; messages other than paint and erase keep
    // the base's MDI behaviour.
    if (message == msg::Paint) {
        platform::PaintStruct paint;
        platform::DeviceContext dc = platform::BeginPaint(*this, paint);
        dc.FillRect(platform::GetClientRect(*this), kClientGrey);
        platform::EndPaint(*this, paint);
        return 0;
    }
    if (message == msg::EraseBkgnd)
        return 1;
    return platform::MdiClient::WindowProc(message, wParam, lParam);
}

// -------------------------------------------------------------- child frame

CChildFrame::CChildFrame(CChartwrightDoc& document) : platform::MdiChildFrame("ChartwrightChild"), m_document(document) {}

CChildFrame::~CChildFrame()
{
    // The view's window is a child of this frame, so it goes before the frame's window. Left to
    // the members' own destruction, it would go after this body has run.
    m_view.reset();
    if (IsCreated())
        platform::DestroyWindow(*this);
}

bool CChildFrame::Create(platform::MdiClient& client, const platform::Rect& rect)
{
    // The window takes its text from the document here, so the title has to be set before this
    // call.
    if (!platform::CreateWindowEx(*this, 0, m_document.GetTitle(), st::WS_CHILD | st::WS_VISIBLE | st::WS_CAPTION, rect,
                                  &client, 0))
        return false;
    m_view = std::make_unique<CChartwrightView>(m_document);
    const platform::Rect inside = GetFrameClientRect();
    // On failure nothing is undone here; the destructor removes whatever was made.
    if (!m_view->Create(inside, this))
        return false;
    // The view was sized for the frame as it stood before maximizing, so it is laid out again
    // afterwards.
    MaximizeFrame();
    ActivateFrame();
    LayOutView();
    return true;
}

void CChildFrame::LayOutView()
{
    // Size messages arrive during creation, before there is a view to move.
    if (m_view && m_view->IsCreated())
        platform::MoveWindow(*m_view, GetFrameClientRect(), true);
}

platform::LResult CChildFrame::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    switch (message) {
    case msg::Size: {
        // The base handles the size first, so that GetFrameClientRect gives the new area to the
        // view.
        const platform::LResult result = platform::MdiChildFrame::WindowProc(message, wParam, lParam);
        LayOutView();
        return result;
    }
    case msg::MdiActivate: {
        const platform::LResult result = platform::MdiChildFrame::WindowProc(message, wParam, lParam);
        // The message goes to the frame losing activation as well as to the one gaining it, and
        // lParam names the one gaining it. Comparing it with this frame's handle tells the view
        // which case applies.
        if (m_view)
            m_view->OnActivateView(static_cast<platform::WindowHandle>(lParam) == Handle());
        // The frame itself has no use for keys, so the focus moves on to the view.
        if (static_cast<platform::WindowHandle>(lParam) == Handle() && m_view && m_view->IsCreated())
            platform::SetFocus(m_view.get());
        return result;
    }
    // The close command acts on the active frame, so this one is activated first; otherwise
    // another map could be closed.
    case msg::Close:
        // the main frame asks and closes; this frame goes with its document
        ActivateFrame();
        // The command is posted rather than sent, because carrying it out destroys this frame,
        // which must not happen while its own WindowProc is running.
        if (platform::Window* main = ZRApplication::GetMainWindow())
            platform::PostMessage(main->Handle(), msg::Command, kFileClose, 0);
        return 0;
    default:
        return platform::MdiChildFrame::WindowProc(message, wParam, lParam);
    }
}

// --------------------------------------------------------------- main frame

CMainFrame::CMainFrame() : platform::Window("ChartwrightMainFrame") {}

CMainFrame::~CMainFrame()
{
    // Undoes Create from the inside out. Each window is tested first, since Create may have
    // stopped part of the way.
    m_popup.Close();
    // Both static pointers refer to members of this object, so they are cleared before those
    // members go.
    CChartwrightView::SetLayerControl(nullptr);
    CChartwrightDoc::SetFrameClient(nullptr);
    // The child frames go while the client area, their parent window, still exists.
    m_frames.clear();
    if (m_layerBar.IsCreated())
        platform::DestroyWindow(m_layerBar);
    for (platform::Window* bar : std::initializer_list<platform::Window*>{&m_toolBar, &m_toolsBar, &m_statusBar})
        if (bar->IsCreated())
            platform::DestroyWindow(*bar);
    if (m_client.IsCreated())
        platform::DestroyWindow(m_client);
    if (IsCreated())
        platform::DestroyWindow(*this);
    // Clears the application's pointer only if it still names this window, leaving a later main
    // window in place.
    if (ZRApplication::GetMainWindow() == this)
        ZRApplication::SetMainWindow(nullptr);
}

bool CMainFrame::Create()
{
    // The icons, toolbars, menus and layer bar are looked up among these resources, so
    // registration comes before everything else.
    RegisterChartwrightProgramResources();
    const platform::Size screen = platform::GetScreenSize();
    // The accept-files style is what makes the window receive DropFiles messages.
    if (!platform::CreateWindowEx(*this, st::WS_EX_ACCEPTFILES, kTitle, st::WS_POPUP | st::WS_VISIBLE,
                                  {0, 0, screen.cx, screen.cy}, nullptr, 0))
        return false;
    platform::ShowWindow(*this, platform::ShowState::Maximized);
    m_bigIcon = platform::LoadIcon(kIcon, 32);
    m_smallIcon = platform::LoadIcon(kIcon, 16);
    platform::SetSdlDesktopIcon(m_bigIcon);
    // This rectangle is provisional; RecalcLayout at the end fits the client area between the
    // bars.
    if (!platform::CreateWindowEx(m_client, st::WS_EX_CLIENTEDGE, "", st::WS_CHILD | st::WS_VISIBLE,
                                  {0, platform::kMenuBarHeight, screen.cx, screen.cy}, this, 0xE900))
        return false;
    if (!m_statusBar.Create(*this, kStatusBarCommand,
                            {platform::StatusBar::kMessagePane, platform::StatusBar::kCapsPane,
                             platform::StatusBar::kNumPane, platform::StatusBar::kScrollPane}))
        return false;
    if (!m_toolBar.Create(*this, 0xE800, kMainToolBar, "Standard", platform::ToolBar::Dock::Top) ||
        !m_toolsBar.Create(*this, 0xE801, kToolsToolBar, "Tools", platform::ToolBar::Dock::Top))
        return false;
    // The buttons ask the same function as the menus, so a command looks alike in both places. The
    // lambda holds this, which is sound because the bars are members of the frame.
    for (platform::ToolBar* bar : {&m_toolBar, &m_toolsBar})
        bar->SetCommandState([this](std::int32_t id) { return GetCommandState(id); });
    if (!m_layerBar.Create(*this))
        return false;
    // Lent out only now that the bar and client area exist, and before a map can be opened.
    CChartwrightView::SetLayerControl(&m_layerBar.GetLayerCtrl());
    CChartwrightDoc::SetFrameClient(&m_client);
    ZRApplication::SetMainWindow(this);
    m_menuBar.SetMenu(platform::FindMenuTemplate(kMainMenu));
    LoadRecentFiles();
    RecalcLayout();
    return true;
}

// Reads File1, File2 and so on, skipping empty entries, so gaps close up: with File1 and File3
// set, the list holds two paths.
void CMainFrame::LoadRecentFiles()
{
    m_recentFiles.clear();
    platform::Profile& profile = platform::GetApplicationProfile();
    for (int i = 1; i <= kRecentFileCount; ++i)
        if (std::string path = profile.GetString(kRecentSection, "File" + std::to_string(i), ""); !path.empty())
            m_recentFiles.push_back(std::move(path));
}

void CMainFrame::StoreRecentFiles() const
{
    platform::Profile& profile = platform::GetApplicationProfile();
    // Writes a blank into each slot beyond the list, or a removed path would come back at the next
    // start: with two paths kept, File3 and later become empty.
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const std::size_t index = static_cast<std::size_t>(i - 1);
        profile.WriteString(kRecentSection, "File" + std::to_string(i),
                            index < m_recentFiles.size() ? m_recentFiles[index] : std::string());
    }
}

void CMainFrame::AddRecentFile(const std::string& path)
{
    std::error_code unknown;
    // Makes the path absolute and removes its detours, so that "Maps/../Maps/a.hbp" and
    // "Maps/a.hbp" give one entry. The error code keeps a failure from throwing.
    const std::string absolute = std::filesystem::absolute(path, unknown).lexically_normal().string();
    // Removing the path before inserting it moves a known file to the front: from A, B, C, opening
    // C gives C, A, B. The oldest entries fall off the end.
    std::erase(m_recentFiles, absolute);
    m_recentFiles.insert(m_recentFiles.begin(), absolute);
    if (m_recentFiles.size() > static_cast<std::size_t>(kRecentFileCount))
        m_recentFiles.resize(kRecentFileCount);
    StoreRecentFiles();
}

void CMainFrame::OpenRecentFile(std::size_t index)
{
    if (index >= m_recentFiles.size())
        return;
    // A copy is needed, since a successful OpenMap reorders m_recentFiles and a reference into it
    // would then name another path.
    const std::string path = m_recentFiles[index];
    // a file that cannot be opened any more leaves the list
    if (!OpenMap(path)) {
        // Removes by value, not by index, so it does not depend on the order of the list.
        std::erase(m_recentFiles, path);
        StoreRecentFiles();
    }
}

bool CMainFrame::IsLayerBarShown() const { return m_layerBar.IsCreated() && platform::IsWindowVisible(m_layerBar); }

void CMainFrame::ShowLayerBar(bool show)
{
    // Does nothing before the bar exists. Afterwards, showing or hiding it changes the room left
    // for the maps, hence the new layout.
    if (!m_layerBar.IsCreated())
        return;
    platform::ShowWindow(m_layerBar, show ? platform::ShowState::Shown : platform::ShowState::Hidden);
    RecalcLayout();
}

// Does for the toolbars and the status bar what ShowLayerBar does for the layer bar.
void CMainFrame::ShowBar(platform::Window& bar, bool show)
{
    if (!bar.IsCreated())
        return;
    platform::ShowWindow(bar, show ? platform::ShowState::Shown : platform::ShowState::Hidden);
    RecalcLayout();
}

void CMainFrame::RecalcLayout()
{
    // Each bar is tested below because size messages can come while Create is still making them.
    if (!IsCreated())
        return;
    platform::Rect area = platform::GetClientRect(*this);
    // The menu bar is painted by this window and is not a window of its own, so its strip is set
    // aside by hand.
    area.top = platform::kMenuBarHeight;
    // The docking order decides who gets the corners: the status bar takes the full width, the
    // toolbars dock next, and the layer bar gets the height that remains. A hidden status bar
    // takes no room.
    if (m_statusBar.IsCreated() && platform::IsWindowVisible(m_statusBar))
        area = m_statusBar.DockInto(area);
    area = platform::ToolBar::DockBars({&m_toolBar, &m_toolsBar}, area);
    if (IsLayerBarShown())
        area = m_layerBar.DockInto(area);
    if (m_client.IsCreated())
        platform::MoveWindow(m_client, area, true);
    platform::InvalidateRect(*this, nullptr, false);
}

void CMainFrame::RefreshCaption()
{
    const CChildFrame* active = GetActiveFrame();
    // With a map titled "Valmoro.hbp" active, the caption is that name, " - " and kTitle; without
    // one it is kTitle alone.
    SetText(active ? active->GetDocument().GetTitle() + " - " + kTitle : std::string(kTitle));
    // The choice rests on m_frames, so callers must change that list before they call this.
    m_menuBar.SetMenu(platform::FindMenuTemplate(m_frames.empty() ? kMainMenu : kMapMenu));
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, false);
    // the buttons follow the commands' states
    for (platform::ToolBar* bar : {&m_toolBar, &m_toolsBar})
        if (bar->IsCreated())
            platform::InvalidateRect(*bar, nullptr, false);
}

CChildFrame* CMainFrame::GetActiveFrame() const
{
    // Casting a null pointer gives null, so a missing client area and a missing active child both
    // end as "no frame".
    return dynamic_cast<CChildFrame*>(m_client.IsCreated() ? m_client.GetActiveChild() : nullptr);
}

CChartwrightView* CMainFrame::GetActiveView() const
{
    CChildFrame* frame = GetActiveFrame();
    return frame ? &frame->GetView() : nullptr;
}

// Returns true if the map is open at the end, including one that was open already. Files are
// compared by identity rather than by spelling, and a comparison that fails counts as no match.
bool CMainFrame::OpenMap(const std::string& path)
{
    // one document per file: a map already open comes forward
    for (OpenMapEntry& entry : m_frames)
        if (std::error_code unknown; std::filesystem::equivalent(entry.document->GetPathName(), path, unknown)) {
            entry.frame->ActivateFrame();
            RefreshCaption();
            return true;
        }
    // The entry stays local until all has worked, so each early return destroys what was made and
    // leaves m_frames untouched.
    OpenMapEntry entry;
    entry.document = std::make_unique<CChartwrightDoc>();
    if (!entry.document->OnOpenDocument(path) || !entry.document->GetMap())
        return false;
    entry.document->SetPathName(path);
    // Must come before the frame is created, which copies the title into its window.
    entry.document->SetTitle(std::filesystem::path(path).filename().string());
    // The frame keeps a reference to the document. It survives the move into m_frames because the
    // move passes on the pointer and leaves the document where it is.
    entry.frame = std::make_unique<CChildFrame>(*entry.document);
    if (!entry.frame->Create(m_client, platform::GetClientRect(m_client)))
        return false;
    m_frames.push_back(std::move(entry));
    m_frames.back().frame->GetView().OnActivateView(true);
    // Recorded after the frame is up, so a failed open never enters the list here.
    AddRecentFile(path);
    RefreshCaption();
    return true;
}

// Follows the steps of OpenMap, but sets no path and adds nothing to the recent files, as there is
// no file yet.
bool CMainFrame::NewMap()
{
    OpenMapEntry entry;
    entry.document = std::make_unique<CChartwrightDoc>();
    if (!entry.document->OnNewDocument() || !entry.document->GetMap())
        return false;
    entry.frame = std::make_unique<CChildFrame>(*entry.document);
    if (!entry.frame->Create(m_client, platform::GetClientRect(m_client)))
        return false;
    m_frames.push_back(std::move(entry));
    m_frames.back().frame->GetView().OnActivateView(true);
    RefreshCaption();
    return true;
}

// False means the document's SaveModified refused and the map stays open. With no active map there
// is nothing to refuse, so the result is true.
bool CMainFrame::CloseActive()
{
    CChildFrame* active = GetActiveFrame();
    const auto found = std::find_if(m_frames.begin(), m_frames.end(),
                                    [active](const OpenMapEntry& entry) { return entry.frame.get() == active; });
    if (found == m_frames.end())
        return true;
    if (!found->document->SaveModified())
        return false;
    // The entry leaves m_frames before its windows are destroyed, so code reached by messages
    // during the destruction no longer finds it in the list.
    OpenMapEntry going = std::move(*found);
    m_frames.erase(found);
    // The frame goes first, since it and its view refer to the document.
    going.frame.reset();
    going.document.reset();
    RefreshCaption();
    return true;
}

// Closes from the back, activating each map because CloseActive works on the active one. A refusal
// stops the loop; maps closed before it stay closed.
bool CMainFrame::CloseAll()
{
    while (!m_frames.empty()) {
        m_frames.back().frame->ActivateFrame();
        if (!CloseActive())
            return false;
    }
    return true;
}

bool CMainFrame::ChooseAndOpen()
{
    platform::FileDialogRequest request;
    request.title = "Open";
    request.defaultExtension = ".hbp";
    request.filter = "Map Files (*.hbp)|*.hbp||";
    request.initialFolder = (std::filesystem::path(CChartwrightDoc::GetProgramFolder()) / "Maps").string();
    request.flags = platform::OFN_HIDEREADONLY;
    request.hasOwner = true;
    std::string path;
    // No chosen file gives false, as a failed open does; OnFrameCommand ignores the difference.
    if (!platform::ShowFileDialog(request, path))
        return false;
    return OpenMap(path);
}

// Gives the pair enabled, checked. Buttons, popup menus and the command message all ask here, so a
// command's rule needs stating once.
platform::MenuItemState CMainFrame::GetCommandState(std::int32_t id) const
{
    if (id == kLayerBarCommand)
        return {true, IsLayerBarShown()};
    if (id == kToolsBarCommand || id == kToolBarCommand || id == kStatusBarCommand) {
        const platform::Window& bar = id == kToolsBarCommand  ? static_cast<const platform::Window&>(m_toolsBar)
                                      : id == kToolBarCommand ? static_cast<const platform::Window&>(m_toolBar)
                                                              : static_cast<const platform::Window&>(m_statusBar);
        return {true, bar.IsCreated() && platform::IsWindowVisible(bar)};
    }
    if (id == kFileNew || id == kFileOpen || id == kAppExit || id == kAppAbout)
        return {true, false};
    // A recent file's id is kRecentFile plus its index: with two files the first two ids are
    // enabled and the third is not. With none, the placeholder item shows disabled.
    if (id >= kRecentFile && id < kRecentFile + kRecentFileCount)
        return {static_cast<std::size_t>(id - kRecentFile) < m_recentFiles.size(), false};
    CChildFrame* active = GetActiveFrame();
    if (id == kFileClose)
        return {active != nullptr, false};
    // From here on the commands belong to the view or the document, so without an active map they
    // are disabled.
    if (!active)
        return {false, false};
    if (active->GetView().IsCommandEnabled(id) || active->GetDocument().IsCommandEnabled(id))
        return {true, active->GetView().IsCommandChecked(id) || active->GetDocument().IsCommandChecked(id)};
    return {false, false};
}

// True means the command belongs to the frame, not that it succeeded; a cancelled dialog must not
// send the command on to the view.
bool CMainFrame::OnFrameCommand(int id)
{
    switch (id) {
    case kFileNew:
        NewMap();
        return true;
    case kFileOpen:
        ChooseAndOpen();
        return true;
    case kAppAbout: {
        AboutBox box(CChartwrightApp::VersionText(), "Halberd Map Development Tool");
        box.DoModal();
        return true;
    }
    case kFileClose:
        CloseActive();
        return true;
    case kLayerBarCommand:
        ShowLayerBar(!IsLayerBarShown());
        return true;
    case kToolsBarCommand:
    case kToolBarCommand:
    case kStatusBarCommand: {
        platform::Window& bar = id == kToolsBarCommand  ? static_cast<platform::Window&>(m_toolsBar)
                                : id == kToolBarCommand ? static_cast<platform::Window&>(m_toolBar)
                                                        : static_cast<platform::Window&>(m_statusBar);
        // Reads the current state and asks for its opposite, which makes the item a switch.
        ShowBar(bar, !GetCommandState(id).checked);
        return true;
    }
    case kAppExit:
        // The program quits only if each map agreed to close.
        if (CloseAll())
            platform::PostQuitMessage(0);
        return true;
    default:
        if (id >= kRecentFile && id < kRecentFile + kRecentFileCount) {
            OpenRecentFile(static_cast<std::size_t>(id - kRecentFile));
            return true;
        }
        return false;
    }
}

bool CMainFrame::ExecuteCommand(int id)
{
    try {
        if (OnFrameCommand(id))
            return true;
        if (CChildFrame* active = GetActiveFrame()) {
            // The document is asked only when the view declines the command.
            const bool done = active->GetView().OnCommand(id) || active->GetDocument().OnCommand(id);
            // The command may have changed the title or what is enabled, so the caption and the
            // buttons are brought up to date.
            RefreshCaption();
            return done;
        }
    } catch (const ZRException& failure) {
        // A ZRException from the command ends here as a message, and the program goes on. The
        // result is true because the user has been told; other exceptions pass through.
        platform::MessageBoxRequest box;
        box.text = failure.what();
        box.caption = kTitle;
        box.flags = platform::MB_OK | platform::MB_ICONERROR;
        box.hasOwner = true;
        platform::ShowMessageBox(box);
        return true;
    }
    return false;
}

void CMainFrame::OpenMenu(int index)
{
    const platform::MenuTemplate* menu = m_menuBar.GetMenu();
    if (!menu || index < 0 || index >= static_cast<int>(menu->items.size()))
        return;
    const std::vector<platform::Rect> rects = m_menuBar.Layout();
    // Remembered so that Paint can highlight the open title.
    m_openMenu = index;
    platform::InvalidateRect(*this, nullptr, false);
    // The popup opens under the left edge of its title and wants screen coordinates.
    const platform::Point at = platform::ClientToScreen(*this, {rects[index].left, platform::kMenuBarHeight});
    // the recent files stand in the place of their item; without any it shows disabled
    std::vector<platform::MenuItemTemplate> items;
    for (const platform::MenuItemTemplate& item : menu->items[index].items) {
        if (item.id != kRecentFile || m_recentFiles.empty()) {
            items.push_back(item);
            continue;
        }
        // The first entry reads like "&1 Valmoro.hbp", its number serving as the mnemonic. Its id,
        // kRecentFile plus i, is turned back into an index by OnFrameCommand.
        for (std::size_t i = 0; i < m_recentFiles.size(); ++i)
            items.push_back(MenuItem("&" + std::to_string(i + 1) + " " +
                                         std::filesystem::path(m_recentFiles[i]).filename().string(),
                                     kRecentFile + static_cast<std::int32_t>(i)));
    }
    m_popup.Open(*this, items, at, [this](std::int32_t id) { return GetCommandState(id); });
}

void CMainFrame::Paint()
{
    platform::PaintStruct paint;
    platform::DeviceContext dc = platform::BeginPaint(*this, paint);
    const platform::Rect client = platform::GetClientRect(*this);
    // m_openMenu keeps its value after the popup closes, so the popup's existence decides whether
    // a title is highlighted; -1 stands for none.
    m_menuBar.Paint(dc, client.Width(), m_popup.IsCreated() ? m_openMenu : -1);
    dc.FillRect({0, platform::kMenuBarHeight, client.right, client.bottom}, kClientGrey);
    platform::EndPaint(*this, paint);
}

platform::LResult CMainFrame::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    switch (message) {
    case msg::Paint:
        Paint();
        return 0;
    case msg::EraseBkgnd:
        return 1;
    case msg::Size:
        RecalcLayout();
        return 0;
    case msg::SetMessageString: {
        // a button's prompt, the text before its tip; none: the idle text
        std::string prompt;
        if (wParam == 0 || !platform::LoadResourceString(static_cast<std::int32_t>(wParam), prompt))
            prompt = platform::StatusBar::kIdleMessage;
        // "Create a new map\nNew" shows as "Create a new map"; a string without a line break shows
        // whole.
        m_statusBar.SetMessage(prompt.substr(0, prompt.find('\n')));
        return 0;
    }
    case msg::LButtonDown: {
        const int item = m_menuBar.ItemAt(platform::MousePoint(lParam));
        if (item >= 0)
            OpenMenu(item);
        return 0;
    }
    case msg::Command: {
        // The low word holds the id; in Windows the high word tells where the command came from.
        const int id = static_cast<int>(wParam & 0xFFFF);
        // Accelerators and posted commands do not pass through a menu that could disable them, so
        // the state is tested here.
        if (GetCommandState(id).enabled)
            ExecuteCommand(id);
        return 0;
    }
    case msg::SetIcon: {
        // A nonzero wParam means the big icon, which also goes to the desktop. The previous handle
        // is returned, as Windows does for this message.
        platform::IconHandle& slot = wParam ? m_bigIcon : m_smallIcon;
        const platform::IconHandle before = slot;
        slot = static_cast<platform::IconHandle>(lParam);
        if (wParam)
            platform::SetSdlDesktopIcon(slot);
        return before;
    }
    case msg::GetIcon:
        return wParam ? m_bigIcon : m_smallIcon;
    case msg::DropFiles: {
        // each file opens as File > Open would, the frame coming forward first
        const std::vector<std::string> files = platform::DragQueryFiles(wParam);
        // Releases the drop's data, so the names must have been read out before.
        platform::DragFinish(wParam);
        platform::BringWindowToTop(*this);
        for (const std::string& file : files)
            OpenMap(file);
        return 0;
    }
    case msg::Close:
        // The window is not destroyed here; quitting ends the message loop, and a refusal leaves
        // the program running.
        if (CloseAll())
            platform::PostQuitMessage(0);
        return 0;
    case msg::SetFocus:
        // Passes the focus on to the active map's view, so that keys reach it when the program
        // comes forward.
        if (CChartwrightView* view = GetActiveView(); view && view->IsCreated())
            platform::SetFocus(view);
        return 0;
    default:
        return platform::Window::WindowProc(message, wParam, lParam);
    }
}
