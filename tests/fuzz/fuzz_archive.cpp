// Stored values and records read from untrusted bytes through the memory network
// archive and the stream archive: a damaged value must end in CPodException.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "foundation/base/ZRException.h"
#include "foundation/pod/PodArchive.h"
#include "session/game/GNMemoryNetArchive.h"

namespace {

// Reads the value of the operation byte; a record takes the byte after it too,
// which picks the class with the operation's own five free bits (so that every
// class of the program is in reach however many there are). Returns the
// operation bytes used.
size_t ReadValue(CPodArchive& archive, const uint8_t* op, size_t left)
{
    const uint8_t code = op[0];
    switch (code % 16) {
    case 0: { bool v = false; archive.Transfer(v); break; }
    case 1: { char v = 0; archive.Transfer(v); break; }
    case 2: { int16_t v = 0; archive.Transfer(v); break; }
    case 3: { uint16_t v = 0; archive.Transfer(v); break; }
    case 4: { int32_t v = 0; archive.Transfer(v); break; }
    case 5: { uint32_t v = 0; archive.Transfer(v); break; }
    case 6: { int64_t v = 0; archive.Transfer64(v); break; }
    case 7: { CPodFloat v; archive.Transfer(v); break; }
    case 8: { std::string v; archive.Transfer(v); break; }
    case 9: { int32_t v = 0; archive.TransferAsByte(v); break; }
    case 10: {
        int32_t count = 0;
        archive.TransferCount(count, 1 + code / 16);
        std::vector<uint8_t> items(static_cast<size_t>(count));
        break;
    }
    case 11: { CPodPersistent* p = nullptr; archive.TransferPointer(p); break; }
    case 12: {
        ZRRect<int32_t> r; ZRSize<CPodFloat> s; ZRPolarCoord<int32_t> p; ZRPolarCoord<CPodFloat> q;
        archive.TransferObject(r); archive.TransferObject(s); archive.TransferObject(p); archive.TransferObject(q);
        break;
    }
    case 13: {
        ZRColor c; ZRDuration d; ZRDateTime t; GridLoc g;
        archive.TransferObject(c); archive.TransferObject(d); archive.TransferObject(t); archive.TransferObject(g);
        break;
    }
    default: {
        // Every concrete record class of the program, made through its class record.
        const std::vector<int32_t>& classes = fuzz::ConcreteClasses();
        const size_t high = left > 1 ? op[1] : 0;
        const size_t index = high * 32 + (code / 16) * 2 + (code % 16 - 14);
        CPtr<CPodPersistent> object = CPodClassRegistry::Get().Create(classes[index % classes.size()]);
        if (object) {
            archive.TransferObject(*object);
            fuzz::UseObject(*object);
        }
        return left > 1 ? 2 : 1;
    }
    }
    return 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::RegisterModelClasses();
    if (size < 2)
        return 0;
    // The first byte picks the data version and which archive reads, the second
    // counts the operation bytes that follow; the stored bytes of the values come
    // after them.
    static const int32_t kVersions[] = {0, 100, 150, 163, 999999};
    const int32_t version = kVersions[data[0] % 5];
    const bool stream = data[0] >= 128;
    const uint8_t* ops = data + 1;
    const size_t opCount = std::min<size_t>(data[1], size - 2);
    const uint8_t* bytes = data + 2 + opCount;
    const size_t byteCount = size - 2 - opCount;
    try {
        if (stream) {
            std::istringstream in(std::string(reinterpret_cast<const char*>(bytes), byteCount));
            CPodStreamReadArchive archive(in);
            for (size_t i = 0; i < opCount && in.good();)
                i += ReadValue(archive, ops + 1 + i, opCount - i);
        } else {
            GNMemoryInputNetReadArchive archive(bytes, byteCount, version);
            for (size_t i = 0; i < opCount;)
                i += ReadValue(archive, ops + 1 + i, opCount - i);
        }
    } catch (const ZRException&) {
    }
    FuzzRecord::BreakAllLinks();
    return 0;
}
