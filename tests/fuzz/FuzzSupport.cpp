/*
 * Holds what the fuzz targets share: a record that stores many kinds of value and reference,
 * scratch paths, class registration and a first use of objects just read. Each FuzzRecord enters
 * itself in a process-wide set, which lets BreakAllLinks reach cycles that nothing else holds. The
 * registration functions build on one another and run their work once, so ConcreteClasses can be
 * called without preparation.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "display/icons/Win32ForceIcons.h"
#include "display/media/BetterBitmap.h"
#include "estab/EstabRegistration.h"
#include "foundation/base/ZRImage.h"
#include "foundation/pod/PodRegistration.h"
#include "map/MapCode.h"
#include "map/MapObj.h"
#include "map/MapRegistration.h"
#include "scenario/model/ScenRegistration.h"

POD_IMPLEMENT_CLASS(FuzzRecord, CPodPersistent)

void FuzzRecord::Serialise(CPodArchive& archive)
{
    // The order of these calls is the stored layout, for reading and writing alike; moving one
    // changes what existing bytes mean.
    CPodPersistent::Serialise(archive);
    archive.Transfer(value);
    archive.Transfer(name);
    archive.Transfer(real);
    archive.TransferObject(colour);
    archive.TransferObject(duration);
    archive.TransferObject(when);
    archive.TransferObject(cell);
    archive.TransferObject(box);
    archive.TransferObject(place);
    archive.TransferObject(direct);
    archive.TransferObject(byKey);
    archive.TransferObject(numbers);
    archive.TransferObject(names);
    archive.TransferObject(children);
    // The database is set before the keys are read; when writing, it is left as it is.
    if (archive.IsLoading())
        keys.SetDatabase(GetDatabase());
    archive.TransferObject(keys);
    archive.TransferObject(points);
    archive.TransferObject(queue);
}

namespace {
std::set<FuzzRecord*>& LiveRecords()
{
    // A local static exists before the first record enters itself, whatever the order of static
    // initialisation.
    static std::set<FuzzRecord*> live;
    return live;
}
} // namespace

FuzzRecord::FuzzRecord()
{
    LiveRecords().insert(this);
}

FuzzRecord::~FuzzRecord()
{
    LiveRecords().erase(this);
}

// The set cannot be walked directly, because each destructor erases from it. Two records that
// point at each other both stay alive in the vector while their links are cut, and go when it
// does.
void FuzzRecord::BreakAllLinks()
{
    // Breaking one record's links may delete others: hold them all first.
    std::vector<CPtr<FuzzRecord>> held(LiveRecords().begin(), LiveRecords().end());
    for (FuzzRecord* record : held)
        record->BreakLinks();
}

void FuzzRecord::BreakLinks()
{
    // Only members that refer to other records are dropped; plain values cannot form a cycle.
    direct.Reset();
    children.clear();
    byKey.SetNull();
    keys.clear();
}

namespace fuzz {

namespace {
std::map<std::string, std::string>& Paths()
{
    static std::map<std::string, std::string> paths;
    return paths;
}

void RemovePaths()
{
    for (const auto& [suffix, path] : Paths()) {
        // Results are ignored, as a path may never have been written or have no lock file.
        std::remove(path.c_str());
        std::remove((path + ".lock").c_str());
    }
}
} // namespace

const std::string& ScratchPath(const char* suffix)
{
    auto& paths = Paths();
    auto it = paths.find(suffix);
    if (it != paths.end())
        return it->second;
    // The map is empty only on the first call, so the handler is registered once. The map was
    // constructed before that, so it is still alive when the handler runs at exit.
    if (paths.empty())
        std::atexit(RemovePaths);
    std::string folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "";
    if (folder.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        folder = tmp && *tmp ? tmp : "/tmp";
    }
    // The process number keeps parallel runs apart: suffix "program" in process 42 ends in
    // halberd-fuzz-42-program.
    std::string path = folder + "/halberd-fuzz-" + std::to_string(getpid()) + "-" + suffix;
    // Later insertions do not move a std::map's elements, so callers may keep the reference.
    return paths.emplace(suffix, path).first->second;
}

bool WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = (size == 0 || std::fwrite(data, 1, size, f) == size);
    // Closing comes first, so the file is closed even after a short write, and a failure to flush
    // counts too.
    return std::fclose(f) == 0 && ok;
}

void RegisterClasses()
{
    static const bool done = [] {
        RegisterFoundationClasses();
        RegisterEstabClasses();
        RegisterMapClasses();
        FuzzRecord::StaticClass();
        return true;
    }();
    (void)done;
}

void RegisterModelClasses()
{
    static const bool done = [] {
        RegisterClasses();
        RegisterScenarioClasses();
        return true;
    }();
    (void)done;
}

const std::vector<int32_t>& ConcreteClasses()
{
    static const std::vector<int32_t> numbers = [] {
        RegisterModelClasses();
        std::vector<int32_t> out;
        const CPodClassRegistry& registry = CPodClassRegistry::Get();
        // Both ends are included. Numbers without a class and abstract classes, which cannot be
        // created, are passed over.
        for (int32_t n = CPodClassRegistry::kMin; n <= CPodClassRegistry::kMax; ++n) {
            const CPodClass* record = registry.GetClass(n);
            if (record && !record->IsAbstract())
                out.push_back(n);
        }
        return out;
    }();
    return numbers;
}

void UseObject(CPodPersistent& object)
{
    if (auto* image = dynamic_cast<ZRImage*>(&object)) {
        image->GetPixels();
        image->ReleasePixels();
        int rows = 0;
        image->GetPixels(rows);
        image->ReleasePixels();
        const int w = image->GetWidth(), h = image->GetHeight();
        // the establishment pane's bitmap, for pictures of a size a pane shows
        if (w > 0 && h > 0 && w <= 1024 && h <= 1024) {
            BetterBitmap bitmap;
            Win32ForceIcons::ConvertImageToBitmap(*image, bitmap);
        }
        // These run for a picture of any size: the first pixel, the last, and one just past the
        // corner. With no width and height the second is (-1, -1).
        image->GetPixel(0, 0);
        image->GetPixel(w - 1, h - 1);
        image->GetPixel(w, h);
    }
    if (auto* container = dynamic_cast<MapContainer*>(&object)) {
        MapCode walker;
        container->Accept(walker);
    }
    if (auto* vector = dynamic_cast<MapVector*>(&object)) {
        // Bounds are asked for only when there is a point and the points are valid.
        if (vector->GetPointCount() > 0 && vector->HasValidPoints())
            vector->GetBounds();
    }
}

} // namespace fuzz
