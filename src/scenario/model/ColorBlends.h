#pragma once
// A linear blend of two colours by a fraction, and the two colour ramps that the
// scenario view and the battle animation draw with.
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRColor.h"

// colourA at fraction 0, colourB at 1; fractions outside 0..1 extrapolate and a
// channel outside 0..65535 keeps its low 16 bits.
ZRColor BlendColors(ZRColor colourA, ZRColor colourB, float fraction);
// Navy at 0 to cyan at 1.
ZRColor NavyToCyanColor(CPodFloat fraction);
// Black at 0 to red at 1.
ZRColor BlackToRedColor(CPodFloat fraction);
