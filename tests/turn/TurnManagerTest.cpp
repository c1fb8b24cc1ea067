/*
 * Checks the order in which officers take their turns and the phases a month passes through, from
 * the opening event to the year's end, as well as the ways the game can end. The order test calls
 * the manager directly; the others step a built screen frame by frame and read the phase, turn
 * index, calendar and officers' life after each stretch. Changes that must be in place when play
 * begins go in through the callback that PlayedWorld runs before it shows the screen. The exact
 * number of frames matters, since work left over at a frame's limit carries on in the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "turn/ComTurn.h"
#include "turn/PlayerTurn.h"
#include "turn/TurnTestSupport.h"

namespace Holvaren::Qel::Turn {
namespace {

using TurnTests::PlayedWorld;

// Every fixture officer but the player's leaves play; 60 officers of post 1 come before him (post 0).
void sixtyBeforeThePlayer(PlayedWorld& p, PlayerAttribute*) {
    // Officers out of play keep their place in the turn order, which is why it holds 80 entries
    // and not 61.
    for (int id = 1; id <= 20; ++id) {
        if (id != 16) {
            p.world.human(id)->setState(Human::STATE_NOT_IN_PLAY);
        }
    }
    // They start with no life, so that one turn's recovery shows on each of them.
    for (int id = 100; id < 160; ++id) {
        p.world.addHuman(id, "Extra", 1, 1, Human::NORMAL, 170, 10, 10, 10, 10, 10, 100)->setLife(0);
    }
}

// Counts the added officers whose life has gone from 0 to exactly one turn's recovery; one still
// waiting has 0 and is left out. It needs a world set up by sixtyBeforeThePlayer, since it looks
// up ids 100 to 159 without a check.
int turnsPlayed(PlayedWorld& p) {
    int played = 0;
    for (int id = 100; id < 160; ++id) {
        played += p.world.human(id)->getLife() == ComTurn::LIFE_RECOVERY ? 1 : 0;
    }
    return played;
}

TEST(TurnManagerOrderTest, HigherPostsFirstAndListOrderWithinAPostAlsoForPostsOfADamagedSave) {
    for (const int odd : {static_cast<int>(Human::MASTER), 1000}) {
        SCOPED_TRACE(odd);
        TurnTests::RuleWorld w;
        const std::vector<Human::Human*>& humans = w.world.pipe()->getHumanDatabase()->getRecords();
        // Posts mixed over the list, one of them far outside the usual ones in the second round.
        for (size_t i = 0; i < humans.size(); ++i) {
            // The posts run 0, 5, 1, 6, 2, 7, 3, 8, 4 and then start again, so neighbours are out
            // of order and posts repeat from the tenth record on.
            humans[i]->setPost(static_cast<Human::HumanPost>((i * 5) % 9));
        }
        humans[humans.size() / 2]->setPost(static_cast<Human::HumanPost>(odd));
        std::vector<Human::Human*> expected(humans.begin(), humans.end());
        // A stable sort keeps officers of equal post in database order, which is the second half
        // of the rule; a plain sort would leave ties open.
        std::stable_sort(expected.begin(), expected.end(), [](const Human::Human* a, const Human::Human* b) {
            return a->getPost() > b->getPost();
        });
        w.manager->initTurnManager();
        EXPECT_EQ(w.manager->getTurnOrder(), expected);
        w.manager->initTurnManager(); // made afresh, not added to
        EXPECT_EQ(w.manager->getTurnOrder(), expected);
    }
}

TEST(TurnManagerFrameTest, SixtyComputerTurnsRunTwentyFiveAFrameThenThePlayersStarts) {
    PlayedWorld p(true, 16, sixtyBeforeThePlayer);
    EXPECT_EQ(p.manager()->getNowTurn(), nullptr);
    EXPECT_EQ(p.manager()->getTurnPhase(), StartEvent);
    p.driver.step(); // no opening event: the month is prepared next
    EXPECT_EQ(p.manager()->getTurnPhase(), Prepare);
    p.driver.step();
    ASSERT_EQ(p.manager()->getTurnPhase(), NextHuman);
    // Taken as a copy, so the positions worked out below do not depend on what the manager later
    // does with its list.
    const std::vector<Human::Human*> order = p.manager()->getTurnOrder();
    ASSERT_EQ(order.size(), 80u);
    // The position after the n-th computer officer who plays.
    const auto after = [&order](int n) {
        // The id test comes first, so fixture officers are not counted, though they do take up
        // positions. With five of them in front, the 25th added officer is at index 29 and the
        // result is 30.
        int seen = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            if (order[i]->getHumanID() >= 100 && ++seen == n) {
                return static_cast<int>(i) + 1;
            }
        }
        return -1;
    };
    const char* bar = "Main/MessageBar/Text";
    p.driver.step();
    EXPECT_EQ(turnsPlayed(p), 25);
    // The index is already past the 25th officer while the bar still gives the position after the
    // 24th, because the frame stops at its limit without writing the text again.
    EXPECT_EQ(p.attributes()->getTurnIndex(), after(25));
    EXPECT_EQ(p.driver.text(bar), Util::Utility::format("%d/%d", after(24), 80)); // none after the 25th
    p.driver.step();
    EXPECT_EQ(turnsPlayed(p), 50);
    EXPECT_EQ(p.driver.text(bar), Util::Utility::format("%d/%d", after(49), 80));
    p.driver.step();
    // Only ten were left, so this frame stays under its limit: the bar catches up with the 60th
    // and the player's turn starts in the same frame.
    EXPECT_EQ(turnsPlayed(p), 60);
    EXPECT_EQ(p.driver.text(bar), Util::Utility::format("%d/%d", after(60), 80));
    EXPECT_EQ(p.manager()->getTurnPhase(), PlayerWait);
    EXPECT_EQ(p.manager()->getNowTurn()->getHuman(), p.world.human(16));
    // During the player's turn the index stays on him; it does not point past him as it does after
    // a computer officer.
    EXPECT_EQ(order[static_cast<size_t>(p.attributes()->getTurnIndex())], p.world.human(16));
}

TEST(TurnManagerFrameTest, ALastComputerOfficerEndsTheMonthAFrameLater) {
    PlayedWorld p(true, 1); // the ruler of nation 1 plays first
    // One frame each for the opening check, the month's preparation and the start of his turn.
    p.driver.frames(3);
    ASSERT_EQ(p.manager()->getTurnPhase(), PlayerWait);
    p.manager()->getNowTurn()->end();
    p.driver.step(); // his end is seen
    EXPECT_EQ(p.manager()->getTurnPhase(), NextHuman);
    p.driver.step(); // the other officers, fewer than a frame's worth
    EXPECT_EQ(p.manager()->getTurnPhase(), NextHuman);
    // 20 is one past the last officer. The manager finds the list used up only in the next frame,
    // which puts the index back to 0 with the month still 1; the frame after that turns the
    // calendar.
    EXPECT_EQ(p.attributes()->getTurnIndex(), 20);
    p.driver.step();
    EXPECT_EQ(p.manager()->getTurnPhase(), MonthEnd);
    EXPECT_EQ(p.attributes()->getTurnIndex(), 0);
    EXPECT_EQ(p.attributes()->getMonth(), 1);
    p.driver.step();
    EXPECT_EQ(p.attributes()->getMonth(), 2);
    EXPECT_EQ(p.manager()->getTurnPhase(), Prepare);
}

TEST(TurnManagerCalendarTest, FourMonthsMakeAYearAndTheFourthsEventIsShownInMonthZero) {
    PlayedWorld p(true);
    TurnTests::addEvent(p.world.pipe(), 800, GameEvent::GameEventType::TURN);
    std::vector<int> monthsShown;
    p.dialog()->setChangePageAfterCallback([&p, &monthsShown] {
        // Pages that change within the same month add nothing, so the list holds one entry for
        // each month in which an event was shown.
        if (monthsShown.empty() || monthsShown.back() != p.attributes()->getMonth()) {
            monthsShown.push_back(p.attributes()->getMonth());
        }
    });
    for (int month = 1; month <= 4; ++month) {
        ASSERT_TRUE(p.playMonth()) << month;
    }
    // The calendar moves on before the event is shown, so the event that closes month 1 is seen in
    // month 2. The fourth month moves on to 0, which lasts until the year's end makes it month 1
    // again.
    EXPECT_EQ(monthsShown, (std::vector<int>{2, 3, 4, 0}));
    EXPECT_EQ(p.attributes()->getYear(), Fixtures::FixtureWorld::kYear + 1);
    EXPECT_EQ(p.attributes()->getMonth(), 1);
}

TEST(TurnManagerCalendarTest, WithoutMonthlyEventsTheYearStillEnds) {
    PlayedWorld p(true);
    for (int month = 1; month <= 4; ++month) {
        ASSERT_TRUE(p.playMonth());
    }
    // playMonth returns once the month has changed and the phase is neither Wait nor MonthEnd.
    // With no dialog to wait for, that is already the case at YearEnd, before the year has turned,
    // so one more step is needed.
    EXPECT_EQ(p.manager()->getTurnPhase(), YearEnd);
    EXPECT_EQ(p.attributes()->getMonth(), 0);
    p.driver.step();
    EXPECT_EQ(p.attributes()->getYear(), Fixtures::FixtureWorld::kYear + 1);
    EXPECT_EQ(p.attributes()->getMonth(), 1);
}

TEST(TurnManagerEndTest, TheDeathYearEndsTheGameAtTheFirstMonthsEndBeforeAnyEvent) {
    PlayedWorld p(true, 16, [](PlayedWorld& w, PlayerAttribute*) {
        w.world.human(16)->setDeath(Fixtures::FixtureWorld::kYear);
    });
    // This event would be due at the same month's end, which gives the ending something to come
    // before.
    TurnTests::addEvent(p.world.pipe(), 800, GameEvent::GameEventType::TURN);
    ASSERT_TRUE(p.playMonth());
    EXPECT_EQ(p.screen->getGameOverEventID(), 5002);
    EXPECT_EQ(p.screen->getNextScene(), Scene::NEXT_SCENE_ENDING);
    // The calendar has already moved on to 2 when the death year is acted on. The phase then stays
    // at Wait, so further frames start no new month.
    EXPECT_EQ(p.attributes()->getMonth(), 2);
    EXPECT_EQ(p.manager()->getTurnPhase(), Wait);
    p.driver.frames(5);
    EXPECT_EQ(p.manager()->getTurnPhase(), Wait);
}

TEST(TurnManagerEndTest, AMonthlyEventThatSpendsHisLifeEndsTheGame) {
    PlayedWorld p(true);
    GameEvent::GameEvent* event = TurnTests::addEvent(p.world.pipe(), 800, GameEvent::GameEventType::TURN);
    GameEvent::EVENT_RESULT_ACTIONS deadly;
    GameEvent::EVENT_RESULT_ACTION blow;
    blow.effectType = GameEvent::EventEffectType::HP;
    blow.value = -5000;
    deadly.actions.push_back(blow);
    *event = GameEvent::GameEvent();
    // The assignment above wipes the page and the empty group that addEvent put in, along with the
    // id and type, which must be set again. The deadly group is then the only one the event can
    // apply.
    event->setGameEventID(800);
    event->setGameEventType(GameEvent::GameEventType::TURN);
    event->addResultAction(deadly);
    ASSERT_TRUE(p.playMonth());
    EXPECT_EQ(p.screen->getGameOverEventID(), 5000);
    // A death by lost life leads back to the title with event 5000, unlike the death year, which
    // leads to the ending with 5002.
    EXPECT_EQ(p.screen->getNextScene(), Scene::NEXT_SCENE_TITLE);
    EXPECT_EQ(p.manager()->getTurnPhase(), Wait);
}

TEST(TurnManagerEndTest, APlayersOfficerOutOfPlayOrGoneEndsTheGame) {
    PlayedWorld out(true, 16,
                    [](PlayedWorld& w, PlayerAttribute*) { w.world.human(16)->setState(Human::STATE_GONE); });
    out.driver.frames(4);
    EXPECT_EQ(out.screen->getGameOverEventID(), 5000);
    EXPECT_EQ(out.manager()->getTurnPhase(), Wait);

    // No officer has the id 77, so there is no player to find in the list; the result is the same
    // as for one who is gone.
    PlayedWorld missing(true, 77);
    missing.driver.frames(2);
    EXPECT_EQ(missing.screen->getGameOverEventID(), 5000);
    EXPECT_EQ(missing.screen->getNextScene(), Scene::NEXT_SCENE_TITLE);
}

TEST(TurnManagerOpeningTest, TheOpeningEventWaitsForItsDialogAndAppliesItsFirstOutcome) {
    PlayedWorld p(true, 10); // serves nation 2
    GameEvent::GameEvent* opening = TurnTests::addEvent(p.world.pipe(), 2);
    GameEvent::EVENT_RESULT_ACTIONS group;
    GameEvent::EVENT_RESULT_ACTION gift;
    gift.effectType = GameEvent::EventEffectType::MONEY;
    gift.value = 50;
    group.actions.push_back(gift);
    // push_back has stored a copy, so changing the same variable leaves the first entry at 50 and
    // unconditional, while the second becomes 7000 for the first choice only.
    gift.selectType = GameEvent::EventResultSelectType::SELECT1;
    gift.value = 7000;
    group.actions.push_back(gift);
    *opening = GameEvent::GameEvent();
    opening->setGameEventID(2);
    opening->addResultAction(group);
    const int money = p.world.human(10)->getMoney();
    // Three frames are enough to reach the first turns when there is no opening event; after five
    // the manager is still waiting for the dialog.
    p.driver.frames(5);
    EXPECT_EQ(p.shownEvent(), 2);
    EXPECT_EQ(p.manager()->getTurnPhase(), Wait);
    EXPECT_EQ(p.world.human(1)->getLife(), 800); // no turn yet
    p.closeEvents();
    // Only the 50 arrives: nobody made a choice, so the 7000 tied to SELECT1 is not paid.
    EXPECT_EQ(p.world.human(10)->getMoney(), money + 50);
    EXPECT_NE(p.manager()->getTurnPhase(), Wait);
    p.driver.frames(3);
    EXPECT_EQ(p.world.human(1)->getLife(), 1000);
}

TEST(TurnManagerContinueTest, ASavedIndexNotAtThePlayerMovesToHim) {
    // The index is set before the screen runs, as a loaded game would have it. Without one, as in
    // the sixty-officer test, those ahead of the player do take their turns.
    PlayedWorld p(true, 16, [](PlayedWorld&, PlayerAttribute* attributes) { attributes->setTurnIndex(3); });
    p.driver.frames(3);
    ASSERT_EQ(p.manager()->getTurnPhase(), PlayerWait);
    const std::vector<Human::Human*>& order = p.manager()->getTurnOrder();
    const auto at = std::find(order.begin(), order.end(), p.world.human(16)) - order.begin();
    EXPECT_EQ(p.attributes()->getTurnIndex(), at);
    // Those before him did not play: the ruler who comes first still has his life.
    EXPECT_EQ(p.world.human(1)->getLife(), 800);
}

} // namespace
} // namespace Holvaren::Qel::Turn
