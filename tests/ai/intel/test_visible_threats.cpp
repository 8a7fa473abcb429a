// A unit's list of the enemy contacts it sees as threats: the order of the
// list, the fresh draws of its queries and the sighting pass that keeps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <vector>

#include "ai/intel/DistanceBound.h"
#include "ai/intel/FPRouteOutput.h"
#include "ai/intel/ScenIntelEnemyForce.h"
#include "ai/intel/ScenVisibleThreats.h"
#include "ai/scheduling/ScenContactIndex.h"
#include "ai/scheduling/ScenPlanScheduling.h"
#include "foundation/base/ZRRandom.h"
#include "foundation/pod/PodDatabase.h"
#include "map/LineOfSightRequest.h"
#include "map/MapTerrainTable.h"
#include "map/SightMapFixture.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "support/EstabFixture.h"
#include "support/ScenarioBuilder.h"
#include "support/ScenarioBuilderSides.h"
#include "support/ScenarioTestDoubles.h"

namespace {

using P = ZRPoint<int32_t>;

class VisibleThreats : public ::testing::Test {
public:
    void SetUp() override
    {
        scentest::RegisterClasses();
        estab = estabfixture::BuildSmallEstab(estabDb);
        now = scentest::At(1944, 6, 6, 12, 0);
        builder.Settings("Threats", now - ZRDuration(360), now + ZRDuration(1440));
        builder.Root().SetCurrentTime(now);
        side = scentest::AddSide(builder.Database(), estab.allies);
        enemy = scentest::AddSide(builder.Database(), estab.axis);
        scentest::SetOpponents(*side, *enemy);
        enemy->RebuildEstabPickLists();
        own = scentest::AddTopUnit(*side, estab.alliedPlatoon, P(10000, 10000));
        Shape(*own, 100);
        own->SetRoutStatus(1);  // Halted: takes part in every pass
    }

    static void Shape(ScenBaseForce& unit, int32_t radius)
    {
        unit.SetFormationType(8);
        unit.SetUnitFrontage(2 * radius);
        unit.SetUnitDepth(2 * radius);
    }
    // An enemy unit at the point with its contact placed there too.
    ScenIntelEnemyForce* Enemy(const P& at, int32_t radius = 100)
    {
        ScenRealForce* unit = scentest::AddTopUnit(*enemy, estab.axisMortars, at);
        Shape(*unit, radius);
        ScenIntelEnemyForce* contact = scentest::PlaceContact(*unit, 0, at, 50, now - ZRDuration(30));
        contact->SetLocation(at);
        contact->SetHoldTime(ZRDuration(120));
        Shape(*contact, radius);
        return contact;
    }
    ScenUnitThreat Threat(ScenIntelEnemyForce* contact, double value)
    {
        ScenUnitThreat threat(own, contact);
        threat.SetValue(CPodFloat(value));
        threat.SetPoint(contact->GetNextLocation());
        return threat;
    }
    ScenVisibleThreats& List() { return *own->GetVisibleThreats(); }

    CPodDatabase estabDb;
    estabfixture::SmallEstab estab;
    scentest::TestDocument document{&estabDb};
    scentest::ScenarioBuilder builder;
    ZRDateTime now;
    ScenSide* side = nullptr;
    ScenSide* enemy = nullptr;
    ScenRealForce* own = nullptr;
};

TEST_F(VisibleThreats, OrderAndQueries)
{
    ScenIntelEnemyForce* far = Enemy(P(12000, 10000));
    ScenIntelEnemyForce* near = Enemy(P(10600, 10000));
    ScenIntelEnemyForce* idle = Enemy(P(10100, 10000));
    List().AddThreat(Threat(far, 0.99));
    List().AddThreat(Threat(idle, 0));
    List().AddThreat(Threat(near, 0.99));
    List().SortThreats();
    ASSERT_EQ(List().GetThreats().size(), 3u);
    EXPECT_EQ(List().GetThreats()[0].GetContact(), near);
    EXPECT_EQ(List().GetThreats()[1].GetContact(), far);
    EXPECT_EQ(List().GetThreats()[2].GetContact(), idle);  // value 0 sorts last however near
    EXPECT_TRUE(List().HasThreat(idle));

    ZRRandom::SetSeed(5);
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(List().GetThreats()[2].IsActive());
    // Nearly always active at 0.99: the nearest, with and without the radii.
    EXPECT_EQ(List().GetNearestActiveContact(), near);
    EXPECT_EQ(List().GetNearestActiveDistance(true), 600);
    EXPECT_EQ(List().GetNearestActiveDistance(false), 400);
    std::vector<CPodPtr<ScenIntelEnemyForce>> active;
    List().CollectActiveContacts(active);
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0].Get(), near);

    // A routing contact counts for none of the nearest queries.
    near->SetRoutStatus(3);
    far->SetRoutStatus(3);
    EXPECT_EQ(List().GetNearestActiveContact(), nullptr);
    EXPECT_EQ(List().GetNearestActiveDistance(false), ScenVisibleThreats::kNoThreatDistance);

    List().RemoveThreat(List().FindThreat(idle));
    EXPECT_FALSE(List().HasThreat(idle));
    EXPECT_EQ(List().GetThreats().size(), 2u);
}

TEST_F(VisibleThreats, RouteThreatAhead)
{
    ScenIntelEnemyForce* contact = Enemy(P(12200, 10300));
    List().AddThreat(Threat(contact, 0.999));
    FPRouteOutput route;
    for (int x = 10000; x <= 14000; x += 500)
        route.GetPoints().push_back(P(x, 10000));
    ZRRandom::SetSeed(11);
    // Within 400 of the route point at 12000 only.
    EXPECT_TRUE(List().IsRouteThreatened(route, 0, 8, 400, false, P(10000, 10000)));
    EXPECT_FALSE(List().IsRouteThreatened(route, 0, 8, 300, false, P(10000, 10000)));
    EXPECT_FALSE(List().IsRouteThreatened(route, 5, 8, 400, false, P(10000, 10000)));
    // Ahead of the start along the bearing to that point, not behind it.
    EXPECT_TRUE(List().IsRouteThreatened(route, 0, 8, 400, true, P(10000, 10000)));
    EXPECT_TRUE(List().IsRouteThreatened(route, 0, 8, 400, false, P(12100, 10000)));
    EXPECT_FALSE(List().IsRouteThreatened(route, 0, 8, 400, true, P(12100, 10000)));
}

TEST_F(VisibleThreats, SightingPassInTouchAndOffMap)
{
    ScenIntelEnemyForce* touching = Enemy(P(10230, 10000));  // 230 - 100 - 100 = 30: in touch
    ScenIntelEnemyForce* gone = Enemy(P(11000, 10000));
    List().AddThreat(Threat(gone, 0.5));
    gone->GetRealForce()->SetStatus(ScenBaseForce::kStatusDestroyed);

    own->GetPlanScheduling()->UpdateVisibleThreats();
    ASSERT_TRUE(List().HasThreat(touching));
    EXPECT_EQ(List().FindThreat(touching)->GetValue(), CPodFloat(0.9));
    EXPECT_EQ(touching->GetConfidence(), Min(CPodFloat(0.9) * own->GetSightingFactor(), CPodFloat(0.9)));
    EXPECT_EQ(touching->GetLastSeenTime(), now);
    EXPECT_TRUE(touching->IsIdentified());
    EXPECT_FALSE(List().HasThreat(gone));
}

// The pass looks every candidate up among the unit's threats; with more
// threats than the look-up has bits to tell them apart, each must still be
// found: here as the threat of a unit gone from the map, which the pass drops,
// after a drop that changed the list under the look-up.
TEST_F(VisibleThreats, AUnitOfManyThreatsFindsEachOfThem)
{
    std::vector<ScenIntelEnemyForce*> held;
    for (int i = 0; i < 400; ++i) {
        ScenIntelEnemyForce* contact = Enemy(P(20000 + 300 * (i % 20), 20000 + 300 * (i / 20)));
        contact->GetRealForce()->SetStatus(ScenBaseForce::kStatusDestroyed);
        if (i % 3 != 1)
            held.push_back(contact);
    }
    for (ScenIntelEnemyForce* contact : held)
        List().AddThreat(Threat(contact, 0.5));
    ASSERT_EQ(List().GetThreats().size(), held.size());

    own->GetPlanScheduling()->UpdateVisibleThreats();
    for (ScenIntelEnemyForce* contact : held)
        EXPECT_FALSE(List().HasThreat(contact));
}

TEST_F(VisibleThreats, ParticipationFollowsTheRoutStatus)
{
    ScenIntelEnemyForce* touching = Enemy(P(10230, 10000));
    own->SetRoutStatus(3);  // Routing: a quarter of the passes
    ZRRandom::SetSeed(123);
    int taken = 0;
    for (int i = 0; i < 800; ++i) {
        own->GetPlanScheduling()->UpdateVisibleThreats();
        if (ScenUnitThreat* threat = List().FindThreat(touching)) {
            ++taken;
            List().RemoveThreat(threat);
        }
    }
    EXPECT_NEAR(taken, 200, 45);
}

TEST_F(VisibleThreats, LightTriggerAfterTheFirstChange)
{
    EXPECT_FALSE(List().IsLightChanged());
    EXPECT_EQ(List().GetLastLightLevel(), 6);
    // The owner moving to another terrain cell is reported once.
    EXPECT_TRUE(List().HasMovedCell());
    EXPECT_FALSE(List().HasMovedCell());
    own->SetLocation(P(20000, 10000));
    EXPECT_TRUE(List().HasMovedCell());
}


// Whether the sighting pass of the unit can do anything with the contact at
// list position i: the pass's own tests, written out in full.
bool PassMayTouch(ScenRealForce& unit, ScenIntelEnemyForce* contact)
{
    ScenRealForce* real = contact ? contact->GetRealForce() : nullptr;
    if (!real)
        return false;
    if (unit.GetVisibleThreats()->HasThreat(contact))
        return true;
    const P here = unit.GetLocation();
    const int32_t radii = unit.GetEffectiveRadius() + contact->GetEffectiveRadius();
    const auto beyond = [&](int32_t limit) {
        const int64_t x = real->GetLocation().GetX() - here.GetX();
        const int64_t y = real->GetLocation().GetY() - here.GetY();
        const int64_t bound = int64_t(limit) + limit / 1000 + 8;
        return x * x + y * y > bound * bound;
    };
    const int32_t range = real->GetStoredVisibilityRange();
    const P p1 = contact->GetNextLocation();
    const P p3 = real->GetLocation();
    if (real->IsOnMap() && (range < 0 || !beyond(50 + radii) || !beyond(std::max(3000, range) + radii))) {
        const int32_t d = std::max(0, here.DistanceTo(p3) - radii);
        // In touch or a candidate as no threat yet.
        if (range < 0 || d <= 3000)
            return true;
        // Within sight, a contact is a candidate when the clear share passes
        // the least margin of the pass's two tests; one placed off its real
        // unit is probed besides, which draws nothing only where every line
        // lies beyond every range (without a table the probe gives none,
        // which the index does not count on).
        if (range > 0 && d <= range) {
            const CPodFloat confidence = contact->GetConfidence();
            CPodFloat margin = confidence < CPodFloat(0.1) ? CPodFloat(0.1) : CPodFloat(0.3);
            const P p2 = contact->GetLocation();
            if (p2 != p1 || p2 != p3)
                margin = Min(margin, CPodFloat(0.2));
            if (ClearShare(d, range) > confidence + margin)
                return true;
            if (p1 != p3) {
                const ScenBaseForce::RealUnitsSight sight = ScenBaseForce::GetRealUnitsSight();
                if (!sight.table)
                    return true;
                LineOfSightRequest request;
                request.observer = here;
                request.target = p3;
                request.light = sight.light;
                request.weather = sight.weather;
                SightTargetCell kept;
                if (!sight.table->IsBeyondEveryRange(request, unit.GetObserverRadius(), real->GetEffectiveRadius(),
                                                     sight.table->GetSightReach(sight.light, sight.weather), &kept))
                    return true;
            }
        }
    }
    return (p1 - here).IsShorterThan(radii + 50) || here.IsWithin(p1, 500);
}

// Moves units and contacts about a square field of the side, reshapes and
// re-lists some, and asks from a new place each round: the index offers, in
// list order, every contact the pass can touch.
void OffersEveryContactThePassCanTouch(VisibleThreats& t, int32_t field, int32_t sight, bool sparse,
                                       int32_t spread = 3000, int count = 120,
                                       const std::function<void(int)>& eachRound = nullptr)
{
    const auto draw = [](int32_t below) { return ZRRandom::DrawInt(below - 1); };
    std::vector<ScenIntelEnemyForce*> contacts;
    for (int i = 0; i < count; ++i) {
        ScenIntelEnemyForce* contact = t.Enemy(P(draw(field), draw(field)), 20 + draw(400));
        contact->SetLocation(P(draw(field), draw(field)));
        contact->GetRealForce()->SetVisibilityRange(i % 7 == 0 ? -1 : sight + draw(spread));
        contacts.push_back(contact);
    }
    contacts[3]->GetRealForce()->SetVisibilityRange(30000);  // beyond what the index files
    t.List().AddThreat(t.Threat(contacts[5], 0.5));
    ScenContactIndex& index = t.side->GetContactIndex();
    std::vector<int32_t> offered;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        for (int k = 0; k < count / 12; ++k) {
            ScenIntelEnemyForce* contact = contacts[size_t(draw(int32_t(contacts.size())))];
            switch (draw(7)) {
            case 5:
                // Back on its real unit, where how sure the side is decides.
                contact->SetLocation(contact->GetRealForce()->GetLocation());
                contact->SetConfidence(CPodFloat(draw(100)) / 100);
                break;
            case 0:
                contact->GetRealForce()->SetLocation(P(draw(field), draw(field)));
                break;
            case 4: {
                // A short step, mostly within the cell the index files it in.
                ScenBaseForce& moved = draw(2) ? static_cast<ScenBaseForce&>(*contact->GetRealForce()) : *contact;
                moved.SetLocation(moved.GetLocation() + P(draw(400) - 200, draw(400) - 200));
                break;
            }
            case 1:
                contact->SetLocation(P(draw(field), draw(field)));
                break;
            case 2:
                t.Shape(*contact, 20 + draw(900));
                break;
            case 3:
                contact->GetRealForce()->SetVisibilityRange(draw(spread > 3000 ? sight + spread : 5000));
                break;
            default:
                contact->GetRealForce()->SetStatus(draw(2) ? ScenBaseForce::kStatusOnMap : ScenBaseForce::kStatusDestroyed);
                break;
            }
        }
        if (round % 10 == 9)
            contacts.push_back(t.Enemy(P(draw(field), draw(field))));
        t.own->SetLocation(P(draw(field), draw(field)));
        t.Shape(*t.own, 20 + draw(600));
        if (eachRound)
            eachRound(round);
        index.Collect(t.own->GetLocation(), t.own->GetEffectiveRadius(), t.own->GetVisibleThreats(), offered);
        ASSERT_TRUE(std::is_sorted(offered.begin(), offered.end()));
        ASSERT_EQ(std::adjacent_find(offered.begin(), offered.end()), offered.end());
        // The kept index's filing follows every change: an index made afresh
        // from the side's list offers the same.
        {
            ScenContactIndex fresh(t.side);
            std::vector<int32_t> afresh;
            fresh.Collect(t.own->GetLocation(), t.own->GetEffectiveRadius(), t.own->GetVisibleThreats(), afresh);
            ASSERT_EQ(offered, afresh);
        }
        const ScenSide::IntelForceList& list = t.side->GetIntelForces();
        int needed = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!PassMayTouch(*t.own, list[i].Get()))
                continue;
            ++needed;
            EXPECT_TRUE(std::binary_search(offered.begin(), offered.end(), int32_t(i))) << i;
        }
        // The index is worth having: far fewer offered than listed.
        if (sparse) {
            EXPECT_LT(offered.size(), list.size() / 2 + size_t(needed));
        }
    }
}

TEST_F(VisibleThreats, TheContactIndexOffersEveryContactThePassCanTouch)
{
    ZRRandom::SetSeed(77);
    OffersEveryContactThePassCanTouch(*this, 40000, 1000, true);
}

// Sighting ranges from short to the longest the index files, among contacts
// enough for the cells to be walked: the near and the far are filed and walked
// apart, and a contact moves between them as its range, its place or how sure
// the side is of it changes.
TEST_F(VisibleThreats, TheContactIndexOffersEveryContactThePassCanTouchAtEveryReach)
{
    ZRRandom::SetSeed(79);
    OffersEveryContactThePassCanTouch(*this, 90000, 500, true, 14000, 900);
}

// So crowded and seeing so far that most contacts are within reach: the index tests its entries
// rather than its cells and reads the pass's marks in list order.
TEST_F(VisibleThreats, TheContactIndexOffersEveryContactThePassCanTouchInACrowd)
{
    ZRRandom::SetSeed(78);
    OffersEveryContactThePassCanTouch(*this, 8000, 10000, false);
}

// On ground of woods, light woods and open fields, contacts placed off their
// real units are probed only where a line can reach them: the index leaves out
// those certainly beyond every range of the real unit's cell, for an asking
// unit dug in or not, and files all afresh when the ground changes.
TEST_F(VisibleThreats, TheContactIndexOffersEveryContactThePassCanTouchOnHidingGround)
{
    ZRRandom::SetSeed(80);
    constexpr int32_t kField = 24000;
    sightfixture::SightMap map(kField, kField);
    std::mt19937 rng(31);
    std::uniform_int_distribution<int32_t> at(0, kField - 1);
    std::uniform_int_distribution<int32_t> extent(1000, 6000);
    const auto patch = [&](int code) {
        const int32_t x = at(rng), y = at(rng);
        map.Rect(code, x, y, std::min(kField - 1, x + extent(rng)), std::min(kField - 1, y + extent(rng)));
    };
    for (int i = 0; i < 24; ++i)
        patch(i % 2 ? TerrainCode::kWoods : TerrainCode::kLightWoods);
    map.Build();
    scentest::AttachMap(builder.Root(), map);
    // The game's table built again in place from the map's shapes.
    const auto rebuild = [&] {
        MapTerrainTable& table = *builder.Root().GetTerrainTable();
        table.Reset();
        table.Build();
    };
    // Each kind of ground is there to hide a target, or not.
    const SightReach reach = map.Table().GetSightReach(6, 0);
    std::set<int32_t> ranges;
    for (int i = 0; i < 400; ++i)
        ranges.insert(map.Table().GetMostExposedRangeAt(P(at(rng), at(rng)), reach));
    ASSERT_EQ(ranges, (std::set<int32_t>{2000, 4000, 9999}));

    int left = 0;
    OffersEveryContactThePassCanTouch(*this, kField, 4000, true, 6000, 160, [&](int round) {
        own->SetDeployment(round % 3 == 0 ? 3 : 1);
        if (round % 13 == 12) {
            patch(round % 2 ? TerrainCode::kWoods : TerrainCode::kLightWoods);
            rebuild();
        }
        if (round == 34) {
            // Woods everywhere: the range at many real units shortens at once.
            map.Rect(TerrainCode::kWoods, 0, 0, kField - 1, kField - 1);
            rebuild();
        }
        // The rule bites: some contacts placed off their real units in sight
        // and past the threat distance are left out.
        std::vector<int32_t> offered;
        side->GetContactIndex().Collect(own->GetLocation(), own->GetEffectiveRadius(), own->GetVisibleThreats(),
                                        offered);
        const ScenSide::IntelForceList& list = side->GetIntelForces();
        for (size_t i = 0; i < list.size(); ++i) {
            const ScenIntelEnemyForce* contact = list[i].Get();
            const ScenRealForce* real = contact ? contact->GetRealForce() : nullptr;
            if (!real || contact->GetNextLocation() == real->GetLocation())
                continue;
            const int32_t d = own->GetLocation().DistanceTo(real->GetLocation()) - own->GetEffectiveRadius() -
                              contact->GetEffectiveRadius();
            if (d > 3000 && d <= real->GetStoredVisibilityRange() &&
                !std::binary_search(offered.begin(), offered.end(), int32_t(i)))
                ++left;
        }
    });
    EXPECT_GT(left, 0);
    builder.Root().SetMap(nullptr);
    builder.Root().SetTerrainTable(nullptr);
}

// The walk over the index's cells stays within the cells it has filed: a unit
// of the widest extent a file can give asks no more than a small one (before,
// this walked some 10^11 cells).
TEST_F(VisibleThreats, AHugeUnitWalksOnlyTheFiledCells)
{
    std::vector<ScenIntelEnemyForce*> contacts;
    for (int i = 0; i < 20; ++i) {
        contacts.push_back(Enemy(P(1000 + 1900 * i, 30000 - 1400 * i)));
        contacts.back()->GetRealForce()->SetVisibilityRange(1000);
    }
    ScenContactIndex& index = side->GetContactIndex();
    std::vector<int32_t> offered;
    for (const int32_t extent : {INT32_MAX, 400000, 200}) {
        SCOPED_TRACE(extent);
        own->SetUnitFrontage(extent);
        own->SetUnitDepth(extent);
        index.Collect(own->GetLocation(), own->GetEffectiveRadius(), nullptr, offered);
        if (extent > 200) {
            EXPECT_EQ(offered.size(), contacts.size());
        } else {
            EXPECT_LT(offered.size(), contacts.size());
        }
        for (size_t i = 0; i < contacts.size(); ++i)
            if (PassMayTouch(*own, contacts[i])) {
                EXPECT_TRUE(std::binary_search(offered.begin(), offered.end(), int32_t(i))) << i;
            }
    }
}

// A contact whose sight grows where it stands, within its band of the index or
// into the next, is offered at its new reach: among many of short sight far
// off, the index walks its cells band by band, each as far as its farthest.
TEST_F(VisibleThreats, AContactWhoseSightGrowsWhereItStandsIsOfferedAtItsNewReach)
{
    own->SetLocation(P(0, 0));
    for (int i = 0; i < 120; ++i)
        Enemy(P(60000 + 300 * (i % 10), 60000 + 300 * (i / 10)))->GetRealForce()->SetVisibilityRange(1000);
    ScenIntelEnemyForce* grows = Enemy(P(6000, 0));
    grows->SetLocation(P(6000, 3000));
    const int32_t at = int32_t(side->GetIntelForces().size()) - 1;
    ASSERT_EQ(side->GetIntelForces()[size_t(at)].Get(), grows);
    const struct {
        int32_t from;
        int32_t to;
    } cases[] = {{5000, 6800}, {5000, 9000}, {3000, 7000}};
    ScenContactIndex& index = side->GetContactIndex();
    std::vector<int32_t> offered;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        grows->GetRealForce()->SetVisibilityRange(c.from);
        // Drops what an earlier case left filed: a new contact renews the list.
        Enemy(P(60000, 70000))->GetRealForce()->SetVisibilityRange(1000);
        index.Collect(own->GetLocation(), own->GetEffectiveRadius(), nullptr, offered);
        ASSERT_FALSE(PassMayTouch(*own, grows));
        grows->GetRealForce()->SetVisibilityRange(c.to);
        index.Collect(own->GetLocation(), own->GetEffectiveRadius(), nullptr, offered);
        ASSERT_TRUE(PassMayTouch(*own, grows));
        EXPECT_TRUE(std::binary_search(offered.begin(), offered.end(), at));
    }
}

// A unit at the far end of the coordinates' range from the asking one is beyond
// reach: its squared distance, past 64 bits, no longer wraps round to a small one.
TEST_F(VisibleThreats, AUnitAtTheFarEndOfTheRangeIsNotInReach)
{
    ScenIntelEnemyForce* near = Enemy(P(INT32_MIN + 2000, INT32_MIN + 2000));
    ScenIntelEnemyForce* far = Enemy(P(INT32_MAX, INT32_MAX));
    for (ScenIntelEnemyForce* contact : {near, far})
        contact->GetRealForce()->SetVisibilityRange(3000);
    own->SetLocation(P(INT32_MIN + 1000, INT32_MIN + 1000));
    std::vector<int32_t> offered;
    side->GetContactIndex().Collect(own->GetLocation(), own->GetEffectiveRadius(), nullptr, offered);
    const ScenSide::IntelForceList& list = side->GetIntelForces();
    const auto offers = [&](const ScenIntelEnemyForce* contact) {
        for (int32_t i : offered)
            if (list[size_t(i)].Get() == contact)
                return true;
        return false;
    };
    EXPECT_TRUE(offers(near));
    EXPECT_FALSE(offers(far));
}

// The nearest known enemy as the plain walk of the side's list finds it.
// The figures the sighting pass reads, as the index copies them, compared with
// the objects: every field of the copy, for every position of the list.
void ExpectCopyMatchesTheObjects(ScenSide& side)
{
    const ScenSide::IntelForceList& list = side.GetIntelForces();
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        const ScenContactIndex::Sighting& copy = side.GetContactIndex().GetSighting(int32_t(i));
        const ScenIntelEnemyForce* contact = list[i].Get();
        const ScenRealForce* real = contact ? contact->GetRealForce() : nullptr;
        ASSERT_EQ(copy.copied, real != nullptr);
        if (!real)
            continue;
        EXPECT_EQ(P(copy.realX, copy.realY), real->GetLocation());
        EXPECT_EQ(P(copy.nextX, copy.nextY), contact->GetNextLocation());
        EXPECT_EQ(P(copy.knownX, copy.knownY), contact->GetLocation());
        EXPECT_EQ(copy.radius, contact->GetEffectiveRadius());
        EXPECT_EQ(copy.range, real->GetStoredVisibilityRange());
        EXPECT_EQ(copy.confidence, contact->GetConfidence());
        EXPECT_EQ(copy.onMap, real->IsOnMap());
    }
}

// Random changes to the contacts and their real units, of what the copy holds
// and of what it does not, sightings, ageing, forgetting and the unit's own
// passes among them: after each round the copy holds what the objects hold.
TEST_F(VisibleThreats, TheContactIndexCopyOfWhatThePassReadsFollowsEveryChange)
{
    ZRRandom::SetSeed(83);
    const auto draw = [](int32_t below) { return ZRRandom::DrawInt(below - 1); };
    const auto near = [&] { return P(6000 + draw(8000), 6000 + draw(8000)); };
    std::vector<ScenIntelEnemyForce*> contacts;
    for (int i = 0; i < 60; ++i) {
        contacts.push_back(Enemy(near(), 20 + draw(300)));
        contacts.back()->GetRealForce()->SetVisibilityRange(i % 5 == 0 ? -1 : draw(6000));
        contacts.back()->SetConfidence(CPodFloat(draw(100) / 100.0));
    }
    ScenContactIndex& index = side->GetContactIndex();
    std::vector<int32_t> offered;
    for (int round = 0; round < 80; ++round) {
        SCOPED_TRACE(round);
        for (int k = 0; k < 8; ++k) {
            ScenIntelEnemyForce* contact = contacts[size_t(draw(int32_t(contacts.size())))];
            ScenRealForce* real = contact->GetRealForce();
            switch (draw(14)) {
            case 0: real->SetLocation(near()); break;
            case 1: contact->SetLocation(near()); break;
            case 2: Shape(*contact, 20 + draw(600)); break;
            case 3: real->SetVisibilityRange(draw(3) ? draw(6000) : -1); break;
            case 4: real->GetVisibilityRange(); break;  // works out a range not stored
            case 5: real->SetStatus(draw(3) == 0 ? ScenBaseForce::kStatusDestroyed : ScenBaseForce::kStatusOnMap); break;
            case 6: real->SetStatus(ScenBaseForce::kStatusReinforcement); break;
            case 7: contact->SetConfidence(CPodFloat(draw(100) / 100.0)); break;
            case 8: contact->UpdateFromRealForce(CPodFloat(draw(100) / 100.0), draw(2) == 0); break;
            case 9: contact->Age(); break;
            case 10: contact->Forget(); break;
            case 11: contact->SetRealForce(contacts[size_t(draw(int32_t(contacts.size())))]->GetRealForce()); break;
            case 12: Shape(*real, 20 + draw(600)); break;
            default:
                // Nothing the copy holds.
                real->SetMorale(CPodFloat(draw(100) / 100.0));
                contact->SetLastSeenTime(now - ZRDuration(draw(200)));
                contact->SetHoldTime(ZRDuration(draw(240)));
                break;
            }
        }
        if (round % 20 == 19)
            contacts.push_back(Enemy(near()));
        own->SetLocation(near());
        if (round % 3 == 0)
            own->GetPlanScheduling()->UpdateVisibleThreats();
        index.Collect(own->GetLocation(), own->GetEffectiveRadius(), own->GetVisibleThreats(), offered);
        ExpectCopyMatchesTheObjects(*side);
    }
}

// The distance from which the pass is quiet for a contact of no threat, as the
// copy gives it, against the pass's tests at each distance: beyond the threat
// distance, and beyond the range or, placed where its real unit stands, where
// the clear share is no more than the confidence and the least margin.
TEST_F(VisibleThreats, TheQuietDistanceOfACopyIsWhereThePassStopsActing)
{
    ZRRandom::SetSeed(84);
    const auto draw = [](int32_t below) { return ZRRandom::DrawInt(below - 1); };
    const auto quietAt = [](const ScenContactIndex::Sighting& copy, int32_t d) {
        if (d <= 3000)
            return false;
        if (!(copy.range > 0 && d <= copy.range))
            return true;
        const CPodFloat clear = CPodFloat(1) - CPodFloat(d) / CPodFloat(copy.range);
        const P next(copy.nextX, copy.nextY), real(copy.realX, copy.realY), known(copy.knownX, copy.knownY);
        CPodFloat margin = copy.confidence < CPodFloat(0.1) ? CPodFloat(0.1) : CPodFloat(0.3);
        if (known != next || known != real)
            margin = Min(margin, CPodFloat(0.2));
        const bool clearQuiet = !(clear > copy.confidence + margin);
        if (next == real)
            return clearQuiet;
        return clearQuiet && copy.everyRangeFrom > 0 && d >= copy.everyRangeFrom;
    };
    for (const int32_t range : {0, 1, 2, 2999, 3000, 3001, 3500, 4000, 6000, 9999, 100000, 524286}) {
        for (int trial = 0; trial < 40; ++trial) {
            ScenContactIndex::Sighting copy;
            copy.range = range;
            copy.realX = copy.nextX = copy.knownX = 100;
            copy.nextY = trial % 3 == 0 ? 7 : 0;
            copy.knownY = trial % 4 == 0 ? 9 : copy.nextY;
            // Placed off, with or without a distance beyond every range.
            copy.everyRangeFrom = trial % 3 == 0 && trial % 2 == 0 ? draw(range + 4000) : 0;
            // Confidences past 0 and 1 included: a damaged file may hold them.
            copy.confidence.SetRaw(trial == 0 ? INT32_MAX - 100 : draw(6000) - 1000);
            const int32_t from = ScenContactIndex::QuietSightingFrom(copy);
            SCOPED_TRACE(testing::Message() << range << " " << copy.confidence.GetRaw() << " " << from);
            ASSERT_GT(from, 3000);
            std::vector<int32_t> distances = {0, 2999, 3000, 3001, from - 1, from, from + 1, range, range + 1};
            for (int k = 0; k < 30; ++k)
                distances.push_back(draw(range + 5000));
            for (const int32_t d : distances)
                if (d >= 0) {
                    EXPECT_EQ(d >= from, quietAt(copy, d)) << d;
                }
        }
    }
}

// Within the extents where the pass's shortcuts apply, the distance it works
// out is off by well under the room they allow for its rounding (a thousandth
// and 8), so that a distance certainly beyond a limit by that room is.
TEST_F(VisibleThreats, TheWorkedOutDistanceStaysWithinTheShortcutsRoom)
{
    ZRRandom::SetSeed(85);
    const auto draw = [](int32_t below) { return ZRRandom::DrawInt(below - 1); };
    const int32_t plain = (1 << 18) - 1;
    for (int trial = 0; trial < 200000; ++trial) {
        const int32_t scale = trial % 4 == 0 ? plain : trial % 4 == 1 ? 20000 : trial % 4 == 2 ? 3000 : 200;
        const ZRSize<int32_t> offset(draw(2 * scale + 1) - scale, draw(2 * scale + 1) - scale);
        const int64_t length = offset.GetLength();
        const double exact = std::sqrt(double(offset.GetX()) * offset.GetX() + double(offset.GetY()) * offset.GetY());
        ASSERT_GE(double(length), exact - exact / 4000 - 2) << offset.GetX() << " " << offset.GetY();
        ASSERT_LE(double(length), exact + exact / 4000 + 2) << offset.GetX() << " " << offset.GetY();
    }
}

// The pass tells whether a sighting's clear share exceeds the level it needs
// without dividing: for every distance up to the range, ranges short and long
// (past 2^19 whole numbers wrap and the share is divided out), and levels at,
// just off and far from the share, negative and past one, it must answer as
// the share compared.
TEST(ClearShare, TheShareTestWithoutTheDivisionAnswersAsTheShare)
{
    const auto check = [](int32_t d, int32_t range, CPodFloat level) {
        ASSERT_EQ(IsClearShareAbove(d, range, level), ClearShare(d, range) > level)
            << d << " of " << range << " above raw " << level.GetRaw();
    };
    const auto levelsAbout = [&](int32_t d, int32_t range) {
        const int32_t share = ClearShare(d, range).GetRaw();
        for (const int32_t raw : {share - 1, share, share + 1, 0, -1, 4095, 4096, 4097, INT32_MIN, INT32_MAX})
            check(d, range, CPodFloat::FromRaw(raw));
    };
    for (const int32_t range : {1, 2, 3, 7, 50, 999, 1000, 3000, 4095, 4096, 4097, 12345, (1 << 19) - 1, 1 << 19,
                                (1 << 19) + 3, 1 << 22}) {
        for (const int32_t d : {0, 1, range / 3, range / 2, range - 1, range})
            levelsAbout(std::max(0, d), range);
    }
    std::mt19937 rng(17);
    for (int trial = 0; trial < 200000; ++trial) {
        const int32_t range = 1 + int32_t(rng() % (trial % 3 == 0 ? 20000 : (1 << 20)));
        const int32_t d = int32_t(rng() % uint32_t(range + 1));
        const int32_t share = ClearShare(d, range).GetRaw();
        check(d, range, CPodFloat::FromRaw(share + int32_t(rng() % 7) - 3));
        check(d, range, CPodFloat::FromRaw(int32_t(rng() % 5000) - 300));
    }
}

int32_t NearestByWalk(const ScenSide& side, const P& point, int32_t range)
{
    int32_t result = range;
    for (const CPodIDPtr<ScenIntelEnemyForce>& reference : side.GetIntelForces()) {
        const ScenIntelEnemyForce* contact = reference.Get();
        if (contact && contact->GetStatus() == ScenBaseForce::kStatusOnMap &&
            !point.IsFartherThan(contact->GetLocation(), result))
            result = point.DistanceTo(contact->GetLocation());
    }
    return result;
}

TEST_F(VisibleThreats, TheNearestKnownEnemyThroughTheIndexIsThatOfTheWholeList)
{
    ZRRandom::SetSeed(91);
    const auto draw = [](int32_t below) { return ZRRandom::DrawInt(below - 1); };
    std::vector<ScenIntelEnemyForce*> contacts;
    for (int i = 0; i < 150; ++i)
        contacts.push_back(Enemy(P(draw(30000), draw(30000))));
    std::vector<int32_t> offered;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        for (int k = 0; k < 12; ++k) {
            ScenIntelEnemyForce* contact = contacts[size_t(draw(int32_t(contacts.size())))];
            if (draw(4) == 0)
                contact->SetStatus(draw(2) ? ScenBaseForce::kStatusOnMap : ScenBaseForce::kStatusDestroyed);
            else
                contact->SetLocation(P(draw(30000), draw(30000)));
        }
        if (round % 15 == 14)
            contacts.push_back(Enemy(P(draw(30000), draw(30000))));
        const P point(draw(30000), draw(30000));
        // Ranges of the morale and defend checks, square edges, and one so
        // wide that the whole list is walked.
        for (const int32_t range : {0, 1, 2000, 3300, 4000, 7001, 99999}) {
            EXPECT_EQ(side->GetNearestKnownEnemyDistance(point, range), NearestByWalk(*side, point, range)) << range;
            if (!side->GetContactIndex().CollectPlacedWithin(point, range, offered))
                continue;
            ASSERT_TRUE(std::is_sorted(offered.begin(), offered.end()));
            const ScenSide::IntelForceList& list = side->GetIntelForces();
            for (size_t i = 0; i < list.size(); ++i) {
                const ZRSize<int32_t> offset = list[i].Get()->GetLocation() - point;
                if (std::abs(offset.GetX()) <= range && std::abs(offset.GetY()) <= range) {
                    EXPECT_TRUE(std::binary_search(offered.begin(), offered.end(), int32_t(i))) << i;
                }
            }
        }
    }
}

} // namespace
