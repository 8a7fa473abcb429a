#pragma once
// Unit-type readings and the stable keyed sort that the allocations share.
#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/pod/PodPersistent.h"

class ScenBaseForce;

namespace allocation {

inline constexpr int kCategoryLine = 0;
inline constexpr int kCategoryLineSupport = 1;
inline constexpr int kCategorySupport = 2;
inline constexpr int kCategoryHQ = 3;
inline constexpr int kCategoryBase = 4;
inline constexpr int kCategoryStatic = 5;

// The unit type's echelon code (0 army group .. 8 section); 8 without a type.
int EchelonOf(const ScenBaseForce* force);
// 0 Line .. 5 Static; -1 without a type.
int CategoryOf(const ScenBaseForce* force);
// 0 Infantry, 1 Armour, 2 Artillery, 3 Logistics; -1 without a type.
int ArmOf(const ScenBaseForce* force);

// A stable merge sort of a list of counted pointers on a key read once per
// element.
template <class T, class KeyOf, class Less>
void StableSortByKey(std::vector<CPtr<T>>& list, KeyOf keyOf, Less less)
{
    if (list.size() < 2)
        return;
    using Key = decltype(keyOf(static_cast<const T*>(nullptr)));
    std::vector<std::pair<Key, CPtr<T>>> keyed;
    keyed.reserve(list.size());
    for (CPtr<T>& item : list) {
        Key key = keyOf(item.Get());
        keyed.emplace_back(std::move(key), std::move(item));
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&less](const auto& a, const auto& b) { return less(a.first, b.first); });
    for (size_t i = 0; i < keyed.size(); ++i)
        list[i] = std::move(keyed[i].second);
}

} // namespace allocation
