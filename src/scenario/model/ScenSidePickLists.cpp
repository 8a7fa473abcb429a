// The side's unit-type pick lists: the unit type an enemy contact is shown as,
// and valid unit types in place of missing ones.
#include <string>
#include <vector>

#include "ai/intel/ScenIntelEnemyForce.h"
#include "estab/EstabForce.h"
#include "estab/EstabNation.h"
#include "estab/EstabService.h"
#include "estab/EstabSide.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodContainers.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"

namespace {

// Sorts the side's unit types into lists by kind and draws from them at random to find a type for
// an enemy contact. The lists must have been rebuilt first, since a pick from an empty list gives
// null. The less sure the side is of a contact, the less the chosen type tells of the real one.
// ValidateIntelForces uses the same choice to fill in contacts that lack a type.
constexpr int kCompany = 6;
constexpr int kBattalion = 5;
constexpr int kHQPersonnelThreshold = 200;
// The seed a pick starts from when the generator has none yet.
constexpr int kPickSeed = 131313;

bool IsHQType(const EstabForce* type)
{
    return type && type->GetIcon().IsHQ();
}

// The type must not be null; a gap further up, at service or nation, gives null.
EstabSide* SideOfType(EstabForce* type)
{
    EstabService* service = type->GetService();
    EstabNation* nation = service ? service->GetNation() : nullptr;
    return nation ? nation->GetSide() : nullptr;
}

// A draw that, outside the game's own use of the generator, neither moves the
// game's sequence on nor depends on where it stands: the seed is put back after.
int DrawOutsideTheGame(int count)
{
    // Flag and seed are both read before either is changed, so that they can be put back.
    const bool flag = ZRRandom::GetFlag();
    const int seed = ZRRandom::GetSeed();
    if (!flag)
        ZRRandom::SetFlag(true);
    if (seed == 0)
        ZRRandom::SetSeed(kPickSeed);
    // The count must be at least 1, which the caller ensures by returning early when it has no
    // candidates.
    const int drawn = ZRRandom::DrawInt(count - 1);
    if (!flag) {
        ZRRandom::SetFlag(false);
        ZRRandom::SetSeed(seed);
    }
    return drawn;
}

} // namespace

void ScenSide::RebuildEstabPickLists()
{
    // Emptying first keeps a second rebuild from listing types twice. Without a database the lists
    // stay empty.
    for (EstabForceList& list : m_estabPickLists)
        list.clear();
    EstabSide* estabSide = GetEstabSide();
    CPodDatabase* database = estabSide ? estabSide->GetDatabase() : nullptr;
    if (database) {
        for (CPodClassIterator<EstabForce> it(*database); !it.AtEnd(); it.Next()) {
            EstabForce* type = it.Current();
            if (!type || SideOfType(type) != estabSide)
                continue;
            int list = kHQList;
            // The headquarters test comes before the type, so an armoured headquarters goes only
            // to the headquarters list and the other lists hold none.
            if (!IsHQType(type)) {
                switch (type->GetType()) {
                case 0:
                    list = kInfantryList;
                    break;
                case 1:
                    list = kArmourList;
                    break;
                case 2:
                    list = kArtilleryList;
                    break;
                default:
                    list = kLogisticsList;
                    break;
                }
            }
            m_estabPickLists[list].PushBack(CPodIDPtr<EstabForce>(type));
        }
    }
    SetChanged();
}

EstabForce* ScenSide::PickRandomEstab(int list, EstabService* service, int echelon) const
{
    if (list < 0 || list >= kPickLists)
        return nullptr;
    std::vector<EstabForce*> candidates;
    // Lower numbers are larger formations. The search stops at the first size with a match: asked
    // for 6 with none there but two of size 5, it draws between those two. Sizes above the one
    // asked for are never tried.
    for (int e = echelon; e >= 0 && candidates.empty(); --e) {
        for (const CPodIDPtr<EstabForce>& reference : m_estabPickLists[list]) {
            EstabForce* type = reference.Get();
            if (type && type->GetSize() == e && (!service || type->GetService() == service))
                candidates.push_back(type);
        }
    }
    if (candidates.empty())
        return nullptr;
    return candidates[size_t(DrawOutsideTheGame(int(candidates.size())))];
}

EstabForce* ScenSide::PickDefaultEstab() const
{
    return PickRandomEstab(kInfantryList, nullptr, kCompany);
}

EstabForce* ScenSide::ChooseSubstituteEstab(const ScenIntelEnemyForce* contact, EstabService* fallbackService) const
{
    ScenRealForce* real = contact ? contact->GetRealForce() : nullptr;
    EstabForce* type = real ? real->GetEstabForce() : nullptr;
    int e1 = kCompany;
    int e2 = kCompany;
    EstabService* filter = type ? type->GetService() : fallbackService;
    EstabForce* result = nullptr;

    // The second size helps only when it is the higher number, as each pick already works down to
    // 0. For a company headquarters, 5 is tried first and then 6.
    auto pickTwice = [&](int list, int first, int second) {
        EstabForce* picked = PickRandomEstab(list, filter, first);
        return picked ? picked : PickRandomEstab(list, filter, second);
    };

    if (type) {
        e1 = e2 = type->GetSize();
        if (contact->IsIdentified())
            return type;
        const CPodFloat confidence = contact->GetConfidence();
        // From 0.8 up the real type is shown, except that a headquarters becomes a random one.
        // From 0.5 a random type of the same kind is drawn, so armour at 0.65 shows as some
        // armour. Below that it shows as infantry.
        if (confidence >= CPodFloat(0.8)) {
            result = IsHQType(type) ? pickTwice(kHQList, kBattalion, e1) : type;
        } else if (confidence >= CPodFloat(0.5)) {
            // In this band a headquarters passes for an ordinary unit, its size guessed from its
            // strength: 200 men make a battalion, 199 a company.
            if (IsHQType(type))
                e2 = real->GetPersonnel() >= kHQPersonnelThreshold ? kBattalion : kCompany;
            int list = kInfantryList;
            switch (type->GetType()) {
            case 1:
                list = kArmourList;
                break;
            case 2:
                list = kArtilleryList;
                break;
            case 3:
                list = kLogisticsList;
                break;
            default:
                break;
            }
            result = pickTwice(list, e2, e1);
        }
        // Serves low confidence as well as lists that had nothing to offer.
        if (!result)
            result = pickTwice(kInfantryList, e2, e1);
    }
    // The search widens step by step: infantry of the service, then of any service, and at last
    // the real type, which may be null.
    if (!result && filter)
        result = PickRandomEstab(kInfantryList, filter, kCompany);
    if (!result)
        result = PickRandomEstab(kInfantryList, nullptr, kCompany);
    return result ? result : type;
}

void ScenSide::ValidateIntelForces(std::vector<std::string>* errors)
{
    for (const CPodIDPtr<ScenIntelEnemyForce>& reference : m_intelForces) {
        ScenIntelEnemyForce* contact = reference.Get();
        if (!contact || contact->GetEstabForce())
            continue;
        contact->SetEstab(nullptr);
        std::string message = std::string("Intel Force: ") + contact->GetName() + " ( ID = " +
                              std::to_string(contact->GetObjectID()) + " ) had an invalid Estab.";
        if (!errors)
            continue;
        ScenRealForce* real = contact->GetRealForce();
        ScenSide* owner = real ? real->GetSide() : nullptr;
        // The side that owns the real unit is asked, because a side's pick lists hold only its own
        // types.
        contact->SetEstab(owner ? owner->ChooseSubstituteEstab(contact, nullptr) : nullptr);
        message += " Valid Estab substituted.";
        errors->push_back(message);
    }
}
