// A password setting from a peer's challenge, and a stored password form from a
// saved game: a setting is taken only with this program's kind, costs within
// its bounds and a whole salt, so that deriving a key from it stays cheap; a
// stored form's setting is taken when the form's is, and its key has the hash's
// length. Nothing derives a key here: that is the slow part, bounded above.
#include <cstdint>
#include <cstdio>
#include <string>

#include "ai/scheduling/ScenPasswordForm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (IsPasswordSetting(text) && !text.empty()) {
        unsigned long long memory = 0, passes = 0;
        const size_t costs = text.find("$m=");
        if (costs == std::string::npos ||
            std::sscanf(text.c_str() + costs, "$m=%llu,t=%llu,p=1$", &memory, &passes) != 2 ||
            memory > 256ull * 1024 || passes > 16 || passes < 1)
            __builtin_trap();
    }
    std::string key;
    if (GetStoredPasswordKey(text, key)) {
        const std::string setting = GetPasswordSetting(text);
        if (!IsPasswordSetting(setting) || (IsProtectedPasswordForm(text) && key.size() != 32))
            __builtin_trap();
        if (MakePasswordProof(key, "challenge", 7).size() != 64)
            __builtin_trap();
    }
    return 0;
}
