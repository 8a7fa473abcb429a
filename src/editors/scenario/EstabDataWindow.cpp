#include "editors/scenario/EstabDataWindow.h"

#include <algorithm>
#include <cstdio>

#include "display/icons/Win32ForceIcons.h"
#include "estab/Estab.h"
#include "estab/EstabNation.h"
#include "estab/EstabService.h"
#include "estab/EstabSide.h"
#include "foundation/base/ZRImage.h"
#include "foundation/pod/PodClassNumbers.h"
#include "frontend/FrontEndResources.h"
#include "frontend/datawindows/DataWindowResources.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/resources.h"

namespace {

std::vector<EstabDataWindow*>& EstabWindows()
{
    static std::vector<EstabDataWindow*> windows;
    return windows;
}

void ShowEstabWindow(platform::Window& window)
{
    platform::ShowWindow(window, platform::ShowState::Shown);
    platform::BringWindowToTop(window);
    platform::SetFocus(&window);
}

} // namespace

namespace estabdata {

std::string NumberText(CPodFloat value, const char* unit)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6g%s", CPodFloatToDouble(value), unit);
    return text;
}

std::string IntegerText(int32_t value, const char* unit)
{
    char text[48];
    std::snprintf(text, sizeof text, "%d%s", value, unit);
    return text;
}

const char* KindWord(int32_t classNumber)
{
    switch (classNumber) {
    case PodClassNo::EstabForce: return "Estab Unit";
    case PodClassNo::EstabNation: return "Estab Nation";
    case PodClassNo::EstabRadio: return "Estab Radio";
    case PodClassNo::EstabService: return "Estab Service";
    case PodClassNo::EstabSide: return "Estab Side";
    case PodClassNo::EstabAmmo: return "Estab Ammo";
    case PodClassNo::EstabVehicle: return "Estab Vehicle";
    case PodClassNo::EstabWeapon: return "Estab Weapon";
    default: return "Estab JUNK";
    }
}

} // namespace estabdata

// ---------------------------------------------------------------- the picture

FPImageCtrl::~FPImageCtrl()
{
    if (IsCreated() && GetBitmap() == m_bitmap.get())
        SetBitmap(nullptr);
}

void FPImageCtrl::SetImage(ZRImage* image)
{
    if (!image || (m_shownOnce && image->GetChangeCounter() == m_shownCounter))
        return;
    m_shownOnce = true;
    m_shownCounter = image->GetChangeCounter();
    std::unique_ptr<BetterBitmap> made;
    const int width = image->GetWidth(), height = image->GetHeight();
    const bool sized = width > 0 && height > 0 && width <= estabdata::kLargestImageSide &&
                       height <= estabdata::kLargestImageSide;
    // a damaged record's pixels may stop short of its size: no picture then
    if (sized && image->GetPixels()) {
        image->ReleasePixels();
        made = std::make_unique<BetterBitmap>();
        if (!Win32ForceIcons::ConvertImageToBitmap(*image, *made))
            made.reset();
    }
    SetBitmap(made.get());
    m_bitmap = std::move(made);
}

// ---------------------------------------------------------------- the pages

EstabDataPage::EstabDataPage(const std::string& title, std::int32_t templateId, EstabDataWindow& sheet)
    : FPPropertyPage(title, templateId, &sheet), m_sheet(&sheet)
{
}

Estab* EstabDataPage::GetRecord() const { return m_sheet->GetRecord(); }

bool EstabDataPage::OnInitDialog()
{
    if (!FPPropertyPage::OnInitDialog())
        return false;
    Refresh();
    return true;
}

platform::Window* EstabDataPage::GetItem(int id) const
{
    for (platform::Window* child : Children())
        if (child->Id() == id)
            return child;
    return nullptr;
}

void EstabDataPage::SetItemText(int id, const std::string& text)
{
    platform::Window* item = GetItem(id);
    if (auto* edit = dynamic_cast<platform::EditControl*>(item))
        edit->SetWindowText(text);
    else if (item) {
        item->SetText(text);
        platform::InvalidateRect(*item, nullptr, true);
    }
}

void EstabDataPage::Refresh()
{
    const Estab* record = GetRecord();
    if (!record)
        return;
    SetItemText(estabdata::kName, record->GetName());
    SetItemText(estabdata::kDescription, record->GetDescription());
}

bool EstabSideDataPage::CreatePage()
{
    AttachItem(estabdata::kInsignia, m_insignia);
    return EstabDataPage::CreatePage();
}

void EstabSideDataPage::Refresh()
{
    EstabDataPage::Refresh();
    if (auto* side = dynamic_cast<EstabSide*>(GetRecord()))
        m_insignia.SetImage(side->GetLargeInsignia());
}

void EstabNationDataPage::Refresh()
{
    EstabDataPage::Refresh();
    auto* nation = dynamic_cast<EstabNation*>(GetRecord());
    if (!nation)
        return;
    m_insignia.SetImage(nation->GetLargeInsignia());
    SetItemText(estabdata::kNationality, nation->GetNationality());
    const EstabSide* side = nation->GetSide();
    SetItemText(estabdata::kSide, side ? side->GetName() : "");
}

void EstabServiceDataPage::Refresh()
{
    EstabDataPage::Refresh();
    auto* service = dynamic_cast<EstabService*>(GetRecord());
    if (!service)
        return;
    m_insignia.SetImage(service->GetLargeInsignia());
    const EstabNation* nation = service->GetNation();
    const EstabSide* side = nation ? nation->GetSide() : nullptr;
    SetItemText(estabdata::kNation, nation ? nation->GetName() : "");
    SetItemText(estabdata::kSide, side ? side->GetName() : "");
}

// ---------------------------------------------------------------- the window

EstabDataWindow::EstabDataWindow(Estab* record, platform::Window* parent)
    : FPPropertySheet(estabdata::kSheetTemplate, parent), m_record(record), m_toolBar(std::make_unique<DataToolBar>())
{
    switch (record ? record->GetClassNumber() : 0) {
    case PodClassNo::EstabSide: AddPage(new EstabSideDataPage(*this)); break;
    case PodClassNo::EstabNation: AddPage(new EstabNationDataPage(*this)); break;
    case PodClassNo::EstabService: AddPage(new EstabServiceDataPage(*this)); break;
    default: break; // the other kinds' pages are not shown yet; a record of no kind has none
    }
}

EstabDataWindow::~EstabDataWindow()
{
    m_destructing = true;
    std::erase(EstabWindows(), this);
    if (IsCreated())
        platform::DestroyWindow(*this);
}

bool EstabDataWindow::Open(platform::Window* parent)
{
    if (!Create(estabdata::kSheetTemplate, parent))
        return false;
    SetOwner(parent);
    ShowEstabWindow(*this);
    SetExStyle(ExStyle() & ~platform::styles::WS_EX_TOPMOST);
    return true;
}

bool EstabDataWindow::OnInitDialog()
{
    // with no pages the sheet shows none: SelectPage(0) names no page
    if (!FPPropertySheet::OnInitDialog())
        return false;
    if (m_toolBar->Init(this, estabdata::kNavigationPlaceholder, datawindows::kToolButtonWidth,
                        datawindows::kToolButtonHeight) &&
        m_toolBar->AddButton(kOkCommand, "_OK_"))
        Refresh();
    return true;
}

void EstabDataWindow::Refresh()
{
    const Estab* record = m_record.Get();
    if (!record)
        return;
    SetText(std::string(estabdata::KindWord(record->GetClassNumber())) + " - " + record->GetName());
    if (IsCreated())
        platform::RedrawFrame(*this);
    if (auto* page = dynamic_cast<EstabDataPage*>(GetActivePage()); page && page->IsCreated())
        page->Refresh();
}

void EstabDataWindow::OnPageChanged(FPPropertyPage*) { Refresh(); }

void EstabDataWindow::OnOK() { Close(); }

void EstabDataWindow::OnCancel() { Close(); }

void EstabDataWindow::Close()
{
    if (IsCreated())
        platform::DestroyWindow(*this);
}

void EstabDataWindow::PostNcDestroy()
{
    std::erase(EstabWindows(), this);
    if (!m_destructing)
        delete this;
}

platform::LResult EstabDataWindow::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == platform::msg::Command && platform::LowWord(wParam) == kOkCommand &&
        platform::HighWord(wParam) == platform::BN_CLICKED) {
        OnOK();
        return 0;
    }
    return FPPropertySheet::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------- the registry

const std::vector<EstabDataWindow*>& GetOpenEstabDataWindows() { return EstabWindows(); }

EstabDataWindow* FindEstabDataWindow(const Estab* record)
{
    for (EstabDataWindow* window : EstabWindows())
        if (window->GetRecord() == record)
            return window;
    return nullptr;
}

bool OpenEstabDataWindow(Estab* record, platform::Window* parent)
{
    if (!record)
        return false;
    // the tool bar's pictures are the data windows'
    platform::RegisterResourceModule(&FrontEndResources());
    if (EstabDataWindow* open = FindEstabDataWindow(record)) {
        ShowEstabWindow(*open);
        return true;
    }
    auto* window = new EstabDataWindow(record, parent);
    EstabWindows().push_back(window);
    if (window->Open(parent))
        return true;
    if (FindEstabDataWindow(record) == window)
        delete window;
    return false;
}

void CloseAllEstabDataWindows()
{
    auto& windows = EstabWindows();
    while (!windows.empty()) {
        EstabDataWindow* oldest = windows.front();
        if (oldest->IsCreated())
            oldest->Close();
        else
            delete oldest;
    }
}

// ---------------------------------------------------------------- the templates

namespace {

struct EstabPageBuilder {
    platform::DialogTemplate t;
    EstabPageBuilder(int id, int width, int height)
    {
        using namespace platform::styles;
        t.id = id;
        t.style = WS_CHILD | DS_SETFONT | DS_3DLOOK;
        t.box = {0, 0, width, height};
        t.fontName = "Small Fonts";
        t.pointSize = 7;
    }
    void Item(const char* cls, const char* text, int id, std::uint32_t style, int x, int y, int w, int h)
    {
        using namespace platform::styles;
        t.items.push_back({cls, text, id, WS_CHILD | WS_VISIBLE | style, 0, {x, y, x + w, y + h}});
    }
    void Field(const char* label, int id, int x, int y, int w)
    {
        using namespace platform::styles;
        Item("STATIC", label, -1, SS_LEFT | SS_NOPREFIX, x, y + 2, 46, 8);
        Item("EDIT", "", id, WS_BORDER | ES_READONLY, x + 48, y, w, 11);
    }
    // Name, the insignia beside it, the description under them.
    void General()
    {
        using namespace platform::styles;
        Field("Name", estabdata::kName, 4, 4, 120);
        Item("STATIC", "Insignia", -1, SS_LEFT | SS_NOPREFIX, 184, 4, 40, 8);
        Item("STATIC", "", estabdata::kInsignia, SS_BITMAP | SS_SUNKEN, 184, 14, 56, 48);
        Item("STATIC", "Description", -1, SS_LEFT | SS_NOPREFIX, 4, 70, 60, 8);
        Item("EDIT", "", estabdata::kDescription, WS_BORDER | ES_READONLY | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL,
             4, 80, 240, 64);
    }
};

} // namespace

void AddEstabDataResources(platform::ResourceModule& module)
{
    using namespace platform::styles;
    platform::DialogTemplate sheet;
    sheet.id = estabdata::kSheetTemplate;
    sheet.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_3DLOOK;
    sheet.caption = "Estab Data";
    sheet.box = {0, 0, 250, 166};
    sheet.fontName = "Small Fonts";
    sheet.pointSize = 7;
    sheet.items.push_back({"COMBOBOX", "", FPPropertySheet::kPageSelectorId,
                           WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 0, {1, 1, 81, 68}});
    sheet.items.push_back({"STATIC", "Navigation Controls", estabdata::kNavigationPlaceholder, WS_CHILD | SS_LEFT, 0,
                           {83, 1, 83 + 161, 13}});
    sheet.items.push_back({"STATIC", "Property Page", FPPropertySheet::kPagePlaceholderId, WS_CHILD | SS_LEFT, 0,
                           {1, 16, 249, 165}});
    module.dialogs.emplace(sheet.id, sheet);

    EstabPageBuilder side(estabdata::kSidePage, 248, 149);
    side.General();
    module.dialogs.emplace(side.t.id, side.t);
    EstabPageBuilder nation(estabdata::kNationPage, 248, 149);
    nation.General();
    nation.Field("Nationality", estabdata::kNationality, 4, 20, 120);
    nation.Field("Side", estabdata::kSide, 4, 36, 120);
    module.dialogs.emplace(nation.t.id, nation.t);
    EstabPageBuilder service(estabdata::kServicePage, 248, 149);
    service.General();
    service.Field("Nation", estabdata::kNation, 4, 20, 120);
    service.Field("Side", estabdata::kSide, 4, 36, 120);
    module.dialogs.emplace(service.t.id, service.t);
}
