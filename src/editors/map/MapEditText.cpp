/*
 * Edits one map text through a copy of its values held in the dialog's public fields. The
 * constructor loads the copy, ShowValues and ReadValues carry it to and from the controls, and a
 * chosen preset overwrites all but the words. Only OnOK writes to the text, so leaving by Cancel
 * keeps it as it was. Boxes run from 64 metres per pixel down to 2 while the text's size levels
 * run the other way, so the index is reversed on loading and on storing.
 */
#include "editors/map/MapEditText.h"

#include <cerrno>
#include <cstdlib>

#include "editors/map/ChartwrightResources.h"
#include "map/MapObj.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/resources.h"

namespace {

MapEditText::Runner g_textRunner;

// A size box's text as a point size: sizes are kept within what a text stores.
short ReadPointSize(const std::string& text)
{
    // strtoll sets errno only on failure, so an old ERANGE has to be cleared first. Text without a
    // number and negative numbers give 0; 40000 gives 32767.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value < 0)
        return 0;
    if (value > MapEditText::kLargestSize || errno == ERANGE)
        return MapEditText::kLargestSize;
    return short(value);
}

} // namespace

// Built on the first call and shared afterwards. A preset's position is its entry number in the
// style list: Village, entry 3, has size 0 at 64 metres per pixel and 18 at 2.
const std::array<MapEditText::Preset, MapEditText::kPresetCount>& MapEditText::Presets()
{
    static const ZRColor black(0, 0, 0);
    static const ZRColor water(16, 3, 187);
    static const std::array<Preset, kPresetCount> presets = {{
        {"Custom", 0, 0, {0, 0, 0, 0, 0, 0}, black},
        {"City", 0, kBold, {12, 14, 18, 24, 30, 36}, black},
        {"Town", 0, kBold, {9, 10, 12, 14, 18, 24}, black},
        {"Village", 0, 0, {0, 9, 10, 12, 14, 18}, black},
        {"Major River", 0, kBold | kItalic, {9, 10, 12, 14, 18, 24}, water},
        {"Lake/River", 0, kItalic, {0, 9, 10, 12, 14, 18}, water},
        {"Stream", 0, kItalic, {0, 0, 9, 10, 12, 14}, water},
        {"Highway", 0, kBold, {0, 0, 9, 12, 14, 18}, ZRColor(226, 32, 0)},
        {"Road", 0, 0, {0, 0, 9, 12, 14, 18}, ZRColor(246, 92, 0)},
        {"Other", 0, 0, {0, 9, 10, 12, 14, 18}, black},
        {"Author", 0, kItalic | kUnderline, {0, 9, 10, 12, 14, 18}, black},
    }};
    return presets;
}

// Keeps a reference to the text, which has to outlive the dialog. The mask keeps the five style
// flags and drops other bits, as OnOK does again.
MapEditText::MapEditText(MapText& text)
    : words(text.GetText()), styles(uint32_t(text.GetStyle()) & 31u), font(text.GetFont()), colour(text.GetColour()),
      m_text(text)
{
    AttachItem(kWordsEdit, m_words);
    AttachItem(kFontList, m_fonts);
    AttachItem(kStyleList, m_presets);
    for (size_t box = 0; box < kSizeLists.size(); ++box)
        AttachItem(kSizeLists[box], m_sizes[box]);
    for (size_t bit = 0; bit < kStyleBoxes.size(); ++bit)
        AttachItem(kStyleBoxes[bit], m_styleBoxes[bit]);
    // box 0 is 64 metres per pixel, the text's size 5
    for (int box = 0; box < kZoomLevels; ++box)
        sizes[size_t(box)] = std::to_string(text.GetPointSize(short(kZoomLevels - 1 - box)));
}

// Changes the fields only, so with a window open ShowValues has to follow.
void MapEditText::ChooseStyle(int entry)
{
    if (entry <= 0 || entry >= kPresetCount)
        return;
    const Preset& preset = Presets()[size_t(entry)];
    font = preset.font;
    styles = preset.styles;
    for (int box = 0; box < kZoomLevels; ++box)
        sizes[size_t(box)] = std::to_string(preset.sizes[size_t(box)]);
    colour = preset.colour;
}

void MapEditText::OnOK()
{
    if (IsCreated())
        ReadValues();
    m_text.SetStyle(int(styles & 31u));
    m_text.SetText(words.c_str());
    m_text.SetFont(font);
    // Level 0 takes box 5 (2 metres per pixel) and level 5 takes box 0.
    for (int level = 0; level < kZoomLevels; ++level)
        m_text.SetPointSize(ReadPointSize(sizes[size_t(kZoomLevels - 1 - level)]), short(level));
    // Level 6 has no box of its own and gets the same size as level 5.
    m_text.SetPointSize(ReadPointSize(sizes[0]), 6);
    if (IsCreated())
        platform::Dialog::OnOK();
}

bool MapEditText::OnInitDialog()
{
    for (const char* name : kFonts)
        m_fonts.AddString(name);
    for (const Preset& preset : Presets())
        m_presets.AddString(preset.name);
    for (auto& list : m_sizes)
        for (const char* entry : kSizeEntries)
            list.AddString(entry);
    // Comes after the lists are filled, because it selects entries by position or by searching for
    // them.
    ShowValues();
    m_presets.SetCurSel(0);
    // the words take the focus, all of them selected
    platform::SetFocus(&m_words);
    m_words.SetSel(0, -1);
    // False tells the dialog manager that the focus is already set; true would let it move the
    // focus.
    return false;
}

void MapEditText::ShowValues()
{
    m_words.SetWindowText(words);
    m_fonts.SetCurSel(font >= 0 && font < int(kFonts.size()) ? font : 0);
    for (size_t bit = 0; bit < m_styleBoxes.size(); ++bit)
        m_styleBoxes[bit].SetCheck((styles >> bit) & 1u ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    for (size_t box = 0; box < m_sizes.size(); ++box) {
        platform::ComboBoxControl& list = m_sizes[box];
        // a size without an entry of its own joins its box's list, so that it shows
        int found = -1;
        for (int i = 0; i < list.GetCount() && found < 0; ++i)
            if (list.GetLBText(i) == sizes[box])
                found = i;
        // City asks for 30 at 4 metres per pixel, which kSizeEntries lacks: the search ends at -1,
        // 30 is added to that box's list alone and its new position is selected.
        list.SetCurSel(found >= 0 ? found : list.AddString(sizes[box]));
    }
}

// A list without a selection leaves its field at the earlier value.
void MapEditText::ReadValues()
{
    words = m_words.GetWindowText();
    if (m_fonts.GetCurSel() >= 0)
        font = m_fonts.GetCurSel();
    // Rebuilt from zero so that an unticked box clears its flag; bold and underline give 1 + 4 =
    // 5.
    styles = 0;
    for (size_t bit = 0; bit < m_styleBoxes.size(); ++bit)
        if (m_styleBoxes[bit].GetCheck() == platform::BST_CHECKED)
            styles |= 1u << bit;
    for (size_t box = 0; box < m_sizes.size(); ++box)
        if (m_sizes[box].GetCurSel() >= 0)
            sizes[box] = m_sizes[box].GetLBText(m_sizes[box].GetCurSel());
}

platform::LResult MapEditText::WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (message == platform::msg::Command && platform::LowWord(wParam) == kStyleList &&
        platform::HighWord(wParam) == platform::CBN_SELCHANGE) {
        const int entry = m_presets.GetCurSel();
        if (entry > 0) {
            // Has to come first, or ShowValues would write the old words over what the user has
            // just typed.
            ReadValues();
            ChooseStyle(entry);
            ShowValues();
        }
        return 0;
    }
    return platform::Dialog::WindowProc(message, wParam, lParam);
}

void AddMapEditTextTemplate(platform::ResourceModule& module)
{
    namespace st = platform::styles;
    platform::DialogTemplate t = platform::ModalDialogTemplate(MapEditText::kTemplate, MapEditText::kTitle, {0, 0, 250, 178});
    const auto add = [&t](const char* className, const std::string& text, std::int32_t id, std::uint32_t style,
                          platform::Rect box) {
        t.items.push_back(platform::DialogItem(className, text, id, style, box));
    };
    // No sorting style is set: fonts and presets are known by their list position, so the entries
    // must stay in the order they were added.
    const std::uint32_t list = st::CBS_DROPDOWNLIST | st::WS_VSCROLL | st::WS_TABSTOP;
    add("STATIC", "Text", -1, st::SS_LEFT, {7, 9, 40, 19});
    add("EDIT", "", MapEditText::kWordsEdit, st::WS_BORDER | st::WS_TABSTOP, {45, 7, 186, 19});
    add("STATIC", "Style:", -1, st::SS_LEFT, {7, 27, 40, 37});
    add("COMBOBOX", "", MapEditText::kStyleList, list, {45, 25, 186, 120});
    add("STATIC", "Font", -1, st::SS_LEFT, {7, 45, 40, 55});
    add("COMBOBOX", "", MapEditText::kFontList, list, {45, 43, 186, 120});
    const char* styleNames[] = {"Bold", "Italic", "Underline", "Condensed", "Extended"};
    // The sixth value only closes the fifth box, as each box ends 4 before the next left edge.
    const int32_t styleLefts[] = {7, 50, 93, 145, 200, 248};
    for (int bit = 0; bit < 5; ++bit)
        add("BUTTON", styleNames[bit], MapEditText::kStyleBoxes[size_t(bit)], st::BS_AUTOCHECKBOX | st::WS_TABSTOP,
            {styleLefts[bit], 63, styleLefts[bit + 1] - 4, 75});
    const char* scales[] = {"64 m/pixel", "32 m/pixel", "16 m/pixel", "8 m/pixel", "4 m/pixel", "2 m/pixel"};
    for (int box = 0; box < 6; ++box) {
        // Three boxes to a row: box 4 falls in the second column of the second row, at x 92 and y
        // 121.
        const int32_t x = 14 + 78 * (box % 3), y = 95 + 26 * (box / 3);
        add("STATIC", scales[box], -1, st::SS_LEFT, {x, y, x + 70, y + 9});
        add("COMBOBOX", "", MapEditText::kSizeLists[size_t(box)], list, {x, y + 10, x + 60, y + 90});
    }
    // last, so that it lies under the boxes it frames
    add("BUTTON", "Point size at each scale", -1, st::BS_GROUPBOX, {7, 82, 243, 152});
    add("BUTTON", "OK", platform::IDOK, st::WS_TABSTOP | st::BS_DEFPUSHBUTTON, {136, 158, 188, 172});
    add("BUTTON", "Cancel", platform::IDCANCEL, st::WS_TABSTOP, {191, 158, 243, 172});
    module.dialogs[t.id] = t;
}

// The runner serves each later DoModal in the program; an empty one brings the window back.
void MapEditText::SetRunner(Runner runner) { g_textRunner = std::move(runner); }

// With a runner no window is opened: it changes the fields directly, and OnOK then stores them
// without reading controls. A runner that returns false acts as Cancel.
bool MapEditText::DoModal()
{
    if (g_textRunner) {
        if (!g_textRunner(*this))
            return false;
        OnOK();
        return true;
    }
    RegisterChartwrightResources();
    return platform::Dialog::DoModal(kTemplate, nullptr) == platform::IDOK;
}
