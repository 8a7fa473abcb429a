#pragma once
// Shared pieces of the fuzz targets: scratch files for readers that take a path,
// the program's class registry with every stored class entered, and a persistent
// class that holds one of each kind of stored reference and container.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/base/GridLoc.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRColor.h"
#include "foundation/base/ZRDateTime.h"
#include "foundation/base/ZRDuration.h"
#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodContainers.h"
#include "foundation/pod/PodPersistent.h"
#include "foundation/pod/PodPointers.h"

namespace fuzz {

// A file of this process below /dev/shm (or TMPDIR), removed at exit.
const std::string& ScratchPath(const char* suffix);
bool WriteFile(const std::string& path, const uint8_t* data, size_t size);

// Enters the stored classes of the foundation, the establishment and the map
// (and FuzzRecord) once.
void RegisterClasses();
// The same and the scenario model's classes, once: every stored class.
void RegisterModelClasses();
// The concrete classes of the program's registry, the scenario model's
// included, in ascending number.
const std::vector<int32_t>& ConcreteClasses();
// What the program does first with a record it has read: a picture's pixels are
// looked at, a map tree is walked.
void UseObject(CPodPersistent& object);

} // namespace fuzz

// A record with every kind of stored reference and container, at a number the
// class table leaves free.
class FuzzRecord : public CPodPersistent {
    POD_DECLARE_CLASS_NUMBER(FuzzRecord, 41)
public:
    FuzzRecord();
    FuzzRecord(const FuzzRecord&) = delete;
    ~FuzzRecord() override;
    void Serialise(CPodArchive& archive) override;
    // Drops the references, so that cycles read from a file do not outlive it.
    void BreakLinks();
    // Of every record alive: a read that fails part way leaves its cycles out of
    // every database's reach.
    static void BreakAllLinks();

    int32_t value = 0;
    std::string name;
    CPodFloat real;
    ZRColor colour;
    ZRDuration duration;
    ZRDateTime when;
    GridLoc cell;
    ZRRect<int32_t> box;
    ZRPoint<CPodFloat> place;
    CPodPtr<FuzzRecord> direct;
    CPodIDPtr<FuzzRecord> byKey;
    CPodVector<int32_t> numbers;
    CPodVector<std::string> names;
    CPodVector<CPodPtr<FuzzRecord>> children;
    CPodIDPtrVector<FuzzRecord> keys;
    CPodList<ZRPoint<int32_t>> points;
    CPodPriorityQueue<int32_t, std::less<int32_t>> queue;
};
