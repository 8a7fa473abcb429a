/*
 * Takes a scenario through its life in the editor: made on a scratch file or opened from disk,
 * shown in a view frame, saved under a name and closed. A non-empty m_scratchFile marks a scenario
 * not yet saved under a name, and the title, IsWritable and SaveAs depend on it. Open checks the
 * file in stages and throws at the first failure, while SetNewScenarioFiles and OpenViewFrame
 * report failure by returning false. Notices go on to both base classes.
 */
#include "editors/scenario/Win32PlotwrightDocument.h"

#include <filesystem>
#include <new>
#include <system_error>

#include <unistd.h>

#include "app/views/Win32ScenarioView.h"
#include "editors/scenario/ForceDataText.h"
#include "editors/scenario/Win32PlotwrightView.h"
#include "foundation/base/ZRWorkingWindow.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodDatabase.h"
#include "platform/debug_output.h"
#include "platform/desktop.h"
#include "scenario/model/ScenarioSummary.h"

Win32ScenarioView* Win32PlotwrightViewFrame::CreateView() { return new Win32PlotwrightView(); }

Win32PlotwrightDocument::~Win32PlotwrightDocument()
{
    // The frame goes first, while the document behind its view is still whole; the scratch file
    // goes last, after CloseAll.
    CloseViewFrame();
    CloseAll();
    RemoveScratchFile();
}

void Win32PlotwrightDocument::RemoveScratchFile()
{
    if (m_scratchFile.empty())
        return;
    // With an error code, remove doesn't throw, so the destructor can call this. A file that is
    // already gone is no error either.
    std::error_code ignored;
    std::filesystem::remove(m_scratchFile, ignored);
    std::filesystem::remove(m_scratchFile + ".journal", ignored);
    // An empty name makes a second call do nothing and ends the untitled state.
    m_scratchFile.clear();
}

bool Win32PlotwrightDocument::SetNewScenarioFiles(const std::string& estabFileName, const std::string& mapFileName)
{
    CPodDatabase& database = *GetScenarioDatabase();
    // The database may still be open on the old scratch file, so it is closed before that file is
    // deleted.
    database.Close();
    RemoveScratchFile();
    // The objects need a store behind them: a file of this process, never offered for saving in place.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    // The process id keeps two running editors from sharing one file. A leftover from an earlier
    // process with the same id is removed before the new one is made.
    m_scratchFile = (folder / ("plotwright-untitled-" + std::to_string(::getpid()) + ".hbs")).string();
    std::filesystem::remove(m_scratchFile, error);
    if (!database.Create(m_scratchFile.c_str(), kScenarioDataVersion, kNodeDataSize)) {
        m_scratchFile.clear();
        return false;
    }
    // Set before CreateNewScenario, because ChooseEstabFile and ChooseMapFile answer from these
    // names and return false for an empty one.
    m_estabFileName = estabFileName;
    m_mapFileName = mapFileName;
    return CreateNewScenario();
}

void Win32PlotwrightDocument::Open(const std::string& path)
{
    ZRWorkingWindowDisplay working("Open Scenario", "Please wait while the scenario loads...");
    CPodDatabase& database = *GetScenarioDatabase();
    // Read-only is tried only after read/write fails, as for a file without write permission.
    if (!database.Open(path.c_str(), CPodDatabase::kReadWrite) && !database.Open(path.c_str(), CPodDatabase::kReadOnly))
        throw FPCantOpenScenarioException();
    // What is wrong inside is the developer's to read; the user is told the file is no scenario.
    auto refuse = [&](const std::string& reason) {
        platform::DebugOutput("\"" + path + "\" refused: " + reason);
        throw PlotwrightLoadException(kNotAScenario);
    };
    ScenarioSummary summary;
    if (!summary.Read(database))
        refuse("no readable summary");
    std::string message;
    if (!summary.CheckLoadable(message))
        throw PlotwrightLoadException(message);
    // A damaged size can ask for an enormous allocation, so running out of memory here counts as a
    // bad file.
    try {
        if (!database.CheckIntegrity())
            refuse("the index or an object is damaged");
    } catch (const std::bad_alloc&) {
        refuse("a stored size is beyond memory");
    } catch (const ZRException& failure) {
        refuse(failure.what());
    }
    if (database.Count(PodClassNo::ScenMissionPlan) > 0)
        refuse("it holds mission plans");
    // Only bad_alloc is caught, so the exception about the establishment or map database passes
    // through with its own text.
    try {
        if (!CheckDatabases(false))
            throw PlotwrightLoadException("The establishment or map database named by the scenario could not be opened.");
    } catch (const std::bad_alloc&) {
        refuse("a stored size is beyond memory");
    }
    if (!GetScenario())
        refuse("no scenario root");
}

void Win32PlotwrightDocument::FinishInitialisation()
{
    if (!PrepareForEditing())
        throw FPPlotwrightInitFailedException();
}

bool Win32PlotwrightDocument::IsWritable() const
{
    const CPodDatabase* database = GetScenarioDatabase();
    // An untitled scenario is not writable even though its scratch file is, so it has to be saved
    // under a new name.
    return m_scratchFile.empty() && database->IsOpen() && !database->IsReadOnly();
}

bool Win32PlotwrightDocument::SaveAs(const std::string& fileName)
{
    if (!PlotwrightDocument::SaveAs(fileName))
        return false;
    // Only after a successful save: until then the scratch file is the scenario's only store.
    RemoveScratchFile();
    return true;
}

bool Win32PlotwrightDocument::IsOpenReadOnly() const { return GetScenarioDatabase()->IsReadOnly(); }

// A closed database counts as unmodified and isn't asked.
bool Win32PlotwrightDocument::IsModified() const { return GetScenarioDatabase()->IsOpen() && GetScenarioDatabase()->IsModified(); }

void Win32PlotwrightDocument::Close()
{
    CloseViewFrame();
    PlotwrightDocument::Close();
    CloseViewsAndDrawing();
}

bool Win32PlotwrightDocument::OpenMapDatabase()
{
    Win32ScenarioDocument::OpenMapDatabase();
    return true;
}

bool Win32PlotwrightDocument::OpenEstabDatabase()
{
    Win32ScenarioDocument::OpenEstabDatabase();
    return true;
}

void Win32PlotwrightDocument::ApplyMapSettings() { SetMapDrawSettings(GetMapSettings()); }

bool Win32PlotwrightDocument::GetEstabFileName(std::string& fileName) const
{
    fileName = m_estabFileName;
    return true;
}

bool Win32PlotwrightDocument::GetMapFileName(std::string& fileName) const
{
    fileName = m_mapFileName;
    return true;
}

void Win32PlotwrightDocument::Update(int code, void* argument)
{
    // Both bases have their own Update; each notice goes to the Windows side first, then to the
    // editor's side.
    Win32ScenarioDocument::Update(code, argument);
    PlotwrightDocument::Update(code, argument);
}

void Win32PlotwrightDocument::GetTitle(std::string& title)
{
    Win32ScenarioDocument::GetTitle(title);
    // Replaces the base title before the endings are added, so a changed new scenario reads
    // "Untitled (Modified)" and the scratch file's name doesn't show.
    if (!m_scratchFile.empty())
        title = "Untitled";
    if (IsOpenReadOnly())
        title += " (Read Only)";
    if (IsModified())
        title += " (Modified)";
}

bool Win32PlotwrightDocument::OpenViewFrame(platform::Window& mainFrame)
{
    // A document has one frame at a time. If the new one can't be made, the old one is gone and
    // m_viewFrame stays null.
    CloseViewFrame();
    auto* frame = new Win32PlotwrightViewFrame();
    if (!frame->Create(&mainFrame)) {
        delete frame;
        return false;
    }
    m_viewFrame = frame;
    AddView(frame->GetView());
    return true;
}

void Win32PlotwrightDocument::CloseViewFrame()
{
    Win32PlotwrightViewFrame* frame = m_viewFrame;
    // Cleared before the delete, so code that runs during the frame's destruction gets null from
    // GetViewFrame and not a half-destroyed frame.
    m_viewFrame = nullptr;
    delete frame;
}

void Win32PlotwrightDocument::ExportForcesToText(std::string& text)
{
    // Without a scenario the caller's text is left as it was.
    if (ScenScenario* scenario = GetScenario())
        ExportForceData(*scenario, text);
}

void Win32PlotwrightDocument::ImportForcesFromText(const std::string& text)
{
    if (ScenScenario* scenario = GetScenario())
        ImportForceData(*scenario, text);
}
