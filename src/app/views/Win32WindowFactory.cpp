/*
 * Turns requests made through the WindowFactory interface into concrete Win32 windows and map
 * reports. The end-of-game dialog blocks for an answer, while debug messages and simulation
 * reports both end in Win32GameView::ShowMapReport, differing in the place, unit, colour and level
 * they pass. The factory object holds no data of its own, so calls don't depend on each other.
 */
#include "app/views/Win32WindowFactory.h"

#include <string>

#include "app/documents/GameDateTimeText.h"
#include "app/documents/GameDocument.h"
#include "app/views/Win32EndGameDialog.h"
#include "app/views/Win32GameView.h"
#include "app/views/Win32ToolPalette.h"
#include "app/testing/TestRunHarness.h"
#include "foundation/base/ZRApplication.h"
#include "platform/dialog_window.h"
#include "scenario/units/ScenBaseForce.h"
#include "simulation/ScenReport.h"

namespace {

// Made at program start, gone at exit.
Win32WindowFactory theFactory;

} // namespace

Win32WindowFactory& Win32WindowFactory::GetProgramFactory() { return theFactory; }

// Each call allocates another palette and the factory keeps no pointer to it, so its lifetime
// rests with the receiver.
ToolPalette* Win32WindowFactory::CreateToolPalette() { return new Win32ToolPalette(); }

// The 2 in the array parameter is not enforced by the language: callers must pass two summaries,
// since both are read below.
int Win32WindowFactory::ShowEndGameDialog(const std::string& gameName, const std::string& message,
                                          const std::string& titleBlock, const std::string& details,
                                          const std::string& picturePath, const std::string& fallbackPicturePath,
                                          int pictureIndex, int victoryLevel, const SideEndGameSummary results[2])
{
    // Without a screen nothing could close it, and a test run ends by itself:
    // the game stays as after "Review Final Situation".
    if (platform::GetDialogDisplay() == platform::DialogDisplay::Console ||
        TestRunHarness::GetInstance().IsTestRunActive())
        return 1;
    Win32EndGameDialog dialog(gameName, message, titleBlock, details, picturePath, fallbackPicturePath, pictureIndex,
                              victoryLevel, results[0], results[1], ZRApplication::GetMainWindow());
    // A true result from DoModal becomes 0; a false one becomes 1, the same answer as the early
    // return without a dialog.
    return dialog.DoModal() ? 0 : 1;
}

void Win32WindowFactory::ShowDebugMessage(const char* text)
{
    // Null text leaves just the prefix, as building a std::string from a null pointer is
    // undefined.
    const std::string line = std::string("DEBUG: ") + (text ? text : "");
    Win32GameView::ShowMapReport(line.c_str(), Win32GameView::kMessageReport, ZRPoint<int32_t>(0, 0), nullptr,
                                 Win32GameView::kReportColour, 3);
}

uint32_t Win32WindowFactory::ColourOfReportKind(int kind)
{
    switch (kind) {
    case 2:
        return 0x80FFFF;
    case 3:
        return 0x80FF00;
    // Kinds without a case, such as 0, 1 or 4, share this colour.
    default:
        return 0x250EF8;
    }
}

void Win32WindowFactory::ShowReport(ScenReport* report)
{
    if (!report)
        return;
    const ScenBaseForce* force = report->GetUnit();
    // A report without a unit is still shown, with a null unit as in ShowDebugMessage.
    GameAnimForce* unit = force ? force->GetAnimForce() : nullptr;
    const std::string text = std::string(FormatGameDateTime(report->GetTime())) + " - " + report->GetText();
    // The kind is used twice: kind 2 gives colour 0x80FFFF and level 2.
    Win32GameView::ShowMapReport(text.c_str(), Win32GameView::kMessageReport, report->GetLocation(), unit,
                                 ColourOfReportKind(report->GetKind()), report->GetKind());
}

GameDocument* GetCurrentGameDocument() { return GameDocument::GetCurrent(); }
