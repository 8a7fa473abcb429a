/*
 * The tests drive the map view options through a subclass that counts change notifications, and
 * through two static hooks that copy the icon settings to a stand-alone record of the document. A
 * setter is expected to store its value, call the hook if it concerns icons, and notify once. The
 * hooks are process-wide, so the fixture installs them before a test and clears them after it. The
 * profile fixture builds on that one and adds a temporary file for the store and load round trip.
 */
#include "foundation/base/ZRMapViewOptions.h"
#include "platform/Profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

class CountingView : public ZRMapViewOptions {
public:
    void OptionsChanged() override { ++changes; }
    int changes = 0;
};

// The hook lambdas capture nothing, so they report through these globals. SetUp resets them
// because they outlive a single test.
bool g_docMilitary = false;
int32_t g_docSymbolType = -1;
int g_docCalls = 0;

class DocumentHooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_docMilitary = false;
        g_docSymbolType = -1;
        g_docCalls = 0;
        ZRMapViewOptions::SetDocumentHooks([](bool v) { g_docMilitary = v; ++g_docCalls; },
                                           [](int32_t t) { g_docSymbolType = t; ++g_docCalls; });
    }
    // The hooks are static: left installed, they would still fire in later tests, and
    // WithoutDocumentHooksNothingIsCopied depends on their absence.
    void TearDown() override { ZRMapViewOptions::SetDocumentHooks(nullptr, nullptr); }
};

} // namespace

TEST(ZRMapViewOptions, StartValues)
{
    const ZRMapViewOptions o;
    EXPECT_EQ(o.GetScaleStep(), 6);
    EXPECT_FALSE(o.GetGrid());
    EXPECT_TRUE(o.GetTasks());
    EXPECT_TRUE(o.GetObjectives());
    EXPECT_TRUE(o.GetUnits());
    EXPECT_EQ(o.GetIconSizeChoice(), 0);
    EXPECT_EQ(o.GetUnitFilter(), 0);
    EXPECT_EQ(o.GetEnemyDisplay(), 3);
    EXPECT_EQ(o.GetLinkDisplay(), 0);
    EXPECT_EQ(o.GetRangeDisplay(), 4);
    EXPECT_TRUE(o.GetSelectionFlag());
    EXPECT_FALSE(o.GetAlternateMarking());
    EXPECT_TRUE(o.GetMilitarySymbols());
    EXPECT_EQ(o.GetSymbolType(), 3);
    EXPECT_TRUE(o.GetEliminatedUnits());
    EXPECT_EQ(o.GetPerspective(), 0);
    EXPECT_EQ(o.GetReservedValue(), 1);
    const bool reserved[] = {false, false, false, false, true, true, false};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(o.GetReservedFlag(i), reserved[i]) << i;
}

TEST(ZRMapViewOptions, CyclesWrapBothWays)
{
    // Pairs a step method with the getter that shows its effect, so one loop can check both
    // directions of the three cycles.
    struct Case {
        void (ZRMapViewOptions::*step)();
        int32_t (ZRMapViewOptions::*get)() const;
        std::vector<int32_t> values; // after each step from the start value
    };
    const Case cases[] = {
        {&ZRMapViewOptions::PreviousEnemyDisplay, &ZRMapViewOptions::GetEnemyDisplay, {2, 1, 0, 3, 2}},
        {&ZRMapViewOptions::NextEnemyDisplay, &ZRMapViewOptions::GetEnemyDisplay, {0, 1, 2, 3, 0}},
        {&ZRMapViewOptions::PreviousLinkDisplay, &ZRMapViewOptions::GetLinkDisplay, {2, 1, 0, 2}},
        {&ZRMapViewOptions::NextLinkDisplay, &ZRMapViewOptions::GetLinkDisplay, {1, 2, 0, 1}},
        {&ZRMapViewOptions::NextRangeDisplay, &ZRMapViewOptions::GetRangeDisplay, {0, 1, 2, 3, 4, 0}},
        {&ZRMapViewOptions::PreviousRangeDisplay, &ZRMapViewOptions::GetRangeDisplay, {3, 2, 1, 0, 4}},
    };
    for (const Case& c : cases) {
        // A fresh view per case makes the lists start from the defaults 3, 0 and 4. Enemy display
        // has values 0 to 3, so Next goes from 3 to 0 and Previous from 0 to 3; link display wraps
        // after 2 and range display after 4.
        CountingView v;
        int n = 0;
        for (int32_t expected : c.values) {
            (v.*c.step)();
            EXPECT_EQ((v.*c.get)(), expected);
            EXPECT_EQ(v.changes, ++n);
        }
    }
}

TEST_F(DocumentHooks, EverySetterCallsTheChangeOnceEvenWithoutAChange)
{
    CountingView v;
    int n = 0;
    // The expected count runs on across calls, so a setter that notified twice or not at all fails
    // here at its own call.
    auto once = [&](auto&& set) {
        set();
        EXPECT_EQ(v.changes, ++n);
    };
    once([&] { v.SetScaleStep(3); });
    once([&] { v.SetScaleStep(3); });
    once([&] { v.SetGrid(true); });
    once([&] { v.SetGrid(true); });
    once([&] { v.SetTasks(false); });
    once([&] { v.SetObjectives(false); });
    once([&] { v.SetUnits(false); });
    once([&] { v.SetEliminatedUnits(false); });
    once([&] { v.SetAlternateMarking(true); });
    once([&] { v.SetIconSizeChoice(1); });
    once([&] { v.SetSelectionFlag(false); });
    once([&] { v.SetUnitFilter(14); });
    once([&] { v.SetPerspective(2); });
    // 3 is already the start value, so this is another set without a change that must still
    // notify.
    once([&] { v.SetSymbolType(3); });
    once([&] { v.ToggleMilitarySymbols(); });
    once([&] { v.ApplyMilitarySymbols(); });
    EXPECT_EQ(v.GetScaleStep(), 3);
    EXPECT_TRUE(v.GetGrid());
    EXPECT_FALSE(v.GetTasks());
    EXPECT_FALSE(v.GetObjectives());
    EXPECT_FALSE(v.GetUnits());
    EXPECT_FALSE(v.GetEliminatedUnits());
    EXPECT_TRUE(v.GetAlternateMarking());
    EXPECT_EQ(v.GetIconSizeChoice(), 1);
    EXPECT_FALSE(v.GetSelectionFlag());
    EXPECT_EQ(v.GetUnitFilter(), 14);
    EXPECT_EQ(v.GetPerspective(), 2);
}

TEST_F(DocumentHooks, IconSettingsAreCopiedToTheDocument)
{
    CountingView v;
    v.ToggleMilitarySymbols();
    EXPECT_FALSE(v.GetMilitarySymbols());
    // SetUp already left this false, so the value alone would not show that the hook ran; the call
    // count of 1 does.
    EXPECT_FALSE(g_docMilitary);
    EXPECT_EQ(g_docCalls, 1);
    v.ToggleMilitarySymbols();
    EXPECT_TRUE(g_docMilitary);
    // Cleared by hand so that the copy made by ApplyMilitarySymbols is visible: the option itself
    // is still true.
    g_docMilitary = false;
    v.ApplyMilitarySymbols(); // copies without changing
    EXPECT_TRUE(g_docMilitary);
    EXPECT_TRUE(v.GetMilitarySymbols());
    v.SetSymbolType(9);
    EXPECT_EQ(g_docSymbolType, 9);
    EXPECT_EQ(v.GetSymbolType(), 9);
    // Two toggles, one apply and one symbol type make four hook calls.
    EXPECT_EQ(g_docCalls, 4);
    // Other setters leave the document alone.
    v.SetGrid(true);
    v.SetPerspective(1);
    EXPECT_EQ(g_docCalls, 4);
}

TEST(ZRMapViewOptions, WithoutDocumentHooksNothingIsCopied)
{
    CountingView v;
    v.ToggleMilitarySymbols();
    v.SetSymbolType(2);
    EXPECT_EQ(v.changes, 2);
    EXPECT_EQ(v.GetSymbolType(), 2);
}

TEST(ZRMapViewOptions, Labels)
{
    // The key at the front of a label is part of its text and does not follow from the index:
    // index 0 shows 1, while index 4 shows 4. Indexes past the end or below zero give null, so
    // callers must test the result before using it as a string.
    EXPECT_STREQ(ZRMapViewOptions::GetUnitFilterLabel(0), "1 - All units");
    EXPECT_STREQ(ZRMapViewOptions::GetUnitFilterLabel(4), "4 - Bases");
    EXPECT_STREQ(ZRMapViewOptions::GetUnitFilterLabel(14), "\\ - Recent logs");
    EXPECT_EQ(ZRMapViewOptions::GetUnitFilterLabel(15), nullptr);
    EXPECT_STREQ(ZRMapViewOptions::GetEnemyDisplayLabel(3), "All");
    EXPECT_STREQ(ZRMapViewOptions::GetLinkDisplayLabel(1), "Sup");
    EXPECT_STREQ(ZRMapViewOptions::GetRangeDisplayLabel(3), "Bombard");
    EXPECT_STREQ(ZRMapViewOptions::GetSymbolTypeLabel(13), "F7 - Supply Line");
    EXPECT_STREQ(ZRMapViewOptions::GetSymbolTypeLabel(5), "F5 - Facing");
    EXPECT_EQ(ZRMapViewOptions::GetSymbolTypeLabel(-1), nullptr);
}

class ViewOptionsProfile : public DocumentHooks {
protected:
    void SetUp() override
    {
        DocumentHooks::SetUp();
        // Process id and test name keep the file apart from those of other tests and of test runs
        // going on at the same time.
        m_path = (std::filesystem::temp_directory_path()
                  / ("halberd-view-options-" + std::to_string(::getpid()) + "-"
                     + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini"))
                     .string();
        // Removing a file that does not exist is no error for std::filesystem, so this also works
        // on a clean start.
        std::filesystem::remove(m_path);
    }
    void TearDown() override
    {
        std::filesystem::remove(m_path);
        std::filesystem::remove(m_path + ".lock");
        DocumentHooks::TearDown();
    }
    std::string m_path;
};

TEST_F(ViewOptionsProfile, StoredOptionsComeBack)
{
    platform::Profile profile(m_path);
    CountingView a;
    a.ToggleMilitarySymbols();
    a.SetGrid(true);
    a.SetSymbolType(11);
    ASSERT_TRUE(a.StoreInProfile(profile));
    // The fallback of -1 differs from the stored values, so a key that was not written cannot pass
    // as 0.
    EXPECT_EQ(profile.GetInt("View Options", "Military Symbols", -1), 0);
    EXPECT_EQ(profile.GetInt("View Options", "Grid", -1), 1);
    EXPECT_EQ(profile.GetInt("View Options", "Symbol Type", -1), 11);

    // Storing view a also went through the hooks; zeroing the counter leaves just the calls caused
    // by loading b.
    g_docCalls = 0;
    CountingView b;
    b.LoadFromProfile(profile);
    EXPECT_FALSE(b.GetMilitarySymbols());
    EXPECT_TRUE(b.GetGrid());
    EXPECT_EQ(b.GetSymbolType(), 11);
    EXPECT_EQ(b.changes, 3); // toggle, grid, symbol type
    EXPECT_FALSE(g_docMilitary);
    EXPECT_EQ(g_docSymbolType, 11);
    // The toggle and the symbol type reach the document, the grid does not.
    EXPECT_EQ(g_docCalls, 2);

    // An equal military-symbols value is not applied again.
    CountingView c;
    c.ToggleMilitarySymbols();
    // The toggle above has already counted once. From zero, the load adds one for the grid and one
    // for the symbol type, as those two are applied even when equal.
    c.changes = 0;
    c.LoadFromProfile(profile);
    EXPECT_FALSE(c.GetMilitarySymbols());
    EXPECT_EQ(c.changes, 2);
}

TEST_F(ViewOptionsProfile, AbsentOrOutOfRangeValuesLeaveThePresentOptions)
{
    platform::Profile profile(m_path);
    CountingView v;
    v.LoadFromProfile(profile);
    EXPECT_EQ(v.changes, 0);
    // The three values lie just outside or well outside what is accepted: the two switches take 0
    // or 1, and symbol types end at 13.
    ASSERT_TRUE(profile.WriteInt("View Options", "Military Symbols", 5));
    ASSERT_TRUE(profile.WriteInt("View Options", "Grid", -1));
    ASSERT_TRUE(profile.WriteInt("View Options", "Symbol Type", 14));
    v.LoadFromProfile(profile);
    EXPECT_EQ(v.changes, 0);
    EXPECT_TRUE(v.GetMilitarySymbols());
    EXPECT_FALSE(v.GetGrid());
    EXPECT_EQ(v.GetSymbolType(), 3);
    ASSERT_TRUE(profile.WriteInt("View Options", "Symbol Type", 0));
    v.LoadFromProfile(profile);
    EXPECT_EQ(v.GetSymbolType(), 0);
    // The bad switch values are still in the profile and are skipped again, so the single
    // notification comes from the symbol type. Its 0 is the lowest valid value and must not be
    // taken for an absent one.
    EXPECT_EQ(v.changes, 1);
}
