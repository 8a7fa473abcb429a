#pragma once
// The map editor program's application: start-up, the palette it keeps for
// its life, and the batch jobs of its command line, which end the program
// before any window shows.
#include <array>
#include <string>
#include <vector>

#include "editors/map/ChartwrightCommandLine.h"
#include "foundation/base/ZRApplication.h"
#include "platform/dc.h"

class CChartwrightApp : public ZRApplication {
public:
    static constexpr int kPaletteEntries = 230;
    static constexpr int kVersionMajor = 4;
    static constexpr int kVersionMinor = 1;
    static constexpr int kVersionBuild = 235;

    std::string GetApplicationName() const override { return "Chartwright"; }
    void SetCommandLine(const std::vector<std::string>& arguments) { m_arguments = arguments; }

    // The base's start-up, the palette, then the command line's jobs; false
    // when the program ends here (see GetExitCode).
    bool InitInstance() override;
    bool IsBatchMode() const { return m_options.IsBatchMode(); }
    // 0 only when every batch job did its work.
    int GetExitCode() const { return m_exitCode; }
    const ChartwrightCommandLineOptionProcessor& GetOptions() const { return m_options; }

    // The colour cube of 216 entries, then the 14 fixed browns, oranges, blue and red.
    static std::array<platform::Color, kPaletteEntries> MakePalette();
    const std::array<platform::Color, kPaletteEntries>& GetPalette() const { return m_palette; }
    static std::string VersionText();

private:
    std::vector<std::string> m_arguments;
    ChartwrightCommandLineOptionProcessor m_options;
    std::array<platform::Color, kPaletteEntries> m_palette{};
    int m_exitCode = 0;
};
