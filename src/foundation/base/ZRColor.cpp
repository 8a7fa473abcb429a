/*
 * Stores a colour as three 16-bit channels, in the order red, green, blue.
 */
#include "foundation/base/ZRColor.h"

#include "foundation/pod/PodArchive.h"

void ZRColor::Serialise(CPodArchive& archive)
{
    CPodStorable::Serialise(archive);
    uint16_t red = 0, green = 0, blue = 0;
    if (archive.IsStoring()) {
        // 128 becomes 32896 (0x8080); its high byte gives 128 back on loading.
        red = static_cast<uint16_t>(GetRed() * 65535u / 255u);
        green = static_cast<uint16_t>(GetGreen() * 65535u / 255u);
        blue = static_cast<uint16_t>(GetBlue() * 65535u / 255u);
    }
    archive.Transfer(red);
    archive.Transfer(green);
    archive.Transfer(blue);
    if (archive.IsLoading())
        *this = ZRColor(red, green, blue);
}
