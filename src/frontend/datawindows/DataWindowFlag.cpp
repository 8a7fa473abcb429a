#include "frontend/datawindows/DataWindowFlag.h"

namespace datawindows {

namespace {
bool& NoDataWindowOpen()
{
    static bool none = true;
    return none;
}
} // namespace

bool IsNoDataWindowOpen() { return NoDataWindowOpen(); }
void SetNoDataWindowOpen(bool none) { NoDataWindowOpen() = none; }

} // namespace datawindows
