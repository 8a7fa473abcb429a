// Draws the picture files that the GUI library reads below the program folder:
// the slider's "Graphics/UI/Slider.bmp", 235 x 11 on white (its transparent
// colour): the track in columns 0 to 214 (the last 4 its right end), a notch
// in 215 to 220, the knob of an enabled slider in 222 to 227 and that of a
// disabled one in 229 to 234.
#include "platform/image.h"

#include <cstdio>
#include <filesystem>
#include <string>

using platform::Color;
using platform::Image;
using platform::RGB;

namespace {

constexpr Color kDark = RGB(32, 32, 16);
constexpr Color kShadow = RGB(58, 60, 42);
constexpr Color kMid = RGB(120, 120, 90);
constexpr Color kLight = RGB(200, 200, 175);

void Fill(Image& image, int left, int top, int right, int bottom, Color c)
{
    image.Fill({left, top, right, bottom}, c);
}

Image DrawSlider()
{
    Image image(235, 11, RGB(255, 255, 255));
    // the track: a groove across rows 4 to 6, closed at both ends
    Fill(image, 2, 4, 213, 5, kDark);
    Fill(image, 2, 5, 213, 6, kShadow);
    Fill(image, 2, 6, 213, 7, kLight);
    Fill(image, 1, 4, 2, 7, kDark);
    Fill(image, 213, 4, 214, 7, kLight);
    // a notch: a short post below the groove
    Fill(image, 217, 7, 219, 10, kMid);
    Fill(image, 218, 7, 219, 10, kShadow);
    // the knobs: a post with a bevelled head
    for (int k = 0; k < 2; ++k) {
        const int left = k == 0 ? 222 : 229;
        const Color face = k == 0 ? RGB(190, 180, 130) : RGB(110, 110, 100);
        Fill(image, left, 0, left + 6, 11, face);
        Fill(image, left, 0, left + 5, 1, kLight);
        Fill(image, left, 0, left + 1, 10, kLight);
        Fill(image, left + 5, 0, left + 6, 11, kDark);
        Fill(image, left, 10, left + 6, 11, kDark);
        Fill(image, left + 2, 3, left + 4, 8, k == 0 ? kShadow : kMid);
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ui-pictures PROGRAM_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Graphics" / "UI";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / "Slider.bmp").string();
    if (!platform::WriteBmpFile(DrawSlider(), path)) {
        std::fprintf(stderr, "ui-pictures: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
