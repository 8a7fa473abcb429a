#pragma once
// The battle's passing effects on the map: an explosion, a bombardment that
// sets off explosions around its centre, and the tracer of a unit firing at a
// point. Each moves on by one step a game sub-step and kills itself when done.
//
// An explosion draws the frames of its kind's sprite sequence; where the
// sequences have no frames (no factory, no pictures), an explosion plays its
// sound at its first step and dies, and a bombardment sets off one explosion
// and dies at its first step. None acts at the end of a minute.
#include <atomic>
#include <cstdint>
#include <memory>

#include "display/animation/GameAnimObject.h"
#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRGeometry.h"

class GameAnimForce;

// Weapon class 0 to 11 (also the sound class) and intensity 0 to 2; others are
// taken as 0.
std::int32_t ClampWeaponClass(std::int32_t weaponClass);
std::int32_t ClampIntensity(std::int32_t intensity);

class GameAnimExplosion : public GameAnimObject {
public:
    GameAnimExplosion(std::int32_t weaponClass, std::int32_t intensity, const ZRPoint<std::int32_t>& point,
                      bool sound);

    // The explosion kind of the weapon class and intensity.
    static std::int32_t GetExplosionKind(std::int32_t weaponClass, std::int32_t intensity);
    // The frames of the explosion's sequence at size index 0.
    static std::int32_t GetFrameCount(std::int32_t weaponClass, std::int32_t intensity);

    // The current frame at the point, from the smaller set from zoom level 5 on.
    bool Refresh(GameAnimRefreshContext& context) override;
    // Plays the sound before the first frame when it carries one.
    void StepUpdate() override;
    // The first step, which may play the sound, is the interface's; the
    // frames after it only count.
    bool StepsBesideInterface() const override { return m_frame != -1; }
    void MinuteUpdate() override {}

    std::int32_t GetFrame() const { return m_frame; }
    const ZRPoint<std::int32_t>& GetPoint() const { return m_point; }
    std::int32_t GetKind() const { return m_kind; }
    bool HasSound() const { return m_sound; }

private:
    std::int32_t m_frame = -1;
    ZRPoint<std::int32_t> m_point;
    std::int32_t m_kind;
    std::int32_t m_weaponClass;
    std::int32_t m_intensity;
    bool m_sound;
};

class GameAnimBombardment : public GameAnimObject {
public:
    GameAnimBombardment(const ZRPoint<std::int32_t>& centre, std::int32_t intensity, std::int32_t weaponClass);

    // Sets off an explosion at its first step and whenever the remaining count
    // is a multiple of the period; only the first carries the sound.
    void StepUpdate() override;
    bool Refresh(GameAnimRefreshContext&) override { return false; }
    void MinuteUpdate() override {}
    // The centre moved by rand() % 100 - 50, % 150 - 75 or % 200 - 100 by
    // intensity, y first, then x.
    ZRPoint<std::int32_t> PickImpactPoint() const;

    const ZRPoint<std::int32_t>& GetCentre() const { return m_centre; }
    std::int32_t GetIntensity() const { return m_intensity; }
    std::int32_t GetWeaponClass() const { return m_weaponClass; }
    std::int32_t GetPeriod() const { return m_period; }

private:
    ZRPoint<std::int32_t> m_centre;
    std::int32_t m_intensity;
    std::int32_t m_weaponClass;
    std::int32_t m_remaining;
    std::int32_t m_period;
    bool m_started = false;
};

// The tracer from the firer's symbol toward the target: a segment of 0.4 of
// the way that runs out from the firer and shrinks into the target. It holds
// the firer's link, so that it stops drawing once the firer's record is gone.
class GameAnimFiring : public GameAnimObject {
public:
    GameAnimFiring(GameAnimForce* firer, const ZRPoint<std::int32_t>& target, std::int32_t intensity,
                   std::int32_t weaponClass);

    // t runs from -0.4 by 0.2 a step; past 1.1 the tracer ends.
    void StepUpdate() override;
    bool StepsBesideInterface() const override { return true; }
    // The segment from max(0, t) to min(1, t + 0.4) of the way from the
    // firer's display position to the target.
    bool Refresh(GameAnimRefreshContext& context) override;
    void MinuteUpdate() override {}

    // Null once the firer's record is gone.
    GameAnimForce* GetFirer() const;
    const ZRPoint<std::int32_t>& GetTarget() const { return m_target; }
    std::int32_t GetPenWidth() const { return m_penWidth; }
    // 0x00BBGGRR.
    std::uint32_t GetColour() const { return m_colour; }
    CPodFloat GetProgress() const { return m_t; }

private:
    std::shared_ptr<const std::atomic<GameAnimForce*>> m_firer;
    ZRPoint<std::int32_t> m_target;
    std::int32_t m_penWidth;
    std::uint32_t m_colour;
    CPodFloat m_t;
};
