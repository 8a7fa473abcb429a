// The profile file from untrusted text: values read by section and key, then a
// value written, which must keep the file's other lines and read back.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = fuzz::ScratchPath("profile.ini");
    if (!fuzz::WriteFile(path, data, size))
        return 0;
    platform::Profile profile(path);
    static const char* const kSections[] = {"Settings", "settings", "Recent Files", "", "A"};
    static const char* const kKeys[] = {"Width", "Name", "File1", "", "a"};
    // Every lookup reads the whole file again, so each input tries a few of the
    // pairs; the input's size walks through all of them over a campaign.
    for (size_t i = 0; i < 3; ++i) {
        const size_t pair = (size + i * 9) % 25;
        const char* section = kSections[pair / 5];
        const char* key = kKeys[pair % 5];
        profile.GetInt(section, key, -7);
        profile.GetString(section, key, "none");
    }
    const std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 40));
    if (profile.WriteString("Settings", "Name", text) && profile.GetString("Settings", "Name", "") != text)
        __builtin_trap();
    if (profile.WriteInt("New Section", "Value", -12345) && profile.GetInt("New Section", "Value", 0) != -12345)
        __builtin_trap();
    return 0;
}
