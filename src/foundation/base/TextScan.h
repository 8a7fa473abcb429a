#pragma once
// Small scanner over a moving position in a zero-terminated text. Every
// operation leaves the position where it was when its test fails.
#include <cstdint>

class TextScan {
public:
    // Moves past white space; always true.
    static bool SkipSpace(const char*& pos);
    // Decimal digits, at least one. count 0 reads every digit that follows,
    // otherwise exactly count (the digit after them stays in place). The
    // value wraps in 32 bits like the original accumulator.
    static bool ReadNumber(const char*& pos, int32_t& value, int count = 0);
    // Any character but the terminating zero.
    static bool ReadChar(const char*& pos, char& c);
    // The given character, the terminating zero included (a test for the end).
    static bool Expect(const char*& pos, char c);

    // Byte tests that ignore the locale and are safe for Windows-1252 bytes.
    static bool IsSpace(char c);
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
};
