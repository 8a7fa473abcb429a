#include "foundation/base/ZRColor.h"

#include "foundation/pod/PodArchive.h"

void ZRColor::Serialise(CPodArchive& archive)
{
    uint16_t red = static_cast<uint16_t>(GetRed() * 257);
    uint16_t green = static_cast<uint16_t>(GetGreen() * 257);
    uint16_t blue = static_cast<uint16_t>(GetBlue() * 257);
    archive.Transfer(red);
    archive.Transfer(green);
    archive.Transfer(blue);
    if (archive.IsLoading())
        *this = ZRColor(red, green, blue);
}
