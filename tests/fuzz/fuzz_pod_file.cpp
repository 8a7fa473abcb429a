// The Pod file layer on untrusted bytes: header, meta records, node headers and
// chains, the old format's index file, and chain rewriting on a damaged file.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "foundation/pod/PodFile.h"

namespace {

// Slots that can be whole in the file: walking a header's count beyond them would
// only repeat failed reads.
int32_t SlotsInFile(const CPodDataFile& file, size_t size)
{
    const int64_t slot = static_cast<int64_t>(file.GetHeader().nodeHeaderSize) + file.GetNodeDataSize();
    const int64_t fit = slot > 0 ? static_cast<int64_t>(size) / slot + 1 : 0;
    return static_cast<int32_t>(std::min<int64_t>(file.GetNodeCount(), fit));
}

void Walk(CPodDataFile& file, size_t size, std::vector<int32_t>& heads)
{
    if (file.SeekToMetaData()) {
        int32_t key = 0;
        std::vector<uint8_t> body;
        while (file.ReadMetaRecord(key, body)) {
        }
    }
    const int32_t slots = SlotsInFile(file, size);
    std::vector<uint8_t> chain;
    for (int32_t n = 0; n < slots; ++n) {
        CPodNodeHeader h;
        if (!file.ReadNodeHeader(n, h) || h.IsFree() || h.chunk != 0)
            continue;
        file.ReadChain(h.classNumber, h.objectId, n, chain);
        heads.push_back(n);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = fuzz::ScratchPath("pod-file");
    if (!fuzz::WriteFile(path, data, size))
        return 0;
    std::vector<int32_t> heads;
    {
        CPodDataFile file;
        if (file.OpenReadOnly(path.c_str()))
            Walk(file, size, heads);
    }
    {
        CPodIndexFile index;
        if (index.Open(path.c_str())) {
            CPodIndexEntry e;
            for (int32_t i = 0; i < index.GetEntryCount(); ++i)
                index.ReadEntry(i, e);
        }
    }
    // Rewrites the first objects' chains as a database save would: free, then write anew.
    CPodDataFile file;
    if (!file.OpenReadWrite(path.c_str()))
        return 0;
    int32_t freeHead = -1;
    CPodNodeHeader first;
    if (file.GetNodeCount() > 0 && file.ReadNodeHeader(0, first) && first.IsFree())
        freeHead = 0;
    int32_t lastNode = file.GetNodeCount() - 1;
    const std::vector<uint8_t> bytes(static_cast<size_t>(std::min<int32_t>(file.GetNodeDataSize(), 64)) * 3 + 1, 0x5A);
    for (size_t i = 0; i < heads.size() && i < 4; ++i) {
        CPodNodeHeader h;
        if (!file.ReadNodeHeader(heads[i], h))
            continue;
        file.FreeChain(h.classNumber, h.objectId, heads[i], freeHead);
        int32_t firstNode = -1;
        file.WriteChain(h.classNumber, h.objectId, bytes.data(), bytes.size(), freeHead, lastNode, firstNode);
        std::vector<uint8_t> back;
        file.ReadChain(h.classNumber, h.objectId, firstNode, back);
    }
    file.WriteHeader();
    return 0;
}
