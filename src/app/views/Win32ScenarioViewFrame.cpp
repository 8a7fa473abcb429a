/*
 * Titles the scenario frame after the current document, or "Untitled" without one, and gives the
 * game frame its own view and a bare window style.
 */
#include "app/views/Win32ScenarioViewFrame.h"

#include "app/documents/Win32ScenarioDocument.h"
#include "app/views/Win32GameView.h"
#include "platform/window.h"

void Win32ScenarioViewFrame::GetTitle(std::string& title)
{
    Win32ScenarioDocument* document = Win32ScenarioDocument::GetCurrent();
    if (document)
        document->GetTitle(title);
    else
        title = "Untitled";
}

Win32ScenarioView* Win32GameViewFrame::CreateView() { return new Win32GameView(); }

bool Win32GameViewFrame::PreCreateWindow(std::uint32_t& style, std::uint32_t& exStyle)
{
    // A refusal by the base is passed on; otherwise its styles are replaced outright.
    if (!Win32ScenarioViewFrame::PreCreateWindow(style, exStyle))
        return false;
    style = platform::styles::WS_VISIBLE;
    exStyle = 0;
    return true;
}
