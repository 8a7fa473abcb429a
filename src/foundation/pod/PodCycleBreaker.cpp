#include "foundation/pod/PodCycleBreaker.h"

#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/pod/PodArchive.h"
#include "foundation/pod/PodDatabase.h"
#include "foundation/pod/PodPersistent.h"

namespace {

// A storing archive that writes nothing and collects the direct pointers it is
// shown; when dropping, it clears each one, which makes CPodPtr let go of its target.
class ReferenceWalk : public CPodArchive {
public:
    ReferenceWalk(CPodDatabase& database, bool drop) : CPodArchive(true), m_database(database), m_drop(drop) {}
    // The newest layout: every field the object holds in memory.
    int32_t GetVersion() override { return INT32_MAX; }
    void TransferBytes(void*, int) override {}
    CPodDatabase* GetDatabase() override { return &m_database; }
    void TransferPointer(CPodPersistent*& object) override
    {
        if (!object)
            return;
        found.push_back(object);
        if (m_drop)
            object = nullptr;
    }

    std::vector<CPodPersistent*> found;

private:
    CPodDatabase& m_database;
    bool m_drop;
};

struct Node {
    CPodPersistent* object = nullptr;
    // Counts held by the database's entries and by the walked objects' pointers.
    int32_t ownCounts = 0;
    int32_t internalCounts = 0;
    bool unknown = false;
    bool reachable = false;
};

// Node numbers by object, in one open-addressed table: a close numbers every
// object, and one allocation per entry would cost more than the walk.
class NodeNumbers {
public:
    explicit NodeNumbers(size_t expected) { Resize(expected * 2 + 16); }

    // The number of object, given next when it has none; whether it was new.
    std::pair<size_t, bool> Emplace(const CPodPersistent* object, size_t next)
    {
        if ((m_used + 1) * 2 > m_slots.size())
            Resize(m_slots.size() * 2);
        Slot& slot = Find(object);
        if (slot.object == object)
            return {slot.number, false};
        slot = {object, next};
        ++m_used;
        return {next, true};
    }

private:
    struct Slot {
        const CPodPersistent* object = nullptr;
        size_t number = 0;
    };

    Slot& Find(const CPodPersistent* object)
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = (reinterpret_cast<uintptr_t>(object) >> 4) * 0x9E3779B97F4A7C15ull & mask;
        while (m_slots[i].object && m_slots[i].object != object)
            i = (i + 1) & mask;
        return m_slots[i];
    }

    void Resize(size_t wanted)
    {
        size_t size = 16;
        while (size < wanted)
            size *= 2;
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(size, Slot{});
        for (const Slot& slot : old)
            if (slot.object)
                Find(slot.object) = slot;
    }

    std::vector<Slot> m_slots;
    size_t m_used = 0;
};

} // namespace

void PodBreakUnreachableCycles(CPodDatabase& database, const std::vector<CPodPersistent*>& objects)
{
    // The database's objects are walked first, before any is numbered: with no
    // pointer among them nothing is held in a cycle, and no table is built.
    // Only the objects that showed a pointer, or could not be walked, are listed
    // (in ascending order), so that a database of plain objects lists nothing.
    ReferenceWalk walk(database, false);
    std::vector<CPodPersistent*> shown;
    struct Shower {
        size_t object;
        size_t firstShown;
    };
    std::vector<Shower> showers;
    std::vector<size_t> unwalked;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Another database's objects are that database's to free.
        const CPodDatabase* owner = objects[i]->GetDatabase();
        if (owner && owner != &database) {
            unwalked.push_back(i);
            continue;
        }
        walk.found.clear();
        try {
            objects[i]->Serialise(walk);
        } catch (...) {
            unwalked.push_back(i);
        }
        if (!walk.found.empty()) {
            showers.push_back({i, shown.size()});
            shown.insert(shown.end(), walk.found.begin(), walk.found.end());
        }
    }
    if (shown.empty())
        return;
    showers.push_back({objects.size(), shown.size()});

    std::vector<Node> nodes;
    nodes.reserve(objects.size());
    NodeNumbers numbers(objects.size());
    auto nodeOf = [&](CPodPersistent* object) {
        auto [number, added] = numbers.Emplace(object, nodes.size());
        if (added) {
            nodes.emplace_back();
            nodes.back().object = object;
        }
        return number;
    };
    // The object each of the first nodes was numbered from (an object listed twice is walked once).
    std::vector<size_t> listedAt;
    listedAt.reserve(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        const size_t before = nodes.size();
        ++nodes[nodeOf(objects[i])].ownCounts;
        if (nodes.size() > before)
            listedAt.push_back(i);
    }

    // Every object the database's objects reach, through pointers that may lead out
    // of the database's entries (objects held only by others), walked in turn. Nodes
    // are taken in order, so node i's targets are targets[firstTarget[i] .. firstTarget[i + 1]).
    std::vector<size_t> targets;
    std::vector<size_t> firstTarget;
    firstTarget.reserve(objects.size() + 1);
    auto target = [&](CPodPersistent* object) {
        const size_t t = nodeOf(object);
        ++nodes[t].internalCounts;
        targets.push_back(t);
    };
    // listedAt ascends, so the lists of showers and of the unwalked are read on in step.
    size_t nextShower = 0;
    size_t nextUnwalked = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        firstTarget.push_back(targets.size());
        if (i < listedAt.size()) {
            const size_t at = listedAt[i];
            while (nextUnwalked < unwalked.size() && unwalked[nextUnwalked] < at)
                ++nextUnwalked;
            nodes[i].unknown = nextUnwalked < unwalked.size() && unwalked[nextUnwalked] == at;
            while (showers[nextShower].object < at)
                ++nextShower;
            if (showers[nextShower].object == at)
                for (size_t k = showers[nextShower].firstShown; k < showers[nextShower + 1].firstShown; ++k)
                    target(shown[k]);
            continue;
        }
        const CPodDatabase* owner = nodes[i].object->GetDatabase();
        if (owner && owner != &database) {
            nodes[i].unknown = true;
            continue;
        }
        walk.found.clear();
        try {
            nodes[i].object->Serialise(walk);
        } catch (...) {
            nodes[i].unknown = true;
        }
        for (CPodPersistent* found : walk.found)
            target(found);
    }
    firstTarget.push_back(targets.size());

    // Held from outside: more counts than the walk found. What those reach stays.
    std::vector<size_t> pending;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& node = nodes[i];
        if (node.unknown || node.object->GetReferenceCount() > node.ownCounts + node.internalCounts) {
            nodes[i].reachable = true;
            pending.push_back(i);
        }
    }
    while (!pending.empty()) {
        const size_t i = pending.back();
        pending.pop_back();
        for (size_t k = firstTarget[i]; k < firstTarget[i + 1]; ++k) {
            const size_t t = targets[k];
            if (!nodes[t].reachable) {
                nodes[t].reachable = true;
                pending.push_back(t);
            }
        }
    }

    // The rest is held only among itself: each drops its pointers while all are
    // kept, then goes with its last count. One whose walk showed no pointer has
    // none to drop (drops only clear pointers), so it is not walked again.
    std::vector<CPtr<CPodPersistent>> kept;
    std::vector<bool> holds;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (!nodes[i].reachable) {
            kept.emplace_back(nodes[i].object);
            holds.push_back(firstTarget[i + 1] != firstTarget[i]);
        }
    for (size_t k = 0; k < kept.size(); ++k) {
        if (!holds[k])
            continue;
        ReferenceWalk drop(database, true);
        try {
            kept[k]->Serialise(drop);
        } catch (...) {
            // what it still holds is freed with it, or stays as it was
        }
    }
}
