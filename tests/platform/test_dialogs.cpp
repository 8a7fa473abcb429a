/*
 * Checks message boxes as results worked out from flags, as calls that go through an installed
 * prompter or stderr, and as rendered pixels. A dialog built from template 1991 is checked by
 * size, control lookup and pixels. The prompter and the text engine are shared by the whole
 * process, so a test that swaps one undoes that at its end. Exact glyph positions are tested only
 * with the fixed engine; with real fonts the tests look for some drawn pixel instead.
 */
#include "platform/dc.h"
#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;

namespace {

const Color kFace = RGB(192, 192, 192);
const Color kInk = RGB(0, 0, 0);

// Keeps the fixed engine in place for one scope, so that glyph columns can be worked out by hand.
// The real-font tests rely on the destructor having taken it away again.
struct FixedText {
    FixedText() { SetTextEngine(CreateFixedTextEngine()); }
    ~FixedText() { SetTextEngine(nullptr); }
};

std::string OutputPath(const std::string& name)
{
    std::filesystem::create_directories("test-output");
    return "test-output/" + name;
}

// Right and bottom are exclusive, and an empty rectangle gives false.
bool AnyColor(const Image& img, const Rect& r, Color c)
{
    for (std::int32_t y = r.top; y < r.bottom; ++y)
        for (std::int32_t x = r.left; x < r.right; ++x)
            if (img.GetColor(x, y) == c)
                return true;
    return false;
}

} // namespace

TEST(MessageBoxes, ButtonSetsAndDefaults)
{
    // An escape of 0 means that no button of the set answers to Escape, as with Yes/No, which has
    // no Cancel.
    struct Case {
        std::uint32_t flags;
        std::vector<int> ids;
        int def;
        int escape;
    };
    // MB_YESNO with MB_DEFBUTTON3 asks for a third button the set does not have, so the default
    // falls back to the first, IDYES.
    const Case cases[] = {
        {MB_OK, {IDOK}, IDOK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL, IDCANCEL},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDYES, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON3, {IDYES, IDNO}, IDYES, 0},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, IDABORT, 0},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL},
    };
    for (const Case& c : cases) {
        std::vector<int> ids;
        for (const BoxButton& b : MessageBoxButtons(c.flags))
            ids.push_back(b.id);
        EXPECT_EQ(ids, c.ids) << c.flags;
        EXPECT_EQ(MessageBoxDefaultResult(c.flags), c.def) << c.flags;
        EXPECT_EQ(MessageBoxEscapeResult(c.flags), c.escape) << c.flags;
    }
}

TEST(MessageBoxes, ScriptedPrompterRecordsAndAnswers)
{
    ScriptedPrompter prompter;
    // The prompter is a local object, so the previous one has to be back before this scope ends.
    Prompter* before = SetPrompter(&prompter);
    prompter.Answer(IDNO);
    MessageBoxRequest ask{"Save?", "Halberd", MB_YESNOCANCEL | MB_ICONQUESTION, true};
    EXPECT_EQ(ShowMessageBox(ask), IDNO);
    EXPECT_EQ(ShowMessageBox(ask), IDYES); // script used up: the default
    ASSERT_EQ(prompter.Shown().size(), 2u);
    EXPECT_EQ(prompter.Shown()[0], ask);
    SetPrompter(before);
}

TEST(MessageBoxes, WithoutADisplayPrintsAndTakesTheDefault)
{
    Prompter* before = SetPrompter(nullptr);
    testing::internal::CaptureStderr();
    // Byte 0x96 is an en dash in Windows-1252. The space after it also ends the hex escape, which
    // would take in any hex digits that followed.
    int result = ShowMessageBox({"Disk full \x96 try again", "Halberd", MB_OKCANCEL | MB_DEFBUTTON2, false});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, IDCANCEL);
    // The dash arrives as the three UTF-8 bytes of U+2013.
    EXPECT_EQ(err, "Halberd: Disk full \xE2\x80\x93 try again\n");
    SetPrompter(before);
}

TEST(Dialogs, WorkingWindowDialogRendersItsTexts)
{
    FixedText fixed;
    TemplateDialog dlg(*FindDialogTemplate(1991));
    EXPECT_EQ(dlg.ClientSize(), (Size{261, 68}));
    // The frame adds 3 pixels left, right and below and 21 above: 261 + 6 = 267 and 68 + 24 = 92.
    // Client coordinates are therefore shifted by (3, 21) in the picture.
    EXPECT_EQ(dlg.WindowSize(), (Size{267, 92}));
    ASSERT_NE(dlg.FindControl(1569), nullptr);
    EXPECT_EQ(dlg.FindControl(1569)->rect, (Rect{2, 5, 249, 33}));
    EXPECT_FALSE(dlg.FindControl(1570)->visible);

    Image img = dlg.Render();
    ASSERT_TRUE(WritePngFile(img, OutputPath("dialog1991.png")));
    EXPECT_EQ(ReadPngFile(OutputPath("dialog1991.png")), img);

    // frame: light outer edge, dark bottom-right, blue caption bar
    EXPECT_EQ(img.GetColor(0, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(img.GetColor(266, 91), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(img.GetColor(100, 10), GetSysColor(COLOR_ACTIVECAPTION));
    // caption "Halberd" in white at the bar's left: fixed glyphs of the 8-point bold font
    EXPECT_TRUE(AnyColor(img, {7, 3, 60, 20}, GetSysColor(COLOR_CAPTIONTEXT)));
    // "Please wait": 11 glyphs 6 wide centred in 2..249 start at 92; rows 6..16 of the client
    const Point client{3, 21};
    // The control is 247 wide and the text 66, so (247 - 66) / 2 rounds down to 90, and the
    // control's left edge of 2 makes 92.
    EXPECT_EQ(img.GetColor(client.x + 92, client.y + 10), kInk);
    EXPECT_EQ(img.GetColor(client.x + 91, client.y + 10), kFace);
    EXPECT_EQ(img.GetColor(client.x + 92 + 66, client.y + 10), kFace);
    // the hidden status line draws nothing
    EXPECT_FALSE(AnyColor(img, {client.x + 6, client.y + 39, client.x + 254, client.y + 62}, kInk));

    dlg.SetItemText(1570, "Loading (50%)");
    dlg.ShowItem(1570, true);
    dlg.SetCaption("Loading");
    // The first picture does not follow later changes, so the dialog is rendered again; the
    // rectangle that held no ink before must now hold some.
    Image shown = dlg.Render();
    ASSERT_TRUE(WritePngFile(shown, OutputPath("dialog1991-status.png")));
    EXPECT_TRUE(AnyColor(shown, {client.x + 6, client.y + 39, client.x + 254, client.y + 62}, kInk));
}

TEST(Dialogs, MessageBoxRendersIconTextAndButtons)
{
    FixedText fixed;
    MessageBoxRequest request{"Could not open the map.", "Halberd", MB_OK | MB_ICONHAND, false};
    MessageBoxLayout layout = LayoutMessageBox(request, GetTextEngine());
    // A margin of 12 and an icon of 32 end at 44; another 12 gives the text's left edge, 56.
    EXPECT_EQ(layout.icon, (Rect{12, 12, 44, 44}));
    ASSERT_EQ(layout.buttons.size(), 1u);
    Image img = RenderMessageBox(request);
    ASSERT_TRUE(WritePngFile(img, OutputPath("messagebox-error.png")));
    const Point client{3, 21};
    // the red disc of the error icon, its white cross at the centre
    EXPECT_EQ(img.GetColor(client.x + 14, client.y + 28), RGB(224, 0, 0));
    EXPECT_EQ(img.GetColor(client.x + 28, client.y + 28), RGB(255, 255, 255));
    // the text: first glyph at the text rectangle's left, centred on the icon
    Rect t = layout.text;
    EXPECT_EQ(t.left, 56);
    EXPECT_EQ(img.GetColor(client.x + t.left + 1, client.y + t.top + 6), kInk);
    // the OK button: default frame, centred, with its label inside
    Rect b = layout.buttons[0].second;
    EXPECT_EQ(b.Width(), 75);
    EXPECT_EQ(b.left, (layout.client.cx - 75) / 2);
    EXPECT_EQ(img.GetColor(client.x + b.left, client.y + b.top), kInk);
    EXPECT_EQ(img.GetColor(client.x + b.left + 2, client.y + b.top + 2), RGB(255, 255, 255));
    // Shrinking the button by 3 on each side leaves its frame out, so the black found here belongs
    // to the label.
    EXPECT_TRUE(AnyColor(img, {client.x + b.left + 3, client.y + b.top + 3, client.x + b.right - 3, client.y + b.bottom - 3}, kInk));
}

TEST(Dialogs, MessageBoxWithRealFontsWrapsLongText)
{
    // Every sixth character becomes a space, which gives fifty five-letter words and so places to
    // break the line.
    std::string text(300, 'x');
    for (std::size_t i = 5; i < text.size(); i += 6)
        text[i] = ' ';
    MessageBoxRequest request{text, "Halberd", MB_YESNOCANCEL | MB_ICONQUESTION, true};
    MessageBoxLayout layout = LayoutMessageBox(request, GetTextEngine());
    // Real glyph sizes depend on the installed fonts, hence limits in place of exact numbers.
    EXPECT_LE(layout.text.Width(), 420);
    EXPECT_GT(layout.text.Height(), 20);
    EXPECT_EQ(layout.buttons.size(), 3u);
    Image img = RenderMessageBox(request);
    ASSERT_TRUE(WritePngFile(img, OutputPath("messagebox-question.png")));
    Rect t = layout.text.Offset(3, 21);
    bool ink = false;
    // Any colour but the face counts, as smoothed glyphs need not contain pure black.
    for (std::int32_t y = t.top; y < t.bottom && !ink; ++y)
        for (std::int32_t x = t.left; x < t.right && !ink; ++x)
            ink = img.GetColor(x, y) != kFace;
    EXPECT_TRUE(ink);
}

TEST(Dialogs, WorkingWindowDialogWithRealFonts)
{
    TemplateDialog dlg(*FindDialogTemplate(1991));
    Image img = dlg.Render();
    ASSERT_TRUE(WritePngFile(img, OutputPath("dialog1991-cairo.png")));
    // The control is 247 wide, so the tenth tested at the end is its first 24 columns.
    Rect text = dlg.FindControl(1569)->rect.Offset(3, 21);
    bool ink = false;
    for (std::int32_t y = text.top; y < text.bottom && !ink; ++y)
        for (std::int32_t x = text.left; x < text.right && !ink; ++x)
            ink = img.GetColor(x, y) != kFace;
    EXPECT_TRUE(ink);
    // centred: the left tenth of the control stays empty
    for (std::int32_t y = text.top; y < text.bottom; ++y)
        for (std::int32_t x = text.left; x < text.left + text.Width() / 10; ++x)
            ASSERT_EQ(img.GetColor(x, y), kFace);
}
