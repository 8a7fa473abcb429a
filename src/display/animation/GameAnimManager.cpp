/*
 * Holds the animated objects in a map sorted by layer and runs every pass over them through Walk,
 * which steps or visits the live ones and, unless told otherwise, deletes the dead. Minute and
 * sub-step notices arrive in Update and set the minute fraction before the objects are stepped.
 * The methods lock for themselves and call each other with the lock held, so the lock has to be
 * recursive. FindObject and MoveObject take no lock and rely on an object's stored layer being
 * equal to its key in the map.
 */
#include "display/animation/GameAnimManager.h"

#include <iterator>

#include "display/animation/GameAnimForceData.h"
#include "display/animation/GameAnimObjectVisitor.h"

GameAnimManager*& GameAnimManager::Instance()
{
    static GameAnimManager* instance = nullptr;
    return instance;
}

GameAnimManager& GameAnimManager::GetInstance()
{
    if (!Instance())
        Instance() = new GameAnimManager();
    return *Instance();
}

bool GameAnimManager::HasInstance() { return Instance() != nullptr; }

void GameAnimManager::DestroyInstance()
{
    // The pointer is cleared after the delete, so an object's destructor that calls GetInstance
    // still gets this manager and does not make a second one.
    delete Instance();
    Instance() = nullptr;
}

GameAnimManager::~GameAnimManager()
{
    ThreadResourceLock lock(m_lock, ThreadLockWait::Unstoppable);
    // The entries stay in the map until the clear, so an object's destructor must not move or
    // erase any of them while this loop runs.
    for (auto& [layer, object] : m_objects)
        delete object;
    m_objects.clear();
}

void GameAnimManager::SetSubStepLength(CPodFloat length) { m_subStepLengthRaw.store(length.GetRaw()); }

CPodFloat GameAnimManager::GetSubStepFraction()
{
    ThreadResourceLock lock(m_lock, true);
    return m_subStepFraction;
}

int32_t GameAnimManager::NextSerial()
{
    ThreadResourceLock lock(m_lock, true);
    // The first serial is 1; 0 stays the mark of an object that has never had a manager.
    return ++m_serial;
}

void GameAnimManager::AddObject(GameAnimObject* object, int32_t layer)
{
    ThreadResourceLock lock(m_lock, true);
    object->SetManager(this);
    // Set directly, since SetLayer moves an existing entry and this object has none yet.
    object->SetLayerValue(layer);
    // A multimap puts an equal key after those it holds.
    m_objects.emplace(layer, object);
}

template <typename Step>
void GameAnimManager::Walk(Step step, bool deleteDead)
{
    ThreadResourceLock lock(m_lock, true);
    // A walk started from inside another (a visitor that walks) passes over the
    // dead, which the outer walk deletes: it may hold an entry of theirs.
    const bool deletes = m_walkDepth == 0 && deleteDead;
    // Counts back down on every way out, even when a step throws; a depth left above 0 would stop
    // all later deleting.
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(m_walkDepth);
    for (Entry entry = m_objects.begin(); entry != m_objects.end();) {
        GameAnimObject* object = entry->second;
        if (object->IsDead()) {
            if (deletes) {
                entry = m_objects.erase(entry);
                delete object;
            } else {
                ++entry;
            }
            continue;
        }
        // Taken first: an object may move its own entry to another layer.
        const Entry next = std::next(entry);
        // The step may move its own entry but must not erase the following one, which next already
        // points to.
        step(*object);
        entry = next;
    }
}

void GameAnimManager::VisitObjects(GameAnimObjectVisitor& visitor)
{
    Walk([&visitor](GameAnimObject& object) { object.Accept(visitor, false); });
}

void GameAnimManager::Refresh(GameAnimRefreshContext& context)
{
    GameAnimRefreshVisitor visitor(context);
    VisitObjects(visitor);
}

void GameAnimManager::PurgeDeadObjects()
{
    // This visitor enters containers too, so the task handler drops its dead markers in the same
    // walk.
    DummyGameAnimObjectVisitor visitor;
    VisitObjects(visitor);
}

std::vector<GameAnimObject*> GameAnimManager::GetObjects()
{
    // The lock ends with the return; a caller that goes on using the pointers has to hold GetLock
    // itself, or a walk may delete the objects meanwhile.
    ThreadResourceLock lock(m_lock, true);
    std::vector<GameAnimObject*> objects;
    objects.reserve(m_objects.size());
    for (const auto& [layer, object] : m_objects)
        objects.push_back(object);
    return objects;
}

std::optional<GameAnimManager::Entry> GameAnimManager::FindObject(const GameAnimObject* object)
{
    const auto [first, last] = m_objects.equal_range(object->GetLayer());
    for (Entry entry = first; entry != last; ++entry)
        if (entry->second == object)
            return entry;
    return std::nullopt;
}

void GameAnimManager::MoveObject(Entry entry, int32_t layer)
{
    // Read before the erase, which makes the entry invalid. Moving to the same layer still changes
    // the order: A, B becomes B, A when A is moved.
    GameAnimObject* object = entry->second;
    m_objects.erase(entry);
    object->SetLayerValue(layer);
    m_objects.emplace(layer, object);
}

void GameAnimManager::OnSubStep(bool deleteDead)
{
    ThreadResourceLock lock(m_lock, true);
    // Advanced before the walk, so objects that ask for the fraction get the new value: at a
    // length of 0.1 the third sub-step of a minute sees about 0.3.
    m_subStepFraction = m_subStepFraction + GetSubStepLength();
    Walk([](GameAnimObject& object) { object.StepUpdate(); }, deleteDead);
}

bool GameAnimManager::StepBesideInterface()
{
    if (!GameAnimForceData::IsUnwatched())
        return false;
    // Held over both the check and the step, so no object that refuses can be added in between.
    ThreadResourceLock lock(m_lock, true);
    for (const auto& [layer, object] : m_objects)
        if (!object->IsDead() && !object->StepsBesideInterface())
            return false;
    OnSubStep(false);
    return true;
}

void GameAnimManager::OnMinute()
{
    ThreadResourceLock lock(m_lock, true);
    m_subStepFraction = CPodFloat(0.0);
    Walk([](GameAnimObject& object) { object.MinuteUpdate(); });
}

void GameAnimManager::Update(int code, void* argument)
{
    if (code == kNotifyMinuteDone)
        OnMinute();
    else if (code == kNotifySubStepDone)
        OnSubStep();
    ZRObserver::Update(code, argument);
}
