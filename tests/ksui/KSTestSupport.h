#pragma once
// What the library's tests share: the fixed text engine, the library's own
// pictures as the resource search gives them, and checks run in a new process.
#include "platform/image.h"
#include "platform/resources.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace kstest {

// What the drawings are made over, so that untouched pixels show.
constexpr platform::Color kSentinel = platform::RGB(1, 2, 3);

// The picture that the library draws from for a bitmap id.
inline platform::Image Picture(std::int32_t id)
{
    platform::Image image;
    platform::LoadBitmapResource(id, image);
    return image;
}

// Equal images, or where the first pixel differs.
inline ::testing::AssertionResult SameImage(const char* aText, const char* bText, const platform::Image& a,
                                            const platform::Image& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return ::testing::AssertionFailure() << aText << " is " << a.Width() << " x " << a.Height() << ", " << bText
                                             << " is " << b.Width() << " x " << b.Height();
    for (std::int32_t y = 0; y < a.Height(); ++y)
        for (std::int32_t x = 0; x < a.Width(); ++x)
            if (a.GetPixelWord(x, y) != b.GetPixelWord(x, y))
                return ::testing::AssertionFailure()
                       << aText << " and " << bText << " differ first at (" << x << ", " << y << "): " << std::hex
                       << a.GetPixelWord(x, y) << " against " << b.GetPixelWord(x, y);
    return ::testing::AssertionSuccess();
}

// Glyphs as boxes of known size, so that text pixels are exact.
class FixedText : public ::testing::Test {
protected:
    void SetUp() override { platform::SetTextEngine(platform::CreateFixedTextEngine()); }
    void TearDown() override { platform::SetTextEngine(nullptr); }
};

// Runs the check in a new process of this test program, where the library has
// just been loaded and has drawn nothing: its pictures load only once.
template <typename Check>
void InFreshProcess(Check check)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT((check(), std::exit(::testing::Test::HasFailure() ? 1 : 0)), ::testing::ExitedWithCode(0), "");
}

} // namespace kstest
