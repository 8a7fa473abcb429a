/*
 * Checks the CRC17 digest of files and GNFileSpec, which describes a file by name, relative path,
 * length and digest and finds it again on disk. Tree supplies a temporary folder whose game
 * subfolder becomes the current directory, the base for relative paths and for the search. A
 * description is computed from a file, sent through a memory archive or changed by the test, and
 * then Find has to locate a file with matching content or refuse. The digest tests come first
 * because Find relies on the digest to tell equal-length files apart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>

#include "foundation/base/ZRPlatformServices.h"
#include "foundation/pod/PodArchive.h"
#include "platform/system.h"
#include "session/game/GNMemoryNetArchive.h"
#include "session/net/GNFileSpec.h"

namespace fs = std::filesystem;

namespace {

// Owns one temporary folder for a test and removes it with its content at the end, also after a
// failed assertion.
struct Tree {
    Tree()
    {
        std::string pattern = (fs::temp_directory_path() / "halberd-described-XXXXXX").string();
        root = mkdtemp(pattern.data());
        fs::create_directories(root + "/game");
    }
    ~Tree()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    std::string Write(const std::string& relative, const std::vector<uint8_t>& bytes)
    {
        const std::string path = root + "/" + relative;
        fs::create_directories(fs::path(path).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a caller reads it by the returned path.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::string root;
};

// Copies the characters without a terminating zero, so the size equals the text's length.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

CRC17 DigestOf(const std::vector<uint8_t>& bytes)
{
    CRC17 d;
    d.Add(bytes.data(), bytes.size());
    return d;
}

} // namespace

TEST(FileDigest, LanesArePerOffsetModulo17SumsAndFilesDigestInBlocks)
{
    // The byte at offset i is added to lane i % 17, each lane keeps its sum modulo 256, and the
    // position is the length modulo 17.
    struct Case {
        std::vector<uint8_t> bytes;
        std::vector<int> lanes; // 17
        int position;
    };
    std::vector<int> abc(17, 0);
    abc[0] = 97, abc[1] = 98, abc[2] = 99;
    // Eighteen bytes of 1: offsets 0 and 17 both fall into lane 0, which gives 2, and the other
    // lanes get one byte each. 18 % 17 leaves position 1.
    std::vector<int> ones(17, 1);
    ones[0] = 2;
    // 256 bytes of 255 are 15 full rounds and one byte. Lane 0 gets 16 of them, 4080 % 256 = 240;
    // the others get 15, 3825 % 256 = 241.
    std::vector<int> full(17, 241);
    full[0] = 240;
    const Case cases[] = {
        {Bytes("abc"), abc, 3},
        {std::vector<uint8_t>(18, 1), ones, 1},
        {std::vector<uint8_t>(256, 255), full, 1},
        {{}, std::vector<int>(17, 0), 0},
    };
    Tree tree;
    for (const Case& c : cases) {
        const std::string path = tree.Write("game/f.bin", c.bytes);
        CRC17 d;
        d.Add(reinterpret_cast<const uint8_t*>("junk"), 4); // reset by the file's digest
        EXPECT_EQ(d.DigestFile(path), static_cast<int32_t>(c.bytes.size()));
        for (int i = 0; i < 17; ++i)
            EXPECT_EQ(d.GetLane(i), c.lanes[static_cast<size_t>(i)]) << c.bytes.size() << " lane " << i;
        EXPECT_EQ(d.GetPosition(), c.position);
        EXPECT_TRUE(d.Equals(DigestOf(c.bytes)));
    }
    // two bytes 17 apart swapped: the same digest
    std::vector<uint8_t> a(40), b;
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<uint8_t>(i);
    b = a;
    // Offsets 3 and 20 share lane 3, so its sum is unchanged: the digest cannot see such a swap.
    std::swap(b[3], b[20]);
    EXPECT_TRUE(DigestOf(a).Equals(DigestOf(b)));
    // Now neighbours change lanes: lane 3 goes from 3 + 20 + 37 = 60 to 4 + 3 + 37 = 44.
    std::swap(b[3], b[4]);
    EXPECT_FALSE(DigestOf(a).Equals(DigestOf(b)));
    // The added zero changes no lane; only the position differs, 2 against 3.
    EXPECT_FALSE(DigestOf(Bytes("ab")).Equals(DigestOf({'a', 'b', 0}))); // the position tells them apart
    EXPECT_THROW(CRC17().DigestFile(tree.root + "/missing"), GNNoScenarioFileException);
    EXPECT_STREQ(GNNoScenarioFileException().what(), "Couldn't find the scenario file");
}

TEST(FileDigest, ADescriptionTravelsWholeAndAnImpossibleLanePositionIsRefused)
{
    Tree tree;
    const std::string path = tree.Write("game/Scenarios/Anzio.hbs", Bytes("the beach head"));
    // Compute takes the relative path from the current directory, so this has to come before it.
    CurrentDirectoryChanger in(tree.root + "/game");
    GNFileSpec described;
    described.Compute(path);
    EXPECT_EQ(described.name, "Anzio.hbs");
    EXPECT_EQ(described.relativePath, "Scenarios/Anzio.hbs");
    EXPECT_EQ(described.length, 14);
    GNFileSpec outside;
    const std::string elsewhere = tree.Write("other.hbs", Bytes("x"));
    outside.Compute(elsewhere);
    // A file outside the current directory gets an empty relative path, not one that climbs with
    // "..".
    EXPECT_EQ(outside.relativePath, "");

    std::vector<uint8_t> bytes;
    GNMemoryOutputNetWriteArchive out(bytes);
    described.Serialise(out);
    // name, path, length, 17 lanes, position
    EXPECT_EQ(bytes.size(), (4 + 9) + (4 + 19) + 4 + 17 + 4u);
    GNMemoryInputNetReadArchive back(bytes);
    GNFileSpec copy;
    copy.Serialise(back);
    EXPECT_EQ(copy.name, described.name);
    EXPECT_EQ(copy.relativePath, described.relativePath);
    EXPECT_EQ(copy.length, described.length);
    EXPECT_TRUE(copy.digest.Equals(described.digest));

    // The position is the last four bytes, low byte first, so this turns 14 into 17. Positions run
    // from 0 to 16, and one beyond the lanes must be refused on loading.
    bytes[bytes.size() - 4] = 17;
    GNMemoryInputNetReadArchive bad(bytes);
    EXPECT_THROW(copy.Serialise(bad), CPodBadDataException);
}

TEST(FileDigest, FindLooksAtTheRelativePathThenBelowTheFolderAndNeverOutside)
{
    Tree tree;
    const auto content = Bytes("the right scenario");
    const std::string right = tree.Write("game/Scenarios/Deep/Er/Rome.hbs", content);
    CurrentDirectoryChanger in(tree.root + "/game");
    GNFileSpec described;
    described.Compute(right);
    // same name and length, other content: not taken, the search goes on
    tree.Write("game/A/Rome.hbs", Bytes("the wrong scenario"));
    // Same content under a name in another case: a valid match, used once the relative path is
    // gone.
    tree.Write("game/B/rome.HBS", content);

    std::string found;
    ASSERT_TRUE(described.Find(found));
    // The relative path is tried before the search, so this file wins although the one in B would
    // match too.
    EXPECT_EQ(fs::path(found), fs::path(right));

    GNFileSpec moved = described;
    moved.relativePath.clear(); // straight to the search: the first match depth first
    ASSERT_TRUE(moved.Find(found));
    // A is visited first, but its file has the same 18 bytes of length and another digest, so the
    // search goes on to B and stops there before reaching Scenarios.
    EXPECT_EQ(fs::path(found), fs::path(tree.root + "/game/B/rome.HBS"));
    // The search must leave the process's current directory as it found it.
    EXPECT_EQ(platform::GetCurrentDirectory(), fs::path(tree.root + "/game").string());

    moved.relativePath = "scenarios\\deep\\er\\ROME.hbs"; // the stored form's separators and case
    ASSERT_TRUE(moved.Find(found));
    EXPECT_EQ(fs::path(found), fs::path(right));

    // a file outside the folder that would match is never opened
    const std::string outside = tree.Write("Rome.hbs", content);
    // With B and Scenarios gone, the folder holds just the wrong file in A, so a true answer below
    // could come only from the file outside.
    fs::remove_all(tree.root + "/game/B");
    fs::remove_all(tree.root + "/game/Scenarios");
    for (const std::string& relative : {std::string("../Rome.hbs"), outside, std::string("C:../Rome.hbs"),
                                       std::string("Scenarios/../../Rome.hbs")}) {
        GNFileSpec hostile = described;
        hostile.relativePath = relative;
        EXPECT_FALSE(hostile.Find(found)) << relative;
    }
    // a name sought that is not one plain name is not found
    tree.Write("game/C/Rome.hbs", content);
    GNFileSpec named = described;
    named.relativePath.clear();
    // Shows that the search succeeds with the plain name, so the failures below are due to the
    // names alone.
    EXPECT_TRUE(named.Find(found));
    // "C/Rome.hbs" leads to a matching file inside the folder and is still refused, because a name
    // may not contain a path.
    for (const char* name : {"../Rome.hbs", "C/Rome.hbs", "", ".."}) {
        named.name = name;
        EXPECT_FALSE(named.Find(found)) << name;
    }
}
