/*
 * Turns an explosion kind and size index into a new alpha sequence, using a table of picture base
 * paths and square frame sizes.
 */
#include "display/animation/win32/Win32GameAnimSequenceFactory.h"

#include "display/animation/win32/Win32GameAnimAlphaSequence.h"

namespace {

struct ExplosionSet {
    const char* basePath;
    int32_t size;
};

// By kind, at size index 0 and 1; the hot spot is the centre of the frame.
constexpr ExplosionSet kSets[kExplosionKindCount][kExplosionSizeCount] = {
    {{"Graphics\\Expl\\Large\\Size1\\Lrg1", 32}, {"Graphics\\Expl\\Large\\Size2\\Lrg2", 24}},
    {{"Graphics\\Expl\\Medium\\Size1\\Med1", 32}, {"Graphics\\Expl\\Medium\\Size2\\Med2", 24}},
    {{"Graphics\\Expl\\Small\\Size1\\Sml1", 32}, {"Graphics\\Expl\\Small\\Size2\\Sml2", 24}},
    {{"Graphics\\Expl\\Pattern3\\Size1\\Pt31", 32}, {"Graphics\\Expl\\Pattern3\\Size2\\Pt32", 24}},
    {{"Graphics\\Expl\\Pattern5\\Size1\\Pt51", 32}, {"Graphics\\Expl\\Pattern5\\Size2\\Pt52", 24}},
    {{"Graphics\\Expl\\Pattern7\\Size1\\Pt71", 32}, {"Graphics\\Expl\\Pattern7\\Size2\\Pt72", 24}},
    {{"Graphics\\Expl\\Bridge\\Bdg", 50}, {"Graphics\\Expl\\Bridge\\Bdg", 50}},
};

} // namespace

GameAnimSequence* Win32GameAnimSequenceFactory::CreateExplosion(int kind, int sizeIndex)
{
    // The check comes before the table is read, and one bad index replaces both: a valid kind with
    // size index -1 gives the small set, not the first size of that kind.
    if (kind < 0 || kind >= kExplosionKindCount || sizeIndex < 0 || sizeIndex >= kExplosionSizeCount) {
        kind = kExplosionSmall;
        sizeIndex = 0;
    }
    const ExplosionSet& set = kSets[kind][sizeIndex];
    // Size 24 gives 24 x 24 frames with the hot spot at (12, 12). The factory keeps no pointer to
    // the new object.
    return new Win32GameAnimAlphaSequence(set.basePath, set.size, set.size, set.size / 2, set.size / 2);
}

// Constructing the static is the whole work, so a second call changes nothing.
void InstallWin32GameAnimSequenceFactory()
{
    // Made before the repository fills, so that it outlives the sequences' owner.
    static Win32GameAnimSequenceFactory factory;
}
