#pragma once
// Inside the library: the shared pictures of the drawing helpers, the sizable
// bitmaps and border, and the slider's picture. One set exists while the
// library is loaded (made and freed by its registration, in that unit).
#include "ksui/drawing/KSBitmapResource.h"
#include "ksui/drawing/KSSizableBitmap.h"

#include "platform/image.h"

#include <array>
#include <memory>
#include <string>

class MaskedImage;

struct KSGraphicsSet {
    KSGraphicsSet();
    // Every picture of the set, every sizable bitmap and the border free what they loaded.
    ~KSGraphicsSet();

    bool loaded = false;
    platform::Image mainMenu;
    platform::Image buttons;
    std::unique_ptr<MaskedImage> maskedButtons;
    // 3008, 3009, 3003, 3004 (corners top-left, top-right, bottom-left,
    // bottom-right), 3005, 3006, 3007, 3002 (edges)
    std::array<platform::Image, 8> frame2;
    // 3042, 3043, 3044, 3045
    std::array<platform::Image, 4> frame4Corners;
    platform::Image caption;
    platform::Image windowTile;
    platform::BitmapInfo windowTileInfo;
    platform::Image panel;
    std::array<platform::Image, 8> bars;
    // up, down, left, right
    std::array<platform::Image, 4> arrows;
    std::array<platform::Image, 4> checkBoxes;
    platform::Size checkBoxSize;
    platform::Image knobs;
    platform::Image subKnobs;
    int gameWidth = 0;
    int gameHeight = 0;
    std::string graphicsPath = ".";

    KSSizableBitmap verticalScrollTrack{3013, {14, 0}, kKSBitmapPlain};
    KSSizableBitmap verticalScrollThumb{3011, {10, 8}, kKSBitmapPlain};
    KSSizableBitmap horizontalScrollTrack{3048, {0, 14}, kKSBitmapPlain};
    KSSizableBitmap horizontalScrollThumb{3047, {8, 10}, kKSBitmapPlain};
    KSSizableBitmap raisedButtonFace{3014, {1, 1}, kKSBitmapPlain};
    KSSizableBitmap pressedButtonFace{3015, {2, 2}, kKSBitmapPlain};
    KSSizableBitmap inactiveTab{3038, {10, 14}, kKSBitmapMasked};
    KSSizableBitmap activeTab{3027, {10, 17}, kKSBitmapMasked};
    KSSizableBorder groupFrame{3028, {3, 3}, {20, 20}};
};

// The library's shared set. Its sizable bitmaps and border are defined when the
// library is loaded, before the slider's entry.
KSGraphicsSet& KSGetGraphicsSet();
KSBitmapResource& KSGetSliderPicture();
