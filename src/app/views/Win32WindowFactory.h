#pragma once
// The program's window factory: the palette, the end-of-game dialog and the
// reports, which it shows over the game's map. One static object is made at
// program start.
#include <cstdint>

#include "app/shell/WindowFactory.h"

class GameDocument;

class Win32WindowFactory : public WindowFactory {
public:
    ToolPalette* CreateToolPalette() override;
    int ShowEndGameDialog(const std::string& gameName, const std::string& message, const std::string& titleBlock,
                          const std::string& details, const std::string& picturePath,
                          const std::string& fallbackPicturePath, int pictureIndex, int victoryLevel,
                          const SideEndGameSummary results[2]) override;
    // "DEBUG: " and the text, as a message report.
    void ShowDebugMessage(const char* text) override;
    // The report's time, " - " and its text, in the colour of its kind, at its
    // place, with the unit it names and its kind as level.
    void ShowReport(ScenReport* report) override;

    static uint32_t ColourOfReportKind(int kind);

    // The program's one factory. A program calls it at start-up, so that the
    // static object is linked in and constructed.
    static Win32WindowFactory& GetProgramFactory();
};

// The current document as a game document, or null.
GameDocument* GetCurrentGameDocument();
