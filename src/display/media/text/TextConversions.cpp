/*
 * Converts between numbers and text and splits texts at a separator. The writers share one
 * thread-local buffer, which spares callers any freeing but lets each result overwrite the one
 * before. TextToInt demands that the whole text be a number, while the real readers accept
 * whatever follows one.
 */
#include "display/media/text/TextConversions.h"

#include "foundation/base/TextScan.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

namespace {

// 128 characters serve every integer and percentage; "%f" of the largest double
// takes 309 digits, a sign, the point and six decimals.
constexpr std::size_t kTextBufferSize = 320;
static_assert(kTextBufferSize > 1 + (DBL_MAX_10_EXP + 1) + 1 + 6, "the buffer holds %f of any double");

char* TextBuffer()
{
    thread_local char buffer[kTextBufferSize];
    return buffer;
}

void Split(const std::string& text, const std::string& separator, std::vector<std::string>& pieces)
{
    pieces.clear();
    std::size_t from = 0;
    // The separator must not be empty, or from would stay in place and the loop would not end.
    // "a\r\n\r\nb\r\n" gives "a", "" and "b": a separator at the end adds no empty last piece.
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size())
        pieces.push_back(text.substr(from, at - from));
    if (from < text.size())
        pieces.push_back(text.substr(from));
}

} // namespace

const char* IntToText(std::int32_t value)
{
    char* buffer = TextBuffer();
    std::snprintf(buffer, kTextBufferSize, "%d", static_cast<int>(value));
    return buffer;
}

const char* RealToText(double value)
{
    char* buffer = TextBuffer();
    int length = std::snprintf(buffer, kTextBufferSize, "%f", value);
    if (length < 0)
        length = 0;
    if (static_cast<std::size_t>(length) >= kTextBufferSize)
        length = static_cast<int>(kTextBufferSize - 1);
    while (length >= 2 && buffer[length - 1] == '0' && buffer[length - 2] != '.')
        buffer[--length] = '\0';
    return buffer;
}

// Scaling by 10000 keeps two decimals of the percentage: 0.12346 becomes 1234.6, plus 0.5 and
// truncated 1235, and divided by 100 it is 12.35.
const char* PercentToText(double fraction) { return RealToText(std::trunc(fraction * 10000 + 0.5) / 100); }

bool TextToInt(const char* text, std::int32_t& value)
{
    if (!text)
        return false;
    const char* pos = text;
    TextScan::SkipSpace(pos);
    const bool negative = TextScan::Expect(pos, '-');
    const char* digits = pos;
    std::int32_t wrapped = 0;
    if (!TextScan::ReadNumber(pos, wrapped))
        return false;
    const char* end = pos;
    TextScan::SkipSpace(pos);
    if (!TextScan::Expect(pos, '\0'))
        return false;
    // The scanner's value wraps in 32 bits: the digits are counted again, and
    // one past the range is enough to refuse.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t magnitude = 0;
    for (const char* d = digits; d < end; ++d) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(*d - '0');
        // Testing after each digit also keeps the 64-bit sum from overflowing on very long input.
        // "-2147483648" passes, while "2147483648" is refused.
        if (magnitude > limit)
            return false;
    }
    // Negated in 64 bits because 2147483648 has no positive 32-bit form.
    value = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                     : static_cast<std::int32_t>(magnitude);
    return true;
}

bool TextToReal(const char* text, double& value)
{
    // "%lf" stops at the first character that does not fit, so "12abc" reads as 12 and succeeds.
    if (text && std::sscanf(text, "%lf", &value) == 1)
        return true;
    value = 0;
    return false;
}

bool PercentTextToReal(const char* text, double& value)
{
    const bool read = TextToReal(text, value);
    value /= 100;
    return read;
}

void SplitLines(const std::string& text, std::vector<std::string>& lines) { Split(text, "\r\n", lines); }

void SplitTabs(const std::string& text, std::vector<std::string>& fields) { Split(text, "\t", fields); }
