#pragma once
// Counts the draws that an operation takes from the simulation's generator.
#include "foundation/base/ZRRandom.h"

namespace unitstest {

class DrawCounter {
public:
    DrawCounter() : m_start(ZRRandom::GetSeed()) {}

    // The draws taken since construction; -1 when not found within the limit.
    int Count() const
    {
        const int end = ZRRandom::GetSeed();
        ZRRandom::SetSeed(m_start);
        int n = 0;
        while (ZRRandom::GetSeed() != end && n < 10000) {
            ZRRandom::Draw();
            ++n;
        }
        const bool found = ZRRandom::GetSeed() == end;
        ZRRandom::SetSeed(end);
        return found ? n : -1;
    }

private:
    int m_start;
};

} // namespace unitstest
