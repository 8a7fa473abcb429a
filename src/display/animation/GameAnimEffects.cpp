/*
 * Drives three short-lived effects by counting steps: StepUpdate changes the state and Refresh
 * only reads it. A bombardment draws nothing itself; it hands new explosions to the manager at
 * intervals, and they then step and die on their own. The lengths of both come from the sequence
 * at size index 0, whichever size is drawn, so zooming does not alter the timing. Constructors
 * clamp weapon class and intensity, so that the tables indexed later stay in range.
 */
#include "display/animation/GameAnimEffects.h"

#include <algorithm>

#include "display/animation/FPAnimation.h"
#include "display/animation/GameAnimForce.h"
#include "display/animation/GameAnimManager.h"
#include "display/animation/GameAnimRefreshContext.h"
#include "display/animation/GameAnimSequenceFactory.h"
#include "platform/crt_random.h"

std::int32_t ClampWeaponClass(std::int32_t weaponClass) { return weaponClass >= 0 && weaponClass <= 11 ? weaponClass : 0; }

std::int32_t ClampIntensity(std::int32_t intensity) { return intensity >= 0 && intensity <= 2 ? intensity : 0; }

// m_kind is initialised before m_weaponClass and m_intensity, in the order of the declarations, so
// it is worked out from the parameters; GetExplosionKind clamps them itself.
GameAnimExplosion::GameAnimExplosion(std::int32_t weaponClass, std::int32_t intensity,
                                     const ZRPoint<std::int32_t>& point, bool sound)
    : m_point(point), m_kind(GetExplosionKind(weaponClass, intensity)), m_weaponClass(ClampWeaponClass(weaponClass)),
      m_intensity(ClampIntensity(intensity)), m_sound(sound)
{
}

std::int32_t GameAnimExplosion::GetExplosionKind(std::int32_t weaponClass, std::int32_t intensity)
{
    switch (ClampWeaponClass(weaponClass)) {
    case 4: {
        static const std::int32_t kMortar[3] = {kExplosionPattern3, kExplosionPattern5, kExplosionPattern7};
        return kMortar[ClampIntensity(intensity)];
    }
    case 6: return kExplosionMedium;
    case 7:
    case 11: return kExplosionLarge;
    case 10: return kExplosionBridge;
    default: return kExplosionSmall;
    }
}

std::int32_t GameAnimExplosion::GetFrameCount(std::int32_t weaponClass, std::int32_t intensity)
{
    GameAnimSequence* sequence =
        GameAnimSequenceRepository::GetInstance().GetExplosion(GetExplosionKind(weaponClass, intensity), 0);
    return sequence ? sequence->GetFrameCount() : 0;
}

bool GameAnimExplosion::Refresh(GameAnimRefreshContext& context)
{
    if (m_frame == -1)
        return false;
    const int sizeIndex = context.GetViewOptions().GetScaleStep() >= 5 ? 1 : 0;
    GameAnimSequence* sequence = GameAnimSequenceRepository::GetInstance().GetExplosion(m_kind, sizeIndex);
    if (!sequence)
        return false;
    context.DrawSequenceFrame(*sequence, m_frame, m_point);
    return true;
}

void GameAnimExplosion::StepUpdate()
{
    if (m_sound && m_frame == -1)
        if (FPAnimation* animation = FPAnimation::GetInstance())
            animation->PlaySound(m_weaponClass, m_intensity);
    // The frame starts at -1, so five frames take six steps: five move it to 0 through 4 and the
    // sixth kills the object. With no frames, -1 equals 0 - 1 and the first step ends it.
    if (m_frame == GetFrameCount(m_weaponClass, m_intensity) - 1)
        Kill();
    else
        ++m_frame;
}

GameAnimBombardment::GameAnimBombardment(const ZRPoint<std::int32_t>& centre, std::int32_t intensity,
                                         std::int32_t weaponClass)
    : m_centre(centre), m_intensity(ClampIntensity(intensity)), m_weaponClass(ClampWeaponClass(weaponClass)),
      m_remaining(GameAnimExplosion::GetFrameCount(m_weaponClass, m_intensity))
{
    static const std::int32_t kDivisors[3] = {1, 2, 4};
    const std::int32_t n = m_remaining;
    // With 12 frames and intensity 2 the period is 3, and explosions fall at remaining counts 12,
    // 9, 6, 3 and 0. Class 4 uses the full count at each intensity, giving one at the start and
    // one at the end.
    m_period = m_weaponClass == 4 ? n : n / kDivisors[m_intensity];
    // A sequence without frames would give a period of 0.
    m_period = std::max(1, m_period);
}

void GameAnimBombardment::StepUpdate()
{
    // With 11 frames and a period of 2, 11 % 2 is 1, so it is m_started that makes the first step
    // fire.
    if (!m_started || m_remaining % m_period == 0) {
        GameAnimManager::GetInstance().AddObject(
            new GameAnimExplosion(m_weaponClass, m_intensity, PickImpactPoint(), !m_started), 0);
        m_started = true;
    }
    if (m_remaining == 0)
        Kill();
    --m_remaining;
}

ZRPoint<std::int32_t> GameAnimBombardment::PickImpactPoint() const
{
    static const int kSpread[3] = {100, 150, 200};
    const int spread = kSpread[m_intensity];
    // Separate statements fix the order of the two draws, which constructor arguments would leave
    // open. At spread 100 a remainder of 0 to 99 becomes -50 to 49.
    const std::int32_t dy = platform::Rand() % spread - spread / 2;
    const std::int32_t dx = platform::Rand() % spread - spread / 2;
    return ZRPoint<std::int32_t>(m_centre.GetX() + dx, m_centre.GetY() + dy);
}

GameAnimFiring::GameAnimFiring(GameAnimForce* firer, const ZRPoint<std::int32_t>& target, std::int32_t intensity,
                               std::int32_t weaponClass)
    : m_firer(firer ? firer->GetLink() : nullptr), m_target(target), m_penWidth(2 + ClampIntensity(intensity)), m_t(-0.4)
{
    const std::int32_t weapon = ClampWeaponClass(weaponClass);
    if (weapon == 0 || weapon == 1 || weapon == 9)
        m_colour = 0x17CEEE; // (238, 206, 23)
    else if (weapon == 2 || weapon == 3)
        m_colour = 0x0000FF;
    else if (weapon >= 4 && weapon <= 8)
        m_colour = 0x7D7D7D;
    else
        m_colour = 0x000000;
}

GameAnimForce* GameAnimFiring::GetFirer() const { return m_firer ? m_firer->load() : nullptr; }

bool GameAnimFiring::Refresh(GameAnimRefreshContext& context)
{
    const GameAnimForce* firer = GetFirer();
    if (!firer)
        return false;
    const ZRPoint<std::int32_t> s = firer->GetDisplayPosition();
    // Cut to the path at both ends: t of -0.2 gives 0 to 0.2, 0.4 gives 0.4 to 0.8, and 0.8 gives
    // 0.8 to 1.
    const CPodFloat a = std::max(CPodFloat(0.0), m_t), b = std::min(CPodFloat(1.0), m_t + CPodFloat(0.4));
    const auto at = [&](CPodFloat f) {
        return ZRPoint<std::int32_t>(GameAnimForce::InterpolateCoordinate(s.GetX(), m_target.GetX(), f),
                                     GameAnimForce::InterpolateCoordinate(s.GetY(), m_target.GetY(), f));
    };
    context.DrawLine(at(a), at(b), ZRColor(m_colour), static_cast<std::int16_t>(m_penWidth));
    return true;
}

void GameAnimFiring::StepUpdate()
{
    // From -0.4 the eighth step reaches about 1.2 and ends the tracer. The limit of 1.1 lies
    // midway between two steps, so rounding in CPodFloat cannot change that count.
    m_t += CPodFloat(0.2);
    if (m_t > CPodFloat(1.1))
        Kill();
}
