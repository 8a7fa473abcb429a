/*
 * Converts between rating fractions and labelled percentage bands. A lookup by fraction goes
 * through Find, which limits the value to the table's range and scans the bands in order; FindBand
 * and GetLabelFor differ only in how they report a miss. Lookups by index go through the range
 * check in At. The tables at the end list their highest band first, so index 0 is the top rating.
 */
#include "scenario/model/RatingBandTable.h"

#include <algorithm>
#include <stdexcept>

RatingBandTable::RatingBandTable(const Band& b0, const Band& b1, const Band& b2, const Band& b3, const Band& b4)
    : bands{b0, b1, b2, b3, b4}
{
}

RatingBandTable::RatingBandTable(const Band& b0, const Band& b1, const Band& b2) : bands{b0, b1, b2} {}

const RatingBandTable::Band& RatingBandTable::At(int index) const
{
    if (index < 0 || index >= GetBandCount())
        throw std::out_of_range("rating band index");
    return bands[size_t(index)];
}

CPodFloat RatingBandTable::GetBandFraction(int index) const
{
    const Band& band = At(index);
    // Halving the width in whole numbers rounds the midpoint down: 81 to 100 gives 19 / 2 + 81 =
    // 90, so 0.9.
    const int32_t m = (band.maxPercent - band.minPercent) / 2 + band.minPercent;
    return CPodFloat(m) / CPodFloat(100.0);
}

int RatingBandTable::Find(CPodFloat fraction) const
{
    // The range is gathered over both ends of the bands, so it does not depend on their order.
    // Starting from the front band needs a table that is not empty, which both constructors
    // provide.
    int32_t lo = bands.front().minPercent;
    int32_t hi = lo;
    for (const Band& band : bands) {
        lo = std::min({lo, band.minPercent, band.maxPercent});
        hi = std::max({hi, band.minPercent, band.maxPercent});
    }
    const CPodFloat low = CPodFloat(lo) / CPodFloat(100.0);
    const CPodFloat high = CPodFloat(hi) / CPodFloat(100.0);
    // Ratings beyond the table are treated as its end: 3.0 against TaskAmmoBands is limited to
    // about 2.73 before the conversion to a percentage.
    if (fraction < low)
        fraction = low;
    else if (fraction > high)
        fraction = high;
    const int32_t p = CPodFloatToInt(fraction * CPodFloat(100.0));
    // Both ends are inclusive, and where bands overlap the earlier one wins.
    for (size_t i = 0; i < bands.size(); ++i)
        if (bands[i].minPercent <= p && p <= bands[i].maxPercent)
            return int(i);
    return -1;
}

// A miss comes back as 0, which the caller cannot tell from a real match with the first band.
int RatingBandTable::FindBand(CPodFloat fraction) const
{
    const int index = Find(fraction);
    return index < 0 ? 0 : index;
}

std::string RatingBandTable::GetLabelFor(CPodFloat fraction) const
{
    // Calls Find rather than FindBand so that a miss stays distinct and does not borrow the first
    // band's label.
    const int index = Find(fraction);
    return index < 0 ? std::string() : std::string(bands[size_t(index)].label);
}

std::string RatingBandTable::GetLabel(int index) const { return At(index).label; }

namespace {
using B = RatingBandTable::Band;
}

// The tables hold vectors and are filled during dynamic initialisation, so global constructors in
// other source files cannot count on them being ready.
const RatingBandTable LeadershipBands(B{81, 100, "Outstanding"}, B{61, 80, "Good"}, B{41, 60, "Average"},
                                      B{21, 40, "Poor"}, B{0, 20, "Hopeless"});
const RatingBandTable DeterminationBands(B{81, 100, "Fanatical"}, B{61, 80, "Tenacious"}, B{41, 60, "Determined"},
                                         B{21, 40, "Indifferent"}, B{0, 20, "Weak"});
const RatingBandTable EfficiencyBands(B{81, 100, "Machine"}, B{61, 80, "Organised"}, B{41, 60, "OK"},
                                      B{21, 40, "Muddler"}, B{0, 20, "Hopeless"});
const RatingBandTable JudgementBands(B{81, 100, "Outstanding"}, B{61, 80, "Good"}, B{41, 60, "Average"},
                                     B{21, 40, "Poor"}, B{0, 20, "Hopeless"});
const RatingBandTable CohesionBands(B{81, 100, "ShipShape"}, B{61, 80, "Organised"}, B{41, 60, "SNAFU"},
                                    B{21, 40, "Shambles"}, B{0, 20, "Pandemonium"});
// A higher fraction means a more rested unit.
const RatingBandTable FatigueBands(B{81, 100, "Fresh"}, B{61, 80, "Good"}, B{41, 60, "OK"}, B{21, 40, "Tired"},
                                   B{0, 20, "Exhausted"});
const RatingBandTable MoraleBands(B{81, 100, "Tops"}, B{61, 80, "High"}, B{41, 60, "OK"}, B{21, 40, "Low"},
                                  B{0, 20, "Rock Bottom"});
const RatingBandTable ExperienceBands(B{81, 100, "Elite"}, B{61, 80, "Crack"}, B{41, 60, "Veteran"},
                                      B{21, 40, "Blooded"}, B{0, 20, "Green"});
const RatingBandTable TrainingBands(B{81, 100, "Honed"}, B{61, 80, "Advanced"}, B{41, 60, "Trained"},
                                    B{21, 40, "Basic"}, B{0, 20, "Raw"});
const RatingBandTable FitnessBands(B{81, 100, "Outstanding"}, B{61, 80, "Good"}, B{41, 60, "Average"},
                                   B{21, 40, "Poor"}, B{0, 20, "Hopeless"});
const RatingBandTable AggressionBands(B{81, 100, "Fanatic"}, B{61, 80, "GungHo"}, B{41, 60, "Aggressive"},
                                      B{21, 40, "Timid"}, B{0, 20, "Wimp"});
const RatingBandTable StubbornnessBands(B{81, 100, "PigHeaded"}, B{61, 80, "Tenacious"}, B{41, 60, "Steady"},
                                        B{21, 40, "Shaky"}, B{0, 20, "Spineless"});
const RatingBandTable TaskAggressionBands(B{71, 100, "Max"}, B{31, 70, "High"}, B{0, 30, "Medium"});
const RatingBandTable TaskLossesBands(B{71, 100, "Max"}, B{31, 70, "High"}, B{0, 30, "Medium"});
// These percentages pass 100: the midpoints are 200, 100 and 50, so choosing Max, High or Normal
// yields 2.0, 1.0 or 0.5.
const RatingBandTable TaskAmmoBands(B{128, 273, "Max"}, B{73, 127, "High"}, B{28, 72, "Normal"});
const RatingBandTable TaskBasicsBands(B{128, 273, "Max"}, B{73, 127, "High"}, B{28, 72, "Normal"});
const RatingBandTable TaskFuelBands(B{128, 273, "Max"}, B{73, 127, "High"}, B{28, 72, "Normal"});
