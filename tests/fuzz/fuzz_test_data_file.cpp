// A test data file from untrusted bytes: whatever loads (all of it, or the
// entries before a damaged one) prints into a scratch folder, and its recordings
// land there under new names only.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "app/testing/TestDataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = fuzz::ScratchPath(".dat");
    static const std::string folder = fuzz::ScratchPath("-recordings");
    if (!fuzz::WriteFile(path, data, size))
        return 0;
    TestDataFileReader reader;
    const TestDataResult result = reader.Load(path, 0);
    if (result < kTestDataOk || result > kTestDataBadData)
        __builtin_trap();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directory(folder, ignored);
    std::FILE* out = std::fopen("/dev/null", "w");
    if (!out)
        return 0;
    reader.Print(out, folder + "/");
    std::fclose(out);
    for (int i = 0; i < reader.GetEntryCount(); ++i)
        if (!reader.GetEntry(i))
            __builtin_trap();
    return 0;
}
