// The functions that other programs call: contexts as opaque handles, every
// failure turned into false so that nothing is thrown into the caller.
#include "Rosterwright.h"
#include "RosterwrightDlg.h"
#include "RosterwrightResources.h"

#include "editors/estab/EstabArchive.h"
#include "editors/estab/EstabContext.h"
#include "estab/EstabRegistration.h"
#include "foundation/pod/PodRegistration.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>

#define ROSTERWRIGHT_EXPORT __attribute__((visibility("default")))

namespace {

void RegisterClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterFoundationClasses();
        RegisterEstabClasses();
    });
}

// Runs the body; any exception at all becomes false.
template <class Body>
bool Guarded(Body&& body)
{
    try {
        RegisterClasses();
        return body();
    } catch (...) {
        return false;
    }
}

} // namespace

extern "C" {

ROSTERWRIGHT_EXPORT bool CreateEstab(EstabContext** handle)
{
    return Guarded([&] {
        if (!handle)
            return false;
        auto context = std::make_unique<EstabContext>();
        context->New();
        *handle = context.release();
        return true;
    });
}

ROSTERWRIGHT_EXPORT bool OpenEstab(const char* path, EstabContext** handle)
{
    return Guarded([&] {
        if (!path || !handle)
            return false;
        auto context = std::make_unique<EstabContext>();
        context->Open(path);
        *handle = context.release();
        return true;
    });
}

ROSTERWRIGHT_EXPORT bool SaveEstab(EstabContext* handle, const char* path)
{
    return Guarded([&] {
        if (!handle || !path)
            return false;
        return handle->Save(path);
    });
}

ROSTERWRIGHT_EXPORT bool CloseEstab(EstabContext* handle)
{
    try {
        delete handle;
    } catch (...) {
    }
    return true;
}

ROSTERWRIGHT_EXPORT bool ImportEstabXML(EstabContext* handle, const char* xmlText, const char* imageFolder)
{
    return Guarded([&] {
        if (!handle || !xmlText)
            return false;
        EstabImageMap images;
        if (imageFolder && *imageFolder)
            LoadImageFolder(imageFolder, images);
        const int32_t failedBefore = [&] {
            int32_t sum = 0;
            for (int k = 0; k < kXMLKindCount; ++k)
                sum += handle->GetCounts(static_cast<EstabXMLKind>(k)).failed;
            return sum;
        }();
        handle->ImportXML(xmlText, images);
        int32_t failedAfter = 0;
        for (int k = 0; k < kXMLKindCount; ++k)
            failedAfter += handle->GetCounts(static_cast<EstabXMLKind>(k)).failed;
        // a record that did not import is a failed import, not a success
        return failedAfter == failedBefore;
    });
}

ROSTERWRIGHT_EXPORT void LaunchRosterwright()
{
    try {
        RegisterClasses();
        // inside another program our own templates come first, and its order comes back
        platform::ResourceModuleFirst own(&rosterwright::RosterwrightResources(platform::ResourceModuleKind::Library));
        RunRosterwrightDialog(false);
    } catch (...) {
    }
}

} // extern "C"

namespace {

// The body of the entries kept for programs that look them up.
bool ReservedEntry()
{
    return false;
}

} // namespace

extern "C" {

ROSTERWRIGHT_EXPORT bool OpenEXAFile(_EXAHandle**, const char*)
{
    return ReservedEntry();
}

ROSTERWRIGHT_EXPORT bool SaveEXAFile(_EXAHandle*, const char*)
{
    return ReservedEntry();
}

ROSTERWRIGHT_EXPORT bool GetSomething(char* buffer, unsigned size)
{
    static const char kText[] = "hello world!";
    if (size < sizeof kText || !buffer)
        return false;
    std::memcpy(buffer, kText, sizeof kText);
    return true;
}

} // extern "C"

ROSTERWRIGHT_EXPORT bool EXA_GetEstabXML(_EXAHandle*, _StringHandle**)
{
    return ReservedEntry();
}
