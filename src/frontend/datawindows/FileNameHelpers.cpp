/*
 * Tests, cuts and swaps a four-character ending in place; each function builds on the one before,
 * so a name that does not match stays as it was.
 */
#include "frontend/datawindows/FileNameHelpers.h"

#include <cctype>

namespace {

constexpr size_t kExtensionLength = 4;

} // namespace

bool HasExtension(const std::string& name, const std::string& extension)
{
    // The full stop counts: "hbs" never matches, while the name ".hbs" does and is cut to nothing.
    if (name.size() < kExtensionLength || extension.size() != kExtensionLength)
        return false;
    const size_t start = name.size() - kExtensionLength;
    // tolower is undefined for negative values, hence the casts.
    for (size_t i = 0; i < kExtensionLength; ++i)
        if (std::tolower(static_cast<unsigned char>(name[start + i])) !=
            std::tolower(static_cast<unsigned char>(extension[i])))
            return false;
    return true;
}

bool RemoveExtension(std::string& name, const std::string& extension)
{
    if (!HasExtension(name, extension))
        return false;
    name.resize(name.size() - kExtensionLength);
    return true;
}

bool ReplaceExtension(std::string& name, const std::string& extension, const std::string& newExtension)
{
    if (!RemoveExtension(name, extension))
        return false;
    name += newExtension;
    return true;
}
