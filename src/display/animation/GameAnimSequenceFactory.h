#pragma once
// The explosion sprites: a factory makes each sequence, and the repository
// hands them out by kind and display size, making each on its first request
// and keeping it for the rest of the run, so that every explosion of a kind
// shares one loaded set of frames.
#include <cstdint>

#include "display/animation/GameAnimSequence.h"

enum ExplosionKind : int32_t {
    kExplosionLarge = 0,
    kExplosionMedium = 1,
    kExplosionSmall = 2,
    kExplosionPattern3 = 3,
    kExplosionPattern5 = 4,
    kExplosionPattern7 = 5,
    kExplosionBridge = 6,
};
inline constexpr int kExplosionKindCount = 7;
// Size index 0 is drawn at zoom levels below 5, 1 from 5 on.
inline constexpr int kExplosionSizeCount = 2;

// The factory in use is the one constructed last that still exists; the game
// installs its own at start-up. Without one no sequence is made.
class GameAnimSequenceFactory {
public:
    GameAnimSequenceFactory();
    GameAnimSequenceFactory(const GameAnimSequenceFactory&) = delete;
    GameAnimSequenceFactory& operator=(const GameAnimSequenceFactory&) = delete;
    virtual ~GameAnimSequenceFactory();

    // A new sequence with a count of 0, for the caller's reference.
    virtual GameAnimSequence* CreateExplosion(int kind, int sizeIndex) = 0;

    static GameAnimSequenceFactory* GetInstance();

private:
    static GameAnimSequenceFactory*& Instance();
};

class GameAnimSequenceRepository {
public:
    GameAnimSequenceRepository() = default;
    GameAnimSequenceRepository(const GameAnimSequenceRepository&) = delete;
    GameAnimSequenceRepository& operator=(const GameAnimSequenceRepository&) = delete;
    virtual ~GameAnimSequenceRepository() = default;

    // The program's repository.
    static GameAnimSequenceRepository& GetInstance();

    // The kept sequence of the kind (0 to 6) and size index (0 or 1), made
    // through the factory in use when there is none yet; null when no factory
    // exists. Another kind or size stands for the Small set of size index 0.
    // The caller uses it at once and keeps no reference.
    GameAnimSequence* GetExplosion(int kind, int sizeIndex);

private:
    GameAnimSequenceRef m_explosions[kExplosionKindCount * kExplosionSizeCount];
};

// Makes all fourteen sequences (kinds 0 to 6, each at size index 0 and then 1)
// before any game opens; their frames load at first use.
void PreloadExplosionSequences();
