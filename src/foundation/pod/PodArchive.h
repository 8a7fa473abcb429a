#pragma once
// The archive: the one road by which every stored value and object is written and
// read (Pod files, raw file records, network messages). A value's Serialise runs
// in both directions; the archive's fixed direction decides whether each Transfer
// writes the variable or overwrites it with what is read.
//
// Every value is moved as little-endian bytes with nothing in between. Windows
// widths hold: use int32_t/uint32_t for a stored long, int or DWORD, uint16_t for a
// WORD; transferring a `long` does not compile.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "foundation/base/ZRException.h"
#include "foundation/pod/CPodTextFilter.h"

class CPodDatabase;
class CPodFloat;
class CPodObjectStore;
class CPodPersistent;
class CPodStorable;

class CPodException : public ZRException {
public:
    CPodException() : ZRException("Unknown Pod error") {}

protected:
    explicit CPodException(std::string message) : ZRException(std::move(message)) {}
};

// Stored data that cannot be right: a string longer than the limit, a count larger
// than what is left of the input, an object whose bytes run out.
class CPodBadDataException : public CPodException {
public:
    CPodBadDataException() : CPodException("Database is corrupt") {}
    // What is wrong, for the player: "Database is corrupt: <what>".
    explicit CPodBadDataException(const std::string& what) : CPodException("Database is corrupt: " + what) {}
};

class CPodArchive {
public:
    static constexpr uint32_t kMaxStringLength = 65536;
    // GetRemaining of a source that cannot tell (a live connection, a pipe).
    static constexpr size_t kUnknownRemaining = SIZE_MAX;

    virtual ~CPodArchive() = default;
    CPodArchive(const CPodArchive&) = delete;
    CPodArchive& operator=(const CPodArchive&) = delete;

    // The data version of what is read or written; Serialise routines test it to keep
    // older layouts in both directions.
    virtual int32_t GetVersion() = 0;
    // Moves length raw bytes between the buffer and the archive, in its direction.
    // A loading archive whose input runs out throws CPodBadDataException (stream
    // archives instead leave the stream failed and the rest of the buffer zero).
    virtual void TransferBytes(void* buffer, int length) = 0;
    // The database against which persistent pointers resolve: here, the override.
    virtual CPodDatabase* GetDatabase();
    // Applied to every string before it is stored; nothing here.
    virtual void FilterText(std::string& text);
    // Transfers one value with its pointers resolving in the given database.
    virtual void TransferObject(CPodStorable& value, CPodObjectStore* database);
    virtual void TransferObject(CPodStorable& value);
    // A direct pointer: class number and object id, null as -255, -1. Loading
    // fetches the object from the override database (null when there is none).
    // A storing archive that clears object makes the pointer drop its target.
    virtual void TransferPointer(CPodPersistent*& object);
    // Bytes left to read, or kUnknownRemaining.
    virtual size_t GetRemaining() const;

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }

    void Transfer(bool& value);
    void Transfer(char& value);
    void Transfer(signed char& value);
    void Transfer(unsigned char& value);
    void Transfer(int16_t& value);
    void Transfer(uint16_t& value);
    void Transfer(int32_t& value);
    void Transfer(uint32_t& value);
    // A 64-bit value, low word first. Named apart because int64_t is `long` here,
    // while a stored Windows long is 32 bits.
    void Transfer64(int64_t& value);
    void Transfer64(uint64_t& value);
    // Refused: a Windows long is 32 bits but ours is 64. Use int32_t (or Transfer64).
    void Transfer(long& value) = delete;
    void Transfer(unsigned long& value) = delete;
    void Transfer(long long& value) = delete;
    void Transfer(unsigned long long& value) = delete;
    // The raw fixed-point word, as one signed 32-bit value.
    void Transfer(CPodFloat& value);
    // 32-bit unsigned length, then the characters without a terminator.
    void Transfer(std::string& value);
    // Storing only: goes through a copy with the same encoding.
    void Transfer(const std::string& value);

    // An enumeration or small number held as 32 bits and stored as one byte: the low
    // byte is written; a read byte is zero-extended.
    void TransferAsByte(int32_t& value);

    // An element count. On loading, a count whose elements (each at least
    // minBytesEach bytes) cannot fit in what remains throws CPodBadDataException
    // before the caller allocates anything. Signed counts below 0 throw too.
    void TransferCount(uint32_t& count, size_t minBytesEach);
    void TransferCount(int32_t& count, size_t minBytesEach);
    // Throws CPodBadDataException unless count elements of bytesEach bytes can still
    // be read. Does nothing when storing or when the input cannot tell.
    void CheckAvailable(uint64_t count, size_t bytesEach) const;

    // The storing halves alone.
    template <class T>
    void Write(T value)
    {
        if (IsStoring())
            Transfer(value);
    }
    void Write(const std::string& value) { Transfer(value); }
    void WriteBytes(const void* buffer, int length);

protected:
    explicit CPodArchive(bool storing) : m_storing(storing) {}

    CPodObjectStore* GetOverride() const { return m_override; }

    // A loading archive whose input is bytes in memory points these at what is left
    // of them (and its TransferBytes and GetRemaining read the same), so that each
    // value is read without a call to it.
    const uint8_t* m_inputAt = nullptr;
    const uint8_t* m_inputEnd = nullptr;

private:
    template <class T>
    void TransferLittleEndian(T& value);

    const bool m_storing;
    CPodObjectStore* m_override = nullptr;
};

// An archive over a standard stream: the Pod file's header, node headers, index
// entries and meta records. No data version, no database.
class CPodStreamArchive : public CPodArchive {
public:
    int32_t GetVersion() override { return -1; }
    CPodDatabase* GetDatabase() override { return nullptr; }

protected:
    explicit CPodStreamArchive(bool storing) : CPodArchive(storing) {}
};

class CPodStreamReadArchive : public CPodStreamArchive {
public:
    explicit CPodStreamReadArchive(std::istream& stream) : CPodStreamArchive(false), m_stream(stream) {}
    // A short read fails the stream (callers test it) and zero-fills the rest.
    void TransferBytes(void* buffer, int length) override;
    // Measured on a seekable stream, else unknown.
    size_t GetRemaining() const override;

private:
    std::istream& m_stream;
};

class CPodStreamWriteArchive : public CPodStreamArchive {
public:
    explicit CPodStreamWriteArchive(std::ostream& stream) : CPodStreamArchive(true), m_stream(stream) {}
    void TransferBytes(void* buffer, int length) override;

private:
    std::ostream& m_stream;
};
