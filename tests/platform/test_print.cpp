/*
 * Drives the printing code from page drawing to a finished PDF, and runs the print and preview
 * dialogs with the display set to headless. A printer goes through StartDoc, StartPage, EndPage
 * and EndDoc in that order, and the file it leaves is parsed again to compare page sizes and
 * pixels. The dialogs get their keys and clicks straight through WindowProc, so no real input is
 * needed. The prompter and the dialog display are shared by the whole process, so the fixture
 * resets them after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/dialog_window.h"
#include "platform/message.h"
#include "platform/print.h"
#include "support/PdfReader.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
        // string and not a constant.
        std::string pattern = (fs::temp_directory_path() / "halberd-print-XXXXXX").string();
        folder = mkdtemp(pattern.data());
    }
    void TearDown() override
    {
        // A prompter installed by a test is local to its body and already destroyed here, so the
        // shared pointer to it must be cleared before another test runs.
        SetPrompter(nullptr);
        SetDialogDisplay(DialogDisplay::Console);
        fs::remove_all(folder);
    }
    // Returns the file's bytes unchanged, or an empty string if it can't be opened.
    static std::string Slurp(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Turns a client rectangle into a point in window coordinates, two pixels inside its top left
    // corner. The frame and caption must be added because WindowProc is given positions measured
    // from the window's outer corner.
    static LParam ClientClick(const Rect& r)
    {
        return MakeLParam(r.left + 2 + kFrameBorder, r.top + 2 + kFrameBorder + kCaptionHeight);
    }
    template <typename W>
    static void Click(W& window, const Rect& r)
    {
        window.WindowProc(msg::LButtonDown, 0, ClientClick(r));
        window.WindowProc(msg::LButtonUp, 0, ClientClick(r));
    }

    std::string folder;
};

} // namespace

TEST_F(PrintTest, PagesBecomeAPdfWhoseObjectsAndImagesReadBack)
{
    // the page sizes follow the paper, the turn and the resolution
    const struct {
        // The expected pixels are the box's points times dpi / 72, rounded to the nearest: 595 *
        // 150 / 72 = 1239.6 gives 1240, while 595 * 100 / 72 = 826.4 gives 826.
        Paper paper;
        Orientation turn;
        int dpi, horz, vert;
        const char* box;
    } cases[] = {{Paper::A4, Orientation::Portrait, 150, 1240, 1754, "0 0 595 842"},
                 {Paper::Letter, Orientation::Landscape, 72, 792, 612, "0 0 792 612"},
                 {Paper::A4, Orientation::Landscape, 100, 1169, 826, "0 0 842 595"}};
    for (const auto& c : cases) {
        PrintSettings settings;
        settings.outputFile = folder + "/out.pdf";
        settings.paper = c.paper;
        settings.orientation = c.turn;
        settings.dotsPerInch = c.dpi;
        PrinterDC printer(settings);
        EXPECT_EQ(printer.GetDeviceCaps(HORZRES), c.horz);
        EXPECT_EQ(printer.GetDeviceCaps(VERTRES), c.vert);
        EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSX), c.dpi);
        EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSY), c.dpi);
        // Parentheses and backslashes have a meaning of their own in PDF strings, so a title
        // written without escapes would upset the parsing below.
        ASSERT_TRUE(printer.StartDoc("A (map) \\ test"));
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(printer.StartPage());
            // a mark at a place of its own on each page
            printer.GetDC().FillRect({10 + 40 * k, 20, 30 + 40 * k, 50}, RGB(200, 30, 17));
            ASSERT_TRUE(printer.EndPage());
        }
        ASSERT_TRUE(printer.EndDoc()) << printer.GetError();
        const testsupport::PdfFile pdf = testsupport::ReadPdf(Slurp(settings.outputFile));
        ASSERT_EQ(pdf.error, "");
        EXPECT_EQ(pdf.pageCount, 2);
        EXPECT_EQ(pdf.mediaBox, c.box);
        ASSERT_EQ(pdf.images.size(), 2u);
        for (int k = 0; k < 2; ++k) {
            const testsupport::PdfImage& image = pdf.images[static_cast<std::size_t>(k)];
            EXPECT_EQ(image.width, c.horz);
            EXPECT_EQ(image.height, c.vert);
            // The mark spans x 10 to 30 on the first page and 50 to 70 on the second, so x = 15
            // and x = 55 each hit the mark of one page only. Its bottom edge, y = 50, is exclusive
            // and must still be white.
            EXPECT_EQ(image.Rgb(15 + 40 * k, 25), RGB(200, 30, 17));
            EXPECT_EQ(image.Rgb(15 + 40 * (1 - k), 25), RGB(255, 255, 255)); // each page starts white
            EXPECT_EQ(image.Rgb(15 + 40 * k, 50), RGB(255, 255, 255));
        }
        EXPECT_FALSE(fs::exists(settings.outputFile + ".part"));
    }
}

TEST_F(PrintTest, AFileThatCannotBeWrittenIsReportedAndLeavesNothing)
{
    const std::string missing = folder + "/no such folder/out.pdf";
    fs::create_directory(folder + "/shut");
    const std::string shut = folder + "/shut/out.pdf";
    fs::permissions(folder + "/shut", fs::perms::owner_read | fs::perms::owner_exec);
    for (const std::string& path : {missing, shut, std::string()}) {
        // Mode bits don't bind the superuser, so the write would succeed there and the expected
        // failure would not come.
        if (path == shut && ::access((folder + "/shut").c_str(), W_OK) == 0)
            continue; // the superuser writes anywhere
        PrintSettings settings;
        settings.outputFile = path;
        settings.dotsPerInch = 30;
        PrinterDC printer(settings);
        // The results of these steps are ignored on purpose of the check: whichever step notices
        // the bad path, EndDoc must be the one that reports failure.
        printer.StartDoc("t");
        printer.StartPage();
        printer.EndPage();
        EXPECT_FALSE(printer.EndDoc()) << path;
        EXPECT_FALSE(printer.GetError().empty());
        if (!path.empty()) {
            EXPECT_NE(printer.GetError().find(path), std::string::npos);
        }
    }
    // Deleting something inside the folder needs write permission on it, so this must come before
    // TearDown.
    fs::permissions(folder + "/shut", fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(folder + "/shut"));
    EXPECT_FALSE(fs::exists(folder + "/no such folder"));
}

TEST_F(PrintTest, ThePrintDialogTakesTheFilePaperAndTurnOrIsCancelled)
{
    SetDialogDisplay(DialogDisplay::Headless);
    PrintSettings start;
    start.outputFile = "/tmp/a";
    {
        PrintDialogWindow dialog(start);
        // Backspace takes the "a" off "/tmp/a" and typing "map" gives "/tmp/map"; the result then
        // carries the added ".pdf".
        dialog.WindowProc(msg::KeyDown, vk::Back, 0);
        for (char c : std::string("map"))
            dialog.WindowProc(msg::Char, static_cast<unsigned char>(c), 0);
        Click(dialog, PrintDialogWindow::ButtonRect(PrintDialogWindow::kLetter));
        Click(dialog, PrintDialogWindow::ButtonRect(PrintDialogWindow::kLandscape));
        EXPECT_FALSE(dialog.Ended());
        dialog.Show();
        std::filesystem::create_directories("test-output");
        EXPECT_TRUE(WritePngFile(dialog.Snapshot(), "test-output/print-dialog.png"));
        Click(dialog, PrintDialogWindow::ButtonRect(IDOK));
        ASSERT_TRUE(dialog.Result());
        EXPECT_EQ(dialog.Result()->outputFile, "/tmp/map.pdf");
        EXPECT_EQ(dialog.Result()->paper, Paper::Letter);
        EXPECT_EQ(dialog.Result()->orientation, Orientation::Landscape);
    }
    // Both ways of cancelling come after a changed paper choice, which must not reach the caller:
    // the dialog ends, but its result stays empty.
    for (bool escape : {true, false}) {
        PrintDialogWindow dialog(start);
        Click(dialog, PrintDialogWindow::ButtonRect(PrintDialogWindow::kLetter));
        if (escape)
            dialog.WindowProc(msg::KeyDown, vk::Escape, 0);
        else
            Click(dialog, PrintDialogWindow::ButtonRect(IDCANCEL));
        EXPECT_TRUE(dialog.Ended());
        EXPECT_FALSE(dialog.Result());
    }
    // with no file named, OK says so and the dialog stays
    ScriptedPrompter prompter;
    SetPrompter(&prompter);
    PrintDialogWindow empty(PrintSettings{});
    empty.WindowProc(msg::KeyDown, vk::Return, 0);
    EXPECT_FALSE(empty.Ended());
    ASSERT_EQ(prompter.Shown().size(), 1u);
}

TEST_F(PrintTest, ThePreviewDrawsThePageScaledToTheWindow)
{
    SetDialogDisplay(DialogDisplay::Headless);
    Image page(1240, 1754, RGB(255, 255, 255));
    page.Fill({0, 0, 620, 877}, RGB(0, 0, 200)); // the top left quarter
    PrintPreviewWindow preview(page);
    preview.Show();
    const Rect sheet = preview.PageRect();
    // as tall as the room allows, the paper's shape kept
    EXPECT_EQ(sheet.Height(), 432);
    // The width follows from the height: 432 * 1240 / 1754 is 305 in whole numbers, with one pixel
    // allowed for rounding.
    EXPECT_NEAR(sheet.Width(), 432 * 1240 / 1754, 1);
    const Image& seen = preview.Snapshot();
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(WritePngFile(seen, "test-output/print-preview.png"));
    const Point client{kFrameBorder, kFrameBorder + kCaptionHeight};
    // Reads the snapshot at eighths of the sheet. The snapshot includes frame and caption, hence
    // the client offset. Eighth 1 lies inside the blue quarter and eighth 6 beyond its edge at 4,
    // both far from pixels blended by scaling.
    auto at = [&](int fx, int fy) {
        return seen.GetColor(client.x + sheet.left + sheet.Width() * fx / 8, client.y + sheet.top + sheet.Height() * fy / 8);
    };
    EXPECT_EQ(at(1, 1), RGB(0, 0, 200));
    EXPECT_EQ(at(6, 1), RGB(255, 255, 255));
    EXPECT_EQ(at(6, 6), RGB(255, 255, 255));
    // Just left of the sheet the background must differ from white, or the paper's edge could not
    // be seen.
    EXPECT_NE(seen.GetColor(client.x + sheet.left - 4, client.y + sheet.top + 20), RGB(255, 255, 255));
    Click(preview, PrintPreviewWindow::ButtonRect(IDOK));
    EXPECT_EQ(preview.Result(), IDOK);
    // A second window is needed because the first already holds a result.
    PrintPreviewWindow closed(page);
    Click(closed, PrintPreviewWindow::ButtonRect(IDCANCEL));
    EXPECT_EQ(closed.Result(), IDCANCEL);
}
