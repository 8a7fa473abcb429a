/*
 * Runs a modal file chooser that is drawn and hit-tested by hand from one set of client
 * rectangles. The constructor parses the filters, picks a start folder and calls ReadFolder, which
 * rebuilds the entries; RunModal then feeds messages to WindowProc until result holds a value.
 * Keys and clicks reach Choose, which moves the selection, and Accept, which opens a folder or
 * ends the dialog with a path. An unset result means the dialog is still running; an empty string
 * in it means it was cancelled.
 */
#include "platform/file_dialog_window.h"

#include <filesystem>

#include "platform/dc.h"
#include "platform/message.h"
#include "platform/system.h"
#include "platform/text.h"

#include <fnmatch.h>
#include <unistd.h>

namespace platform {

namespace {

// Client pixels. The name box, filter line and buttons are placed from kList.bottom, directly or
// through each other: 12 rows of 16 make the list span y 26 to 222, the name box 230 to 250 and
// Cancel 258 to 280, which gives a height of 288.
constexpr std::int32_t kWidth = 420;
constexpr std::int32_t kRowHeight = 16;
constexpr int kRows = 12;
constexpr Rect kFolderLine{8, 6, kWidth - 8, 22};
constexpr Rect kList{8, 26, kWidth - 8, 26 + kRows * kRowHeight + 4};
constexpr Rect kNameBox{90, kList.bottom + 8, kWidth - 90, kList.bottom + 28};
constexpr Rect kFilterLine{90, kNameBox.bottom + 6, kWidth - 90, kNameBox.bottom + 24};
constexpr Rect kOk{kWidth - 82, kList.bottom + 8, kWidth - 8, kList.bottom + 30};
constexpr Rect kCancel{kWidth - 82, kList.bottom + 36, kWidth - 8, kList.bottom + 58};
constexpr std::int32_t kHeight = kCancel.bottom + 8;

// "/home/user" gives "/home"; "/home" and "/" both give "/", since a slash at index 0 is the root
// itself. Expects no trailing slash: "/a/b/" would lose only that slash.
std::string ParentFolder(const std::string& folder)
{
    const std::size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return folder.substr(0, slash);
}

std::string Join(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Takes the frame and caption off a mouse position, which brings it into the coordinates of the
// layout rectangles; Paint gets there by moving the viewport origin.
Point ClientPoint(LParam position)
{
    return {LowWord(static_cast<std::uintptr_t>(position)) - kFrameBorder,
            HighWord(static_cast<std::uintptr_t>(position)) - kFrameBorder - kCaptionHeight};
}

} // namespace

FileDialogWindow::FileDialogWindow(const FileDialogRequest& r)
    : DialogWindow("#32770", r.title), request(r), name(r.fileName)
{
    // "Description|pattern;pattern|...||"
    std::vector<std::string> parts;
    // Empty parts are kept so the pairs below stay aligned: "Text|*.txt;*.log||" gives "Text",
    // "*.txt;*.log" and an empty part.
    std::size_t start = 0;
    while (start < request.filter.size()) {
        std::size_t bar = request.filter.find('|', start);
        if (bar == std::string::npos)
            bar = request.filter.size();
        parts.push_back(request.filter.substr(start, bar - start));
        start = bar + 1;
    }
    // An empty description ends the list, and a last part without a partner is ignored.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty())
            break;
        Filter f{parts[i], {}};
        std::size_t p = 0;
        while (p <= parts[i + 1].size()) {
            std::size_t semi = parts[i + 1].find(';', p);
            if (semi == std::string::npos)
                semi = parts[i + 1].size();
            if (semi > p)
                f.patterns.push_back(parts[i + 1].substr(p, semi - p));
            p = semi + 1;
        }
        filters.push_back(f);
    }
    // At least one filter must exist: ReadFolder indexes the list, and the Tab key takes a
    // remainder by its size, which would divide by zero.
    if (filters.empty())
        filters.push_back({"All Files (*.*)", {"*"}});
    const std::string here = GetCurrentDirectory();
    folder = here.empty() ? std::string(1, '/') : here;
    std::error_code error;
    // With the error_code overload a missing initial folder counts as no directory instead of
    // throwing, and the current directory stays in use.
    if (!request.initialFolder.empty() &&
        std::filesystem::is_directory(request.initialFolder, error))
        folder = request.initialFolder;
    ReadFolder();
}

void FileDialogWindow::ReadFolder()
{
    entries.clear();
    if (folder != "/")
        entries.push_back("../");
    std::vector<std::string> files;
    for (const FolderEntry& e : ListFolder(folder)) {
        if (e.isFolder) {
            entries.push_back(e.name + "/");
            continue;
        }
        if (request.chooseFolder)
            continue;
        // "*.*" is tested by itself because fnmatch would demand a dot and hide names such as
        // "Makefile". The break lists a file once even when two patterns match it.
        for (const std::string& pattern : filters[static_cast<std::size_t>(filterIndex)].patterns)
            if (pattern == "*.*" || fnmatch(pattern.c_str(), e.name.c_str(), FNM_CASEFOLD) == 0) {
                files.push_back(e.name);
                break;
            }
    }
    entries.insert(entries.end(), files.begin(), files.end());
    // Both are indexes into the previous entries, so they are reset whenever the list is rebuilt.
    selection = -1;
    top = 0;
}

// Scrolls just enough to show the selection: with top 0, choosing index 12 sets top to 1. An index
// outside the entries is ignored, so the arrow keys can step past either end without a check of
// their own.
void FileDialogWindow::Choose(int index)
{
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return;
    selection = index;
    if (selection < top)
        top = selection;
    if (selection >= top + kRows)
        top = selection - kRows + 1;
    if (entries[static_cast<std::size_t>(index)].back() != '/')
        name = entries[static_cast<std::size_t>(index)];
}

void FileDialogWindow::Accept()
{
    // A chosen folder (or a typed one) is opened instead of taken.
    std::string target;
    // A selected folder counts only while name is empty or equal to that entry; otherwise the
    // typed name decides.
    if (selection >= 0 && entries[static_cast<std::size_t>(selection)].back() == '/' &&
        (name.empty() || name == entries[static_cast<std::size_t>(selection)]))
        target = entries[static_cast<std::size_t>(selection)];
    else if (name == ".." || (!name.empty() && name.back() == '/'))
        target = name;
    if (!target.empty()) {
        if (target == "../" || target == "..")
            folder = ParentFolder(folder);
        else
            folder = Join(folder, target.substr(0, target.size() - (target.back() == '/' ? 1 : 0)));
        // Cleared so that the name used to open this folder is not taken as a file name by the
        // next Accept.
        name.clear();
        ReadFolder();
        return;
    }
    if (request.chooseFolder) {
        if (name.empty())
            result = folder;
        return;
    }
    if (name.empty())
        return;
    std::string path = name.front() == '/' ? name : Join(folder, name);
    // The tests below look at checked. When saving, a name without a dot gets the default
    // extension there, so "report" with ".txt" is tested as "report.txt"; result receives path
    // without that addition.
    std::string checked = path;
    if (request.save && !request.defaultExtension.empty() && name.find('.') == std::string::npos)
        checked += request.defaultExtension;
    const bool exists = ::access(checked.c_str(), F_OK) == 0;
    if (!request.save && (request.flags & OFN_PATHMUSTEXIST) && !exists) {
        ShowMessageBox({checked + "\nFile not found.\nCheck the file name and try again.", request.title,
                        MB_OK | MB_ICONWARNING, true});
        return;
    }
    // Comes before the overwrite question, so nobody is asked about replacing a file that would
    // then be refused.
    if (request.save && exists && (request.flags & OFN_NOREADONLYRETURN) && ::access(checked.c_str(), W_OK) != 0) {
        ShowMessageBox({checked + "\nThis file is set to read-only.\nTry again with a different file name.",
                        request.title, MB_OK | MB_ICONWARNING, true});
        return;
    }
    if (request.save && exists && (request.flags & OFN_OVERWRITEPROMPT) &&
        ShowMessageBox({checked + " already exists.\nDo you want to replace it?", request.title,
                        MB_YESNO | MB_ICONWARNING, true}) != IDYES)
        return;
    result = path;
}

// Gives an index into entries, or -1 for no entry. The 2 matches the inset at which Paint draws
// the rows: with top 5, y 60 gives 5 + (60 - 26 - 2) / 16 = 7.
int FileDialogWindow::RowAt(LParam position) const
{
    const Point p = ClientPoint(position);
    if (!kList.Contains(p))
        return -1;
    const int row = top + (p.y - kList.top - 2) / kRowHeight;
    return row < static_cast<int>(entries.size()) ? row : -1;
}

int FileDialogWindow::ButtonAt(LParam position) const
{
    const Point p = ClientPoint(position);
    if (kOk.Contains(p))
        return IDOK;
    if (kCancel.Contains(p))
        return IDCANCEL;
    return 0;
}

LResult FileDialogWindow::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::KeyDown:
        if (wParam == vk::Return)
            Accept();
        else if (wParam == vk::Escape)
            result = std::string();
        else if (wParam == vk::Up)
            Choose(selection < 0 ? 0 : selection - 1);
        else if (wParam == vk::Down)
            Choose(selection + 1);
        else if (wParam == vk::Back && !name.empty())
            name.pop_back();
        else if (wParam == vk::Tab) {
            filterIndex = (filterIndex + 1) % static_cast<int>(filters.size());
            ReadFolder();
        }
        Repaint();
        return 0;
    case msg::Char: {
        const unsigned char c = static_cast<unsigned char>(wParam & 0xFF);
        // Control characters are dropped, so Tab, Backspace or Escape cannot end up in the name;
        // the KeyDown case acts on those keys.
        if (c >= 0x20 && c != 0x7f && name.size() < 255) {
            name.push_back(static_cast<char>(c));
            Repaint();
        }
        return 0;
    }
    case msg::LButtonDown: {
        pressed = ButtonAt(lParam);
        const int row = RowAt(lParam);
        if (row >= 0) {
            if (row == selection)
                Accept();
            else
                Choose(row);
        }
        Repaint();
        return 0;
    }
    case msg::LButtonUp: {
        const int id = ButtonAt(lParam);
        const int was = pressed;
        pressed = 0;
        // Press and release must hit the same button, so sliding off before letting go cancels the
        // click.
        if (id && id == was) {
            if (id == IDOK)
                Accept();
            else
                result = std::string();
        }
        Repaint();
        return 0;
    }
    case msg::Close:
        result = std::string();
        return 0;
    default:
        return DialogWindow::WindowProc(message, wParam, lParam);
    }
}

Size FileDialogWindow::ComputeSize() { return FrameSizeForClient({kWidth, kHeight}); }

void FileDialogWindow::Paint(DeviceContext& dc)
{
    const int level = dc.SaveDC();
    const Point origin = dc.GetViewportOrigin();
    const Rect client = DrawPopupFrame(dc, FrameSizeForClient({kWidth, kHeight}), request.title);
    // Added to the existing origin, not put in its place, so the layout rectangles work unchanged
    // wherever the window is drawn.
    dc.SetViewportOrigin({origin.x + client.left, origin.y + client.top});
    dc.IntersectClipRect({0, 0, client.Width(), client.Height()});
    const LogFont font = DialogFont("MS Sans Serif", 8);
    dc.SelectFont(font);
    dc.SetBkMode(BkMode::Transparent);
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    Rect line = kFolderLine;
    dc.DrawText("Look in: " + folder, line, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    dc.FillRect(kList, GetSysColor(COLOR_WINDOW));
    dc.FrameRect(kList, GetSysColor(COLOR_3DSHADOW));
    for (int row = 0; row < kRows && top + row < static_cast<int>(entries.size()); ++row) {
        Rect r{kList.left + 2, kList.top + 2 + row * kRowHeight, kList.right - 2, kList.top + 2 + (row + 1) * kRowHeight};
        if (top + row == selection)
            dc.FillRect(r, GetSysColor(COLOR_ACTIVECAPTION));
        dc.SetTextColor(GetSysColor(top + row == selection ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT));
        Rect text = r.Inflate(-2, 0);
        dc.DrawText(entries[static_cast<std::size_t>(top + row)], text, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    }
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    Rect label{8, kNameBox.top, kNameBox.left - 4, kNameBox.bottom};
    dc.DrawText("File name:", label, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    dc.FillRect(kNameBox, GetSysColor(COLOR_WINDOW));
    dc.FrameRect(kNameBox, GetSysColor(COLOR_3DSHADOW));
    Rect nameText = kNameBox.Inflate(-3, 0);
    dc.DrawText(name + "_", nameText, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    Rect typeLabel{8, kFilterLine.top, kFilterLine.left - 4, kFilterLine.bottom};
    dc.DrawText("Files of type:", typeLabel, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    Rect filterText = kFilterLine;
    dc.DrawText(filters[static_cast<std::size_t>(filterIndex)].description + "  (Tab: next)", filterText,
                DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    DrawPushButton(dc, kOk, request.save ? "&Save" : "&Open", true, pressed == IDOK, font);
    DrawPushButton(dc, kCancel, "Cancel", false, pressed == IDCANCEL, font);
    dc.RestoreDC(level);
}

bool FileDialogWindow::RunModal(std::string& path)
{
    Show();
    while (!result) {
        RunModalIdleHook();
        Message m;
        if (!GetMessage(m)) {
            // Posted again so that an outer message loop sees the quit too; this dialog then ends
            // as cancelled.
            PostQuitMessage(static_cast<int>(m.wParam));
            result = std::string();
            break;
        }
        DispatchMessage(m);
    }
    Hide();
    if (result->empty())
        return false;
    path = *result;
    return true;
}

} // namespace platform
