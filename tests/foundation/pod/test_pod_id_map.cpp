// The index's map of entries by id against std::map: the same answers through a
// random run of inserts (mostly at the end, as new ids come), erases (by key, by
// iterator, during a walk), look-ups and walks, with iterators and values held
// across the changes, as handles and entry iterators hold them.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "foundation/pod/PodIdMap.h"

namespace {

// Counts the values alive, so that every erase and clear is seen to destroy.
struct IdMapValue {
    IdMapValue() { ++alive; }
    ~IdMapValue() { --alive; }
    IdMapValue(const IdMapValue&) = delete;
    IdMapValue& operator=(const IdMapValue&) = delete;
    int32_t tag = 0;
    static inline int alive = 0;
};

using IdMap = CPodIdMap<IdMapValue>;
using Reference = std::map<int32_t, int32_t>;

void ExpectSameWalk(const IdMap& map, const Reference& reference, int step)
{
    ASSERT_EQ(map.size(), reference.size()) << "step " << step;
    ASSERT_EQ(map.empty(), reference.empty()) << "step " << step;
    auto it = map.begin();
    for (const auto& [key, tag] : reference) {
        ASSERT_FALSE(it == map.end()) << "step " << step;
        ASSERT_EQ(it->first, key) << "step " << step;
        ASSERT_EQ(it->second.tag, tag) << "step " << step;
        ++it;
    }
    EXPECT_TRUE(it == map.end()) << "step " << step;
    EXPECT_EQ(IdMapValue::alive, static_cast<int>(reference.size())) << "step " << step;
}

// The key an iterator of the map stands on, or INT32_MIN at the end.
template <class It, class Map>
int32_t KeyAt(It it, const Map& map)
{
    return it == map.end() ? INT32_MIN : it->first;
}

struct HeldPosition {
    int32_t key;
    IdMap::iterator it;
    const IdMapValue* value;
};

} // namespace

TEST(PodIdMap, AnswersAsAnOrderedMapThroughRandomChanges)
{
    for (const uint32_t seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 random(seed);
        IdMap map;
        Reference reference;
        std::vector<HeldPosition> held;
        int32_t nextId = 1;
        int32_t tag = 0;
        for (int step = 0; step < 12000; ++step) {
            // Runs of growth and of shrinking, down to empty now and then.
            const bool growing = (step / 700) % 2 == 0;
            const uint32_t roll = random() % 100;
            if (roll < (growing ? 45u : 15u)) {
                // A new id at the end, or an id anywhere (some already there).
                const int32_t key = random() % 4 ? nextId++ : static_cast<int32_t>(random() % (nextId + 20));
                auto [it, added] = map.try_emplace(key);
                auto [ref, refAdded] = reference.try_emplace(key, 0);
                ASSERT_EQ(added, refAdded) << "step " << step;
                ASSERT_EQ(it->first, key);
                if (added) {
                    it->second.tag = ++tag;
                    ref->second = tag;
                }
                ASSERT_EQ(it->second.tag, ref->second);
                if (random() % 8 == 0)
                    held.push_back({key, it, &it->second});
            } else if (roll < 70 && !reference.empty()) {
                // Erase a live key: by key or by iterator, which gives the next one.
                auto pick = reference.begin();
                std::advance(pick, random() % reference.size());
                const int32_t key = pick->first;
                std::erase_if(held, [key](const HeldPosition& h) { return h.key == key; });
                if (random() % 2) {
                    EXPECT_EQ(map.erase(key), 1u);
                    reference.erase(pick);
                } else {
                    auto next = map.erase(map.find(key));
                    auto refNext = reference.erase(pick);
                    ASSERT_EQ(KeyAt(next, map), KeyAt(refNext, reference)) << "step " << step;
                }
            } else if (roll < 73) {
                // Erase what an entry walk drops (as a close keeps only held entries).
                const int32_t mod = 2 + static_cast<int32_t>(random() % 3);
                for (auto it = map.begin(); it != map.end();) {
                    if (it->first % mod == 0)
                        it = map.erase(it);
                    else
                        ++it;
                }
                std::erase_if(reference, [mod](const auto& entry) { return entry.first % mod == 0; });
                std::erase_if(held, [mod](const HeldPosition& h) { return h.key % mod == 0; });
            } else if (roll < 74) {
                map.clear();
                reference.clear();
                held.clear();
            } else {
                // Look-ups, of ids there, gone and never there.
                const int32_t key = static_cast<int32_t>(random() % (nextId + 20)) - 10;
                ASSERT_EQ(KeyAt(map.find(key), map), KeyAt(reference.find(key), reference));
                ASSERT_EQ(map.count(key), reference.count(key));
                ASSERT_EQ(KeyAt(map.lower_bound(key), map), KeyAt(reference.lower_bound(key), reference));
                ASSERT_EQ(KeyAt(map.upper_bound(key), map), KeyAt(reference.upper_bound(key), reference));
                if (reference.count(key))
                    ASSERT_EQ(map[key].tag, reference[key]);
            }
            // What is held still stands on its own key and value, and steps on as the
            // reference's iterator does.
            for (const HeldPosition& h : held) {
                ASSERT_EQ(h.it->first, h.key) << "step " << step;
                ASSERT_EQ(&h.it->second, h.value) << "step " << step;
                ASSERT_EQ(KeyAt(std::next(h.it), map), KeyAt(std::next(reference.find(h.key)), reference))
                    << "step " << step;
            }
            if (step % 101 == 0)
                ExpectSameWalk(map, reference, step);
        }
        ExpectSameWalk(map, reference, -1);
    }
    EXPECT_EQ(IdMapValue::alive, 0);
}

TEST(PodIdMap, AMovedMapKeepsItsValuesAndTheOldOneStartsEmpty)
{
    IdMap map;
    for (int32_t id = 1; id <= 1000; ++id)
        map[id * 3].tag = id;
    const IdMapValue* held = &map.at(2100);
    IdMap moved(std::move(map));
    EXPECT_EQ(&moved.at(2100), held);
    EXPECT_EQ(moved.size(), 1000u);
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(map.begin() == map.end());
    map[5].tag = 50;
    EXPECT_EQ(map.size(), 1u);

    IdMap assigned;
    assigned[1].tag = 10;
    assigned = std::move(moved);
    EXPECT_EQ(&assigned.at(2100), held);
    EXPECT_EQ(assigned.count(1), 0u);
    EXPECT_EQ(held->tag, 700);
    EXPECT_EQ(IdMapValue::alive, 1001);
}
