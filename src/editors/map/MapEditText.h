#pragma once
// The "Text Edit" dialog's values for one map text: its words, font, styles,
// a point size for each of the six zoom levels, and the style presets that
// fill them at once. OK writes the values into the text; Cancel leaves it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/base/ZRColor.h"

class MapText;

class MapEditText {
public:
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
    void OnOK();

    // Shown modally: the runner plays the user (a test's script, or the
    // platform dialog); without one the dialog counts as cancelled. True for OK.
    using Runner = std::function<bool(MapEditText&)>;
    static void SetRunner(Runner runner);
    bool DoModal();

    std::string words;
    uint32_t styles = 0;
    int font = 0;
    // The size boxes' texts for 64, 32, 16, 8, 4 and 2 metres per pixel.
    std::array<std::string, kZoomLevels> sizes;
    ZRColor colour;

private:
    MapText& m_text;
};
