/*
 * Checks that rating band tables translate consistently between a fraction, a band index and a
 * label. Band midpoints go back through the lookup, and chosen raw fixed-point values pin the
 * rounding, the clamping and the band edges. The raw values count 4096 to 1.0.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "scenario/model/RatingBandTable.h"

namespace {

// Tables are listed by hand, so a new one is covered by the round trip only once it is added here.
const RatingBandTable* const kAllTables[] = {
    &LeadershipBands, &DeterminationBands, &EfficiencyBands, &JudgementBands,   &CohesionBands,  &FatigueBands,
    &MoraleBands,     &ExperienceBands,    &TrainingBands,   &FitnessBands,     &AggressionBands, &StubbornnessBands,
    &TaskAggressionBands, &TaskLossesBands, &TaskAmmoBands, &TaskBasicsBands, &TaskFuelBands};

TEST(RatingBandTable, EveryMidpointMapsBackToItsBand)
{
    for (const RatingBandTable* table : kAllTables)
        for (int i = 0; i < table->GetBandCount(); ++i)
            EXPECT_EQ(table->FindBand(table->GetBandFraction(i)), i) << table->GetLabel(i);
}

TEST(RatingBandTable, MidpointsAsRawFixedPoint)
{
    // Midpoints are cut, not rounded: 0.9 * 4096 is 3686.4 and gives 3686, while 0.3 * 4096 is
    // 1228.8 and gives 1228.
    const int32_t five[] = {3686, 2867, 2048, 1228, 409};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ExperienceBands.GetBandFraction(i).GetRaw(), five[i]);
    EXPECT_EQ(TaskLossesBands.GetBandFraction(0).GetRaw(), 3481);
    EXPECT_EQ(TaskLossesBands.GetBandFraction(2).GetRaw(), 614);
    EXPECT_EQ(TaskAmmoBands.GetBandFraction(0), CPodFloat(2));
    EXPECT_EQ(TaskFuelBands.GetBandFraction(1), CPodFloat(1));
    EXPECT_EQ(TaskBasicsBands.GetBandFraction(2), CPodFloat(0.5));
    EXPECT_EQ(AggressionBands.GetBandFraction(2), CPodFloat(0.5));
}

TEST(RatingBandTable, PercentagesAreRoundedDownAndClamped)
{
    struct Case {
        const RatingBandTable* table;
        int32_t raw;
        int band;
        const char* label;
    };
    // Index 0 is also the answer when no band fits, as for raw 100 on TaskAmmoBands, so the index
    // alone does not prove a match.
    const Case cases[] = {
        {&ExperienceBands, 819, 4, "Green"},      // 0.2 -> 19
        {&ExperienceBands, 860, 4, "Green"},      // 0.21 -> 20
        {&ExperienceBands, 1024, 3, "Blooded"},   // 0.25 -> 25
        {&ExperienceBands, 3686, 0, "Elite"},     // 0.8999 -> 89
        {&ExperienceBands, 9000, 0, "Elite"},     // above 1.0
        {&MoraleBands, -500, 4, "Rock Bottom"},   // below 0
        {&TaskAmmoBands, 20000, 0, "Max"},        // lowered to 11182 -> 272
        {&TaskAmmoBands, 100, 0, ""},             // raised to 1146 -> 27, no band
        {&TaskAggressionBands, 2048, 1, "High"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(c.table->FindBand(CPodFloat::FromRaw(c.raw)), c.band);
        EXPECT_EQ(c.table->GetLabelFor(CPodFloat::FromRaw(c.raw)), c.label);
    }
    EXPECT_EQ(MoraleBands.GetLabel(1), "High");
    // Lookups by fraction clamp, but a band index out of range throws: MoraleBands ends at index
    // 4.
    EXPECT_THROW(MoraleBands.GetLabel(5), std::out_of_range);
    EXPECT_THROW(TaskFuelBands.GetBandFraction(3), std::out_of_range);
}

} // namespace
