/*
 * Registers the classes once per test suite and supplies a scratch folder and byte writers. Tests
 * append fields with the writers in stored order and compare the result with what a record stores.
 * Numbers are little-endian 32-bit words, and strings and fixed-point values are built on them.
 */
#pragma once
// Registration, scratch folders and small helpers for the establishment tests.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "estab/EstabRegistration.h"
#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodRegistration.h"

class EstabTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterFoundationClasses();
        RegisterEstabClasses();
    }
};

namespace estabtest {

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "estabtest-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        // mkdtemp overwrites the X's in place and needs a writable, terminated buffer. If it fails
        // the path stays empty.
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()))
            m_path = buffer.data();
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

using Bytes = std::vector<uint8_t>;

inline void Word(Bytes& out, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void Raw(Bytes& out, CPodFloat value)
{
    Word(out, value.GetRaw());
}

inline void Text(Bytes& out, const std::string& text)
{
    // The length goes first and no terminator follows, so "R" takes five bytes.
    Word(out, static_cast<int32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

inline CPodFloat FromRaw(int32_t raw)
{
    CPodFloat f;
    f.SetRaw(raw);
    return f;
}

} // namespace estabtest
