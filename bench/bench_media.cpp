// The media classes at the sizes the program uses them: an alpha image laid
// onto a 256 x 256 DIB, a 64 x 64 picture resampled to 48 x 48, a 1024 x 1024
// bitmap shrunk to 128 x 128, a 36 x 33 sprite drawn through its mask, and an
// edit field's number read back.
#include <benchmark/benchmark.h>

#include "display/media/AlphaImage.h"
#include "display/media/BetterBitmap.h"
#include "display/media/DIB.h"
#include "display/media/MaskedImage.h"
#include "display/media/text/TextConversions.h"

#include "platform/dc.h"
#include "platform/image.h"
#include "platform/resources.h"

#include <cstdint>

namespace {

// A picture with a soft disc: premultiplied, every channel at most its alpha.
AlphaImage Disc(std::int32_t size)
{
    AlphaImage image;
    image.Create(size, size);
    for (std::int32_t y = 0; y < size; ++y)
        for (std::int32_t x = 0; x < size; ++x) {
            const std::int32_t dx = x - size / 2, dy = y - size / 2;
            // Alpha falls with the squared distance from the centre. For size 64 the divisor is
            // 1025: 16 pixels out, 256 * 255 / 1025 is 63, leaving 192. In the corners the
            // difference is negative, and it must be raised to 0 before the cast or it would wrap
            // to a huge value. The added 1 keeps the divisor from being 0 at size 1.
            const std::uint32_t a = static_cast<std::uint32_t>(std::max(0, 255 - (dx * dx + dy * dy) * 255 / (size * size / 4 + 1)));
            // Fractions of alpha keep each channel within it: an alpha of 192 gives 144, 96 and
            // 48.
            image.SetPixel(x, y, (a << 24) | ((a * 3 / 4) << 16) | ((a / 2) << 8) | (a / 4));
        }
    return image;
}

void BM_DrawPremultipliedOver256(benchmark::State& state)
{
    const AlphaImage image = Disc(256);
    DIB dib;
    dib.Create(256, 256, 24);
    for (auto _ : state) {
        // The DIB is not refilled, so each pass blends onto the result of the last.
        image.DrawPremultipliedOver(dib);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawPremultipliedOver256)->Unit(benchmark::kMillisecond);

void BM_Resample64To48(benchmark::State& state)
{
    const AlphaImage source = Disc(64);
    for (auto _ : state) {
        AlphaImage image;
        // Resample changes the image itself, so each iteration needs a fresh copy of the source,
        // and the copy is part of the time.
        image.CopyFrom(source);
        image.Resample(48, 48);
        benchmark::DoNotOptimize(image.GetPixels());
    }
}
BENCHMARK(BM_Resample64To48)->Unit(benchmark::kMillisecond);

void BM_Shrink1024To128(benchmark::State& state)
{
    platform::Image source(1024, 1024);
    for (std::int32_t y = 0; y < 1024; ++y)
        for (std::int32_t x = 0; x < 1024; ++x)
            source.SetPixelWord(x, y, static_cast<std::uint32_t>(x * 7 + y * 13) & 0x00FFFFFFu);
    for (auto _ : state) {
        // A new target each time, so the time includes setting it up as well as the shrinking.
        BetterBitmap target;
        ShrinkBitmap(source, 128, 128, target);
        benchmark::DoNotOptimize(target.Data());
    }
}
BENCHMARK(BM_Shrink1024To128)->Unit(benchmark::kMillisecond);

void BM_DrawMaskedSprite(benchmark::State& state)
{
    platform::ResourceModule module;
    // The painter fills the picture with the same colour the sprite is later given as its mask
    // colour, then draws an ellipse inside it, so the sprite has both masked and visible pixels.
    module.bitmaps[4901] = {36, 33, 24, [](platform::Image& image) {
                                image = platform::Image(36, 33, platform::RGB(255, 0, 255));
                                platform::DeviceContext dc(image);
                                dc.SelectBrush({platform::BrushStyle::Solid, platform::RGB(60, 90, 30)});
                                dc.Ellipse({2, 2, 34, 31});
                            }};
    // The module must be registered before the sprite is made from its number. The inner block
    // destroys the sprite and the screen before the module is unregistered.
    platform::RegisterResourceModule(&module);
    {
        MaskedImage sprite(4901u, platform::RGB(255, 0, 255));
        // Acquired once and released after the loop, so only the masked drawing is timed.
        MaskedImageDC& source = sprite.AcquireDC();
        platform::Image screen(320, 240, platform::RGB(10, 20, 30));
        platform::DeviceContext dc(screen);
        for (auto _ : state) {
            // The whole sprite lands at x 100 to 136 and y 80 to 113, well within the 320 x 240
            // screen, so no edge cuts it.
            source.DrawMasked({0, 0, 36, 33}, &dc, 100, 80);
            benchmark::ClobberMemory();
        }
        sprite.ReleaseDC();
    }
    platform::UnregisterResourceModule(&module);
}
BENCHMARK(BM_DrawMaskedSprite)->Unit(benchmark::kMicrosecond);

void BM_TextToInt(benchmark::State& state)
{
    std::int32_t value = 0;
    for (auto _ : state) {
        // The text has spaces on both sides and a sign, so the conversion meets more than bare
        // digits. The result and the value written through the reference are both kept from being
        // optimised away.
        benchmark::DoNotOptimize(TextToInt("  -1234567 ", value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_TextToInt)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
