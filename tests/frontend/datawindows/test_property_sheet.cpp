// The data windows' sheet: pages made on first display and kept while hidden,
// the page selector, the page-change notice, and the tool bar's bitmap buttons
// over the navigation placeholder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "frontend/FGWorkingWindow.h"
#include "frontend/datawindows/DataWindowResources.h"
#include "frontend/datawindows/FPPropertySheet.h"
#include "platform/controls.h"
#include "platform/resources.h"

using namespace dwtest;
using platform::RGB;

namespace {

// The same ids name the templates in TestPages and are handed to the page constructors in
// SheetFixture, so a page and its template must share one of them.
constexpr int kPageA = 31901, kPageB = 31902, kPageC = 31903;
// One control id serves all three templates without a clash, because Edit searches only the
// children of its own page.
constexpr int kPageEdit = 1200;

// Three child page templates, each with an edit box and a label.
const platform::ResourceModule& TestPages()
{
    // The module is built once, on the first call, and keeps its address afterwards. SheetFixture
    // relies on that, as it registers and unregisters it by pointer.
    static const platform::ResourceModule module = [] {
        platform::ResourceModule m;
        m.name = "sheet-test-pages";
        const struct {
            int id;
            const char* label;
        } pages[] = {{kPageA, "First page"}, {kPageB, "Second page"}, {kPageC, "Third page"}};
        for (const auto& p : pages) {
            platform::DialogTemplate t;
            t.id = p.id;
            t.style = st::WS_CHILD | st::DS_SETFONT;
            t.box = {0, 0, 299, 178};
            t.fontName = "Small Fonts";
            t.pointSize = 7;
            t.items.push_back({"STATIC", p.label, -1, st::WS_CHILD | st::WS_VISIBLE, 0, {6, 6, 6 + 100, 6 + 10}});
            // The box runs from (6, 20) to (106, 32), four units below the label. The label has id
            // -1, so a search for kPageEdit cannot hit it.
            t.items.push_back({"EDIT", "", kPageEdit, st::WS_CHILD | st::WS_VISIBLE | st::WS_BORDER, 0,
                               {6, 20, 6 + 100, 20 + 12}});
            m.dialogs.emplace(t.id, t);
        }
        return m;
    }();
    return module;
}

// Counts the calls to CreatePage, which tells a page that was hidden and shown again from one that
// was made anew.
struct CountingPage : FPPropertyPage {
    using FPPropertyPage::FPPropertyPage;
    bool CreatePage() override
    {
        ++created;
        return FPPropertyPage::CreatePage();
    }
    // Gives null when no child has the id, or when the first child with it is not an edit control,
    // so the tests assert on the result before using it.
    platform::EditControl* Edit() const
    {
        for (platform::Window* child : Children())
            if (child->Id() == kPageEdit)
                return dynamic_cast<platform::EditControl*>(child);
        return nullptr;
    }
    int created = 0;
};

// OnOK and OnCancel only note the command and do not call the base class, so the sheet stays
// usable after a click on either button and one test can go through several clicks.
struct RecordingSheet : FPPropertySheet {
    bool OnInitDialog() override
    {
        FPPropertySheet::OnInitDialog();
        toolBar.Init(this, datawindows::kNavigationPlaceholder, datawindows::kToolButtonWidth,
                     datawindows::kToolButtonHeight);
        // The order of adding is the order from left to right and the index for GetButton: Cancel
        // is 0, OK is 1. The id given here is the command a click sends.
        toolBar.AddButton(platform::IDCANCEL, "_CANCEL_");
        toolBar.AddButton(platform::IDOK, "_OK_");
        return true;
    }
    // One entry per notice, null when no page was active before, so the size of the list also
    // shows that a call changed nothing.
    void OnPageChanged(FPPropertyPage* previous) override { changes.push_back(previous); }
    void OnOK() override { commands.push_back(platform::IDOK); }
    void OnCancel() override { commands.push_back(platform::IDCANCEL); }
    std::vector<FPPropertyPage*> changes;
    std::vector<int> commands;
    DataToolBar toolBar;
};

// Each test makes its own sheet as a local variable, so no state passes between tests, and the
// destructor still runs when a failed ASSERT leaves the test early.
struct SheetFixture {
    RecordingSheet sheet;
    // The pages go to the sheet through AddPage. The fixture keeps plain pointers for probing and
    // does not delete them.
    CountingPage* a = new CountingPage("Identity", kPageA, nullptr);
    CountingPage* b = new CountingPage("Supplies", kPageB, nullptr);
    CountingPage* c = new CountingPage("History", kPageC, nullptr);

    SheetFixture()
    {
        // Both modules have to be registered before Create, which already makes the first page
        // from its template.
        platform::RegisterResourceModule(&FrontEndResources());
        platform::RegisterResourceModule(&TestPages());
        // The order of these calls sets the page indices used by Choose and SelectPage: a is 0, b
        // is 1, c is 2.
        sheet.AddPage(a);
        sheet.AddPage(b);
        sheet.AddPage(c);
        // An ASSERT cannot be used in a constructor, since it returns from the function. After a
        // failure the code runs on, which is why the destructor asks IsCreated first.
        EXPECT_TRUE(sheet.Create(datawindows::kForceDataTemplate, nullptr));
        platform::ShowWindow(sheet, platform::ShowState::Shown);
        // Only the position changes: a sheet 300 wide and 200 high would end up at {60, 60, 360,
        // 260}.
        platform::MoveWindow(sheet, {60, 60, 60 + platform::GetWindowRect(sheet).Width(),
                                     60 + platform::GetWindowRect(sheet).Height()},
                             true);
        Pump();
    }
    ~SheetFixture()
    {
        // The window goes before the modules its templates came from, and the modules leave in the
        // reverse order of their registration.
        if (sheet.IsCreated())
            platform::DestroyWindow(sheet);
        platform::UnregisterResourceModule(&TestPages());
        platform::UnregisterResourceModule(&FrontEndResources());
    }
    // The selector as the user changes it.
    void Choose(int index)
    {
        // As in Win32, setting the selection from code is not taken to send CBN_SELCHANGE, so the
        // notice is sent by hand. It carries the control's id and handle but no index, so the
        // selector must hold the new index first.
        sheet.GetPageSelector().SetCurSel(index);
        platform::SendMessage(sheet.Handle(), platform::msg::Command,
                              platform::CommandWParam(FPPropertySheet::kPageSelectorId, platform::CBN_SELCHANGE),
                              static_cast<platform::LParam>(sheet.GetPageSelector().Handle()));
        Pump();
    }
    // A rectangle of a child in the sheet's client coordinates.
    platform::Rect InSheet(const platform::Window& child) const
    {
        // Only the corner needs converting, as the size is the same in both systems. With the
        // client origin at (62, 80), a child at {70, 90, 170, 110} on the screen becomes {8, 10,
        // 108, 30}.
        const platform::Rect r = platform::GetWindowRect(child);
        const platform::Point tl = platform::ScreenToClient(sheet, {r.left, r.top});
        return {tl.x, tl.y, tl.x + r.Width(), tl.y + r.Height()};
    }
};

} // namespace

TEST(PropertySheet, PagesAreMadeOnFirstDisplayKeptWhileHiddenAndTheNoticeTellsThePreviousPage)
{
    SheetFixture f;
    // the first page shown at once, the selector on it, the notice with no previous page
    EXPECT_EQ(f.sheet.GetActivePageIndex(), 0);
    EXPECT_EQ(f.sheet.GetActivePage(), f.a);
    EXPECT_EQ(f.sheet.GetPageSelector().GetCurSel(), 0);
    ASSERT_EQ(f.sheet.GetPageSelector().GetCount(), 3);
    EXPECT_EQ(f.sheet.GetPageSelector().GetLBText(1), "Supplies");
    ASSERT_EQ(f.sheet.changes.size(), 1u);
    EXPECT_EQ(f.sheet.changes[0], nullptr);
    ASSERT_TRUE(f.a->IsCreated());
    // The page is a child of the sheet itself. The placeholder only lends its rectangle and stays
    // hidden.
    EXPECT_EQ(f.a->Parent(), &f.sheet);
    // the page fills the placeholder
    EXPECT_EQ(f.InSheet(*f.a), f.InSheet(f.sheet.GetPagePlaceholder()));
    EXPECT_FALSE(platform::IsWindowVisible(f.sheet.GetPagePlaceholder()));

    ASSERT_NE(f.a->Edit(), nullptr);
    // The text marks this very window: it can still be there after the way to B and back only if A
    // was hidden and not destroyed.
    f.a->Edit()->SetWindowText("typed on A");
    f.Choose(1);
    EXPECT_EQ(f.sheet.GetActivePage(), f.b);
    EXPECT_FALSE(platform::IsWindowVisible(*f.a));
    EXPECT_TRUE(platform::IsWindowVisible(*f.b));
    f.Choose(0);
    EXPECT_TRUE(platform::IsWindowVisible(*f.a));
    EXPECT_FALSE(platform::IsWindowVisible(*f.b));
    EXPECT_EQ(f.a->created, 1);
    EXPECT_EQ(f.b->created, 1);
    EXPECT_EQ(f.a->Edit()->GetWindowText(), "typed on A");
    // Null comes from the first display, a from the change to B, and b from the change back to A.
    EXPECT_EQ(f.sheet.changes, (std::vector<FPPropertyPage*>{nullptr, f.a, f.b}));

    // the active page again, no selection, or an index beyond the pages: nothing, and true
    for (int index : {0, -1, 3, 99}) {
        EXPECT_TRUE(f.sheet.SelectPage(index)) << index;
        EXPECT_EQ(f.sheet.GetActivePageIndex(), 0) << index;
    }
    f.Choose(-1);
    // Still three: neither the four SelectPage calls nor the empty selection sent through the
    // selector gave a notice.
    EXPECT_EQ(f.sheet.changes.size(), 3u);
    EXPECT_TRUE(f.sheet.SetActivePage(f.b));
    EXPECT_EQ(f.sheet.GetActivePageIndex(), 1);
    EXPECT_EQ(f.sheet.IndexOfPage(f.c), 2);
    EXPECT_EQ(f.sheet.IndexOfPage(nullptr), -1);
    // a page never shown has no window
    EXPECT_FALSE(f.c->IsCreated());
    EXPECT_EQ(f.c->created, 0);
}

TEST(PropertySheet, TheToolBarPutsCancelLeftOfOkAtThePlaceholdersCornerAndItsButtonsSendTheirCommands)
{
    SheetFixture f;
    ASSERT_EQ(f.sheet.toolBar.GetButtonCount(), 2);
    platform::CBitmapButton* cancel = f.sheet.toolBar.GetButton(0);
    platform::CBitmapButton* ok = f.sheet.toolBar.GetButton(1);
    platform::Window* placeholder = nullptr;
    for (platform::Window* child : f.sheet.Children())
        if (child->Id() == datawindows::kNavigationPlaceholder)
            placeholder = child;
    ASSERT_NE(placeholder, nullptr);
    const platform::Rect corner = f.InSheet(*placeholder);
    // The sizes stand here as plain numbers, 20 by 16, so a change to the button size constants
    // shows up as a failure.
    EXPECT_EQ(f.InSheet(*cancel), (platform::Rect{corner.left, corner.top, corner.left + 20, corner.top + 16}));
    EXPECT_EQ(f.InSheet(*ok), (platform::Rect{corner.left + 20, corner.top, corner.left + 40, corner.top + 16}));
    EXPECT_EQ(cancel->Id(), platform::IDCANCEL);
    EXPECT_EQ(ok->Id(), platform::IDOK);

    // the up picture: a raised face with a green tick, a red cross on Cancel
    const platform::Image& up = Painted(*ok);
    // White at the first pixel and black at (19, 15), the last one of a 20 by 16 picture, make the
    // raised edge. The pressed picture has black at the first pixel.
    EXPECT_EQ(up.GetColor(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(up.GetColor(19, 15), RGB(0, 0, 0));
    EXPECT_EQ(up.GetColor(6, 7), datawindows::kOkMark);
    EXPECT_EQ(up.GetColor(3, 3), datawindows::kButtonFace);
    EXPECT_EQ(Painted(*cancel).GetColor(6, 4), datawindows::kCancelMark);

    // pressed: sunken, the tick a pixel lower right
    const platform::Point centre = Centre(platform::GetWindowRect(*ok));
    platform::InjectMouseButton(platform::MouseButton::Left, true, centre);
    Pump();
    EXPECT_TRUE(ok->IsPressed());
    const platform::Image& down = Painted(*ok);
    EXPECT_EQ(down.GetColor(0, 0), RGB(0, 0, 0));
    // The mark seen at (6, 7) has moved to (7, 8), and its old place shows the plain face again.
    EXPECT_EQ(down.GetColor(7, 8), datawindows::kOkMark);
    EXPECT_EQ(down.GetColor(6, 7), datawindows::kButtonFace);
    // The press alone sends nothing; the command comes with the release over the button.
    EXPECT_TRUE(f.sheet.commands.empty());
    platform::InjectMouseButton(platform::MouseButton::Left, false, centre);
    Pump();
    EXPECT_FALSE(ok->IsPressed());
    EXPECT_EQ(f.sheet.commands, std::vector<int>{platform::IDOK});
    ClickAt(Centre(platform::GetWindowRect(*cancel)));
    EXPECT_EQ(f.sheet.commands, (std::vector<int>{platform::IDOK, platform::IDCANCEL}));
    // a press that leaves the button before the release sends nothing
    platform::InjectMouseButton(platform::MouseButton::Left, true, centre);
    Pump();
    // The button is 16 pixels high, so its edge lies 8 below the centre and 40 is well outside. It
    // comes up as soon as the pointer leaves, with the mouse button still held.
    platform::InjectMouseMove({centre.x, centre.y + 40});
    Pump();
    EXPECT_FALSE(ok->IsPressed());
    platform::InjectMouseButton(platform::MouseButton::Left, false, {centre.x, centre.y + 40});
    Pump();
    EXPECT_EQ(f.sheet.commands.size(), 2u);

    // the picture of the sheet with its first page and its buttons, probed at the OK button's corner
    EXPECT_TRUE(SaveScreenOf(f.sheet, "property-sheet.png"));
    const platform::Image screen = platform::ComposeDesktop();
    const platform::Rect okOnScreen = platform::GetWindowRect(*ok);
    // The same two points as in the button's own picture, shifted by its screen position, show
    // that the picture reaches the desktop at the right place.
    EXPECT_EQ(screen.GetColor(okOnScreen.left + 6, okOnScreen.top + 7), datawindows::kOkMark);
    EXPECT_EQ(screen.GetColor(okOnScreen.left, okOnScreen.top), RGB(255, 255, 255));

    // disabled: the grey picture, and a click does nothing
    platform::EnableWindow(ok->Handle(), false);
    EXPECT_EQ(Painted(*ok).GetColor(6, 7), datawindows::kDisabledMark);
    ClickAt(centre);
    EXPECT_EQ(f.sheet.commands.size(), 2u);
}

TEST(PropertySheet, TheSecondPageShownIsDrawnInThePlaceholder)
{
    SheetFixture f;
    f.Choose(1);
    // The edit box exists only once Choose has made the page, so the text cannot be set any
    // earlier.
    ASSERT_NE(f.b->Edit(), nullptr);
    f.b->Edit()->SetWindowText("Second");
    Pump();
    EXPECT_TRUE(SaveScreenOf(f.sheet, "property-sheet-second-page.png"));
    const platform::Image screen = platform::ComposeDesktop();
    const platform::Rect edit = platform::GetWindowRect(*f.b->Edit());
    // The count asks only that the box and its text left enough dark pixels at this place, without
    // fixing the shape of the letters.
    EXPECT_GT(CountDark(screen, edit), 20);
}
