// The standard "Static" text and "Button" controls that plain dialogs place:
// they draw their texts and marks, and clicks check, group and notify; each
// kind of control paints in the colours its parent answers when asked; a
// multi-line edit box wraps, draws and edits its text by lines.
#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/list_box.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/resources.h"

#include "platform/image.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

using namespace platform;
namespace st = platform::styles;

namespace {

// Builds real control windows under a parent, sends them mouse, key and character messages, and
// checks their state, the pixels they paint and what the parent is told. The parent records every
// Command message as an id and code pair, so a test can compare the whole list and also catch
// notifications that should not have come. Messages are sent straight to a control's handle and
// handled before the send returns, so results can be read at once. Pixel checks force a repaint
// and count colours in the control's own buffer. A derived parent also answers the colour
// questions that controls ask while painting.
class Parent : public Window {
public:
    Parent() : Window("ControlsParent") {}
    // The window is destroyed here, while the object is still a Parent, because once this body
    // ends virtual calls would no longer reach its WindowProc.
    ~Parent() override
    {
        if (IsCreated())
            DestroyWindow(*this);
    }
    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override
    {
        if (message == msg::Command)
            clicks.push_back({static_cast<int>(LowWord(wParam)), static_cast<int>(HighWord(wParam))});
        return Window::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<int, int>> clicks; // id, code
};

// Only pixels with all three channels below 96 count, so the pale smoothed edges of text are left
// out. The area's right and bottom edges are exclusive.
int CountDark(const Image& image, const Rect& area)
{
    int count = 0;
    for (std::int32_t y = area.top; y < area.bottom; ++y)
        for (std::int32_t x = area.left; x < area.right; ++x) {
            const Color c = image.GetColor(x, y);
            if (GetRValue(c) < 96 && GetGValue(c) < 96 && GetBValue(c) < 96)
                ++count;
        }
    return count;
}

// Returns a reference to the window's own buffer, not a snapshot. Take any counts from it before
// painting the same window again, as the check box test does.
const Image& Painted(Window& window)
{
    InvalidateRect(window, nullptr, true);
    UpdateWindow(window);
    return *GetWindowBuffer(window);
}

// Presses and releases at the centre of the client area, with x in the low word and y in the high
// word. Nothing looks up which window lies under the point, so even a disabled control receives
// the messages.
void Click(Window& w)
{
    const Rect r = GetClientRect(w);
    const LParam at = MakeLParam(r.Width() / 2, r.Height() / 2);
    SendMessage(w.Handle(), msg::LButtonDown, 0, at);
    SendMessage(w.Handle(), msg::LButtonUp, 0, at);
}

struct Controls : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(CreateWindowEx(parent, 0, "", st::WS_POPUP | st::WS_VISIBLE, {20, 20, 320, 220}, nullptr, 0));
    }
    // Creates a visible child and keeps it for the rest of the test. The check is an EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    template <class C>
    C& Add(const char* text, std::uint32_t style, Rect r, int id)
    {
        auto made = std::make_unique<C>();
        EXPECT_TRUE(CreateControlWindow(*made, 0, text, style | st::WS_CHILD | st::WS_VISIBLE, r, &parent, id));
        // The reference is taken before the pointer is moved away. It stays valid as the vector
        // grows, since only the pointers move and not the controls.
        C& c = *made;
        owned.push_back(std::move(made));
        return c;
    }
    Parent parent;
    // Declared after the parent, so the controls are destroyed before the window they belong to.
    std::vector<std::unique_ptr<DialogItemWindow>> owned;
};

TEST_F(Controls, TextAndButtonsDrawWhatTheySay)
{
    StaticControl& label = Add<StaticControl>("Strength", st::SS_LEFT, {0, 0, 120, 16}, 10);
    StaticControl& empty = Add<StaticControl>("", st::SS_LEFT, {0, 20, 120, 36}, 11);
    ButtonControl& push = Add<ButtonControl>("OK", st::BS_DEFPUSHBUTTON, {0, 40, 80, 64}, 12);
    ButtonControl& box = Add<ButtonControl>("Reserve", st::BS_AUTOCHECKBOX, {0, 70, 120, 86}, 13);
    EXPECT_GT(CountDark(Painted(label), GetClientRect(label)), 10);
    EXPECT_EQ(CountDark(Painted(empty), GetClientRect(empty)), 0);
    // the push button's label, inside its frame
    EXPECT_GT(CountDark(Painted(push), GetClientRect(push).Inflate(-4, -4)), 5);
    // the check box's mark gains ink once checked
    const int unchecked = CountDark(Painted(box), {0, 0, 12, 16});
    // Only the leftmost 12 columns are compared, which keeps the label out of the count. The
    // earlier count was stored as a number, so this repaint cannot change it.
    box.SetCheck(BST_CHECKED);
    EXPECT_GT(CountDark(Painted(box), {0, 0, 12, 16}), unchecked);
}

TEST_F(Controls, ClicksCheckGroupAndNotifyTheParent)
{
    ButtonControl& push = Add<ButtonControl>("Go", st::BS_PUSHBUTTON, {0, 0, 60, 20}, 21);
    ButtonControl& box = Add<ButtonControl>("Box", st::BS_AUTOCHECKBOX, {0, 30, 60, 46}, 22);
    // WS_GROUP starts a group that runs until the next control with that style: A and B form one,
    // and C starts another.
    ButtonControl& a = Add<ButtonControl>("A", st::BS_AUTORADIOBUTTON | st::WS_GROUP, {0, 50, 60, 66}, 23);
    ButtonControl& b = Add<ButtonControl>("B", st::BS_AUTORADIOBUTTON, {0, 70, 60, 86}, 24);
    ButtonControl& c = Add<ButtonControl>("C", st::BS_AUTORADIOBUTTON | st::WS_GROUP, {0, 90, 60, 106}, 25);
    ButtonControl& frame = Add<ButtonControl>("Frame", st::BS_GROUPBOX, {70, 0, 200, 100}, 26);
    // Checking from code tells the parent nothing, so id 25 does not appear in the expected list.
    c.SetCheck(BST_CHECKED);

    Click(push);
    Click(box);
    EXPECT_EQ(box.GetCheck(), BST_CHECKED);
    Click(box);
    EXPECT_EQ(SendMessage(box.Handle(), msg::BmGetCheck, 0, 0), BST_UNCHECKED);
    Click(a);
    Click(b);
    EXPECT_EQ(a.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(b.GetCheck(), BST_CHECKED);
    EXPECT_EQ(c.GetCheck(), BST_CHECKED) << "another group keeps its choice";
    Click(frame);

    // The check box appears twice, once for each click, whichever way it changed. A being
    // unchecked by B's click adds nothing, and neither does the click on the group box.
    const std::vector<std::pair<int, int>> expected{{21, BN_CLICKED}, {22, BN_CLICKED}, {22, BN_CLICKED},
                                                    {23, BN_CLICKED}, {24, BN_CLICKED}};
    EXPECT_EQ(parent.clicks, expected);
}

TEST_F(Controls, AnEditableComboBoxTakesTypingAndShowsTheChosenRowInItsField)
{
    ComboBoxControl& plain = Add<ComboBoxControl>("", st::CBS_DROPDOWNLIST, {0, 0, 150, 100}, 41);
    EXPECT_EQ(plain.GetEditControl(), nullptr);
    ComboBoxControl& combo = Add<ComboBoxControl>("", st::CBS_DROPDOWN, {0, 30, 150, 130}, 40);
    EditControl* edit = combo.GetEditControl();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Id(), ComboBoxControl::kEditId);
    // The edit control is a child laid exactly over the combo box's field, and a drop-down list
    // has none.
    EXPECT_EQ(edit->Placement(), combo.FieldRect());
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        combo.AddString(name);

    // a row set or chosen fills the field, all of it selected; only the choice is told
    combo.SetCurSel(1);
    EXPECT_EQ(combo.GetWindowText(), "Beta");
    EXPECT_EQ(combo.GetEditSel(), std::make_pair(0, 4));
    // Focus given to the combo box is passed on to its edit control, so keys arrive there. Down
    // still moves the combo's row, from 1 to 2, and the parent hears of it under the combo's id
    // 40, not the edit's.
    SetFocus(&combo);
    EXPECT_EQ(GetFocus(), edit);
    SendMessage(edit->Handle(), msg::KeyDown, vk::Down, 0);
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(combo.GetWindowText(), "Gamma");
    const std::vector<std::pair<int, int>> chosen{{40, CBN_SELCHANGE}};
    EXPECT_EQ(parent.clicks, chosen);

    // typing changes the field, not the rows or the selection, and is told as an edit
    parent.clicks.clear();
    // Choosing a row left the whole field selected, and a typed character would replace it.
    // Putting the caret at 5, after "Gamma", makes the "s" append.
    combo.SetEditSel(5, 5);
    SendMessage(edit->Handle(), msg::Char, 's', 0);
    EXPECT_EQ(combo.GetWindowText(), "Gammas");
    std::string viaMessage;
    // GetText takes the address of a std::string in lParam. Asking the combo box this way must
    // give the edit's text, not that of the chosen row.
    SendMessage(combo.Handle(), msg::GetText, 0, reinterpret_cast<LParam>(&viaMessage));
    EXPECT_EQ(viaMessage, "Gammas");
    EXPECT_EQ(combo.GetLBText(2), "Gamma");
    EXPECT_EQ(combo.GetCurSel(), 2);
    const std::vector<std::pair<int, int>> typed{{40, CBN_EDITCHANGE}};
    EXPECT_EQ(parent.clicks, typed);

    // the program's own writes are not edits; a row replaced leaves the field as it was
    parent.clicks.clear();
    combo.SetWindowText("Delta");
    combo.SetEditSel(2, 3);
    // Row 2 is the selected one, so removing it and putting it back is the hardest case for the
    // field: both its text and the selection from 2 to 3 must survive.
    combo.DeleteString(2);
    combo.InsertString(2, "Delta");
    EXPECT_EQ(combo.GetWindowText(), "Delta");
    EXPECT_EQ(combo.GetEditSel(), std::make_pair(2, 3));
    EXPECT_TRUE(parent.clicks.empty());
    combo.SetCurSel(-1);
    EXPECT_EQ(combo.GetWindowText(), "");

    // a press on the field types there; only the button drops the list
    SendMessage(combo.Handle(), msg::LButtonDown, 0, MakeLParam(5, 5));
    EXPECT_FALSE(combo.GetDroppedState());
    // The press goes 2 pixels inside the button's corner, while the earlier one at 5, 5 lay in the
    // field. The list is closed again at the end so that it does not stay open at teardown.
    const Rect button = combo.ButtonRect();
    SendMessage(combo.Handle(), msg::LButtonDown, 0, MakeLParam(button.left + 2, button.top + 2));
    EXPECT_TRUE(combo.GetDroppedState());
    combo.ShowDropDown(false);
}

TEST_F(Controls, AReleaseOffTheButtonOrADisabledButtonIsNoClick)
{
    ButtonControl& push = Add<ButtonControl>("Go", st::BS_PUSHBUTTON, {0, 0, 60, 20}, 31);
    // The press lands inside the 60 by 20 button, and the move and release at x 100 fall outside
    // it, so the press is abandoned. The disabled button gets a full press and release at its
    // centre and has to ignore them itself.
    SendMessage(push.Handle(), msg::LButtonDown, 0, MakeLParam(5, 5));
    SendMessage(push.Handle(), msg::MouseMove, 0, MakeLParam(100, 5));
    SendMessage(push.Handle(), msg::LButtonUp, 0, MakeLParam(100, 5));
    EnableWindow(push.Handle(), false);
    Click(push);
    EXPECT_TRUE(parent.clicks.empty());
}

} // namespace

namespace {

// A parent that colours the controls it is asked about: the text colour and
// the fill brush per message, and nothing for the ones it leaves.
class ColouringParent : public Parent {
public:
    // A control asks with its device context in wParam and its handle in lParam. The text colour
    // is set on that context, and the fill is returned as a pointer to the brush. The pointer
    // leads into the answers vector, so the vector must not change while a control is painting.
    // Questions without a matching answer go on to the base class.
    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override
    {
        for (const Answer& a : answers)
            if (a.message == message && a.control == static_cast<WindowHandle>(lParam)) {
                asked.push_back(message);
                auto* dc = reinterpret_cast<DeviceContext*>(wParam);
                dc->SetTextColor(a.text);
                return reinterpret_cast<LResult>(&a.brush);
            }
        return Parent::WindowProc(message, wParam, lParam);
    }
    struct Answer {
        std::uint32_t message;
        WindowHandle control;
        Color text;
        Brush brush;
    };
    std::vector<Answer> answers;
    std::vector<std::uint32_t> asked;
};

int CountColour(const Image& image, const Rect& area, Color colour)
{
    int count = 0;
    for (std::int32_t y = area.top; y < area.bottom; ++y)
        for (std::int32_t x = area.left; x < area.right; ++x)
            count += image.GetColor(x, y) == colour ? 1 : 0;
    return count;
}

// Text in red, smoothed at its edges into whatever it is drawn on.
int Reddish(const Image& image, const Rect& area)
{
    // The limits allow for smoothing. With red 200 over green 160, a pixel that is three quarters
    // text is about (150, 40, 0) and counts, while an even mix of (100, 80, 0) does not.
    int count = 0;
    for (std::int32_t y = area.top; y < area.bottom; ++y)
        for (std::int32_t x = area.left; x < area.right; ++x) {
            const Color c = image.GetColor(x, y);
            count += GetRValue(c) >= 120 && GetGValue(c) < 70 && GetBValue(c) < 70 ? 1 : 0;
        }
    return count;
}

} // namespace

TEST(ControlColours, EachKindAsksItsParentAndPaintsInTheColoursAnswered)
{
    // Declared before the controls, so it is destroyed after them.
    ColouringParent parent;
    ASSERT_TRUE(CreateWindowEx(parent, 0, "", st::WS_POPUP | st::WS_VISIBLE, {20, 20, 320, 260}, nullptr, 0));
    StaticControl label;
    ButtonControl check;
    EditControl edit, readOnly;
    ListBoxControl list;
    StaticControl plain;
    const std::uint32_t child = st::WS_CHILD | st::WS_VISIBLE;
    ASSERT_TRUE(CreateControlWindow(label, 0, "Sample Text", child | st::SS_CENTER, {0, 0, 120, 20}, &parent, 1));
    ASSERT_TRUE(CreateControlWindow(check, 0, "Rebuild", child | st::BS_AUTOCHECKBOX, {0, 24, 120, 40}, &parent, 2));
    ASSERT_TRUE(CreateControlWindow(edit, 0, "D1 06:00", child | st::WS_BORDER, {0, 44, 120, 62}, &parent, 3));
    ASSERT_TRUE(CreateControlWindow(readOnly, 0, "D2 06:00", child | st::WS_BORDER | st::ES_READONLY,
                                    {0, 66, 120, 84}, &parent, 4));
    ASSERT_TRUE(CreateControlWindow(list, 0, "", child, {0, 88, 120, 140}, &parent, 5));
    list.AddString("Move");
    ASSERT_TRUE(CreateControlWindow(plain, 0, "Unasked", child | st::SS_LEFT, {130, 0, 250, 20}, &parent, 6));

    const Color red = RGB(200, 0, 0), green = RGB(0, 160, 0);
    // Each row pairs a control with the message it must ask with. The text areas leave out other
    // ink: the check box's starts at 14, past its mark, and those of the edit boxes lie inside the
    // border.
    const struct {
        Window* control;
        std::uint32_t message;
        Rect textArea; // client coordinates where the text's ink lies
    } cases[] = {
        {&label, msg::CtlColorStatic, {0, 0, 120, 20}},
        {&check, msg::CtlColorBtn, {14, 0, 120, 16}},
        {&edit, msg::CtlColorEdit, {1, 1, 119, 17}},
        {&readOnly, msg::CtlColorStatic, {1, 1, 119, 17}}, // takes no typing: asks as static text
        {&list, msg::CtlColorListBox, {0, 0, 120, 20}},
    };
    // All the answers are added before any of the checked paints, since an answered paint uses a
    // pointer into this vector. The plain label gets none.
    for (const auto& c : cases)
        parent.answers.push_back({c.message, c.control->Handle(), red, Brush{BrushStyle::Solid, green}});
    for (const auto& c : cases) {
        parent.asked.clear();
        const Image& image = Painted(*c.control);
        // Comparing the whole list shows that one paint asks exactly once, and with no other
        // message.
        EXPECT_EQ(parent.asked, std::vector<std::uint32_t>{c.message}) << c.control->Id();
        EXPECT_GT(Reddish(image, c.textArea), 3) << "the text in the answered colour, " << c.control->Id();
        EXPECT_GT(CountColour(image, GetClientRect(*c.control), green), 20) << "the answered fill, " << c.control->Id();
    }
    // a control its parent leaves paints as usual
    const Image& usual = Painted(plain);
    EXPECT_EQ(Reddish(usual, GetClientRect(plain)), 0);
    EXPECT_GT(CountDark(usual, GetClientRect(plain)), 10);
}

namespace {

std::int32_t LineHeightOf(const Window& w)
{
    return GetTextEngine().GetMetrics(WindowFont(w)).height;
}

// The cast to an unsigned byte keeps characters above 127 from turning into huge values through
// sign extension. Enter and Backspace are sent as the characters \r and \b.
void Type(Window& w, const std::string& keys)
{
    for (char c : keys)
        SendMessage(w.Handle(), msg::Char, static_cast<std::uint8_t>(c), 0);
}

void Press(Window& w, std::uint16_t key, int times = 1)
{
    for (int i = 0; i < times; ++i)
        SendMessage(w.Handle(), msg::KeyDown, key, 0);
}

// A click on the box's shown text row `row`, at its left.
void ClickRow(EditControl& edit, int row)
{
    // The first row starts 2 pixels down, and half a line more aims at the middle of the row. With
    // a line height of 16, row 1 is clicked at y 2 + 16 + 8 = 26.
    const std::int32_t h = LineHeightOf(edit);
    SendMessage(edit.Handle(), msg::LButtonDown, 0, MakeLParam(2, 2 + row * h + h / 2));
    SendMessage(edit.Handle(), msg::LButtonUp, 0, MakeLParam(2, 2 + row * h + h / 2));
}

} // namespace

TEST_F(Controls, AMultiLineBoxWrapsWordsAndDrawsEveryLineAtTheLineHeight)
{
    const LogFont font = WindowFont(parent);
    // wide enough for "three" alone, too narrow for "one two"
    const std::int32_t width = GetTextEngine().MeasureLine(font, "three").cx + 8;
    // Guards the premise: if the font let "one two" fit, the text would not take three lines and
    // the checks below would mean nothing.
    ASSERT_GT(GetTextEngine().MeasureLine(font, "one two").cx, width - 5);
    EditControl& edit =
        Add<EditControl>("one two three", st::WS_BORDER | st::ES_MULTILINE | st::ES_AUTOVSCROLL, {10, 10, 10 + width, 110}, 51);
    const std::int32_t h = LineHeightOf(edit);
    // The box is 100 high with 2 pixels lost at the top and bottom, so there must be room for a
    // fourth line if the empty space below the third is to be tested.
    ASSERT_GT(100, 4 * h + 4);
    const Rect area{2, 2, width - 2, 98};
    // Starts one column in from the left, because the first column is where the caret is drawn and
    // is measured separately.
    const auto band = [&](int line) { return Rect{area.left + 1, area.top + line * h, area.right, area.top + (line + 1) * h}; };
    const Image& shown = Painted(edit);
    for (int line = 0; line < 3; ++line)
        EXPECT_GT(CountDark(shown, band(line)), 5) << "line " << line;
    EXPECT_EQ(CountDark(shown, {area.left, area.top + 3 * h, area.right, area.bottom}), 0) << "nothing below the third line";

    SetFocus(&edit);
    edit.SetSel(0, 0);
    Press(edit, vk::Down);
    // "one " with its space takes indices 0 to 3, so the second line begins at 4 even though the
    // text holds no line break.
    EXPECT_EQ(edit.GetSel(), std::make_pair(4, 4)) << "the start of \"two\"";
    const Image& after = Painted(edit);
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(WritePngFile(after, "test-output/multiline-edit.png"));
    // the caret is the full line's height at the second line's left, and only there
    const auto caretColumn = [&](int line) { return CountDark(after, {area.left, area.top + line * h, area.left + 1, area.top + (line + 1) * h}); };
    // The caret is one column wide, so a full-height caret gives exactly one dark pixel for each
    // row of the line.
    EXPECT_EQ(caretColumn(1), h);
    EXPECT_LT(caretColumn(0), h);
    EXPECT_EQ(edit.GetWindowText(), "one two three") << "wrapping leaves the text alone";
}

TEST_F(Controls, AMultiLineBoxTakesEnterAsALineBreakAndEditsAndCopiesAcrossLines)
{
    EditControl& edit = Add<EditControl>("", st::WS_BORDER | st::ES_MULTILINE, {0, 0, 200, 100}, 52);
    EditControl& single = Add<EditControl>("", st::WS_BORDER, {0, 110, 200, 130}, 53);
    // Enter is stored as two characters, so the text is "ab", \r at 2, \n at 3, then "cd" at 4 and
    // 5, with the caret at 6.
    Type(edit, "ab\rcd");
    Type(single, "ab\rcd");
    EXPECT_EQ(edit.GetWindowText(), "ab\r\ncd");
    EXPECT_EQ(single.GetWindowText(), "abcd") << "a single line takes no Enter";

    // the caret and the keys step over a line break whole
    Press(edit, vk::Left, 3);
    // Three steps left from 6 go to 5, 4 and then 2, never to 3 between the \r and the \n.
    EXPECT_EQ(edit.GetSel(), std::make_pair(2, 2));
    Press(edit, vk::Right);
    EXPECT_EQ(edit.GetSel(), std::make_pair(4, 4));
    // From 4, Backspace removes both characters of the break. Enter then puts it back, Left
    // returns to 2, and Delete removes the pair from the other side.
    Type(edit, "\b");
    EXPECT_EQ(edit.GetWindowText(), "abcd");
    Type(edit, "\r");
    Press(edit, vk::Left);
    Press(edit, vk::Delete);
    EXPECT_EQ(edit.GetWindowText(), "abcd");

    // the text comes back as set; a selection across lines copies and pastes whole
    edit.SetWindowText("one\r\ntwo\r\n");
    std::string got;
    SendMessage(edit.Handle(), msg::GetText, 0, reinterpret_cast<LParam>(&got));
    EXPECT_EQ(got, "one\r\ntwo\r\n");
    // Index 2 is the "e" and the end, 6, is exclusive, so the selection is "e", the break at 3 and
    // 4, and the "t" at 5.
    edit.SetSel(2, 6);
    edit.Copy();
    std::string copied;
    ASSERT_TRUE(GetClipboardText(copied));
    EXPECT_EQ(copied, "e\r\nt");
    edit.SetSel(0, 0);
    edit.Paste();
    EXPECT_EQ(edit.GetWindowText(), "e\r\ntone\r\ntwo\r\n");
    single.SetSel(0, 0);
    single.Paste();
    EXPECT_EQ(single.GetWindowText(), "eabcd") << "a single line pastes the first line";
}

TEST_F(Controls, AMultiLineBoxMovesByLinesAndKeepsTheCaretInSight)
{
    // two lines shown of seven
    const std::int32_t h = LineHeightOf(parent);
    // Two line heights plus the 2-pixel inset at the top and bottom, so exactly two rows show.
    EditControl& edit = Add<EditControl>("", st::WS_BORDER | st::ES_MULTILINE | st::ES_AUTOVSCROLL, {0, 0, 200, 2 * h + 4}, 54);
    // The lines start at indices 0, 8, 11, 19, 23, 27 and 31, counting two characters for each
    // break, and the text is 33 long.
    edit.SetWindowText("abcdef\r\nx\r\nabcdef\r\nl3\r\nl4\r\nl5\r\nl6");
    SetFocus(&edit);

    // Up and Down keep the column they started from across a short line
    edit.SetSel(4, 4);
    Press(edit, vk::Down);
    EXPECT_EQ(edit.GetSel(), std::make_pair(9, 9)) << "the end of \"x\"";
    Press(edit, vk::Down);
    EXPECT_EQ(edit.GetSel(), std::make_pair(15, 15)) << "column 4 of the third line";
    Press(edit, vk::Home);
    EXPECT_EQ(edit.GetSel(), std::make_pair(11, 11));
    Press(edit, vk::End);
    EXPECT_EQ(edit.GetSel(), std::make_pair(17, 17));
    // End moved the remembered column to 6. Up therefore goes to 9 on the short line, then to 6 on
    // the first, and the other three presses change nothing.
    Press(edit, vk::Up, 5);
    EXPECT_EQ(edit.GetSel(), std::make_pair(6, 6)) << "Up stops on the first line";

    // the view follows the caret down; clicks land on the lines shown
    Press(edit, vk::Next, 3);
    const int size = static_cast<int>(edit.GetWindowText().size());
    // Each PageDown moves two lines, from the first to the third, fifth and seventh. Column 6 is
    // past the end of "l6", so the caret stops at 33.
    EXPECT_EQ(edit.GetSel().first, size) << "PageDown stops on the last line";
    ClickRow(edit, 0);
    // The top row is the sixth line, which starts at 27, that is 33 - 6. The click lands at its
    // left edge and so shows which line is first in view.
    EXPECT_EQ(edit.GetSel().first, size - 6) << "the line above the last is shown first";
    // the wheel scrolls three lines a notch
    SendMessage(edit.Handle(), msg::MouseWheel, static_cast<WParam>(MakeLParam(0, 120)), 0);
    // The high word of wParam holds 120, one notch upward, so the view goes from the sixth line to
    // the third, which starts at 11.
    ClickRow(edit, 0);
    EXPECT_EQ(edit.GetSel().first, 11) << "the third line, now shown first";
    Press(edit, vk::Prior);
    EXPECT_EQ(edit.GetSel().first, 0) << "PageUp goes two lines up";
    // Row 1 now holds "x", which starts at 8, so the first line must be back at the top.
    ClickRow(edit, 1);
    EXPECT_EQ(edit.GetSel().first, 8) << "the view went up with the caret";
}
