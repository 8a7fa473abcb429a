#pragma once
// The battle's passing effects on the map: an explosion, a bombardment that
// sets off explosions around its centre, and the tracer of a unit firing at a
// point. Each moves on by one step a game sub-step and kills itself when done.
//
// No explosion sequences are drawn yet: every sequence has no frames, so an
// explosion plays its sound at its first step and dies, and a bombardment sets
// off one explosion and dies at its first step. None of them draws yet, and
// none acts at the end of a minute.
#include <cstdint>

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

    // The frames of the explosion's sequence at size index 0.
    static std::int32_t GetFrameCount(std::int32_t weaponClass, std::int32_t intensity);

    bool Refresh(GameAnimRefreshContext&) override { return false; }
    // Plays the sound before the first frame when it carries one.
    void StepUpdate() override;
    void MinuteUpdate() override {}

    std::int32_t GetFrame() const { return m_frame; }
    const ZRPoint<std::int32_t>& GetPoint() const { return m_point; }
    bool HasSound() const { return m_sound; }

private:
    std::int32_t m_frame = -1;
    ZRPoint<std::int32_t> m_point;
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

// Holds the firer's animated object without a reference and reads nothing of
// it yet: it is not drawn.
class GameAnimFiring : public GameAnimObject {
public:
    GameAnimFiring(GameAnimForce* firer, const ZRPoint<std::int32_t>& target, std::int32_t intensity,
                   std::int32_t weaponClass);

    // t runs from -0.4 by 0.2 a step; past 1.1 the tracer ends.
    void StepUpdate() override;
    bool Refresh(GameAnimRefreshContext&) override { return false; }
    void MinuteUpdate() override {}

    GameAnimForce* GetFirer() const { return m_firer; }
    const ZRPoint<std::int32_t>& GetTarget() const { return m_target; }
    std::int32_t GetPenWidth() const { return m_penWidth; }
    // 0x00BBGGRR.
    std::uint32_t GetColour() const { return m_colour; }
    CPodFloat GetProgress() const { return m_t; }

private:
    GameAnimForce* m_firer;
    ZRPoint<std::int32_t> m_target;
    std::int32_t m_penWidth;
    std::uint32_t m_colour;
    CPodFloat m_t;
};
