/*
 * Builds the editor's resource module on first use and registers it with the platform once. The
 * cursors are drawn in code: each entry pairs a hot spot with a callback that clears the mask and
 * runs a drawing function through a CursorPen. The dialog templates are added by the dialogs' own
 * functions. The module is a static that lives to the end of the program, so the address given to
 * the platform stays good.
 */
#include "editors/map/ChartwrightResources.h"

#include <cstdlib>

#include "editors/map/MapDialog.h"
#include "editors/map/MapEditText.h"
#include "editors/map/MapEffectDialogs.h"
#include "editors/map/MapImportDialogs.h"
#include "editors/map/MapNameDialog.h"
#include "platform/image.h"

namespace {

// In the mask these two colours mark opacity: ink is opaque, paper transparent.
const platform::Color kInk = platform::RGB(0, 0, 0);
const platform::Color kPaper = platform::RGB(255, 255, 255);

// Draws into the picture and makes the pixel opaque in the mask.
struct CursorPen {
    platform::Image& picture;
    platform::Image& mask;
    void Dot(int x, int y, platform::Color c)
    {
        // Pixels off the cursor are dropped, so the drawing functions needn't check bounds.
        if (x < 0 || y < 0 || x >= platform::kCursorSize || y >= platform::kCursorSize)
            return;
        picture.SetColor(x, y, c);
        // The mask gets ink whatever c is, which is what makes a white pixel show as white instead
        // of letting the ground through.
        mask.SetColor(x, y, kInk);
    }
    void Row(int x0, int x1, int y, platform::Color c)
    {
        // Both ends are drawn: 4 to 12 gives nine pixels.
        for (int x = x0; x <= x1; ++x)
            Dot(x, y, c);
    }
    void Column(int x, int y0, int y1, platform::Color c)
    {
        for (int y = y0; y <= y1; ++y)
            Dot(x, y, c);
    }
};

void DrawCross(CursorPen& pen)
{
    // white edges either side of the black hairs, so it shows on dark ground
    for (int d = -1; d <= 1; d += 2) {
        pen.Row(4, 12, 15 + d, kPaper);
        pen.Row(18, 26, 15 + d, kPaper);
        pen.Column(15 + d, 4, 12, kPaper);
        pen.Column(15 + d, 18, 26, kPaper);
    }
    // The arms end at 12 and resume at 18, leaving pixels 13 to 17 open around the hot spot at
    // (15, 15).
    pen.Row(4, 12, 15, kInk);
    pen.Row(18, 26, 15, kInk);
    pen.Column(15, 4, 12, kInk);
    pen.Column(15, 18, 26, kInk);
}

void DrawMagnifier(CursorPen& pen, bool plus)
{
    // a lens of radius 7 about (9, 9) with a handle to the lower right
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // The squared distance avoids a root. (9, 2) gives 49 and is rim, (9, 4) gives 25 and
            // is white lens, and 50 or more is left clear.
            const int d = (x - 9) * (x - 9) + (y - 9) * (y - 9);
            if (d <= 49)
                pen.Dot(x, y, d >= 36 ? kInk : kPaper);
        }
    for (int i = 0; i < 9; ++i) {
        pen.Dot(14 + i, 15 + i, kInk);
        pen.Dot(15 + i, 15 + i, kInk);
        pen.Dot(15 + i, 14 + i, kInk);
    }
    pen.Row(6, 12, 9, kInk);
    if (plus)
        pen.Column(9, 6, 12, kInk);
}

void DrawHand(CursorPen& pen)
{
    // four fingers and a thumb over a palm, outlined
    const int fingers[4][2] = {{9, 4}, {13, 2}, {17, 3}, {21, 6}};
    for (const auto& f : fingers) {
        for (int y = f[1]; y <= 16; ++y)
            pen.Row(f[0], f[0] + 2, y, kPaper);
        pen.Column(f[0] - 1, f[1], 16, kInk);
        pen.Column(f[0] + 3, f[1], 16, kInk);
        pen.Row(f[0], f[0] + 2, f[1] - 1, kInk);
    }
    // Painted after the fingers, so it covers the lower ends of their outlines, from row 14 to 16,
    // and the palm stays plain.
    for (int y = 14; y <= 26; ++y)
        pen.Row(8, 24, y, kPaper);
    for (int i = 0; i < 5; ++i)
        pen.Row(3 + i, 6 + i, 12 + i, kPaper);
    pen.Column(7, 17, 26, kInk);
    pen.Column(25, 14, 26, kInk);
    pen.Row(8, 24, 27, kInk);
    for (int i = 0; i < 5; ++i)
        pen.Dot(2 + i, 12 + i, kInk);
}

platform::ResourceModule MakeModule()
{
    platform::ResourceModule m;
    m.name = "Chartwright";
    const auto add = [&m](std::int32_t id, platform::Point hotSpot, void (*draw)(CursorPen&, bool), bool variant) {
        // The stored callback outlives this call, so it keeps draw and variant by value. As draw
        // is a plain function pointer, only lambdas without captures can be passed for it.
        m.cursors[id] = {hotSpot, [draw, variant](platform::Image& picture, platform::Image& mask) {
                             mask.Fill(kPaper);
                             CursorPen pen{picture, mask};
                             draw(pen, variant);
                         }};
    };
    add(chartwright::kCrossCursor, {15, 15}, [](CursorPen& pen, bool) { DrawCross(pen); }, false);
    add(chartwright::kMagnifyInCursor, {9, 9}, [](CursorPen& pen, bool plus) { DrawMagnifier(pen, plus); }, true);
    add(chartwright::kMagnifyOutCursor, {9, 9}, [](CursorPen& pen, bool plus) { DrawMagnifier(pen, plus); }, false);
    add(chartwright::kHandCursor, {15, 15}, [](CursorPen& pen, bool) { DrawHand(pen); }, false);
    AddMapNameDialogTemplate(m);
    AddImportDialogTemplates(m);
    AddMapEffectDialogTemplates(m);
    AddMapDialogTemplate(m);
    AddMapEditTextTemplate(m);
    return m;
}

} // namespace

const platform::ResourceModule& ChartwrightResources()
{
    static const platform::ResourceModule module = MakeModule();
    return module;
}

void RegisterChartwrightResources()
{
    // The initialiser of a function's static runs once, so every view and dialog may call this and
    // only the first call registers.
    static const bool registered = [] {
        platform::RegisterResourceModule(&ChartwrightResources());
        return true;
    }();
    (void)registered;
}
