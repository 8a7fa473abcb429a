/*
 * Steps one shared linear congruential state in a compare-and-swap loop, so concurrent Rand()
 * calls each consume their own step of the sequence.
 */
#include "platform/crt_random.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<uint32_t> g_state{1};

} // namespace

void SeedRand(uint32_t seed) { g_state.store(seed); }

int Rand()
{
    uint32_t state = g_state.load();
    uint32_t next;
    do
        next = state * 214013u + 2531011u;
    while (!g_state.compare_exchange_weak(state, next));
    return static_cast<int>((next >> 16) & 0x7fff);
}

} // namespace platform
