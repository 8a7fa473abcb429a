/*
 * Transfers one cell share, with the same calls for loading and saving.
 */
#include "map/GridIntPcnt.h"

#include "foundation/pod/PodArchive.h"

void GridIntPcnt::Serialise(CPodArchive& archive)
{
    archive.Transfer(column);
    archive.Transfer(row);
    archive.Transfer(percentage);
}
