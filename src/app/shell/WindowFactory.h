#pragma once
// The windows that the game's documents and tools ask for without naming a
// window class: the program's one factory makes them. Constructing one makes it
// the program's factory.
#include <string>

struct SideEndGameSummary;
class ScenReport;
class ToolPalette;

class WindowFactory {
public:
    WindowFactory();
    WindowFactory(const WindowFactory&) = delete;
    WindowFactory& operator=(const WindowFactory&) = delete;
    virtual ~WindowFactory();

    // The caller owns the palette.
    virtual ToolPalette* CreateToolPalette() = 0;
    // The end-of-game dialog, modal: 0 when it ended with "End Game", 1 otherwise.
    virtual int ShowEndGameDialog(const std::string& gameName, const std::string& message,
                                  const std::string& titleBlock, const std::string& details,
                                  const std::string& picturePath, const std::string& fallbackPicturePath,
                                  int pictureIndex, int victoryLevel, const SideEndGameSummary results[2]) = 0;
    // In an error box here.
    virtual void ShowDebugMessage(const char* text);
    virtual void ShowReport(ScenReport* report) = 0;

    // The program's factory, or null before one is made.
    static WindowFactory* GetInstance();
};
