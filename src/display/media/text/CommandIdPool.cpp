/*
 * Hands out blocks by moving next forward; comparing count with end - next avoids the overflow
 * that next + count could bring.
 */
#include "display/media/text/CommandIdPool.h"

CommandIdPool& CommandIdPool::GetInstance()
{
    static CommandIdPool pool(kFirst, kLast);
    return pool;
}

bool CommandIdPool::Take(std::int32_t count, std::int32_t& first)
{
    if (count < 0 || end - next < count)
        return false;
    first = next;
    next += count;
    return true;
}

bool CommandIdPool::GiveBack(std::int32_t) { return true; }
