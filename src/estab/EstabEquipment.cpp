/*
 * Keeps the data that all equipment shares and the tree of items mounted on one another. Armament
 * lines refer to other equipment by key, so the tree could close on itself; adding a line checks
 * for that first, and the walk checks again at each step because loaded lines do not pass through
 * the setter. The check on adding, the public walk and the cycle test all run on the same private
 * walk.
 */
#include "estab/EstabEquipment.h"

#include <algorithm>

#include "estab/EstabDatabase.h"
#include "estab/EstabExceptions.h"
#include "estab/EstabForce.h"
#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodClass.h"
#include "foundation/pod/PodClassNumbers.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/base/ZRImage.h"

POD_IMPLEMENT_ABSTRACT_CLASS(EstabEquipment, Estab)

void EstabEquipmentSize::Serialise(CPodArchive& archive)
{
    archive.Transfer(m_length);
    archive.Transfer(m_height);
    archive.Transfer(m_width);
    archive.Transfer(m_weight);
}

EstabSubEquipment::EstabSubEquipment(EstabEquipment* equipment, int quantity)
    : m_equipment(equipment), m_quantity(quantity)
{
}

void EstabSubEquipment::Serialise(CPodArchive& archive)
{
    archive.TransferObject(m_equipment);
    archive.Transfer(m_quantity);
}

EstabEquipment::EstabEquipment() = default;

void EstabEquipment::Serialise(CPodArchive& archive)
{
    Estab::Serialise(archive);
    archive.TransferObject(m_picture);
    archive.Transfer(m_pictureFilename);
    archive.TransferObject(m_size);
    archive.Transfer(m_crew);
    archive.Transfer(m_reliability);
    archive.TransferObject(m_armaments);
}

void EstabEquipment::Delete()
{
    CPtr<EstabEquipment> self(this);
    ReleasePicture(m_picture);
    if (CPodDatabase* database = GetDatabase()) {
        ForEachObjectOfClass(*database, PodClassNo::EstabForce, [&](CPodPersistent& record) {
            static_cast<EstabForce&>(record).SetUnitEquipment(this, 0);
            return true;
        });
    }
    Estab::Delete();
}

bool EstabEquipment::RefersTo(CPodPersistent* object)
{
    // The null test comes first: an empty picture reference also loads as null and would otherwise
    // match a null object.
    if (object && LoadTarget(m_picture.GetHandle()) == object)
        return true;
    return Estab::RefersTo(object);
}

ZRImage* EstabEquipment::GetPicture() const
{
    return m_picture.Get();
}

void EstabEquipment::SetPicture(ZRImage* picture)
{
    m_picture.Set(picture);
    SetChanged();
}

void EstabEquipment::SetPictureFilename(const char* filename)
{
    m_pictureFilename = filename ? filename : "";
    SetChanged();
}

void EstabEquipment::SetSize(const EstabEquipmentSize& size)
{
    m_size = size;
    SetChanged();
}

void EstabEquipment::SetCrew(int crew)
{
    m_crew = crew;
    SetChanged();
}

void EstabEquipment::SetReliability(CPodFloat reliability)
{
    m_reliability = reliability;
    SetChanged();
}

int EstabEquipment::GetSubEquipmentQuantity(EstabEquipment* equipment) const
{
    for (const EstabSubEquipment& line : m_armaments)
        if (!line.GetEquipmentRef().IsNull() && line.GetEquipmentRef() == equipment)
            return line.GetQuantity();
    return 0;
}

void EstabEquipment::SetSubEquipment(EstabEquipment* equipment, int quantity)
{
    for (auto it = m_armaments.begin(); it != m_armaments.end(); ++it) {
        if (!it->GetEquipmentRef().IsNull() && it->GetEquipmentRef() == equipment) {
            if (quantity != 0)
                it->SetQuantity(quantity);
            else
                m_armaments.erase(it);
            SetChanged();
            return;
        }
    }
    if (quantity == 0)
        return;
    // Checked before the list is touched, so a throw leaves it as it was. If A carries B, mounting
    // A on B walks A, finds B and throws. Changing the quantity of an existing line adds no new
    // link and needs no check.
    if (equipment && Reaches(*equipment))
        throw EstabArmamentCycleException();
    m_armaments.PushBack(EstabSubEquipment(equipment, quantity));
    SetChanged();
}

bool EstabEquipment::Reaches(EstabEquipment& from)
{
    if (&from == this)
        return true;
    bool reached = false;
    // A cycle already below `from` throws from here as well.
    from.Walk([&](EstabEquipment& item, int, int) {
        // The walk ends at the first match, so no later item can set the result back to false.
        reached = &item == this;
        return !reached;
    }, 1);
    return reached;
}

void EstabEquipment::ClearSubEquipment()
{
    m_armaments.clear();
    SetChanged();
}

void EstabEquipment::WalkArmaments(const ArmamentVisitor& visit, int quantity)
{
    Walk(visit, quantity);
}

bool EstabEquipment::HasArmamentCycle()
{
    try {
        WalkArmaments([](EstabEquipment&, int, int) { return true; });
    } catch (const EstabArmamentCycleException&) {
        return true;
    }
    return false;
}

bool EstabEquipment::Walk(const ArmamentVisitor& visit, int quantity)
{
    // An explicit stack rather than recursion: a long chain of mounted items in a
    // damaged file must not exhaust the thread's stack.
    struct Frame {
        EstabEquipment* item;
        size_t next;
        int quantity;
    };
    // Holds one frame for each item on the path from the top item to the current one, with the
    // index of the line to take next.
    std::vector<Frame> stack{{this, 0, quantity}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.item->m_armaments.size()) {
            stack.pop_back();
            continue;
        }
        // The index moves on before the line is followed, so the parent resumes at its next line
        // once the child's frame is popped.
        const EstabSubEquipment& line = top.item->m_armaments[top.next++];
        EstabEquipment* item = line.GetEquipment();
        if (!item)
            continue;
        // Only the current path is compared, so one item mounted on two separate branches is no
        // cycle. The test precedes the visit, so a visitor is not called for the repeated item.
        for (const Frame& frame : stack)
            if (frame.item == item)
                throw EstabArmamentCycleException();
        // Quantities multiply as 32-bit words.
        const int n = static_cast<int>(static_cast<uint32_t>(top.quantity) * static_cast<uint32_t>(line.GetQuantity()));
        // The top item has a frame too, so direct mounts have depth 1. Starting from quantity 1, a
        // line of 2 with a line of 3 below it gives 2 at depth 1 and 6 at depth 2.
        const int depth = static_cast<int>(stack.size());
        if (!visit(*item, n, depth))
            return false;
        // May move the frames in memory, so top must not be used after this.
        stack.push_back({item, 0, n});
    }
    return true;
}
