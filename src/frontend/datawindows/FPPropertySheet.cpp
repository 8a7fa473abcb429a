/*
 * Swaps child dialogs in one area of a dialog, and lays out a row of bitmap buttons from left to
 * right. Pages are added before Create, because OnInitDialog fills the selector from the page list
 * and shows page 0. A page change, whether from the selector's notice or from code, goes through
 * SelectPage, which hides the old page, makes the new window if needed and calls OnPageChanged.
 * Selector rows and page indexes are the same numbers. In the tool bar, Init sets the starting
 * point, and AddButton and AddGap move it on.
 */
#include "frontend/datawindows/FPPropertySheet.h"

#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/resources.h"

// ---- the page ----

FPPropertyPage::FPPropertyPage(const std::string& title, std::int32_t templateId, platform::Window* parent)
    : m_parent(parent), m_templateId(templateId), m_title(title)
{
}

bool FPPropertyPage::CreatePage() { return CreateFromTemplate(m_templateId, m_parent); }

// ---- the sheet ----

FPPropertySheet::FPPropertySheet() = default;

FPPropertySheet::FPPropertySheet(std::int32_t templateId, platform::Window* parent)
    : m_templateId(templateId), m_parent(parent)
{
}

FPPropertySheet::~FPPropertySheet()
{
    // the page windows go with the sheet's, before the page objects
    if (IsCreated())
        platform::DestroyWindow(*this);
}

// The sheet owns the page from here on and deletes it, so a page must come from new and be added
// once.
void FPPropertySheet::AddPage(FPPropertyPage* page) { m_pages.emplace_back(page); }

FPPropertyPage* FPPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)].get() : nullptr;
}

// A null or foreign page gives -1, which SelectPage ignores.
int FPPropertySheet::IndexOfPage(const FPPropertyPage* page) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[static_cast<std::size_t>(i)].get() == page)
            return i;
    return -1;
}

bool FPPropertySheet::Create(std::int32_t templateId, platform::Window* parent)
{
    m_templateId = templateId;
    m_parent = parent;
    // The members are tied to their ids before the template is built, because OnInitDialog already
    // uses the selector.
    AttachItem(kPagePlaceholderId, m_placeholder);
    AttachItem(kPageSelectorId, m_selector);
    return CreateFromTemplate(templateId, parent);
}

bool FPPropertySheet::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    for (const auto& page : m_pages)
        m_selector.AddString(page->GetTitle());
    // The active index is still -1 here, so page 0 is not taken for the page already shown.
    SelectPage(0);
    return true;
}

bool FPPropertySheet::SelectPage(int index)
{
    // the selector's notice with no selection (-1), or any index beyond the pages
    FPPropertyPage* page = GetPage(index);
    // Choosing the active page again ends here, so OnPageChanged is not called twice for it.
    if (!page || index == m_activePage)
        return true;
    FPPropertyPage* previous = nullptr;
    // a page chosen by code shows its title too
    if (m_selector.IsCreated() && m_selector.GetCurSel() != index)
        m_selector.SetCurSel(index);
    if (m_activePage != -1) {
        previous = GetActivePage();
        if (previous && previous->IsCreated())
            platform::ShowWindow(*previous, platform::ShowState::Hidden);
    }
    if (!page->IsCreated()) {
        // The page is a child of the sheet, so the placeholder's corners go through screen
        // coordinates into the sheet's. A client area of 300 by 200 starting at (10, 40) in the
        // sheet gives the corners (10, 40) and (310, 240).
        const platform::Rect client = platform::GetClientRect(m_placeholder);
        const platform::Point topLeft =
            platform::ScreenToClient(*this, platform::ClientToScreen(m_placeholder, {client.left, client.top}));
        const platform::Point bottomRight =
            platform::ScreenToClient(*this, platform::ClientToScreen(m_placeholder, {client.right, client.bottom}));
        // CreatePage uses the stored parent, so it must be the sheet before that call.
        page->SetParentWindow(this);
        page->CreatePage();
        if (page->IsCreated()) {
            // Hidden while it is moved, so it does not appear first at the template's own
            // position.
            platform::ShowWindow(*page, platform::ShowState::Hidden);
            platform::MoveWindow(*page, {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}, false);
        }
    }
    if (page->IsCreated())
        platform::ShowWindow(*page, platform::ShowState::Shown);
    // Set before the notice, so that an override of OnPageChanged gets the new page from
    // GetActivePage.
    m_activePage = index;
    OnPageChanged(previous);
    return true;
}

void FPPropertySheet::OnPageChanged(FPPropertyPage*) {}

platform::LResult FPPropertySheet::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == platform::msg::Command && platform::LowWord(wParam) == kPageSelectorId &&
        platform::HighWord(wParam) == platform::CBN_SELCHANGE) {
        SelectPage(m_selector.GetCurSel());
        return 0;
    }
    return platform::Dialog::WindowProc(message, wParam, lParam);
}

// ---- the tool bar ----

DataToolBar::~DataToolBar() = default;

bool DataToolBar::Init(platform::Window* parent, int placeholderId, std::int32_t buttonWidth,
                       std::int32_t buttonHeight)
{
    m_parent = parent;
    m_buttonSize = {buttonWidth, buttonHeight};
    m_next = {};
    // Without a parent or a matching child the starting point stays at (0, 0).
    for (platform::Window* child : parent ? parent->Children() : std::vector<platform::Window*>{})
        if (child->Id() == placeholderId) {
            const platform::Rect client = platform::GetClientRect(*child);
            m_next = platform::ScreenToClient(*parent, platform::ClientToScreen(*child, {client.left, client.top}));
            break;
        }
    return true;
}

bool DataToolBar::AddButton(int commandId, const std::string& baseName)
{
    namespace st = platform::styles;
    // With buttons 24 wide and a start at x = 10, the first spans 10 to 34 and the next starts at
    // 34; an AddGap(6) between them moves that to 40.
    const platform::Rect rect{m_next.x, m_next.y, m_next.x + m_buttonSize.cx, m_next.y + m_buttonSize.cy};
    auto button = std::make_unique<platform::CBitmapButton>();
    button->Create("", st::WS_CHILD | st::WS_VISIBLE | st::BS_OWNERDRAW, rect, m_parent, commandId);
    button->LoadBitmaps(baseName + "U", baseName + "D", "", baseName + "X");
    m_buttons.push_back(std::move(button));
    m_next.x += m_buttonSize.cx;
    return true;
}

bool DataToolBar::AddGap(std::int32_t pixels)
{
    m_next.x += pixels;
    return true;
}
