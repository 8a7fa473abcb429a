/*
 * Converts stored effect fractions to whole percentages for editing and back again, and builds the
 * dialog templates whose boxes show them. For a layer or a map, getters fill the public `values`
 * array, OnInitDialog writes it to the boxes, OnOK parses the boxes back, and Store converts the
 * array and marks the target changed. The array index ties this together: the edit id table, the
 * load, the store and the template must agree on it. The embankment dialog edits one signed number
 * and leaves its use to the caller.
 */
#include "editors/map/MapEffectDialogs.h"

#include <cctype>
#include <limits>
#include <string_view>

#include "map/Map.h"
#include "map/MapLayers.h"
#include "platform/dialogs.h"
#include "platform/resources.h"

namespace st = platform::styles;

// A raw value of 4096 is 100 percent. Adding 2048, half of 4096, before the shift rounds to
// nearest: raw 1352 gives (135200 + 2048) >> 12 = 33. The product is 64-bit because a large raw
// value times 100 would not fit 32 bits. Negative fractions show as 0.
uint32_t FractionToPercent(CPodFloat fraction)
{
    const int64_t shown = (int64_t(fraction.GetRaw()) * 100 + 2048) >> 12;
    return shown < 0 ? 0u : uint32_t(shown);
}

// The 50 is half the divisor, so the division rounds to nearest: 33 percent gives (135168 + 50) /
// 100 = 1352, which FractionToPercent shows as 33 again. The other direction is coarser, since one
// percent spans about 41 raw steps: raw 2050 shows as 50 and comes back as 2048.
CPodFloat PercentToFraction(uint32_t percent)
{
    return CPodFloat::FromRaw((int64_t(percent) * 4096 + 50) / 100);
}

// Spaces around the number are ignored, but a sign, a decimal point or an empty box counts as no
// number. `value` is written only on success, so callers can pass a variable that already holds
// the old value. On failure the focus goes back to the box after the message.
bool ReadUnsignedBox(platform::EditControl& box, uint32_t& value, uint32_t limit)
{
    const std::string text = box.GetWindowText();
    std::string_view digits(text);
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front())))
        digits.remove_prefix(1);
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back())))
        digits.remove_suffix(1);
    bool good = !digits.empty();
    uint64_t number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            good = false;
            break;
        }
        // The running number is capped at 2^40, so a very long row of digits cannot wrap round to
        // a small value. The cap is above any 32-bit limit, so such input still ends in the range
        // message.
        number = std::min<uint64_t>(number * 10 + uint64_t(c - '0'), uint64_t(1) << 40);
    }
    platform::MessageBoxRequest request;
    request.flags = platform::MB_OK | platform::MB_ICONEXCLAMATION;
    request.hasOwner = true;
    if (!good) {
        request.text = "Please enter a whole number of 0 or more.";
    } else if (number > limit) {
        request.text = "Please enter a number between 0 and " + std::to_string(limit) + ".";
    } else {
        value = uint32_t(number);
        return true;
    }
    platform::ShowMessageBox(request);
    platform::SetFocus(&box);
    return false;
}

namespace {

// The signed counterpart of ReadUnsignedBox, with the same promise that `value` changes only on
// success. std::stoll skips leading spaces, takes a sign, and throws both for text without a
// number and for one beyond 64 bits, so both of those get the first message. 3000000000 parses and
// gets the range message.
bool ReadSignedBox(platform::EditControl& box, int32_t& value)
{
    const std::string text = box.GetWindowText();
    size_t used = 0;
    long long number = 0;
    bool good = false;
    try {
        number = std::stoll(text, &used);
        good = true;
        // stoll stops at the first character it can't use, so the rest must be blank: "12 " passes
        // and "12m" is refused.
        for (size_t i = used; i < text.size(); ++i)
            good = good && std::isspace(static_cast<unsigned char>(text[i]));
    } catch (const std::exception&) {
        good = false;
    }
    platform::MessageBoxRequest request;
    request.flags = platform::MB_OK | platform::MB_ICONEXCLAMATION;
    request.hasOwner = true;
    if (!good) {
        request.text = "Please enter a whole number.";
    } else if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
        request.text = "Please enter a number between -2147483648 and 2147483647.";
    } else {
        value = int32_t(number);
        return true;
    }
    platform::ShowMessageBox(request);
    platform::SetFocus(&box);
    return false;
}

} // namespace

// ---------------------------------------------------------------- layer data

LayerDataDialog::LayerDataDialog(MapRegionLayer& layer) : m_layer(&layer)
{
    AttachItem(kNameEdit, m_name);
    for (size_t i = 0; i < m_edits.size(); ++i)
        AttachItem(kValueEdits[i], m_edits[i]);
    name = layer.GetName();
    values[0] = uint32_t(std::max(layer.GetHeight(), 0));
    values[1] = FractionToPercent(layer.GetHitEffect(0));
    values[2] = FractionToPercent(layer.GetHitEffect(1));
    // Movement factor 5 is the motorised one and 1 the non-motorised one. Store must use the same
    // pair in the same order.
    values[3] = FractionToPercent(layer.GetMovementFactor(5));
    values[4] = FractionToPercent(layer.GetMovementFactor(1));
    for (int i = 0; i < 9; ++i)
        values[size_t(5 + i)] = FractionToPercent(layer.GetVisibilityReduction(i));
}

bool LayerDataDialog::OnInitDialog()
{
    m_name.SetWindowText(name);
    for (size_t i = 0; i < m_edits.size(); ++i)
        m_edits[i].SetWindowText(std::to_string(values[i]));
    return true;
}

// Works all or nothing: the boxes are read into a copy, and the first bad one returns before
// `values`, `name` or the layer is touched. The base OnOK is then not reached, so the dialog stays
// open for a correction.
void LayerDataDialog::OnOK()
{
    std::array<uint32_t, 14> read = values;
    for (size_t i = 0; i < m_edits.size(); ++i)
        if (!ReadUnsignedBox(m_edits[i], read[i],
                             i == 0 ? uint32_t(std::numeric_limits<int32_t>::max()) : kLargestPercent))
            return;
    name = m_name.GetWindowText();
    values = read;
    Store();
    platform::Dialog::OnOK();
}

// `values` is public and can be filled without going through the boxes, so the limits are applied
// again here. Without them a larger percentage would overflow the fixed point.
void LayerDataDialog::Store()
{
    MapRegionLayer& layer = *m_layer;
    layer.SetName(name.c_str());
    layer.SetHeight(int(std::min<uint32_t>(values[0], uint32_t(std::numeric_limits<int32_t>::max()))));
    layer.SetHitEffect(0, PercentToFraction(std::min(values[1], kLargestPercent)));
    layer.SetHitEffect(1, PercentToFraction(std::min(values[2], kLargestPercent)));
    layer.SetMovementFactor(5, PercentToFraction(std::min(values[3], kLargestPercent)));
    layer.SetMovementFactor(1, PercentToFraction(std::min(values[4], kLargestPercent)));
    for (int i = 0; i < 9; ++i)
        layer.SetVisibilityReduction(i, PercentToFraction(std::min(values[size_t(5 + i)], kLargestPercent)));
    layer.SetChanged();
}

// ---------------------------------------------------------------- embankment

CLineEmbankment::CLineEmbankment() { AttachItem(kHeightEdit, m_edit); }

// `height` is both input and result: what it holds before the dialog opens is shown, and OK
// replaces it. No line is changed here. Negative heights are accepted.
bool CLineEmbankment::OnInitDialog()
{
    m_edit.SetWindowText(std::to_string(height));
    return true;
}

void CLineEmbankment::OnOK()
{
    if (!ReadSignedBox(m_edit, height))
        return;
    platform::Dialog::OnOK();
}

// ---------------------------------------------------------------- map effects

MapEffectsDialog::MapEffectsDialog(Map& map) : m_map(&map)
{
    for (size_t i = 0; i < m_edits.size(); ++i)
        AttachItem(kValueEdits[i], m_edits[i]);
    Load();
}

void MapEffectsDialog::Load()
{
    const Map& map = *m_map;
    values[0] = FractionToPercent(map.GetOpenMovementFactor(5));
    values[1] = FractionToPercent(map.GetOpenMovementFactor(1));
    values[2] = FractionToPercent(map.GetStoredLightVisibilityFactor(6));
    for (int i = 0; i < 6; ++i)
        values[size_t(3 + i)] = FractionToPercent(map.GetStoredLightVisibilityFactor(i));
    for (int i = 0; i < 5; ++i)
        values[size_t(9 + i)] = FractionToPercent(map.GetStoredWeatherVisibilityFactor(i));
}

// Loads again, so the boxes show the map as it is on opening; anything put in `values` beforehand
// is lost.
bool MapEffectsDialog::OnInitDialog()
{
    Load();
    for (size_t i = 0; i < m_edits.size(); ++i)
        m_edits[i].SetWindowText(std::to_string(values[i]));
    return true;
}

// As in the layer dialog, one bad box leaves `values` and the map as they were. Index 2 is
// skipped, so it keeps the percentage that Load found.
void MapEffectsDialog::OnOK()
{
    std::array<uint32_t, 14> read = values;
    for (size_t i = 0; i < m_edits.size(); ++i)
        if (i != 2 && !ReadUnsignedBox(m_edits[i], read[i]))  // Daylight is not edited
            return;
    values = read;
    Store();
    platform::Dialog::OnOK();
}

void MapEffectsDialog::Store()
{
    Map& map = *m_map;
    const auto fraction = [this](size_t i) { return PercentToFraction(std::min(values[i], kLargestPercent)); };
    map.SetOpenMovementFactor(5, fraction(0));
    map.SetOpenMovementFactor(1, fraction(1));
    // Light factor 6 is Daylight, which stands first on screen. It is written back too, as the
    // whole percentage it was loaded as. Factors 0 to 5 follow at indices 3 to 8, as in Load.
    map.SetLightVisibilityFactor(6, fraction(2));
    for (int i = 0; i < 6; ++i)
        map.SetLightVisibilityFactor(i, fraction(size_t(3 + i)));
    for (int i = 0; i < 5; ++i)
        map.SetWeatherVisibilityFactor(i, fraction(size_t(9 + i)));
    map.SetChanged();
}

// ---------------------------------------------------------------- templates

namespace {

// Collects the items of one template. Boxes are given as left, top, right and bottom edges.
struct EffectTemplate {
    platform::DialogTemplate t;
    EffectTemplate(std::int32_t id, const char* caption, platform::Rect box)
        : t(platform::ModalDialogTemplate(id, caption, box))
    {
    }
    void Add(const char* className, const char* text, std::int32_t id, std::uint32_t style, platform::Rect box)
    {
        t.items.push_back(platform::DialogItem(className, text, id, style, box));
    }
    // Labels share the id -1, since nothing looks them up.
    void Label(const char* text, platform::Rect box) { Add("STATIC", text, -1, st::SS_LEFT, box); }
    void Edit(std::int32_t id, platform::Rect box, bool readOnly = false)
    {
        Add("EDIT", "", id, st::WS_BORDER | st::WS_TABSTOP | (readOnly ? st::ES_READONLY : 0u), box);
    }
    void Buttons(int32_t x, int32_t y)
    {
        Add("BUTTON", "OK", platform::IDOK, st::WS_TABSTOP | st::BS_DEFPUSHBUTTON, {x, y, x + 50, y + 14});
        Add("BUTTON", "Cancel", platform::IDCANCEL, st::WS_TABSTOP, {x + 56, y, x + 106, y + 14});
    }
};

} // namespace

// Each template is stored under its own id, the one the dialog's DoModal passes on. The ids typed
// as plain numbers below must match entries of that dialog's kValueEdits. Edit ids such as 1347
// appear in two templates, which works because an id needs to be unique only within its dialog.
void AddMapEffectDialogTemplates(platform::ResourceModule& module)
{
    {
        EffectTemplate d(LayerDataDialog::kTemplate, "Layer Data", {0, 0, 250, 196});
        d.Label("Name", {7, 9, 50, 19});
        d.Edit(LayerDataDialog::kNameEdit, {55, 7, 243, 19});
        d.Label("Height", {7, 27, 50, 37});
        d.Edit(1763, {55, 25, 100, 37});
        d.Label("Hit Effect", {7, 45, 120, 55});
        d.Label("Direct Fire", {7, 59, 60, 69});
        d.Edit(1349, {65, 57, 100, 69});
        d.Label("Area Fire", {125, 59, 175, 69});
        d.Edit(1350, {180, 57, 215, 69});
        d.Label("Movement Effect", {7, 77, 120, 87});
        d.Label("Motorised", {7, 91, 60, 101});
        d.Edit(1347, {65, 89, 100, 101});
        d.Label("Non-Motorised", {125, 91, 175, 101});
        d.Edit(1348, {180, 89, 215, 101});
        d.Label("Visibility Reduction Per 100m", {7, 109, 160, 119});
        d.Label("Deployed %", {65, 121, 110, 131});
        d.Label("Moving %", {120, 121, 165, 131});
        d.Label("Firing %", {175, 121, 220, 131});
        const char* rows[] = {"Personnel", "Vehicles", "Guns/RLs"};
        for (int r = 0; r < 3; ++r) {
            const int32_t y = 133 + 14 * r;
            d.Label(rows[r], {7, y + 2, 60, y + 12});
            // Rows are targets and columns activities, so row 1, column 2 (vehicles, firing) is
            // index 5 + 3 + 2 = 10, edit 1354, with its left edge at 65 + 110 = 175.
            for (int c = 0; c < 3; ++c)
                d.Edit(LayerDataDialog::kValueEdits[size_t(5 + 3 * r + c)], {65 + 55 * c, y, 110 + 55 * c, y + 12});
        }
        d.Buttons(132, 177);
        module.dialogs[d.t.id] = d.t;
    }
    {
        EffectTemplate d(CLineEmbankment::kTemplate, "Line Embankment Height", {0, 0, 180, 52});
        d.Label("Height", {7, 9, 50, 19});
        d.Edit(CLineEmbankment::kHeightEdit, {55, 7, 120, 19});
        d.Buttons(62, 31);
        module.dialogs[d.t.id] = d.t;
    }
    {
        EffectTemplate d(MapEffectsDialog::kTemplate, "Map Effects", {0, 0, 250, 200});
        d.Label("Default Movement Effects", {7, 7, 160, 17});
        d.Label("Motorised", {7, 21, 60, 31});
        d.Edit(1347, {65, 19, 100, 31});
        d.Label("Non-Motorised", {125, 21, 175, 31});
        d.Edit(1348, {180, 19, 215, 31});
        d.Label("Visibility Night Modifiers", {7, 39, 120, 49});
        d.Label("Percentage Modifier", {65, 51, 120, 61});
        const char* light[] = {"Daylight", "Dawn/Dusk", "Full Moon", "3/4 Moon", "Half Moon", "Quarter Moon", "New Moon"};
        for (int i = 0; i < 7; ++i) {
            const int32_t y = 63 + 14 * i;
            d.Label(light[i], {7, y + 2, 60, y + 12});
            // Row i shows `values[2 + i]`: row 0 is Daylight, read-only to match the index OnOK
            // skips, and row 6, New Moon, is index 8, edit 1303.
            d.Edit(MapEffectsDialog::kValueEdits[size_t(2 + i)], {65, y, 100, y + 12}, i == 0);
        }
        d.Label("Visibility Weather Modifiers", {125, 39, 243, 49});
        d.Label("Percentage Modifier", {190, 51, 243, 61});
        const char* weather[] = {"Clear", "Lt Rain/Haze", "Heavy Rain/Mist", "Downpour/Fog", "Peasouper"};
        for (int i = 0; i < 5; ++i) {
            const int32_t y = 63 + 14 * i;
            d.Label(weather[i], {125, y + 2, 185, y + 12});
            d.Edit(MapEffectsDialog::kValueEdits[size_t(9 + i)], {190, y, 225, y + 12});
        }
        d.Buttons(132, 181);
        module.dialogs[d.t.id] = d.t;
    }
}
