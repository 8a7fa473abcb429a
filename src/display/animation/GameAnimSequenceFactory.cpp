/*
 * Holds the pointer to the factory in use and fills the repository's slots through it.
 * GetExplosion makes a missing sequence on request, and the preload takes that same path for each
 * kind and size.
 */
#include "display/animation/GameAnimSequenceFactory.h"

GameAnimSequenceFactory*& GameAnimSequenceFactory::Instance()
{
    static GameAnimSequenceFactory* instance = nullptr;
    return instance;
}

GameAnimSequenceFactory::GameAnimSequenceFactory() { Instance() = this; }

GameAnimSequenceFactory::~GameAnimSequenceFactory()
{
    // A factory that has already been replaced leaves its successor installed.
    if (Instance() == this)
        Instance() = nullptr;
}

GameAnimSequenceFactory* GameAnimSequenceFactory::GetInstance() { return Instance(); }

GameAnimSequenceRepository& GameAnimSequenceRepository::GetInstance()
{
    static GameAnimSequenceRepository repository;
    return repository;
}

GameAnimSequence* GameAnimSequenceRepository::GetExplosion(int kind, int sizeIndex)
{
    if (kind < 0 || kind >= kExplosionKindCount || sizeIndex < 0 || sizeIndex >= kExplosionSizeCount) {
        kind = kExplosionSmall;
        sizeIndex = 0;
    }
    // Two slots per kind: kind 4 at size index 1 is slot 4 * 2 + 1 = 9. A slot left empty for want
    // of a factory is tried again at the next request.
    GameAnimSequenceRef& entry = m_explosions[kind * kExplosionSizeCount + sizeIndex];
    if (!entry)
        if (GameAnimSequenceFactory* factory = GameAnimSequenceFactory::GetInstance())
            entry = factory->CreateExplosion(kind, sizeIndex);
    return entry.Get();
}

void PreloadExplosionSequences()
{
    GameAnimSequenceRepository& repository = GameAnimSequenceRepository::GetInstance();
    for (int kind = 0; kind < kExplosionKindCount; ++kind)
        for (int size = 0; size < kExplosionSizeCount; ++size)
            repository.GetExplosion(kind, size);
}
