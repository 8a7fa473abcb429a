// The text field: clicks, the key table with its notifications, the clipboard,
// the password look, the scrolled log, and its looks against stored pictures.
#include "KSWindowTestSupport.h"

#include "frontend/FGClipboard.h"
#include "ksui/controls/KSTextFieldControl.h"
#include "ksui/drawing/KSScrollBarControl.h"
#include "ksui/frame/KSContainerControl.h"
#include "ksui/frame/KSNotification.h"

#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/resources.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace platform;

namespace {

// The key that Ctrl() injects; while it is held, the field takes characters 3 and 22 as copy and
// paste.
constexpr std::uint16_t kControl = 0x11;

// Records the codes its children send.
class TextFieldRecorder : public KSContainerControl {
public:
    // Keeps the order of arrival and any repeats, so a test can compare the whole sequence. The
    // sender is ignored, so all fields under one root share this list.
    void ReceiveNotification(int code, KSControl*) override { codes.push_back(code); }
    std::vector<int> codes;
};

class TextField : public kstest::Desk {
protected:
    void SetUp() override
    {
        kstest::Desk::SetUp();
        root.Create({0, 0, 400, 300}, nullptr, "", 0);
    }
    // A field taking the place of an edit control with these styles.
    KSTextFieldControl* Field(const char* text, std::uint32_t style = 0, std::uint32_t exStyle = 0,
                              Rect rect = {10, 10, 150, 30})
    {
        // The field is built from a dialog item, so style bits such as ES_READONLY and
        // ES_MULTILINE reach it the way a dialog would supply them. WS_VISIBLE is added for every
        // field; callers pass only what differs.
        DialogControl d;
        d.item.className = "Edit";
        d.item.style = style | styles::WS_VISIBLE;
        d.item.exStyle = exStyle;
        d.rect = rect;
        d.text = text;
        auto* f = new KSTextFieldControl;
        f->ReplaceControl(&root, d);
        return f;
    }
    void DrawField(KSTextFieldControl& f)
    {
        DeviceContext dc(image);
        // The field draws from its own corner, so the origin moves there first: for a field at
        // {10, 10} its point (0, 0) lands on image pixel (10, 10). Drawing is also part of the
        // behaviour under test, since a pending click places the caret only here.
        dc.SetViewportOrigin({f.GetControlRect().left, f.GetControlRect().top});
        f.Draw(dc);
    }
    static void Keys(KSTextFieldControl& f, std::initializer_list<int> keys)
    {
        for (int k : keys)
            f.OnKey(k);
    }
    static void Ctrl(bool down)
    {
        // Left down, the key would stay held for the calls that follow, so a test that presses it
        // must also release it.
        InjectKey(kControl, down);
        Pump();
    }
    int Width(const std::string& s)
    {
        // Measuring with a device context on the fixture's image lets click positions follow the
        // font instead of fixed pixel numbers.
        DeviceContext dc(image);
        return dc.GetTextExtent(s).cx;
    }
    TextFieldRecorder root;
    Image image{400, 300, 0};
};

} // namespace

TEST_F(TextField, TheFirstClickSelectsAllAndTheSecondPlacesTheCaretAtTheNearestBoundary)
{
    KSTextFieldControl* f = Field("hello");
    EXPECT_FALSE(f->IsEditing());
    f->OnLButtonDown({5, 5});
    EXPECT_EQ(f->GetSelectionStart(), 0);
    EXPECT_EQ(f->GetSelectionEnd(), 5);
    // the text starts 3 pixels in (frame and margin); click a little right of the second boundary
    const int x = 3 + Width("he") + 1;
    f->OnLButtonDown({x, 5});
    EXPECT_EQ(f->GetSelectionEnd(), 5); // placed only at the next drawing
    DrawField(*f);
    EXPECT_EQ(f->GetSelectionStart(), 2);
    EXPECT_EQ(f->GetSelectionEnd(), 2);
    // Mouse clicks send no code, unlike the caret keys in the table below, which do.
    EXPECT_TRUE(root.codes.empty());
}

TEST_F(TextField, TheKeyTableAndItsCommitNotifications)
{
    // start and end give the selection before the keys. changes counts the kKSNotify_TextChanged
    // codes expected, which come even when the text stays as it was: "delete at end" leaves "abc"
    // and still counts 1.
    struct Case {
        const char* name;
        const char* text;
        int start, end;
        std::vector<int> keys;
        const char* after;
        int caretStart, caretEnd;
        int changes;
    };
    // The backspace rows send a key code and then character 8. "ab" with the caret at 2 ends as
    // "a", so just one of the two erases, yet both notify, which makes 2. Left and right collapse
    // a selection of 1 to 3 onto its near edge, 1 or 3.
    const Case cases[] = {
        {"a over hello", "hello", 0, 5, {'a'}, "a", 1, 1, 1},
        {"backspace at 0", "ab", 0, 0, {kKSKey_Backspace, 8}, "ab", 0, 0, 2},
        {"backspace", "ab", 2, 2, {kKSKey_Backspace, 8}, "a", 1, 1, 2},
        {"delete at caret", "abc", 1, 1, {kKSKey_Delete}, "ac", 1, 1, 1},
        {"delete selection", "abc", 1, 2, {kKSKey_Delete}, "ac", 1, 1, 1},
        {"delete at end", "abc", 3, 3, {kKSKey_Delete}, "abc", 3, 3, 1},
        {"left over bc", "abcd", 1, 3, {kKSKey_Left}, "abcd", 1, 1, 1},
        {"right over bc", "abcd", 1, 3, {kKSKey_Right}, "abcd", 3, 3, 1},
        {"home and end", "abcd", 2, 2, {kKSKey_Home}, "abcd", 0, 0, 1},
        {"end", "abcd", 1, 2, {kKSKey_End}, "abcd", 4, 4, 1},
        {"accented", "ab", 1, 1, {0xE9}, "ab", 1, 1, 1},
        {"control character", "ab", 1, 1, {7}, "ab", 1, 1, 1},
        {"other key", "ab", 1, 1, {kKSKey_Other}, "ab", 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one root, so codes left from the row before would spoil the count.
        root.codes.clear();
        KSTextFieldControl* f = Field(c.text);
        f->StartEditing();
        f->SetSelection(c.start, c.end);
        for (int k : c.keys)
            f->OnKey(k);
        EXPECT_EQ(f->GetControlText(), c.after);
        EXPECT_EQ(f->GetSelectionStart(), c.caretStart);
        EXPECT_EQ(f->GetSelectionEnd(), c.caretEnd);
        // Comparing with a vector of equal codes checks the number and also that no other code
        // came in between.
        EXPECT_EQ(root.codes, std::vector<int>(static_cast<std::size_t>(c.changes), kKSNotify_TextChanged));
        f->Destroy();
    }
}

TEST_F(TextField, EnterAndTabNotifyAndLeaveTheText)
{
    KSTextFieldControl* f = Field("go");
    f->OnKey(kKSKey_Tab); // not editing yet
    f->StartEditing();
    f->OnKey(13);
    EXPECT_EQ(f->GetControlText(), "go");
    // The one kKSNotify_TextTab comes from the call made before editing started, so Tab notifies
    // even in an idle field. Neither key adds a kKSNotify_TextChanged.
    EXPECT_EQ(root.codes, (std::vector<int>{kKSNotify_TextTab, kKSNotify_TextEnter}));
}

TEST_F(TextField, PasteAndCopyThroughTheClipboardAndAPasswordFieldCopiesNothing)
{
    KSTextFieldControl* f = Field("ab");
    f->StartEditing();
    f->SetSelection(1, 1);
    Ctrl(true);
    CopyTextToClipboard("");
    f->OnKey(22);
    EXPECT_EQ(f->GetControlText(), "ab");
    EXPECT_TRUE(root.codes.empty());

    CopyTextToClipboard("xy");
    f->OnKey(22);
    EXPECT_EQ(f->GetControlText(), "axyb");
    // "xy" went in at caret 1, and the caret ends behind it: 1 + 2 = 3.
    EXPECT_EQ(f->GetSelectionStart(), 3);
    EXPECT_EQ(root.codes.size(), 1u);

    f->SetSelection(0, 2);
    f->OnKey(3);
    std::string got;
    ASSERT_TRUE(::GetClipboardText(got));
    EXPECT_EQ(got, "ax");
    // Copying notifies too, although the text is unchanged, so the count goes from 1 to 2.
    EXPECT_EQ(root.codes.size(), 2u);

    // a password field never hands its text out, but takes a paste
    KSTextFieldControl* secret = Field("hello");
    secret->SetIsPasswordField(true);
    secret->StartEditing();
    secret->OnKey(3);
    // The clipboard still holds "ax" from the first field, which shows that nothing was copied and
    // also supplies the paste below.
    ASSERT_TRUE(::GetClipboardText(got));
    EXPECT_EQ(got, "ax");
    secret->SetSelection(5, 5);
    secret->OnKey(22);
    EXPECT_EQ(secret->GetControlText(), "helloax");
    // without Ctrl the characters 3 and 22 are only control characters
    Ctrl(false);
    f->OnKey(22);
    EXPECT_EQ(f->GetControlText(), "axyb");
}

TEST_F(TextField, APasswordFieldPlacesTheCaretOnItsAsterisks)
{
    KSTextFieldControl* f = Field("hello");
    f->SetIsPasswordField(true);
    f->StartEditing();
    // Editing already runs, so this click places the caret instead of selecting all. Its position
    // is 3 pixels of frame and margin, three asterisks and 1 more, which makes boundary 3 the
    // nearest.
    f->OnLButtonDown({3 + Width("***") + 1, 5});
    DrawField(*f);
    EXPECT_EQ(f->GetSelectionStart(), 3);
    Image plain{400, 300, 0};
    // The fixture's image starts afresh, so the comparison below sees one drawing of the field and
    // nothing of the draw above.
    image = plain;
    KSTextFieldControl* shown = Field("*****", 0, 0, {10, 10, 150, 30});
    f->Show(false);
    Image withStars{400, 300, 0};
    {
        // the password field and a field holding five asterisks look the same
        shown->StartEditing();
        shown->SetSelection(3, 3);
        DeviceContext dc(withStars);
        // This must equal the origin DrawField takes from the control's rectangle, or the two
        // pictures would not line up.
        dc.SetViewportOrigin({10, 10});
        shown->Draw(dc);
    }
    f->SetSelection(3, 3);
    DrawField(*f);
    EXPECT_TRUE(kstest::SameImage("password", "five asterisks", image, withStars));
}

TEST_F(TextField, AReadOnlyFieldEditsOnlyWhenTheProgramStartsIt)
{
    KSTextFieldControl* f = Field("fixed", styles::ES_READONLY);
    f->OnLButtonDown({5, 5});
    f->ReceiveFocusFromTab();
    EXPECT_FALSE(f->IsEditing());
    // ES_READONLY bars the click and the tab, not editing as such: once the program starts it, '!'
    // goes in at 5.
    f->StartEditing();
    f->SetSelection(5, 5);
    f->OnKey('!');
    EXPECT_EQ(f->GetControlText(), "fixed!");
}

TEST_F(TextField, SettingTheTextWhileEditingEndsTheEditing)
{
    KSTextFieldControl* f = Field("one");
    f->StartEditing();
    f->SetControlText("two");
    EXPECT_FALSE(f->IsEditing());
    // Text set by the program sends no change code, so a receiver may set it in answer to one
    // without setting off another.
    EXPECT_TRUE(root.codes.empty());
}

TEST_F(TextField, TheLogFollowsItsEndOrKeepsTheReadersPlace)
{
    KSTextFieldControl* log = Field("", styles::ES_MULTILINE | styles::ES_READONLY, 0, {10, 10, 150, 60});
    ASSERT_NE(log->GetScrollBar(), nullptr);
    std::string lines;
    for (int i = 0; i < 20; ++i)
        log->AppendTextAndScroll(("line " + std::to_string(i) + "\r\n").c_str());
    DrawField(*log);
    // The range and the position are read after a drawing each time, so they are compared as that
    // drawing left them.
    const int bottom = log->GetScrollBar()->GetMaxScrollValue();
    EXPECT_GT(bottom, 0);
    EXPECT_EQ(log->GetScrollPosition(), bottom);
    log->AppendTextAndScroll("line 20\r\n");
    DrawField(*log);
    EXPECT_GT(log->GetScrollBar()->GetMaxScrollValue(), bottom);
    EXPECT_EQ(log->GetScrollPosition(), log->GetScrollBar()->GetMaxScrollValue());

    // Away from the end the position has to stay put when a line is added.
    log->SetScrollPosition(10);
    log->AppendTextAndScroll("line 21\r\n");
    DrawField(*log);
    EXPECT_EQ(log->GetScrollPosition(), 10);

    // a single-line field appends and scrolls nothing
    KSTextFieldControl* single = Field("a");
    single->AppendTextAndScroll("b");
    EXPECT_EQ(single->GetControlText(), "ab");
    EXPECT_EQ(single->GetScrollPosition(), 0);
}

TEST_F(TextField, LooksOfItsStates)
{
    Image sheet(320, 100, kstest::kSentinel);
    DeviceContext dc(sheet);
    // Draws one field at its own place on the shared sheet. The context is restored afterwards
    // because IntersectClipRect can only narrow the clip: the next field, lying outside this one,
    // would otherwise not show at all.
    auto at = [&](KSTextFieldControl* f) {
        const int saved = dc.SaveDC();
        dc.SetViewportOrigin({f->GetControlRect().left, f->GetControlRect().top});
        dc.IntersectClipRect(f->GetNonClientRect());
        f->Draw(dc);
        dc.RestoreDC(saved);
    };
    // The fields' rectangles stay 6 pixels apart inside the 320 by 100 sheet; a further state
    // needs a free spot or a larger sheet.
    KSTextFieldControl* caret = Field("caret", 0, styles::WS_EX_CLIENTEDGE, {4, 4, 104, 24});
    caret->StartEditing();
    caret->SetSelection(2, 2);
    at(caret);
    KSTextFieldControl* selection = Field("select", styles::ES_RIGHT, 0, {110, 4, 210, 24});
    selection->StartEditing();
    selection->SetSelection(1, 4);
    at(selection);
    KSTextFieldControl* fixed = Field("fixed", styles::ES_READONLY, 0, {216, 4, 316, 24});
    at(fixed);
    KSTextFieldControl* log = Field("one two three four five six", styles::ES_MULTILINE, 0, {4, 30, 104, 96});
    at(log);
    KSTextFieldControl* secret = Field("hello", 0, 0, {110, 30, 210, 50});
    secret->SetIsPasswordField(true);
    at(secret);

    const std::string path = std::string(HALBERD_SOURCE_DIR) + "/tests/ksui/looks/text_fields.png";
    // With the variable set to 1 the run replaces the stored picture and returns before the
    // comparison, so it proves nothing about the looks.
    if (const char* write = std::getenv("HALBERD_WRITE_LOOKS"); write && std::string(write) == "1") {
        ASSERT_TRUE(WritePngFile(sheet, path));
        return;
    }
    EXPECT_TRUE(kstest::SameImage("text fields", path.c_str(), sheet, ReadPngFile(path)));
}
