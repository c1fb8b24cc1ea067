// The computer rules of the appointment, the change of masters, the diplomacy and the alliance, run as the
// computer turn runs them, and the rules the player's paths share with them.

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "command/Aliance.h"
#include "command/AppointmentAndDismissal.h"
#include "command/ChangeMaster.h"
#include "command/ChangeVassal.h"
#include "command/Diplomacy.h"
#include "command/RulesWorld.h"
#include "model/fixtures/TestHome.h"
#include "stream/Notification.h"

namespace Holvaren::Qel::Test {
namespace {

using Command::COMMAND_ERROR_NONE;

class CourtRulesTest : public ::testing::Test {
protected:
    ~CourtRulesTest() override {
        w.reset();
        stage::ReleasePool::instance().drain();
    }
    void reset() {
        w.reset();
        stage::ReleasePool::instance().drain();
        w = std::make_unique<RulesWorld>();
    }
    Diplomacy::DiplomacyDatabase* relations() { return w->pipe()->getDiplomacyDatabase(); }

    Fixtures::TestHome home;
    std::unique_ptr<RulesWorld> w = std::make_unique<RulesWorld>();
};

TEST_F(CourtRulesTest, ComputerAppointsTheFirstMasterlessOfficerAtHisCastleButNeverThePlayer) {
    // Officer 3 masters castle 2, where the masterless 18 stays.
    w->attributes()->setSelfHumanID(1);
    auto* appoint =
        Command::AppointmentAndDismissal::create(Command::AppointmentAndDismissalType::APPOINTMENT);
    ASSERT_EQ(w->runAI(appoint, 3), COMMAND_ERROR_NONE);
    EXPECT_EQ(w->human(18)->getMasterID(), 1);
    EXPECT_EQ(w->human(18)->getPost(), Human::NORMAL);
    EXPECT_EQ(w->human(3)->getLife(), 740);

    // The only masterless officer there is the player's: no refusal, and nothing done.
    reset();
    w->attributes()->setSelfHumanID(18);
    appoint = Command::AppointmentAndDismissal::create(Command::AppointmentAndDismissalType::APPOINTMENT);
    ASSERT_EQ(w->runAI(appoint, 3), COMMAND_ERROR_NONE);
    EXPECT_EQ(w->human(18)->getMasterID(), 0);
    EXPECT_EQ(w->human(3)->getLife(), 800);

    // Nobody at the ruler's castle (its wanderers are not in play): refusal 4.
    appoint = Command::AppointmentAndDismissal::create(Command::AppointmentAndDismissalType::APPOINTMENT);
    EXPECT_EQ(w->runAI(appoint, 1), Command::COMMAND_ERROR_NOBODY_TO_APPOINT);
    auto* dismiss = Command::AppointmentAndDismissal::create(Command::AppointmentAndDismissalType::DISMISSAL);
    EXPECT_EQ(w->runAI(dismiss, 1), COMMAND_ERROR_NONE); // officer 2 ranks below the ruler
    EXPECT_EQ(w->human(2)->getMasterID(), 0);
    EXPECT_EQ(w->human(1)->getLife(), 760);
}

TEST_F(CourtRulesTest, ComputerCastleMasterNeedsMoreThan299AndTheStrictlyHighestPower) {
    struct Case {
        int jobExp;
        int power;
        bool becomesMaster;
    };
    for (const Case& c : {Case{299, 90, false}, Case{300, 1, true}, Case{5000, 0, false}}) {
        SCOPED_TRACE(c.jobExp);
        reset();
        // Officer 5 alone as NORMAL at the vacant border castle 1.
        w->human(5)->setCastleID(1);
        w->human(5)->setJobExp(c.jobExp);
        w->human(5)->setPower(static_cast<uint8_t>(c.power));
        ASSERT_EQ(w->runAI(Command::ChangeMaster::create(Command::ChangeMasterType::CASTLE_MASTER), 4),
                  COMMAND_ERROR_NONE);
        EXPECT_EQ(w->castle(1)->getCastleMasterID(), c.becomesMaster ? 5 : 0);
        // The event charges the new master.
        EXPECT_EQ(w->human(5)->getLife(), c.becomesMaster ? 720 : 800);
        EXPECT_EQ(w->human(4)->getLife(), 800);
    }

    // Equal power: the first in list order. The player's castle 2 is never given away.
    reset();
    for (int id : {21, 22}) {
        w->addOfficer(id, 1, 1, 100)->setJobExp(400);
    }
    w->human(5)->setJobExp(400);
    w->human(5)->setPower(99);
    ASSERT_EQ(w->runAI(Command::ChangeMaster::create(Command::ChangeMasterType::CASTLE_MASTER), 4),
              COMMAND_ERROR_NONE);
    EXPECT_EQ(w->castle(1)->getCastleMasterID(), 21);
    EXPECT_EQ(w->castle(2)->getCastleMasterID(), RulesWorld::kPlayer);
}

TEST_F(CourtRulesTest, ComputerInteriorMasterGoesThroughChangePostAndChargesTheActingOfficer) {
    w->addOfficer(21, 1, 7, 100)->setJobExp(300);
    w->castle(1)->setCastleMasterID(1);
    ASSERT_EQ(w->runAI(Command::ChangeMaster::create(Command::ChangeMasterType::CASTLE_MASTER), 4),
              COMMAND_ERROR_NONE);
    EXPECT_EQ(w->human(21)->getPost(), Human::GUARDIAN);
    EXPECT_EQ(w->castle(7)->getCastleMasterID(), 21);
    EXPECT_EQ(w->human(4)->getLife(), 720);
    EXPECT_EQ(w->human(21)->getLife(), 800);

    // With the life skill the charge is 5 % less; an officer who cannot pay changes nothing.
    reset();
    w->addOfficer(21, 1, 7, 100)->setJobExp(300);
    w->castle(1)->setCastleMasterID(1);
    w->human(4)->setSkill(30);
    w->runAI(Command::ChangeMaster::create(Command::ChangeMasterType::CASTLE_MASTER), 4);
    EXPECT_EQ(w->human(4)->getLife(), 724);
    reset();
    w->addOfficer(21, 1, 7, 100)->setJobExp(300);
    w->castle(1)->setCastleMasterID(1);
    Command::ChangeMaster* change = Command::ChangeMaster::create(Command::ChangeMasterType::CASTLE_MASTER);
    change->setHuman(w->human(4));
    w->human(4)->setLife(80);
    change->executeAI();
    EXPECT_EQ(w->human(21)->getPost(), Human::NORMAL);
    EXPECT_EQ(w->human(4)->getLife(), 80);
}

TEST_F(CourtRulesTest, ComputerCastleMastersAreChosenAgainAfterEachChange) {
    // Guardian 21 masters border castle 1 from interior castle 7; 22 is the strongest at castle 1.
    Human::Human* replaced = w->addOfficer(21, 1, 7, 100);
    replaced->setPost(Human::GUARDIAN);
    replaced->setJobExp(400);
    replaced->setEconomy(90);
    w->castle(1)->setCastleMasterID(21);
    Human::Human* strongest = w->addOfficer(22, 1, 1, 100);
    strongest->setJobExp(400);
    strongest->setPower(90);
    w->addOfficer(23, 1, 7, 100)->setJobExp(400);
    ASSERT_EQ(w->runAI(Command::ChangeMaster::create(Command::ChangeMasterType::CASTLE_MASTER), 4),
              COMMAND_ERROR_NONE);
    EXPECT_EQ(w->castle(1)->getCastleMasterID(), 22);
    // Replaced at castle 1, 21 serves as NORMAL again and outdoes 23 (economy 40) at castle 7.
    EXPECT_EQ(w->castle(7)->getCastleMasterID(), 21);
    EXPECT_EQ(w->human(21)->getPost(), Human::GUARDIAN);
    EXPECT_EQ(w->human(23)->getPost(), Human::NORMAL);
}

TEST_F(CourtRulesTest, ComputerCommanderIsTheFirstMasterMetUnlessALaterOneExceeds1499) {
    struct Case {
        int laterJobExp;
        int expected;
    };
    for (const Case& c : {Case{1499, 5}, Case{1500, 21}}) {
        SCOPED_TRACE(c.laterJobExp);
        reset();
        // Masters: castle 1 officer 5 (power 55, no merit), castle 7 officer 21 (power 90).
        w->castle(1)->setCastleMasterID(5);
        w->addOfficer(21, 1, 7, 100)->setJobExp(c.laterJobExp);
        w->human(21)->setPower(90);
        w->castle(7)->setCastleMasterID(21);
        w->human(2)->setPost(Human::MIL_MINISTER);
        ASSERT_EQ(w->runAI(Command::ChangeMaster::create(Command::ChangeMasterType::COMMANDER), 2),
                  COMMAND_ERROR_NONE);
        EXPECT_EQ(w->human(c.expected)->getPost(), Human::MIL_COMMANDER);
        EXPECT_EQ(w->human(4)->getPost(), Human::GUARDIAN);
        EXPECT_EQ(w->human(2)->getLife(), 720); // 50024
    }

    // A government minister fills the government commander (50023), vacant here.
    reset();
    w->castle(1)->setCastleMasterID(5);
    ASSERT_EQ(w->runAI(Command::ChangeMaster::create(Command::ChangeMasterType::COMMANDER), 2),
              COMMAND_ERROR_NONE);
    EXPECT_EQ(w->human(5)->getPost(), Human::GOV_COMMANDER);
    EXPECT_EQ(w->human(2)->getLife(), 730);

    // The player as commander is never replaced.
    reset();
    w->castle(1)->setCastleMasterID(5);
    w->human(4)->setPost(Human::NORMAL);
    w->human(RulesWorld::kPlayer)->setPost(Human::MIL_COMMANDER);
    w->human(2)->setPost(Human::MIL_MINISTER);
    w->runAI(Command::ChangeMaster::create(Command::ChangeMasterType::COMMANDER), 2);
    EXPECT_EQ(w->human(RulesWorld::kPlayer)->getPost(), Human::MIL_COMMANDER);
    EXPECT_EQ(w->human(5)->getPost(), Human::NORMAL);
    EXPECT_EQ(w->human(2)->getLife(), 800);
}

TEST_F(CourtRulesTest, ComputerMinistersAreSettledInTurnEachOnThePostsLeftBefore) {
    // Commanders with merit: 4 (MIL, economy 30, power 85), 21 (GOV, economy 90, power 10), and the
    // player as a commander with the best values of all, never chosen.
    w->human(4)->setJobExp(4500);
    Human::Human* gov = w->addOfficer(21, 1, 1, 100);
    gov->setPost(Human::GOV_COMMANDER);
    gov->setJobExp(4500);
    gov->setEconomy(90);
    gov->setPower(10);
    Human::Human* player = w->human(RulesWorld::kPlayer);
    player->setPost(Human::MIL_COMMANDER);
    player->setJobExp(9000);
    player->setEconomy(99);
    player->setPower(99);
    player->setDiplomacy(99);
    ASSERT_EQ(w->runAI(Command::ChangeMaster::create(Command::ChangeMasterType::MINISTER), 1),
              COMMAND_ERROR_NONE);
    // Economy 90 beats minister 2's 65; the military post is vacant and 4 is the one left; no candidate
    // remains for diplomacy.
    EXPECT_EQ(gov->getPost(), Human::GOV_MINISTER);
    EXPECT_EQ(w->human(4)->getPost(), Human::MIL_MINISTER);
    EXPECT_NE(w->human(2)->getPost(), Human::GOV_MINISTER);
    EXPECT_EQ(player->getPost(), Human::MIL_COMMANDER);
    EXPECT_EQ(w->human(1)->getLife(), 640);

    // An equal measure does not replace the minister; a job experience of 4499 is no candidate.
    reset();
    Human::Human* rival = w->addOfficer(21, 1, 1, 100);
    rival->setPost(Human::GOV_COMMANDER);
    rival->setJobExp(4500);
    rival->setEconomy(65);
    w->human(4)->setJobExp(4499);
    w->human(4)->setEconomy(99);
    Command::ChangeMaster* equal = Command::ChangeMaster::create(Command::ChangeMasterType::MINISTER);
    equal->setHuman(w->human(1));
    equal->executeChangeMinister(Command::ChangeMinisterType::GOV_MINISTER);
    EXPECT_EQ(w->human(2)->getPost(), Human::GOV_MINISTER);
    EXPECT_EQ(rival->getPost(), Human::GOV_COMMANDER);
    EXPECT_EQ(w->human(4)->getPost(), Human::MIL_COMMANDER);

    // The player as minister stays.
    reset();
    w->human(2)->setPost(Human::NORMAL);
    w->human(RulesWorld::kPlayer)->setPost(Human::GOV_MINISTER);
    w->human(4)->setJobExp(4500);
    w->human(4)->setEconomy(99);
    Command::ChangeMaster* change = Command::ChangeMaster::create(Command::ChangeMasterType::MINISTER);
    change->setHuman(w->human(1));
    change->executeChangeMinister(Command::ChangeMinisterType::GOV_MINISTER);
    EXPECT_EQ(w->human(RulesWorld::kPlayer)->getPost(), Human::GOV_MINISTER);
    EXPECT_EQ(w->human(4)->getPost(), Human::MIL_COMMANDER);
}

TEST_F(CourtRulesTest, RelationRaiseAddsDiplomacyIntellectSkillAndLuck) {
    struct Case {
        int luck;
        int skill;
        int before;
        int expected;
    };
    // Diplomacy 60 and intellect 50 give 5 + 3 + 2; skill 31 adds 20.
    const Case cases[] = {
        {0, 0, 50, 60},  {100, 0, 50, 62}, {0, 31, 50, 80},
        {0, 30, 50, 60}, {0, 0, 96, 100},  {100, 31, 90, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "luck " << c.luck << " skill " << c.skill << " from " << c.before);
        reset();
        Human::Human* officer = w->human(2);
        officer->setDiplomacy(60);
        officer->setIntellect(50);
        officer->setLuck(static_cast<uint8_t>(c.luck));
        officer->setSkill(c.skill);
        relations()->setValue(1, 3, static_cast<uint8_t>(c.before));
        Command::Diplomacy* diplomacy = Command::Diplomacy::create();
        diplomacy->setHuman(officer);
        srand48(7);
        lrand48();
        const long afterOneDraw = lrand48();
        srand48(7);
        diplomacy->executeDiplomacy(1, 3);
        EXPECT_EQ(relations()->getRelationValue(1, 3), c.expected);
        EXPECT_EQ(lrand48(), afterOneDraw); // one draw, skill or not
    }
}

TEST_F(CourtRulesTest, ComputerDiplomacyPicksAFriendlyNationElseAStrongerOne) {
    // Nation 1 is the strongest and has no friend: nothing happens, nothing is charged.
    ASSERT_EQ(w->runAI(Command::Diplomacy::create(), 2), COMMAND_ERROR_NONE);
    EXPECT_EQ(relations()->getRelationValue(1, 2), 60);
    EXPECT_EQ(relations()->getRelationValue(1, 3), 50);
    EXPECT_EQ(w->human(2)->getLife(), 800);

    // Nation 3 at 80 is friendly: raised and charged.
    relations()->setValue(1, 3, 80);
    w->human(2)->setLuck(0);
    ASSERT_EQ(w->runAI(Command::Diplomacy::create(), 2), COMMAND_ERROR_NONE);
    EXPECT_EQ(relations()->getRelationValue(1, 3), 80 + 5 + 3 + 3);
    EXPECT_EQ(w->human(2)->getLife(), 700);

    // An ally is no choice; the weaker nation 3 then picks the stronger of 1 and 2 by soldiers.
    reset();
    relations()->setValue(3, 2, 90);
    relations()->setState(3, 2, Diplomacy::DIPLOMACY_STATE_ALIANCE);
    w->human(13)->setLuck(0);
    ASSERT_EQ(w->runAI(Command::Diplomacy::create(), 13), COMMAND_ERROR_NONE);
    EXPECT_EQ(relations()->getRelationValue(3, 1), 50 + 5 + 2 + 2);
    EXPECT_EQ(relations()->getRelationValue(3, 2), 90);
}

TEST_F(CourtRulesTest, AllianceNeedsARelationAbove79AndTheComputerConcludesOnlyAbove89) {
    for (int value : {79, 80}) {
        SCOPED_TRACE(value);
        reset();
        relations()->setValue(1, 2, static_cast<uint8_t>(value));
        Command::Aliance* aliance = Command::Aliance::create();
        aliance->setHuman(w->human(2));
        EXPECT_EQ(aliance->getError(), value > 79 ? COMMAND_ERROR_NONE : Command::COMMAND_ERROR_NO_ALLY);
    }
    for (int value : {89, 90}) {
        SCOPED_TRACE(value);
        reset();
        relations()->setValue(1, 2, static_cast<uint8_t>(value));
        ASSERT_EQ(w->runAI(Command::Aliance::create(), 2), COMMAND_ERROR_NONE);
        EXPECT_EQ(relations()->isAliance(1, 2), value > 89);
        EXPECT_EQ(relations()->getRelationValue(1, 2), value);
        EXPECT_EQ(w->human(2)->getLife(), 650); // spent either way
    }
}

TEST_F(CourtRulesTest, AllianceEndsTheAllysSiegesAndDropsThePlayersWarNotices) {
    // The player attacks castle 6 (no ally's); nation 3 besieges castle 4 of nation 2 and nation 2 besieges
    // castle 1.
    War::War* own = w->world.addWar(6, 2, {RulesWorld::kPlayer}, {});
    w->world.addWar(4, 5, {13}, {8});
    w->world.addWar(1, 3, {7}, {1});
    Stream::Notification notice;
    notice.type = Stream::NOTIFICATION_TYPE_WAR_JOINED;
    notice.param1 = own->getWarID();
    w->attributes()->addNotification(notice);

    relations()->setValue(1, 2, 95);
    ASSERT_EQ(w->runAI(Command::Aliance::create(), 2), COMMAND_ERROR_NONE);
    EXPECT_TRUE(relations()->isAliance(1, 2));
    War::WarDatabase* wars = w->pipe()->getWarDatabase();
    EXPECT_FALSE(wars->isNowWar(4));
    EXPECT_TRUE(wars->isNowWar(1)); // the ally's siege of an own castle goes on
    EXPECT_TRUE(wars->isNowWar(6));
    EXPECT_EQ(w->attributes()->getNotification(Stream::NOTIFICATION_TYPE_WAR_JOINED).type,
              Stream::NOTIFICATION_TYPE_NONE);
}

TEST_F(CourtRulesTest, ChangeOfVassalsNeverLeavesOneOfficerInBothPlaces) {
    struct Case {
        const char* what;
        int first;
        int second;
        int expectedFirst;
        int expectedSecond;
    };
    // Old vassals: 5 first, 20 second.
    const Case cases[] = {
        {"both places filled", 20, 5, 20, 5},
        {"second empty keeps the old second", 19, 0, 19, 20},
        {"first empty keeps the old first", 0, 19, 5, 19},
        {"the old first moved to the second place", 0, 5, 0, 5},
        {"the old second moved to the first place", 20, 0, 20, 0},
        {"both empty", 0, 0, 5, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Human::Human* player = w->human(RulesWorld::kPlayer);
        player->setFirstVassal(5);
        player->setSecondVassal(20);
        Command::ChangeVassal* change = Command::ChangeVassal::create();
        change->setHuman(player);
        change->applyVassals(c.first != 0 ? w->human(c.first) : nullptr,
                             c.second != 0 ? w->human(c.second) : nullptr);
        EXPECT_EQ(player->getFirstVassal(), c.expectedFirst);
        EXPECT_EQ(player->getSecondVassal(), c.expectedSecond);
    }
}

} // namespace
} // namespace Holvaren::Qel::Test
