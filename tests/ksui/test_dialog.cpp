// Dialogs on their templates, modal and modeless, and the library's cursors.
#include "KSWindowTestSupport.h"

#include "ksui/frame/KSChildWindow.h"
#include "ksui/frame/KSControlReplacement.h"
#include "ksui/frame/KSCursor.h"
#include "ksui/frame/KSDialog.h"
#include "ksui/frame/KSSavedWindowParams.h"
#include "ksui/frame/KSWindowHook.h"

#include "platform/dialogs.h"

using namespace kstest;
using platform::MouseButton;
namespace styles = platform::styles;

namespace {

constexpr std::int32_t kDialogId = 4101;
constexpr std::int32_t kChildId = 4102;

// Keeps every hook call in order. Tests compare the whole vectors, so an extra, missing or
// repeated call fails as well as a wrong one.
class Recorded : public KSDialog {
public:
    using KSDialog::KSDialog;
    void ReceiveNotification(int code, KSControl* sender) override
    {
        // Stored before the base class sees it: handling the code may send a further notification,
        // which must come after this one in the list.
        codes.push_back(code);
        KSDialog::ReceiveNotification(code, sender);
    }
    void OnOK(bool& keepOpen) override
    {
        events.push_back("ok");
        keepOpen = keep;
    }
    // Leaves the flag as it arrives, so unlike OnOK it has no say in whether the dialog stays
    // open.
    void OnCancel(bool&) override { events.push_back("cancel"); }
    void OnInitDialog() override
    {
        // Written before onInit runs, so whatever that callback sets off is listed after "init".
        events.push_back("init");
        if (onInit)
            onInit();
    }
    // The dialogs here are locals of the tests, so events can still be read once the window is
    // gone.
    void AfterDestroyed() override { events.push_back("destroyed"); }

    std::vector<int> codes;
    std::vector<std::string> events;
    bool keep = false;
    std::function<void()> onInit;
};

class DialogTest : public Desk {
protected:
    void SetUp() override
    {
        Desk::SetUp();
        templates.Add(kDialogId, styles::WS_POPUP | styles::WS_VISIBLE | styles::WS_CAPTION | styles::DS_MODALFRAME,
                      "Orders", {10, 10, 210, 110});
        templates.Add(kChildId, styles::WS_CHILD | styles::WS_VISIBLE | styles::WS_CAPTION, "Side bar",
                      {10, 10, 110, 90});
    }
    TestTemplates templates;
};

// A control that says it was triggered when the left button goes up over it.
Probe* AddOkButton(KSDialog& dialog, std::vector<std::string>& log)
{
    auto* ok = new Probe(log, "ok");
    ok->Create({20, 40, 80, 60}, &dialog, "OK", platform::IDOK);
    // Goes through the parent's virtual ReceiveNotification, so Recorded notes the code before
    // KSDialog acts on it. The pointer is captured by value because the lambda runs long after
    // this function has returned.
    ok->onLeftUp = [ok] { ok->GetParent()->ReceiveNotification(kKSNotify_ButtonTriggered, ok); };
    return ok;
}

} // namespace

TEST_F(DialogTest, AnOkThatKeepsTheDialogOpenStillSendsTheNotifications)
{
    Recorded dialog;
    dialog.keep = true;
    ASSERT_TRUE(dialog.Create(kDialogId, &frame));
    AddOkButton(dialog, log);
    Pump();
    // the controls lie inside the frame (3 pixels) and the caption bar (16)
    platform::Point at = platform::ClientToScreen(*dialog.GetHost(), {33, 69});
    // Less the frame and caption, (33, 69) is (33 - 3, 69 - 19) = (30, 50) for the controls, which
    // is inside the button's {20, 40, 80, 60}.
    Click(at);
    EXPECT_EQ(dialog.codes, (std::vector<int>{kKSNotify_ButtonTriggered, kKSNotify_Command}));
    // OnOK was asked, but keep made it refuse, so no "destroyed" follows and the host stays
    // created.
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"init", "ok"}));
    EXPECT_TRUE(dialog.GetHost()->IsCreated());
}

TEST_F(DialogTest, DoModalAnswersHowTheDialogEnded)
{
    for (bool ok : {true, false}) {
        Recorded dialog(kDialogId, &frame);
        // Set anew in each round because the lambda refers to that round's dialog and its ok.
        helper.action = [&] { ok ? dialog.CloseOK() : dialog.CloseCancel(); };
        // DoModal returns only when the dialog ends, so the closing has to be arranged from inside
        // it. The message is posted, not sent, so it waits in the queue until the modal loop runs
        // and never closes the dialog in the middle of its initialisation.
        dialog.onInit = [&] { platform::PostMessage(helper.Handle(), platform::msg::User); };
        EXPECT_EQ(dialog.DoModal(), ok);
        EXPECT_EQ(dialog.events, (std::vector<std::string>{"init", ok ? "ok" : "cancel", "destroyed"}));
        EXPECT_FALSE(dialog.GetHost()->IsCreated());
        // the owner takes input again
        EXPECT_TRUE(platform::IsWindowEnabled(frame.Handle()));
    }
    // left open by the library's users: a dialog without a template host answers false
    KSDialog bare;
    EXPECT_FALSE(bare.DoModal());
}

TEST_F(DialogTest, EscapeReachesTheFocusControlAsKeysAndClosesNothing)
{
    Recorded dialog;
    ASSERT_TRUE(dialog.Create(kDialogId, &frame));
    auto* field = new Probe(log, "field");
    field->Create({10, 70, 100, 90}, &dialog, "", 3);
    field->TakeFocus();
    // The platform focus goes to the host window while the field holds the focus among the
    // library's controls. The keys must therefore pass from the host to the field.
    platform::SetFocus(dialog.GetHost());
    platform::InjectKey(platform::vk::Escape, true);
    platform::InjectChar(27);
    platform::InjectKey(platform::vk::Return, true);
    platform::InjectChar(13);
    Pump();
    // Each InjectKey is logged as 65535 and each InjectChar as its character code, so two keys
    // make four entries.
    EXPECT_EQ(log, (std::vector<std::string>{"field key 65535", "field key 27", "field key 65535", "field key 13"}));
    EXPECT_TRUE(dialog.GetHost()->IsCreated());
    // With this answer the platform's dialog handling leaves Escape and Return to the window and
    // does not turn them into cancel and the default button.
    EXPECT_EQ(platform::SendMessage(dialog.GetHost()->Handle(), platform::msg::GetDlgCode), platform::DLGC_WANTALLKEYS);
}

TEST_F(DialogTest, AModelessDialogIsDestroyedOnOkAndThenTold)
{
    Recorded dialog;
    ASSERT_TRUE(dialog.Create(kDialogId, &frame));
    Pump();
    // a top-level dialog zooms in once, and ends on a clock that does not move
    EXPECT_EQ(dialog.GetWindowHook()->GetZoomSteps(), 91);
    EXPECT_FALSE(dialog.GetWindowHook()->IsZoomAppearanceEnabled());
    // The template asked for WS_CAPTION, but the window no longer has that style: the caption has
    // moved into the library's own flags. If both remained, the platform would add a caption of
    // its own.
    EXPECT_TRUE(dialog.GetNonClientFlags() & kKSNonClient_Caption);
    EXPECT_TRUE(dialog.GetNonClientFlags() & kKSNonClient_Frame);
    EXPECT_FALSE(dialog.GetHost()->Style() & styles::WS_CAPTION);
    dialog.CloseOK();
    // No Pump comes between CloseOK and these checks, so the window must be gone and
    // AfterDestroyed called before CloseOK returns.
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"init", "ok", "destroyed"}));
    EXPECT_FALSE(dialog.GetHost()->IsCreated());
    // a template that does not exist
    KSDialog missing;
    EXPECT_FALSE(missing.Create(999, &frame));
    // A failed Create leaves no host at all, so its result has to be checked before GetHost is
    // dereferenced.
    EXPECT_EQ(missing.GetHost(), nullptr);
}

TEST_F(DialogTest, TextEnterConfirmsTheDialog)
{
    Recorded dialog;
    ASSERT_TRUE(dialog.Create(kDialogId, &frame));
    auto* field = new Probe(log, "field");
    field->Create({10, 70, 100, 90}, &dialog, "", 3);
    // Sent by hand in the field's name. The dialog has no OK button and keep is false, so the
    // notification alone must carry it to its end.
    dialog.ReceiveNotification(kKSNotify_TextEnter, field);
    EXPECT_EQ(dialog.events.back(), "destroyed");
}

TEST_F(DialogTest, EachCursorTypeHasOneHandle)
{
    platform::CursorHandle hand = KSCursor::GetStandardCursor(kKSCursor_Hand);
    platform::CursorHandle arrow = KSCursor::GetStandardCursor(kKSCursor_Arrow);
    // Callers share one handle per type, so one that destroyed its handle would spoil the cursor
    // for the others.
    EXPECT_EQ(KSCursor::GetStandardCursor(kKSCursor_Hand), hand);
    EXPECT_NE(hand, arrow);
    ASSERT_NE(platform::GetCursorPicture(hand), nullptr);
    EXPECT_EQ(platform::GetCursorPicture(hand)->hotSpot, (platform::Point{6, 1}));
    ASSERT_NE(platform::GetCursorPicture(arrow), nullptr);
    EXPECT_EQ(platform::GetCursorPicture(arrow)->hotSpot, (platform::Point{1, 1}));
}

TEST_F(DialogTest, AChildWindowDrawsWithItsParentsFont)
{
    // Static because the message carries only the address. The window hands the same pointer back
    // later, so the font must outlive the call.
    static const platform::LogFont parentFont{-13, 700, false, false, "Arial"};
    platform::SendMessage(frame.Handle(), platform::msg::SetFont, reinterpret_cast<platform::WParam>(&parentFont), 0);
    KSChildWindow child;
    ASSERT_TRUE(child.Create(&frame, {0, 0, 100, 100}));
    auto* probe = new Probe(log, "p");
    probe->Create({0, 0, 10, 10}, &child, "", 1);
    Pump();
    // Compares addresses, not contents: the child's host answers with the parent's own font
    // pointer.
    EXPECT_EQ(platform::SendMessage(child.GetHost()->Handle(), platform::msg::GetFont),
              reinterpret_cast<platform::LResult>(&parentFont));
    EXPECT_EQ(probe->fontFace, "Arial");
    child.Destroy();
    child.Destroy(); // a second time, as on a window never created: nothing
    KSChildWindow never;
    never.Destroy();
    // Destroy on a window that was never created must not bring a host into being either.
    EXPECT_EQ(never.GetHost(), nullptr);
}

TEST_F(DialogTest, ACaptionedChildDialogHasTheLibrarysCaptionAndNoZoom)
{
    Recorded dialog;
    ASSERT_TRUE(dialog.Create(kChildId, &frame));
    Pump();
    platform::Window& host = *dialog.GetHost();
    EXPECT_TRUE(dialog.GetNonClientFlags() & kKSNonClient_Caption);
    EXPECT_EQ(dialog.GetControlText(), "Side bar");
    EXPECT_EQ(dialog.GetWindowHook()->GetZoomSteps(), 0);
    platform::Rect before = platform::GetWindowRect(host);
    // Template units become pixels at 6/4 across and 13/8 down: {10, 10, 110, 90} gives 15, 16.25,
    // 165 and 146.25, with the fractions dropped.
    EXPECT_EQ(before, (platform::Rect{15, 16, 165, 146}));
    // the caption drags the window; the frame and the client area do not
    Button(MouseButton::Left, true, {before.left + 40, before.top + 5});
    // The press at (40, 5) was in the caption, which fills rows 3 to 18 under the frame. Moving to
    // (60, 25) shifts the window by (20, 20).
    Move({before.left + 60, before.top + 25});
    Button(MouseButton::Left, false, {before.left + 60, before.top + 25});
    platform::Rect after = platform::GetWindowRect(host);
    EXPECT_EQ(after, before.Offset(20, 20));
    // Row 60 is below the caption, so the same gesture in the client area must leave the window
    // where it is.
    Button(MouseButton::Left, true, {after.left + 40, after.top + 60});
    Move({after.left + 80, after.top + 90});
    Button(MouseButton::Left, false, {after.left + 80, after.top + 90});
    EXPECT_EQ(platform::GetWindowRect(host), after);
    // the desktop shows the window's image where it now lies
    platform::Image desktop = platform::ComposeDesktop();
    const platform::Image& image = dialog.GetWindowHook()->GetWindowImage();
    // One point in the caption and one in the client area, each read at its window offset plus the
    // new corner.
    EXPECT_EQ(desktop.GetPixelWord(after.left + 50, after.top + 8), image.GetPixelWord(50, 8));
    EXPECT_EQ(desktop.GetPixelWord(after.left + 70, after.top + 70), image.GetPixelWord(70, 70));
}

TEST_F(DialogTest, TheTemplatesControlsAreReplacedOnceWithTheSavedLayoutFirst)
{
    platform::DialogTemplate& t = templates.Add(4103, styles::WS_POPUP | styles::WS_VISIBLE, "", {0, 0, 200, 100});
    t.items.push_back(Item("STATIC", "CONTAINER:pane", 20, {4, 4, 60, 40}));
    t.items.push_back(Item("STATIC", "Label", 21, {4, 50, 60, 58}));
    t.items.push_back(Item("BUTTON", "Mine", 22, {70, 50, 100, 60}));
    t.items.push_back(Item("STATIC", "CONTAINER:hidden", 23, {70, 4, 100, 40}, styles::WS_DISABLED));
    // The layout is read from a plain platform dialog built on the same template. The inner block
    // ends that dialog, while layouts lives on for the registration.
    KSSavedWindowParamSet layouts;
    {
        platform::Dialog shaped;
        ASSERT_TRUE(shaped.CreateFromTemplate(4103, nullptr));
        layouts.GetParamsFromWindow(4103, shaped);
    }
    // Entry 0 belongs to the first item, id 20. The new rectangle differs from the template's, so
    // the check on pane shows which of the two was used.
    const_cast<KSSavedWindowParams*>(layouts.Find(4103))->childRects[0] = {1, 2, 31, 22};
    KSControlReplacement::RegisterSavedWindowParams(&layouts);

    struct Mine : KSDialog {
        using KSDialog::KSDialog;
        bool CreateReplacementControl(std::uint32_t id, KSControl** replacement) override
        {
            // False leaves the control to the library's own replacement, as for the label 21. True
            // with a null result removes the control and puts nothing in its place.
            if (id != 22)
                return false;
            *replacement = nullptr; // answered: the control only goes
            return true;
        }
    } dialog;
    ASSERT_TRUE(dialog.Create(4103, &frame));
    // The registration is a pointer to a local and applies to the whole library, so it is taken
    // back once the dialog exists.
    KSControlReplacement::RegisterSavedWindowParams(nullptr);
    // None of the template's platform windows may remain beside the controls that replaced them.
    EXPECT_EQ(dialog.GetHost()->FirstChild(), nullptr);
    KSControl* pane = dialog.GetControl(20);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetControlRect(), (platform::Rect{1, 2, 31, 22}));
    EXPECT_EQ(pane->GetControlText(), "CONTAINER:pane");
    KSControl* disabled = dialog.GetControl(23);
    ASSERT_NE(disabled, nullptr);
    EXPECT_FALSE(disabled->IsEnabled());
    ASSERT_NE(dialog.GetControl(21), nullptr);
    EXPECT_EQ(dialog.GetControl(21)->GetControlText(), "Label");
    EXPECT_EQ(dialog.GetControl(22), nullptr);

    // into any container from a template, and false without one
    KSContainerControl target;
    // Here the target is a bare container without a dialog or host, so the controls come from the
    // template alone.
    EXPECT_TRUE(KSControlReplacement::LoadControlsFromResource(4103, &target, nullptr));
    EXPECT_NE(target.GetControl(20), nullptr);
    EXPECT_FALSE(KSControlReplacement::LoadControlsFromResource(999, &target, nullptr));
}
