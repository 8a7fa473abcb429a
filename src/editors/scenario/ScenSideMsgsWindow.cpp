/*
 * Lets the user edit the nine texts of one side in a dialog that deletes itself when its window
 * goes. Two parallel arrays carry the work: kEdits gives the control ids, kSideTexts the
 * accessors, and one index picks the edit, the getter and the setter. OnInitDialog copies the
 * side's texts into the edits, and CommitEdits copies them back. ChooseSignature changes just the
 * signature edit, so the side keeps its old picture until the next commit. AddSideMessagesTemplate
 * lays the dialog out in code and files it under its id.
 */
#include "editors/scenario/ScenSideMsgsWindow.h"
#include "editors/scenario/PlotwrightResources.h"

#include "app/documents/Win32ScenarioDocument.h"
#include "editors/scenario/SideDataWindows.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "scenario/model/ScenSide.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace st = platform::styles;

namespace {

constexpr const char* kPictureFolder = "Graphics\\Scenario\\";

std::string LowerAscii(std::string text)
{
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative for bytes above 127, hence the unsigned char parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The existing file's real path: exactly as given, or else matched without
// regard to letter case from the root.
std::optional<std::filesystem::path> RealFilePath(const std::string& path)
{
    namespace fs = std::filesystem;
    const std::string native = platform::ToNativePath(path);
    std::error_code error;
    fs::path real = fs::canonical(native, error);
    // The search by any letter case needs an absolute path, because it starts at "/" and takes the
    // rest without its leading slash. A find runs canonical again, which clears the first error;
    // without a find that error stands and the result is empty.
    if (error && !native.empty() && native.front() == '/') {
        if (const std::optional<std::string> found = platform::FindCaseInsensitive("/", native.substr(1)))
            real = fs::canonical(*found, error);
    }
    // A folder that exists is turned down as well as a missing path.
    if (error || !fs::is_regular_file(real, error))
        return std::nullopt;
    return real;
}

// Getters and setters of the nine texts in the order of the edits.
struct SideText {
    const std::string& (ScenSide::*get)() const;
    void (ScenSide::*set)(const std::string&);
};
// The order must match kEdits, since nothing but the index joins them: entry 2 serves kSignature,
// entry 6 joins kDecisiveLoss to the decisive defeat text, and entry 8 joins kDraw to the
// stalemate text.
constexpr std::array<SideText, 9> kSideTexts{{
    {&ScenSide::GetCommanderName, &ScenSide::SetCommanderName},
    {&ScenSide::GetCommanderTitle, &ScenSide::SetCommanderTitle},
    {&ScenSide::GetSignatureImagePath, &ScenSide::SetSignatureImagePath},
    {&ScenSide::GetBriefing, &ScenSide::SetBriefing},
    {&ScenSide::GetDecisiveVictoryText, &ScenSide::SetDecisiveVictoryText},
    {&ScenSide::GetMarginalVictoryText, &ScenSide::SetMarginalVictoryText},
    {&ScenSide::GetDecisiveDefeatText, &ScenSide::SetDecisiveDefeatText},
    {&ScenSide::GetMarginalDefeatText, &ScenSide::SetMarginalDefeatText},
    {&ScenSide::GetStalemateText, &ScenSide::SetStalemateText},
}};

} // namespace

ScenSideMsgsWindow::ScenSideMsgsWindow(ScenSide* side) : side(side)
{
    for (std::size_t i = 0; i < kEdits.size(); ++i)
        AttachItem(kEdits[i], edits[i]);
}

// The window is made with new because PostNcDestroy deletes it; a caller must not delete it. A
// null side gives null and makes nothing.
ScenSideMsgsWindow* ScenSideMsgsWindow::Create(ScenSide* side, platform::Window* parent)
{
    return side ? ShowSideWindowFromTemplate(new ScenSideMsgsWindow(side), parent) : nullptr;
}

// An id outside kEdits gives edit 0, the one for kName, rather than an error.
platform::EditControl& ScenSideMsgsWindow::Edit(std::int32_t id)
{
    const auto at = std::find(kEdits.begin(), kEdits.end(), id);
    return edits[static_cast<std::size_t>(at == kEdits.end() ? 0 : at - kEdits.begin())];
}

bool ScenSideMsgsWindow::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    if (ScenSide* owner = GetSide()) {
        // GetName may return null, and adding a null char pointer to a std::string is undefined,
        // so an empty text takes its place.
        SetText(std::string("Side briefing for - ") + (owner->GetName() ? owner->GetName() : ""));
        for (std::size_t i = 0; i < kSideTexts.size(); ++i)
            edits[i].SetWindowText((owner->*kSideTexts[i].get)());
    }
    return true;
}

// Writes all nine texts, edited or not. The result is true even when the side is gone and nothing
// was stored.
bool ScenSideMsgsWindow::CommitEdits()
{
    if (ScenSide* owner = GetSide())
        for (std::size_t i = 0; i < kSideTexts.size(); ++i)
            (owner->*kSideTexts[i].set)(edits[i].GetWindowText());
    return true;
}

void ScenSideMsgsWindow::OnOK()
{
    // The texts are read from the edit controls, so they must be committed before the window is
    // destroyed.
    CommitEdits();
    platform::DestroyWindow(*this);
}

void ScenSideMsgsWindow::PostNcDestroy()
{
    // The registry must drop the pointer before the object dies, and no member may be touched
    // after the delete.
    SideWindowRegistry::Of(SideWindowKind::Briefing).Remove(this);
    delete this;
}

// For the program folder /games/p, the file /games/p/graphics/scenario/Staff/a.bmp gives
// "Graphics\Scenario\Staff\a.bmp". An empty result means the pictures folder or the file was not
// found, or the file lies elsewhere.
std::optional<std::string> ScenSideMsgsWindow::SignatureFor(const std::string& chosen, const std::string& programFolder)
{
    namespace fs = std::filesystem;
    const std::optional<std::string> pictures = platform::FindCaseInsensitive(programFolder, kPictureFolder);
    if (!pictures)
        return std::nullopt;
    std::error_code error;
    const fs::path folder = fs::canonical(*pictures, error);
    const std::optional<fs::path> file = RealFilePath(chosen);
    if (error || !file)
        return std::nullopt;
    // The slash at the end keeps a sibling out: ".../Scenario/" is no prefix of
    // ".../Scenario2/a.bmp".
    const std::string folderText = folder.string() + "/";
    const std::string fileText = file->string();
    // within the folder, at a folder boundary
    if (fileText.size() <= folderText.size() ||
        LowerAscii(fileText.substr(0, folderText.size())) != LowerAscii(folderText))
        return std::nullopt;
    // The rest is cut from the path as it stands on disk, not from the lowered copy, so its letter
    // case is kept.
    std::string rest = fileText.substr(folderText.size());
    std::replace(rest.begin(), rest.end(), '/', '\\');
    return kPictureFolder + rest;
}

void ScenSideMsgsWindow::ChooseSignature()
{
    const std::string programFolder = Win32ScenarioDocument::GetProgramFolder();
    platform::EditControl& signature = Edit(kSignature);
    platform::FileDialogRequest request;
    request.filter = "Windows or OS/2 Bitmap (*.bmp)|*.bmp||";
    request.fileName = signature.GetWindowText();
    // The dialog opens in the folder of the present picture if that is found, or else in the
    // pictures folder; failing both, initialFolder stays unset.
    if (const std::optional<std::string> current =
            platform::FindCaseInsensitive(programFolder, signature.GetWindowText()))
        request.initialFolder = std::filesystem::path(*current).parent_path().string();
    else if (const std::optional<std::string> pictures = platform::FindCaseInsensitive(programFolder, kPictureFolder))
        request.initialFolder = *pictures;
    // OFN_NOCHANGEDIR keeps the dialog from moving the process's current directory, on which
    // relative paths elsewhere would depend.
    request.flags = platform::OFN_FILEMUSTEXIST | platform::OFN_NOCHANGEDIR | platform::OFN_HIDEREADONLY;
    request.hasOwner = true;
    std::string chosen;
    if (!platform::ShowFileDialog(request, chosen))
        return;
    if (const std::optional<std::string> stored = SignatureFor(chosen, programFolder)) {
        signature.SetWindowText(*stored);
        return;
    }
    platform::MessageBoxRequest box;
    box.text = "The bitmap you wish to use must be saved within " + programFolder + "/Graphics/Scenario/" +
               ".  The bitmap location has not been changed.";
    box.flags = platform::MB_OK | platform::MB_ICONEXCLAMATION;
    box.hasOwner = true;
    platform::ShowMessageBox(box);
}

platform::LResult ScenSideMsgsWindow::WindowProc(std::uint32_t message, platform::WParam wParam,
                                                 platform::LParam lParam)
{
    // The high word is tested too, because a button sends its other notifications with the same id
    // in the low word.
    if (message == platform::msg::Command && platform::LowWord(wParam) == kChooseSignature &&
        platform::HighWord(wParam) == platform::BN_CLICKED) {
        ChooseSignature();
        return 0;
    }
    return platform::Dialog::WindowProc(message, wParam, lParam);
}

void AddSideMessagesTemplate(platform::ResourceModule& module)
{
    platform::DialogTemplate t = platform::ModalDialogTemplate(ScenSideMsgsWindow::kTemplate, "Scenario Information", {0, 0, 468, 376});
    auto add = [&t](platform::DialogItemTemplate item) { t.items.push_back(std::move(item)); };
    constexpr std::uint32_t kLine = st::WS_BORDER | st::WS_TABSTOP | st::ES_AUTOHSCROLL;
    // ES_WANTRETURN lets Enter start a new line in these edits instead of pressing the default OK
    // button.
    constexpr std::uint32_t kLines =
        st::WS_BORDER | st::WS_TABSTOP | st::WS_VSCROLL | st::ES_MULTILINE | st::ES_AUTOVSCROLL | st::ES_WANTRETURN;
    add(platform::DialogItem("STATIC", "Name", -1, st::SS_LEFT, {14, 20, 54, 30}));
    add(platform::DialogItem("EDIT", "", ScenSideMsgsWindow::kName, kLine, {56, 18, 226, 30}));
    add(platform::DialogItem("STATIC", "Title", -1, st::SS_LEFT, {240, 20, 270, 30}));
    add(platform::DialogItem("EDIT", "", ScenSideMsgsWindow::kTitle, kLine, {272, 18, 454, 30}));
    add(platform::DialogItem("STATIC", "Signature", -1, st::SS_LEFT, {14, 38, 54, 48}));
    add(platform::DialogItem("EDIT", "", ScenSideMsgsWindow::kSignature, kLine, {56, 36, 430, 48}));
    add(platform::DialogItem("BUTTON", "...", ScenSideMsgsWindow::kChooseSignature, st::WS_TABSTOP, {434, 36, 454, 48}));
    add(platform::DialogItem("BUTTON", " Supreme Commander ", -1, st::BS_GROUPBOX, {7, 6, 461, 56}));
    add(platform::DialogItem("EDIT", "", ScenSideMsgsWindow::kBriefing, kLines, {14, 72, 454, 150}));
    add(platform::DialogItem("BUTTON", " Briefing ", -1, st::BS_GROUPBOX, {7, 60, 461, 156}));
    struct Message {
        const char* group;
        std::int32_t id;
        platform::Rect box;
    };
    const Message messages[] = {
        {" Decisive Victory ", ScenSideMsgsWindow::kDecisiveVictory, {7, 160, 232, 236}},
        {"Marginal Victory ", ScenSideMsgsWindow::kMarginalVictory, {236, 160, 461, 236}},
        {" Decisive Loss ", ScenSideMsgsWindow::kDecisiveLoss, {7, 240, 232, 316}},
        {" Marginal Loss ", ScenSideMsgsWindow::kMarginalLoss, {236, 240, 461, 316}},
        {" Draw ", ScenSideMsgsWindow::kDraw, {7, 320, 232, 370}},
    };
    for (const Message& m : messages) {
        // The edit sits inside its group box, 7 units in from the sides, 12 from the top and 6
        // from the bottom: the box {7, 320, 232, 370} gives the edit {14, 332, 225, 364}.
        add(platform::DialogItem("EDIT", "", m.id, kLines, {m.box.left + 7, m.box.top + 12, m.box.right - 7, m.box.bottom - 6}));
        add(platform::DialogItem("BUTTON", m.group, -1, st::BS_GROUPBOX, m.box));
    }
    add(platform::DialogItem("BUTTON", "OK", platform::IDOK, st::WS_TABSTOP | st::BS_DEFPUSHBUTTON, {350, 352, 402, 366}));
    add(platform::DialogItem("BUTTON", "Cancel", platform::IDCANCEL, st::WS_TABSTOP, {408, 352, 460, 366}));
    module.dialogs[t.id] = t;
}
