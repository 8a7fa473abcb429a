// Draws the pictures of an establishment source: for every "image" element the
// bitmap file that its number names, in the image folder beside the source.
// Insignia are numbered 1000-2999 (large, small), equipment pictures after the
// record that shows them (weapons, vehicles, radios), so that the drawing
// follows the XML instead of a second list.
#include "platform/image.h"
#include "platform/system.h"
#include "platform/xml.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using platform::Color;
using platform::Image;
using platform::RGB;

namespace {

// x and y are the top left corner; platform::Rect takes edges, so the size is turned into the
// right and bottom ones here.
void Rect(Image& image, int x, int y, int w, int h, Color c)
{
    image.Fill(platform::Rect{x, y, x + w, y + h}, c);
}

// Tests the centre of each pixel, hence the 0.5, which keeps a disc around w / 2.0 symmetrical.
// The loops run over the image and not over the circle, so a disc that reaches past the edge is
// simply cut off there.
void Disc(Image& image, double cx, double cy, double r, Color c)
{
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r)
                image.SetColor(x, y, c);
}

// A five-pointed star, point up.
void Star(Image& image, double cx, double cy, double r, Color c)
{
    // Ten corners, in turn at the outer radius r and at 0.382 r. y grows downward, so the first
    // angle, -pi/2, points up.
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double radius = i % 2 ? r * 0.382 : r;
        points.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const double px = x + 0.5, py = y + 0.5;
            bool inside = false;
            // Even-odd rule: every edge that crosses the pixel's row to the right of its centre
            // flips inside. j trails i by one and starts at the last corner, which closes the
            // outline.
            for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const auto [xi, yi] = points[i];
                const auto [xj, yj] = points[j];
                // The first test holds only when the two ends lie on different sides of py, so yj
                // - yi cannot be zero in the division.
                if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
                    inside = !inside;
            }
            if (inside)
                image.SetColor(x, y, c);
        }
}

// A cross with outlined arms, as painted on vehicles.
void BarCross(Image& image, Color field)
{
    const int w = image.Width(), h = image.Height();
    image.Fill(field);
    // At 64 x 40 arm is 8, which makes the white bars 18 wide and the black ones 8. The floor of 2
    // matters only for heights below 15.
    const int arm = std::max(2, h / 5);
    // Both white bars go down before either black one; drawn bar by bar, the second white bar
    // would cut through the first black one at the crossing.
    Rect(image, w / 2 - arm - 1, h / 8 - 1, 2 * arm + 2, h - h / 4 + 2, RGB(255, 255, 255));
    // The horizontal bar takes its length from h as well, so the arms are equally long whatever
    // the width.
    Rect(image, w / 2 - h / 2 + h / 8 - 1, h / 2 - arm - 1, h - h / 4 + 2, 2 * arm + 2, RGB(255, 255, 255));
    Rect(image, w / 2 - arm / 2, h / 8, arm, h - h / 4, RGB(0, 0, 0));
    Rect(image, w / 2 - h / 2 + h / 8, h / 2 - arm / 2, h - h / 4, arm, RGB(0, 0, 0));
}

// design is the picture's number without its thousands: 1015 and 2015 are the same design at two
// sizes, which is why the measures are derived from w and h. A design without a case becomes plain
// grey.
void DrawInsignia(Image& image, int design)
{
    const int w = image.Width(), h = image.Height();
    switch (design) {
    case 0: // the Axis side
        BarCross(image, RGB(255, 255, 255));
        break;
    case 1: // the Allied side
        image.Fill(RGB(40, 60, 130));
        Disc(image, w / 2.0, h / 2.0, h * 0.42, RGB(255, 255, 255));
        Star(image, w / 2.0, h / 2.0, h * 0.36, RGB(40, 60, 130));
        break;
    case 2: // German
        BarCross(image, RGB(110, 115, 100));
        break;
    case 3: // Italian
        Rect(image, 0, 0, w / 3, h, RGB(0, 140, 70));
        // The middle stripe takes what the division leaves over: a width of 64 splits into 21, 22
        // and 21.
        Rect(image, w / 3, 0, w - 2 * (w / 3), h, RGB(255, 255, 255));
        Rect(image, w - w / 3, 0, w / 3, h, RGB(205, 33, 42));
        break;
    case 4: // American
        image.Fill(RGB(255, 255, 255));
        Disc(image, w / 2.0, h / 2.0, h * 0.46, RGB(30, 50, 120));
        Star(image, w / 2.0, h / 2.0, h * 0.42, RGB(255, 255, 255));
        break;
    case 5: // British
        image.Fill(RGB(255, 255, 255));
        Disc(image, w / 2.0, h / 2.0, h * 0.48, RGB(30, 50, 140));
        Disc(image, w / 2.0, h / 2.0, h * 0.32, RGB(255, 255, 255));
        Disc(image, w / 2.0, h / 2.0, h * 0.18, RGB(200, 30, 40));
        break;
    case 6: // Polish
        Rect(image, 0, 0, w, h / 2, RGB(255, 255, 255));
        Rect(image, 0, h / 2, w, h - h / 2, RGB(220, 20, 60));
        break;
    case 10: // German army
        BarCross(image, RGB(90, 100, 80));
        break;
    case 11: // German air force
        BarCross(image, RGB(100, 120, 150));
        break;
    case 12: // Italian army
        image.Fill(RGB(150, 140, 100));
        Star(image, w / 2.0, h / 2.0, h * 0.42, RGB(255, 255, 255));
        break;
    case 13: // US Army
        image.Fill(RGB(85, 90, 50));
        Star(image, w / 2.0, h / 2.0, h * 0.44, RGB(255, 255, 255));
        break;
    case 14: // British Army
        image.Fill(RGB(170, 30, 40));
        Rect(image, 0, h / 3, w, h / 3, RGB(20, 30, 90));
        break;
    case 15: // Polish army
        image.Fill(RGB(200, 20, 50));
        Disc(image, w / 2.0, h / 2.0, h * 0.3, RGB(255, 255, 255));
        break;
    default:
        image.Fill(RGB(128, 128, 128));
        break;
    }
}

const Color kSky = RGB(200, 210, 220);
const Color kGround = RGB(170, 160, 120);

// The ground is the bottom fifth, rounded down: 9 rows for a height of 48.
Image Scene(int w, int h)
{
    Image image(w, h, kSky);
    Rect(image, 0, h - h / 5, w, h / 5, kGround);
    return image;
}

// type picks the shape, and variant, the picture's number, shifts colour and length so that
// weapons of one type need not look alike. The coordinates are fixed for the 96 x 48 scene and do
// not scale.
Image DrawWeapon(const std::string& type, int variant)
{
    Image image = Scene(96, 48);
    // Only the red part varies, from 60 to 89: number 3005 gives 65.
    const Color steel = RGB(60 + variant % 30, 60, 65);
    const Color wood = RGB(120, 80, 40);
    if (type == "small-arm") {
        // At most 75 long, so the barrel ends by column 85, inside the picture.
        Rect(image, 10, 20, 60 + variant % 16, 3, steel);
        Rect(image, 10, 22, 24, 6, wood);
        Rect(image, 30, 23, 3, 7, steel);
    } else if (type == "rpg") {
        Rect(image, 8, 18, 76, 7, RGB(80, 90, 60));
        Rect(image, 40, 25, 4, 8, steel);
        Disc(image, 84, 21.5, 6, RGB(90, 90, 70));
    } else if (type == "mortar") {
        // The slanted tube is 26 small squares, each one pixel to the right of and above the last,
        // from (40, 36) to (65, 11).
        for (int i = 0; i < 26; ++i)
            Rect(image, 40 + i, 36 - i, 5, 5, steel);
        Rect(image, 30, 36, 30, 3, steel);
        Rect(image, 56, 24, 2, 14, steel);
    } else if (type == "rocket-launcher") {
        for (int t = 0; t < 3; ++t)
            Rect(image, 20, 12 + t * 6, 56, 5, steel);
        Disc(image, 36, 36, 6, RGB(30, 30, 30));
        Disc(image, 60, 36, 6, RGB(30, 30, 30));
    } else {
        // towed or mounted guns: barrel, shield, wheels; longer for bigger variants
        const int barrel = 40 + (variant * 7) % 36;
        // Cut at 52 so that the barrel ends at column 92, inside the picture: number 3004 gives
        // 44, while 3001 gives 59 and is drawn as 52.
        Rect(image, 40, 20, barrel > 52 ? 52 : barrel, 4, steel);
        Rect(image, 34, 12, 8, 22, RGB(80, 85, 70));
        Rect(image, 10, 28, 30, 3, steel);
        Disc(image, 38, 34, 8, RGB(30, 30, 30));
    }
    return image;
}

Image DrawVehicle(const std::string& type, int variant)
{
    Image image = Scene(96, 48);
    // Number 3001 gives a red of 103 and a green of 102; the blue is fixed.
    const Color body = RGB(90 + (variant * 13) % 60, 95 + (variant * 7) % 40, 60);
    const Color dark = RGB(30, 30, 30);
    if (type == "tank" || type == "tank-destroyer" || type == "assault-gun" || type == "self-propelled-artillery") {
        // The four tracked types share the running gear and hull; the inner tests add only what
        // sits on top or in front.
        Rect(image, 10, 28, 72, 10, dark);
        // Six road wheels, centred on columns 16 to 71.
        for (int x = 16; x < 80; x += 11)
            Disc(image, x, 33, 4, RGB(70, 70, 70));
        Rect(image, 12, 20, 68, 9, body);
        if (type == "tank" || type == "tank-destroyer") {
            Rect(image, 30, 12, 28, 9, body);
            Rect(image, 58, 15, 30, 3, body);
        } else if (type == "assault-gun") {
            Rect(image, 62, 22, 26, 3, body);
        } else {
            Rect(image, 20, 12, 40, 9, body);
            Rect(image, 56, 10, 22, 4, body);
        }
    } else if (type == "armoured-car" || type == "other-afv") {
        Rect(image, 14, 18, 66, 14, body);
        Rect(image, 34, 12, 20, 7, body);
        Disc(image, 24, 34, 6, dark);
        Disc(image, 70, 34, 6, dark);
        if (type == "other-afv")
            Rect(image, 40, 30, 42, 8, dark);
    } else if (type == "truck") {
        Rect(image, 10, 12, 50, 20, body);
        Rect(image, 62, 18, 20, 14, body);
        // Painted in the sky colour, so that the cab window seems to be seen through.
        Rect(image, 66, 20, 10, 6, kSky);
        Disc(image, 22, 34, 6, dark);
        Disc(image, 44, 34, 6, dark);
        Disc(image, 72, 34, 6, dark);
    } else if (type == "motor-cycle") {
        Disc(image, 28, 32, 7, dark);
        Disc(image, 66, 32, 7, dark);
        Rect(image, 30, 22, 34, 5, body);
    } else {
        // A type that has no branch above still gets a picture: a plain car.
        Rect(image, 16, 20, 62, 12, body);
        Rect(image, 30, 14, 30, 7, body);
        Disc(image, 28, 34, 6, dark);
        Disc(image, 66, 34, 6, dark);
    }
    return image;
}

// The number changes only the green of the case, from 90 to 129.
Image DrawRadio(int variant)
{
    Image image(48, 48, RGB(200, 200, 190));
    Rect(image, 6, 14, 36, 28, RGB(80, 90 + variant % 40, 70));
    Disc(image, 16, 26, 4, RGB(20, 20, 20));
    Disc(image, 30, 26, 4, RGB(20, 20, 20));
    Rect(image, 12, 34, 24, 4, RGB(220, 200, 120));
    Rect(image, 36, 2, 2, 12, RGB(40, 40, 40));
    return image;
}

// An empty result means either that no node matched or that it has no text; main takes both as
// "not this kind of record" and tries the next.
std::string TextAt(const platform::XmlDocument& document, const std::string& xpath)
{
    const platform::XmlNode node = document.DocumentElement().SelectSingleNode(xpath);
    return node ? node.Text() : std::string();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: estab-pictures source.xml image-folder\n");
        return 2;
    }
    // Declared outside the try, because the document is needed long after the parse.
    std::unique_ptr<platform::XmlDocument> document;
    try {
        document = platform::XmlDocument::ParseFile(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "estab-pictures: %s: %s\n", argv[1], e.what());
        return 1;
    }
    const std::string folder = argv[2];
    std::filesystem::create_directories(folder);
    int written = 0;
    for (const platform::XmlNode& element : document->SelectNodes("/estab-data/image")) {
        const auto fileId = element.Attribute("file-id");
        // An image element without the attribute gets no file and is not counted.
        if (!fileId)
            continue;
        const int number = std::atoi(fileId->c_str());
        // Records are matched by the id as it is written, not by number: with 3001 the path asks
        // for a weapon that has a child element whose id attribute is '3001'.
        const std::string ref = "[*/@id='" + *fileId + "']";
        Image image;
        // The insignia ranges are tested first, so a number from 1000 to 2999 is never looked up
        // among the records.
        if (number >= 1000 && number < 2000) {
            image = Image(64, 40);
            DrawInsignia(image, number % 1000);
        } else if (number >= 2000 && number < 3000) {
            image = Image(24, 16);
            DrawInsignia(image, number % 1000);
        } else if (const std::string type = TextAt(*document, "/estab-data/weapon" + ref + "/type"); !type.empty()) {
            image = DrawWeapon(type, number);
        } else if (const std::string vtype = TextAt(*document, "/estab-data/vehicle" + ref + "/type"); !vtype.empty()) {
            image = DrawVehicle(vtype, number);
        } else {
            // What neither a weapon nor a vehicle shows is drawn as a radio; no radio record is
            // looked up.
            image = DrawRadio(number);
        }
        char name[64];
        // The name brings its own slash, and the number is padded to five digits: 1015 gives
        // /Estab_Image_01015.bmp.
        std::snprintf(name, sizeof name, "/Estab_Image_%05d.bmp", number);
        std::string problem;
        // The first picture that cannot be written ends the run; those written before it stay in
        // the folder.
        if (!platform::ReplaceFileAtomically(folder + name, platform::WriteBmp(image), &problem)) {
            std::fprintf(stderr, "estab-pictures: %s\n", problem.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("estab-pictures: %d pictures in %s\n", written, folder.c_str());
    return 0;
}
