#pragma once
// Walks over the records of an establishment database and the removal of the
// pictures that no record uses.
#include <cstdint>
#include <functional>

#include "foundation/pod/PodPointers.h"

class CPodDatabase;
class CPodPersistent;
class Estab;
class ZRImage;

// Every live object of exactly one class, in ascending object id, each loaded on
// use. Objects that fail to load are skipped. The walk stops when visit returns
// false; the result is false then.
bool ForEachObjectOfClass(CPodDatabase& database, int32_t classNumber,
                          const std::function<bool(CPodPersistent&)>& visit);

// The same over every class derived from baseNumber (itself included), in
// ascending class number.
bool ForEachObjectDerivedFrom(CPodDatabase& database, int32_t baseNumber,
                              const std::function<bool(CPodPersistent&)>& visit);

// Whether any establishment record of the database refers to the object.
bool IsReferredToByEstab(CPodDatabase& database, CPodPersistent* object);

// Removes every picture (class 190) that no establishment record refers to;
// returns how many went.
int RemoveUnusedImages(CPodDatabase& database);

// Lets go of a record's picture and takes the picture out of the database unless
// another record still uses it: pictures may be shared between records.
void ReleasePicture(CPodIDPtr<ZRImage>& picture);

// The object behind a reference by key, loaded on first use, without needing the
// target's type.
CPodPersistent* LoadTarget(const CPodObjectHandle& handle);
