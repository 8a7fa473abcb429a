#include "foundation/base/TextScan.h"

bool TextScan::IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool TextScan::SkipSpace(const char*& pos)
{
    while (IsSpace(*pos))
        ++pos;
    return true;
}

bool TextScan::ReadNumber(const char*& pos, int32_t& value, int count)
{
    const char* p = pos;
    uint32_t v = 0;
    int n = 0;
    while (IsDigit(*p) && (count == 0 || n < count)) {
        v = v * 10u + static_cast<uint32_t>(*p - '0');
        ++p;
        ++n;
    }
    if (n == 0 || (count != 0 && n < count))
        return false;
    value = static_cast<int32_t>(v);
    pos = p;
    return true;
}

bool TextScan::ReadChar(const char*& pos, char& c)
{
    if (*pos == '\0')
        return false;
    c = *pos++;
    return true;
}

bool TextScan::Expect(const char*& pos, char c)
{
    if (*pos != c)
        return false;
    // The terminator is matched but never stepped over.
    if (c != '\0')
        ++pos;
    return true;
}
