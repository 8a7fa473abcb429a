/*
 * Delivers the selection's pending change before the base class's own message step.
 */
#include "display/tools/Win32ToolApplication.h"

#include "display/tools/selection/ToolSelections.h"

void Win32ToolApplication::OnEachMessage()
{
    ToolSelections::DeliverChangeNotice();
    ZRApplication::OnEachMessage();
}
