// BMP data and texts of the byte buffer from untrusted bytes: what reads as a
// bitmap writes and reads back the same, and texts never reach past the buffer.
#include <cstdint>
#include <cstring>
#include <string>

#include "display/media/BetterBitmap.h"
#include "display/media/ByteBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    ByteBuffer buffer;
    buffer.SetSize(static_cast<uint32_t>(size));
    if (size)
        std::memcpy(buffer.Data(), data, size);

    BetterBitmap bitmap;
    if (bitmap.LoadFromBMPData(buffer)) {
        if (buffer.GetPosition() > buffer.Size())
            __builtin_trap();
        ByteBuffer written;
        if (!bitmap.WriteBMPData(written))
            __builtin_trap();
        BetterBitmap again;
        if (!again.LoadFromBMPData(written) || again != bitmap)
            __builtin_trap();
    } else if (!bitmap.IsEmpty()) {
        __builtin_trap(); // refused with something attached
    }

    buffer.SetSize(static_cast<uint32_t>(size));
    std::string text;
    while (buffer.ReadString(text))
        if (text.size() > ByteBuffer::kMaxStringLength || buffer.GetPosition() > buffer.Size())
            __builtin_trap();
    return 0;
}
