#pragma once
// What makes two players' scenario files the same file: its name, its path
// below the program's current folder, its length and a 17-byte digest of its
// content. The joiner looks for the host's file first at the same relative path,
// then anywhere below its current folder.
#include <cstdint>
#include <string>

#include "app/testing/FileSearch.h"
#include "foundation/base/ZRException.h"
#include "foundation/pod/PodPersistent.h"

class GNNoScenarioFileException : public ZRException {
public:
    GNNoScenarioFileException() : ZRException("Couldn't find the scenario file") {}
};

// The byte-wise sums, modulo 256, of the bytes at offsets congruent to 0 to 16
// modulo 17. The peers speak it as it is: it is a check against the wrong file,
// not against a forged one.
class CRC17 : public CPodStorable {
public:
    static constexpr int32_t kLanes = 17;
    static constexpr size_t kBlockBytes = 128;

    CRC17() = default;

    void Reset();
    void Add(const uint8_t* bytes, size_t count);
    // The digest of the file's bytes; answers the length. Throws
    // GNNoScenarioFileException when the file cannot be opened.
    int32_t DigestFile(const std::string& path);
    bool Equals(const CRC17& other) const;

    // The 17 lane bytes, then the lane position (32-bit).
    void Serialise(CPodArchive& archive) override;

    uint8_t GetLane(int32_t i) const { return m_lanes[i]; }
    int32_t GetPosition() const { return m_position; }

private:
    uint8_t m_lanes[kLanes] = {};
    int32_t m_position = 0;
};

class GNFileSpec : public CPodStorable {
public:
    GNFileSpec() = default;
    GNFileSpec(const GNFileSpec&) = default;
    GNFileSpec& operator=(const GNFileSpec&) = default;

    // Describes the file at the path; throws GNNoScenarioFileException when it
    // cannot be read.
    void Compute(const std::string& path);
    // Looks for the described file: at the relative path, then below the current
    // folder. Never throws for a missing or unreadable file.
    bool Find(std::string& foundPath) const;

    // Name, relative path, length, digest.
    void Serialise(CPodArchive& archive) override;

    std::string name;
    std::string relativePath;
    int32_t length = 0;
    CRC17 digest;
};

class GNScenarioSearch : public FPFileSpecCriteria {
public:
    GNScenarioSearch(std::string name, const CRC17& digest, int32_t length)
        : m_name(std::move(name)), m_digest(digest), m_length(length)
    {
    }

    // A file of the name sought (in any letter case) in the current folder whose
    // length and digest match.
    bool Accept(const std::string& fileName) override;
    bool Matches(const std::string& path) const;

private:
    std::string m_name;
    CRC17 m_digest;
    int32_t m_length;
};
