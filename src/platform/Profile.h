#pragma once
// The application profile: integers and strings by section and key, kept
// below the maker key in a text file of the user's configuration folder
// ($XDG_CONFIG_HOME/halberd/<maker key>/<application>.ini). Section and key
// names match without regard to ASCII case, as registry names do.
//
// Every read looks at the file afresh; every write rewrites it atomically
// under a lock file, so programs sharing the profile do not lose each
// other's values. A damaged line is skipped by the readers and kept as it is.
#include <cstdint>
#include <mutex>
#include <string>

namespace platform {

class Profile {
public:
    static constexpr const char* kMakerKey = "Kestrel Games";
    // A larger file is not ours to read or to overwrite.
    static constexpr std::size_t kMaxFileSize = 1u << 20;

    explicit Profile(std::string path);

    // The file of an application's profile below the maker key; empty when no
    // configuration folder is known or a name is not one plain file name.
    static std::string DefaultPath(const std::string& application,
                                   const std::string& makerKey = kMakerKey);

    std::string GetPath() const;
    void SetPath(std::string path);

    // The default when the value is absent or not of the asked kind.
    int32_t GetInt(const std::string& section, const std::string& key, int32_t defaultValue) const;
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultValue) const;
    // False when the file could not be written; the old file is then untouched.
    bool WriteInt(const std::string& section, const std::string& key, int32_t value);
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);

private:
    bool Write(const std::string& section, const std::string& key, const std::string& encoded);

    mutable std::mutex m_mutex;
    std::string m_path;
};

// The program's own profile; start-up points it at the program's file
// (DefaultPath of the program's name), tests at a file of their own.
Profile& GetApplicationProfile();

} // namespace platform
