/*
 * Holds the Windows side of an open document: its list of views, the map image cache and the
 * opening of the map and establishment databases from folders below the program folder. It reaches
 * the scenario through GetScenarioDocument, which finds the other half of the same object. Views
 * are observed from AddView on, and their destruction notice takes them off the list.
 * InitialiseMapDrawing must run before SetMapDrawSettings can have an effect, and
 * ReleaseMapDrawing undoes it. Failed openings are thrown as exceptions that name the folder or
 * file at fault.
 */
#include "app/documents/Win32ScenarioDocument.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <new>

#include "app/documents/DocumentExceptions.h"
#include "app/documents/ScenarioDocument.h"
#include "app/views/Win32ScenarioView.h"
#include "display/map/MapOffscreenCache.h"
#include "display/map/MapViewNotifier.h"
#include "display/map/Win32MapDrawFactory.h"
#include "foundation/base/ZRMapViewOptions.h"
#include "foundation/base/ZRPlatformServices.h"
#include "foundation/pod/PodDatabase.h"
#include "frontend/SavedGlobals.h"
#include "platform/Profile.h"
#include "platform/system.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenWeatherRegion.h"
#include "scenario/model/ScenarioSummary.h"

namespace {

const char* const kCurrentKey = "Win32ScenarioDocument";

Win32ScenarioDocument*& Current()
{
    static Win32ScenarioDocument* current = nullptr;
    return current;
}

// While this is empty, GetProgramFolder answers with the platform's folder.
std::string& ProgramFolderOverride()
{
    static std::string folder;
    return folder;
}

// The data folder of that name below the program folder, found without regard
// to case; empty when there is none.
std::string FindDataFolder(const char* name)
{
    const std::optional<std::string> found =
        platform::FindCaseInsensitive(Win32ScenarioDocument::GetProgramFolder(), name);
    // With an error code the directory test does not throw; an entry that cannot be examined
    // counts as absent.
    std::error_code error;
    return found && std::filesystem::is_directory(*found, error) ? *found : std::string();
}

// The names come from the scenario file: only one plain name is joined below
// the folder, so that a file cannot reach a database elsewhere. Empty when it
// opened, else why not, with the name the scenario gave.
std::string OpenBelow(const std::string& folder, const char* folderName, const std::string& name,
                      CPodDatabase& database)
{
    if (name.empty())
        return std::string("the scenario names no file in the ") + folderName + " folder";
    const std::string quoted = "\"" + name + "\"";
    if (!platform::IsSafePathComponent(name))
        return "the scenario names " + quoted + ", which is no plain file name in the " + folderName + " folder";
    const std::optional<std::string> path = platform::FindCaseInsensitive(folder, name);
    if (!path)
        return "the scenario's file " + quoted + " is not in the " + folderName + " folder";
    if (database.Open(path->c_str(), CPodDatabase::kReadOnly))
        return {};
    // Some text must come back on failure even if the database gives no reason, because the
    // callers take an empty string as success.
    return database.GetProblem().empty() ? quoted + " cannot be read" : quoted + ": " + database.GetProblem();
}

// The size test keeps the iterator from moving before the start of a short name. Only the name's
// characters are lowered, as the extension is already in lower case, and the cast is needed
// because tolower is undefined for negative char values.
bool EndsWithHbsInAnyCase(const std::string& text)
{
    static const std::string kExtension = ".hbs";
    return text.size() >= kExtension.size() &&
           std::equal(kExtension.begin(), kExtension.end(), text.end() - kExtension.size(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

Win32ScenarioDocument::Win32ScenarioDocument() { Current() = this; }

Win32ScenarioDocument::~Win32ScenarioDocument()
{
    // The views are told first, so that none keeps a pointer to a document that is gone.
    for (const ViewEntry& entry : m_views)
        entry.view->ForgetDocument();
    // A document created later has already taken the place and must keep it.
    if (Current() == this)
        Current() = nullptr;
}

void Win32ScenarioDocument::Update(int code, void* argument)
{
    // The argument is matched by address alone and must be the ZRSubject pointer itself: a view
    // has several bases, and another base may lie at another address.
    if (code == kSubjectDestroyed)
        RemoveView(static_cast<ZRSubject*>(argument));
    else
        ZRObserver::Update(code, argument);
}

void Win32ScenarioDocument::GetTitle(std::string& title)
{
    ScenarioDocument* document = GetScenarioDocument();
    CPodDatabase* database = document ? document->GetScenarioDatabase() : nullptr;
    if (!database || !database->IsOpen()) {
        title = "Untitled";
        return;
    }
    std::string name;
    if (!GetFileTitle(database->GetFileName(), name))
        name = database->GetFileName();
    // Drops the four characters of the extension: "Bridge.HBS" has ten and becomes "Bridge".
    if (EndsWithHbsInAnyCase(name))
        name.erase(name.size() - 4);
    title = name;
}

Win32ScenarioDocument* Win32ScenarioDocument::GetCurrent() { return Current(); }

void Win32ScenarioDocument::SaveCurrent(SavedGlobals& globals) { globals.Store(kCurrentKey, Current()); }

void Win32ScenarioDocument::RestoreCurrent(SavedGlobals& globals)
{
    void* stored = nullptr;
    // The cast back from void is valid because SaveCurrent stores a pointer of exactly this type
    // under the same key.
    Current() = globals.Fetch(kCurrentKey, stored) ? static_cast<Win32ScenarioDocument*>(stored) : nullptr;
}

void Win32ScenarioDocument::SetProgramFolder(const std::string& folder) { ProgramFolderOverride() = folder; }

std::string Win32ScenarioDocument::GetProgramFolder()
{
    return ProgramFolderOverride().empty() ? platform::ProgramFolder() : ProgramFolderOverride();
}

ScenarioDocument* Win32ScenarioDocument::GetScenarioDocument()
{
    // A cross cast: the scenario document is another base of the full object, as in
    // Win32GameDocument. A null result is not kept, so a call made too early, during construction,
    // is tried again later.
    if (!m_scenarioDocument)
        m_scenarioDocument = dynamic_cast<ScenarioDocument*>(this);
    return m_scenarioDocument;
}

ZRMapViewOptions* Win32ScenarioDocument::GetViewOptions() const
{
    return m_views.empty() ? nullptr : m_views.front().view;
}

void Win32ScenarioDocument::AddView(Win32ScenarioView* view)
{
    // The subject pointer is kept beside the view so that RemoveView can compare it directly,
    // without converting the pointer of a view under destruction.
    ZRSubject* subject = view;
    m_views.push_back(ViewEntry{view, subject});
    subject->Attach(this);
    view->SetDocument(this);
    if (ScenarioDocument* document = GetScenarioDocument())
        view->ZoomToRect(document->GetDisplayExtent());
    // Comes after SetDocument and the zoom, so the stored options have the last word.
    ApplyStoredViewOptions(*view);
}

void Win32ScenarioDocument::RemoveView(ZRSubject* viewSubject)
{
    const auto found = std::find_if(m_views.begin(), m_views.end(),
                                    [viewSubject](const ViewEntry& entry) { return entry.subject == viewSubject; });
    // An unknown subject is ignored, so a notice for a view that CloseAllViews has already taken
    // off does no harm.
    if (found != m_views.end())
        m_views.erase(found);
}

void Win32ScenarioDocument::CloseAllViews()
{
    // Destroying a frame may bring the notice that erases its entry, which would invalidate a
    // running iterator; so the front is read anew each time. Afterwards the old pointer is
    // compared but not followed.
    while (!m_views.empty()) {
        Win32ScenarioView* first = m_views.front().view;
        first->DestroyFrame();
        // A window that outlives its destruction must not hold the loop.
        if (!m_views.empty() && m_views.front().view == first)
            m_views.erase(m_views.begin());
    }
}

void Win32ScenarioDocument::InvalidateAllViews()
{
    for (const ViewEntry& entry : m_views) {
        entry.view->Invalidate(true);
    }
}

// Stored here, the options are what ApplyStoredViewOptions loads into the next view.
void Win32ScenarioDocument::OnViewDestroyed(Win32ScenarioView* view) { StoreViewOptions(*view); }

Win32ScenarioView* Win32ScenarioDocument::GetFrontView() const
{
    return m_views.empty() ? nullptr : m_views.front().view;
}

std::vector<Win32ScenarioView*> Win32ScenarioDocument::GetViews() const
{
    std::vector<Win32ScenarioView*> views;
    for (const ViewEntry& entry : m_views)
        views.push_back(entry.view);
    return views;
}

const char* Win32ScenarioDocument::GetGroundConditionName(int condition)
{
    static const char* const kNames[] = {"Normal", "Mud", "Quagmire", "Snow", "Ice"};
    // Values outside 0 to 4 fall back to the first name: 3 gives "Snow", 7 gives "Normal". The
    // bound must follow the length of the table.
    return condition >= 0 && condition < 5 ? kNames[condition] : kNames[0];
}

void Win32ScenarioDocument::InitialiseMapDrawing(bool reload)
{
    MapOffscreenCache& cache = GetMapImageCache();
    auto factory = std::make_unique<Win32MapDrawFactory>();
    // The plain pointer is taken before the move, since the cache owns the factory from then on.
    m_drawFactory = factory.get();
    cache.SetDrawFactory(std::move(factory));
    ScenarioDocument* document = GetScenarioDocument();
    ScenScenario* scenario = document ? document->GetScenario() : nullptr;
    ScenWeatherRegion* region = scenario ? scenario->GetDefaultWeatherRegion() : nullptr;
    // Without a scenario or a weather region the ground is 0, "Normal".
    const int ground = region ? region->GetCurrentGroundType() : 0;
    cache.SetProgramFolder(GetProgramFolder());
    cache.SetMap(document ? document->GetMap() : nullptr, true, GetGroundConditionName(ground), reload);
    cache.SetSmoothing(platform::GetApplicationProfile().GetInt(kViewOptionsSection, kAntialiasKey, 1) != 0);
}

void Win32ScenarioDocument::ReleaseMapDrawing()
{
    // Dropping the cache also ends the factory it owns, so the plain pointer must be cleared with
    // it; SetMapDrawSettings would otherwise cast a dangling one.
    m_mapImageCache.reset();
    m_drawFactory = nullptr;
}

MapOffscreenCache& Win32ScenarioDocument::GetMapImageCache()
{
    if (!m_mapImageCache)
        m_mapImageCache = std::make_unique<MapOffscreenCache>();
    return *m_mapImageCache;
}

bool Win32ScenarioDocument::SetMapDrawSettings(MapSettings* settings)
{
    // The cast gives null both before the drawing is initialised and for a factory of another
    // kind. Null settings change nothing in the factory, but the views are still redrawn and the
    // result is true.
    auto* factory = dynamic_cast<Win32MapSettingsMapDrawFactory*>(m_drawFactory);
    if (!factory)
        return false;
    if (settings)
        factory->UpdateSettings(*settings);
    InvalidateAllViews();
    return true;
}

bool Win32ScenarioDocument::IsMapAntialiased() { return GetMapImageCache().GetSmoothing(); }

void Win32ScenarioDocument::SetMapAntialiased(bool antialiased)
{
    // The profile keeps the choice for the next InitialiseMapDrawing; the cache takes it at once.
    platform::GetApplicationProfile().WriteInt(kViewOptionsSection, kAntialiasKey, antialiased ? 1 : 0);
    GetMapImageCache().SetSmoothing(antialiased);
    InvalidateAllViews();
}

void Win32ScenarioDocument::CheckMapFile(const std::string& mapFileName)
{
    const std::string folder = FindDataFolder("Maps");
    if (folder.empty())
        throw FPNoMapDirException();
    // A local database is used for the trial, so the document's own map database stays as it was.
    CPodDatabase candidate;
    std::string problem = OpenBelow(folder, "Maps", mapFileName, candidate);
    if (problem.empty()) {
        bool sound = false;
        try {
            // The order matters: the version is accepted before the integrity check, and the map
            // object is fetched after both. As unsigned, a version of -1 becomes 4294967295 and is
            // refused. Anything thrown in between leaves the flag false and ends in the same
            // message as a failed test.
            sound = static_cast<uint32_t>(candidate.GetDataVersion()) <= ScenarioDocument::kMapDataVersion &&
                    candidate.CheckIntegrity() &&
                    candidate.GetObject(ScenarioDocument::kMapClass, 1) != nullptr;
        } catch (const std::bad_alloc&) {
        } catch (const ZRException&) {
        }
        if (!sound)
            problem = "\"" + mapFileName + "\" is not a map this program can use";
        // Closed here, before the throw below.
        candidate.Close();
    }
    if (!problem.empty())
        throw FPNoMapDBException(problem);
}

void Win32ScenarioDocument::OpenMapDatabase()
{
    const std::string folder = FindDataFolder("Maps");
    if (folder.empty())
        throw FPNoMapDirException();
    // The scenario database must already be open, because the map's file name comes from the
    // scenario root.
    ScenarioDocument& document = *GetScenarioDocument();
    const ScenScenario* scenario = document.GetScenario();
    if (!scenario)
        throw FPNoScenarioException();
    const std::string problem = OpenBelow(folder, "Maps", scenario->GetMapFileName(), *document.GetMapDatabase());
    if (!problem.empty())
        throw FPNoMapDBException(problem);
    // A database without its map would leave the scenario unbound.
    if (!document.GetMap())
        throw FPNoMapDBException("\"" + scenario->GetMapFileName() + "\" holds no map");
}

void Win32ScenarioDocument::OpenEstabDatabase()
{
    const std::string folder = FindDataFolder("Estabs");
    if (folder.empty())
        throw FPNoEstabDirException();
    ScenarioDocument& document = *GetScenarioDocument();
    ScenarioSummary summary;
    std::string name;
    // The summary's name comes first; the scenario root is fetched when the summary cannot be read
    // or names no file.
    if (summary.Read(*document.GetScenarioDatabase()))
        name = summary.estabFileName;
    if (name.empty())
        if (const ScenScenario* scenario = document.GetScenario())
            name = scenario->GetEstabFileName();
    const std::string problem = OpenBelow(folder, "Estabs", name, *document.GetEstabDatabase());
    if (!problem.empty())
        throw FPNoEstabDBException(problem);
}

void Win32ScenarioDocument::CloseViewsAndDrawing()
{
    // The views go first: one that asked for the cache after its release would make
    // GetMapImageCache build a new, empty one.
    CloseAllViews();
    ReleaseMapDrawing();
}

void Win32ScenarioDocument::ApplyStoredViewOptions(ZRMapViewOptions& options)
{
    options.LoadFromProfile(platform::GetApplicationProfile());
    // Sent after the load, so that listeners who read the options find the new values.
    MapViewNotifier::GetInstance().Notify(MapViewNotifier::kOptionsChanged, nullptr);
}

void Win32ScenarioDocument::StoreViewOptions(const ZRMapViewOptions& options)
{
    options.StoreInProfile(platform::GetApplicationProfile());
}
