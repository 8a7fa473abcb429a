/*
 * Checks commanders, commands and human players, and above all the links between them, which are
 * held at both ends and must change together. Giving a command its HQ unit sets the unit's
 * command, side and colour and passes the command down the unit's tree; giving a player a command
 * sets that command's player as well. The tests move, replace and delete these objects and look at
 * both ends afterwards. Round trips store an object to bytes and load it into a new one, resolving
 * references to other objects through the shared database.
 */
#include <gtest/gtest.h>

#include "UnitsFixture.h"
#include "ai/scheduling/ScenHumanPlayer.h"
#include "scenario/units/ScenCommand.h"
#include "scenario/units/ScenCommander.h"
#include "support/PodArchiveSupport.h"

namespace {

using unitstest::Recorder;
using unitstest::UnitsTest;

// Red goes into the lowest byte, then green, then blue: Rgb(255, 190, 0) gives 0x00BEFF. Nothing
// is masked, so a part above 255 would spill into the next one.
ZRColor Rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return ZRColor(r | (g << 8) | (b << 16));
}

class CommandTest : public UnitsTest {};

TEST_F(CommandTest, CommanderDefaultsRanksAndCopy)
{
    ScenCommander* commander = AddNew<ScenCommander>();
    for (CPodFloat rating : {commander->GetLeadership(), commander->GetAggression(), commander->GetDetermination(),
                             commander->GetEfficiency(), commander->GetJudgement()})
        EXPECT_EQ(rating, CPodFloat(0.5));
    EXPECT_EQ(commander->GetRankIndex(), 0);
    // No unit: no ranks to name.
    EXPECT_STREQ(commander->GetRankFullName(), "");
    EXPECT_STREQ(commander->GetRankShortName(), "");
    ScenRealForce* unit = MakeBare(estab.alliedInfantry);
    commander->SetUnit(unit);
    commander->SetRankIndex(2);
    EXPECT_STREQ(commander->GetRankFullName(), "Major");
    EXPECT_STREQ(commander->GetRankShortName(), "Maj");
    // An index past the end of the table gives the last rank's name. The index itself is kept, as
    // the copy below still reads 40.
    commander->SetRankIndex(40);
    EXPECT_STREQ(commander->GetRankFullName(), "General");
    // A unit type whose service has no ranks.
    EstabForce* loose = AddNew<EstabForce>();
    commander->SetUnit(MakeBare(loose));
    EXPECT_STREQ(commander->GetRankFullName(), "");

    ScenCommander* other = AddNew<ScenCommander>();
    commander->SetName("Smith");
    commander->SetTitle("OC");
    commander->SetJudgement(CPodFloat(0.9));
    // Rank, title and ratings are copied, but the name and the unit stay with their owner, so two
    // commanders do not end up claiming one unit.
    other->CopyFrom(*commander);
    EXPECT_EQ(other->GetRankIndex(), 40);
    EXPECT_STREQ(other->GetTitle(), "OC");
    EXPECT_EQ(other->GetJudgement(), CPodFloat(0.9));
    EXPECT_STREQ(other->GetName(), "");
    EXPECT_EQ(other->GetUnit(), nullptr);
}

TEST_F(CommandTest, CommanderRoundTripsAndDropsPlaceholderBiographies)
{
    ScenRealForce* unit = MakeBare(estab.alliedInfantry);
    for (const char* bio : {"No Commander Bio available.", "x", "Served in the desert."}) {
        ScenCommander* commander = AddNew<ScenCommander>();
        commander->SetName("Brown");
        commander->SetRankIndex(3);
        commander->SetBiography(bio);
        commander->SetUnit(unit);
        commander->SetEfficiency(CPodFloat(0.25));
        CPtr<ScenCommander> copy(new ScenCommander());
        EXPECT_EQ(podtest::LoadBytes(*copy, podtest::StoreBytes(*commander, 163, &db), 163, &db), 0u);
        EXPECT_STREQ(copy->GetName(), "Brown");
        EXPECT_EQ(copy->GetRankIndex(), 3);
        EXPECT_EQ(copy->GetUnit(), unit);
        EXPECT_EQ(copy->GetEfficiency(), CPodFloat(0.25));
        // Only the last text survives. \"x\" fails on its length of one and the stock sentence on
        // its first letter, so both are expected to load as an empty biography.
        EXPECT_STREQ(copy->GetBiography(), std::string(bio).size() > 1 && bio[0] == 'S' ? bio : "") << bio;
    }
}

TEST_F(CommandTest, NewCommandIsWhiteOnBlackAndHQSetsItsColour)
{
    ScenCommand* command = AddNew<ScenCommand>();
    EXPECT_EQ(command->GetBackgroundColour(), ZRColor(0x00FFFFFFu));
    EXPECT_EQ(command->GetTextColour(), ZRColor());
    EXPECT_STREQ(command->GetHQName(), "No Force");
    EXPECT_FALSE(command->IsUnderDirectHumanControl());

    ScenRealForce* axisHQ = MakeTop(axis, estab.axisDivisionHQ);
    command->SetHQUnit(axisHQ);
    EXPECT_EQ(command->GetBackgroundColour(), Rgb(192, 192, 192));
    EXPECT_EQ(command->GetSide(), axis);
    EXPECT_EQ(axisHQ->GetCommand(), command);
    // A colour chosen by hand must outlast setting the same HQ again, which would otherwise bring
    // back the side's grey.
    command->SetBackgroundColour(Rgb(1, 2, 3));
    command->SetHQUnit(axisHQ);
    EXPECT_EQ(command->GetBackgroundColour(), Rgb(1, 2, 3));

    ScenCommand* allied = AddNew<ScenCommand>();
    ScenRealForce* alliedHQ = MakeTop(allies, estab.alliedDivisionHQ);
    alliedHQ->SetName("1st Division");
    allied->SetHQUnit(alliedHQ);
    EXPECT_EQ(allied->GetBackgroundColour(), Rgb(255, 190, 0));
    EXPECT_STREQ(allied->GetHQName(), "1st Division");
    // Renaming the HQ unit must reach observers of the command, which shows its name, with exactly
    // one notification. The recorder is a local object, so it is detached before the command
    // changes again.
    Recorder recorder;
    allied->Attach(&recorder);
    alliedHQ->SetName("2nd Division");
    EXPECT_EQ(recorder.codes, std::vector<int>{kNotifyCommandHQRenamed});
    allied->Detach(&recorder);
    allied->SetHQUnit(nullptr);
    EXPECT_EQ(allied->GetSide(), nullptr);
    EXPECT_EQ(alliedHQ->GetCommand(), nullptr);
}

TEST_F(CommandTest, HQTreeTakesTheCommandExceptSubtreesWithTheirOwn)
{
    ScenRealForce* top = MakeTop(allies, estab.alliedDivisionHQ);
    ScenRealForce* brigade = MakeUnder(top, estab.alliedInfantry);
    ScenRealForce* company = MakeUnder(brigade, estab.alliedArmour);
    ScenRealForce* other = MakeUnder(top, estab.alliedInfantry);
    ScenRealForce* otherCompany = MakeUnder(other, estab.alliedPlatoon);
    ScenCommand* division = AddNew<ScenCommand>();
    ScenCommand* detached = AddNew<ScenCommand>();
    // Done before division gets its HQ, so that its pass down from top meets a subtree that
    // already has a command and must stop there.
    detached->SetHQUnit(other);
    division->SetHQUnit(top);
    EXPECT_EQ(brigade->GetCommand(), division);
    EXPECT_EQ(company->GetCommand(), division);
    EXPECT_EQ(other->GetCommand(), detached);
    EXPECT_EQ(otherCompany->GetCommand(), detached);
}

TEST_F(CommandTest, DeletingCommandsInTheChain)
{
    ScenRealForce* top = MakeTop(allies, estab.alliedDivisionHQ);
    ScenRealForce* middleHQ = MakeUnder(top, estab.alliedInfantry);
    ScenRealForce* lowHQ = MakeUnder(middleHQ, estab.alliedArmour);
    ScenRealForce* middleUnit = MakeUnder(middleHQ, estab.alliedPlatoon);
    ScenCommand* high = AddNew<ScenCommand>();
    // Held through a CPtr because the object is still looked at after Delete.
    CPtr<ScenCommand> middle(AddNew<ScenCommand>());
    ScenCommand* low = AddNew<ScenCommand>();
    high->SetHQUnit(top);
    middle->SetHQUnit(middleHQ);
    low->SetHQUnit(lowHQ);
    high->AddSubordinateCommand(middle);
    middle->AddSubordinateCommand(low);
    EXPECT_EQ(low->GetSuperiorCommand(), middle);

    // Deleting a command in the middle closes the gap: low moves up to high, and the units that
    // had middle now take high. lowHQ keeps low, since it did not hold the deleted command.
    middle->Delete();
    EXPECT_FALSE(IsLive(middle));
    EXPECT_EQ(low->GetSuperiorCommand(), high);
    ASSERT_EQ(high->GetSubordinateCommands().size(), 1u);
    EXPECT_EQ(high->GetSubordinateCommands()[0].Get(), low);
    EXPECT_EQ(middleHQ->GetCommand(), high);
    EXPECT_EQ(middleUnit->GetCommand(), high);
    EXPECT_EQ(lowHQ->GetCommand(), low);

    // A top command leaves its subordinates without a superior and its units without a command.
    high->Delete();
    EXPECT_EQ(low->GetSuperiorCommand(), nullptr);
    EXPECT_EQ(top->GetCommand(), nullptr);
    EXPECT_EQ(middleUnit->GetCommand(), nullptr);
    EXPECT_EQ(lowHQ->GetCommand(), low);
}

TEST_F(CommandTest, CommandsRoundTripAndTwoKeepFixedColours)
{
    ScenRealForce* hq = MakeTop(allies, estab.alliedDivisionHQ);
    ScenCommand* superior = AddNew<ScenCommand>();
    // The first two ids get fixed colours on loading, whatever was stored; 962 is the control case
    // that keeps its own.
    for (int32_t id : {960, 961, 962}) {
        CPtr<ScenCommand> command(new ScenCommand());
        command->SetObjectID(id);
        db.Add(command);
        command->SetHQUnit(hq);
        command->SetTextColour(Rgb(9, 9, 9));
        command->SetBackgroundColour(Rgb(10, 20, 30));
        // The same object serves as superior and as subordinate, which fills both kinds of
        // reference with one extra command. Such a loop is fine here because only the stored links
        // are compared.
        superior->AddSubordinateCommand(command);
        command->AddSubordinateCommand(superior);
        CPtr<ScenCommand> copy(new ScenCommand());
        // The colour rule goes by object id, so the copy has its id before it is loaded.
        copy->SetObjectID(id);
        EXPECT_EQ(podtest::LoadBytes(*copy, podtest::StoreBytes(*command, 163, &db), 163, &db), 0u);
        EXPECT_EQ(copy->GetHQUnit(), hq);
        EXPECT_EQ(copy->GetSide(), allies);
        EXPECT_EQ(copy->GetSuperiorCommand(), superior);
        ASSERT_EQ(copy->GetSubordinateCommands().size(), 1u);
        EXPECT_EQ(copy->GetSubordinateCommands()[0].Get(), superior);
        const ZRColor expected = id == 960 ? Rgb(233, 176, 92) : id == 961 ? Rgb(192, 192, 192) : Rgb(10, 20, 30);
        EXPECT_EQ(copy->GetBackgroundColour(), expected) << id;
        EXPECT_EQ(copy->GetTextColour(), id == 962 ? Rgb(9, 9, 9) : ZRColor()) << id;
        // Releases the HQ unit so that the next command starts from a unit without one.
        hq->SetCommand(nullptr);
    }
}

class PlayerTest : public UnitsTest {};

TEST_F(PlayerTest, MovingAPlayerBetweenCommands)
{
    ScenCommand* a = AddNew<ScenCommand>();
    ScenCommand* b = AddNew<ScenCommand>();
    ScenHumanPlayer* player = AddNew<ScenHumanPlayer>();
    ScenHumanPlayer* other = AddNew<ScenHumanPlayer>();
    player->SetCommand(a);
    EXPECT_EQ(a->GetPlayer(), player);
    // Moving to b has to clear the player from a as well, or both commands would name the same
    // player.
    player->SetCommand(b);
    EXPECT_EQ(a->GetPlayer(), nullptr);
    EXPECT_EQ(b->GetPlayer(), player);
    EXPECT_EQ(player->GetCommand(), b);

    // The old command keeps a player that is no longer this one.
    b->SetPlayer(other);
    // The player still points at b, but b now names other. Leaving may clear a command's player
    // only if that is still the one leaving; otherwise other would lose its place.
    player->SetCommand(a);
    EXPECT_EQ(b->GetPlayer(), other);
    EXPECT_EQ(a->GetPlayer(), player);

    // Deleting a player whose command went to another leaves that command alone.
    a->SetPlayer(other);
    // Deletion follows the same rule, and the last check shows the opposite case: b still names
    // other, so deleting other clears it.
    player->Delete();
    EXPECT_EQ(a->GetPlayer(), other);
    other->SetCommand(b);
    other->Delete();
    EXPECT_EQ(b->GetPlayer(), nullptr);
}

TEST_F(PlayerTest, HumanControlFollowsStaffSupport)
{
    ScenRealForce* hq = MakeTop(allies, estab.alliedDivisionHQ);
    ScenCommand* command = AddNew<ScenCommand>();
    command->SetHQUnit(hq);
    ScenHumanPlayer* player = AddNew<ScenHumanPlayer>();
    EXPECT_EQ(player->GetStaffSupport(), ScenHumanPlayer::kTotalStaffManagement);
    player->SetCommand(command);
    // The unit has no player of its own to set; it finds one through its command. Having a player
    // is not enough for direct control, as a new player starts with full staff management.
    EXPECT_EQ(hq->GetHumanPlayer(), player);
    EXPECT_FALSE(hq->IsUnderDirectHumanControl());
    player->SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
    EXPECT_TRUE(hq->IsUnderDirectHumanControl());
    EXPECT_TRUE(command->IsUnderDirectHumanControl());
    // Only the root of the side's on-map group reads its player's setting.
    EXPECT_EQ(hq->GetStaffSupportSetting(), 1);
}

TEST_F(PlayerTest, PlayerRoundTrips)
{
    ScenCommand* command = AddNew<ScenCommand>();
    ScenHumanPlayer* player = AddNew<ScenHumanPlayer>();
    player->SetName("Anna");
    player->SetCommand(command);
    player->SetStaffSupport(0);
    CPtr<ScenHumanPlayer> copy(new ScenHumanPlayer());
    EXPECT_EQ(podtest::LoadBytes(*copy, podtest::StoreBytes(*player, 163, &db), 163, &db), 0u);
    EXPECT_EQ(copy->GetName(), "Anna");
    // The loaded reference is the very same command object, found through the database and not
    // created anew.
    EXPECT_EQ(copy->GetCommand(), command);
    EXPECT_EQ(copy->GetStaffSupport(), 0);
}

} // namespace
