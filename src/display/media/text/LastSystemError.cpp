#include "display/media/text/LastSystemError.h"

#include <cstring>

namespace {

// strerror_r comes in two forms: the GNU one answers the text, the POSIX one fills the buffer.
[[maybe_unused]] const char* TextOf(const char* answered, const char*) { return answered; }
[[maybe_unused]] const char* TextOf(int failed, const char* buffer) { return failed == 0 ? buffer : nullptr; }

} // namespace

LastSystemError::LastSystemError(int errorCode)
{
    char buffer[256] = {};
    if (const char* found = TextOf(strerror_r(errorCode, buffer, sizeof buffer), buffer))
        text = found;
}
