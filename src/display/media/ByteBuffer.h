#pragma once
// A growable byte buffer with a read position: 32-bit little-endian integers,
// and texts as a 32-bit length followed by their characters. Reads never go
// past what the buffer holds. Header-only, so that the model can use it without
// the drawing library.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

class ByteBuffer {
public:
    // The longest text ReadString accepts.
    static constexpr std::int32_t kMaxStringLength = 0xFFFFF;

    ByteBuffer() = default;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;
    ~ByteBuffer() { std::free(data); }

    void Append(const void* bytes, std::uint32_t n)
    {
        if (n == 0)
            return;
        if (n > UINT32_MAX - size)
            throw std::bad_alloc();
        if (capacity < size + n) {
            std::uint64_t wanted = capacity;
            while (wanted < static_cast<std::uint64_t>(size) + n)
                wanted = wanted == 0 ? 1024 : wanted * 2;
            Reallocate(wanted > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(wanted));
        }
        std::memcpy(data + size, bytes, n);
        size += n;
    }
    void AppendInt32(std::int32_t value)
    {
        const std::uint32_t v = static_cast<std::uint32_t>(value);
        const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                       static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
        Append(bytes, 4);
    }
    void AppendString(const std::string& text)
    {
        AppendInt32(static_cast<std::int32_t>(text.size()));
        Append(text.data(), static_cast<std::uint32_t>(text.size()));
    }

    // False, nothing moved, when fewer than n bytes remain.
    bool Read(void* target, std::uint32_t n)
    {
        if (n > size - position)
            return false;
        if (n)
            std::memcpy(target, data + position, n);
        position += n;
        return true;
    }
    bool ReadInt32(std::int32_t& value)
    {
        std::uint8_t b[4];
        if (!Read(b, 4))
            return false;
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                                          (static_cast<std::uint32_t>(b[2]) << 16) |
                                          (static_cast<std::uint32_t>(b[3]) << 24));
        return true;
    }
    // A failure after the length leaves the position after it.
    bool ReadString(std::string& text)
    {
        std::int32_t length = 0;
        if (!ReadInt32(length) || length < 0 || length > kMaxStringLength)
            return false;
        if (length == 0) {
            text.clear();
            return true;
        }
        const std::uint8_t* chars = Take(static_cast<std::uint32_t>(length));
        if (!chars)
            return false;
        text.assign(reinterpret_cast<const char*>(chars), static_cast<std::size_t>(length));
        return true;
    }
    // The next n bytes, the position moved past them; null, nothing moved, when
    // fewer remain.
    const std::uint8_t* Take(std::uint32_t n)
    {
        if (n > size - position)
            return nullptr;
        const std::uint8_t* at = data + position;
        position += n;
        return at;
    }

    // For filling from outside: holds n bytes (their contents as they were) to
    // be read from the start.
    void SetSize(std::uint32_t n)
    {
        if (capacity < n)
            Reallocate(n);
        size = n;
        position = 0;
    }
    void Clear()
    {
        size = 0;
        position = 0;
    }

    std::uint8_t* Data() { return data; }
    const std::uint8_t* Data() const { return data; }
    std::uint32_t Size() const { return size; }
    std::uint32_t Capacity() const { return capacity; }
    std::uint32_t GetPosition() const { return position; }

private:
    void Reallocate(std::uint32_t n)
    {
        void* grown = std::realloc(data, n);
        if (!grown)
            throw std::bad_alloc();
        data = static_cast<std::uint8_t*>(grown);
        capacity = n;
    }

    std::uint8_t* data = nullptr;
    std::uint32_t capacity = 0;
    std::uint32_t size = 0;
    std::uint32_t position = 0;
};
