#pragma once
// The explosion sets below Graphics\Expl: folders, frame sizes and hot spots
// by kind and size index.
#include "display/animation/GameAnimSequenceFactory.h"

class Win32GameAnimSequenceFactory : public GameAnimSequenceFactory {
public:
    // A Win32GameAnimAlphaSequence; another kind or size index gives the Small
    // set of size index 0.
    GameAnimSequence* CreateExplosion(int kind, int sizeIndex) override;
};

// Makes the program's factory the one in use (once); the game calls it at
// start-up beside the battle animation's factory.
void InstallWin32GameAnimSequenceFactory();
