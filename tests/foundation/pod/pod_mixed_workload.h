#pragma once
// A fixed mix of everything that writes a Pod file (new files, saves in place that
// change, grow, shrink, remove and add objects and meta data, save-as, and the file
// layer's chain operations on their own), with a digest of the file after each step.
// The digests were taken from the store before its file layer buffered its writes
// and its saves went through a journal: the bytes written must not have changed.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/pod/PodBlob.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodFile.h"
#include "pod_file_helpers.h"
#include "pod_test_classes.h"

namespace podtest {

// FNV-1a of a file's bytes with its save stamp (random when a file is created) zeroed.
inline uint64_t StampFreeDigest(Bytes bytes)
{
    for (size_t i = 24; i < 28 && i < bytes.size(); ++i)
        bytes[i] = 0;
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes)
        h = (h ^ b) * 0x100000001b3ull;
    return h ^ bytes.size();
}

inline std::vector<uint64_t> RunMixedWorkload(const TempFolder& folder)
{
    RegisterStoreTestClasses();
    std::vector<uint64_t> digests;
    uint32_t seed = 2024;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    auto thing = [](CPodDatabase& db, int32_t id) { return static_cast<Thing*>(db.GetObject(171, id)); };
    auto blobOf = [](const std::string& text) {
        CPtr<CPodBlob> blob = new CPodBlob;
        blob->Set(text.data(), static_cast<uint32_t>(text.size()));
        return blob;
    };

    const std::string path = folder.File("mixed.pod");
    {
        CPodDatabase db(TestRegistry());
        for (int i = 0; i < 60; ++i)
            db.Add(MakeThing(Pattern(next() % 400, static_cast<uint8_t>(i))));
        CPtr<Node> a = MakeNode(1);
        CPtr<Node> b = MakeNode(2);
        a->first = b;
        b->first = a;
        b->second = b;
        db.Add(a);
        db.Add(b);
        db.SetMetaData(1, *blobOf("summary"));
        db.SetMetaData(-7, *blobOf(std::string(300, 'm')));
        db.Create(path.c_str(), 163, 128);
    }
    digests.push_back(StampFreeDigest(ReadAll(path)));

    int32_t lastId = 62;
    for (int round = 0; round < 6; ++round) {
        CPodDatabase db(TestRegistry());
        db.Open(path.c_str(), CPodDatabase::kReadWrite);
        for (int k = 0; k < 8; ++k)
            if (Thing* t = thing(db, 1 + static_cast<int32_t>(next() % 60)))
                t->SetBytes(Pattern(next() % 600, static_cast<uint8_t>(round * 10 + k)));
        for (int k = 0; k < 2; ++k)
            if (Thing* t = thing(db, 1 + static_cast<int32_t>(next() % lastId)))
                db.Remove(t);
        for (int k = 0; k < 3; ++k) {
            CPtr<Thing> t = MakeThing(Pattern(next() % 300, static_cast<uint8_t>(100 + round)));
            db.Add(t);
            lastId = t->GetObjectID();
        }
        if (round == 2)
            db.SetMetaData(1, *blobOf(std::string(700, 's')));
        if (round == 4) {
            db.SetMetaData(5, *blobOf("five"));
            db.SetMetaData(1, *blobOf("short"));
        }
        if (Node* n = static_cast<Node*>(db.GetObject(80, 61))) {
            n->value = round;
            n->SetChanged();
        }
        db.Save();
        digests.push_back(StampFreeDigest(ReadAll(path)));
        if (round % 2 == 1) {
            if (Thing* t = thing(db, lastId))
                t->SetBytes(Pattern(129, 7));
            db.Save();
            db.Save();
            digests.push_back(StampFreeDigest(ReadAll(path)));
        }
    }
    {
        CPodDatabase db(TestRegistry());
        db.Open(path.c_str(), CPodDatabase::kReadOnly);
        db.Create(folder.File("mixed-copy.pod").c_str(), 139, 64);
        digests.push_back(StampFreeDigest(ReadAll(folder.File("mixed-copy.pod"))));
    }

    // The file layer on its own: chains written, freed and rewritten with reads between.
    const std::string raw = folder.File("raw.pod");
    {
        CPodDataFile file;
        file.CreateDataFile(raw.c_str(), 128);
        int32_t freeHead = -1;
        int32_t lastNode = -1;
        std::vector<int32_t> firsts;
        for (int32_t id = 1; id <= 12; ++id) {
            const Bytes b = Pattern(next() % 500, static_cast<uint8_t>(id));
            int32_t first = -1;
            file.WriteChain(9, id, b.data(), b.size(), freeHead, lastNode, first);
            firsts.push_back(first);
        }
        for (int32_t id : {3, 7, 4}) {
            file.FreeChain(9, id, firsts[static_cast<size_t>(id - 1)], freeHead);
            std::vector<uint8_t> back;
            file.ReadChain(9, id + 1, firsts[static_cast<size_t>(id)], back);
            const Bytes b = Pattern(next() % 300, static_cast<uint8_t>(id + 50));
            file.WriteChain(9, id, b.data(), b.size(), freeHead, lastNode, firsts[static_cast<size_t>(id - 1)]);
        }
        file.SeekToMetaData();
        const Bytes index = Words({0, -1, freeHead});
        file.WriteMetaRecord(-1, index.data(), static_cast<uint32_t>(index.size()));
        file.WriteEndOfMetaData();
        file.WriteHeader();
        file.Close();
    }
    digests.push_back(StampFreeDigest(ReadAll(raw)));
    return digests;
}

} // namespace podtest
