/*
 * Turns values into little-endian bytes and back. The typed transfers end in the virtual
 * TransferBytes, which the stream classes below implement; multi-byte integers can instead be read
 * straight from the memory window between m_inputAt and m_inputEnd. Counts and string lengths that
 * are read go through CheckAvailable before memory is allocated for them. Pointers travel as two
 * numbers and resolve through m_override, which the two-argument TransferObject sets for the
 * length of one call.
 */
#include "foundation/pod/PodArchive.h"

#include <cstring>
#include <istream>
#include <ostream>
#include <type_traits>
#include <vector>

#include "foundation/base/PodFloat.h"
#include "foundation/pod/PodObjectStore.h"
#include "foundation/pod/PodPersistent.h"

namespace {
constexpr int32_t kNullClassNumber = -255;
constexpr int32_t kNullObjectId = -1;

// Restores the override when a transfer ends, by return or by exception.
class OverrideScope {
public:
    // m_saved takes the old value before the body overwrites the slot, so scopes nest: when an
    // inner transfer against another database ends, the outer one gets its own override back.
    OverrideScope(CPodObjectStore*& slot, CPodObjectStore* value) : m_slot(slot), m_saved(slot) { slot = value; }
    ~OverrideScope() { m_slot = m_saved; }

private:
    CPodObjectStore*& m_slot;
    CPodObjectStore* m_saved;
};
} // namespace

CPodDatabase* CPodArchive::GetDatabase()
{
    return m_override ? m_override->AsDatabase() : nullptr;
}

void CPodArchive::FilterText(std::string&) {}

void CPodArchive::TransferObject(CPodStorable& value, CPodObjectStore* database)
{
    OverrideScope scope(m_override, database);
    TransferObject(value);
}

void CPodArchive::TransferObject(CPodStorable& value)
{
    value.Serialise(*this);
}

void CPodArchive::TransferPointer(CPodPersistent*& object)
{
    int32_t classNumber = kNullClassNumber;
    int32_t objectId = kNullObjectId;
    if (IsStoring()) {
        if (object) {
            classNumber = object->GetClassNumber();
            objectId = object->GetObjectID();
        }
        Transfer(classNumber);
        Transfer(objectId);
        return;
    }
    // Both numbers are read before either is tested, so the input stands at the next value even
    // when the pointer is null or there is no database. On loading, the object id alone marks a
    // null.
    Transfer(classNumber);
    Transfer(objectId);
    object = nullptr;
    if (objectId == kNullObjectId || !m_override)
        return;
    object = m_override->GetObject(classNumber, objectId);
}

size_t CPodArchive::GetRemaining() const
{
    return kUnknownRemaining;
}

// Shifts, not the memory layout, set the byte order, so the host's own order does not matter:
// 0x01020304 is stored as 04 03 02 01. Working in the unsigned type keeps sign bits out of the
// shifts; -2 as an int32_t is stored as FE FF FF FF and comes back as -2.
template <class T>
void CPodArchive::TransferLittleEndian(T& value)
{
    using U = std::make_unsigned_t<T>;
    unsigned char bytes[sizeof(T)];
    if (IsStoring()) {
        U bits = static_cast<U>(value);
        for (size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
        TransferBytes(bytes, sizeof(T));
    } else {
        // The window is used only when it holds the whole value. Otherwise TransferBytes is called
        // and decides what a short input means.
        if (m_inputAt && static_cast<size_t>(m_inputEnd - m_inputAt) >= sizeof(T)) {
            std::memcpy(bytes, m_inputAt, sizeof(T));
            m_inputAt += sizeof(T);
        } else {
            TransferBytes(bytes, sizeof(T));
        }
        U bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            bits = static_cast<U>(bits | static_cast<U>(static_cast<U>(bytes[i]) << (8 * i)));
        value = static_cast<T>(bits);
    }
}

void CPodArchive::Transfer(bool& value)
{
    // A loading caller's variable may not hold a value yet: it is not looked at.
    unsigned char byte = IsStoring() && value ? 1 : 0;
    TransferBytes(&byte, 1);
    if (IsLoading())
        value = byte != 0;
}

void CPodArchive::Transfer(char& value)
{
    TransferBytes(&value, 1);
}

void CPodArchive::Transfer(signed char& value)
{
    TransferBytes(&value, 1);
}

void CPodArchive::Transfer(unsigned char& value)
{
    TransferBytes(&value, 1);
}

void CPodArchive::Transfer(int16_t& value) { TransferLittleEndian(value); }
void CPodArchive::Transfer(uint16_t& value) { TransferLittleEndian(value); }
void CPodArchive::Transfer(int32_t& value) { TransferLittleEndian(value); }
void CPodArchive::Transfer(uint32_t& value) { TransferLittleEndian(value); }
void CPodArchive::Transfer64(int64_t& value) { TransferLittleEndian(value); }
void CPodArchive::Transfer64(uint64_t& value) { TransferLittleEndian(value); }

void CPodArchive::Transfer(CPodFloat& value)
{
    int32_t raw = value.GetRaw();
    Transfer(raw);
    if (IsLoading())
        value.SetRaw(raw);
}

void CPodArchive::Transfer(std::string& value)
{
    if (IsStoring()) {
        // The length written and tested below is that of the filtered copy, so a filter that
        // lengthens the text can push it over the limit.
        std::string copy = value;
        FilterText(copy);
        // The length word goes out before the limit is tested, as the stored form
        // always did; the exception abandons the output anyway.
        uint32_t length = static_cast<uint32_t>(copy.size());
        Transfer(length);
        if (copy.size() > kMaxStringLength)
            throw CPodBadDataException();
        if (length)
            TransferBytes(copy.data(), static_cast<int>(length));
        return;
    }
    uint32_t length = 0;
    Transfer(length);
    // The fixed limit is needed besides CheckAvailable, which lets every length pass when the
    // input cannot tell what remains. A length of 65536 is still accepted.
    if (length > kMaxStringLength)
        throw CPodBadDataException();
    CheckAvailable(length, 1);
    // The extra zero byte ends the text when the stored bytes contain none. A stored length of 5
    // with the bytes a, b, 0, c, d gives "ab", yet all five bytes are consumed.
    std::vector<char> bytes(length + 1, '\0');
    if (length)
        TransferBytes(bytes.data(), static_cast<int>(length));
    // Text stops at the first zero byte, wherever the stored length says it ends.
    value.assign(bytes.data());
}

void CPodArchive::Transfer(const std::string& value)
{
    std::string copy = value;
    if (IsStoring())
        Transfer(copy);
}

void CPodArchive::TransferAsByte(int32_t& value)
{
    // Values outside 0 to 255 do not survive the round trip: 300 is stored as 44, and -1 loads as
    // 255.
    unsigned char byte = static_cast<unsigned char>(value);
    Transfer(byte);
    if (IsLoading())
        value = byte;
}

void CPodArchive::TransferCount(uint32_t& count, size_t minBytesEach)
{
    Transfer(count);
    if (IsLoading())
        CheckAvailable(count, minBytesEach);
}

void CPodArchive::TransferCount(int32_t& count, size_t minBytesEach)
{
    Transfer(count);
    if (IsLoading()) {
        // The sign is tested before the cast: -1 would become a huge unsigned count, which
        // CheckAvailable lets through when the remaining size is unknown.
        if (count < 0)
            throw CPodBadDataException();
        CheckAvailable(static_cast<uint64_t>(count), minBytesEach);
    }
}

void CPodArchive::CheckAvailable(uint64_t count, size_t bytesEach) const
{
    if (IsStoring() || count == 0)
        return;
    const size_t remaining = m_inputAt ? static_cast<size_t>(m_inputEnd - m_inputAt) : GetRemaining();
    if (remaining == kUnknownRemaining)
        return;
    const uint64_t each = bytesEach ? bytesEach : 1;
    // Dividing avoids the overflow that count * each could run into. With 10 bytes left and 4 per
    // element, 10 / 4 is 2, so 2 elements pass and 3 throw.
    if (count > remaining / each)
        throw CPodBadDataException();
}

void CPodArchive::WriteBytes(const void* buffer, int length)
{
    if (!IsStoring() || length <= 0)
        return;
    // TransferBytes of a storing archive only reads the buffer.
    TransferBytes(const_cast<void*>(buffer), length);
}

void CPodStreamReadArchive::TransferBytes(void* buffer, int length)
{
    if (length <= 0)
        return;
    m_stream.read(static_cast<char*>(buffer), length);
    // gcount tells how much really arrived. If 2 of 4 bytes were read, the last 2 are set to zero,
    // so the caller never sees stale buffer contents.
    const std::streamsize got = m_stream.gcount();
    if (got < length)
        std::memset(static_cast<char*>(buffer) + got, 0, static_cast<size_t>(length - got));
}

size_t CPodStreamReadArchive::GetRemaining() const
{
    // A failed stream counts as empty, so a non-zero count checked after a short read throws.
    if (!m_stream.good())
        return 0;
    const std::streampos here = m_stream.tellg();
    if (here == std::streampos(-1))
        return kUnknownRemaining;
    m_stream.seekg(0, std::ios::end);
    const std::streampos end = m_stream.tellg();
    m_stream.seekg(here);
    if (end == std::streampos(-1) || end < here) {
        // The failure flags must be cleared before seeking back, because seekg does nothing on a
        // failed stream.
        m_stream.clear();
        m_stream.seekg(here);
        return kUnknownRemaining;
    }
    return static_cast<size_t>(end - here);
}

void CPodStreamWriteArchive::TransferBytes(void* buffer, int length)
{
    if (length > 0)
        m_stream.write(static_cast<const char*>(buffer), length);
}
