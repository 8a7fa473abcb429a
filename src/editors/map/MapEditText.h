#pragma once
// The "Text Edit" dialog's values for one map text: its words, font, styles,
// a point size for each of the six zoom levels, and the style presets that
// fill them at once. OK writes the values into the text; Cancel leaves it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/base/ZRColor.h"
#include "platform/controls.h"
#include "platform/dialog_host.h"

class MapText;
namespace platform {
struct ResourceModule;
}

class MapEditText : public platform::Dialog {
public:
    // The template and its controls.
    static constexpr std::int32_t kTemplate = 1296;
    static constexpr std::int32_t kWordsEdit = 1297, kFontList = 1298, kStyleList = 1363;
    // Bold, italic, underline, condensed and extended, in the flags' order.
    static constexpr std::array<std::int32_t, 5> kStyleBoxes = {1300, 1302, 1304, 1305, 1306};
    // For 64, 32, 16, 8, 4 and 2 metres per pixel.
    static constexpr std::array<std::int32_t, 6> kSizeLists = {1313, 1312, 1311, 1310, 1309, 1308};
    static constexpr const char* kTitle = "Text Edit";
    static constexpr int kZoomLevels = 6;
    static constexpr int kPresetCount = 11;
    static constexpr int kLargestSize = 32767;
    static constexpr std::array<const char*, 6> kFonts = {"Arial",           "Comic Sans", "Courier", "Tahoma",
                                                          "Times New Roman", "Verdana"};
    static constexpr std::array<const char*, 13> kSizeEntries = {"0",  "7",  "9",  "10", "12", "14", "18",
                                                                 "24", "32", "36", "40", "48", "0"};
    enum Style : uint32_t { kBold = 1, kItalic = 2, kUnderline = 4, kCondensed = 8, kExtended = 16 };

    struct Preset {
        const char* name;
        int font;
        uint32_t styles;
        // for 64, 32, 16, 8, 4 and 2 metres per pixel
        std::array<int, kZoomLevels> sizes;
        ZRColor colour;
    };
    static const std::array<Preset, kPresetCount>& Presets();

    explicit MapEditText(MapText& text);

    // A preset's values replace the dialog's; "Custom" (0) and entries beyond the table do nothing.
    void ChooseStyle(int entry);
    // The values into the text, in the dialog's order; no colour is stored.
    // With a window, the controls are read first and the dialog ends.
    void OnOK() override;

    // Shown modally: a runner, when set, plays the user (a test's script);
    // without one the dialog's window runs. True for OK.
    using Runner = std::function<bool(MapEditText&)>;
    static void SetRunner(Runner runner);
    bool DoModal();

    bool OnInitDialog() override;
    platform::LResult WindowProc(std::uint32_t message, platform::WParam wParam, platform::LParam lParam) override;
    platform::EditControl& WordsEdit() { return m_words; }
    platform::ComboBoxControl& FontList() { return m_fonts; }
    platform::ComboBoxControl& StyleList() { return m_presets; }
    platform::ComboBoxControl& SizeList(int box) { return m_sizes[size_t(box)]; }
    platform::ButtonControl& StyleBox(int bit) { return m_styleBoxes[size_t(bit)]; }

    std::string words;
    uint32_t styles = 0;
    int font = 0;
    // The size boxes' texts for 64, 32, 16, 8, 4 and 2 metres per pixel.
    std::array<std::string, kZoomLevels> sizes;
    ZRColor colour;

private:
    // The values into the controls and back.
    void ShowValues();
    void ReadValues();

    MapText& m_text;
    platform::EditControl m_words;
    platform::ComboBoxControl m_fonts;
    platform::ComboBoxControl m_presets;
    std::array<platform::ComboBoxControl, kZoomLevels> m_sizes;
    std::array<platform::ButtonControl, 5> m_styleBoxes;
};

void AddMapEditTextTemplate(platform::ResourceModule& module);
