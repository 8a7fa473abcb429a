// Draws the picture files that the GUI library reads below the program folder:
// the slider's "Graphics/UI/Slider.bmp", 235 x 11 on white (its transparent
// colour): the track in columns 0 to 214 (the last 4 its right end), a notch
// in 215 to 220, the knob of an enabled slider in 222 to 227 and that of a
// disabled one in 229 to 234; and the speed buttons' "Graphics/UI/Speed.bmp",
// 64 x 100: five rows of 20 pixels (normal, lit, selected, selected and lit,
// disabled), in each the cells of the pause and the speeds 1 to 3, 15, 15, 16
// and 18 pixels wide and 19 high.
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

// A raised or pressed face with the button's sign: two bars for the pause, one
// to three arrowheads for the speeds.
void DrawSpeedCell(Image& image, int left, int width, int top, int button, int row)
{
    const bool pressed = row == 2 || row == 3;
    const bool lit = row == 1 || row == 3;
    const bool disabled = row == 4;
    const int right = left + width;
    const int bottom = top + 19;
    Fill(image, left, top, right, bottom, pressed ? RGB(96, 98, 72) : RGB(150, 148, 112));
    Fill(image, left, top, right, top + 1, pressed ? kDark : kLight);
    Fill(image, left, top, left + 1, bottom, pressed ? kDark : kLight);
    Fill(image, right - 1, top, right, bottom, pressed ? kLight : kDark);
    Fill(image, left, bottom - 1, right, bottom, pressed ? kLight : kDark);
    const Color sign = disabled ? RGB(118, 116, 96) : lit ? RGB(255, 190, 40) : RGB(28, 28, 20);
    const int shift = pressed ? 1 : 0;
    const int middle = top + 9 + shift;
    if (button == 0) {
        const int x = left + width / 2 - 3 + shift;
        Fill(image, x, middle - 4, x + 2, middle + 5, sign);
        Fill(image, x + 4, middle - 4, x + 6, middle + 5, sign);
        return;
    }
    const int arrows = button;
    const int span = arrows * 4 + 1;
    int x = left + (width - span) / 2 + shift;
    for (int a = 0; a < arrows; ++a, x += 4)
        for (int d = 0; d < 5; ++d)
            Fill(image, x + d, middle - 4 + d, x + d + 1, middle + 5 - d, sign);
}

Image DrawSpeedButtons()
{
    constexpr int kLefts[] = {0, 15, 30, 46, 64};
    Image image(64, 100, RGB(0, 0, 0));
    for (int row = 0; row < 5; ++row)
        for (int button = 0; button < 4; ++button)
            DrawSpeedCell(image, kLefts[button], kLefts[button + 1] - kLefts[button], row * 20, button, row);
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
    const struct {
        const char* name;
        Image image;
    } pictures[] = {{"Slider.bmp", DrawSlider()}, {"Speed.bmp", DrawSpeedButtons()}};
    for (const auto& picture : pictures) {
        const std::string path = (folder / picture.name).string();
        if (!platform::WriteBmpFile(picture.image, path)) {
            std::fprintf(stderr, "ui-pictures: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
