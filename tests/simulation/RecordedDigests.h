#pragma once
// The state digests recorded in tests/simulation/digests, one a minute: speed
// work must leave every result as it was. Where a change of results is meant,
// `scripts/record-digests` records them again (the tests then write the files
// instead of reading them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace simtest {

inline std::string RecordPath(const char* name)
{
    return std::string(HALBERD_SOURCE_DIR) + "/tests/simulation/digests/" + name;
}

inline bool RecordingDigests()
{
    const char* value = std::getenv("HALBERD_RECORD_DIGESTS");
    return value && *value && std::string(value) != "0";
}

inline std::vector<std::string> ReadRecord(const std::string& path)
{
    std::vector<std::string> digests;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            digests.push_back(line);
    return digests;
}

// Compares the run's digests, one a minute, with the record; or, when
// recording, writes them.
inline void CompareWithRecord(const char* name, const std::string& title, const std::vector<std::string>& run)
{
    const std::string path = RecordPath(name);
    if (RecordingDigests()) {
        std::ofstream out(path, std::ios::trunc);
        out << "# " << title << ": the state digest after each minute\n";
        out << "# (clock, seed, objects, events, hash); scripts/record-digests writes this file.\n";
        for (const std::string& digest : run)
            out << digest << '\n';
        ASSERT_TRUE(out.good()) << path;
        return;
    }
    const std::vector<std::string> recorded = ReadRecord(path);
    ASSERT_FALSE(recorded.empty()) << "no digests recorded in " << path;
    for (size_t minute = 0; minute < std::min(run.size(), recorded.size()); ++minute)
        ASSERT_EQ(run[minute], recorded[minute]) << "first difference after minute " << minute + 1;
    EXPECT_EQ(run.size(), recorded.size());
}

} // namespace simtest
