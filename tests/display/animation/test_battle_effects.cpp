// The battle's effects over sprite sequences of ten frames: an explosion's
// frames, size sets and single sound, a bombardment's explosions by weapon
// class and intensity, and the tracer drawn from its firer's symbol, which
// stops drawing once the firer's record is gone.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "display/animation/FPAnimation.h"
#include "display/animation/GameAnimEffects.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimRefreshContext.h"
#include "display/animation/GameAnimSequenceFactory.h"
#include "foundation/base/Win32Services.h"

namespace {

// One recorded sprite frame: kind and size index come from the sequence, frame and point from the
// draw call.
struct FrameDrawn {
    int kind, sizeIndex, frame;
    ZRPoint<int32_t> point;
};

class TenFrames : public GameAnimSequence {
public:
    TenFrames(int kind, int sizeIndex) : kind(kind), sizeIndex(sizeIndex) {}
    void Draw(int, const ZRPoint<int32_t>&, Win32GameAnimRefreshContext&) override {}
    // This count sets the life of an explosion in these tests: ten frames, 0 to 9.
    int GetFrameCount() override { return 10; }
    int kind, sizeIndex;
};

class TenFrameFactory : public GameAnimSequenceFactory {
public:
    // The sequence carries the arguments it was asked for, so a recorded frame shows which kind
    // and size set the effect chose.
    GameAnimSequence* CreateExplosion(int kind, int sizeIndex) override { return new TenFrames(kind, sizeIndex); }
};

// Records the lines and sprite frames that the effects draw.
class EffectsContext : public GameAnimRefreshContext {
public:
    struct Line {
        ZRPoint<int32_t> from, to;
        uint32_t colour;
        int16_t width;
    };
    // The options matter here, since the scale step decides which size set an explosion draws.
    explicit EffectsContext(const ZRMapViewOptions& options) : GameAnimRefreshContext(options) {}
    void SetDrawOffset(int32_t, int32_t) override {}
    void GetDrawOffset(int32_t& dx, int32_t& dy) override { dx = dy = 0; }
    void DrawRouteWhite(const RouteLeg&) override {}
    void DrawRouteYellow(const RouteLeg&) override {}
    void DrawRouteGreyOnBlue(const RouteLeg&) override {}
    void DrawRouteOliveOnBlue(const RouteLeg&) override {}
    void DrawRouteGrey(const RouteLeg&) override {}
    void DrawRouteOlive(const RouteLeg&) override {}
    void DrawWayPointIcon(const GameAnimWayPointData&) override {}
    void DrawFrontageCircle(const GameAnimWayPointData&, const GameAnimTaskData&) override {}
    void DrawObjectiveCircle(const GameAnimWayPointData&) override {}
    void DrawSelectedWayPointIcon(const GameAnimWayPointData&) override {}
    void DrawWayPointFrame(const GameAnimWayPointData&) override {}
    void DrawIconFrame(const ZRPoint<int32_t>&) override {}
    void DrawLine(const ZRPoint<int32_t>& from, const ZRPoint<int32_t>& to, const ZRColor& colour,
                  int16_t width) override
    {
        lines.push_back({from, to, colour.GetColor(), width});
    }
    void DrawSequenceFrame(GameAnimSequence& sequence, int frame, const ZRPoint<int32_t>& point) override
    {
        // The cast is unchecked and holds only because the sequences in these tests come from
        // TenFrameFactory.
        auto& ten = static_cast<TenFrames&>(sequence);
        frames.push_back({ten.kind, ten.sizeIndex, frame, point});
    }
    void DrawCircle(const ZRPoint<int32_t>&, int32_t, const ZRColor&, int16_t) override {}
    void DrawCurve(const std::vector<GameAnimCurvePoint>&, const ZRColor&, int16_t) override {}
    void DrawDisc(const ZRPoint<int32_t>&, const ZRColor&, const ZRColor&, int16_t, int16_t) override {}

    std::vector<Line> lines;
    std::vector<FrameDrawn> frames;
};

// Notes the sounds where the real animation would play them, and inherits the rest, including
// AddBombardment.
class HeardAnimation : public Win32DefaultAnimation {
public:
    void PlaySound(std::int32_t soundClass, std::int32_t size) override { played.push_back({soundClass, size}); }
    std::vector<std::pair<int, int>> played;
};

class BattleEffects : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameAnimManager::DestroyInstance();
        auto owned = std::make_unique<HeardAnimation>();
        // The plain pointer is taken before the move, which leaves owned empty. FPAnimation then
        // owns the object and heard only borrows it.
        heard = owned.get();
        FPAnimation::SetInstance(std::move(owned));
    }
    void TearDown() override
    {
        // This ends the ownership taken in SetUp, so heard must not be used after it.
        FPAnimation::SetInstance(nullptr);
        GameAnimManager::DestroyInstance();
    }
    static void SubStep() { GameAnimManager::GetInstance().Update(GameAnimManager::kNotifySubStepDone, nullptr); }
    template <typename T>
    static std::vector<T*> Live()
    {
        // Objects that have been killed stay in the manager's list until a later walk, so they are
        // filtered out here. An effect thus counts as ended at the very step that ends it.
        std::vector<T*> live;
        for (GameAnimObject* object : GameAnimManager::GetInstance().GetObjects())
            if (auto* t = dynamic_cast<T*>(object); t && !t->IsDead())
                live.push_back(t);
        return live;
    }

    // Made before the program's repository asks it, kept for the process.
    static TenFrameFactory& Factory()
    {
        static TenFrameFactory factory;
        return factory;
    }
    // Initialised with the fixture, so the factory exists before SetUp and before any effect asks
    // for a sequence.
    TenFrameFactory& factory = Factory();
    HeardAnimation* heard = nullptr;
};

TEST_F(BattleEffects, AnExplosionShowsItsTenFramesAfterItsFirstStepAndSoundsOnce)
{
    ZRMapViewOptions options;
    // Step 4 is the last one that still uses the larger set, index 0.
    options.SetScaleStep(4);
    EffectsContext context(options);
    const ZRPoint<int32_t> point(3000, 4000);
    // Two explosions alike in all but the last argument, the sound: the single sound noted at the
    // end must come from the first.
    GameAnimManager::GetInstance().AddObject(new GameAnimExplosion(6, 1, point, true), 0);
    GameAnimManager::GetInstance().AddObject(new GameAnimExplosion(6, 1, point, false), 0);
    // Both lie on layer 0, where the order is that of adding, so index 0 is the one with sound.
    auto* explosion = Live<GameAnimExplosion>()[0];
    explosion->Refresh(context);
    EXPECT_TRUE(context.frames.empty()) << "nothing before the first step";
    // The step that may sound is the interface's; the frames after it may
    // count on the game thread.
    EXPECT_FALSE(explosion->StepsBesideInterface());
    for (int step = 1; step <= 10; ++step) {
        SubStep();
        // Stops the test if an explosion ends early, before the pointer is used on a deleted
        // object.
        ASSERT_EQ(Live<GameAnimExplosion>().size(), 2u) << step;
        // The first step leads to frame 0 and the tenth to frame 9, the last of the sequence.
        EXPECT_EQ(explosion->GetFrame(), step - 1);
        EXPECT_TRUE(explosion->StepsBesideInterface()) << step;
    }
    explosion->Refresh(context);
    // Ten steps have passed but a single draw was made, so stepping by itself draws nothing.
    ASSERT_EQ(context.frames.size(), 1u);
    EXPECT_EQ(context.frames[0].kind, kExplosionMedium);
    EXPECT_EQ(context.frames[0].sizeIndex, 0);
    EXPECT_EQ(context.frames[0].frame, 9);
    EXPECT_EQ(context.frames[0].point, point);
    // from zoom level 5 the smaller set
    ZRMapViewOptions far;
    far.SetScaleStep(5);
    EffectsContext farContext(far);
    // The same explosion now draws from the other set: the size is chosen at each draw from the
    // view's zoom, not fixed when the explosion is made.
    explosion->Refresh(farContext);
    EXPECT_EQ(farContext.frames.at(0).sizeIndex, 1);
    SubStep();
    EXPECT_TRUE(Live<GameAnimExplosion>().empty()) << "removed at the eleventh step";
    EXPECT_EQ(heard->played, (std::vector<std::pair<int, int>>{{6, 1}}));
}

TEST_F(BattleEffects, ABombardmentSetsOffItsExplosionsByClassAndIntensity)
{
    // The period is the number of sub-steps between explosions, and explosionSteps lists the
    // sub-steps, counted from 1, at which a new one appears.
    struct Case {
        const char* what;
        int weaponClass, intensity;
        int period;
        std::vector<int> explosionSteps;
        int kind;
    };
    // The first explosion comes at step 1 and the others a period apart, up to step 11: period 5
    // gives 1, 6 and 11, period 2 gives the odd steps, and period 10 gives 1 and 11. For the
    // medium cannon a higher intensity shortens the period; for the mortar it stays 10 and the
    // kind of explosion changes instead.
    const Case cases[] = {
        {"medium cannon, intensity 1", 6, 1, 5, {1, 6, 11}, kExplosionMedium},
        {"medium cannon, intensity 2", 6, 2, 2, {1, 3, 5, 7, 9, 11}, kExplosionMedium},
        {"medium cannon, intensity 0", 6, 0, 10, {1, 11}, kExplosionMedium},
        {"mortar, intensity 0", 4, 0, 10, {1, 11}, kExplosionPattern3},
        {"mortar, intensity 2: the first and the last step", 4, 2, 10, {1, 11}, kExplosionPattern7},
        {"a blown crossing", 10, 2, 2, {1, 3, 5, 7, 9, 11}, kExplosionBridge},
        {"an air strike", 11, 2, 2, {1, 3, 5, 7, 9, 11}, kExplosionLarge},
        {"small arms", 1, 0, 10, {1, 11}, kExplosionSmall},
        {"a class outside the table is 0", 40, 0, 10, {1, 11}, kExplosionSmall},
    };
    const ZRPoint<int32_t> centre(10000, 10000);
    for (const Case& c : cases) {
        // A fresh manager and an empty sound list for each case, so explosions left from the one
        // before are not counted again.
        GameAnimManager::DestroyInstance();
        heard->played.clear();
        // Made only to read its period and never given to the manager, so it is deleted by hand.
        // The bombardment that runs is the one AddBombardment makes from the same arguments.
        auto* bombardment = new GameAnimBombardment(centre, c.intensity, c.weaponClass);
        EXPECT_EQ(bombardment->GetPeriod(), c.period) << c.what;
        FPAnimation::GetInstance()->AddBombardment(centre, c.intensity, c.weaponClass);
        delete bombardment;
        std::vector<int> steps;
        size_t seen = 0;
        int sounded = 0;
        // Twelve steps go one past the end, which shows that nothing more is set off after the
        // eleventh.
        for (int step = 1; step <= 12; ++step) {
            SubStep();
            // each explosion is stepped first at the next sub-step: count the new ones
            std::vector<GameAnimExplosion*> all = Live<GameAnimExplosion>();
            size_t fresh = 0;
            // A frame of -1 marks an explosion that has not been stepped yet. The next sub-step
            // takes it to frame 0, so each one is counted once.
            for (GameAnimExplosion* e : all)
                if (e->GetFrame() == -1) {
                    ++fresh;
                    EXPECT_EQ(e->GetKind(), c.kind) << c.what;
                    sounded += e->HasSound() ? 1 : 0;
                    // The explosions scatter around the centre, so only the bound is checked: 50
                    // map units each way for intensity 0, 75 for 1 and 100 for 2.
                    const int spread = (2 + c.intensity) * 25;
                    EXPECT_LE(std::abs(e->GetPoint().GetX() - centre.GetX()), spread) << c.what;
                    EXPECT_LE(std::abs(e->GetPoint().GetY() - centre.GetY()), spread) << c.what;
                }
            for (size_t i = 0; i < fresh; ++i)
                steps.push_back(step);
            seen += fresh;
            const bool alive = !Live<GameAnimBombardment>().empty();
            // The bombardment is alive up to step 10 and ends at step 11, the same step that sets
            // off its last explosion.
            EXPECT_EQ(alive, step < 11) << c.what << " step " << step;
        }
        EXPECT_EQ(steps, c.explosionSteps) << c.what;
        EXPECT_EQ(sounded, 1) << c.what << ": only the first carries the sound";
    }
}

TEST_F(BattleEffects, TheTracerRunsFromTheFirersSymbolIntoItsTarget)
{
    EffectsContext context{ZRMapViewOptions()};
    auto* firer = new GameAnimForce();
    // Both points are the same, so the symbol stands still and the tracer's start is known
    // exactly.
    firer->SetMovement(ZRPoint<int32_t>(0, 0), ZRPoint<int32_t>(0, 0));
    GameAnimManager::GetInstance().AddObject(firer, 0);
    const ZRPoint<int32_t> target(1000, 2000);
    auto* tracer = new GameAnimFiring(firer, target, 2, 3);
    GameAnimManager::GetInstance().AddObject(tracer, FPAnimation::kFiringLayer);
    struct Step {
        ZRPoint<int32_t> from, to;
    };
    // t = -0.2, 0, 0.2 ... 1.0: the segment [max(0, t), min(1, t + 0.4)]
    const Step steps[] = {
        {{0, 0}, {200, 400}},    {{0, 0}, {400, 800}},      {{200, 400}, {600, 1200}}, {{400, 800}, {800, 1600}},
        {{600, 1200}, {1000, 2000}}, {{800, 1600}, {1000, 2000}}, {{1000, 2000}, {1000, 2000}},
    };
    // At the fourth step t is 0.4, so the line runs from 0.4 to 0.8 of the way to (1000, 2000):
    // from (400, 800) to (800, 1600). At the seventh both ends are at 1, and a line without length
    // is still drawn.
    for (const Step& s : steps) {
        SubStep();
        // Cleared each time, so the count of one belongs to this step alone.
        context.lines.clear();
        tracer->Refresh(context);
        ASSERT_EQ(context.lines.size(), 1u);
        EXPECT_EQ(context.lines[0].from, s.from) << tracer->GetProgress().GetRaw();
        EXPECT_EQ(context.lines[0].to, s.to) << tracer->GetProgress().GetRaw();
        EXPECT_EQ(context.lines[0].colour, 0x0000FFu) << "anti-tank fire is red";
        EXPECT_EQ(context.lines[0].width, 4);
    }
    // it follows the firer's symbol as it moves
    firer->SetMovement(ZRPoint<int32_t>(1000, 0), ZRPoint<int32_t>(1000, 0));
    context.lines.clear();
    tracer->Refresh(context);
    EXPECT_EQ(context.lines.at(0).from, target);
    // The seventh step had brought the tracer to t = 1.0, the end of its way.
    SubStep();
    EXPECT_TRUE(Live<GameAnimFiring>().empty()) << "ended at its eighth step";
}

TEST_F(BattleEffects, ATracerWhoseFirerGoesInMidFlightDrawsNothingAndStillEnds)
{
    EffectsContext context{ZRMapViewOptions()};
    auto* firer = new GameAnimForce();
    firer->SetMovement(ZRPoint<int32_t>(500, 500), ZRPoint<int32_t>(500, 500));
    // The firer stays outside the manager, because the test deletes it itself while the tracer is
    // still flying.
    auto* tracer = new GameAnimFiring(firer, ZRPoint<int32_t>(0, 0), 0, 11);
    GameAnimManager::GetInstance().AddObject(tracer, FPAnimation::kFiringLayer);
    // Two steps bring the tracer to t = 0, where it covers the first 0.4 of its way, so there is a
    // line to see before the firer goes.
    SubStep();
    SubStep();
    tracer->Refresh(context);
    ASSERT_EQ(context.lines.size(), 1u);
    EXPECT_EQ(context.lines[0].colour, 0u) << "a strike's tracer is black";
    EXPECT_EQ(tracer->GetFirer(), firer);
    // The firer's end has to clear the tracer's pointer; otherwise the next Refresh would read a
    // deleted symbol.
    delete firer;
    EXPECT_EQ(tracer->GetFirer(), nullptr);
    context.lines.clear();
    tracer->Refresh(context);
    EXPECT_TRUE(context.lines.empty());
    // With the two steps above these make seven. The tracer is still alive then and ends at the
    // eighth, so losing the firer neither shortens nor lengthens its life.
    for (int step = 3; step <= 7; ++step)
        SubStep();
    EXPECT_EQ(Live<GameAnimFiring>().size(), 1u);
    SubStep();
    EXPECT_TRUE(Live<GameAnimFiring>().empty());
}

} // namespace
