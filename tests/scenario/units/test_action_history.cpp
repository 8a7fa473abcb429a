/*
 * Checks a unit's two records of its doings: a ring of 39 past actions, and a table of when its
 * procedures were last actioned, from which it tells when they are due again. The first tests feed
 * both records of one bare unit with chosen times and read back slots, iteration order and due
 * answers. The later tests turn to the stored forms, written at a range of versions or built by
 * hand, and load them into a fresh unit, where slots that the stream does not cover stay at zero.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UnitsFixture.h"
#include "scenario/units/ScenCommander.h"
#include "scenario/units/UnitActionHistory.h"
#include "support/PodArchiveSupport.h"

namespace {

using unitstest::UnitsTest;

class ActionHistoryTest : public UnitsTest {
protected:
    void SetUp() override
    {
        UnitsTest::SetUp();
        // The due times tested below, 900 minutes for the full cycle, rest on this being a
        // division HQ without a commander.
        unit = MakeBare(estab.alliedDivisionHQ);
        history = unit->GetActionHistory();
        times = unit->GetSOPTimes();
        scenario->SetCurrentTime(ZRDateTime(10000));
    }

    // Walks from Begin to End, oldest action first, so a wrapped ring comes out in the order
    // recorded and not in slot order.
    std::vector<int32_t> Codes() const
    {
        std::vector<int32_t> codes;
        for (UnitActionHistory::Iterator it = history->Begin(); it != history->End(); ++it)
            codes.push_back(it->GetActionCode());
        return codes;
    }

    ScenRealForce* unit = nullptr;
    UnitActionHistory* history = nullptr;
    SOPLastActionedTimes* times = nullptr;
};

TEST_F(ActionHistoryTest, TheRingKeepsTheLast39InOrder)
{
    EXPECT_TRUE(history->IsEmpty());
    EXPECT_EQ(history->GetStartIndex(), -1);
    EXPECT_EQ(history->Begin(), history->End());
    history->AddAction(ZRDateTime(1), 1);
    EXPECT_EQ(history->GetStartIndex(), 0);
    EXPECT_EQ(history->GetCount(), 1);
    // Codes 0..11 and 19..38 are always recorded: 40 actions of cycling codes.
    std::vector<int32_t> recorded = {1};
    // With the action above this makes 40 for 39 slots: the last one, i = 39 at time 40, lands in
    // slot 0 over the oldest, and the start moves on to slot 1.
    for (int i = 1; i < 40; ++i) {
        const int32_t code = i % 12;
        history->AddAction(ZRDateTime(1 + i), code);
        recorded.push_back(code);
    }
    EXPECT_EQ(history->GetCount(), 39);
    EXPECT_EQ(history->GetStartIndex(), 1);
    const std::vector<int32_t> codes = Codes();
    ASSERT_EQ(codes.size(), 39u);
    EXPECT_EQ(codes, std::vector<int32_t>(recorded.begin() + 1, recorded.end()));
    EXPECT_EQ(history->GetEntry(0).GetTime(), ZRDateTime(40));
}

// Code 14 is recorded at 500, refused at 515 with exactly 15 minutes gone, and taken at 516: the
// wait must be exceeded, not just reached.
TEST_F(ActionHistoryTest, QuarterHourCodesWaitUntilStale)
{
    scenario->SetCurrentTime(ZRDateTime(500));
    history->AddAction(ZRDateTime(500), 14);
    EXPECT_EQ(history->GetCount(), 1);
    scenario->SetCurrentTime(ZRDateTime(515));
    history->AddAction(ZRDateTime(515), 14);
    EXPECT_EQ(history->GetCount(), 1);
    // Another code of the set has never been recorded: at once.
    history->AddAction(ZRDateTime(515), 15);
    EXPECT_EQ(history->GetCount(), 2);
    scenario->SetCurrentTime(ZRDateTime(516));
    history->AddAction(ZRDateTime(516), 14);
    EXPECT_EQ(history->GetCount(), 3);
    // Code 17 is not held back: three in the same minute raise the count from 3 to 6.
    for (int i = 0; i < 3; ++i)
        history->AddAction(ZRDateTime(516), 17);
    EXPECT_EQ(history->GetCount(), 6);
    EXPECT_FALSE(history->IsCodeStale(history->Begin(), history->End(), 17));
    EXPECT_TRUE(history->IsCodeStale(history->Begin(), history->End(), 16));
}

TEST_F(ActionHistoryTest, ProceduresRecordTheirActions)
{
    struct Case {
        int procedure;
        int32_t code;
    };
    // Numbers 27 and -1 lie outside the table and give code 0, as some valid procedures do, so a 0
    // does not tell whether the number was valid.
    for (const Case& c : {Case{0, 0}, Case{2, 1}, Case{7, 8}, Case{10, 25}, Case{13, 0}, Case{14, 0}, Case{15, 0},
                          Case{16, 2}, Case{24, 36}, Case{26, 38}, Case{27, 0}, Case{-1, 0}})
        EXPECT_EQ(UnitActionHistory::GetProcedureActionCode(c.procedure), c.code) << c.procedure;
    history->RecordActivity(ZRDateTime(3), 22);
    EXPECT_EQ(history->GetEntry(0).GetActionCode(), 33);
    // The middle argument is the position, between the bounds 0 and 38: the last slot wraps to 0,
    // slot 5 moves to 6.
    EXPECT_EQ(AdvanceRingIndex(0, 38, 38), 0);
    EXPECT_EQ(AdvanceRingIndex(0, 5, 38), 6);
}

TEST_F(ActionHistoryTest, ProceduresAreDueByLevelAndCycle)
{
    // A Division without a commander: 720 x 1.25 = 900 minutes; level 13 takes 0.33
    // of it (297), level 14 0.67 (602), level 15 all of it.
    times->ResetAll();
    for (int procedure = 0; procedure < SOPLastActionedTimes::kProcedureCount; ++procedure)
        EXPECT_TRUE(times->IsDue(procedure, ZRDateTime(10000), false)) << procedure;

    const ZRDateTime t(10000);
    // Actioning a level 15 procedure holds back the procedures of its own level and of lower ones,
    // for the share of the cycle that belongs to their level.
    times->SetActioned(15, t, ZRDuration(0));
    struct Case {
        int procedure;
        int notDueUntil;
    };
    // notDueUntil is the last minute still waiting: procedure 3 waits at 297 and is due at 298.
    for (const Case& c : {Case{3, 297}, Case{1, 602}, Case{0, 900}, Case{15, 900}}) {
        EXPECT_FALSE(times->IsDue(c.procedure, t + ZRDuration(c.notDueUntil), false)) << c.procedure;
        EXPECT_TRUE(times->IsDue(c.procedure, t + ZRDuration(c.notDueUntil + 1), false)) << c.procedure;
        // The own-cycle test looks at the procedure's own time, never set but for 15.
        EXPECT_EQ(times->IsDue(c.procedure, t, true), c.procedure != 15) << c.procedure;
    }
    times->ResetAll();
    // This holds back procedures 3 and 1 but not procedure 0 of level 15: action at a lower level
    // does not stand in for a higher one.
    times->SetActioned(14, t, ZRDuration(0));
    EXPECT_FALSE(times->IsDue(3, t + ZRDuration(10), false));
    EXPECT_FALSE(times->IsDue(1, t + ZRDuration(10), false));
    EXPECT_TRUE(times->IsDue(0, t + ZRDuration(10), false));

    // The stored interval lengthens the cycle; procedure 24's cycle stops at 240.
    times->SetActioned(3, t, ZRDuration(50));
    // 297 + 50 = 347 is the last waiting minute. The hold from procedure 14 ended after 297, so
    // the longer wait comes from procedure 3's own time and interval.
    EXPECT_FALSE(times->IsDue(3, t + ZRDuration(347), false));
    EXPECT_TRUE(times->IsDue(3, t + ZRDuration(348), false));
    times->SetActioned(24, t, ZRDuration(0));
    EXPECT_TRUE(times->IsDue(24, t + ZRDuration(241), false));
    // By its own cycle procedure 24 waits 240 + 720 = 960 minutes, four times the 240 of the test
    // above.
    EXPECT_FALSE(times->IsDue(24, t + ZRDuration(240 + 240 * 3), true));
    EXPECT_TRUE(times->IsDue(24, t + ZRDuration(240 + 240 * 3 + 1), true));
}

TEST_F(ActionHistoryTest, ProcedureNumbersOutsideTheTableNeverIndexIt)
{
    // Numbers outside the table are dropped on writing and answered with fixed values on reading:
    // time 0, interval 0, level 15, own cycle 120.
    times->SetActioned(27, ZRDateTime(50), ZRDuration(5));
    times->SetActioned(-1, ZRDateTime(50), ZRDuration(5));
    EXPECT_EQ(times->GetLastActionedTime(27), ZRDateTime(0));
    EXPECT_EQ(times->GetInterval(-3), ZRDuration(0));
    EXPECT_EQ(times->GetLevel(40), 15);
    EXPECT_EQ(times->GetOwnCycle(40), ZRDuration(120));
    EXPECT_TRUE(times->IsDue(40, ZRDateTime(10000), false));
}

// Stored forms at the versions where the entry counts change.
TEST_F(ActionHistoryTest, OlderStreamsHoldFewerEntries)
{
    struct Case {
        int32_t version;
        int entries;
        int pairs;
    };
    for (const Case& c : {Case{79, 21, 0}, Case{99, 21, 12}, Case{101, 21, 13}, Case{102, 35, 24}, Case{146, 36, 25},
                          Case{150, 38, 26}, Case{157, 38, 26}, Case{158, 39, 27}}) {
        ScenRealForce* source = MakeBare(estab.alliedSection);
        // 39 actions fill the ring without wrapping, so slot i holds time 100 + i and loaded slots
        // can be checked by index.
        for (int i = 0; i < 39; ++i)
            source->GetActionHistory()->AddAction(ZRDateTime(100 + i), i % 12);
        for (int p = 0; p < SOPLastActionedTimes::kProcedureCount; ++p)
            source->GetSOPTimes()->SetActioned(p, ZRDateTime(200 + p), ZRDuration(p));
        const std::vector<uint8_t> historyBytes = podtest::StoreBytes(*source->GetActionHistory(), c.version);
        const std::vector<uint8_t> timeBytes = podtest::StoreBytes(*source->GetSOPTimes(), c.version);
        // Each action is a time and a byte; then start and count.
        EXPECT_EQ(historyBytes.size(), size_t(c.entries * 5 + 8)) << c.version;
        // Below version 80 there are 11 bare times of 4 bytes; from then on a time and an
        // interval, so the 13 pairs of version 101 take 104 bytes.
        EXPECT_EQ(timeBytes.size(), c.version < 80 ? 11u * 4 : size_t(c.pairs * 8)) << c.version;
        ScenRealForce* copy = MakeBare(estab.alliedSection);
        EXPECT_EQ(podtest::LoadBytes(*copy->GetActionHistory(), historyBytes, c.version), 0u);
        EXPECT_EQ(podtest::LoadBytes(*copy->GetSOPTimes(), timeBytes, c.version), 0u);
        const UnitActionHistory& loaded = *copy->GetActionHistory();
        if (c.version < 158) {
            // A full ring written by an older program stays full.
            EXPECT_EQ(loaded.GetCount(), 39) << c.version;
        }
        // The last stored slot must arrive and the one after it stay at zero, which together pin
        // the entry count: at version 102 slot 34 holds time 134 and slot 35 time 0.
        EXPECT_EQ(loaded.GetEntry(c.entries - 1).GetTime(), ZRDateTime(100 + c.entries - 1)) << c.version;
        if (c.entries < 39) {
            EXPECT_EQ(loaded.GetEntry(c.entries).GetTime(), ZRDateTime(0)) << c.version;
        }
        const SOPLastActionedTimes& sop = *copy->GetSOPTimes();
        const int stamped = c.version < 80 ? 11 : c.pairs;
        EXPECT_EQ(sop.GetLastActionedTime(stamped - 1), ZRDateTime(200 + stamped - 1)) << c.version;
        if (stamped < SOPLastActionedTimes::kProcedureCount) {
            EXPECT_EQ(sop.GetLastActionedTime(stamped), ZRDateTime(0)) << c.version;
        }
        EXPECT_EQ(sop.GetInterval(stamped - 1), ZRDuration(c.version < 80 ? 0 : stamped - 1)) << c.version;
    }
}

// Hand-made history streams: entries, then start index and count.
std::vector<uint8_t> HistoryStream(int entries, int32_t start, int32_t count)
{
    std::vector<uint8_t> bytes;
    // Low byte first. The cast to unsigned lets a negative start such as -2 go out as FE FF FF FF
    // without shifting a signed number.
    auto word = [&bytes](int32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(uint32_t(value) >> (8 * i)));
    };
    for (int i = 0; i < entries; ++i) {
        word(1000 + i);
        bytes.push_back(static_cast<uint8_t>(i % 12));
    }
    word(start);
    word(count);
    return bytes;
}

// The stored start of an older stream survives only when the count reaches 39: a count of 12 with
// start 9 loads with start 0, and a count of 0 with start -1. A count of 50 is cut to 39 and keeps
// its start of 3.
TEST_F(ActionHistoryTest, OlderCountsSetTheStartIndex)
{
    struct Case {
        int32_t version;
        int entries;
        int32_t start;
        int32_t count;
        int32_t startAfter;
        int32_t countAfter;
    };
    // Version 150 holds 38 entries (the version rules; a count of 38 starts at 0).
    for (const Case& c : {Case{150, 38, 5, 38, 0, 38}, Case{150, 38, 7, 0, -1, 0}, Case{101, 21, 3, 50, 3, 39},
                          Case{146, 36, 9, 12, 0, 12}, Case{158, 39, 4, 39, 4, 39}}) {
        ScenRealForce* copy = MakeBare(estab.alliedSection);
        UnitActionHistory& loaded = *copy->GetActionHistory();
        EXPECT_EQ(podtest::LoadBytes(loaded, HistoryStream(c.entries, c.start, c.count), c.version), 0u);
        EXPECT_EQ(loaded.GetStartIndex(), c.startAfter) << c.version;
        EXPECT_EQ(loaded.GetCount(), c.countAfter) << c.version;
        // In a full ring the walk comes back to the slot it began on, so the number of steps shows
        // that Begin and End are still told apart there.
        size_t walked = 0;
        for (UnitActionHistory::Iterator it = loaded.Begin(); it != loaded.End(); ++it)
            ++walked;
        EXPECT_EQ(walked, size_t(c.countAfter)) << c.version;
    }
}

TEST_F(ActionHistoryTest, RingPositionsOutsideTheRingAreBadData)
{
    struct Case {
        int32_t start;
        int32_t count;
    };
    // Each case breaks one limit: the start must lie in -1..38 and the count in 0..39. Version 163
    // refuses a count of 40, where version 101 above cuts 50 down to 39.
    for (const Case& c : {Case{39, 39}, Case{-2, 0}, Case{0, 40}, Case{0, -1}}) {
        ScenRealForce* copy = MakeBare(estab.alliedSection);
        EXPECT_THROW(podtest::LoadBytes(*copy->GetActionHistory(), HistoryStream(39, c.start, c.count), 163),
                     CPodBadDataException)
            << c.start << " " << c.count;
    }
    // The edges of the ranges are kept.
    ScenRealForce* copy = MakeBare(estab.alliedSection);
    EXPECT_EQ(podtest::LoadBytes(*copy->GetActionHistory(), HistoryStream(39, 38, 39), 163), 0u);
    EXPECT_EQ(copy->GetActionHistory()->GetStartIndex(), 38);
}

} // namespace
