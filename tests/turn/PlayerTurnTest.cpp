/*
 * Checks what the start of a player's turn brings: which offer event opens for the month and the
 * officer, what the answer changes in him and in his notices, and when the game ends instead. Each
 * test builds a PlayedWorld and sets up officer and castles; the offer tests also fill its event
 * database through addOffers. After that startTurn runs one PlayerTurn and choose answers the
 * dialog. The turn reads the state as it finds it, so the setup has to come before startTurn.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "turn/PlayerTurn.h"
#include "turn/TurnTestSupport.h"

namespace Holvaren::Qel::Turn {
namespace {

using TurnTests::PlayedWorld;

// An offer's event with a choice page: "Selector1" accepts, "Selector2" declines.
GameEvent::GameEvent* addOffer(DatabasePipe* pipe, int id) {
    GameEvent::GameEvent* event = TurnTests::addEvent(pipe, id);
    *event = GameEvent::GameEvent();
    // The assignment above replaced the whole event, its id included, so the id has to be set
    // again for lookups by id.
    event->setGameEventID(id);
    GameEvent::EVENT_MESSAGE_OBJECT page;
    page.type = GameEvent::EventMessageType::MESSAGE_WITH_SELECTABLE;
    page.text = "offer";
    page.selectors = {"Yes", "No"};
    event->addEventMessageObject(page);
    // One result group with one action. Its valueText is what the mission test later finds as
    // text1 of the notice.
    GameEvent::EVENT_RESULT_ACTIONS group;
    GameEvent::EVENT_RESULT_ACTION mission;
    mission.effectType = GameEvent::EventEffectType::START_MISSION;
    mission.valueText = "MISSION_GUARDIAN_ECONOMY";
    group.actions.push_back(mission);
    event->addResultAction(group);
    return event;
}

// Ids 30000 to 30005 are the change of post offers, 30006 the invitation, 30100 and 30101 the
// missions and 30150 the guardian's order, as the tests below expect them.
void addOffers(DatabasePipe* pipe) {
    for (int id : {30000, 30001, 30002, 30003, 30004, 30005, 30006, 30100, 30101, 30150}) {
        addOffer(pipe, id);
    }
}

// Starts the player's turn in the month and lets the dialog open.
void startTurn(PlayedWorld& p, int month, Human::Human* officer) {
    // Only the month is set. The year stays as it was, so a test that needs a later date must move
    // the year itself before calling this again.
    p.attributes()->setMonth(month);
    auto* turn = PlayerTurn::create();
    p.screen->attach(turn);
    turn->initTurn(officer);
    p.driver.settle(5.0f);
}

// Closes the offer with the choice (1 or 2) and lets "out" finish.
void choose(PlayedWorld& p, int choice) {
    const std::string selector = "EventMessage/Panel/Selector" + std::to_string(choice);
    // Pages on with at most six taps until the selector is there. If it never comes, the assertion
    // below fails, but it leaves only this function and the calling test runs on.
    for (int i = 0; i < 6 && !p.driver.isShown(selector); ++i) {
        p.driver.tap("EventMessage/Panel");
        p.driver.settle(5.0f);
    }
    ASSERT_TRUE(p.driver.tap(selector));
    p.driver.settle(5.0f);
    p.closeEvents();
}

TEST(PlayerTurnOfferTest, TheChangeOfPostOfferFollowsHisPost) {
    struct Row {
        int officer;
        Human::HumanPost post;
        int power, economy, diplomacy;
        int event;
    };
    // For a GUARDIAN, power 50 below economy 60 or below diplomacy 60 gives 30001, while power 70
    // above both gives 30002. For GOV_COMMANDER, economy 60 level with diplomacy 60 gives 30005,
    // and one point more, 61, gives 30003.
    const Row rows[] = {
        {5, Human::NORMAL, 50, 50, 50, 30000},        {3, Human::GUARDIAN, 50, 60, 40, 30001},
        {3, Human::GUARDIAN, 70, 60, 40, 30002},      {3, Human::GUARDIAN, 50, 40, 60, 30001},
        {9, Human::GOV_COMMANDER, 50, 60, 60, 30005}, {9, Human::GOV_COMMANDER, 50, 61, 60, 30003},
        {1, Human::MASTER, 50, 50, 50, 30004},        {4, Human::MIL_COMMANDER, 50, 50, 50, 30004},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        // A new world for each row keeps the offer and the turn count of one row out of the next.
        PlayedWorld p(false, row.officer);
        addOffers(p.world.pipe());
        Human::Human* officer = p.world.human(row.officer);
        officer->setPost(row.post);
        officer->setPower(static_cast<uint8_t>(row.power));
        officer->setEconomy(static_cast<uint8_t>(row.economy));
        officer->setDiplomacy(static_cast<uint8_t>(row.diplomacy));
        // Read before the turn starts, so that the check is on a rise by exactly one and not on a
        // starting value.
        const int turns = p.attributes()->getCount(PlayerAttribute::TURN_COUNT);
        startTurn(p, 1, officer);
        EXPECT_EQ(p.shownEvent(), row.event);
        EXPECT_EQ(p.attributes()->getCount(PlayerAttribute::TURN_COUNT), turns + 1);
    }
}

TEST(PlayerTurnOfferTest, AcceptingAChangeOfPostDropsTheMissionAndDecliningKeepsIt) {
    for (int choice : {1, 2}) {
        SCOPED_TRACE(choice);
        PlayedWorld p(false, 5);
        addOffers(p.world.pipe());
        // A notice of this type is enough for isMissionNow to hold; no other field is filled in.
        Stream::Notification notice;
        notice.type = Stream::NOTIFICATION_TYPE_MISSION;
        p.attributes()->addNotification(notice);
        startTurn(p, 1, p.world.human(5));
        choose(p, choice);
        EXPECT_EQ(p.attributes()->isMissionNow(), choice == 2);
    }
}

TEST(PlayerTurnOfferTest, ALordlessOfficerLosesHisJobExperienceInTheFirstMonth) {
    PlayedWorld p(false, 18);
    addOffers(p.world.pipe());
    p.world.human(18)->setJobExp(300);
    startTurn(p, 1, p.world.human(18));
    EXPECT_EQ(p.world.human(18)->getJobExp(), 0);
    // Nothing opens although the offers are all in the database: in month 1 this officer only
    // loses his experience.
    EXPECT_EQ(p.shownEvent(), 0);
}

TEST(PlayerTurnOfferTest, AnAcceptedInvitationGivesFiveHundredSoldiersAtTheRulersCastle) {
    PlayedWorld p(false, 18);
    addOffers(p.world.pipe());
    // Its conditions do not hold: the invitation is offered all the same.
    GameEvent::HAPPEN_CONDITION never;
    never.type = GameEvent::HappenConditionType::FLAG;
    never.flagID = 999;
    never.needState = true;
    p.world.pipe()->getGameEventDatabase()->getGameEventByID(30006)->addEventHappenCondition(never);
    // Seeding twice with 12 lets the test repeat the turn's draw: the first lrand48 after the
    // second seeding equals the first one the turn made. A remainder of 2, for example, means
    // nation 3. This holds only while the choice of nation is the first draw of the turn.
    srand48(12);
    startTurn(p, 2, p.world.human(18));
    srand48(12);
    const int nation = static_cast<int>(lrand48() % 3) + 1;
    EXPECT_EQ(p.shownEvent(), 30006);
    choose(p, 1);
    Human::Human* officer = p.world.human(18);
    EXPECT_EQ(officer->getMasterID(), nation);
    EXPECT_EQ(officer->getPost(), Human::NORMAL);
    EXPECT_EQ(officer->getMilitaryPower(), 500);
    // The expected castle is looked up through the nation's head, so the check does not depend on
    // which nation was drawn.
    EXPECT_EQ(officer->getCastleID(), p.world.human(p.world.nation(nation)->getHeadID())->getCastleID());
}

TEST(PlayerTurnOfferTest, AMissionRunsUntilMonthOneOfTheYearAfterNext) {
    PlayedWorld p(false, 5);
    addOffers(p.world.pipe());
    startTurn(p, 3, p.world.human(5));
    const int shown = p.shownEvent();
    // No seed is set here, so either mission event is accepted.
    EXPECT_TRUE(shown == 30100 || shown == 30101) << shown;
    choose(p, 2); // the notice comes whatever the choice
    const Stream::Notification notice = p.attributes()->getNotification(Stream::NOTIFICATION_TYPE_MISSION);
    // For a mission, param2 and param3 hold the year and month of the deadline: begun in month 3
    // of kYear, it runs to month 1 of kYear + 2. param1 is the castle's id.
    EXPECT_EQ(notice.param2, Fixtures::FixtureWorld::kYear + 2);
    EXPECT_EQ(notice.param3, 1);
    EXPECT_EQ(notice.text1, "MISSION_GUARDIAN_ECONOMY");
    EXPECT_EQ(p.world.castle(notice.param1)->getNationID(), 1);

    // Pending: no new mission; at month 3 of the deadline year it has expired.
    startTurn(p, 3, p.world.human(5));
    EXPECT_EQ(p.shownEvent(), 0);
    EXPECT_TRUE(p.attributes()->isMissionNow());
    // With startTurn setting month 3, the date is now two months past the deadline. That turn
    // drops the mission and opens no new one.
    p.attributes()->setYear(Fixtures::FixtureWorld::kYear + 2);
    startTurn(p, 3, p.world.human(5));
    EXPECT_EQ(p.shownEvent(), 0);
    EXPECT_FALSE(p.attributes()->isMissionNow());
}

TEST(PlayerTurnOfferTest, AGuardiansOrderCarriesHisCastlesPolicyAndNeedsACastle) {
    PlayedWorld p(false, 3);
    addOffers(p.world.pipe());
    p.world.castle(2)->setCommand1(Castle::GOVERNMENT_POLICY3);
    startTurn(p, 3, p.world.human(3));
    EXPECT_EQ(p.shownEvent(), 30150);
    choose(p, 1);
    const Stream::Notification notice = p.attributes()->getNotification(Stream::NOTIFICATION_TYPE_MISSION);
    // In an order param2 is the castle's policy and param3 is 0, unlike a mission, where the two
    // hold a deadline.
    EXPECT_EQ(notice.param1, 2);
    EXPECT_EQ(notice.param2, Castle::GOVERNMENT_POLICY3);
    EXPECT_EQ(notice.param3, 0);

    PlayedWorld lost(false, 3);
    addOffers(lost.world.pipe());
    // Same officer and month as above, but the castle has no master any more, so no order comes.
    lost.world.castle(2)->setCastleMasterID(0);
    startTurn(lost, 3, lost.world.human(3));
    EXPECT_EQ(lost.shownEvent(), 0);
}

TEST(PlayerTurnOfferTest, AnOfferQueuesBehindAnEventOnShow) {
    PlayedWorld p(false, 5);
    addOffers(p.world.pipe());
    TurnTests::addEvent(p.world.pipe(), 30053);
    GameEvent::GameEvent* death = p.world.pipe()->getGameEventDatabase()->getGameEventByID(30053);
    // The event is put into the dialog directly, so that it is already on show when the turn
    // brings its own offer.
    p.dialog()->initDialog(death, {}, nullptr);
    p.dialog()->setVisible(true);
    p.driver.settle(5.0f);
    startTurn(p, 1, p.world.human(5));
    EXPECT_EQ(p.shownEvent(), 30053);
    // The offer is neither lost nor shown over the first event: it waits as the one queued entry.
    EXPECT_EQ(p.dialog()->queuedCount(), 1u);
}

TEST(PlayerTurnEndTest, OldAgeOrNoLifeAtTheStartEndsTheGame) {
    PlayedWorld old(false, 5);
    // A year of death already past ends the game with event 5002.
    old.world.human(5)->setDeath(Fixtures::FixtureWorld::kYear - 1);
    startTurn(old, 1, old.world.human(5));
    EXPECT_EQ(old.screen->getGameOverEventID(), 5002);
    EXPECT_EQ(old.screen->getNextScene(), Scene::NEXT_SCENE_ENDING);

    PlayedWorld spent(false, 5);
    spent.world.human(5)->setLife(0);
    // With life 0 the game ends before the turn is counted, so the count must stay the same.
    const int turns = spent.attributes()->getCount(PlayerAttribute::TURN_COUNT);
    startTurn(spent, 1, spent.world.human(5));
    EXPECT_EQ(spent.screen->getGameOverEventID(), 5000);
    EXPECT_EQ(spent.screen->getNextScene(), Scene::NEXT_SCENE_ENDING);
    EXPECT_EQ(spent.attributes()->getCount(PlayerAttribute::TURN_COUNT), turns);
}

} // namespace
} // namespace Holvaren::Qel::Turn
