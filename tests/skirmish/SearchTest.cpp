/*
 * Runs the search command from its start to its end and checks the event it draws, the battle it
 * may open and the traces it leaves. Each test adds its own events, starts the command through
 * runSearch, and closes the event dialog, after which a robber search goes on to the battle. Where
 * chance matters, a test either looks for a seed with the wanted draws or replays the seed beside
 * the command, so the number and order of draws are part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/Search.h"
#include "history/HistoryEvent.h"
#include "skirmish/fixtures/SkirmishStage.h"
#include "stage/scene/Watch.h"
#include "util/ResourceConstants.h"

namespace Holvaren::Qel::Test {
namespace {

using Command::Search;
using Command::SearchType;
using GameEvent::EventEffectType;
using GameEvent::GameEventType;

class SearchTest : public SkirmishStage {
protected:
    // As the menu starts it: made, given the player's officer, checked and added to the tree, then two frames
    // for its first two phases. The command is gone once it has left the tree.
    stage::Watch<Search> runSearch(SearchType type) {
        Search* search = Search::create(type);
        search->setHuman(player());
        EXPECT_EQ(search->getError(), 0);
        screen->attach(search);
        // Callers get the watch and not the pointer, so they can still ask for the command after
        // it is gone: get() then gives nullptr.
        stage::Watch<Search> watch(search);
        driver.frames(2);
        return watch;
    }
    // A level of 0 means that the event gives none and the battle level is derived from the
    // officer.
    GameEvent::GameEvent* addRobbers(int id, int level) {
        return addEvent(id, GameEventType::NORMAL, "ROBBER_SEARCH", {"Robbers!"},
                        {group({action(EventEffectType::BATTLE, level)})});
    }
    // Officer 21's values give battle level 1: (2 + 1 + 2 + 3) / 6.
    void makePlayerLevelOne() {
        player()->setPower(1);
        player()->setDiplomacy(1);
        player()->setIntellect(1);
        player()->setLuck(3);
    }
    // Looks for the type and the name in the same entry, so a record of another vassal does not
    // count.
    bool hasGetVassal(const std::string& name) {
        for (const History::HistoryEvent& entry : *attributes()->getHistoryEvent()) {
            if (entry.type == "GET_VASSAL" && entry.text1 == name) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(SearchTest, RobberSearchRunsTheSkirmishWithTheTutorialTheFirstTimeOnly) {
    // The flag says whether the tutorial has been shown. Clearing it makes the first round the
    // first time, and the second round runs with what the first one left.
    driver.settings().setBool("Tutorial8", false);
    driver.settings().setBool("FastRPGBattle", true);
    addRobbers(50100, 1);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        stage::Watch<Search> search = runSearch(SearchType::ROBBER);
        driver.settle();
        EXPECT_EQ(driver.text("EventMessage/Panel/MessageBox/Text"), "Robbers!");
        closeEventDialog();
        // Once the event dialog is closed the command has left the tree, and the battle goes on
        // without it.
        EXPECT_EQ(search.get(), nullptr);
        EXPECT_TRUE(driver.isShown("RPGBattle"));
        EXPECT_FALSE(driver.isShown("Main/Header"));
        EXPECT_FALSE(driver.isShown("Main/Menu"));
        EXPECT_EQ(audio().music(), BGM_RPG_BATTLE);
        EXPECT_EQ(driver.isShown("Tutorial"), round == 1);
        // The flag is already set while the tutorial is still open in round 1, so it does not
        // depend on the player closing it.
        EXPECT_TRUE(driver.settings().getBool("Tutorial8", false));
        if (round == 1) {
            // The battle runs on behind the tutorial: its message moves while the tutorial shows.
            driver.run(3.0f);
            EXPECT_NE(message(), "Robbers block the road!");
            ASSERT_TRUE(driver.tap("Tutorial/Panel/Background/CloseButton"));
            driver.settle();
        }
        fightToTheEnd();
        driver.settle();
        EXPECT_EQ(driver.text("EventMessage/Panel/MessageBox/Text"),
                  "Victory! Among the spoils Wren finds Oak Shield.");
        closeEventDialog();
        // Both rounds are won, so the count equals the number of the round. It is read after the
        // spoils page is closed.
        EXPECT_EQ(attributes()->getCount(PlayerAttribute::RPG_BATTLE_WIN_COUNT), round);
        EXPECT_TRUE(driver.isShown("Main/Header"));
        EXPECT_EQ(audio().music(), BGM_MAIN);
    }
}

TEST_F(SearchTest, BattleLevelIsTheEventsOrDerivedFromTheOfficer) {
    makePlayerLevelOne();
    struct Case {
        int eventLevel;
        int offset; // the draw of random(6) when the level is derived
        int level;
    };
    // With the officer at level 1 the derived level is 1 + offset - 3, and a result below 1
    // becomes 5. Offset 0 gives -2 and so 5, offset 2 gives 0 and so 5, offset 3 gives 1, and
    // offset 5 gives 3. An event level of 7 is taken as it is.
    const Case cases[] = {{7, 0, 7}, {0, 0, 5}, {0, 2, 5}, {0, 3, 1}, {0, 5, 3}};
    GameEvent::GameEvent* robbers = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eventLevel * 10 + c.offset);
        if (robbers != nullptr) {
            // The previous event must go first, or the search could draw it and fight at the wrong
            // level.
            events()->removeByGameEventID(robbers->getGameEventID());
        }
        robbers = addRobbers(50100 + c.eventLevel * 10 + c.offset, c.eventLevel);
        // The search's draw, the coin, then the level's draw when the event gives none.
        driver.seed(seedWhere([&](Replay& r) {
            r(100);
            r(2);
            return c.eventLevel != 0 || r(6) == c.offset;
        }));
        runSearch(SearchType::ROBBER);
        closeEventDialog();
        ASSERT_TRUE(driver.isShown("RPGBattle"));
        // The level is read from the enemy's life, which is 10 per level: level 5 gives 50.
        EXPECT_EQ(battle()->getEnemies()[0].getLife(), 10 * c.level);
        // The battle is put away without being fought, and the screen settles before the next
        // search starts.
        battle()->setVisible(false);
        driver.settle();
    }
}

TEST_F(SearchTest, PartyIsThePlayerAndTheVassalsThatExist) {
    addRobbers(50100, 1);
    struct Case {
        int first;
        int second;
        std::vector<std::string> names;
    };
    // An id of 0 means no vassal, and 99 belongs to no officer. Such a gap is skipped without
    // losing the second vassal.
    const Case cases[] = {
        {kVassal1, kVassal2, {"Wren", "Yara", "Zed"}}, {0, 0, {"Wren"}}, {99, kVassal2, {"Wren", "Zed"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.size());
        player()->setFirstVassal(c.first);
        player()->setSecondVassal(c.second);
        // Set anew for each case, so that a change to 500 can only come from the battle about to
        // start. In the cases without him he keeps the 40.
        human(kVassal1)->setLife(40);
        runSearch(SearchType::ROBBER);
        closeEventDialog();
        std::vector<std::string> names;
        // Gathers names only from the panels that are shown, in panel order, so a stranger in the
        // party would be noticed as well as a missing member.
        for (int panel = 1; panel <= 3; ++panel) {
            if (statusShown(panel)) {
                names.push_back(statusText(panel, "NameText"));
            }
        }
        EXPECT_EQ(names, c.names);
        // A vassal fights with 500 life, whatever he had.
        EXPECT_EQ(human(kVassal1)->getLife(), c.first == kVassal1 ? 500 : 40);
        battle()->setVisible(false);
        driver.settle();
    }
}

TEST_F(SearchTest, JoinVassalRecordsTheCandidateBeforeThePageAndBindsHimAfter) {
    addEvent(50200, GameEventType::NORMAL, "NORMAL_SEARCH", {"A wanderer offers his sword."},
             {group({action(EventEffectType::JOIN_VASSAL, 0)})});
    const long seed = 11;
    driver.seed(seed);
    // Follows the command on the same seed: first the event's draw of 100, then the draw of 2 that
    // picks officer 19 or 20.
    Replay replay(seed);
    replay(100);
    const int candidate = replay(2) == 0 ? 19 : 20;
    runSearch(SearchType::NORMAL);
    driver.settle();
    ASSERT_TRUE(driver.isShown("EventMessage"));
    // The history entry is there while the page is still open, but the candidate has no master
    // until it is closed.
    EXPECT_TRUE(hasGetVassal(human(candidate)->getName()));
    EXPECT_EQ(human(candidate)->getMasterID(), 0);
    closeEventDialog();
    EXPECT_EQ(human(candidate)->getMasterID(), kPlayer);
    EXPECT_EQ(human(candidate)->getState(), Human::STATE_HEALTHY);
}

TEST_F(SearchTest, ChoiceOnAChoicePageChangesNothing) {
    // Made without pages or results, since the page with choices and the result tied to a choice
    // are built by hand below.
    GameEvent::GameEvent* event = addEvent(50300, GameEventType::NORMAL, "NORMAL_SEARCH", {}, {});
    GameEvent::EVENT_MESSAGE_OBJECT page;
    page.type = GameEvent::EventMessageType::MESSAGE_WITH_SELECTABLE;
    page.text = "A chest by the road. Open it?";
    page.selectors = {"Open", "Leave"};
    event->addEventMessageObject(page);
    // This result is left without a select type of its own, while the next one is bound to
    // SELECT1. The different amounts show in the final sum which of them was applied.
    GameEvent::EVENT_RESULT_ACTION always = action(EventEffectType::MONEY, 10, "Money +%d");
    GameEvent::EVENT_RESULT_ACTION onOpen = action(EventEffectType::MONEY, 500, "Money +%d");
    onOpen.selectType = GameEvent::EventResultSelectType::SELECT1;
    event->addResultAction(group({always, onOpen}));
    runSearch(SearchType::NORMAL);
    driver.settle();
    ASSERT_TRUE(driver.tap("EventMessage/Panel/Selector1"));
    closeEventDialog();
    EXPECT_EQ(player()->getMoney(), 1010);
}

TEST_F(SearchTest, SearchWithNothingToShowEndsQuietly) {
    // Both candidates serve already; the only normal search needs one.
    for (int id : {19, 20}) {
        // Any master other than 0 makes the candidate unavailable, so the event can never be used.
        human(id)->setMasterID(1);
    }
    addEvent(50200, GameEventType::NORMAL, "NORMAL_SEARCH", {"A wanderer offers his sword."},
             {group({action(EventEffectType::JOIN_VASSAL, 0)})});
    struct Case {
        SearchType type;
        int draws; // of random(100) by the event draws
    };
    // No robber event at all: nothing to draw.
    for (const Case& c : {Case{SearchType::NORMAL, Search::kMaxDraws}, Case{SearchType::ROBBER, 0}}) {
        SCOPED_TRACE(c.draws);
        const long seed = 5;
        driver.seed(seed);
        Replay replay(seed);
        for (int i = 0; i < c.draws; ++i) {
            replay(100);
        }
        const size_t history = attributes()->getHistoryEvent()->size();
        stage::Watch<Search> search = runSearch(c.type);
        driver.settle();
        EXPECT_EQ(search.get(), nullptr);
        EXPECT_FALSE(driver.isShown("EventMessage"));
        EXPECT_FALSE(driver.isShown("RPGBattle"));
        EXPECT_TRUE(saveBytes().empty());
        EXPECT_EQ(attributes()->getHistoryEvent()->size(), history);
        // The next number of the game must equal that of the replay, which shows that the search
        // took exactly the expected draws. It comes last because it takes a number itself.
        EXPECT_EQ(Util::Utility::random(1000), replay(1000));
    }
}

} // namespace
} // namespace Holvaren::Qel::Test
