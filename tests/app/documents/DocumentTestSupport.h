#pragma once
// Shared set-up of the document tests: a program folder of their own with
// copies of the bundled demo's files, files at other data versions, and the
// program-wide settings (data folder, dump folder, profile) pointed at the
// folder for the test's life and put back afterwards.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/documents/Win32ScenarioDocument.h"
#include "app/testing/FPDataDump.h"
#include "foundation/pod/PodDatabase.h"
#include "platform/Profile.h"
#include "support/ScenarioBuilder.h"

namespace documenttest {

namespace fs = std::filesystem;

inline std::string BundledFolder() { return HALBERD_PROGRAM_DIR; }
inline std::string BundledDemo() { return BundledFolder() + "/Scenarios/Valmoro.hbs"; }

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A word of a Pod file's header: 12 the node data size, 20 the data version.
inline int32_t HeaderWord(const std::string& path, size_t offset)
{
    const std::string bytes = ReadText(path);
    if (bytes.size() < offset + 4)
        return -1;
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[offset + size_t(i)]);
    return static_cast<int32_t>(value);
}

// Every object loaded, then written anew at the version and node size.
inline bool CopyAtVersion(const std::string& from, const std::string& to, int32_t version, int nodeSize = 128)
{
    CPodDatabase database;
    if (!database.Open(from.c_str(), CPodDatabase::kReadOnly))
        return false;
    for (CPodEntryIterator it(database); !it.AtEnd(); it.Next())
        database.GetObject(it.GetClassNumber(), it.GetObjectID());
    return database.Create(to.c_str(), version, nodeSize) && database.Close();
}

// A program folder of the test's own: "Maps", "Estabs", "Scenarios" and "Dump"
// with copies of the demo's files (the folders named in other cases where
// asked). The documents, the dumps and the profile use it while it lives.
class ProgramFolder {
public:
    explicit ProgramFolder(const char* maps = "Maps", const char* estabs = "Estabs")
    {
        scentest::RegisterClasses();
        std::string pattern = (fs::temp_directory_path() / "halberd-documents-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
        // A copy that fails leaves no folder behind.
        try {
            Fill(maps, estabs);
        } catch (...) {
            std::error_code ignored;
            fs::remove_all(path, ignored);
            throw;
        }
        previousProfile = platform::GetApplicationProfile().GetPath();
        platform::GetApplicationProfile().SetPath(path + "/profile.ini");
        Win32ScenarioDocument::SetProgramFolder(path);
        FPDataDump::SetBaseFolder(path);
    }
    ~ProgramFolder()
    {
        Win32ScenarioDocument::SetProgramFolder("");
        FPDataDump::SetBaseFolder("");
        platform::GetApplicationProfile().SetPath(previousProfile);
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    std::string Demo() const { return path + "/Scenarios/Valmoro.hbs"; }
    std::string Dump(const std::string& name) const { return path + "/Dump/" + name; }

    std::string path;

private:
    void Fill(const char* maps, const char* estabs)
    {
        fs::create_directories(path + "/Scenarios");
        fs::create_directories(path + "/Dump");
        if (maps) {
            fs::create_directories(path + "/" + maps);
            fs::copy_file(BundledFolder() + "/Maps/Valmoro.hbp", path + "/" + maps + "/Valmoro.hbp");
        }
        if (estabs) {
            fs::create_directories(path + "/" + estabs);
            fs::copy_file(BundledFolder() + "/Estabs/Corps1944.hbe", path + "/" + estabs + "/Corps1944.hbe");
        }
        fs::copy_file(BundledDemo(), Demo());
    }
    std::string previousProfile;
};

} // namespace documenttest
