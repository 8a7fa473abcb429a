// The factory record and the repository of sprite sequences: one sequence per
// kind and size index made on its first request and kept, counted references,
// and nothing made while no factory exists.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "display/animation/GameAnimSequenceFactory.h"

namespace {

class CountedSequence : public GameAnimSequence {
public:
    // The count outlives the factory: the program's repository lets its sequences go at exit.
    CountedSequence(int kind, int size, std::shared_ptr<int> alive) : kind(kind), size(size), m_alive(std::move(alive))
    {
        ++*m_alive;
    }
    ~CountedSequence() override { --*m_alive; }
    void Draw(int, const ZRPoint<int32_t>&, Win32GameAnimRefreshContext&) override {}
    int GetFrameCount() override { return 0; }

    int kind;
    int size;

private:
    std::shared_ptr<int> m_alive;
};

class CountingFactory : public GameAnimSequenceFactory {
public:
    GameAnimSequence* CreateExplosion(int kind, int sizeIndex) override
    {
        made.emplace_back(kind, sizeIndex);
        return new CountedSequence(kind, sizeIndex, alive);
    }
    std::vector<std::pair<int, int>> made;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

TEST(SequenceRepository, OneSequencePerKindAndSizeKeptUntilTheRepositoryGoes)
{
    CountingFactory factory;
    ASSERT_EQ(GameAnimSequenceFactory::GetInstance(), &factory);
    {
        GameAnimSequenceRepository repository;
        GameAnimSequence* small = repository.GetExplosion(kExplosionSmall, 0);
        EXPECT_EQ(repository.GetExplosion(kExplosionSmall, 0), small);
        EXPECT_NE(repository.GetExplosion(kExplosionSmall, 1), small);
        // The bridge keeps two objects for its one set of files.
        GameAnimSequence* bridge = repository.GetExplosion(kExplosionBridge, 0);
        EXPECT_NE(repository.GetExplosion(kExplosionBridge, 1), bridge);
        EXPECT_EQ(small->GetReferenceCount(), 1);
        EXPECT_EQ(factory.made, (std::vector<std::pair<int, int>>{{2, 0}, {2, 1}, {6, 0}, {6, 1}}));
        // A kind or size that no caller asks for stands for the small set at size 0.
        EXPECT_EQ(repository.GetExplosion(7, 0), small);
        EXPECT_EQ(repository.GetExplosion(2, 5), small);
        EXPECT_EQ(*factory.alive, 4);
    }
    EXPECT_EQ(*factory.alive, 0);
}

TEST(SequenceRepository, WithoutAFactoryNothingIsMadeAndTheRecordClears)
{
    {
        CountingFactory factory;
    }
    EXPECT_EQ(GameAnimSequenceFactory::GetInstance(), nullptr);
    GameAnimSequenceRepository repository;
    EXPECT_EQ(repository.GetExplosion(kExplosionLarge, 0), nullptr);
    // A factory made later fills the empty entry.
    CountingFactory factory;
    EXPECT_NE(repository.GetExplosion(kExplosionLarge, 0), nullptr);
}

TEST(SequenceRepository, ACountedReferenceTakesTheNewSequenceBeforeItDropsTheOld)
{
    auto alive = std::make_shared<int>(0);
    GameAnimSequenceRef first(new CountedSequence(0, 0, alive));
    GameAnimSequenceRef same;
    same = first;
    EXPECT_EQ(first->GetReferenceCount(), 2);
    same = first.Get(); // itself again: kept
    EXPECT_EQ(*alive, 1);
    same = new CountedSequence(1, 0, alive);
    EXPECT_EQ(*alive, 2);
    first = same;
    EXPECT_EQ(*alive, 1);
    EXPECT_EQ(static_cast<CountedSequence*>(first.Get())->kind, 1);
    first.Reset();
    same.Reset();
    EXPECT_EQ(*alive, 0);
}

TEST(SequenceRepository, PreloadMakesAllFourteenInOrder)
{
    CountingFactory factory;
    PreloadExplosionSequences();
    std::vector<std::pair<int, int>> expected;
    for (int kind = 0; kind < 7; ++kind)
        for (int size = 0; size < 2; ++size)
            expected.emplace_back(kind, size);
    EXPECT_EQ(factory.made, expected);
    // The program's repository keeps them: asking again makes nothing.
    PreloadExplosionSequences();
    EXPECT_EQ(factory.made.size(), 14u);
    EXPECT_EQ(*factory.alive, 14);
}

} // namespace
