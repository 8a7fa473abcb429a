/*
 * Opens, builds, changes and saves one map that lives as objects in a pod database, and turns menu
 * commands into those jobs. Opening tries an empty file, then an XML source, then a map database,
 * and each way that succeeds ends by giving the map to the layer control. Edits arrive as actions
 * that move between an undo list and a redo list; saving or applying new map data empties both.
 * The list of open documents, the current tool, the program folder and the frame client are shared
 * by the whole program. The map pointer refers into the database, so windows, actions and that
 * pointer are let go before the database closes.
 */
#include "editors/map/ChartwrightDoc.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/testing/FileTypes.h"
#include "display/map/MapLayerCtrl.h"
#include "display/map/MapOffscreenCache.h"
#include "display/map/Win32MapVectorDraw.h"
#include "editors/map/BitmapDisplayWindow.h"
#include "editors/map/CWAction.h"
#include "editors/map/ChartwrightView.h"
#include "editors/map/CWNewCacheTestWindow.h"
#include "editors/map/MapCropper.h"
#include "editors/map/ChartwrightResources.h"
#include "editors/map/MapDialog.h"
#include "editors/map/MapEffectDialogs.h"
#include "editors/map/MapNameDialog.h"
#include "editors/map/MapSource.h"
#include "foundation/base/ZRWorkingWindow.h"
#include "map/MapLayers.h"
#include "map/MapBuilder.h"
#include "map/MapObj.h"
#include "platform/dc.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "platform/waitcursor.h"

namespace {

// Empty means that no folder was set, and GetProgramFolder then asks the platform.
std::string g_programFolder;
// Plain pointers in order of construction, owning nothing; the constructor adds an entry and the
// destructor takes it out.
std::vector<CChartwrightDoc*> g_openDocuments;

// Both sides keep to the multiples of 64 that a new map needs: 127 * 64 = 8128 and 112 * 64 =
// 7168.
constexpr int kNewMapWidth = 8128;
constexpr int kNewMapHeight = 7168;
constexpr int kNewMapMetresPerLayer = 10;

int ShowDocumentBox(const std::string& text, const char* caption, uint32_t flags)
{
    platform::MessageBoxRequest request;
    request.text = text;
    request.caption = caption;
    request.flags = flags;
    request.hasOwner = true;
    return platform::ShowMessageBox(request);
}

bool EndsWithNoCase(const std::string& text, const std::string& ending)
{
    // Without this test the subtraction below would step in front of the text's beginning when the
    // ending is the longer one.
    if (text.size() < ending.size())
        return false;
    // Compares just the tail, so "Hill.XML" ends with ".xml". The casts to uint8_t matter because
    // tolower is undefined for negative char values.
    return std::equal(ending.begin(), ending.end(), text.end() - std::ptrdiff_t(ending.size()),
                      [](char a, char b) { return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b)); });
}

// Brings two spellings of one file to the same text. The weak form also accepts a path whose last
// parts do not exist; on an error the path comes back as it was given.
std::string NormalPath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::weakly_canonical(path, error);
    return error ? path : absolute.string();
}

} // namespace

// The database pointer is filled from the start and is replaced but not emptied later, so methods
// such as IsModified use it without a null check.
CChartwrightDoc::CChartwrightDoc() : m_database(std::make_unique<CPodDatabase>())
{
    g_openDocuments.push_back(this);
}

CChartwrightDoc::~CChartwrightDoc()
{
    // Must run before Close: it frees the actions, which are held by plain pointers, and drops the
    // windows and the map pointer that depend on the database's objects.
    DeleteContents();
    m_database->Close();
    std::erase(g_openDocuments, this);
}

void CChartwrightDoc::SetProgramFolder(const std::string& folder) { g_programFolder = folder; }

std::string CChartwrightDoc::GetProgramFolder()
{
    return g_programFolder.empty() ? platform::ProgramFolder() : g_programFolder;
}

const std::vector<CChartwrightDoc*>& CChartwrightDoc::GetOpenDocuments() { return g_openDocuments; }

CChartwrightDoc* CChartwrightDoc::FindOpen(const std::string& path)
{
    const std::string wanted = NormalPath(path);
    // Untitled documents have an empty path and are skipped, so they match no file.
    for (CChartwrightDoc* document : g_openDocuments)
        if (!document->GetPathName().empty() && NormalPath(document->GetPathName()) == wanted)
            return document;
    return nullptr;
}

bool CChartwrightDoc::OnNewDocument()
{
    // the new-map form of the map data dialog; Cancel makes no document
    RegisterChartwrightResources();
    MapDialog dialog(kNewMapMetresPerLayer);
    dialog.width = kNewMapWidth;
    dialog.height = kNewMapHeight;
    if (dialog.DoModal(nullptr) != platform::IDOK)
        return false;
    return OnNewDocument(dialog.width, dialog.height, dialog.metresPerLayer, dialog.baseAltitude);
}

// Builds the map in a fresh database that has no file behind it, which is why its first save goes
// to Save As. The layers are built first and the size is set on the finished map.
bool CChartwrightDoc::OnNewDocument(int width, int height, int metresPerLayer, int baseAltitude)
{
    platform::CDocument::OnNewDocument();
    m_database = std::make_unique<CPodDatabase>();
    MapBuilder builder(*m_database);
    builder.BuildDefaultLayers(metresPerLayer, baseAltitude);
    m_map = builder.GetMap();
    m_map->SetSize(ZRSize<int32_t>(width, height));
    m_fromSource = false;
    SetTitle("Untitled");
    GiveMapToLayerControl();
    return true;
}

// Shows the reason and puts the document back to an empty database. It returns false in every case
// so that callers can write "return Refuse(...)".
bool CChartwrightDoc::Refuse(const std::string& path, const std::string& reason)
{
    ShowDocumentBox("The file " + path + " cannot be opened as a map: " + reason + ".", kCaption,
                    platform::MB_OK | platform::MB_ICONERROR);
    // The pointer goes first, because replacing the database destroys the one its map belongs to.
    m_map.SetNull();
    m_database = std::make_unique<CPodDatabase>();
    return false;
}

bool CChartwrightDoc::OpenSource(const std::string& path)
{
    // Binary mode hands the reader the file's bytes without any line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Refuse(path, "it cannot be read");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    m_database = std::make_unique<CPodDatabase>();
    try {
        m_map = MapSource::Read(text, *m_database);
    } catch (const MapSourceError& e) {
        std::ostringstream reason;
        reason << e.what();
        if (e.GetLine() > 0)
            reason << " (line " << e.GetLine() << ")";
        return Refuse(path, reason.str());
    }
    // With no path and the source flag set, Save cannot reach the source file, FindOpen does not
    // match this document, and Save As proposes the title as the name.
    SetPathName("");
    m_fromSource = true;
    SetTitle("Untitled");
    GiveMapToLayerControl();
    return true;
}

void CChartwrightDoc::GiveMapToLayerControl()
{
    // Does nothing when there is no layer control, as in a run without the main window, or when no
    // map is set.
    if (MapLayerCtrl* control = CChartwrightView::GetLayerControl(); control && GetMap())
        control->AddMapKey(*GetMap());
}

bool CChartwrightDoc::OnOpenDocument(const std::string& path)
{
    platform::CDocument::OnOpenDocument(path);
    std::error_code error;
    // Size is asked only of a regular file, and an error in asking counts as not empty, so such a
    // file goes on to the ordinary ways of opening below.
    if (std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) == 0 && !error)
        return OnNewDocument();
    if (EndsWithNoCase(path, ".xml"))
        return OpenSource(path);

    m_database = std::make_unique<CPodDatabase>();
    // Writing access is tried first. A file that opens only for reading can still be shown, and
    // OnFileSave later sends it to Save As.
    if (!m_database->Open(path.c_str(), CPodDatabase::kReadWrite) &&
        !m_database->Open(path.c_str(), CPodDatabase::kReadOnly)) {
        ShowDocumentBox("Failed to open document.", kCaption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        m_database = std::make_unique<CPodDatabase>();
        return false;
    }
    // Only a higher version asks: 135 brings up the question, while 133 opens without one and is
    // sent to Save As when saved.
    if (m_database->GetDataVersion() > kDataVersion) {
        const int answer = ShowDocumentBox(
            "This map file was saved using a newer version of the Chartwright.  Loading this map file may cause "
            "the Chartwright to crash.  Do you want to load this map anyway?",
            "Open Map", platform::MB_YESNO | platform::MB_ICONQUESTION);
        if (answer != platform::IDYES) {
            m_database = std::make_unique<CPodDatabase>();
            return false;
        }
    }
    // The map object is not taken on trust: an establishment file or a damaged
    // map would fail at its first use.
    Map* map = nullptr;
    // The map is expected as object 1 of its class. An object of another type gives null from the
    // cast and a read error gives null from the handler, so both end in the same refusal.
    try {
        map = dynamic_cast<Map*>(m_database->GetObject(Map::StaticClassNumber(), 1));
    } catch (const std::exception&) {
        map = nullptr;
    }
    if (!map)
        return Refuse(path, "it holds no map");
    // Checked before the document takes the map, so later code can count on sides from 1 up to and
    // including kMaxSide.
    const ZRSize<int32_t> size = map->GetSize();
    if (size.GetX() < 1 || size.GetY() < 1 || size.GetX() > Map::kMaxSide || size.GetY() > Map::kMaxSide)
        return Refuse(path, "its map size is out of range");
    m_map = map;
    // Every object is read now, so that a damaged one refuses the file here
    // rather than failing at its first edit or save.
    try {
        // Loading is the whole purpose of this loop; the returned objects are not used. A damaged
        // one throws, and the handler below turns that into a refusal.
        for (CPodEntryIterator it(*m_database); !it.AtEnd(); it.Next())
            m_database->Load(m_database->Find(it.GetClassNumber(), it.GetObjectID()));
        // Stays inside the try block because it loads objects too.
        RemoveOrphans();
    } catch (const std::exception& e) {
        return Refuse(path, std::string("it is damaged (") + e.what() + ")");
    }

    // A missing graphics folder does not refuse the map: the user is told, and the default takes
    // its place in the open map until a save writes it.
    if (!map->FindGraphicsFolder(GetProgramFolder())) {
        ShowDocumentBox("This map's graphic directory (" + map->GetGraphicsFolder() +
                            ") does not exist on your machine and has been reset to the default directory.  You "
                            "must save the map to keep this change.",
                        "Map Path Error", platform::MB_OK | platform::MB_ICONEXCLAMATION);
        map->SetGraphicsFolder(Map::kDefaultGraphicsFolder);
    }
    SetPathName(path);
    m_fromSource = false;
    SetTitle(path);
    GiveMapToLayerControl();
    return true;
}

// Cleans the database and then empties the lists, so no later undo can touch a vector or text that
// was removed here. The history is gone even when the save that follows fails or is cancelled.
void CChartwrightDoc::EndHistory()
{
    RemoveShortVectors();
    RemoveOrphans();
    ClearRedo();
    ClearUndo();
}

bool CChartwrightDoc::OnFileSave()
{
    EndHistory();
    // Saving in place needs all four: no XML source, an open file, write access and exactly the
    // current data version. If one is missing, control falls through to Save As.
    if (!m_fromSource && m_database->IsOpen() && !m_database->IsReadOnly() &&
        m_database->GetDataVersion() == kDataVersion) {
        platform::BeginWaitCursor();
        const bool saved = m_database->Save();
        platform::EndWaitCursor();
        if (saved) {
            SetModifiedFlag(false);
            return true;
        }
        ShowDocumentBox(kSaveFailed, kCaption, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    // Save As ends the history a second time, which then finds empty lists and nothing more to
    // remove.
    return OnFileSaveAs();
}

bool CChartwrightDoc::OnFileSaveAs()
{
    EndHistory();
    std::string path;
    // A document with a path proposes its file title, an untitled one its window title.
    const std::string proposed = GetPathName().empty() ? GetTitle() : GetFileTitle(GetPathName());
    if (!ChooseFileToSave(path, "Save As", 0, proposed) || path.empty())
        return false;
    // A map source is never written over: its map goes to a map database of its own.
    if (EndsWithNoCase(path, ".xml"))
        path += GetFileTypeExtension(0);
    platform::BeginWaitCursor();
    // Create is the step that writes the file; no Save call follows, and its result alone decides
    // whether the change flag is cleared.
    const bool created = m_database->Create(path.c_str(), kDataVersion, kNodeDataSize);
    platform::EndWaitCursor();
    if (!created) {
        ShowDocumentBox(kSaveFailed, kCaption, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    // Path, source flag and title change only after the file was made, so a failed attempt keeps
    // the document's earlier name.
    SetPathName(path);
    m_fromSource = false;
    SetModifiedFlag(false);
    SetTitle(path);
    return true;
}

// The result tells whether closing may go on. For a map without its own file, cancelling Save As
// gives false and so keeps the document open.
bool CChartwrightDoc::SaveModified()
{
    if (!IsModified())
        return true;
    if (!m_database->IsOpen() || m_fromSource)
        return OnFileSaveAs();
    return platform::CDocument::SaveModified();
}

// Takes ownership of the action. One whose Do fails is deleted at once and leaves both lists as
// they were; one that succeeds is put on top of the undo list and makes the redo list void.
void CChartwrightDoc::AddAction(CWAction* action)
{
    // Must be set before Do, which may need the document to work on.
    action->document = this;
    if (!action->Do()) {
        delete action;
        return;
    }
    action->next = m_undo;
    m_undo = action;
    ClearRedo();
}

// Takes back one whole group, newest action first, ending with the action that started it. For A
// (start), B, C the undo list reads C, B, A; afterwards the redo list reads A, B, C, ready to be
// applied in the first order.
void CChartwrightDoc::Undo()
{
    while (m_undo) {
        CWAction* action = m_undo;
        m_undo = action->next;
        action->Undo();
        action->next = m_redo;
        m_redo = action;
        // Tested after the action was moved, so the group's first action is undone along with the
        // rest.
        if (action->groupStart)
            break;
    }
}

void CChartwrightDoc::Redo()
{
    if (!m_redo)
        return;
    // The loop body runs before the test because the top of the redo list is itself a group start.
    // For A (start), B, C, D (start) it applies A, B and C and stops in front of D.
    do {
        CWAction* action = m_redo;
        m_redo = action->next;
        // Apply, not Do: Do runs once, when AddAction receives the action.
        action->Apply();
        action->next = m_undo;
        m_undo = action;
    } while (m_redo && !m_redo->groupStart);
}

// The head is passed by reference and ends as null, so CanUndo or CanRedo is false right
// afterwards.
void CChartwrightDoc::DeleteList(CWAction*& list)
{
    while (list) {
        CWAction* action = list;
        // The next link is read before the delete, since it lives inside the action being freed.
        list = action->next;
        delete action;
    }
}

void CChartwrightDoc::ClearUndo() { DeleteList(m_undo); }
void CChartwrightDoc::ClearRedo() { DeleteList(m_redo); }

// Removes vectors with no point or a single one; two points are enough to stay. Candidates are
// collected first and removed in a second loop, so the database does not change under the
// iterator.
void CChartwrightDoc::RemoveShortVectors()
{
    std::vector<CPtr<MapVector>> removed;
    for (CPodEntryIterator it(*m_database); !it.AtEnd(); it.Next()) {
        // The class is checked before the object is loaded, which spares reading objects that are
        // no vectors. IsKindOf lets derived classes such as lines and areas through.
        const CPodClass* type = m_database->GetRegistry().GetClass(it.GetClassNumber());
        if (!type || !type->IsKindOf(MapVector::StaticClassNumber()))
            continue;
        auto* vector = dynamic_cast<MapVector*>(
            m_database->Load(m_database->Find(it.GetClassNumber(), it.GetObjectID())));
        if (vector && vector->GetPointCount() < 2)
            removed.emplace_back(vector);
    }
    for (const CPtr<MapVector>& vector : removed) {
        // The parent lets go first, or it would keep a child that has left the database.
        if (auto* parent = dynamic_cast<MapContainer*>(vector->GetParent()))
            parent->RemoveChild(vector.Get());
        m_database->Remove(vector.Get());
    }
}

// Works in two passes like RemoveShortVectors, on vectors and texts that no container holds.
// Having no parent, they need no detaching before they are removed.
void CChartwrightDoc::RemoveOrphans()
{
    std::vector<CPtr<MapObj>> removed;
    for (CPodEntryIterator it(*m_database); !it.AtEnd(); it.Next()) {
        const CPodClass* type = m_database->GetRegistry().GetClass(it.GetClassNumber());
        if (!type ||
            !(type->IsKindOf(MapVector::StaticClassNumber()) || type->IsKindOf(MapText::StaticClassNumber())))
            continue;
        auto* object =
            dynamic_cast<MapObj*>(m_database->Load(m_database->Find(it.GetClassNumber(), it.GetObjectID())));
        if (object && !object->GetParent())
            removed.emplace_back(object);
    }
    for (const CPtr<MapObj>& object : removed)
        m_database->Remove(object.Get());
}

// Ids count up from 1 and are not given out again, so a stale id cannot remove somebody else's
// listener.
int CChartwrightDoc::AddObjectListener(ObjectListener listener)
{
    m_objectListeners.emplace_back(m_nextListener, std::move(listener));
    return m_nextListener++;
}

void CChartwrightDoc::RemoveObjectListener(int id)
{
    std::erase_if(m_objectListeners, [id](const auto& entry) { return entry.first == id; });
}

void CChartwrightDoc::UpdateViewsForObject(MapObj* object)
{
    // Walks the list itself, so a listener must not add or remove listeners while it is being
    // called.
    for (auto& [id, listener] : m_objectListeners)
        listener(object);
}

void CChartwrightDoc::DeselectAllInViews()
{
    // Walks a copy, so a view may register or unregister while it handles the command.
    for (CChartwrightView* view : std::vector<CChartwrightView*>(m_views))
        view->OnCommand(CChartwrightView::kDeselectAll);
}

// Draws the outline first and the handles over it. Coordinates are divided by a power of two: with
// a shift of 3, 640 becomes 80. A selectedIndex outside the points, such as -1, marks no handle.
void CChartwrightDoc::DrawVectorHandles(platform::DeviceContext& dc, int selectedIndex, const MapVector& vector,
                                        int shift, bool isArea)
{
    std::vector<platform::Point> points;
    for (int i = 0; i < vector.GetPointCount(); ++i) {
        const ZRPoint<int32_t> p = vector.GetPoint(i);
        points.push_back(platform::Point{p.GetX() >> shift, p.GetY() >> shift});
    }
    if (points.empty())
        return;
    // Kept for two uses: drawing the selected handle, and giving the context back as it came.
    const platform::Brush ownBrush = dc.GetBrush();
    const platform::Pen ownPen = dc.GetPen();
    // the curve as the map draws it, through its control points
    if (const auto* area = dynamic_cast<const MapArea*>(&vector); area && isArea) {
        DrawMapAreaOutline(dc, *area, shift);
    } else if (const auto* line = dynamic_cast<const MapLine*>(&vector); line && !isArea) {
        DrawMapLine(dc, *line, shift);
    } else if (isArea) {
        // An empty brush leaves the inside of the polygon unfilled, so what lies under it stays
        // visible.
        dc.SelectBrush(platform::Brush{platform::BrushStyle::Null, 0});
        dc.Polygon(points);
    } else {
        dc.Polyline(points);
    }
    const platform::Brush black{platform::BrushStyle::Solid, 0x000000};
    const platform::Pen white{platform::PenStyle::Solid, 0, 0xFFFFFF};
    for (int i = 0; i < int(points.size()); ++i) {
        // Pen and brush are chosen anew for every handle, because the context still holds those of
        // the one before.
        if (i == selectedIndex) {
            dc.SelectBrush(ownBrush);
            dc.SelectPen(ownPen);
        } else {
            dc.SelectBrush(black);
            dc.SelectPen(white);
        }
        const platform::Point& p = points[size_t(i)];
        // Reaches 3 to the left and 4 to the right, since such boxes leave out their right and
        // bottom edges: a point at 20 gives 17 to 24, which covers 17 to 23 with 20 in the middle.
        const platform::Rect box{p.x - 3, p.y - 3, p.x + 4, p.y + 4};
        if (vector.IsCurvePoint(i))
            dc.Ellipse(box);
        else
            dc.Rectangle(box);
    }
    dc.SelectBrush(ownBrush);
    dc.SelectPen(ownPen);
}

bool CChartwrightDoc::IsModified() { return m_database->IsModified(); }

const char* CChartwrightDoc::GetZoomName(int level)
{
    // Level n stands for 2 << n metres, so level 3 is 16. A level outside 0 to 5 gives an empty
    // text.
    static constexpr const char* kNames[] = {"2 Metres Per Pixel",  "4 Metres Per Pixel",  "8 Metres Per Pixel",
                                             "16 Metres Per Pixel", "32 Metres Per Pixel", "64 Metres Per Pixel"};
    return level >= 0 && level < 6 ? kNames[level] : "";
}

// Also rebuilds the caption: "Hill" at level 3 becomes "Hill - 16 Metres Per Pixel". SetZoomLevel
// only stores its number, so the caption follows at the next SetTitle or RefreshTitle.
void CChartwrightDoc::SetTitle(const std::string& title)
{
    platform::CDocument::SetTitle(title);
    m_caption = title;
    if (m_zoomLevel >= 0)
        m_caption += std::string(" - ") + GetZoomName(m_zoomLevel);
}

void CChartwrightDoc::SetMapName(const std::string& name)
{
    if (Map* map = GetMap())
        map->SetName(name.c_str());
}

// Needs a map; OnMapData checks for one before calling.
MapDialog CChartwrightDoc::MakeMapDataDialog()
{
    Map* map = GetMap();
    auto* band = dynamic_cast<MapAltitudeLayer*>(map->GetLayer(26));
    return MapDialog(band ? band->GetHeight() : 0, map->GetSize().GetX(), map->GetSize().GetY(),
                     map->GetGraphicsFolder(), map->GetBaseAltitude());
}

// Nothing is touched until the warning is answered with Yes. Then come the bands, the graphics,
// the moving of objects, the new size and the cropping, in that order, because each later step
// works on what the earlier ones left.
bool CChartwrightDoc::ApplyMapData(const MapDialog& entered, int startMetresPerLayer)
{
    Map* map = GetMap();
    if (ShowDocumentBox("Warning: You will not be able to undo this action.  Continue?", kCaption,
                        platform::MB_YESNO | platform::MB_ICONEXCLAMATION) != platform::IDYES)
        return false;
    ZRWorkingWindowDisplay working("Resize Map", "Resizing map, please wait...");
    // The recorded actions belong to the map as it was before these changes, so none may be undone
    // or redone on top of them.
    ClearRedo();
    ClearUndo();
    map->SetBaseAltitude(entered.baseAltitude);
    map->SetChanged();
    if (entered.metresPerLayer != startMetresPerLayer) {
        for (int k = 0; k < 16; ++k) {
            auto* band = dynamic_cast<MapAltitudeLayer*>(map->GetLayer(25 + k));
            if (!band)
                continue;
            // The sixteen bands are layers 25 to 40. With a base of 100 and 10 metres a layer, k =
            // 3 gives layer 28 a height of 130 and the name "130 Meters".
            const int height = entered.baseAltitude + k * entered.metresPerLayer;
            band->SetHeight(height);
            char name[51];
            std::snprintf(name, sizeof name, "%d Meters", height);
            band->SetName(name);
        }
        if (MapLayerCtrl* control = CChartwrightView::GetLayerControl())
            control->RebuildLayers(*map);
    }
    map->SetGraphicsFolder(entered.dataFolder.c_str());
    if (MapLayerCtrl* control = CChartwrightView::GetLayerControl()) {
        control->ReloadMapKey(*map, entered.dataFolder);
        control->RebuildLayers(*map);
    }
    if (!m_views.empty()) {
        const std::string normal = entered.dataFolder + "\\Normal\\";
        const auto colour = platform::FindCaseInsensitive(GetProgramFolder(), normal + "MapPat.bmp");
        const auto alpha = platform::FindCaseInsensitive(GetProgramFolder(), normal + "MapPatA.bmp");
        // Patterns are exchanged only as a pair; if either file is missing the loaded ones stay.
        // The drawn cache is dropped in both cases.
        if (colour && alpha)
            m_views.front()->GetCache().ReloadPatterns(*colour, *alpha);
        m_views.front()->DropCache();
        m_views.front()->Invalidate();
    }

    bool moved = false;
    // Moving comes before the resize, so the offset is in the coordinates of the old size and a
    // rescale afterwards scales it too.
    if (entered.repositionX != 0 || entered.repositionY != 0) {
        const ZRSize<int32_t> offset(entered.repositionX, entered.repositionY);
        for (CPodEntryIterator it(*m_database); !it.AtEnd(); it.Next()) {
            CPodPersistent* object = m_database->GetObject(it.GetClassNumber(), it.GetObjectID());
            if (!object)
                continue;
            const int32_t number = object->GetClassNumber();
            // The class numbers are compared exactly, which makes the static casts valid. Objects
            // of other classes are not moved.
            if (number == MapLine::StaticClassNumber() || number == MapArea::StaticClassNumber()) {
                OffsetVectorPoints(*static_cast<MapVector*>(object), offset);
            } else if (number == MapText::StaticClassNumber()) {
                auto* text = static_cast<MapText*>(object);
                const ZRPoint<int32_t> p = text->GetPosition();
                text->SetPosition(ZRPoint<int32_t>(p.GetX() + offset.GetX(), p.GetY() + offset.GetY()));
            }
        }
        moved = true;
    }
    const ZRSize<int32_t> size(entered.width, entered.height);
    const bool resized = !(size == map->GetSize());
    if (resized) {
        if (entered.rescale)
            map->Rescale(size);
        else
            map->SetSize(size);
    }
    // Either step can leave objects outside the map's edges, so cropping waits until both are
    // finished, and the views are told last.
    if (moved || resized) {
        MapCropper cropper(*map);
        cropper.Crop(*map);
        for (CChartwrightView* view : m_views)
            view->OnMapChanged();
    }
    return true;
}

// Has to be called while the document still has its map; once DeleteContents has run there is
// nothing left to release.
void CChartwrightDoc::PreCloseFrame()
{
    if (MapLayerCtrl* control = CChartwrightView::GetLayerControl(); control && GetMap())
        control->ReleaseMap(*GetMap());
}

// Windows showing the map go first, then the slots that pointed at them, then the actions and last
// the map pointer. The database itself stays until the destructor closes it or another one
// replaces it.
void CChartwrightDoc::DeleteContents()
{
    m_cacheTestWindows.clear();
    m_tableWindows.clear();
    m_childWindows.fill(nullptr);
    ClearRedo();
    ClearUndo();
    m_map.SetNull();
}

namespace {

int g_currentTool = CChartwrightDoc::kSelectTool;
// The buttons' commands in tool order.
constexpr int kToolCommands[] = {2092, 2094, 2095, 2093, 2096};
constexpr int kSaveCommand = 57603, kSaveAsCommand = 57604, kUndoCommand = 57643, kRedoCommand = 57644;

} // namespace

int CChartwrightDoc::GetCurrentTool() { return g_currentTool; }

// A number outside the five tools is ignored, which keeps g_currentTool fit for comparison with
// GetCommandTool.
void CChartwrightDoc::SetCurrentTool(int tool)
{
    if (tool >= kSelectTool && tool <= kHandTool)
        g_currentTool = tool;
}

// The commands are not in ascending order, so the table has to be used: tool 3, the magnifier, is
// command 2093.
int CChartwrightDoc::GetToolCommand(int tool)
{
    return tool >= kSelectTool && tool <= kHandTool ? kToolCommands[tool] : -1;
}

int CChartwrightDoc::GetCommandTool(int command)
{
    for (int tool = kSelectTool; tool <= kHandTool; ++tool)
        if (kToolCommands[tool] == command)
            return tool;
    return -1;
}

// True means that the command is known here, not that it succeeded: a cancelled Save As or a
// dialog closed without OK also gives true.
bool CChartwrightDoc::OnCommand(int id)
{
    if (const int tool = GetCommandTool(id); tool >= 0) {
        SetCurrentTool(tool);
        return true;
    }
    switch (id) {
    case kCacheTestCommand: OpenCacheTestWindow(); return true;
    case kFootTableCommand:
    case kMotorisedTableCommand:
    case kFootTableNoCrossingCommand:
    case kMotorisedTableNoCrossingCommand:
    case kHeightMapCommand: OpenTableWindow(id); return true;
    case kMapNameCommand: OnMapName(); return true;
    case kMapEffectsCommand: OnMapEffects(); return true;
    case kMapDataCommand: OnMapData(); return true;
    case kImportMapCommand: OnImportMap(); return true;
    case kImportEffectsCommand: OnImportMapEffects(); return true;
    case kCalculateTerrainCommand: OnCalculateTerrainTables(); return true;
    case kGenerateCacheCommand: OnGenerateMapCache(); return true;
    case kSaveCommand: OnFileSave(); return true;
    case kSaveAsCommand: OnFileSaveAs(); return true;
    case kUndoCommand:
        if (CanUndo())
            Undo();
        return true;
    case kRedoCommand:
        if (CanRedo())
            Redo();
        return true;
    default: return false;
    }
}

// Only Undo and Redo can be disabled; any other id is reported as enabled, whether or not
// OnCommand handles it.
bool CChartwrightDoc::IsCommandEnabled(int id) const
{
    if (id == kUndoCommand)
        return CanUndo();
    if (id == kRedoCommand)
        return CanRedo();
    return true;
}

// A command without a tool gives -1, which the current tool cannot be, so it is never shown as
// checked.
bool CChartwrightDoc::IsCommandChecked(int id) const { return GetCommandTool(id) == g_currentTool; }

bool CChartwrightDoc::RememberChildWindow(void* window)
{
    for (void*& slot : m_childWindows)
        if (!slot) {
            slot = window;
            return true;
        }
    return false;
}

// An address that is in no slot changes nothing.
void CChartwrightDoc::ForgetChildWindow(void* window)
{
    for (void*& slot : m_childWindows)
        if (slot == window)
            slot = nullptr;
}

bool CChartwrightDoc::HoldsChildWindow(const void* window) const
{
    // The null test is needed because free slots hold null, and a search for null would find one
    // of them.
    return window && std::find(m_childWindows.begin(), m_childWindows.end(), window) != m_childWindows.end();
}

namespace {

// Not owned here. While it is null, table windows are not opened, and a cache test window is
// created without a parent client.
platform::MdiClient* g_frameClient = nullptr;

// The slot of a table window command, -1 for another command.
int TableWindowSlot(int command)
{
    switch (command) {
    case CChartwrightDoc::kFootTableCommand: return 0;
    case CChartwrightDoc::kMotorisedTableCommand: return 1;
    case CChartwrightDoc::kFootTableNoCrossingCommand: return 2;
    case CChartwrightDoc::kMotorisedTableNoCrossingCommand: return 3;
    case CChartwrightDoc::kHeightMapCommand: return 4;
    default: return -1;
    }
}

} // namespace

void CChartwrightDoc::SetFrameClient(platform::MdiClient* client) { g_frameClient = client; }

platform::MdiClient* CChartwrightDoc::GetFrameClient() { return g_frameClient; }

BitmapDisplayWindow* CChartwrightDoc::GetTableWindow(int command) const
{
    const int slot = TableWindowSlot(command);
    // The slots are untyped, so this cast relies on the address having been stored as a
    // BitmapDisplayWindow pointer.
    return slot < 0 ? nullptr : static_cast<BitmapDisplayWindow*>(m_childWindows[size_t(slot)]);
}

// Keeps one window per command: an open one is brought forward, otherwise a new one is made.
// Returns null for another command, without a map or frame client, or when creation fails.
BitmapDisplayWindow* CChartwrightDoc::OpenTableWindow(int command)
{
    const int slot = TableWindowSlot(command);
    if (slot < 0 || !GetMap() || !g_frameClient)
        return nullptr;
    if (BitmapDisplayWindow* open = GetTableWindow(command)) {
        open->ActivateFrame();
        return open;
    }
    // Closed windows stay in the list until this point, so their objects are destroyed at the next
    // opening and not while they are closing.
    std::erase_if(m_tableWindows, [](const std::unique_ptr<BitmapDisplayWindow>& w) { return !w->IsCreated(); });
    platform::BeginWaitCursor();
    std::unique_ptr<BitmapDisplayWindow> made;
    if (command == kHeightMapCommand) {
        auto window = std::make_unique<SpotHeightWindow>();
        if (window->Create(*this, *GetMap(), *g_frameClient))
            made = std::move(window);
    } else {
        // Movement class 1 is foot and 5 is motorised; kind 1 leaves crossings out. The motorised
        // command without crossings therefore gives 5 and 1.
        const int movementClass = command == kFootTableCommand || command == kFootTableNoCrossingCommand ? 1 : 5;
        const int kind = command == kFootTableNoCrossingCommand || command == kMotorisedTableNoCrossingCommand ? 1 : 0;
        auto window = std::make_unique<MoveTableWindow>();
        if (window->Create(*this, movementClass, *GetMap(), *g_frameClient, kind))
            made = std::move(window);
    }
    platform::EndWaitCursor();
    if (!made)
        return nullptr;
    // Filled only after a successful Create, so a failed attempt leaves the slot free for another
    // try. The list owns the window; the slot merely points at it.
    m_childWindows[size_t(slot)] = made.get();
    m_tableWindows.push_back(std::move(made));
    return m_tableWindows.back().get();
}

// Unlike the table windows these have no slot, so every call makes another one. If Create fails,
// the new object is destroyed on return.
CWNewCacheTestWindow* CChartwrightDoc::OpenCacheTestWindow()
{
    if (!GetMap())
        return nullptr;
    auto window = std::make_unique<CWNewCacheTestWindow>(*GetMap());
    // inside the main window's client when there is one
    if (!window->Create(g_frameClient))
        return nullptr;
    m_cacheTestWindows.push_back(std::move(window));
    return m_cacheTestWindows.back().get();
}

// False covers both a missing map and a cancelled dialog; in either case the name stays as it was.
bool CChartwrightDoc::OnMapName(platform::Window* owner)
{
    if (!GetMap())
        return false;
    RegisterChartwrightResources();
    MapNameDialog dialog(GetMap()->GetName());
    if (dialog.DoModal(owner) != platform::IDOK)
        return false;
    SetMapName(dialog.name);
    return true;
}

bool CChartwrightDoc::OnMapEffects(platform::Window* owner)
{
    if (!GetMap())
        return false;
    RegisterChartwrightResources();
    // The dialog receives the map itself, so no values are copied back here after OK.
    MapEffectsDialog dialog(*GetMap());
    return dialog.DoModal(owner) == platform::IDOK;
}

bool CChartwrightDoc::OnMapData(platform::Window* owner)
{
    if (!GetMap())
        return false;
    RegisterChartwrightResources();
    MapDialog dialog = MakeMapDataDialog();
    // Read before the dialog runs, because the user may change the field. ApplyMapData compares
    // the two and renumbers the bands only if they differ.
    const int start = dialog.metresPerLayer;
    if (dialog.DoModal(owner) != platform::IDOK)
        return false;
    // Can still be false after OK, when the user answers No to the warning.
    return ApplyMapData(dialog, start);
}
