// The ring of the map's reports: adding past twelve, stepping back and forth
// with its revivals, dismissals and level filter, the visible list, ageing,
// and the staggered lives after a step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/tools/selection/ToolViewReports.h"

namespace {

class ReportRing : public ::testing::Test {
protected:
    // The default level equals the default of Visible(), so a plain Add() gives a report that is
    // listed. The point, the null pointer and the colour play no part in these tests.
    void Add(const std::string& text, int32_t level = 3, int32_t life = ToolViewReports::kShowTime)
    {
        ring.Add(text, ZRPoint<int32_t>(0, 0), nullptr, 0xFFFFFF, life, level);
    }
    // The live reports' texts, oldest first, with the current one marked.
    std::vector<std::string> Visible(int32_t level = 3)
    {
        // The list's current member is a position within its indices, not a slot of the ring, so
        // it is compared with i. When no report is current, nothing gets the star.
        const ToolViewReports::List list = ring.ListVisible(level);
        std::vector<std::string> texts;
        for (size_t i = 0; i < list.indices.size(); ++i)
            texts.push_back(ring.At(list.indices[i]).text + (static_cast<int>(i) == list.current ? "*" : ""));
        return texts;
    }
    // GetCurrent() gives a ring slot, negative when there is none; the check keeps At() from being
    // called with -1.
    std::string Current() { return ring.GetCurrent() < 0 ? "-" : ring.At(ring.GetCurrent()).text; }
    // Sets the life to zero directly, without ageing. The text stays in its slot, which is what
    // lets a later step bring the report back.
    void RunOut(const std::string& text)
    {
        for (int i = 0; i < ToolViewReports::kCapacity; ++i)
            if (ring.At(i).text == text)
                ring.At(i).life = 0;
    }

    ToolViewReports ring;
};

TEST_F(ReportRing, TheThirteenthReportOverwritesTheFirstAndExpiringEmptiesTheRing)
{
    EXPECT_EQ(ring.GetNewest(), -1);
    EXPECT_FALSE(ring.Previous());
    EXPECT_FALSE(ring.Next());
    EXPECT_FALSE(ring.ShowCurrent());
    // Twelve slots: r1 to r12 fill 0 to 11, and r13 wraps round into slot 0. The oldest survivor
    // is then r2 in slot 1, so the list starts there and ends at slot 0.
    for (int i = 1; i <= 13; ++i)
        Add("r" + std::to_string(i));
    EXPECT_EQ(ring.GetNewest(), 0);
    EXPECT_EQ(ring.At(0).text, "r13");
    const std::vector<std::string> visible = Visible();
    ASSERT_EQ(visible.size(), 12u);
    EXPECT_EQ(visible.front(), "r2");
    EXPECT_EQ(visible.back(), "r13");

    // Returns true only if something was there to expire, hence false on the second call.
    EXPECT_TRUE(ring.ExpireAll());
    EXPECT_EQ(ring.GetNewest(), -1);
    EXPECT_TRUE(Visible().empty());
    EXPECT_FALSE(ring.ExpireAll());
    // A report of before the expiry is not brought back by a step.
    Add("after");
    RunOut("after");
    // The first step back revives "after", the newest report, which had run out. The second meets
    // an entry emptied by the expiry and must leave the current report alone.
    EXPECT_TRUE(ring.Previous());
    EXPECT_FALSE(ring.Previous());
    EXPECT_EQ(Visible(), (std::vector<std::string>{"after*"}));
}

TEST_F(ReportRing, PageUpChangesNothingWhileTheNewestIsLiveAndBringsItBackOnceItRanOut)
{
    Add("a");
    Add("b");
    Add("c");
    EXPECT_FALSE(ring.Previous()) << "no current report, the newest live";
    EXPECT_EQ(Current(), "-");

    RunOut("a");
    RunOut("b");
    RunOut("c");
    EXPECT_TRUE(Visible().empty());
    // With no current report, the first step back lands on the newest one that ran out, not on the
    // one before it.
    ASSERT_TRUE(ring.Previous());
    EXPECT_EQ(Visible(), (std::vector<std::string>{"c*"}));
    EXPECT_EQ(ring.At(ring.GetCurrent()).life, 15000);
    // Further back: each older report comes back for the next 15 seconds.
    ASSERT_TRUE(ring.Previous());
    // The star moves to b while c stays live: stepping back adds to the visible list and takes
    // nothing away.
    EXPECT_EQ(Visible(), (std::vector<std::string>{"b*", "c"}));
    ASSERT_TRUE(ring.Previous());
    EXPECT_EQ(Visible(), (std::vector<std::string>{"a*", "b", "c"}));
    EXPECT_FALSE(ring.Previous()) << "before the oldest lies an empty entry";
    EXPECT_EQ(Current(), "a");
}

TEST_F(ReportRing, PageDownAtTheNewestDismissesTheOldestThenTheNextThenTheNewest)
{
    Add("a");
    Add("b");
    Add("c");
    // Three steps walk a, b, c. From the fourth on, the current report is already the newest, so
    // each step removes the oldest live one instead: a, then b, then c itself, after which there
    // is nothing left to step to.
    ASSERT_TRUE(ring.Next());
    EXPECT_EQ(Current(), "a") << "the oldest live report first";
    ASSERT_TRUE(ring.Next());
    ASSERT_TRUE(ring.Next());
    EXPECT_EQ(Current(), "c");
    ASSERT_TRUE(ring.Next());
    EXPECT_EQ(Visible(), (std::vector<std::string>{"b", "c*"}));
    ASSERT_TRUE(ring.Next());
    EXPECT_EQ(Visible(), (std::vector<std::string>{"c*"}));
    ASSERT_TRUE(ring.Next());
    EXPECT_TRUE(Visible().empty());
    EXPECT_EQ(Current(), "-");
    EXPECT_FALSE(ring.Next());
}

TEST_F(ReportRing, ReportsAboveTheFilterAreSkippedAndLeftOutOfTheList)
{
    // A level passes when it is not above the filter: 1 and 0 are kept here, 3 is hidden.
    ring.SetFilterLevel(1);
    Add("low a", 1);
    Add("high", 3);
    Add("low b", 0);
    EXPECT_EQ(Visible(1), (std::vector<std::string>{"low a", "low b"}));
    ASSERT_TRUE(ring.Next());
    EXPECT_EQ(Current(), "low a");
    ASSERT_TRUE(ring.Next());
    EXPECT_EQ(Current(), "low b") << "the report above the filter is stepped over";
    ASSERT_TRUE(ring.Previous());
    EXPECT_EQ(Current(), "low a");

    // The newest alone above the filter: the jump to it falls back to an
    // older one, and with none the current report stays as it was.
    Add("high newest", 3);
    // Both reports of level 3 are passed over on the way back from the newest, so the jump ends at
    // "low b".
    ASSERT_TRUE(ring.ShowCurrent());
    EXPECT_EQ(Current(), "low b");
    ToolViewReports lone;
    lone.SetFilterLevel(0);
    lone.Add("only", ZRPoint<int32_t>(0, 0), nullptr, 0, 15000, 2);
    EXPECT_FALSE(lone.ShowCurrent());
    EXPECT_EQ(lone.GetCurrent(), -1);
}

TEST_F(ReportRing, AfterAStepTheLiveReportsRunOutOneAndAHalfSecondsApartOldestFirst)
{
    Add("a");
    Add("b");
    Add("c");
    ring.At(0).life = 300;  // nearly gone: the step gives it a new life
    ASSERT_TRUE(ring.Next());
    EXPECT_EQ(ring.At(0).life, 15000);
    // Each younger report gets 1500 more than the one before: 15000, 15000 + 1500 = 16500, 15000 +
    // 2 * 1500 = 18000. The 300 left to the first is replaced, not added to.
    EXPECT_EQ(ring.At(1).life, 16500);
    EXPECT_EQ(ring.At(2).life, 18000);

    std::vector<std::string> gone;
    for (int32_t elapsed = 0; elapsed < 18000; elapsed += 500) {
        // The list is taken afresh each round but stays fixed within it, so positions remain valid
        // when a report runs out halfway through. AgeListed() returns true in the round where the
        // life reaches zero; elapsed + 500 is the time at the end of that round.
        const ToolViewReports::List list = ring.ListVisible(3);
        for (int position = 0; position < static_cast<int>(list.indices.size()); ++position)
            if (ring.AgeListed(list, position, 500))
                gone.push_back(ring.At(list.indices[position]).text + "@" + std::to_string(elapsed + 500));
    }
    EXPECT_EQ(gone, (std::vector<std::string>{"a@15000", "b@16500", "c@18000"}));
    EXPECT_EQ(Current(), "-") << "the current report that ran out was dropped";

    ToolViewReport report;
    report.life = 100;
    // 100 - 99 leaves 1, so the report is still live; the next call uses that up and returns true
    // just this once.
    EXPECT_FALSE(report.Age(99));
    EXPECT_TRUE(report.Age(1));
    EXPECT_FALSE(report.Age(1)) << "a report that has run out does not run out again";
}

} // namespace
