#include "KSWindowTestSupport.h"

#include "ksui/frame/KSSavedWindowParams.h"

#include "platform/debug_output.h"
#include "platform/dialog_host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace kstest;
namespace styles = platform::styles;

namespace {

KSSavedWindowParams Layout(std::int32_t w, std::int32_t h, std::vector<KSSavedRect> rects, const char* face = "Arial")
{
    KSSavedWindowParams p;
    p.width = w;
    p.height = h;
    p.font.height = -11;
    p.font.weight = 400;
    p.font.faceName = face;
    p.childRects = std::move(rects);
    return p;
}

std::vector<std::uint8_t> Bytes(const KSSavedWindowParamSet& set)
{
    std::FILE* f = std::tmpfile();
    EXPECT_TRUE(set.Save(f));
    std::vector<std::uint8_t> out(static_cast<std::size_t>(std::ftell(f)));
    std::rewind(f);
    EXPECT_EQ(std::fread(out.data(), 1, out.size(), f), out.size());
    std::fclose(f);
    return out;
}

// Loads the bytes into the set; the debug output it wrote comes back in `said`.
bool LoadBytes(KSSavedWindowParamSet& set, const std::vector<std::uint8_t>& bytes, std::string* said = nullptr)
{
    std::FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    std::string out;
    auto old = platform::SetDebugSink([&](const std::string& s) { out += s; });
    bool ok = set.Load(f);
    platform::SetDebugSink(old);
    std::fclose(f);
    if (said)
        *said = out;
    return ok;
}

void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

class SetWithOne : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto layout = Layout(400, 300, {{10, 10, 100, 30}, {10, 40, 100, 60}});
        std::FILE* f = std::tmpfile();
        std::vector<std::uint8_t> id{105, 0, 0, 0};
        std::fwrite(id.data(), 1, 4, f);
        layout.SaveParams(f);
        std::fwrite("\xFE\xFF\xFF\xFF", 1, 4, f);
        std::rewind(f);
        set.Clear();
        ASSERT_TRUE(set.Load(f));
        std::fclose(f);
    }
    KSSavedWindowParamSet set;
};

} // namespace

TEST(KSSavedWindowParamSet, StartsEmpty)
{
    KSSavedWindowParamSet set;
    EXPECT_EQ(set.GetCount(), 0u);
    EXPECT_EQ(set.Find(1991), nullptr);
    set.Create();
    EXPECT_EQ(set.GetCount(), 0u);
    EXPECT_EQ(Bytes(set), (std::vector<std::uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST_F(SetWithOne, OneLayoutIs124BytesAndReadsBackEqual)
{
    std::vector<std::uint8_t> bytes = Bytes(set);
    ASSERT_EQ(bytes.size(), 124u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 12),
              (std::vector<std::uint8_t>{105, 0, 0, 0, 0x90, 1, 0, 0, 0x2C, 1, 0, 0}));
    EXPECT_EQ(std::string(bytes.begin() + 40, bytes.begin() + 46), std::string("Arial\0", 6));
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 20, bytes.end()),
              (std::vector<std::uint8_t>{0x38, 0xFF, 0xFF, 0xFF, 0x38, 0xFF, 0xFF, 0xFF, 0x38, 0xFF, 0xFF, 0xFF, 0x38,
                                         0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}));
    KSSavedWindowParamSet again;
    ASSERT_TRUE(LoadBytes(again, bytes));
    const KSSavedWindowParams* p = again.Find(105);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width, 400);
    EXPECT_EQ(p->height, 300);
    EXPECT_EQ(p->font.faceName, "Arial");
    EXPECT_EQ(p->font.height, -11);
    ASSERT_EQ(p->childRects.size(), 2u);
    EXPECT_EQ(p->childRects[1].bottom, 60);
    EXPECT_EQ(Bytes(again), bytes);
    // through a path as well
    std::string path = (std::filesystem::temp_directory_path() / "ksui-layout-test.wnd").string();
    ASSERT_TRUE(set.Save(path));
    KSSavedWindowParamSet fromPath;
    EXPECT_TRUE(fromPath.Load(path));
    EXPECT_EQ(Bytes(fromPath), bytes);
    std::filesystem::remove(path);
    EXPECT_FALSE(fromPath.Load(path));
}

TEST_F(SetWithOne, TruncatedAndDamagedFilesFailKeepingWhatCameBefore)
{
    std::vector<std::uint8_t> good = Bytes(set);
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* said;
    };
    std::vector<Case> cases = {
        {"no end marker", [](auto& b) { b.resize(b.size() - 4); }, "end marker is missing at byte 240"},
        {"no end rectangle", [](auto& b) { b.resize(b.size() - 20); }, "has no end"},
        {"short font", [](auto& b) { b.resize(40); }, "font is cut short"},
        {"negative width", [](auto& b) { Put32(b, 4, -400); }, "outside 1 to 16384"},
        {"a million high", [](auto& b) { Put32(b, 8, 1000000); }, "outside 1 to 16384"},
        {"zero wide", [](auto& b) { Put32(b, 4, 0); }, "outside 1 to 16384"},
        {"a child beyond any window", [](auto& b) { Put32(b, 72 + 8, 0x7FFFFFFF); }, "outside -32768 to 32768"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes(good);
        // a good record of id 104 goes first and stays
        std::vector<std::uint8_t> first(good.begin(), good.end() - 4);
        first[0] = 104;
        c.damage(bytes);
        bytes.insert(bytes.begin(), first.begin(), first.end());
        KSSavedWindowParamSet loaded;
        std::string said;
        EXPECT_FALSE(LoadBytes(loaded, bytes, &said)) << c.what;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
        EXPECT_NE(loaded.Find(104), nullptr) << c.what;
        if (c.said[0] != 'e') {
            EXPECT_EQ(loaded.Find(105), nullptr) << c.what;
            EXPECT_EQ(said.rfind("layout file: damaged record for window 105 at byte 120: ", 0), 0u) << said;
        }
    }
    KSSavedWindowParamSet none;
    EXPECT_FALSE(LoadBytes(none, {}));
    EXPECT_FALSE(none.Load(std::string("/nonexistent/HD.wnd")));
}

TEST_F(SetWithOne, AFaceNameWithoutTerminatorIsReadToItsThirtyTwoBytes)
{
    std::vector<std::uint8_t> bytes = Bytes(set);
    for (int i = 0; i < 32; ++i)
        bytes[40 + i] = 'A' + (i % 26);
    KSSavedWindowParamSet loaded;
    ASSERT_TRUE(LoadBytes(loaded, bytes));
    EXPECT_EQ(loaded.Find(105)->font.faceName.size(), 32u);
    EXPECT_EQ(loaded.Find(105)->childRects.size(), 2u);
}

TEST_F(SetWithOne, TheLaterOfTwoRecordsWithOneIdWins)
{
    std::vector<std::uint8_t> bytes = Bytes(set);
    std::vector<std::uint8_t> twice(bytes.begin(), bytes.end() - 4);
    Put32(bytes, 4, 500);
    twice.insert(twice.end(), bytes.begin(), bytes.end());
    KSSavedWindowParamSet loaded;
    ASSERT_TRUE(LoadBytes(loaded, twice));
    EXPECT_EQ(loaded.GetCount(), 1u);
    EXPECT_EQ(loaded.Find(105)->width, 500);
    // and Load does not clear what the set held
    ASSERT_TRUE(LoadBytes(loaded, {0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(loaded.GetCount(), 1u);
}

class LayoutOnWindows : public Desk {
protected:
    void SetUp() override
    {
        Desk::SetUp();
        platform::DialogTemplate& t = templates.Add(4201, styles::WS_POPUP, "Layout", {0, 0, 100, 60});
        t.items.push_back(Item("STATIC", "one", 10, {2, 2, 40, 10}));
        t.items.push_back(Item("BUTTON", "two", 11, {2, 20, 40, 30}));
        platform::MoveWindow(frame, {100, 100, 500, 400}, false);
    }
    TestTemplates templates;
};

TEST_F(LayoutOnWindows, ExtraRectanglesAreIgnoredAndTheWindowCentredOnItsOwner)
{
    platform::Dialog dialog;
    ASSERT_TRUE(dialog.CreateFromTemplate(4201, &frame));
    KSSavedWindowParams p = Layout(200, 100, {{5, 5, 50, 25}, {5, 30, 50, 50}, {5, 60, 50, 80}});
    p.SetParamsToWindow(dialog);
    EXPECT_EQ(platform::GetWindowRect(dialog), (platform::Rect{200, 200, 400, 300}));
    platform::Window* first = dialog.FirstChild();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Text(), "one");
    EXPECT_EQ(first->Placement(), (platform::Rect{5, 5, 50, 25}));
    EXPECT_EQ(first->NextSibling()->Placement(), (platform::Rect{5, 30, 50, 50}));
    EXPECT_EQ(first->NextSibling()->NextSibling(), nullptr);
    auto font = platform::SendMessage(first->Handle(), platform::msg::GetFont);
    EXPECT_EQ(reinterpret_cast<const platform::LogFont*>(font)->faceName, "Arial");
    // and what the window holds comes back as its layout
    KSSavedWindowParams read;
    read.GetParamsFromWindow(dialog);
    EXPECT_EQ(read.width, 200);
    EXPECT_EQ(read.font.faceName, "Arial");
    EXPECT_EQ(read.font.height, -11);
    ASSERT_EQ(read.childRects.size(), 2u);
    EXPECT_EQ(read.childRects[1].top, 30);
}

TEST_F(LayoutOnWindows, ADialogOfAMinimisedOwnerIsCentredOnTheScreen)
{
    platform::ShowWindow(frame, platform::ShowState::Minimized);
    platform::Dialog dialog;
    ASSERT_TRUE(dialog.CreateFromTemplate(4201, &frame));
    Layout(200, 100, {}).SetParamsToWindow(dialog);
    platform::Size screen = platform::GetScreenSize();
    EXPECT_EQ(platform::GetWindowRect(dialog),
              (platform::Rect{(screen.cx - 200) / 2, (screen.cy - 100) / 2, (screen.cx + 200) / 2, (screen.cy + 100) / 2}));
    // a set applies only the layouts it holds
    KSSavedWindowParamSet set;
    EXPECT_FALSE(set.LoadParamsForWindow(4201, dialog));
}

TEST_F(LayoutOnWindows, LayoutsWithEqualFontsShareOneFont)
{
    platform::Dialog one, two;
    ASSERT_TRUE(one.CreateFromTemplate(4201, &frame));
    ASSERT_TRUE(two.CreateFromTemplate(4201, &frame));
    std::size_t before = KSSavedWindowParams::GetCachedFontCount();
    Layout(200, 100, {}, "Shared Face").SetParamsToWindow(one);
    KSSavedWindowParams other = Layout(300, 120, {{0, 0, 1, 1}}, "Shared Face");
    other.font.faceName += std::string("\0junk", 5); // bytes after the terminator mean nothing
    other.SetParamsToWindow(two);
    EXPECT_EQ(KSSavedWindowParams::GetCachedFontCount(), before + 1);
    EXPECT_EQ(platform::SendMessage(one.Handle(), platform::msg::GetFont),
              platform::SendMessage(two.Handle(), platform::msg::GetFont));
}
