/*
 * Collects the human player's reports in a list that can be filtered by priority, and leads from a
 * clicked report to its unit and place on the map. A report arrives in Update and passes through
 * AddReport to AddMessage, which appends a MessageRow and a list item at the same index.
 * Measuring, drawing, filtering and selection all rely on those indices matching, so rows are
 * hidden by the filter, not removed.
 */
#include "frontend/summary/FGMessageTab.h"

#include "app/documents/GameDateTimeText.h"
#include "app/documents/GameDocument.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "display/animation/GameAnimForce.h"
#include "display/tools/selection/ToolSelections.h"
#include "display/tools/selection/ToolView.h"
#include "frontend/FrontEndResources.h"
#include "frontend/game/FGIconRadioButton.h"
#include "frontend/summary/SummaryTabResources.h"
#include "ksui/frame/KSNotification.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "scenario/units/ScenBaseForce.h"
#include "simulation/ScenReport.h"

namespace {

// Shared by measuring and drawing, so the text breaks into the same lines in both. DT_NOPREFIX
// keeps an ampersand in a report from being read as an underline mark.
constexpr std::uint32_t kMessageWrapFlags = platform::DT_WORDBREAK | platform::DT_NOPREFIX; // 0x810

void KeepMessagePointVisible(const ZRPoint<int32_t>& point)
{
    if (!ToolView::GetAllViews().empty())
        ToolView::GetAllViews().front()->KeepPointVisible(point);
}

} // namespace

FGMessageListControl::FGMessageListControl()
{
    m_font.height = 14;
    m_font.weight = 400;
    m_font.faceName = "Microsoft Sans Serif";
}

platform::Color FGMessageListControl::PriorityColour(int32_t priority)
{
    switch (priority) {
    case ScenReport::kFlash:
        return platform::RGB(255, 80, 80);
    case ScenReport::kUrgent:
        return platform::RGB(255, 255, 128);
    case ScenReport::kRoutine:
        return platform::RGB(0, 255, 128);
    default:
        return platform::RGB(0, 0, 0);
    }
}

// An unknown priority is never shown: AddMessage hides its row at once and ApplyFilter leaves it
// that way.
bool FGMessageListControl::IsShownByFilter(int32_t priority) const
{
    switch (priority) {
    case ScenReport::kFlash:
        return m_flash;
    case ScenReport::kUrgent:
        return m_urgent;
    case ScenReport::kRoutine:
        return m_routine;
    default:
        return false;
    }
}

void FGMessageListControl::AddMessage(platform::Color colour, GameAnimForce* unit, const ZRPoint<int32_t>& location,
                                      const std::string& timeText, const std::string& reportText, int32_t priority)
{
    MessageRow row;
    row.colour = colour;
    row.unit = unit;
    row.location = location;
    row.text = timeText + " - " + reportText;
    row.priority = priority;
    // Stored before AddItem, so the row is already there if the list asks for the new item's
    // height or content; GetItemHeight gives 0 for an index without a row.
    m_rows.push_back(std::move(row));
    AddItem("");
    // A hidden message does not move the list, and a visible one scrolls to the end only if the
    // user is not scrolling at that moment.
    if (!IsShownByFilter(priority))
        ShowItem(GetItemCount() - 1, false);
    else if (!IsScrolling())
        ScrollToEnd();
}

void FGMessageListControl::ApplyFilter(bool flash, bool urgent, bool routine)
{
    m_flash = flash;
    m_urgent = urgent;
    m_routine = routine;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const int32_t priority = m_rows[i].priority;
        if (priority >= ScenReport::kFlash && priority <= ScenReport::kRoutine)
            ShowItem(static_cast<int>(i), IsShownByFilter(priority));
    }
    // The selected row may just have been hidden, so the selection is dropped rather than left on
    // a message nobody can see.
    SetSelectedItem(-1);
}

// Null when nothing is selected. The pointer leads into m_rows and holds only until the next
// AddMessage, which may move the rows.
const FGMessageListControl::MessageRow* FGMessageListControl::GetSelectedMessage() const
{
    const int selected = GetSelectedItem();
    if (selected < 0 || selected >= static_cast<int>(m_rows.size()))
        return nullptr;
    return &m_rows[static_cast<std::size_t>(selected)];
}

int FGMessageListControl::GetItemHeight(platform::DeviceContext&, int index)
{
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return 0;
    MessageRow& row = m_rows[static_cast<std::size_t>(index)];
    // A height above 0 means the row has been measured already; later changes to the list's width
    // or font do not alter it.
    if (row.textRect.Height() > 0)
        return row.textRect.Height();
    // measured once, at the width the list has now
    platform::Image screen(1, 1);
    // A context of its own on a one-pixel image, so the caller's font is left alone.
    platform::DeviceContext dc(screen);
    dc.SelectFont(m_font);
    const int width = GetVisibleItemWidth();
    platform::Rect r{0, 0, width, 0};
    dc.DrawText(row.text, r, kMessageWrapFlags | platform::DT_CALCRECT);
    // DT_CALCRECT can change the right edge to fit the text, so the full width is put back for
    // drawing to wrap as measured. A text that comes out 42 high in a list 150 wide is kept as {0,
    // 0, 150, 42}.
    r.right = width;
    row.textRect = r;
    return r.Height();
}

void FGMessageListControl::DrawItemContent(platform::DeviceContext& dc, const platform::Rect& r, int index)
{
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return;
    const MessageRow& row = m_rows[static_cast<std::size_t>(index)];
    const platform::Color colour = dc.SetTextColor(row.colour);
    const platform::LogFont font = dc.SelectFont(m_font);
    // The stored rectangle is relative to the row and is moved to where the row stands now: {0, 0,
    // 150, 42} drawn at left 2, top 60 becomes {2, 60, 152, 102}. It is empty until GetItemHeight
    // has measured the row.
    platform::Rect text = row.textRect;
    text.left += r.left;
    text.right += r.left;
    text.top += r.top;
    text.bottom += r.top;
    dc.DrawText(row.text, text, kMessageWrapFlags);
    dc.SelectFont(font);
    dc.SetTextColor(colour);
}

bool FGMessageControlReplacer::CreateReplacementControl(platform::Window* control, KSControl** replacement)
{
    if (control && control->Id() == static_cast<int>(FGMessageTab::kListId)) {
        *replacement = new FGMessageListControl();
        return true;
    }
    return KSControlReplacement::CreateReplacementControl(control, replacement);
}

void FGMessageTab::Initialise(KSContainerControl* pageContainer)
{
    platform::RegisterResourceModule(&FrontEndResources());
    Create({4, 4, 157, 125}, pageContainer, "", static_cast<std::uint32_t>(-1));
    FGMessageControlReplacer replacer;
    KSControlReplacement::LoadControlsFromResource(summarytabs::kMessageTemplate, this, &replacer);
    m_list = dynamic_cast<FGMessageListControl*>(GetControl(kListId));

    const struct {
        std::uint32_t id;
        std::int32_t bitmap;
        const char* tip;
    } buttons[] = {{kFlashButtonId, summarytabs::kFlashBitmap, "Flash Reports"},
                   {kUrgentButtonId, summarytabs::kUrgentBitmap, "Urgent Reports"},
                   {kRoutineButtonId, summarytabs::kRoutineBitmap, "Routine Reports"}};
    const platform::Rect list = m_list ? m_list->GetControlRect() : platform::Rect{0, 0, 0, 0};
    // An empty rectangle 5 below the list. After each Create its right edge is read back, and the
    // next button starts 5 beyond it.
    platform::Rect at{list.left, list.bottom + 5, list.left, list.bottom + 5};
    for (int i = 0; i < 3; ++i) {
        m_filters[i] = new FGIconRadioButton();
        m_filters[i]->Create(at, this, "", buttons[i].id, buttons[i].bitmap);
        m_filters[i]->SetToolTipText(buttons[i].tip);
        at = {at.right + 5, at.top, at.right + 5, at.top};
    }
    for (FGIconRadioButton* button : m_filters)
        button->Select(true);
    ResizeToFit();
    // Attached last, when the list is ready to take reports. Without a game or a human player the
    // tab stays empty.
    if (GameDocument* game = GameDocument::GetCurrent())
        if (ScenHumanPlayer* player = game->GetHumanPlayer())
            player->Attach(this);
}

// The argument is cast unchecked, so whoever sends this notice must pass a ScenReport; a null one
// is ignored.
void FGMessageTab::Update(int code, void* argument)
{
    if (code == ScenHumanPlayer::kNotifyReportAdded && argument)
        AddReport(*static_cast<const ScenReport*>(argument));
}

void FGMessageTab::AddReport(const ScenReport& report)
{
    if (!m_list)
        return;
    const ScenBaseForce* force = report.GetUnit();
    // The report's kind decides both colour and filter. Time and text are joined into the row's
    // own string, while the unit is kept as a plain pointer, null for a report without one.
    m_list->AddMessage(FGMessageListControl::PriorityColour(report.GetKind()), force ? force->GetAnimForce() : nullptr,
                       report.GetLocation(), FormatGameDateTime(report.GetTime()), report.GetText(), report.GetKind());
}

void FGMessageTab::ReceiveNotification(int code, KSControl* sender)
{
    const std::uint32_t id = sender ? sender->GetControlID() : 0;
    // The range test needs the three button ids to be consecutive, with no other radio button's id
    // between them. Handled codes still go on to the base class.
    if (code == kKSNotify_RadioButtonClicked && id >= kFlashButtonId && id <= kRoutineButtonId)
        OnFilterClicked();
    else if (code == kKSNotify_ListItemSelected && id == kListId)
        OnMessageClicked(true);
    else if (code == kKSNotify_ListItemDoubleClicked && id == kListId)
        OnMessageClicked(false);
    KSContainerControl::ReceiveNotification(code, sender);
}

void FGMessageTab::OnFilterClicked()
{
    // The order follows the button table in Initialise: flash, urgent, routine.
    if (m_list)
        m_list->ApplyFilter(m_filters[0]->IsSelected(), m_filters[1]->IsSelected(), m_filters[2]->IsSelected());
}

void FGMessageTab::OnMessageClicked(bool requestPane)
{
    const FGMessageListControl::MessageRow* row = m_list ? m_list->GetSelectedMessage() : nullptr;
    if (!row)
        return;
    if (row->unit) {
        if (requestPane)
            KSContainerControl::ReceiveNotification(kShowSummaryRequest, this);
        ToolSelections& selection = ToolSelections::GetInstance();
        selection.Clear(ToolSelections::kClearUnitsOrTaskObjects);
        const ScenBaseForce* force = row->unit->GetForce();
        // An intelligence copy is selected with 5, any other unit with 4, including one that has
        // no force.
        selection.Select(row->unit, force && force->IsIntelCopy() ? 5 : 4);
    }
    // Independent of the unit, so a report without one still brings its place into view; a null
    // location leaves the map where it is.
    if (!row->location.IsNull())
        KeepMessagePointVisible(row->location);
}
