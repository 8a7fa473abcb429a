/*
 * Checks AddressTable, a hash table keyed by object addresses, against std::map as the reference.
 * One case applies the same random edits to both and compares the full contents after each step;
 * the other covers the null address and an emptied table. The keys are addresses of elements in a
 * vector that is never resized, so they stay valid and lie close together.
 */
#include "foundation/base/AddressTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

// A random run of inserts, appends, erases and clears over neighbouring
// addresses (so that runs of probes form, wrap the array's end and are cut by
// erases): after each step every address finds what a standard map holds.
TEST(AddressTableTest, RandomEditsFindWhatAMapHolds)
{
    // The fixed seed makes a failing step repeatable.
    std::mt19937 random(31);
    const auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    for (const int pool : {3, 40, 700}) {
        SCOPED_TRACE(pool);
        std::vector<int> objects(static_cast<size_t>(pool));
        AddressTable<const int*, std::vector<int>> table;
        std::map<const int*, std::vector<int>> expected;
        for (int step = 0; step < 6000; ++step) {
            const int* key = &objects[size_t(pick(pool))];
            // Out of 100 draws, 0 to 44 append, 45 to 89 look up and erase, 90 clears, and 91 to
            // 99 leave the table as it is.
            const int what = pick(100);
            if (what < 45) {
                // The values are lists of step numbers, so an entry that ends up under the wrong
                // key, or a value that survives its erase, shows up in the comparison.
                table[key].push_back(step);
                expected[key].push_back(step);
            } else if (what < 90) {
                const auto it = table.find(key);
                // An assertion that ends the test, because table and map would differ in each
                // later step as well.
                ASSERT_EQ(it != table.end(), expected.count(key) == 1) << step;
                if (it != table.end()) {
                    table.erase(it);
                    expected.erase(key);
                }
            } else if (what == 90) {
                table.clear();
                expected.clear();
            }
            ASSERT_EQ(table.size(), expected.size()) << step;
            for (const int& object : objects) {
                const auto it = table.find(&object);
                const auto want = expected.find(&object);
                ASSERT_EQ(it != table.end(), want != expected.end()) << step;
                if (it != table.end()) {
                    ASSERT_EQ(it->first, &object);
                    ASSERT_EQ(it->second, want->second) << step;
                }
            }
        }
    }
}

TEST(AddressTableTest, TheNullAddressIsNoKey)
{
    AddressTable<const int*, int> table;
    // Looked up before the first insert, when the table has held nothing yet, and again below with
    // an entry present.
    EXPECT_EQ(table.find(nullptr), table.end());
    int object = 0;
    table[&object] = 5;
    EXPECT_EQ(table.find(nullptr), table.end());
    EXPECT_EQ(table.find(&object)->second, 5);
    table.clear();
    EXPECT_EQ(table.find(&object), table.end());
    EXPECT_TRUE(table.empty());
}

} // namespace
