/*
 * Turns a formation number into its display text through a fixed table, after a range check.
 */
#include "estab/ZRFormationType.h"

const char* GetFormationTypeText(int formationType)
{
    // Follows the order of ZRFormationType; too few texts would still compile and leave null
    // entries.
    static const char* const kTexts[kFormationTypeCount] = {
        "Mob",    "Road Column",  "Line",         "Successive Lines",  "Square",
        "Arrowhead", "Left Echelon", "Right Echelon", "Vee", "All Round Defense",
        "In-Situ", "Unspecified", "None",
    };
    if (formationType < 0 || formationType >= kFormationTypeCount)
        return "";
    return kTexts[formationType];
}
