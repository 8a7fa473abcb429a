/*
 * Checks that a ZRException caught as std::exception keeps its message and reports that it is not
 * silent.
 */
#include "foundation/base/ZRException.h"

#include <gtest/gtest.h>

TEST(ZRException, CarriesItsMessageAndIsNotSilent)
{
    try {
        throw ZRException("Database is corrupt");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Database is corrupt");
        EXPECT_FALSE(dynamic_cast<const ZRException&>(e).IsSilent());
    }
}
