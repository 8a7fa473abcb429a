#pragma once
// Menu command identifiers for items added at run time, handed out in blocks
// and never reused.
#include <cstdint>

class CommandIdPool {
public:
    static constexpr std::int32_t kFirst = 32881;
    static constexpr std::int32_t kLast = 33999;

    // The program's one pool, kFirst to kLast; user-interface thread only.
    static CommandIdPool& GetInstance();

    CommandIdPool(std::int32_t first, std::int32_t last) : next(first), end(last + 1) {}

    // False when fewer than count remain (or the count is negative); otherwise
    // first is the first of count identifiers.
    bool Take(std::int32_t count, std::int32_t& first);
    // Nothing: identifiers are never reused.
    bool GiveBack(std::int32_t first);

private:
    std::int32_t next;
    std::int32_t end;
};
