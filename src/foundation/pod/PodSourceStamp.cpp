/*
 * Folds source bytes into one running 64-bit hash, then packs that hash into a 32-bit stamp; the
 * order of the Add calls matters.
 */
#include "foundation/pod/PodSourceStamp.h"

#include <cerrno>
#include <cstdlib>

void CPodSourceStamp::Add(const void* bytes, size_t count)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < count; ++i) {
        m_hash ^= p[i];
        m_hash *= 1099511628211ull;
    }
    // Ends each part, so that moving bytes from one source to the next changes the stamp.
    m_hash ^= 0xFFu;
    m_hash *= 1099511628211ull;
}

int32_t CPodSourceStamp::GetStamp() const
{
    const uint32_t folded = static_cast<uint32_t>(m_hash ^ (m_hash >> 32));
    uint32_t high = folded >> 16;
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
        char* end = nullptr;
        errno = 0;
        const unsigned long long seconds = std::strtoull(epoch, &end, 10);
        // Text with trailing characters or out of range is ignored, and the hash's bits stay.
        if (errno == 0 && end && *end == '\0')
            high = static_cast<uint32_t>(seconds);
    }
    // The 0x7FFF mask keeps the sign bit clear, so the stamp is never negative.
    return static_cast<int32_t>(((high & 0x7FFFu) << 16) | (folded & 0xFFFFu));
}
