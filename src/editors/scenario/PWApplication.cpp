/*
 * Runs the scenario editor from process set-up to exit, with one main frame and at most one open
 * scenario document. PreparePlotwrightProcess comes first, then InitInstance makes the frame and
 * may load the file from the command line; from there OnCommand turns menu ids into the File
 * actions. New and Open close the present document before they build another, join it to the frame
 * in Attach and undo a failed start through TearDown. Open and Save As also put the file at the
 * head of the recent list, which goes to the profile at each change.
 */
#include "editors/scenario/PWApplication.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/shell/GameAccelerators.h"
#include "app/testing/FileTypes.h"
#include "app/views/Win32WindowFactory.h"
#include "display/animation/FPAnimation.h"
#include "display/animation/HeadlessAnimation.h"
#include "display/icons/IconResources.h"
#include "estab/EstabRegistration.h"
#include "foundation/pod/PodRegistration.h"
#include "frontend/FrontEndResources.h"
#include "map/MapRegistration.h"
#include "scenario/model/ScenRegistration.h"
#include "app/testing/TestRunHarness.h"
#include "display/tools/selection/ToolSelections.h"
#include "scenario/model/ScenScenario.h"
#include "editors/scenario/DataEditWindow.h"
#include "editors/scenario/EventListWindow.h"
#include "editors/scenario/ForceDataEditWindow.h"
#include "frontend/datawindows/DragDrop.h"
#include "display/media/CustomCtrl.h"
#include "frontend/PercentageLevelCtrl.h"
#include "frontend/datawindows/ColourPickCtrl.h"
#include "editors/scenario/PWFileChoiceDialogs.h"
#include "editors/scenario/PWMainAppWindow.h"
#include "editors/scenario/PlotwrightResources.h"
#include "editors/scenario/Win32PlotwrightDocument.h"
#include "foundation/base/ZRPlatformServices.h"
#include "foundation/base/ZRWorkingWindow.h"
#include "foundation/pod/PodDatabase.h"
#include "frontend/dialogs/AboutBox.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/Profile.h"
#include "platform/resources.h"

namespace {

// Handing out a reference lets the constructor and destructor set the pointer that GetInstance
// reads; the local static is null until an application has been constructed.
PWApplication*& Instance()
{
    static PWApplication* instance = nullptr;
    return instance;
}

// For failures met once the frame exists, as the box asks for an owner. InitInstance builds its
// own request when the frame itself could not be made.
void ShowBox(const std::string& text, const std::string& caption, std::uint32_t flags)
{
    platform::MessageBoxRequest box;
    box.text = text;
    box.caption = caption;
    box.flags = flags;
    box.hasOwner = true;
    platform::ShowMessageBox(box);
}

} // namespace

// The application constructed last is the one GetInstance returns.
PWApplication::PWApplication() { Instance() = this; }

// The document goes before the frame it was attached to, as in ExitInstance. After ExitInstance
// both pointers are already null and the resets do nothing.
PWApplication::~PWApplication()
{
    m_document.reset();
    m_frame.reset();
    // Cleared only if it still points here, so that destroying an older application does not
    // unregister a newer one.
    if (Instance() == this)
        Instance() = nullptr;
}

PWApplication* PWApplication::GetInstance() { return Instance(); }

// Looks at the first argument alone; without one, or with an empty one, no file is opened at
// start-up. Started in C:\Work with "a.hbs", it stores C:\Work\a.hbs.
void PWApplication::SetCommandLine(const std::vector<std::string>& arguments)
{
    m_commandLineFile.clear();
    if (arguments.empty() || arguments.front().empty())
        return;
    // The start-up moves to the program folder: a relative name is made whole first.
    std::error_code error;
    // The overload with an error code does not throw for a name that cannot be resolved; the name
    // is then kept as it was given.
    const std::filesystem::path path = std::filesystem::absolute(arguments.front(), error);
    m_commandLineFile = error ? arguments.front() : path.string();
}

// Virtual so that a derived application can supply its own frame; InitInstance calls Create on
// whatever comes back.
std::unique_ptr<PWMainAppWindow> PWApplication::CreateFrame() { return std::make_unique<PWMainAppWindow>(); }

// False ends the start-up. The order matters: window classes and the unit window factory must be
// in place before a frame or a document can ask for them.
bool PWApplication::InitInstance()
{
    if (!Win32ToolApplication::InitInstance())
        return false;
    LoadAcceleratorTable(kGameAcceleratorTable); // the game's table, shared by both programs
    TestRunHarness::GetInstance().InstallExceptionDecision();
    LoadRecentFiles();
    // A control can be created only after its window class is registered, so these calls precede
    // the frame.
    PercentageLevelCtrl::RegisterWindowClass();
    ColourPickCtrl::RegisterWindowClass();
    AngleCtrl::RegisterWindowClass();
    // units open in the editable window wherever the editor opens one
    SetForceDataWindowFactory(&plotwright::CreateForceDataWindow);
    // Held locally until Create succeeds: on failure the half-made frame is destroyed here and
    // m_frame stays null.
    std::unique_ptr<PWMainAppWindow> frame = CreateFrame();
    try {
        frame->Create(kTitle);
    } catch (const std::exception& failure) {
        platform::MessageBoxRequest box;
        box.text = failure.what();
        box.caption = kTitle;
        box.flags = platform::MB_OK | platform::MB_ICONERROR;
        platform::ShowMessageBox(box);
        return false;
    }
    m_frame = std::move(frame);
    // Made known before the file is opened, because other code, such as the force tree, finds the
    // frame through ZRApplication.
    ZRApplication::SetMainWindow(m_frame.get());
    // The result is not needed: a failed load has already shown its message, and the editor then
    // starts without a scenario.
    if (!m_commandLineFile.empty())
        OpenScenarioFile(m_commandLineFile);
    platform::ShowWindow(*m_frame, platform::ShowState::Maximized);
    platform::UpdateWindow(*m_frame);
    // For this message 1 names the large icon and 0 the small one, hence the sizes 32 and 16.
    platform::SendMessage(m_frame->Handle(), platform::msg::SetIcon, 1, platform::LoadIcon(plotwright::kIcon, 32));
    platform::SendMessage(m_frame->Handle(), platform::msg::SetIcon, 0, platform::LoadIcon(plotwright::kIcon, 16));
    return true;
}

int PWApplication::Run()
{
    // The harness has to be asked inside the handler, while the exception is still current; the
    // bare throw then passes on the same exception object, not a copy.
    try {
        return Win32ToolApplication::Run();
    } catch (...) {
        // The harness declines every exception, so it goes on to the system's
        // handling as it would without the guard.
        if (TestRunHarness::ShouldHandleException(0, nullptr) != 0)
            return kHandledExceptionCode;
        throw;
    }
}

int PWApplication::ExitInstance()
{
    // The document is released while its frame still exists, and the base class's exit work comes
    // last.
    m_document.reset();
    m_frame.reset();
    SetForceDataWindowFactory(nullptr);
    return Win32ToolApplication::ExitInstance();
}

// Drives the greying of menu items. Ids outside the File commands count only where a recent file
// stands behind them: with three files, kRecentFile to kRecentFile + 2 are enabled and the next
// one is not.
bool PWApplication::IsCommandEnabled(int id) const
{
    using namespace plotwright;
    switch (id) {
    case kNew:
    case kOpen:
    case kAbout:
    case kExit:
        return true;
    case kChangeMap:
        return m_document != nullptr;
    case kClose:
    case kSave:
    case kSaveAs:
        return m_document != nullptr;
    default:
        return id >= kRecentFile && id < kRecentFile + static_cast<int>(m_recentFiles.size());
    }
}

// The result tells whether the id belongs to the application, not whether the action succeeded: a
// cancelled Save still gives true. Nothing here asks IsCommandEnabled; the actions that need a
// document test for it themselves.
bool PWApplication::OnCommand(int id)
{
    using namespace plotwright;
    switch (id) {
    case kNew:
        NewScenario();
        return true;
    case kOpen:
        OpenScenario();
        return true;
    case kClose:
        CloseScenario();
        return true;
    case kSave:
        Save();
        return true;
    case kSaveAs:
        SaveAs();
        return true;
    case kAbout: {
        AboutBox box("Plotwright", "Halberd Scenario Development Tool");
        box.DoModal();
        return true;
    }
    case kExit:
        OnFrameClose();
        return true;
    case kChangeMap:
        ChangeMap();
        return true;
    default:
        break;
    }
    // The whole range of recent ids is claimed, so an id past the end of the list is used up
    // without effect instead of being passed on.
    if (id >= kRecentFile && id < kRecentFile + kRecentFileCount) {
        const std::size_t index = static_cast<std::size_t>(id - kRecentFile);
        // A copy: opening moves the name to the front of the list.
        if (index < m_recentFiles.size())
            OpenDocumentFile(std::string(m_recentFiles[index]));
        return true;
    }
    return false;
}

// Works in two stages, the choice of files and then the creation, each with its own handler. The
// old scenario is closed before the dialog appears, so cancelling the dialog leaves the editor
// with none open.
bool PWApplication::NewScenario()
{
    if (m_document && !CloseScenario())
        return false;
    std::string estab;
    std::string map;
    try {
        NewScenarioDialog dialog;
        const int result = dialog.DoModal(NewScenarioDialog::kTemplate, m_frame.get());
        if (result == platform::IDCANCEL)
            return false;
        // A result that is neither OK nor Cancel means the dialog did not run properly; throwing
        // sends it to the same message as other failures.
        if (result != platform::IDOK)
            throw FPNewScenarioFailure();
        estab = dialog.estabFileName;
        map = dialog.mapFileName;
    } catch (const ZRException& failure) {
        ShowBox(failure.what(), "New Scenario", platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    try {
        ZRWorkingWindowDisplay working("New Scenario", "The new scenario is being created...");
        // Stored in the member before it is filled, because Attach and TearDown both work on
        // m_document.
        m_document = std::make_unique<Win32PlotwrightDocument>();
        if (!m_document->SetNewScenarioFiles(estab, map))
            throw FPNewScenarioFailure();
        Attach();
    } catch (const ZRException& failure) {
        // The half-built document is gone before the box opens, as the box handles messages while
        // it waits and they must not reach that document.
        TearDown();
        ShowBox(failure.what(), "New Scenario", platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    return true;
}

// As with New, the present scenario is closed first; cancelling the file choice afterwards does
// not bring it back.
bool PWApplication::OpenScenario()
{
    if (m_document && !CloseScenario())
        return false;
    std::string path;
    if (!ChooseFileToOpen(path, "Open Scenario", 2))
        return false;
    return OpenScenarioFile(path);
}

// Expects the caller to have closed any open document, since the assignment below replaces it
// without asking about changes. The caption serves only the failure message.
bool PWApplication::OpenScenarioFile(const std::string& path, const char* caption)
{
    try {
        ZRWorkingWindowDisplay working("Open Scenario", "The scenario is being loaded...");
        m_document = std::make_unique<Win32PlotwrightDocument>();
        m_document->Open(path);
        Attach();
    } catch (const ZRException& failure) {
        TearDown();
        ShowBox(failure.what(), caption, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    // Reached only after a complete load, so a file that fails to open neither enters the list nor
    // moves within it.
    AddRecentFile(path);
    return true;
}

// When the user declines to close the present scenario, it stays open and the new file is not
// touched.
bool PWApplication::OpenDocumentFile(const std::string& path)
{
    if (m_document && !CloseScenario())
        return false;
    return OpenScenarioFile(path);
}

// Keeps the document and swaps the map beneath it: views are closed, the map is changed, and views
// are built again even if the change failed. The result tells whether the map changed, not whether
// the new view opened.
bool PWApplication::ChangeMap()
{
    if (!m_document || !m_document->GetScenario())
        return false;
    std::string map;
    try {
        NewMapDialog dialog;
        const int result = dialog.DoModal(NewMapDialog::kTemplate, m_frame.get());
        if (result == platform::IDCANCEL)
            return false;
        if (result != platform::IDOK)
            throw FPNewScenarioFailure();
        map = dialog.mapFileName;
        // Choosing the present map ends here without a message and with the views untouched.
        if (map == m_document->GetScenario()->GetMapFileName())
            return false;
        // Runs while the old views still stand, so an exception from it leads to the box below and
        // leaves the display as it was.
        Win32ScenarioDocument::CheckMapFile(map);
    } catch (const ZRException& failure) {
        ShowBox(failure.what(), "Change Map", platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    if (ToolSelections::HasInstance())
        ToolSelections::GetInstance().Clear(ToolSelections::kClearUnitsOrTaskObjects);
    // The views and the frame let go of the document before its map is replaced, so that none of
    // them draws from a map that is going away.
    m_document->CloseViewFrame();
    m_document->CloseViewsAndDrawing();
    m_frame->DetachDocument();
    // Stays false when ChangeMap throws, and is returned only after the views have been rebuilt.
    bool changed = false;
    try {
        changed = m_document->ChangeMap(map);
        if (!changed)
            ShowBox("The map \"" + map + "\" could not be opened.", "Change Map", platform::MB_OK | platform::MB_ICONERROR);
    } catch (const ZRException& failure) {
        ShowBox(failure.what(), "Change Map", platform::MB_OK | platform::MB_ICONERROR);
    }
    // Whatever happened, the document stays open and can be saved.
    try {
        // The steps of Attach without FinishInitialisation, which this document went through when
        // it was first attached. A failure is reported but does not lead to TearDown, which would
        // discard unsaved work.
        m_frame->AttachDocument(m_document.get());
        m_document->InitialiseMapDrawing(false);
        if (!m_document->OpenViewFrame(m_frame->GetClientArea()))
            throw ZRException("Could not create the map view");
    } catch (const ZRException& failure) {
        ShowBox(failure.what(), "Change Map", platform::MB_OK | platform::MB_ICONERROR);
    }
    m_frame->RefreshCaption();
    return changed;
}

// Needs both the frame and a loaded document. It may throw part of the way through; the callers
// answer with TearDown, which copes with a partly attached document.
void PWApplication::Attach()
{
    m_frame->AttachDocument(m_document.get());
    m_document->InitialiseMapDrawing(false);
    m_document->FinishInitialisation();
    if (!m_document->OpenViewFrame(m_frame->GetClientArea()))
        throw ZRException("Could not create the map view");
    // The list was made before the map view, which would cover it.
    if (EventListWindow* events = m_frame->GetEventList())
        platform::BringWindowToTop(*events);
    m_frame->RefreshCaption();
}

void PWApplication::TearDown()
{
    // a drag must not outlive the units it holds nor call windows that go now
    DragDrop::InputHandler::GetInstance().CancelDrag();
    // The frame must drop its pointer while the document is still alive; the test allows for a
    // call without a frame.
    if (m_frame)
        m_frame->DetachDocument();
    m_document.reset();
}

// True means that no document is open afterwards, which includes the case where none was open
// before.
bool PWApplication::CloseScenario()
{
    if (!m_document)
        return true;
    // Done before the question is put, since the message box handles messages of its own while a
    // drag would still be running.
    DragDrop::InputHandler::GetInstance().CancelDrag();
    if (m_document->IsModified()) {
        std::string title;
        // The qualified name calls this class's version directly, even where the editor's document
        // overrides it.
        m_document->Win32ScenarioDocument::GetTitle(title);
        platform::MessageBoxRequest box;
        box.text = "Do you want to save changes made to \"" + title + "\" ?";
        box.caption = "Close Scenario";
        box.flags = platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION;
        box.hasOwner = true;
        const int answer = platform::ShowMessageBox(box);
        if (answer == platform::IDCANCEL)
            return false;
        // Yes counts only if the save succeeds: a failed or cancelled one keeps the scenario open
        // with its changes. No falls through and discards them.
        if (answer == platform::IDYES && !Save())
            return false;
    }
    TearDown();
    return true;
}

// A document that cannot be written to its own file goes to SaveAs, which commits the edit windows
// itself. Faults found by the validation do not alter the result, as the file has been written by
// then.
bool PWApplication::Save()
{
    if (!m_document)
        return false;
    if (!m_document->IsWritable())
        return SaveAs();
    // An open edit window whose edits cannot be written holds the save up.
    if (!CommitAllDataEditWindows())
        return false;
    const bool saved = m_document->Save();
    if (!saved)
        ShowBox("Sorry, failed to save scenario", "Save", platform::MB_OK | platform::MB_ICONERROR);
    m_frame->RefreshCaption();
    if (saved)
        ReportValidation();
    return saved;
}

// Pending edits are committed before the file dialog, so an edit that cannot be written stops the
// command before the user picks a name.
bool PWApplication::SaveAs()
{
    if (!m_document || !CommitAllDataEditWindows())
        return false;
    std::string path;
    {
        // The scope covers both the dialog and the completion of the path, so that a relative name
        // is resolved against the folder in which the dialog began.
        CurrentDirectoryChanger inScenarios("Scenarios");
        platform::FileDialogRequest request;
        request.save = true;
        request.defaultExtension = ".hbs";
        request.filter = "Halberd Scenarios (*.hbs)|*.hbs|All Files (*.*)|*.*||";
        request.flags = platform::OFN_HIDEREADONLY | platform::OFN_OVERWRITEPROMPT | platform::OFN_NOREADONLYRETURN;
        request.initialFolder = std::filesystem::current_path().string();
        request.hasOwner = true;
        if (!platform::ShowFileDialog(request, path))
            return false;
        std::error_code error;
        const std::filesystem::path whole = std::filesystem::absolute(path, error);
        if (!error)
            path = whole.string();
    }
    const bool saved = m_document->SaveAs(path);
    m_frame->RefreshCaption();
    if (!saved) {
        // The user is told, as for Save; the old file is as it was.
        ShowBox("Sorry, failed to save scenario", "Save", platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    AddRecentFile(path);
    ReportValidation();
    return true;
}

// Called after a successful save with the document still open; an empty list of errors shows
// nothing.
void PWApplication::ReportValidation()
{
    const std::vector<std::string> errors = m_document->ValidateAndReport();
    if (!errors.empty())
        ScenarioDocument::WarnOfValidationErrors(errors.size());
}

// Cancel at the save question, or a failed save, stops the exit. Otherwise the quit message ends
// the loop in Run, and ExitInstance releases the frame.
void PWApplication::OnFrameClose()
{
    if (m_document && !CloseScenario())
        return;
    // The frame may be running this very message: it goes with the application, after the loop.
    if (m_frame && m_frame->IsCreated())
        platform::ShowWindow(*m_frame, platform::ShowState::Hidden);
    platform::PostQuitMessage(0);
}

// Moves a known name to the front instead of listing it twice: A, B, C with C added becomes C, A,
// B. Names are compared as exact text, so two spellings of one file are two entries.
void PWApplication::AddRecentFile(const std::string& added)
{
    // Copied because the argument may refer to an element of the list, which the erase would move
    // or destroy.
    const std::string path = added;
    std::erase(m_recentFiles, path);
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > static_cast<std::size_t>(plotwright::kRecentFileCount))
        m_recentFiles.resize(plotwright::kRecentFileCount);
    StoreRecentFiles();
}

// Empty slots are skipped and the rest closes up: with only File1 and File3 filled, the list has
// two entries. Slots are numbered from 1, the list from 0.
void PWApplication::LoadRecentFiles()
{
    m_recentFiles.clear();
    platform::Profile& profile = platform::GetApplicationProfile();
    for (int i = 1; i <= plotwright::kRecentFileCount; ++i) {
        const std::string path = profile.GetString(kRecentSection, "File" + std::to_string(i), "");
        if (!path.empty())
            m_recentFiles.push_back(path);
    }
}

// Writes every slot, the unused ones as empty text, so that names from an earlier, longer list do
// not return at the next start.
void PWApplication::StoreRecentFiles()
{
    platform::Profile& profile = platform::GetApplicationProfile();
    for (int i = 1; i <= plotwright::kRecentFileCount; ++i) {
        const std::size_t index = static_cast<std::size_t>(i - 1);
        profile.WriteString(kRecentSection, "File" + std::to_string(i),
                            index < m_recentFiles.size() ? m_recentFiles[index] : std::string());
    }
}

void PreparePlotwrightProcess()
{
    static bool prepared = false;
    if (prepared)
        return;
    // Set before the work begins, so a later call does not register anything a second time even if
    // a step below throws.
    prepared = true;
    RegisterFoundationClasses();
    RegisterEstabClasses();
    RegisterMapClasses();
    RegisterScenarioClasses();
    platform::RegisterResourceModule(&PlotwrightResources());
    platform::RegisterResourceModule(&FrontEndResources());
    RegisterIconResources();
    RegisterGameAccelerators();
    // Static so that the factory outlives this call; it is constructed the first time control gets
    // here.
    static Win32WindowFactory factory;
    FPAnimation::SetInstance(std::make_unique<HeadlessAnimation>(false));
}
