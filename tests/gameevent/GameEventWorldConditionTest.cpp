/*
 * Checks, kind by kind, when an event condition about the state of the world holds. The helper
 * holds wraps one condition in a fresh event, makes officer 5 its subject and asks isHappen, so
 * the answer depends on that condition alone. Tests change the fixture world between questions to
 * flip the answer. The state that GameEvent shares between events is reset around every test.
 */
#include <gtest/gtest.h>

#include <string>

#include "gameevent/GameEvent.h"
#include "gameevent/fixtures/EventWorld.h"

namespace Holvaren::Qel::GameEvent {
namespace {

using Test::EventWorld;

HAPPEN_CONDITION cond(HappenConditionType type, int value = 0) {
    HAPPEN_CONDITION c;
    c.type = type;
    c.value = value;
    return c;
}

class GameEventWorldConditionTest : public ::testing::Test {
protected:
    void SetUp() override { GameEvent::resetSharedState(); }
    void TearDown() override { GameEvent::resetSharedState(); }

    // The subject is officer 5 whatever the test does to the player's ID, which keeps the two
    // roles apart.
    bool holds(const HAPPEN_CONDITION& c) {
        GameEvent event;
        event.addEventHappenCondition(c);
        event.setEventInfo(world.human(5), 200, 1);
        return event.isHappen(world.attr, world.pipe);
    }

    EventWorld world; // the player is officer 5 of nation 1, at castle 2
};

TEST_F(GameEventWorldConditionTest, LivingOfficersAndNations) {
    // For these kinds -1 stands for the player, or for the player's nation, instead of a record's
    // ID.
    EXPECT_TRUE(holds(cond(HappenConditionType::LIVE_HUMAN, -1)));
    EXPECT_TRUE(holds(cond(HappenConditionType::LIVE_HUMAN, 7)));
    EXPECT_FALSE(holds(cond(HappenConditionType::LIVE_HUMAN, 15))); // dead
    EXPECT_FALSE(holds(cond(HappenConditionType::LIVE_HUMAN, 404)));

    EXPECT_TRUE(holds(cond(HappenConditionType::LIVE_NATION, -1)));
    EXPECT_TRUE(holds(cond(HappenConditionType::LIVE_NATION, 4)));
    EXPECT_FALSE(holds(cond(HappenConditionType::LIVE_NATION, 9)));
    world.human(5)->setMasterID(0); // without a lord the player's nation is 0, which does not exist
    EXPECT_FALSE(holds(cond(HappenConditionType::LIVE_NATION, -1)));

    // The subject is still officer 5, so the failures show that -1 is resolved through the
    // player's ID in attr and not through the subject.
    world.attr->setSelfHumanID(404);
    EXPECT_FALSE(holds(cond(HappenConditionType::LIVE_HUMAN, -1)));
    EXPECT_FALSE(holds(cond(HappenConditionType::LIVE_NATION, -1)));
}

TEST_F(GameEventWorldConditionTest, CastlesAndMembership) {
    HAPPEN_CONDITION owned = cond(HappenConditionType::CONTROL_CASTLE, -1);
    // The castle has its own field, and value names the nation, here -1 for the player's.
    owned.castleID = 2;
    EXPECT_TRUE(holds(owned));
    owned.castleID = 3;
    EXPECT_FALSE(holds(owned));
    // The same castle 3 now passes, because the question is about nation 2 instead of the player's
    // nation 1.
    owned.value = 2;
    EXPECT_TRUE(holds(owned));
    owned.castleID = 404;
    EXPECT_FALSE(holds(owned));
    owned.castleID = 6; // a castle of no nation, against the missing nation 0
    owned.value = 0;
    EXPECT_FALSE(holds(owned));

    HAPPEN_CONDITION member = cond(HappenConditionType::MEMBER_OF_NATION, -1);
    // Two separate -1 values: this one means the player, the one in value the player's nation.
    member.humanID = -1;
    EXPECT_TRUE(holds(member));
    member.humanID = 7;
    EXPECT_FALSE(holds(member));
    member.value = 2;
    EXPECT_TRUE(holds(member));
    member.humanID = 404;
    EXPECT_FALSE(holds(member));
}

TEST_F(GameEventWorldConditionTest, EmptyPostsOfANation) {
    // Nation 1 has a minister of government (2) and a military commander (4), nobody else in office.
    const std::pair<const char*, bool> cases[] = {
        {"GOV_MINISTER", false},  {"MIL_MINISTER", true},  {"DIPLO_MINISTER", true},
        {"MIL_COMMANDER", false}, {"GOV_COMMANDER", true}, {"KING", true},
    };
    for (const auto& [post, empty] : cases) {
        SCOPED_TRACE(post);
        HAPPEN_CONDITION c = cond(HappenConditionType::EMPTY_POST, 1);
        c.text = post;
        EXPECT_EQ(holds(c), empty);
    }
    // Officer 4 held the command, so taking his post away turns the answer of the table above
    // around.
    world.human(4)->setPost(Human::HumanPost::NORMAL);
    HAPPEN_CONDITION c = cond(HappenConditionType::EMPTY_POST, 1);
    c.text = "MIL_COMMANDER";
    EXPECT_TRUE(holds(c));
}

TEST_F(GameEventWorldConditionTest, MissionStateOfThePlayer) {
    HAPPEN_CONDITION running = cond(HappenConditionType::NOW_MISSION);
    running.nowMission = true;
    HAPPEN_CONDITION idle = cond(HappenConditionType::NOW_MISSION);
    idle.nowMission = false;
    EXPECT_FALSE(holds(running));
    EXPECT_TRUE(holds(idle));

    world.addMission(1, "MISSION_TEST");
    EXPECT_FALSE(holds(running)); // the player stands at castle 2, not at the mission's castle
    // Idle asks for no mission at all and is not the opposite of running, so a mission at another
    // castle fails both.
    EXPECT_FALSE(holds(idle));
    world.human(5)->setCastleID(1);
    EXPECT_TRUE(holds(running));
    running.text = "MISSION_TEST";
    EXPECT_TRUE(holds(running));
    running.text = "MISSION_OTHER";
    EXPECT_FALSE(holds(running));
    // The name does not narrow the idle question: a mission of any other name still means the
    // player is not idle.
    idle.text = "MISSION_OTHER";
    EXPECT_FALSE(holds(idle));
}

TEST_F(GameEventWorldConditionTest, FreeVassalCandidates) {
    EXPECT_TRUE(holds(cond(HappenConditionType::EMPTY_VASSAL)));
    // Once officers 19 and 20 both serve a lord, no candidate is left.
    world.human(19)->setMasterID(5);
    world.human(20)->setMasterID(5);
    EXPECT_FALSE(holds(cond(HappenConditionType::EMPTY_VASSAL)));
}

TEST_F(GameEventWorldConditionTest, ConditionsAboutTheSubjectDoNotHoldWithoutOne) {
    // Built by hand because holds always supplies a subject, and this test needs a null one first.
    GameEvent event;
    HAPPEN_CONDITION c = cond(HappenConditionType::STATUS, 0);
    c.statusType = HappenStatusType::HP_UPPER;
    event.addEventHappenCondition(c);
    event.setEventInfo(nullptr, 200, 1);
    EXPECT_FALSE(event.isHappen(world.attr, world.pipe));
    // The same event with the same condition holds as soon as it has a subject, so the null
    // subject alone caused the failure above.
    event.setEventInfo(world.human(5), 200, 1);
    EXPECT_TRUE(event.isHappen(world.attr, world.pipe));
}

} // namespace
} // namespace Holvaren::Qel::GameEvent
