/*
 * Implements the main dialog, its wait and about boxes, and the function that finds a display and
 * runs it. The dialog owns at most one EstabContext, made by the new and open commands; the other
 * file commands work on it and do nothing without one. Commands enter through OnCommand, and those
 * that can fail run inside Guarded, which turns exceptions into message boxes, so handlers simply
 * throw or let exceptions pass. During an import the dialog is also the context's logger, and the
 * lines arrive in WriteLine. UpdateControls derives which controls are enabled from the context
 * and the check boxes, and has to run after either changes.
 */
#include "RosterwrightDlg.h"
#include "RosterwrightResources.h"

#include "editors/estab/EstabArchive.h"
#include "foundation/base/ZRApplication.h"
#include "platform/clock.h"
#include "platform/dc.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/message_sdl.h"
#include "platform/system.h"

#include <cstdio>
#include <exception>
#include <new>
#include <stdexcept>

using namespace rosterwright;

namespace {

// Each filter is a label and a pattern parted by "|", with "||" closing the list.
const char kEstabFilter[] = "Halberd Estab Files (*.hbe)|*.hbe||";
const char kXMLFilter[] = "XML Files (*.xml)|*.xml||";
const char kHTMLFilter[] = "HTML Files (*.html)|*.html||";
const char kArchiveFilter[] = "Estab XML Archive Files (*.exa)|*.exa||";

// A long import shows its log as it grows, without drawing the dialog again for
// every line.
constexpr std::uint32_t kLogPaintMs = 40;

// Gives a reference or throws, so it can stand in the constructors' initialiser lists: a dialog
// whose template is missing is never built.
const platform::DialogTemplate& RequireTemplate(std::int32_t id)
{
    if (const platform::DialogTemplate* t = platform::FindDialogTemplate(id))
        return *t;
    throw std::runtime_error("The dialog template " + std::to_string(id) + " is not among the resources");
}

// The dialog takes no input while one of its boxes or file dialogs is up, as an
// owner under its modal box does.
class InputOff {
public:
    // Remembers the state it found instead of assuming "enabled". When two of these overlap, the
    // inner one puts back "disabled" and only the outer one lets input in again.
    explicit InputOff(const platform::Window& window)
        : handle(window.Handle()), wasEnabled(platform::IsWindowEnabled(handle))
    {
        platform::EnableWindow(handle, false);
    }
    ~InputOff() { platform::EnableWindow(handle, wasEnabled); }
    InputOff(const InputOff&) = delete;
    InputOff& operator=(const InputOff&) = delete;

private:
    // handle has to stay declared before wasEnabled: members are initialised in this order, and
    // wasEnabled is read through handle.
    platform::WindowHandle handle;
    bool wasEnabled;
};

// The pattern must hold exactly one %d. Text beyond 255 characters is cut off.
std::string Format(const char* pattern, int count)
{
    char text[256];
    std::snprintf(text, sizeof text, pattern, count);
    return text;
}

} // namespace

// ---------------------------------------------------------------- wait box

RWWaitDlg::RWWaitDlg(const std::string& message, const platform::DialogWindow* parent)
    : platform::TemplateDialogWindow(RequireTemplate(IDD_WAIT)), m_message(message)
{
    // The box is created here and hidden by the destructor, so it lasts as long as the object's
    // scope. m_message is already set at this point, for OnInitDialog to read.
    Create(parent);
}

RWWaitDlg::~RWWaitDlg() { Hide(); }

bool RWWaitDlg::OnInitDialog()
{
    Dialog().SetItemText(IDC_WAIT_TEXT, m_message);
    return true;
}

// ---------------------------------------------------------------- about box

CAboutDlg::CAboutDlg() : platform::TemplateDialogWindow(RequireTemplate(IDD_ABOUTBOX)) {}

// ---------------------------------------------------------------- main dialog

CRosterwrightDlg::CRosterwrightDlg()
    : platform::TemplateDialogWindow(RequireTemplate(IDD_ROSTERWRIGHT_DIALOG)),
      m_hIcon(platform::LoadIcon(IDR_MAINFRAME, 32)), m_hSmallIcon(platform::LoadIcon(IDR_MAINFRAME, 16))
{
}

// Import passes this dialog to the context as its logger. Left to the automatic destruction of
// members, the context would go only after this body, when the dialog is no longer whole.
CRosterwrightDlg::~CRosterwrightDlg()
{
    // the context goes before the logger it may still name
    m_context.reset();
}

bool CRosterwrightDlg::OnInitDialog()
{
    // the about item's command must be a system command of ours
    static_assert((IDM_ABOUTBOX & 0xFFF0) == IDM_ABOUTBOX && IDM_ABOUTBOX < 0xF000);
    // Without the string the system menu stays as it was; an entry with no text is never added for
    // the about box.
    std::string about;
    if (platform::LoadResourceString(IDS_ABOUTBOX, about) && !about.empty()) {
        SystemMenu().push_back({"", 0, true});
        SystemMenu().push_back({about, IDM_ABOUTBOX, true});
    }
    // 1 sets the large icon and 0 the small one.
    platform::SendMessage(Handle(), platform::msg::SetIcon, 1, m_hIcon);
    platform::SendMessage(Handle(), platform::msg::SetIcon, 0, m_hSmallIcon);
    Dialog().CheckItem(IDC_ALL, true);
    // Called directly to tick the remaining boxes and set the enabled states. No context exists
    // yet, so the boxes and the context commands start out disabled.
    OnAll();
    return true;
}

// Called for each log line while an import runs. The line is added at once, but the dialog is
// drawn again only when 40 ms have passed since the last time: after a paint, lines at 10 and 30
// ms wait, and one at 45 ms shows all three. The last lines can remain undrawn, which is why
// Import repaints at its end.
void CRosterwrightDlg::WriteLine(const std::string& text)
{
    Dialog().AppendItemText(IDC_LOG, text + "\r\n");
    const std::uint32_t now = platform::TickCount();
    if (platform::TicksSince(now, m_lastLogPaint) >= kLogPaintMs) {
        m_lastLogPaint = now;
        Repaint();
    }
}

platform::LResult CRosterwrightDlg::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    // The low four bits of a system command are reserved for the system, so they are masked off
    // before the comparison. The static_assert in OnInitDialog makes sure that IDM_ABOUTBOX itself
    // has none of them set.
    if (message == platform::msg::SysCommand && (wParam & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal(this);
        return 0;
    }
    // The system asks for this icon when the minimised window is dragged.
    if (message == platform::msg::QueryDragIcon)
        return m_hIcon;
    return platform::TemplateDialogWindow::WindowProc(message, wParam, lParam);
}

void CRosterwrightDlg::Paint(platform::DeviceContext& dc)
{
    platform::TemplateDialogWindow::Paint(dc);
    if (!IsIconic())
        return;
    const platform::Size client = Dialog().ClientSize();
    // Centres the 32-pixel icon, rounding up: a width of 100 gives 34. The position counts from
    // the client area, so the frame and caption are added when drawing.
    const int x = (client.cx - 32 + 1) / 2;
    const int y = (client.cy - 32 + 1) / 2;
    platform::DrawIcon(dc, {platform::kFrameBorder + x, platform::kFrameBorder + platform::kCaptionHeight + y}, m_hIcon);
}

// The wider box wins: "all" settles everything, "equipment" settles its four kinds, and only
// without them do the single boxes count. Pictures are asked for in every case.
ExportOptions CRosterwrightDlg::GetExportOptions()
{
    const platform::TemplateDialog& d = Dialog();
    ExportOptions options;
    options.images = true;
    if (d.IsItemChecked(IDC_ALL)) {
        options.weapons = options.vehicles = options.radios = options.ammunition = true;
        options.forces = options.formationEffects = true;
        return options;
    }
    options.forces = d.IsItemChecked(IDC_FORCES);
    options.formationEffects = d.IsItemChecked(IDC_FORMATION_EFFECTS);
    if (d.IsItemChecked(IDC_EQUIPMENT)) {
        options.weapons = options.vehicles = options.radios = options.ammunition = true;
    } else {
        options.weapons = d.IsItemChecked(IDC_WEAPONS);
        options.vehicles = d.IsItemChecked(IDC_VEHICLES);
        options.radios = d.IsItemChecked(IDC_RADIOS);
        options.ammunition = d.IsItemChecked(IDC_AMMOS);
    }
    return options;
}

void CRosterwrightDlg::UpdateControls()
{
    platform::TemplateDialog& d = Dialog();
    const bool open = m_context != nullptr;
    const bool all = d.IsItemChecked(IDC_ALL);
    const bool equipment = d.IsItemChecked(IDC_EQUIPMENT);
    d.EnableItem(IDC_ALL, open);
    // A box that a wider one covers is disabled. "All" need not be tested for the four equipment
    // kinds, because OnAll ticks the equipment box too, and that disables them.
    for (std::int32_t id : {IDC_EQUIPMENT, IDC_FORCES, IDC_FORMATION_EFFECTS})
        d.EnableItem(id, open && !all);
    for (std::int32_t id : {IDC_WEAPONS, IDC_VEHICLES, IDC_RADIOS, IDC_AMMOS})
        d.EnableItem(id, open && !equipment);
    // the commands that work on the context: our column beside the two XML buttons
    for (std::int32_t id : {IDC_EXPORT_XML, IDC_IMPORT_XML, IDC_EXPORT_HTML, IDC_EXPORT_EXA, IDC_IMPORT_EXA,
                            IDC_REMOVE_BLANK_PICTURES, IDC_FIX_BOMBARD})
        d.EnableItem(id, open);
    Repaint();
}

void CRosterwrightDlg::OnCommand(int id)
{
    switch (id) {
    case IDC_NEW_ESTAB: Guarded([this] { OnNewEstab(); }); return;
    case IDC_OPEN_ESTAB: Guarded([this] { OnOpenEstab(); }); return;
    case IDC_SAVE_ESTAB_AS: Guarded([this] { OnSaveEstabAs(); }); return;
    case IDC_EXPORT_XML: Guarded([this] { OnExportXML(); }); return;
    case IDC_IMPORT_XML: Guarded([this] { OnImportXML(); }); return;
    case IDC_EXPORT_HTML: Guarded([this] { OnExportHTML(); }); return;
    case IDC_EXPORT_EXA: Guarded([this] { OnExportEXA(); }); return;
    case IDC_IMPORT_EXA: Guarded([this] { OnImportEXA(); }); return;
    case IDC_REMOVE_BLANK_PICTURES: Guarded([this] { OnRemoveBlankPictures(); }); return;
    case IDC_FIX_BOMBARD: Guarded([this] { OnFixBombardCapability(); }); return;
    // The check boxes only change controls and so run without Guarded.
    case IDC_ALL: OnAll(); return;
    case IDC_EQUIPMENT: OnEquipment(); return;
    case IDC_WEAPONS:
    case IDC_VEHICLES:
    case IDC_RADIOS:
    case IDC_AMMOS:
    case IDC_FORCES:
    case IDC_FORMATION_EFFECTS: UpdateControls(); return;
    // Other ids, such as the buttons that close the dialog, are left to the base class.
    default: platform::TemplateDialogWindow::OnCommand(id); return;
    }
}

// Keeps exceptions from leaving the command handler. By the time a catch block runs, the body's
// own objects are gone, so a wait box is closed and input is given back before the error box
// opens. bad_alloc must be caught ahead of std::exception, from which it derives.
template <class Body>
void CRosterwrightDlg::Guarded(Body&& body)
{
    try {
        body();
    } catch (const std::bad_alloc&) {
        Message("Out of memory", platform::MB_ICONERROR);
    } catch (const std::exception& e) {
        Message(e.what(), platform::MB_ICONERROR);
    } catch (...) {
        Message("An unexpected error stopped the command", platform::MB_ICONERROR);
    }
    // Reached after success and after a reported error alike, so the dialog is redrawn in both
    // cases.
    Repaint();
}

void CRosterwrightDlg::Message(const std::string& text, std::uint32_t icon)
{
    // Has to be a named object: a temporary would end with its statement, and the dialog would
    // take input while the box is still up.
    InputOff off(*this);
    platform::ShowMessageBox({text, kRosterwrightName, platform::MB_OK | icon, true});
}

// Returns false when no file was chosen; the callers then return without a message. save picks the
// title and the kind of dialog.
bool CRosterwrightDlg::AskForFile(bool save, const char* extension, const char* filter, std::string& path)
{
    platform::FileDialogRequest request;
    request.save = save;
    request.title = save ? "Save As" : "Open";
    request.defaultExtension = extension;
    request.filter = filter;
    request.flags = platform::OFN_HIDEREADONLY | platform::OFN_OVERWRITEPROMPT;
    request.hasOwner = true;
    InputOff off(*this);
    return platform::ShowFileDialog(request, path);
}

void CRosterwrightDlg::OnNewEstab()
{
    // The old context is released before the new one is made, so the two never exist side by side.
    // OnOpenEstab does it the other way round, because opening can fail on a bad file.
    m_context.reset();
    m_context = std::make_unique<EstabContext>();
    m_context->New();
    Dialog().SetItemText(IDC_FILE_LABEL, "<new estab file>");
    UpdateControls();
}

void CRosterwrightDlg::OnOpenEstab()
{
    std::string path;
    if (!AskForFile(false, ".hbe", kEstabFilter, path))
        return;
    // a file that does not open leaves the context that was there
    auto context = std::make_unique<EstabContext>();
    context->Open(path);
    Dialog().SetItemText(IDC_FILE_LABEL, path);
    // Reached only when Open has not thrown. The move releases the context that was there before.
    m_context = std::move(context);
    UpdateControls();
}

void CRosterwrightDlg::OnSaveEstabAs()
{
    if (!m_context)
        return;
    std::string path;
    if (!AskForFile(true, ".hbe", kEstabFilter, path))
        return;
    m_context->Save(path);
    Dialog().SetItemText(IDC_FILE_LABEL, path);
    UpdateControls();
}

void CRosterwrightDlg::OnExportXML()
{
    if (!m_context)
        return;
    // Stands first so that pictures which cannot be written stop the command before any text is
    // generated or a name asked for. It returns nothing that is used here, so it can refuse only
    // by throwing.
    RefuseUnwritablePictures(*m_context);
    std::string text;
    EstabImageMap images;
    {
        // The inner block ends the wait box before the file dialog opens. The same pattern is used
        // in the other exports.
        RWWaitDlg wait("Generating XML...", this);
        m_context->ExportXML(GetExportOptions(), text, &images);
    }
    std::string path;
    if (!AskForFile(true, ".xml", kXMLFilter, path))
        return;
    // Text and pictures were both collected before the name was asked for, so cancelling the
    // dialog leaves nothing on the disk.
    WriteEstabXMLFile(path, text, images);
    Message("Export complete", platform::MB_ICONINFORMATION);
}

void CRosterwrightDlg::OnImportXML()
{
    if (!m_context)
        return;
    std::string path;
    if (!AskForFile(false, ".xml", kXMLFilter, path))
        return;
    // The file and its pictures are read before Import is called, so a file that cannot be read
    // leaves the log and the context alone.
    const std::string text = ReadEstabXMLFile(path);
    EstabImageMap images;
    LoadImageFolder(ImageFolderFor(path), images);
    Import(text, images);
}

// Shared by the XML and the archive import. m_context must not be null; both callers check it.
void CRosterwrightDlg::Import(const std::string& text, EstabImageMap& images)
{
    {
        RWWaitDlg wait("Importing XML...", this);
        m_context->ClearLog();
        // The counts start again for each import, so that the HasImportFailures test below speaks
        // of this one and not of an earlier one.
        m_context->ClearCounts();
        m_context->SetLogger(this);
        Dialog().SetItemText(IDC_LOG, "");
        // Starts the 40 ms of WriteLine now; the repaint that follows shows the emptied log before
        // the first line arrives.
        m_lastLogPaint = platform::TickCount();
        Repaint();
        m_context->ImportXML(text, images);
    }
    // Shows the lines that WriteLine added after its last paint.
    Repaint();
    if (m_context->HasImportFailures())
        Message("Import complete.  One or more objects failed to import correctly.  Please examine the log for details.",
                platform::MB_ICONWARNING);
    else
        Message("Import complete.", platform::MB_ICONINFORMATION);
}

void CRosterwrightDlg::OnExportHTML()
{
    if (!m_context)
        return;
    std::string text;
    {
        RWWaitDlg wait("Generating HTML...", this);
        m_context->ExportHTML(GetExportOptions(), text);
    }
    std::string path;
    if (!AskForFile(true, ".html", kHTMLFilter, path))
        return;
    // The text is written byte for byte, with no change of line ends. A failed write is thrown, so
    // that Guarded reports it with the path.
    if (!platform::ReplaceFileAtomically(platform::ToNativePath(path),
                                         std::vector<std::uint8_t>(text.begin(), text.end())))
        throw RWException_CantWriteXMLFile(path);
}

void CRosterwrightDlg::OnExportEXA()
{
    if (!m_context)
        return;
    RefuseUnwritablePictures(*m_context);
    EstabArchive archive;
    {
        RWWaitDlg wait("Exporting...", this);
        // Fills the archive's own members, so nothing is copied between the export and Write.
        m_context->ExportXML(GetExportOptions(), archive.xmlText, &archive.images);
    }
    std::string path;
    if (!AskForFile(true, ".exa", kArchiveFilter, path))
        return;
    archive.Write(path);
}

void CRosterwrightDlg::OnImportEXA()
{
    if (!m_context)
        return;
    std::string path;
    if (!AskForFile(false, ".exa", kArchiveFilter, path))
        return;
    EstabArchive archive;
    // Read comes before Import for the same reason as in OnImportXML: a bad archive throws while
    // the old log still stands.
    archive.Read(path);
    Import(archive.xmlText, archive.images);
}

void CRosterwrightDlg::OnRemoveBlankPictures()
{
    if (!m_context)
        return;
    const int count = m_context->RemoveBlankPictures();
    Message(Format("Done!  There were %d items of equipment whose picture was blank.  These have been removed.", count),
            platform::MB_ICONINFORMATION);
}

void CRosterwrightDlg::OnFixBombardCapability()
{
    if (!m_context)
        return;
    const int count = m_context->FixBombardCapability();
    // The count is also the answer to whether anything was wrong, so 0 gets a sentence of its own.
    if (count != 0)
        Message(Format("Done!  There were %d forces with inconsistent bombard/on-call support capability.  These have "
                       "been fixed.",
                       count),
                platform::MB_ICONINFORMATION);
    else
        Message("No forces were found with inconsistent bombard/on-call support capability",
                platform::MB_ICONINFORMATION);
}

// Ticking "all" ticks every box below it. Clearing it changes no other box: they stay ticked and
// become available for clearing one by one.
void CRosterwrightDlg::OnAll()
{
    platform::TemplateDialog& d = Dialog();
    if (d.IsItemChecked(IDC_ALL))
        for (std::int32_t id : {IDC_EQUIPMENT, IDC_WEAPONS, IDC_VEHICLES, IDC_RADIOS, IDC_AMMOS, IDC_FORCES,
                                IDC_FORMATION_EFFECTS})
            d.CheckItem(id, true);
    UpdateControls();
}

// Works like OnAll, for the four equipment kinds only.
void CRosterwrightDlg::OnEquipment()
{
    platform::TemplateDialog& d = Dialog();
    if (d.IsItemChecked(IDC_EQUIPMENT))
        for (std::int32_t id : {IDC_WEAPONS, IDC_VEHICLES, IDC_RADIOS, IDC_AMMOS})
            d.CheckItem(id, true);
    UpdateControls();
}

// ---------------------------------------------------------------- running it

bool RunRosterwrightDialog(bool asMainWindow)
{
    // a display chosen here is given back, so that a program that called us finds its own
    const bool choose = platform::GetDialogDisplay() == platform::DialogDisplay::Console;
    // A display that the caller has already set is used as it is, because choose is then false and
    // nothing is chosen. When choosing fails the display is still the console, so there is nothing
    // to give back.
    if (choose && platform::ChooseDialogDisplay() == platform::DialogDisplay::Console) {
        std::fprintf(stderr, "Rosterwright: the dialog needs a display (DISPLAY or WAYLAND_DISPLAY); without one, "
                             "compile with -compile file.xml\n");
        return false;
    }
    // UseSdlEvents stands last, so it is called only for an SDL display that was chosen here. A
    // caller's own event handling is neither started nor stopped.
    const bool events = choose && platform::GetDialogDisplay() == platform::DialogDisplay::Sdl && platform::UseSdlEvents();
    // A destructor does the restoring, so it also happens when the dialog throws. Declared before
    // the dialog, restore is destroyed after it, and the display stays in place until the dialog
    // is gone. Events are stopped before the display is handed back.
    struct Restore {
        bool choose, events;
        ~Restore()
        {
            if (events)
                platform::StopSdlEvents();
            if (choose)
                platform::SetDialogDisplay(platform::DialogDisplay::Console);
        }
    } restore{choose, events};
    CRosterwrightDlg dialog;
    // Declared after the dialog and so destroyed before it: the application never holds a pointer
    // to a main window that no longer exists.
    struct MainWindow {
        bool set;
        ~MainWindow()
        {
            if (set)
                ZRApplication::SetMainWindow(nullptr);
        }
    } mainWindow{asMainWindow};
    if (asMainWindow)
        ZRApplication::SetMainWindow(&dialog);
    // The dialog's own result is dropped; true says only that it was shown and has been closed.
    dialog.DoModal();
    return true;
}
