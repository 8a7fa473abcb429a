#pragma once
// Printing to a file: a printer's device context over a page image, whose
// document ends as a PDF file, one page per page drawn, each page one image
// scaled to the sheet.
#include "platform/dc.h"
#include "platform/dialog_window.h"
#include "platform/image.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class Paper { A4, Letter };
enum class Orientation { Portrait, Landscape };

struct PrintSettings {
    std::string outputFile; // the PDF written; empty until one is chosen
    Paper paper = Paper::A4;
    Orientation orientation = Orientation::Portrait;
    std::int32_t dotsPerInch = 150;
    friend bool operator==(const PrintSettings&, const PrintSettings&) = default;
};
// What the print commands use when no dialog asks: the last settings accepted.
PrintSettings& LastPrintSettings();

// The sheet in points (1/72 inch), turned for landscape.
Size PaperPoints(Paper paper, Orientation orientation);

// The device capabilities a printer's context answers.
enum DeviceCap { HORZRES = 8, VERTRES = 10, LOGPIXELSX = 88, LOGPIXELSY = 90 };

class PrinterDC {
public:
    explicit PrinterDC(const PrintSettings& settings);
    PrinterDC(const PrinterDC&) = delete;
    PrinterDC& operator=(const PrinterDC&) = delete;

    int GetDeviceCaps(int index) const;
    const PrintSettings& Settings() const { return settings; }

    // The document's pages are kept until EndDoc writes them.
    bool StartDoc(const std::string& title);
    // A white page to draw on through GetDC.
    bool StartPage();
    bool EndPage();
    // Writes the file; false, with the reason in GetError, when it could not
    // be written (no file is left behind then).
    bool EndDoc();

    DeviceContext& GetDC() { return dc; }
    const Image& GetPage() const { return page; }
    const std::vector<Image>& GetPages() const { return pages; }
    const std::string& GetError() const { return error; }

private:
    PrintSettings settings;
    Size pagePixels;
    Image page;
    DeviceContext dc;
    std::vector<Image> pages;
    std::string title;
    bool inDoc = false;
    bool inPage = false;
    std::string error;
};

// The PDF of pages of a sheet size in points, each page's image stretched over
// its media box; the file's bytes.
std::string MakePdf(const std::vector<Image>& pages, Size sheetPoints, const std::string& title);

// The print dialog: the output file typed on its line (".pdf" added to a
// name without an extension), the paper and the orientation chosen by their
// buttons, OK (Enter) and Cancel (Escape).
class PrintDialogWindow : public DialogWindow {
public:
    explicit PrintDialogWindow(const PrintSettings& start);
    // Shows the dialog and runs its loop; true with the settings accepted.
    bool RunModal(PrintSettings& chosen);
    const PrintSettings& Current() const { return current; }
    // Set once the dialog has ended: the settings, or nothing when cancelled.
    const std::optional<PrintSettings>& Result() const { return result; }
    bool Ended() const { return ended; }
    // The buttons' places in client coordinates, by their ids.
    static Rect ButtonRect(int id);
    static constexpr int kA4 = 100, kLetter = 101, kPortrait = 102, kLandscape = 103;

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

protected:
    Size ComputeSize() override;
    void Paint(DeviceContext& dc) override;

private:
    int ButtonAt(LParam position) const;
    void Accept();
    void Press(int id);

    PrintSettings current;
    std::optional<PrintSettings> result;
    bool ended = false;
    int pressed = 0;
};

// The page as it will print, scaled to the window, with Print and Close.
class PrintPreviewWindow : public DialogWindow {
public:
    explicit PrintPreviewWindow(const Image& page);
    // IDOK for Print, IDCANCEL for Close (Escape, the close box).
    int RunModal();
    int Result() const { return result; }
    // Where the page is drawn, in client coordinates.
    Rect PageRect() const;
    static Rect ButtonRect(int id);

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

protected:
    Size ComputeSize() override;
    void Paint(DeviceContext& dc) override;

private:
    int ButtonAt(LParam position) const;
    const Image& page;
    int result = 0;
    int pressed = 0;
};

// Answers the print dialog and the preview instead of the user.
class PrintPrompter {
public:
    virtual ~PrintPrompter() = default;
    // True with the settings changed to those accepted; false for a cancelled dialog.
    virtual bool PrintDialog(PrintSettings& settings) = 0;
    // IDOK when the preview's Print was pressed, else IDCANCEL.
    virtual int PrintPreview(const Image& page) = 0;
};
// Installs one (not owned; null removes it); answers the one before.
PrintPrompter* SetPrintPrompter(PrintPrompter* prompter);

class ScriptedPrintPrompter : public PrintPrompter {
public:
    // The next print dialog is answered by the function, which may change the
    // settings and answers whether OK was pressed; with none left it is cancelled.
    void AnswerPrint(std::function<bool(PrintSettings&)> answer) { printAnswers.push_back(std::move(answer)); }
    bool PrintDialog(PrintSettings& settings) override;
    int PrintDialogsShown() const { return printDialogs; }
    // The next preview is closed with the result (IDOK: Print); with none left, Close.
    void AnswerPreview(int result) { previewAnswers.push_back(result); }
    int PrintPreview(const Image& page) override;
    // The size of each page previewed.
    const std::vector<Size>& PreviewsShown() const { return previews; }

private:
    std::deque<std::function<bool(PrintSettings&)>> printAnswers;
    int printDialogs = 0;
    std::deque<int> previewAnswers;
    std::vector<Size> previews;
};

// Through the print prompter when one is installed, else the dialog on the
// display. Under another prompter (no user to ask) or with no display the
// dialog counts as cancelled, the latter with a line on standard error.
bool ShowPrintDialog(PrintSettings& settings);
// As ShowPrintDialog: IDOK when Print was pressed.
int ShowPrintPreview(const Image& page);

} // namespace platform
