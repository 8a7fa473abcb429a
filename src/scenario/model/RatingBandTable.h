#pragma once
// Fixed tables of labelled whole-percentage bands that turn a rating fraction
// into a word ("Elite", "Tired", "Max") and a chosen word back into a fraction.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/base/PodFloat.h"

class RatingBandTable {
public:
    struct Band {
        int32_t minPercent = 0;
        int32_t maxPercent = 0;
        const char* label = "";
    };

    RatingBandTable(const Band& b0, const Band& b1, const Band& b2, const Band& b3, const Band& b4);
    RatingBandTable(const Band& b0, const Band& b1, const Band& b2);

    int GetBandCount() const { return int(bands.size()); }
    // The band's midpoint percentage as a fraction.
    CPodFloat GetBandFraction(int index) const;
    // The first band holding the fraction's whole percentage (clamped to the
    // table's range); 0 when none holds it.
    int FindBand(CPodFloat fraction) const;
    // Empty when no band holds the percentage.
    std::string GetLabelFor(CPodFloat fraction) const;
    std::string GetLabel(int index) const;

private:
    // An index outside the table is a programming error: std::out_of_range.
    const Band& At(int index) const;
    // The band index, or -1.
    int Find(CPodFloat fraction) const;

    std::vector<Band> bands;
};

extern const RatingBandTable LeadershipBands;
extern const RatingBandTable DeterminationBands;
extern const RatingBandTable EfficiencyBands;
extern const RatingBandTable JudgementBands;
extern const RatingBandTable CohesionBands;
extern const RatingBandTable FatigueBands;
extern const RatingBandTable MoraleBands;
extern const RatingBandTable ExperienceBands;
extern const RatingBandTable TrainingBands;
extern const RatingBandTable FitnessBands;
extern const RatingBandTable AggressionBands;
extern const RatingBandTable StubbornnessBands;
extern const RatingBandTable TaskAggressionBands;
extern const RatingBandTable TaskLossesBands;
extern const RatingBandTable TaskAmmoBands;
extern const RatingBandTable TaskBasicsBands;
extern const RatingBandTable TaskFuelBands;
