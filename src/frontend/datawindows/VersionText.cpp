/*
 * Formats the program's version once and draws it to the left of a point, measuring the text first
 * to find where it starts.
 */
#include "frontend/datawindows/VersionText.h"

#include <cstdio>

#include "display/icons/Win32ForceIcons.h"
#include "scenario/model/ScenarioSummary.h"

const std::string& GetVersionText()
{
    static const std::string text = [] {
        char buffer[64];
        std::snprintf(buffer, sizeof(buffer), "%s%d.%d.%d", "", kProgramVersion.major, kProgramVersion.minor,
                      kProgramVersion.build);
        return std::string(buffer);
    }();
    return text;
}

void DrawVersionText(platform::DeviceContext& dc, platform::Point point, platform::Color colour)
{
    const std::string& text = GetVersionText();
    const int32_t width = Win32ForceIcons::GetTextWidth(text);
    // Text 40 pixels wide at point (500, 300) starts at x 458 and y 290.
    Win32ForceIcons::GetInstance().DrawText(dc, {point.x - (width + 2), point.y - 10}, text, colour);
}
