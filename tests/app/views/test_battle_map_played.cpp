// The demo played as a single-player game on its game thread at speed 2 (on
// a manual clock), its battle map drawn headless with every side's units:
// within one minute a moving unit's symbol is drawn at three places along its
// step, each where the step's fraction puts it, and a unit's fire draws its
// tracer; a contact on show glides to where it is seen next. The frames are
// test-output/battle-map-played-1.png to -3.png and
// -fire.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BattleMapScene.h"
#include "app/documents/GameEventThread.h"
#include "display/animation/GameAnimEffects.h"
#include "display/animation/GameAnimEnemyForceHandler.h"
#include "display/animation/FPAnimation.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/win32/Win32GameAnimSequenceFactory.h"
#include "display/media/sound/DirectSound.h"
#include "display/media/sound/Win32DirectXSound.h"
#include "display/animation/GameAnimRealForceHandler.h"
#include "display/animation/win32/Win32GameAnimRefreshContext.h"
#include "foundation/base/ZRObserver.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "platform/message.h"
#include "platform/sound.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"

namespace {

using P = ZRPoint<int32_t>;

class PlayedMap : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (scene.document)
            scene.document->StopGame();
    }

    // Delivers the game thread's notices until the condition holds.
    static bool PumpFor(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            ZRDeferredNotifications::Deliver();
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // A unit on the view whose symbol is on its way, early in its step and
    // with room around it.
    GameAnimForce* FindMover() const
    {
        for (const GameAnimRealForceHandler* units : handlers) {
            for (GameAnimForce* anim : units->GetUnits()) {
                const P from = anim->GetMovementStart(), to = anim->GetMovementEnd();
                const int32_t raw = anim->GetMovementFraction().GetRaw();
                if (anim->IsShown() && !anim->IsSelected() && anim->GetForce() && anim->GetForce()->IsOnMap() &&
                    !from.IsNull() && ((to.GetX() - from.GetX()) >> battlemap::kZoom) != 0 && raw < 1024 &&
                    scene.OnView(from))
                    return anim;
            }
        }
        return nullptr;
    }

    // What the map shows, when no unit is found moving.
    std::string Debug() const
    {
        int moving = 0, shown = 0, viewed = 0;
        for (const GameAnimRealForceHandler* units : handlers)
            for (GameAnimForce* anim : units->GetUnits()) {
                shown += anim->IsShown();
                if (anim->GetMovementStart() != anim->GetMovementEnd()) {
                    ++moving;
                    viewed += scene.OnView(anim->GetMovementStart());
                }
            }
        return " minutes " + std::to_string(ScenScenario::Get()->GetCurrentTime().GetMinutes()) + " moving " +
               std::to_string(moving) + " shown " + std::to_string(shown) + " on view " + std::to_string(viewed) +
               " speed " + std::to_string(scene.document->GetEffectiveSpeed());
    }
    // The sides' unit handlers, read before the game thread runs.
    std::vector<const GameAnimRealForceHandler*> handlers;
    platform::ManualClock clock{1000};
    platform::ScopedClock scopedClock{clock};
    battlemap::BattleMapScene scene;
};

TEST_F(PlayedMap, AMovingSymbolIsDrawnWhereItsStepsFractionPutsIt)
{
    namespace st = platform::styles;
    scene.Build(st::WS_POPUP | st::WS_VISIBLE);
    ASSERT_FALSE(HasFatalFailure());
    ToolSelections::GetInstance().Clear(ToolSelections::kClearUnitsOrTaskObjects);
    // Every side's real units, as the side view 1 shows them.
    for (CPodClassIterator<ScenSide> it(*scene.document->GetScenarioDatabase()); !it.AtEnd(); it.Next())
        if (const GameAnimRealForceHandler* units = it.Current() ? it.Current()->GetRealForceAnimHandler() : nullptr)
            handlers.push_back(units);
    ASSERT_GE(handlers.size(), 2u);
    ZRMapViewOptions& options = scene.view->GetViewOptions();
    options.SetPerspective(1);
    scene.document->SetGameSpeed(2);
    ASSERT_NE(scene.document->GetEventThread(), nullptr);

    GameAnimForce* mover = nullptr;
    ASSERT_TRUE(PumpFor([&] { return (mover = FindMover()) != nullptr; })) << "no unit moved on the view" << Debug();
    const P from = mover->GetMovementStart(), to = mover->GetMovementEnd();

    const std::string output = std::string(HALBERD_PROGRAM_DIR) + "/../test-output";
    std::filesystem::create_directories(output);
    std::vector<int32_t> fractions;
    std::vector<P> places;
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        if (frame > 1) {
            // A few sub-steps on, still within the step.
            const int32_t last = fractions.back();
            ASSERT_TRUE(PumpFor([&] {
                return mover->GetMovementStart() != from || mover->GetMovementFraction().GetRaw() >= last + 600;
            }));
        }
        // The game thread moves symbols under the manager's lock: held, the
        // step stands still while it is read and drawn.
        ThreadResourceLock lock(GameAnimManager::GetInstance().GetLock(), true);
        ASSERT_EQ(mover->GetMovementStart(), from) << "the step ended before the frame";
        const CPodFloat t = mover->GetMovementFraction();
        const P expected(GameAnimForce::InterpolateCoordinate(from.GetX(), to.GetX(), t),
                         GameAnimForce::InterpolateCoordinate(from.GetY(), to.GetY(), t));
        EXPECT_EQ(mover->GetDisplayPosition(), expected);
        fractions.push_back(t.GetRaw());
        places.push_back(expected);

        scene.view->MarkForRedraw();
        platform::InvalidateRect(*scene.view, nullptr, false);
        scene.view->WindowProc(platform::msg::Paint, 0, 0);
        const platform::Image& picture = *platform::GetWindowBuffer(*scene.view);
        EXPECT_TRUE(platform::WritePngFile(picture, output + "/battle-map-played-" + std::to_string(frame) + ".png"));

        // The symbol alone, drawn on a blank ground at the view's origin: most
        // of its pixels are found in the frame at the same place.
        platform::Image alone(picture.Width(), picture.Height(), platform::RGB(1, 2, 3));
        {
            platform::DeviceContext dc(alone);
            const platform::Point origin = scene.view->GetMapOrigin();
            Win32GameAnimRefreshContext context(dc, -origin.x, -origin.y, options);
            mover->DrawUnit(context);
        }
        const platform::Point at = scene.Screen(expected);
        int drawn = 0, matched = 0;
        for (int y = at.y - 20; y < at.y + 20; ++y)
            for (int x = at.x - 20; x < at.x + 20; ++x) {
                if (x < 0 || y < 0 || x >= alone.Width() || y >= alone.Height())
                    continue;
                if (alone.GetColor(x, y) == platform::RGB(1, 2, 3))
                    continue;
                ++drawn;
                matched += alone.GetColor(x, y) == picture.GetColor(x, y) ? 1 : 0;
            }
        EXPECT_GT(drawn, 300) << "a whole symbol round " << at.x << "," << at.y;
        EXPECT_GE(matched * 10, drawn * 6) << "the frame shows the symbol at " << at.x << "," << at.y;
    }
    EXPECT_LT(fractions[0], fractions[1]);
    EXPECT_LT(fractions[1], fractions[2]);
    EXPECT_NE(places.front(), places.back()) << "the symbol glided";
}

// A contact on show that the minute's sighting finds further on glides there
// over the next sub-steps, as a marching unit's symbol does: two reads a few
// sub-steps apart show it at two places strictly on its way.
TEST_F(PlayedMap, AShownContactGlidesToWhereItIsSeenNext)
{
    namespace st = platform::styles;
    scene.Build(st::WS_POPUP | st::WS_VISIBLE);
    ASSERT_FALSE(HasFatalFailure());
    std::vector<const GameAnimEnemyForceHandler*> contacts;
    for (CPodClassIterator<ScenSide> it(*scene.document->GetScenarioDatabase()); !it.AtEnd(); it.Next())
        if (const GameAnimEnemyForceHandler* seen = it.Current() ? it.Current()->GetEnemyForceAnimHandler() : nullptr)
            contacts.push_back(seen);
    ASSERT_GE(contacts.size(), 2u);
    scene.document->SetGameSpeed(2);

    // The game thread begins the glides under the manager's lock.
    GameAnimForce* glider = nullptr;
    P from, to;
    int32_t began = 0;
    ASSERT_TRUE(PumpFor([&] {
        ThreadResourceLock lock(GameAnimManager::GetInstance().GetLock(), true);
        for (const GameAnimEnemyForceHandler* seen : contacts)
            for (GameAnimForce* anim : seen->GetUnits())
                if (anim->IsShown() && anim->GetMovementStart().DistanceTo(anim->GetMovementEnd()) >= 40 &&
                    anim->GetMovementFraction().GetRaw() < 1024) {
                    glider = anim;
                    from = anim->GetMovementStart();
                    to = anim->GetMovementEnd();
                    began = anim->GetMovementFraction().GetRaw();
                    return true;
                }
        return false;
    })) << "no contact on show moved";
    const auto onTheWay = [&](const P& p) {
        return p != from && p != to && std::min(from.GetX(), to.GetX()) <= p.GetX() &&
               p.GetX() <= std::max(from.GetX(), to.GetX()) && std::min(from.GetY(), to.GetY()) <= p.GetY() &&
               p.GetY() <= std::max(from.GetY(), to.GetY());
    };
    std::vector<P> places;
    for (int read = 0; read < 2; ++read) {
        ASSERT_TRUE(PumpFor([&] {
            ThreadResourceLock lock(GameAnimManager::GetInstance().GetLock(), true);
            return glider->GetMovementStart() != from ||
                   glider->GetMovementFraction().GetRaw() >= began + 1024 * (read + 1);
        }));
        ThreadResourceLock lock(GameAnimManager::GetInstance().GetLock(), true);
        ASSERT_EQ(glider->GetMovementStart(), from) << "the glide ended before the read";
        places.push_back(glider->GetDisplayPosition());
        EXPECT_TRUE(onTheWay(places.back())) << places.back().GetX() << "," << places.back().GetY() << " from "
                                             << from.GetX() << "," << from.GetY() << " to " << to.GetX() << ","
                                             << to.GetY();
    }
    EXPECT_NE(places[0], places[1]);
}

// Fire during play: a tracer from a firer's symbol on the view is drawn over
// the ground on the way to its target (test-output/battle-map-played-fire.png).
TEST_F(PlayedMap, ATracerOfFireDuringPlayIsDrawnOnTheMap)
{
    namespace st = platform::styles;
    scene.Build(st::WS_POPUP | st::WS_VISIBLE);
    ASSERT_FALSE(HasFatalFailure());
    ToolSelections::GetInstance().Clear(ToolSelections::kClearUnitsOrTaskObjects);
    scene.view->GetViewOptions().SetPerspective(1);
    scene.document->SetGameSpeed(2);
    GameAnimFiring* tracer = nullptr;
    const auto findTracer = [&] {
        for (GameAnimObject* object : GameAnimManager::GetInstance().GetObjects())
            if (auto* firing = dynamic_cast<GameAnimFiring*>(object))
                if (!firing->IsDead() && firing->IsShown() && firing->GetFirer() &&
                    firing->GetProgress().GetRaw() > 0 && scene.OnView(firing->GetFirer()->GetDisplayPosition()) &&
                    scene.OnView(firing->GetTarget()))
                    tracer = firing;
        return tracer != nullptr;
    };
    ASSERT_TRUE(PumpFor(findTracer)) << "no fire on the view within the time";
    ThreadResourceLock lock(GameAnimManager::GetInstance().GetLock(), true);
    // The view's buffer is painted over in place: its pixels are kept first.
    const auto paint = [&] {
        scene.view->MarkForRedraw();
        platform::InvalidateRect(*scene.view, nullptr, false);
        scene.view->WindowProc(platform::msg::Paint, 0, 0);
        const platform::Image& buffer = *platform::GetWindowBuffer(*scene.view);
        std::vector<platform::Color> pixels;
        for (int y = 0; y < buffer.Height(); ++y)
            for (int x = 0; x < buffer.Width(); ++x)
                pixels.push_back(buffer.GetColor(x, y));
        return pixels;
    };
    const std::vector<platform::Color> with = paint();
    const std::string output = std::string(HALBERD_PROGRAM_DIR) + "/../test-output";
    std::filesystem::create_directories(output);
    EXPECT_TRUE(platform::WritePngFile(*platform::GetWindowBuffer(*scene.view), output + "/battle-map-played-fire.png"));
    tracer->Hide();
    const std::vector<platform::Color> without = paint();
    tracer->Show();
    // The pixels it changed lie on the way from the firer's symbol to the target.
    const platform::Point f = scene.Screen(tracer->GetFirer()->GetDisplayPosition());
    const platform::Point t = scene.Screen(tracer->GetTarget());
    const int width = platform::GetWindowBuffer(*scene.view)->Width();
    int differing = 0, astray = 0;
    for (size_t i = 0; i < with.size(); ++i) {
        if (with[i] == without[i])
            continue;
        ++differing;
        const int x = int(i) % width, y = int(i) / width;
        astray += x < std::min(f.x, t.x) - 3 || x > std::max(f.x, t.x) + 3 || y < std::min(f.y, t.y) - 3 ||
                  y > std::max(f.y, t.y) + 3;
    }
    EXPECT_GT(differing, 10) << "the tracer's line from " << f.x << "," << f.y << " to " << t.x << "," << t.y;
    EXPECT_EQ(astray, 0);
}

// A bombardment during play is drawn and heard: its explosions' sprites show
// on the view and its first explosion plays a sound of the game's own set
// (read from the headless sound log); test-output/battle-map-played-shells.png.
TEST_F(PlayedMap, ABombardmentDuringPlayIsDrawnAndHeard)
{
    namespace fs = std::filesystem;
    platform::SetSoundBackend(platform::SoundBackend::Headless);
    ASSERT_TRUE(DirectSound::GetInstance().Create());
    const std::string sounds = std::string(HALBERD_PROGRAM_DIR) + "/Sounds/InGame";
    FPAnimation::SetInstance(std::make_unique<Win32DirectXAnimation>(sounds));
    fs::create_directories(scene.folder.path + "/Graphics");
    fs::copy(std::string(HALBERD_PROGRAM_DIR) + "/Graphics/Expl", scene.folder.path + "/Graphics/Expl",
             fs::copy_options::recursive);
    InstallWin32GameAnimSequenceFactory();
    platform::TakeSoundLog();

    namespace st = platform::styles;
    scene.Build(st::WS_POPUP | st::WS_VISIBLE);
    ASSERT_FALSE(HasFatalFailure());
    ToolSelections::GetInstance().Clear(ToolSelections::kClearUnitsOrTaskObjects);
    scene.view->GetViewOptions().SetPerspective(1);
    scene.document->SetGameSpeed(2);
    std::vector<std::string> heard;
    GameAnimExplosion* shell = nullptr;
    const auto findShell = [&] {
        for (const std::string& line : platform::TakeSoundLog())
            if (line.rfind("play ", 0) == 0)
                heard.push_back(line);
        for (GameAnimObject* object : GameAnimManager::GetInstance().GetObjects())
            if (auto* explosion = dynamic_cast<GameAnimExplosion*>(object))
                if (!explosion->IsDead() && explosion->IsShown() && explosion->GetFrame() >= 0 &&
                    scene.OnView(explosion->GetPoint()))
                    shell = explosion;
        return shell != nullptr && !heard.empty();
    };
    const bool found = PumpFor(findShell);
    FPAnimation::SetInstance(nullptr);
    ASSERT_TRUE(found) << "no bombardment on the view, or none heard";
    EXPECT_NE(heard.front().find(sounds + "/"), std::string::npos) << heard.front();

    ThreadResourceLock lock(GameAnimManager::GetInstance().GetLock(), true);
    const auto paint = [&] {
        scene.view->MarkForRedraw();
        platform::InvalidateRect(*scene.view, nullptr, false);
        scene.view->WindowProc(platform::msg::Paint, 0, 0);
        const platform::Image& buffer = *platform::GetWindowBuffer(*scene.view);
        std::vector<platform::Color> pixels;
        for (int y = 0; y < buffer.Height(); ++y)
            for (int x = 0; x < buffer.Width(); ++x)
                pixels.push_back(buffer.GetColor(x, y));
        return pixels;
    };
    const std::vector<platform::Color> with = paint();
    const std::string output = std::string(HALBERD_PROGRAM_DIR) + "/../test-output";
    fs::create_directories(output);
    EXPECT_TRUE(platform::WritePngFile(*platform::GetWindowBuffer(*scene.view), output + "/battle-map-played-shells.png"));
    shell->Hide();
    const std::vector<platform::Color> without = paint();
    shell->Show();
    int differing = 0;
    for (size_t i = 0; i < with.size(); ++i)
        differing += with[i] != without[i] ? 1 : 0;
    const platform::Point at = scene.Screen(shell->GetPoint());
    EXPECT_GT(differing, 20) << "the burst at " << at.x << "," << at.y << " frame " << shell->GetFrame();
}

} // namespace
