// Sprite sequences from pairs of bitmap files: the frames run up to the first
// pair that cannot be read, they load once (also when two threads ask at
// once), and a frame is blended onto the screen by its alpha with its hot spot
// on the map point. The factory's table of explosion sets.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "app/documents/Win32ScenarioDocument.h"
#include "display/animation/win32/Win32GameAnimAlphaSequence.h"
#include "display/animation/win32/Win32GameAnimRefreshContext.h"
#include "display/animation/win32/Win32GameAnimSequenceFactory.h"
#include "platform/dc.h"
#include "platform/image.h"

namespace fs = std::filesystem;
using platform::Color;
using platform::Image;
using platform::RGB;

namespace {

// Writes small bitmap pairs to a temporary folder, builds sequences on them and compares single
// pixels of a small screen with the expected colour. The screen starts out in this ground colour,
// so a pixel that still has it was not drawn on. Files have to be written before a sequence is
// first asked for its count or drawn, because that first use loads the frames and later calls work
// from memory. The factory test compares only paths, sizes and hot spots, and loads no frames.
constexpr Color kGround = RGB(40, 90, 40);

// Owns one uniquely named folder and deletes it with its contents when destroyed. As a fixture
// member it is made anew for each test, so files of one test are never seen by another.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "halberd-sprites-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer; path is set only on success.
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TemporaryFolder()
    {
        // With an error code remove_all reports a file system error instead of throwing, and an
        // exception leaving a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// A frame pair: the colour everywhere and the alpha grey.
void WritePair(const fs::path& base, int frame, int32_t w, int32_t h, Color colour, uint8_t alpha,
               int32_t alphaW = -1, int32_t alphaH = -1)
{
    // Frame numbers are padded to three digits: frame 7 of base T gives T007.bmp for the colour
    // and T007A.bmp for the alpha.
    char name[32];
    std::snprintf(name, sizeof name, "%03d", frame);
    fs::create_directories(base.parent_path());
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(platform::WriteBmpFile(Image(w, h, colour), base.string() + name + ".bmp"));
    // A negative alpha size stands for the image's own size; a test passes another one to make a
    // mismatched pair.
    ASSERT_TRUE(platform::WriteBmpFile(Image(alphaW < 0 ? w : alphaW, alphaH < 0 ? h : alphaH, RGB(alpha, alpha, alpha)),
                                       base.string() + name + "A.bmp"));
}

// The screen, a context over it at zoom 6 without scroll, and a map point for a pixel.
struct Screen {
    // Members are built in the order declared: dc needs image, and context needs both dc and
    // options, so they must stay in this order.
    Image image{120, 120, kGround};
    platform::DeviceContext dc{image};
    ZRMapViewOptions options;
    Win32GameAnimRefreshContext context{dc, 0, 0, options};
    // One pixel is 64 map units at this zoom, so At(50, 50) is map point (3200, 3200).
    static ZRPoint<int32_t> At(int32_t x, int32_t y) { return ZRPoint<int32_t>(x * 64, y * 64); }
};

class AlphaSequences : public ::testing::Test {
protected:
    TemporaryFolder folder;
    // The result is a file name prefix, not a folder: the frame number is appended straight to it.
    fs::path Base(const char* name) const { return folder.path / "Expl" / name; }
};

TEST_F(AlphaSequences, FramesRunToTheFirstPairThatCannotBeRead)
{
    // 12 whole pairs, then nothing.
    for (int n = 0; n < 12; ++n)
        WritePair(Base("Twelve"), n, 32, 32, RGB(200, 0, 0), 255);
    // Frame 005 lacks its alpha though 006 is there.
    for (int n = 0; n < 7; ++n)
        WritePair(Base("Gap"), n, 8, 8, RGB(200, 0, 0), 255);
    // Leaves 000 to 004 as whole pairs, hence 5 frames; the complete pair 006 is not reached.
    fs::remove(Base("Gap").string() + "005A.bmp");
    // Frame 003's alpha is smaller than its image: refused, the list ends.
    for (int n = 0; n < 5; ++n)
        WritePair(Base("Small"), n, 8, 8, RGB(200, 0, 0), 255, n == 3 ? 4 : 8, 8);

    struct Case {
        const char* name;
        int frames;
    };
    for (const Case& c : {Case{"Twelve", 12}, Case{"Gap", 5}, Case{"Small", 3}, Case{"Missing", 0}}) {
        Win32GameAnimAlphaSequence sequence(Base(c.name).string(), 32, 32, 16, 16);
        // The constructor reads nothing and GetFrameCount triggers the load, so the order of these
        // three checks matters. Even the missing set counts as loaded afterwards, with 0 frames.
        EXPECT_FALSE(sequence.IsLoaded());
        EXPECT_EQ(sequence.GetFrameCount(), c.frames) << c.name;
        EXPECT_TRUE(sequence.IsLoaded());
    }

    // Frames outside the series draw nothing.
    Win32GameAnimAlphaSequence twelve(Base("Twelve").string(), 32, 32, 16, 16);
    Screen screen;
    // 12 is the first number past the valid 0 to 11. One screen serves all three, since none may
    // change it.
    for (int frame : {12, -1, 100}) {
        twelve.Draw(frame, Screen::At(50, 50), screen.context);
        EXPECT_EQ(screen.image, Image(120, 120, kGround)) << frame;
    }
}

TEST_F(AlphaSequences, TheFilesAreReadOnceAtTheFirstUse)
{
    for (int n = 0; n < 3; ++n)
        WritePair(Base("Once"), n, 32, 32, RGB(0, 0, 250), 255);
    Win32GameAnimAlphaSequence sequence(Base("Once").string(), 32, 32, 16, 16);
    EXPECT_EQ(sequence.GetFrameCount(), 3);
    // With the files gone, a second read would find 0 frames.
    fs::remove_all(folder.path / "Expl");
    EXPECT_EQ(sequence.GetFrameCount(), 3);
    // Drawn from memory: the hot spot (16, 16) centres the frame on the point.
    Screen screen;
    sequence.Draw(2, Screen::At(50, 50), screen.context);
    // The frame's left and top edge is 50 - 16 = 34 and its last pixel 34 + 31 = 65, so 33 and 66
    // must still be ground.
    EXPECT_EQ(screen.image.GetColor(34, 34), RGB(0, 0, 250));
    EXPECT_EQ(screen.image.GetColor(65, 65), RGB(0, 0, 250));
    EXPECT_EQ(screen.image.GetColor(33, 34), kGround);
    EXPECT_EQ(screen.image.GetColor(66, 65), kGround);
    EXPECT_EQ(screen.image.GetColor(34, 66), kGround);
}

TEST_F(AlphaSequences, TwoThreadsAskingAtOnceLoadOnce)
{
    for (int n = 0; n < 12; ++n)
        WritePair(Base("Shared"), n, 32, 32, RGB(250, 250, 0), 200);
    // A sequence loads only once, so each round needs a new one to let the two threads meet at the
    // first use again.
    for (int round = 0; round < 4; ++round) {
        Win32GameAnimAlphaSequence sequence(Base("Shared").string(), 32, 32, 16, 16);
        int counted = -1;
        // The game thread asks a new bombardment's length while the interface draws.
        std::thread game([&] { counted = sequence.GetFrameCount(); });
        Screen screen;
        // Frame 11 is the last one, so it appears only if this thread sees the complete list; a
        // half-loaded one would leave the ground.
        sequence.Draw(11, Screen::At(50, 50), screen.context);
        // counted is written by the other thread and may be read only after the join.
        game.join();
        EXPECT_EQ(counted, 12);
        EXPECT_EQ(sequence.GetFrameCount(), 12);
        EXPECT_NE(screen.image.GetColor(50, 50), kGround);
    }
}

TEST_F(AlphaSequences, APixelIsBlendedByItsAlphaToTheExactValue)
{
    const Color colour = RGB(200, 100, 50);
    struct Case {
        uint8_t alpha;
        Color expected;
    };
    // weight = alpha below 128, alpha + 1 from 128: (image x w + screen x (256 - w)) / 256
    const Case cases[] = {
        {0, kGround},
        {255, colour},
        {128, RGB((200 * 129 + 40 * 127) / 256, (100 * 129 + 90 * 127) / 256, (50 * 129 + 40 * 127) / 256)},
        {64, RGB((200 * 64 + 40 * 192) / 256, (100 * 64 + 90 * 192) / 256, (50 * 64 + 40 * 192) / 256)},
    };
    // Pins the rounding: 25800 + 5080 = 30880, and 30880 / 256 is cut from 120.6 to 120.
    static_assert(RGB((200 * 129 + 40 * 127) / 256, 0, 0) == RGB(120, 0, 0));
    for (const Case& c : cases) {
        const fs::path base = Base(("Blend" + std::to_string(c.alpha)).c_str());
        WritePair(base, 0, 4, 4, colour, c.alpha);
        // Hot spot (0, 0) puts the frame's corner on the point, so it covers pixels 10 to 13 and
        // 14 stays ground.
        Win32GameAnimAlphaSequence sequence(base.string(), 4, 4, 0, 0);
        Screen screen;
        sequence.Draw(0, Screen::At(10, 10), screen.context);
        // The cast prints the alpha as a number; a uint8_t would be printed as a character.
        EXPECT_EQ(screen.image.GetColor(10, 10), c.expected) << int(c.alpha);
        EXPECT_EQ(screen.image.GetColor(13, 13), c.expected) << int(c.alpha);
        EXPECT_EQ(screen.image.GetColor(14, 13), kGround);
    }
}

TEST_F(AlphaSequences, ARelativeBasePathLiesBelowTheProgramFolderInAnyCase)
{
    WritePair(folder.path / "graphics" / "expl" / "test" / "T", 0, 8, 8, RGB(1, 2, 3), 255);
    WritePair(folder.path / "graphics" / "expl" / "test" / "T", 1, 8, 8, RGB(1, 2, 3), 255);
    // The folders on disk are lower case, while the base path below has capitals and backslashes.
    // The setting is shared by the whole program, so it is cleared again, but only after
    // GetFrameCount has loaded the frames.
    Win32ScenarioDocument::SetProgramFolder(folder.path.string());
    Win32GameAnimAlphaSequence sequence("Graphics\\Expl\\Test\\T", 8, 8, 4, 4);
    EXPECT_EQ(sequence.GetFrameCount(), 2);
    Win32ScenarioDocument::SetProgramFolder("");
    EXPECT_EQ(sequence.GetFrameFileName(7, false), "Graphics\\Expl\\Test\\T007.bmp");
    EXPECT_EQ(sequence.GetFrameFileName(7, true), "Graphics\\Expl\\Test\\T007A.bmp");
    // Three digits are a minimum width, so 1000 is written in full.
    EXPECT_EQ(sequence.GetFrameFileName(1000, false), "Graphics\\Expl\\Test\\T1000.bmp");
}

TEST(ExplosionFactory, TheFourteenSetsAndTheSmallSetForAnythingElse)
{
    struct Case {
        int kind, size;
        const char* base;
        int32_t side;
    };
    // The last three rows are the fallback, which replaces kind and size together: {-1, 1} gives
    // Sml1 at 32, not Sml2 at 24. Both bridge sizes share one base path.
    const Case cases[] = {
        {0, 0, "Graphics\\Expl\\Large\\Size1\\Lrg1", 32},    {0, 1, "Graphics\\Expl\\Large\\Size2\\Lrg2", 24},
        {1, 0, "Graphics\\Expl\\Medium\\Size1\\Med1", 32},   {1, 1, "Graphics\\Expl\\Medium\\Size2\\Med2", 24},
        {2, 0, "Graphics\\Expl\\Small\\Size1\\Sml1", 32},    {2, 1, "Graphics\\Expl\\Small\\Size2\\Sml2", 24},
        {3, 0, "Graphics\\Expl\\Pattern3\\Size1\\Pt31", 32}, {3, 1, "Graphics\\Expl\\Pattern3\\Size2\\Pt32", 24},
        {4, 0, "Graphics\\Expl\\Pattern5\\Size1\\Pt51", 32}, {4, 1, "Graphics\\Expl\\Pattern5\\Size2\\Pt52", 24},
        {5, 0, "Graphics\\Expl\\Pattern7\\Size1\\Pt71", 32}, {5, 1, "Graphics\\Expl\\Pattern7\\Size2\\Pt72", 24},
        {6, 0, "Graphics\\Expl\\Bridge\\Bdg", 50},           {6, 1, "Graphics\\Expl\\Bridge\\Bdg", 50},
        {7, 0, "Graphics\\Expl\\Small\\Size1\\Sml1", 32},    {2, 5, "Graphics\\Expl\\Small\\Size1\\Sml1", 32},
        {-1, 1, "Graphics\\Expl\\Small\\Size1\\Sml1", 32},
    };
    Win32GameAnimSequenceFactory factory;
    EXPECT_EQ(GameAnimSequenceFactory::GetInstance(), &factory);
    for (const Case& c : cases) {
        // The reference holds the only count, so each sequence is released at the end of its pass.
        GameAnimSequenceRef made(factory.CreateExplosion(c.kind, c.size));
        const auto* sequence = dynamic_cast<const Win32GameAnimAlphaSequence*>(made.Get());
        ASSERT_NE(sequence, nullptr);
        EXPECT_EQ(made->GetReferenceCount(), 1);
        EXPECT_EQ(sequence->GetBasePath(), c.base) << c.kind << " " << c.size;
        EXPECT_EQ(sequence->GetFrameWidth(), c.side);
        EXPECT_EQ(sequence->GetFrameHeight(), c.side);
        // The hot spot is the middle of the frame: 16 for 32, 12 for 24, 25 for 50.
        EXPECT_EQ(sequence->GetHotSpotX(), c.side / 2);
        EXPECT_EQ(sequence->GetHotSpotY(), c.side / 2);
        EXPECT_FALSE(sequence->IsLoaded());
    }
}

} // namespace
