#pragma once
// A numbered series of frames that an animated object draws one at a time at
// a map point (the explosions of the battle). Shared through counted
// references; the factory makes them and the repository keeps them.
#include <cstdint>

#include "foundation/base/ZRGeometry.h"
#include "foundation/pod/PodPersistent.h"

class Win32GameAnimRefreshContext;

class GameAnimSequence : public CReferenceCounter {
public:
    GameAnimSequence() = default;
    GameAnimSequence(const GameAnimSequence&) = delete;
    GameAnimSequence& operator=(const GameAnimSequence&) = delete;
    ~GameAnimSequence() override = default;

    // The frame with its hot spot on the map point; nothing for a frame outside the series.
    virtual void Draw(int frame, const ZRPoint<int32_t>& point, Win32GameAnimRefreshContext& context) = 0;
    // May be asked from any thread; the first ask may load the frames.
    virtual int GetFrameCount() = 0;
};

// A counted reference to a sequence, possibly empty; an assignment takes the
// new sequence before it lets the old one go.
class GameAnimSequenceRef : public CPtr<GameAnimSequence> {
public:
    using CPtr<GameAnimSequence>::CPtr;
    using CPtr<GameAnimSequence>::operator=;
};
