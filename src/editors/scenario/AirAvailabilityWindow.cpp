/*
 * Edits a side's daily flight counts in a grid inside a modeless dialog. Creating the window makes
 * the grid in place of a placeholder item, and the grid fills itself from the side's list once it
 * exists. The grid works on cell text and a remembered copy of the shown counts, and writes to the
 * side only in CommitEdits, which is reached from OK or from a commit of all registered edit
 * windows. The window owns the grid and deletes itself after its platform window has gone.
 */
#include "editors/scenario/AirAvailabilityWindow.h"
#include "editors/scenario/PlotwrightResources.h"

#include "display/media/text/TextConversions.h"
#include "editors/scenario/SideDataWindows.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "scenario/model/ScenSide.h"
#include "simulation/ScenAirAvailability.h"

namespace st = platform::styles;

namespace {

platform::DialogItemTemplate AirItem(const char* className, const char* text, std::int32_t id, std::uint32_t style,
                                     platform::Rect box)
{
    platform::DialogItemTemplate item;
    item.className = className;
    item.text = text;
    item.id = id;
    item.style = st::WS_CHILD | style;
    item.box = box;
    return item;
}

} // namespace

// Reads only the first of the two counts that SetFlights writes; the arrivals count can differ
// until a row is edited.
std::int32_t AirAvailabilityCtrl::GetFlights(const ScenAirAvailability& day) { return day.GetBlock(0).spare[0]; }

void AirAvailabilityCtrl::SetFlights(ScenAirAvailability& day, std::int32_t flights)
{
    ScenAirAvailability::Block& block = day.GetBlock(0);
    block.spare[0] = flights;
    block.arrivingFlights = flights; // the count the day's arrivals are made from
}

void AirAvailabilityCtrl::OnCreated()
{
    AddHeaderColumn("Day", 50, -1);
    AddHeaderColumn("Flights", 50, -1);
    SetHeaderRightAligned(1);
    InsertColumns(2, -1);
    // The columns must exist before Fill puts cells into them.
    Fill();
}

void AirAvailabilityCtrl::Fill()
{
    DeleteRows(GetRowCount(), 0);
    // Cleared together with the rows, because entry i has to describe row i.
    shownFlights.clear();
    ScenSide* owner = side.Get();
    if (!owner)
        return;
    const auto& days = owner->GetAirAvailability();
    for (std::size_t i = 0; i < days.size(); ++i) {
        shownFlights.push_back(GetFlights(days[i]));
        InsertRows(1, -1);
        // The row was appended, so it is the last one. Days are numbered from 1 on screen and from
        // 0 in the list.
        const int row = GetRowCount() - 1;
        SetCell(GetCellIndex(0, row), new GridTextCell(std::string("Day ") + IntToText(static_cast<std::int32_t>(i + 1))));
        SetCell(GetCellIndex(1, row), MakeIntegerEditCell(GetFlights(days[i])));
    }
    // Fill can be called before the window exists, when there is nothing to repaint.
    if (IsCreated())
        platform::InvalidateRect(*this, nullptr, false);
}

bool AirAvailabilityCtrl::CommitEdits()
{
    ScenSide* owner = side.Get();
    // With the side gone there is nothing to write, which counts as success and does not stop a
    // save.
    if (!owner)
        return true;
    auto& days = owner->GetAirAvailability();
    // Bounded by both counts, as the side's list may have grown or shrunk since the rows were
    // made.
    for (std::size_t i = 0; i < days.size() && static_cast<int>(i) < GetRowCount(); ++i) {
        const auto* cell = dynamic_cast<const GridTextCell*>(GetCell(GetCellIndex(1, static_cast<int>(i))));
        if (!cell)
            continue;
        const std::int32_t flights = ReadIntegerCell(*cell);
        // A source may set only the count the game reads; a row left as shown
        // keeps both counts, so that opening and OK loses no day's flights.
        if (i < shownFlights.size() && flights == shownFlights[i])
            continue;
        SetFlights(days[i], flights);
        // Remembering the stored value makes a second commit skip this row unless it is edited
        // again.
        if (i < shownFlights.size())
            shownFlights[i] = flights;
    }
    owner->SetChanged();
    return true;
}

AirAvailabilityWindow* AirAvailabilityWindow::Create(ScenSide* side, platform::Window* parent)
{
    return side ? ShowSideWindowFromTemplate(new AirAvailabilityWindow(side), parent) : nullptr;
}

bool AirAvailabilityWindow::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    grid = std::make_unique<AirAvailabilityCtrl>(GetSide());
    // The grid takes the placeholder's spot, so the template decides where it goes and how large
    // it is.
    grid->ReplaceDialogItem(kGridPlaceholder, *this);
    if (GetSide())
        SetText(std::string("Air Availability - ") + (GetSide()->GetName() ? GetSide()->GetName() : ""));
    return true;
}

void AirAvailabilityWindow::OnOK()
{
    if (grid)
        grid->CommitEdits();
    // The dialog is modeless, so OK destroys the window itself; PostNcDestroy then frees the
    // object.
    platform::DestroyWindow(*this);
}

void AirAvailabilityWindow::PostNcDestroy()
{
    // Taken out of the registry before the delete, or the registry would keep a dangling pointer.
    SideWindowRegistry::Of(SideWindowKind::AirAvailability).Remove(this);
    delete this;
}

void AddAirAvailabilityTemplate(platform::ResourceModule& module)
{
    platform::DialogTemplate t = platform::ModalDialogTemplate(AirAvailabilityWindow::kTemplate, "Air Availability", {0, 0, 223, 140});
    t.items.push_back(AirItem("STATIC", "", AirAvailabilityWindow::kGridPlaceholder, st::SS_LEFT, {7, 7, 216, 112}));
    t.items.push_back(AirItem("BUTTON", "OK", platform::IDOK, st::WS_VISIBLE | st::WS_TABSTOP | st::BS_DEFPUSHBUTTON,
                              {108, 119, 160, 133}));
    t.items.push_back(AirItem("BUTTON", "Cancel", platform::IDCANCEL, st::WS_VISIBLE | st::WS_TABSTOP,
                              {164, 119, 216, 133}));
    module.dialogs[t.id] = t;
}
