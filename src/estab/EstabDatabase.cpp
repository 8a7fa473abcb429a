/*
 * Walks database records class by class and uses those walks to find out whether a picture is
 * still in use. The derived-class walk runs the one-class walk for each class number, the
 * reference check sits on top of that, and both ways of removing pictures rely on the check. A
 * false from a visitor travels up through the walks and ends them early.
 */
#include "estab/EstabDatabase.h"

#include <vector>

#include "estab/Estab.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodDatabase.h"

bool ForEachObjectOfClass(CPodDatabase& database, int32_t classNumber,
                          const std::function<bool(CPodPersistent&)>& visit)
{
    database.LoadIndex();
    CPodEntryMap* map = database.GetClassMap(classNumber);
    if (!map)
        return true;
    // Ids first: visiting may load, remove or add entries of the same class.
    std::vector<int32_t> ids;
    ids.reserve(map->size());
    for (const auto& [id, entry] : *map)
        if (!entry.IsEmpty())
            ids.push_back(id);
    for (int32_t id : ids) {
        CPodPersistent* object = database.GetObject(classNumber, id);
        if (object && !visit(*object))
            return false;
    }
    return true;
}

bool ForEachObjectDerivedFrom(CPodDatabase& database, int32_t baseNumber,
                              const std::function<bool(CPodPersistent&)>& visit)
{
    for (CPodDerivedClassCursor cursor(database.GetRegistry(), baseNumber); !cursor.AtEnd(); cursor.Next())
        if (!ForEachObjectOfClass(database, cursor.Current(), visit))
            return false;
    return true;
}

bool IsReferredToByEstab(CPodDatabase& database, CPodPersistent* object)
{
    // The visitor returns false at the first record that refers to the object, so a walk cut short
    // means a user was found.
    const bool noneRefers = ForEachObjectDerivedFrom(database, PodClassNo::Estab, [&](CPodPersistent& record) {
        return !static_cast<Estab&>(record).RefersTo(object);
    });
    return !noneRefers;
}

int RemoveUnusedImages(CPodDatabase& database)
{
    int count = 0;
    ForEachObjectOfClass(database, PodClassNo::ZRImage, [&](CPodPersistent& picture) {
        // Keeps the picture alive while the inner walk loads other records.
        CPtr<CPodPersistent> held(&picture);
        if (!IsReferredToByEstab(database, held.Get())) {
            database.Remove(held.Get());
            ++count;
        }
        return true;
    });
    return count;
}

CPodPersistent* LoadTarget(const CPodObjectHandle& handle)
{
    if (!handle.IsResolved() || !handle.GetDatabase())
        return nullptr;
    return handle.GetDatabase()->Load(handle);
}

void ReleasePicture(CPodIDPtr<ZRImage>& picture)
{
    if (picture.IsNull())
        return;
    // The key is copied and the reference emptied before the check; otherwise the record letting
    // go would itself count as a user and the picture would stay.
    const CPodObjectHandle handle = picture.GetHandle();
    picture.SetNull();
    CPodPersistent* object = LoadTarget(handle);
    CPodDatabase* database = handle.GetDatabase();
    if (!object || !database)
        return;
    // Held while the other records are asked, which may load and unload.
    CPtr<CPodPersistent> held(object);
    if (!IsReferredToByEstab(*database, object))
        database->RemoveEntry(handle);
}
