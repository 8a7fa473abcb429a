/*
 * Runs a modal colour picker by pumping messages until result holds an answer. Mouse and key input
 * changes a working colour and its three decimal field texts: SetColour derives the texts from the
 * colour, FieldChanged the colour from the texts. Painting and hit testing share the same static
 * client rectangles, so a control is clicked where it is drawn. The request is written only as
 * RunModal ends: the custom colours on every outcome, the colour only on confirmation.
 */
#include "platform/colour_dialog_window.h"

#include "platform/dc.h"
#include "platform/message.h"
#include "platform/text.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

constexpr std::int32_t kColourWidth = 232;
constexpr std::int32_t kColourMargin = 8;
constexpr std::int32_t kCellWidth = 27, kCellHeight = 20;
constexpr std::int32_t kBasicTop = 24;
// The blocks are stacked, each top derived from the one above: 24 + 6 * 20 + 22 = 166 here, then
// 166 + 2 * 20 + 8 = 214 for the lower part. A changed cell height therefore moves everything
// below it and the window's height too.
constexpr std::int32_t kCustomTop = kBasicTop + 6 * kCellHeight + 22;
constexpr std::int32_t kLowerTop = kCustomTop + 2 * kCellHeight + 8;
constexpr Rect kPreview{kColourMargin, kLowerTop, kColourMargin + 88, kLowerTop + 62};
constexpr std::int32_t kFieldLeft = 160, kFieldWidth = 48, kFieldHeight = 18;
constexpr Rect kAdd{kColourMargin, kLowerTop + 72, kColourWidth - kColourMargin, kLowerTop + 94};
constexpr Rect kColourOk{kColourMargin, kAdd.bottom + 8, kColourMargin + 104, kAdd.bottom + 32};
constexpr Rect kColourCancel{kColourWidth - kColourMargin - 104, kAdd.bottom + 8, kColourWidth - kColourMargin, kAdd.bottom + 32};
constexpr std::int32_t kColourHeight = kColourOk.bottom + kColourMargin;
const char* const kChannelNames[3] = {"Red:", "Green:", "Blue:"};

// The dialogs running on this thread, innermost at the back.
thread_local std::vector<ColourDialogWindow*> activeColourDialogs;

Point ColourClientPoint(LParam position)
{
    // Mouse positions count from the window's corner, the layout rectangles from inside the frame
    // and caption.
    const Point origin = ColourDialogWindow::ClientOrigin();
    const Point p = MousePoint(position);
    return {p.x - origin.x, p.y - origin.y};
}

std::uint8_t ColourChannel(Color c, int channel)
{
    return channel == 0 ? GetRValue(c) : channel == 1 ? GetGValue(c) : GetBValue(c);
}

// Eight hues at five strengths (pale, full, three darker), then a row of greys.
Color MakeBasicColour(int index)
{
    static constexpr std::uint8_t hues[8][3] = {{255, 0, 0},   {255, 128, 0}, {255, 255, 0}, {0, 255, 0},
                                                {0, 255, 255}, {0, 0, 255},   {128, 0, 255}, {255, 0, 255}};
    const int row = index / 8, column = index % 8;
    if (row == 5) {
        // Runs from black in column 0 to white in column 7. Adding 3 rounds to the nearest step:
        // column 2 gives 513 / 7 = 73, where plain division would give 72.
        const auto grey = static_cast<std::uint8_t>((255 * column + 3) / 7);
        return RGB(grey, grey, grey);
    }
    std::uint8_t c[3];
    for (int k = 0; k < 3; ++k) {
        const int full = hues[column][k];
        switch (row) {
        // Halfway to white: 0 becomes 127, 128 becomes 191 and 255 stays 255.
        case 0: c[k] = static_cast<std::uint8_t>((full + 255) / 2); break;
        case 1: c[k] = static_cast<std::uint8_t>(full); break;
        default: c[k] = static_cast<std::uint8_t>(full * (5 - row) / 4); break; // 3/4, 1/2, 1/4
        }
    }
    return RGB(c[0], c[1], c[2]);
}

} // namespace

ColourDialogWindow::ColourDialogWindow(ColourDialogRequest& r) : DialogWindow("#32770", "Colour"), request(r)
{
    // The array is optional, but when given it must hold kCustomColourCount entries. Without it
    // the slots start as 0, which is black.
    if (request.customColours)
        std::copy(request.customColours, request.customColours + kCustomColourCount, custom.begin());
    SetColour(request.colour);
}

ColourDialogWindow::~ColourDialogWindow()
{
    // RunModal removes the entry itself when it returns; this covers leaving it by an exception.
    // Erasing an absent entry does nothing.
    activeColourDialogs.erase(std::remove(activeColourDialogs.begin(), activeColourDialogs.end(), this), activeColourDialogs.end());
}

ColourDialogWindow* GetActiveColourDialog() { return activeColourDialogs.empty() ? nullptr : activeColourDialogs.back(); }

Color ColourDialogWindow::BasicColour(int index) { return MakeBasicColour(index); }

Rect ColourDialogWindow::BasicSwatchRect(int index)
{
    const std::int32_t x = kColourMargin + (index % 8) * kCellWidth, y = kBasicTop + (index / 8) * kCellHeight;
    // The swatch keeps 2 pixels free to the left and above, 3 to the right and below. Grown by 2
    // for its mark and its click area, it still ends inside its 27 by 20 cell and cannot overlap a
    // neighbour.
    return {x + 2, y + 2, x + kCellWidth - 3, y + kCellHeight - 3};
}

Rect ColourDialogWindow::CustomSwatchRect(int index)
{
    const std::int32_t x = kColourMargin + (index % 8) * kCellWidth, y = kCustomTop + (index / 8) * kCellHeight;
    return {x + 2, y + 2, x + kCellWidth - 3, y + kCellHeight - 3};
}

Rect ColourDialogWindow::FieldRect(int channel)
{
    const std::int32_t y = kLowerTop + channel * 22;
    return {kFieldLeft, y, kFieldLeft + kFieldWidth, y + kFieldHeight};
}

Rect ColourDialogWindow::ButtonRect(int id)
{
    switch (id) {
    case IDOK: return kColourOk;
    case IDCANCEL: return kColourCancel;
    case kAddCustom: return kAdd;
    default: return {};
    }
}

Rect ColourDialogWindow::PreviewRect() { return kPreview; }

Size ColourDialogWindow::ComputeSize() { return FrameSizeForClient({kColourWidth, kColourHeight}); }

// Leaves basicChosen, customSlot and field alone; the caller sets those to suit where the colour
// came from.
void ColourDialogWindow::SetColour(Color c)
{
    colour = c;
    for (int k = 0; k < 3; ++k)
        fields[static_cast<std::size_t>(k)] = std::to_string(ColourChannel(c, k));
}

void ColourDialogWindow::FieldChanged()
{
    int v[3];
    for (int k = 0; k < 3; ++k) {
        const std::string& text = fields[static_cast<std::size_t>(k)];
        // An empty field counts as 0 but stays empty on screen. std::stoi throws on text without a
        // number, so the fields may hold digits only, which the Char handler sees to.
        v[k] = std::min(255, text.empty() ? 0 : std::stoi(text));
    }
    colour = RGB(static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]), static_cast<std::uint8_t>(v[2]));
    // The colour now comes from the fields, so no basic swatch stays marked, even if the value
    // matches one.
    basicChosen = -1;
}

int ColourDialogWindow::ButtonAt(Point p) const
{
    for (int id : {int(IDOK), int(IDCANCEL), kAddCustom})
        if (ButtonRect(id).Contains(p))
            return id;
    // 0 means no button and is also the idle value of pressed, so button ids must not be 0.
    return 0;
}

void ColourDialogWindow::End(bool confirmed)
{
    // The first answer stands; a later key or click handled before the loop ends cannot reverse
    // it.
    if (!result)
        result = confirmed;
}

LResult ColourDialogWindow::WindowProc(std::uint32_t message, WParam wParam, LParam lParam)
{
    switch (message) {
    case msg::LButtonDown: {
        const Point p = ColourClientPoint(lParam);
        pressed = ButtonAt(p);
        // Choosing a swatch sets field to -1, so digits typed afterwards are ignored until a field
        // is clicked or reached with Tab.
        for (int i = 0; i < kBasicColourCount; ++i)
            if (BasicSwatchRect(i).Inflate(2, 2).Contains(p)) {
                SetColour(BasicColour(i));
                basicChosen = i;
                field = -1;
            }
        for (int i = 0; i < kCustomColourCount; ++i)
            if (CustomSwatchRect(i).Inflate(2, 2).Contains(p)) {
                SetColour(custom[static_cast<std::size_t>(i)]);
                customSlot = i;
                basicChosen = -1;
                field = -1;
            }
        for (int k = 0; k < 3; ++k)
            if (FieldRect(k).Contains(p))
                field = k;
        Repaint();
        return 0;
    }
    case msg::LButtonUp: {
        const int id = ButtonAt(ColourClientPoint(lParam));
        const int was = pressed;
        pressed = 0;
        // A button acts only if the press and the release were both on it; sliding off cancels the
        // click.
        if (id && id == was) {
            if (id == kAddCustom) {
                custom[static_cast<std::size_t>(customSlot)] = colour;
                // Moves on to the next slot, so repeated adds fill them in turn and go from slot
                // 15 back to 0.
                customSlot = (customSlot + 1) % kCustomColourCount;
            } else {
                End(id == IDOK);
            }
        }
        Repaint();
        return 0;
    }
    // Tab with no field chosen gives (-1 + 1) % 3 = 0, the red field; from blue it returns to red.
    case msg::KeyDown:
        if (wParam == vk::Return)
            End(true);
        else if (wParam == vk::Escape)
            End(false);
        else if (wParam == vk::Tab)
            field = (field + 1) % 3;
        else if (field >= 0 && (wParam == vk::Up || wParam == vk::Down)) {
            // Steps from the colour's own channel rather than the text, so an emptied field counts
            // as 0 and Up makes it 1. The clamp stops at 0 and 255 instead of wrapping the byte.
            const int v = std::clamp(int(ColourChannel(colour, field)) + (wParam == vk::Up ? 1 : -1), 0, 255);
            fields[static_cast<std::size_t>(field)] = std::to_string(v);
            FieldChanged();
        } else if (field >= 0 && wParam == vk::Back && !fields[static_cast<std::size_t>(field)].empty()) {
            fields[static_cast<std::size_t>(field)].pop_back();
            FieldChanged();
        }
        Repaint();
        return 0;
    case msg::Char: {
        const auto c = static_cast<unsigned char>(wParam & 0xFF);
        // With no field chosen the reference is bound to fields[0] merely to be valid; the test
        // below keeps it from being changed.
        std::string& text = field >= 0 ? fields[static_cast<std::size_t>(field)] : fields[0];
        if (field >= 0 && c >= '0' && c <= '9') {
            // a field that already holds three digits starts again
            if (text.size() >= 3 || text == "0")
                text.clear();
            text.push_back(static_cast<char>(c));
            // Typing 2, 5, 6 makes 256, which becomes 255. Three digits at most are held, so
            // std::stoi cannot overflow.
            if (std::stoi(text) > 255)
                text = "255";
            FieldChanged();
            Repaint();
        }
        return 0;
    }
    case msg::Close:
        End(false);
        return 0;
    default:
        return Window::WindowProc(message, wParam, lParam);
    }
}

void ColourDialogWindow::Paint(DeviceContext& dc)
{
    const int level = dc.SaveDC();
    const Point origin = dc.GetViewportOrigin();
    const Rect client = DrawPopupFrame(dc, FrameSizeForClient({kColourWidth, kColourHeight}), Text());
    // With the origin moved, the static client rectangles can be drawn as they are. RestoreDC
    // undoes the origin, the clip and the font together.
    dc.SetViewportOrigin({origin.x + client.left, origin.y + client.top});
    dc.IntersectClipRect({0, 0, client.Width(), client.Height()});
    const LogFont font = DialogFont("MS Sans Serif", 8);
    dc.SelectFont(font);
    dc.SetBkMode(BkMode::Transparent);
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    auto label = [&](const std::string& text, Rect r) {
        dc.DrawText(text, r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    };
    auto swatch = [&](const Rect& r, Color c, bool chosen) {
        // Three nested layers: the mark of a chosen swatch 2 pixels out, a sunken edge 1 pixel
        // out, the colour inside.
        Rect edge = r.Inflate(2, 2);
        if (chosen)
            dc.FrameRect(edge, GetSysColor(COLOR_WINDOWTEXT));
        edge = r.Inflate(1, 1);
        dc.Draw3dRect(edge, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHIGHLIGHT));
        dc.FillRect(r, c);
    };
    label("Basic colours:", {kColourMargin, 4, kColourWidth - kColourMargin, kBasicTop});
    for (int i = 0; i < kBasicColourCount; ++i)
        swatch(BasicSwatchRect(i), BasicColour(i), i == basicChosen);
    label("Custom colours:", {kColourMargin, kCustomTop - 20, kColourWidth - kColourMargin, kCustomTop});
    // The slot that the next add will fill is marked even when the colour came from elsewhere.
    for (int i = 0; i < kCustomColourCount; ++i)
        swatch(CustomSwatchRect(i), custom[static_cast<std::size_t>(i)], i == customSlot);
    swatch(kPreview, colour, false);
    for (int k = 0; k < 3; ++k) {
        const Rect box = FieldRect(k);
        label(kChannelNames[k], {kPreview.right + 10, box.top, box.left - 4, box.bottom});
        dc.FillRect(box, GetSysColor(COLOR_WINDOW));
        dc.FrameRect(box, GetSysColor(k == field ? COLOR_WINDOWTEXT : COLOR_3DSHADOW));
        // The trailing underscore stands in for a caret in the chosen field.
        label(fields[static_cast<std::size_t>(k)] + (k == field ? "_" : ""), box.Inflate(-4, 0));
    }
    DrawPushButton(dc, kAdd, "Add to Custom Colours", false, pressed == kAddCustom, font);
    DrawPushButton(dc, kColourOk, "OK", true, pressed == IDOK, font);
    DrawPushButton(dc, kColourCancel, "Cancel", false, pressed == IDCANCEL, font);
    dc.RestoreDC(level);
}

bool ColourDialogWindow::RunModal()
{
    // Listed before it is shown, so code run from the idle hook can find the dialog.
    activeColourDialogs.push_back(this);
    Show();
    while (!result) {
        RunModalIdleHook();
        Message m;
        if (!GetMessage(m)) {
            // The quit message was meant for the whole thread, so it is posted again for the loop
            // outside this one. The dialog itself counts as cancelled.
            PostQuitMessage(static_cast<int>(m.wParam));
            result = false;
            break;
        }
        DispatchMessage(m);
    }
    Hide();
    activeColourDialogs.erase(std::remove(activeColourDialogs.begin(), activeColourDialogs.end(), this), activeColourDialogs.end());
    if (request.customColours)
        std::copy(custom.begin(), custom.end(), request.customColours);
    if (*result)
        request.colour = colour;
    return *result;
}

} // namespace platform
