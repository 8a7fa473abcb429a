/*
 * Starts the map editor and settles whether it goes on to show a window. InitInstance runs the
 * base's start-up, fills the palette, then parses the arguments and runs the batch jobs; a false
 * result ends the program with m_exitCode as its answer.
 */
#include "ChartwrightApp.h"

#include <filesystem>

#include "platform/dialogs.h"

std::array<platform::Color, CChartwrightApp::kPaletteEntries> CChartwrightApp::MakePalette()
{
    std::array<platform::Color, kPaletteEntries> palette{};
    // Red changes fastest, then green, then blue, in steps of 51: entry 7 is (51, 51, 0) and entry
    // 215 is (255, 255, 255).
    for (int i = 0; i < 216; ++i)
        palette[i] = platform::RGB((i % 6) * 51, ((i / 6) % 6) * 51, ((i / 36) % 6) * 51);
    static constexpr int kFixed[14][3] = {{229, 210, 152}, {211, 185, 124}, {203, 169, 102}, {184, 142, 69},
                                          {160, 121, 53},  {135, 97, 43},   {115, 76, 38},   {102, 61, 31},
                                          {87, 48, 25},    {79, 36, 23},    {243, 234, 189}, {232, 110, 48},
                                          {58, 76, 166},   {179, 0, 0}};
    for (int i = 0; i < 14; ++i)
        palette[216 + i] = platform::RGB(kFixed[i][0], kFixed[i][1], kFixed[i][2]);
    return palette;
}

std::string CChartwrightApp::VersionText()
{
    return "Chartwright Version " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
           std::to_string(kVersionBuild);
}

bool CChartwrightApp::InitInstance()
{
    if (!ZRApplication::InitInstance()) {
        m_exitCode = 1;
        return false;
    }
    m_palette = MakePalette();
    m_options.Parse(m_arguments);
    // the base's start-up made the program's folder the current one
    const bool done = m_options.RunBatchJobs(std::filesystem::current_path().string());
    // The general message shows only if the options have not already shown one of their own.
    if (!done && !m_options.WasMessageShown()) {
        platform::MessageBoxRequest box;
        box.text = "Command line error";
        box.caption = "Error";
        box.flags = platform::MB_OK | platform::MB_ICONERROR;
        platform::ShowMessageBox(box);
    }
    // A batch run ends here even after success, with code 0; a failure ends with 1.
    if (!done || m_options.IsBatchMode()) {
        m_exitCode = done ? 0 : 1;
        return false;
    }
    LoadAcceleratorTable(1005);
    return true;
}
