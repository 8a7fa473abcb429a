// A side record read from untrusted bytes at any of the data versions whose
// layouts differ: a damaged record must end in CPodException, and a record that
// reads must hold a control grid of its own dimensions.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "foundation/base/ZRException.h"
#include "scenario/model/ScenSide.h"
#include "session/game/GNMemoryNetArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::RegisterModelClasses();
    if (size < 1)
        return 0;
    // The first byte picks the data version; the rest is the side's stored form.
    static const int32_t kVersions[] = {63, 64, 65, 66, 83, 84, 85, 96, 97, 100, 101, 121, 122, 123, 124, 125, 158, 159, 163};
    const int32_t version = kVersions[data[0] % (sizeof(kVersions) / sizeof(kVersions[0]))];
    CPtr<ScenSide> side(new ScenSide());
    try {
        GNMemoryInputNetReadArchive archive(data + 1, size - 1, version);
        archive.TransferObject(*side);
    } catch (const ZRException&) {
        return 0;
    }
    // What a game reads first of a loaded side: its grid, cell by cell.
    const int64_t cells = int64_t(side->GetControlGridColumns()) * side->GetControlGridRows();
    if (int64_t(side->GetControlGrid().size()) != cells)
        __builtin_trap();
    int sum = 0;
    for (int32_t row = 0; row < side->GetControlGridRows(); ++row)
        sum += side->GetCellControl(0, row);
    sum += side->GetCellControl(ZRPoint<int32_t>(INT32_MAX, INT32_MAX));
    (void)sum;
    return 0;
}
