#pragma once
// The unit symbol sheet (1072), and the conversion of an establishment
// record's 16-bit picture into a bitmap for the establishment pane.
#include <cstdint>

#include "display/icons/GameIcons.h"

class BetterBitmap;
class ZRImage;

class Win32ForceIcons : public GameIcons {
public:
    static constexpr int32_t kUnitSheetBitmap = 1072;

    Win32ForceIcons();
    static Win32ForceIcons& GetInstance();

    // Makes the bitmap (the image's size, the screen's depth) and fills it from
    // the image's pixels, each widened as v x 255 div 31. Rows past the end of
    // a damaged image's pixel block stay black. False when nothing could be made.
    static bool ConvertImageToBitmap(ZRImage& image, BetterBitmap& bitmap);
};
