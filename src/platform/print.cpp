/*
 * Prints by collecting page bitmaps and writing them out as one PDF, and shows the modal dialogs
 * that choose the settings and preview a page. PrinterDC goes through StartDoc, StartPage, drawing
 * on its context, EndPage and EndDoc, with flags that refuse a step out of turn. EndDoc hands the
 * kept pages to MakePdf, which lays out the sheet in points while the pages are in pixels, and
 * puts the bytes on disk through a temporary file. ShowPrintDialog and ShowPrintPreview choose
 * between an installed prompter, a refusal and a real window, whose RunModal pumps messages until
 * WindowProc has recorded an outcome.
 */
#include "platform/print.h"

#include "platform/message.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <zlib.h>

namespace platform {

PrintSettings& LastPrintSettings()
{
    // Built on the first call and shared from then on: callers get a reference, so a change made
    // through it is seen by the next caller.
    static PrintSettings last;
    return last;
}

Size PaperPoints(Paper paper, Orientation orientation)
{
    // A point is 1/72 inch, so Letter's 8.5 by 11 inches give 612 by 792; A4 is rounded to whole
    // points.
    const Size portrait = paper == Paper::A4 ? Size{595, 842} : Size{612, 792};
    return orientation == Orientation::Portrait ? portrait : Size{portrait.cy, portrait.cx};
}

namespace {

// Turns points into pixels, rounded to the nearest by adding half of 72 before dividing. A4
// upright at 150 dots per inch: (595 * 150 + 36) / 72 = 1240 and (842 * 150 + 36) / 72 = 1754. The
// product is taken in 64 bits so that a high resolution does not overflow it.
Size PagePixelsFor(const PrintSettings& s)
{
    const Size points = PaperPoints(s.paper, s.orientation);
    // A resolution of zero or less falls back to 150. GetDeviceCaps repeats this fallback, and the
    // two must agree or the reported resolution no longer fits the page's pixel size.
    const std::int32_t dpi = s.dotsPerInch > 0 ? s.dotsPerInch : 150;
    return {static_cast<std::int32_t>((std::int64_t(points.cx) * dpi + 36) / 72),
            static_cast<std::int32_t>((std::int64_t(points.cy) * dpi + 36) / 72)};
}

// Makes text fit for a PDF literal string, which parentheses delimit: "a(b)" becomes "a\(b\)".
// Bytes below 32, such as line breaks, are dropped.
std::string PdfEscaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        // The cast matters where char is signed: without it bytes from 128 up would compare as
        // negative and be dropped too.
        if (static_cast<unsigned char>(c) >= 32)
            out += c;
    }
    return out;
}

// Packs the pixels as three bytes each, red, green, blue, row after row from y = 0 with no
// padding, and compresses them in zlib format, which is what /FlateDecode expects. Empty when the
// compression fails.
std::string DeflatedRgb(const Image& image)
{
    std::string rgb;
    rgb.reserve(static_cast<std::size_t>(image.Width()) * image.Height() * 3);
    for (std::int32_t y = 0; y < image.Height(); ++y)
        for (std::int32_t x = 0; x < image.Width(); ++x) {
            const Color c = image.GetColor(x, y);
            rgb += static_cast<char>(GetRValue(c));
            rgb += static_cast<char>(GetGValue(c));
            rgb += static_cast<char>(GetBValue(c));
        }
    // compressBound gives the worst-case length, so the buffer is large enough; compress2 then
    // overwrites size with the length really used, and the resize below cuts off the rest.
    uLongf size = compressBound(static_cast<uLong>(rgb.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rgb.data()),
                  static_cast<uLong>(rgb.size()), Z_BEST_SPEED) != Z_OK)
        return {};
    packed.resize(size);
    return packed;
}

} // namespace

std::string MakePdf(const std::vector<Image>& pages, Size sheet, const std::string& title)
{
    // The second line is a PDF comment of bytes above 127, the customary sign to other programs
    // that the file holds binary data.
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets; // of objects 1 to n
    // Starts an object and notes its byte offset for the cross-reference table, so it must be
    // called right before the object's text is appended. The first object lands at offset 15,
    // after the 9 and 6 bytes of the two header lines.
    auto begin = [&](std::size_t number) {
        if (offsets.size() < number)
            offsets.resize(number);
        offsets[number - 1] = pdf.size();
        pdf += std::to_string(number) + " 0 obj\n";
    };
    const std::size_t count = pages.size();
    // 1 the catalog, 2 the page tree, 3 the information; then per page its
    // page, contents and image.
    begin(1);
    pdf += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    begin(2);
    pdf += "<< /Type /Pages /Kids [";
    // Page k is object 4 + 3k, its contents 5 + 3k and its image 6 + 3k. Two pages give the kids
    // "4 0 R 7 0 R" and nine objects in all. The numbers are written here before those objects
    // exist, so the loop below must use the same formula.
    for (std::size_t k = 0; k < count; ++k)
        pdf += (k ? " " : "") + std::to_string(4 + 3 * k) + " 0 R";
    pdf += "] /Count " + std::to_string(count) + " >>\nendobj\n";
    begin(3);
    pdf += "<< /Title (" + PdfEscaped(title) + ") >>\nendobj\n";
    const std::string w = std::to_string(sheet.cx), h = std::to_string(sheet.cy);
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t pageObject = 4 + 3 * k;
        begin(pageObject);
        pdf += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h + "] /Resources << /XObject << /Im0 " +
               std::to_string(pageObject + 2) + " 0 R >> >> /Contents " + std::to_string(pageObject + 1) +
               " 0 R >>\nendobj\n";
        // A PDF image fills a unit square; the matrix stretches that square to the whole sheet,
        // whatever the image's pixel size. q and Q save and restore the graphics state around it.
        const std::string content = "q " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q\n";
        begin(pageObject + 1);
        pdf += "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream\nendobj\n";
        // Compressed before the dictionary is written, because /Length has to state the packed
        // size ahead of the data.
        const std::string data = DeflatedRgb(pages[k]);
        begin(pageObject + 2);
        pdf += "<< /Type /XObject /Subtype /Image /Width " + std::to_string(pages[k].Width()) + " /Height " +
               std::to_string(pages[k].Height()) +
               " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length " +
               std::to_string(data.size()) + " >>\nstream\n";
        pdf += data;
        // The line break before endstream is not part of the data and is not counted in /Length.
        pdf += "\nendstream\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // The table has one entry more than there are objects: entry 0 is the head of the free list
    // that the format asks for. With nine objects the header reads "0 10", and /Size in the
    // trailer is the same number.
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char line[24];
        // Readers find an entry by multiplying, so each must be exactly 20 bytes: ten digits, a
        // space, five digits, a space, the letter, a space and the line break. Offset 15 gives
        // "0000000015 00000 n ".
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// Members are initialised in the order they are declared, so page has its size and white pixels
// before dc is built on it. dc stays bound to this one image for the object's life.
PrinterDC::PrinterDC(const PrintSettings& chosen)
    : settings(chosen), pagePixels(PagePixelsFor(chosen)), page(pagePixels.cx, pagePixels.cy, RGB(255, 255, 255)),
      dc(page)
{
}

int PrinterDC::GetDeviceCaps(int index) const
{
    const std::int32_t dpi = settings.dotsPerInch > 0 ? settings.dotsPerInch : 150;
    switch (index) {
    case HORZRES: return pagePixels.cx;
    case VERTRES: return pagePixels.cy;
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    default: return 0;
    }
}

bool PrinterDC::StartDoc(const std::string& name)
{
    // A second StartDoc is refused while a document is open. Pages and error are cleared here and
    // not in EndDoc, so both can still be read after a document has ended.
    if (inDoc)
        return false;
    title = name;
    pages.clear();
    error.clear();
    inDoc = true;
    return true;
}

bool PrinterDC::StartPage()
{
    if (!inDoc || inPage)
        return false;
    // Wipes what the previous page left, as the same image serves for each page. Nothing here
    // resets the context: a font or colour selected earlier is not chosen anew.
    page.Fill(RGB(255, 255, 255));
    inPage = true;
    return true;
}

bool PrinterDC::EndPage()
{
    if (!inPage)
        return false;
    // Stores a copy, since page itself is drawn on again after the next StartPage.
    pages.push_back(page);
    inPage = false;
    return true;
}

// Ends the document and writes the file. Called without an open document it answers false and
// leaves the error text as it was.
bool PrinterDC::EndDoc()
{
    if (!inDoc)
        return false;
    // A page still open is kept as if EndPage had been called; otherwise its drawing would be
    // missing from the file.
    if (inPage)
        EndPage();
    // Cleared before the first way to fail, so that StartDoc works again after a failed write.
    inDoc = false;
    if (settings.outputFile.empty()) {
        error = "No output file was chosen.";
        return false;
    }
    const std::string bytes = MakePdf(pages, PaperPoints(settings.paper, settings.orientation), title);
    const std::filesystem::path target(settings.outputFile);
    std::filesystem::path partial = target;
    // Appends to the file name, so "a.pdf" is written as "a.pdf.part" in the same directory. An
    // existing target stays untouched until the rename replaces it with the finished file.
    partial += ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (out)
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a full disk may show up only now; the stream is therefore
        // tested after the close. The error_code overloads used here report failure without
        // throwing.
        if (out)
            out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            error = "Cannot write \"" + settings.outputFile + "\".";
            return false;
        }
    }
    std::error_code failed;
    std::filesystem::rename(partial, target, failed);
    if (failed) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        error = "Cannot write \"" + settings.outputFile + "\": " + failed.message() + ".";
        return false;
    }
    return true;
}

// ------------------------------------------------------------ the dialogs

namespace {

// The dialog layouts are in client pixels and shared by painting and hit testing, so a moved
// rectangle moves both. OK spans 188 to 266 and Cancel 274 to 352, and the height comes to 126 + 8
// = 134.
constexpr std::int32_t kPrintDialogWidth = 360;
constexpr Rect kPrintFileBox{90, 10, kPrintDialogWidth - 8, 30};
constexpr Rect kPrintOk{kPrintDialogWidth - 172, 104, kPrintDialogWidth - 94, 126};
constexpr Rect kPrintCancel{kPrintDialogWidth - 86, 104, kPrintDialogWidth - 8, 126};
constexpr std::int32_t kPrintDialogHeight = kPrintCancel.bottom + 8;

constexpr Size kPreviewClient{400, 480};
constexpr Rect kPreviewArea{8, 8, kPreviewClient.cx - 8, kPreviewClient.cy - 40};
constexpr Rect kPreviewPrint{kPreviewClient.cx - 172, kPreviewClient.cy - 30, kPreviewClient.cx - 94,
                             kPreviewClient.cy - 8};
constexpr Rect kPreviewClose{kPreviewClient.cx - 86, kPreviewClient.cy - 30, kPreviewClient.cx - 8,
                             kPreviewClient.cy - 8};

// Unpacks a mouse position, x in the low word and y in the high word, and takes off the border and
// caption to reach the client coordinates in which the button rectangles are given.
Point PrintClientPoint(LParam position)
{
    return {LowWord(static_cast<std::uintptr_t>(position)) - kFrameBorder,
            HighWord(static_cast<std::uintptr_t>(position)) - kFrameBorder - kCaptionHeight};
}

// Paints a dialog's frame and sets the context to its client; answers the save level.
int BeginPrintDialogPaint(DeviceContext& dc, Size client, const std::string& caption)
{
    // Saved before anything is changed. The caller must pass the level to RestoreDC when it has
    // finished painting, or the moved origin, the clip and the font stay in effect.
    const int level = dc.SaveDC();
    const Point origin = dc.GetViewportOrigin();
    const Rect area = DrawPopupFrame(dc, FrameSizeForClient(client), caption);
    // Added to the origin already set, so the dialog can be painted at an offset. The clip that
    // follows is given from 0, 0 and so relies on the moved origin.
    dc.SetViewportOrigin({origin.x + area.left, origin.y + area.top});
    dc.IntersectClipRect({0, 0, area.Width(), area.Height()});
    dc.SelectFont(DialogFont("MS Sans Serif", 8));
    dc.SetBkMode(BkMode::Transparent);
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    return level;
}

} // namespace

PrintDialogWindow::PrintDialogWindow(const PrintSettings& start) : DialogWindow("#32770", "Print"), current(start) {}

Rect PrintDialogWindow::ButtonRect(int id)
{
    switch (id) {
    case IDOK: return kPrintOk;
    case IDCANCEL: return kPrintCancel;
    case kA4: return {90, 40, 170, 62};
    case kLetter: return {176, 40, 256, 62};
    case kPortrait: return {90, 70, 170, 92};
    case kLandscape: return {176, 70, 256, 92};
    default: return {};
    }
}

// Answers the id of the button under the mouse, or 0 for none; pressed uses 0 in the same sense.
int PrintDialogWindow::ButtonAt(LParam position) const
{
    const Point p = PrintClientPoint(position);
    for (int id : {int(IDOK), int(IDCANCEL), kA4, kLetter, kPortrait, kLandscape})
        if (ButtonRect(id).Contains(p))
            return id;
    return 0;
}

// Checks the typed name and ends the dialog with the settings. With an empty name it warns and
// leaves ended unset, so the dialog stays open.
void PrintDialogWindow::Accept()
{
    if (current.outputFile.empty()) {
        ShowMessageBox({"Type the name of the file to print to.", "Print", MB_OK | MB_ICONWARNING, true});
        return;
    }
    const std::size_t slash = current.outputFile.find_last_of('/');
    const std::size_t dot = current.outputFile.find_last_of('.');
    // A dot counts as an extension only after the last slash: "a.b/report" has its dot at 1 and
    // its slash at 3 and becomes "a.b/report.pdf", while "report.txt" stays as typed.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        current.outputFile += ".pdf";
    // ended alone means cancelled; RunModal tells the two apart by whether result holds a value.
    result = current;
    ended = true;
}

void PrintDialogWindow::Press(int id)
{
    switch (id) {
    case IDOK: Accept(); break;
    case IDCANCEL: ended = true; break;
    case kA4: current.paper = Paper::A4; break;
    case kLetter: current.paper = Paper::Letter; break;
    case kPortrait: current.orientation = Orientation::Portrait; break;
    case kLandscape: current.orientation = Orientation::Landscape; break;
    default: break;
    }
}

LResult PrintDialogWindow::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::KeyDown:
        if (wParam == vk::Return)
            Accept();
        else if (wParam == vk::Escape)
            ended = true;
        else if (wParam == vk::Back && !current.outputFile.empty())
            current.outputFile.pop_back();
        Repaint();
        return 0;
    case msg::Char: {
        const unsigned char c = static_cast<unsigned char>(wParam & 0xFF);
        // Control codes are ignored here because Enter, Escape and Backspace are dealt with as key
        // presses above. The name is limited to 1024 bytes.
        if (c >= 0x20 && c != 0x7f && current.outputFile.size() < 1024) {
            current.outputFile.push_back(static_cast<char>(c));
            Repaint();
        }
        return 0;
    }
    case msg::LButtonDown:
        pressed = ButtonAt(lParam);
        Repaint();
        return 0;
    case msg::LButtonUp: {
        const int id = ButtonAt(lParam);
        const int was = pressed;
        // Cleared before Press, which may open a message box through Accept, so the button no
        // longer counts as held by then. A click counts only when it is released over the button
        // it began on.
        pressed = 0;
        if (id && id == was)
            Press(id);
        Repaint();
        return 0;
    }
    case msg::Close:
        ended = true;
        return 0;
    default:
        return DialogWindow::WindowProc(message, wParam, lParam);
    }
}

Size PrintDialogWindow::ComputeSize() { return FrameSizeForClient({kPrintDialogWidth, kPrintDialogHeight}); }

void PrintDialogWindow::Paint(DeviceContext& dc)
{
    const int level = BeginPrintDialogPaint(dc, {kPrintDialogWidth, kPrintDialogHeight}, "Print");
    const LogFont font = DialogFont("MS Sans Serif", 8);
    Rect label{8, kPrintFileBox.top, kPrintFileBox.left - 4, kPrintFileBox.bottom};
    dc.DrawText("Output file:", label, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    dc.FillRect(kPrintFileBox, GetSysColor(COLOR_WINDOW));
    dc.FrameRect(kPrintFileBox, GetSysColor(COLOR_3DSHADOW));
    Rect name = kPrintFileBox.Inflate(-3, 0);
    // The underscore stands in for a caret at the end of the name, where typing appends.
    dc.DrawText(current.outputFile + "_", name, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    Rect paper{8, 40, 86, 62};
    dc.DrawText("Paper:", paper, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    Rect turn{8, 70, 86, 92};
    dc.DrawText("Orientation:", turn, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    // the chosen paper and orientation show pressed in
    const struct {
        int id;
        const char* text;
        bool chosen;
    } choices[] = {{kA4, "A4", current.paper == Paper::A4},
                   {kLetter, "Letter", current.paper == Paper::Letter},
                   {kPortrait, "Portrait", current.orientation == Orientation::Portrait},
                   {kLandscape, "Landscape", current.orientation == Orientation::Landscape}};
    for (const auto& c : choices)
        DrawPushButton(dc, ButtonRect(c.id), c.text, false, c.chosen || pressed == c.id, font);
    DrawPushButton(dc, kPrintOk, "OK", true, pressed == IDOK, font);
    DrawPushButton(dc, kPrintCancel, "Cancel", false, pressed == IDCANCEL, font);
    dc.RestoreDC(level);
}

// Pumps messages until the dialog ends, and changes chosen only on acceptance. ended is never
// reset, so an object serves for one run.
bool PrintDialogWindow::RunModal(PrintSettings& chosen)
{
    Show();
    while (!ended) {
        RunModalIdleHook();
        Message m;
        if (!GetMessage(m)) {
            // The quit message has been taken off the queue here, so it is posted again with its
            // exit code for the loop outside. Leaving this way without a result counts as a
            // cancel.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        DispatchMessage(m);
    }
    Hide();
    if (!result)
        return false;
    chosen = *result;
    return true;
}

// Keeps a reference to the image, not a copy; the image must outlive the window.
PrintPreviewWindow::PrintPreviewWindow(const Image& shown) : DialogWindow("#32770", "Print Preview"), page(shown) {}

Rect PrintPreviewWindow::ButtonRect(int id) { return id == IDOK ? kPreviewPrint : kPreviewClose; }

// Fits the page into the 384 by 432 preview area, keeping its proportions, and centres it. A page
// of 1240 by 1754 at full width would be 543 high, so the height becomes 432 and the width 432 *
// 1240 / 1754 = 305, with the left edge at 8 + 39 = 47. An empty page gives an empty rectangle,
// which also avoids dividing by zero.
Rect PrintPreviewWindow::PageRect() const
{
    if (page.IsEmpty())
        return {};
    const std::int64_t roomW = kPreviewArea.Width(), roomH = kPreviewArea.Height();
    std::int64_t w = roomW, h = roomW * page.Height() / page.Width();
    if (h > roomH) {
        h = roomH;
        w = roomH * page.Width() / page.Height();
    }
    const std::int32_t left = kPreviewArea.left + static_cast<std::int32_t>((roomW - w) / 2);
    const std::int32_t top = kPreviewArea.top + static_cast<std::int32_t>((roomH - h) / 2);
    return {left, top, left + static_cast<std::int32_t>(w), top + static_cast<std::int32_t>(h)};
}

int PrintPreviewWindow::ButtonAt(LParam position) const
{
    const Point p = PrintClientPoint(position);
    return kPreviewPrint.Contains(p) ? IDOK : kPreviewClose.Contains(p) ? IDCANCEL : 0;
}

LResult PrintPreviewWindow::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::KeyDown:
        if (wParam == vk::Escape)
            result = IDCANCEL;
        return 0;
    case msg::LButtonDown:
        pressed = ButtonAt(lParam);
        Repaint();
        return 0;
    case msg::LButtonUp: {
        const int id = ButtonAt(lParam);
        // A non-zero result ends the loop in RunModal, so 0 has to go on meaning that the preview
        // is open.
        if (id && id == pressed)
            result = id;
        pressed = 0;
        Repaint();
        return 0;
    }
    case msg::Close:
        result = IDCANCEL;
        return 0;
    default:
        return DialogWindow::WindowProc(message, wParam, lParam);
    }
}

Size PrintPreviewWindow::ComputeSize() { return FrameSizeForClient(kPreviewClient); }

void PrintPreviewWindow::Paint(DeviceContext& dc)
{
    const int level = BeginPrintDialogPaint(dc, kPreviewClient, "Print Preview");
    const LogFont font = DialogFont("MS Sans Serif", 8);
    dc.FillRect(kPreviewArea, GetSysColor(COLOR_3DSHADOW));
    const Rect sheet = PageRect();
    if (!sheet.IsEmpty()) {
        dc.StretchBlt(sheet, page, page.Bounds());
        // The outline lies one pixel outside the page and so covers none of it.
        dc.FrameRect(sheet.Inflate(1, 1), RGB(0, 0, 0));
    }
    DrawPushButton(dc, kPreviewPrint, "Print", true, pressed == IDOK, font);
    DrawPushButton(dc, kPreviewClose, "Close", false, pressed == IDCANCEL, font);
    dc.RestoreDC(level);
}

int PrintPreviewWindow::RunModal()
{
    Show();
    while (!result) {
        RunModalIdleHook();
        Message m;
        if (!GetMessage(m)) {
            PostQuitMessage(static_cast<int>(m.wParam));
            result = IDCANCEL;
            break;
        }
        DispatchMessage(m);
    }
    Hide();
    return result;
}

// Counts the dialog even when no answer is left. The answer is taken off the queue before it runs,
// so it may queue further answers or open another dialog itself.
bool ScriptedPrintPrompter::PrintDialog(PrintSettings& settings)
{
    ++printDialogs;
    if (printAnswers.empty())
        return false;
    const auto answer = std::move(printAnswers.front());
    printAnswers.pop_front();
    return answer(settings);
}

int ScriptedPrintPrompter::PrintPreview(const Image& page)
{
    previews.push_back({page.Width(), page.Height()});
    if (previewAnswers.empty())
        return IDCANCEL;
    const int answer = previewAnswers.front();
    previewAnswers.pop_front();
    return answer;
}

namespace {
// Null means none is installed. The pointer is used as it stands, so a prompter has to be removed
// before it is destroyed.
PrintPrompter* g_printPrompter = nullptr;
}

PrintPrompter* SetPrintPrompter(PrintPrompter* prompter)
{
    PrintPrompter* before = g_printPrompter;
    g_printPrompter = prompter;
    return before;
}

bool ShowPrintDialog(PrintSettings& settings)
{
    // Asked first, so a print prompter still answers when a general prompter is installed as well;
    // a general one alone means a cancel.
    if (g_printPrompter)
        return g_printPrompter->PrintDialog(settings);
    if (GetPrompter())
        return false;
    if (GetDialogDisplay() == DialogDisplay::Console) {
        std::fprintf(stderr, "Print: no display to choose the printer settings on\n");
        std::fflush(stderr);
        return false;
    }
    // The dialog edits its own copy, so the same object can be both the starting values and the
    // place for the answer.
    PrintDialogWindow dialog(settings);
    return dialog.RunModal(settings);
}

int ShowPrintPreview(const Image& page)
{
    if (g_printPrompter)
        return g_printPrompter->PrintPreview(page);
    if (GetPrompter())
        return IDCANCEL;
    if (GetDialogDisplay() == DialogDisplay::Console) {
        std::fprintf(stderr, "Print Preview: no display to show the page on\n");
        std::fflush(stderr);
        return IDCANCEL;
    }
    PrintPreviewWindow preview(page);
    return preview.RunModal();
}

} // namespace platform
