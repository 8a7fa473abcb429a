/*
 * Edits a map's size, altitude values, object shift and data folder in a dialog, and builds its
 * template. The public fields are the state: OnInitDialog writes them to the controls, and
 * WindowProc reads size, layer height and rescale tick back as they change, refreshing what
 * depends on them. OnOK reads everything again, checks it and rounds the sizes before the dialog
 * ends. Nothing here restores the fields on Cancel, so a caller should use them only after OK.
 */
#include "editors/map/MapDialog.h"

#include <algorithm>
#include <cstdlib>

#include "editors/map/ChartwrightDoc.h"
#include "editors/map/MapCropper.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/resources.h"

namespace {

namespace st = platform::styles;
// The edit boxes in the order of m_edits.
constexpr std::int32_t kMapDialogEdits[] = {MapDialog::kWidthEdit,       MapDialog::kHeightEdit,
                                            MapDialog::kBaseAltitudeEdit, MapDialog::kMetresEdit,
                                            MapDialog::kRepositionXEdit, MapDialog::kRepositionYEdit};
// What the new-map form hides: the rescale box, the reposition fields and
// their labels, the note, the data folder's controls and Browse.
constexpr std::int32_t kMapDataOnly[] = {1343, 1366, 1368, 1369, 1370, 1371, 1374, 6426, 6427, 6428, 3};

// Trailing text is ignored, so "12km" gives 12, and text without a number gives 0. Clamping before
// the cast turns 3000000000 into 2147483647 instead of a wrapped, negative size.
int32_t ReadNumber(const std::string& text)
{
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str())
        return 0;
    return static_cast<int32_t>(std::max<long long>(INT32_MIN, std::min<long long>(INT32_MAX, value)));
}

} // namespace

MapDialog::MapDialog(int metresPerLayer) : metresPerLayer(metresPerLayer)
{
    // Position i in m_edits belongs to position i in kMapDialogEdits, and the values in
    // OnInitDialog follow the same order; a new box needs the same place in all three.
    for (size_t i = 0; i < m_edits.size(); ++i)
        AttachItem(kMapDialogEdits[i], m_edits[i]);
    AttachItem(kRescaleBox, m_rescaleBox);
}

MapDialog::MapDialog(int metresPerLayer, int32_t width, int32_t height, std::string dataFolder, int32_t baseAltitude)
    : MapDialog(metresPerLayer)
{
    form = Form::kMapData;
    this->width = width;
    this->height = height;
    this->dataFolder = std::move(dataFolder);
    this->baseAltitude = baseAltitude;
}

// An id outside kMapDialogEdits yields the width box, since a reference has to be returned.
platform::EditControl& MapDialog::Edit(std::int32_t id)
{
    for (size_t i = 0; i < m_edits.size(); ++i)
        if (kMapDialogEdits[i] == id)
            return m_edits[i];
    return m_edits[0];
}

// Null when no child has the id, so callers test the result. Labels sharing id -1 can't be told
// apart here.
platform::Window* MapDialog::Item(std::int32_t id) const
{
    for (platform::Window* child : Children())
        if (child->Id() == id)
            return child;
    return nullptr;
}

void MapDialog::ShowText(std::int32_t id, const std::string& text)
{
    if (platform::Window* item = Item(id)) {
        item->SetText(text);
        platform::InvalidateRect(*item, nullptr, true);
    }
}

bool MapDialog::OnInitDialog()
{
    // Copied before the first box is filled: if setting a text raises EN_CHANGE, WindowProc reads
    // width and height from boxes that may still be empty, and the copy keeps the right numbers.
    const int32_t values[] = {width, height, baseAltitude, metresPerLayer, repositionX, repositionY};
    for (size_t i = 0; i < m_edits.size(); ++i)
        m_edits[i].SetWindowText(std::to_string(values[i]));
    m_rescaleBox.SetCheck(rescale ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    FillScaleTable();
    ShowText(kFolderText, dataFolder);
    ShowText(kNote, GetRescaleNote());
    if (form == Form::kNewMap) {
        for (const std::int32_t id : kMapDataOnly)
            if (platform::Window* item = Item(id))
                platform::ShowWindow(*item, platform::ShowState::Hidden);
        // The new-map form ends just below the scale table. Its height is the title and borders,
        // plus the frame's bottom, plus 15: with 30 and 280 that makes 325. The local height hides
        // the map's height field, which stays unchanged.
        if (const platform::Window* frame = Item(kScaleFrame)) {
            const platform::Rect outer = platform::GetWindowRect(*this);
            const platform::Rect client = platform::GetClientRect(*this);
            const int32_t height = outer.Height() - client.Height() + frame->Placement().bottom + 15;
            platform::MoveWindow(*this, {outer.left, outer.top, outer.right, outer.top + height}, true);
        }
    }
    UpdateOk();
    return true;
}

// Base altitude and the two shifts have no handler in WindowProc, so they reach the fields here.
// On the new-map form the hidden shift boxes are read too and return what OnInitDialog wrote.
void MapDialog::ReadControls()
{
    width = ReadNumber(Edit(kWidthEdit).GetWindowText());
    height = ReadNumber(Edit(kHeightEdit).GetWindowText());
    baseAltitude = ReadNumber(Edit(kBaseAltitudeEdit).GetWindowText());
    metresPerLayer = ReadNumber(Edit(kMetresEdit).GetWindowText());
    repositionX = ReadNumber(Edit(kRepositionXEdit).GetWindowText());
    repositionY = ReadNumber(Edit(kRepositionYEdit).GetWindowText());
    rescale = m_rescaleBox.GetCheck() == platform::BST_CHECKED;
}

// Relies on ids without gaps, one per row: 1275 to 1279 for the widths and 1280 to 1284 for the
// heights.
void MapDialog::FillScaleTable()
{
    const std::array<int, 5> across = PixelSides(width), down = PixelSides(height);
    for (int i = 0; i < 5; ++i) {
        ShowText(kFirstWidthPixels + i, std::to_string(across[size_t(i)]));
        ShowText(kFirstHeightPixels + i, std::to_string(down[size_t(i)]));
    }
}

void MapDialog::UpdateOk()
{
    if (platform::Window* ok = Item(platform::IDOK))
        platform::EnableWindow(ok->Handle(), CanConfirm());
}

bool MapDialog::IsOkEnabled() const
{
    const platform::Window* ok = Item(platform::IDOK);
    return ok && platform::IsWindowEnabled(ok->Handle());
}

void MapDialog::OnBrowse()
{
    // the map keeps its folder with backslashes; the file system has slashes
    const auto separated = [](std::string path, char from, char to) {
        std::replace(path.begin(), path.end(), from, to);
        return path;
    };
    const std::string program = CChartwrightDoc::GetProgramFolder();
    platform::FolderDialogRequest request;
    request.title = kBrowseTitle;
    request.initialFolder = program + "/" + separated(dataFolder, '\\', '/');
    request.hasOwner = true;
    std::string chosen;
    // Cancelling stops the test before ChooseDataFolder, so no warning appears. Both paths go in
    // with backslashes, like the base they are compared with.
    if (platform::ShowFolderDialog(request, chosen) &&
        ChooseDataFolder(separated(chosen, '/', '\\'), separated(program, '/', '\\')))
        ShowText(kFolderText, dataFolder);
}

platform::LResult MapDialog::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == platform::msg::Command) {
        const int id = platform::LowWord(wParam);
        const int code = platform::HighWord(wParam);
        // Both sides are read again whichever changed, since the OK test needs the pair. A box
        // left empty for a moment reads as 0, which disables OK until a number is typed.
        if (code == platform::EN_CHANGE && (id == kWidthEdit || id == kHeightEdit)) {
            width = ReadNumber(Edit(kWidthEdit).GetWindowText());
            height = ReadNumber(Edit(kHeightEdit).GetWindowText());
            FillScaleTable();
            UpdateOk();
            return 0;
        }
        if (code == platform::EN_CHANGE && id == kMetresEdit) {
            metresPerLayer = ReadNumber(Edit(kMetresEdit).GetWindowText());
            UpdateOk();
            return 0;
        }
        if (code == platform::BN_CLICKED && id == kRescaleBox) {
            rescale = m_rescaleBox.GetCheck() == platform::BST_CHECKED;
            ShowText(kNote, GetRescaleNote());
            return 0;
        }
        if (code == platform::BN_CLICKED && id == kBrowse) {
            OnBrowse();
            return 0;
        }
    }
    return platform::Dialog::WindowProc(message, wParam, lParam);
}

// Sides of at least 1000 metres are rounded up to whole kilometres, then limited to 80 each and
// 2500 square kilometres together. So 50000 by 50000 passes with 50 * 50 = 2500, while 50001 by
// 50000 counts as 51 * 50 = 2550 and fails.
bool MapDialog::IsAcceptable(int width, int height, int metresPerLayer)
{
    if (width < 1000 || height < 1000)
        return false;
    // Widened first, because adding 999 to a side near the largest int would overflow.
    const int64_t kmWide = (int64_t(width) + 999) / 1000;
    const int64_t kmHigh = (int64_t(height) + 999) / 1000;
    return kmWide <= 80 && kmHigh <= 80 && kmWide * kmHigh <= 2500 && metresPerLayer >= 0 && metresPerLayer <= 200;
}

// Division drops the remainder: 10000 metres give 2500, 1250, 625, 312 and 156. The divisors match
// the rows in AddMapDialogTemplate.
std::array<int, 5> MapDialog::PixelSides(int metres)
{
    return {metres / 4, metres / 8, metres / 16, metres / 32, metres / 64};
}

bool MapDialog::ChooseDataFolder(const std::string& chosen, const std::string& programFolder)
{
    // The closing backslash keeps a sibling such as Graphics\MapOld from matching. The Map folder
    // itself leaves an empty rest and is refused too.
    const std::string base = programFolder + "\\Graphics\\Map\\";
    const std::string rest = MakeRelativeTo(chosen, base);
    if (rest.empty()) {
        platform::MessageBoxRequest request;
        request.text = "The bitmap you wish to use must be saved within " + base +
                       ".  The bitmap location has not been changed.";
        request.caption = kTitle;
        request.flags = platform::MB_OK | platform::MB_ICONEXCLAMATION;
        request.hasOwner = true;
        platform::ShowMessageBox(request);
        return false;
    }
    // Stored relative to the program folder: with the program in C:\Game, choosing
    // C:\Game\Graphics\Map\Desert stores Graphics\Map\Desert.
    dataFolder = "Graphics\\Map\\" + rest;
    return true;
}

void MapDialog::OnOK()
{
    if (IsCreated()) {
        ReadControls();
        // Refused values leave the dialog open, with the fields already holding what was read.
        // Without a window this test is skipped, so the caller has to ask CanConfirm.
        if (!CanConfirm())
            return;
    }
    // Clearing the low six bits rounds down to a multiple of 64, so 10000 becomes 9984. The test
    // came earlier, on the unrounded size: 1000 passes and is stored as 960.
    width &= ~int32_t(63);
    height &= ~int32_t(63);
    if (IsCreated())
        platform::Dialog::OnOK();
}

// Builds the full form for both uses; OnInitDialog hides what a new map doesn't need. The ids
// given as plain numbers have to agree with kMapDataOnly, or their items would stay visible there.
// OK and Cancel sit near the top, so the shortened window still shows them.
void AddMapDialogTemplate(platform::ResourceModule& module)
{
    platform::DialogTemplate t = platform::ModalDialogTemplate(MapDialog::kResource, MapDialog::kTitle, {0, 0, 260, 226});
    const auto add = [&t](const char* className, const std::string& text, std::int32_t id, std::uint32_t style,
                          platform::Rect box) {
        t.items.push_back(platform::DialogItem(className, text, id, style, box));
    };
    const auto field = [&add](const char* label, std::int32_t id, int32_t y) {
        add("STATIC", label, -1, st::SS_LEFT, {7, y + 2, 130, y + 12});
        add("EDIT", "", id, st::WS_BORDER | st::WS_TABSTOP, {135, y, 195, y + 12});
    };
    field("Map Width:", MapDialog::kWidthEdit, 7);
    field("Map Height:", MapDialog::kHeightEdit, 23);
    field("Base altitude for entire map:", MapDialog::kBaseAltitudeEdit, 39);
    field("Metres per altitude layer:", MapDialog::kMetresEdit, 55);
    // the scale table: view ratio, scale, metres per pixel, then the map's pixels across and down
    const char* rows[5][3] = {{"4 : 1", "1:12,500", "4"},
                              {"2 : 1", "1:25,000", "8"},
                              {"1 : 1", "1:50,000", "16"},
                              {"1 : 2", "1:100,000", "32"},
                              {"1 : 4", "1:200,000", "64"}};
    for (int i = 0; i < 5; ++i) {
        // Rows are 11 apart; the last runs from 130 to 139, inside the frame that closes at 144.
        const int32_t y = 86 + 11 * i;
        add("STATIC", rows[i][0], -1, st::SS_LEFT, {13, y, 45, y + 9});
        add("STATIC", rows[i][1], -1, st::SS_LEFT, {48, y, 100, y + 9});
        add("STATIC", rows[i][2], -1, st::SS_RIGHT, {103, y, 125, y + 9});
        add("STATIC", "", MapDialog::kFirstWidthPixels + i, st::SS_RIGHT, {135, y, 180, y + 9});
        add("STATIC", "", MapDialog::kFirstHeightPixels + i, st::SS_RIGHT, {190, y, 235, y + 9});
    }
    add("BUTTON", "View Ratio    Scale    Metres/Pixel    Width    Height", MapDialog::kScaleFrame, st::BS_GROUPBOX,
        {7, 73, 253, 144});
    add("BUTTON", "Rescale map to new size", MapDialog::kRescaleBox, st::BS_AUTOCHECKBOX | st::WS_TABSTOP,
        {7, 150, 150, 162});
    add("STATIC", "", MapDialog::kNote, st::SS_LEFT, {7, 164, 253, 182});
    add("STATIC", "Reposition Objects by: X", 1369, st::SS_LEFT, {7, 188, 95, 198});
    add("EDIT", "", MapDialog::kRepositionXEdit, st::WS_BORDER | st::WS_TABSTOP, {97, 186, 140, 198});
    add("STATIC", "Y", 1370, st::SS_LEFT, {145, 188, 152, 198});
    add("EDIT", "", MapDialog::kRepositionYEdit, st::WS_BORDER | st::WS_TABSTOP, {155, 186, 198, 198});
    add("STATIC", "metres", 1371, st::SS_LEFT, {202, 188, 240, 198});
    add("STATIC", "Map data directory:", 6426, st::SS_LEFT, {7, 206, 75, 216});
    add("STATIC", "", MapDialog::kFolderText, st::SS_LEFT | st::SS_SUNKEN, {77, 205, 200, 217});
    add("BUTTON", "Browse...", MapDialog::kBrowse, st::WS_TABSTOP, {203, 204, 253, 218});
    add("STATIC", "", 6428, st::SS_LEFT, {7, 220, 10, 222});
    add("BUTTON", "OK", platform::IDOK, st::WS_TABSTOP | st::BS_DEFPUSHBUTTON, {201, 7, 253, 21});
    add("BUTTON", "Cancel", platform::IDCANCEL, st::WS_TABSTOP, {201, 25, 253, 39});
    module.dialogs[t.id] = t;
}
