/*
 * Plays skirmishes to each of their endings, escape, failed escape, defeat and victory, and checks
 * the screen, music, save and counters afterwards. A test picks a seed that fixes who opens and
 * how the first command's roll falls, starts the battle, and steps it frame by frame or fights it
 * to the end. Victory has two stages, with the item granted before the event page closes and the
 * win counted after it, so several checks depend on when the save is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "history/History.h"
#include "model/Achievement.h"
#include "model/DatabasePipe.h"
#include "model/human/HumanDatabase.h"
#include "skirmish/fixtures/SkirmishStage.h"
#include "stage/system/Settings.h"
#include "stream/Notification.h"
#include "stream/SaveDataLoader.h"
#include "util/ResourceConstants.h"

namespace Holvaren::Qel::Test {
namespace {

// What a save file holds of the skirmish: the player's items and wins.
struct Saved {
    std::vector<int32_t> items;
    // The -1 stays when the save cannot be loaded, which tells a failed load from a save without
    // wins.
    int wins = -1;
};

// Loads the save into a database and attributes of its own, apart from those of the running game,
// so the result shows what the file holds and not what is in memory.
Saved readSave() {
    Saved saved;
    DatabasePipe* pipe = DatabasePipe::create();
    // Both objects are held for the length of the load and given back before returning, the
    // attributes first because they were created on the pipe.
    pipe->retain();
    PlayerAttribute* attributes = PlayerAttribute::create(pipe);
    attributes->retain();
    Stream::SaveDataLoader loader;
    if (loader.load(Stream::SaveData::getAutoSaveFullFilename(), attributes, pipe)) {
        // Without an officer the items stay empty, but the wins are still read.
        if (Human::Human* self = attributes->getSelfHuman()) {
            saved.items = self->getInventory();
        }
        saved.wins = attributes->getCount(PlayerAttribute::RPG_BATTLE_WIN_COUNT);
    }
    attributes->release();
    pipe->release();
    return saved;
}

int historyFiles() {
    int count = 0;
    // With an error code a directory that does not exist gives an empty range instead of an
    // exception, so the count is 0 before any history is written.
    std::error_code ignored;
    for (const auto& entry :
         std::filesystem::directory_iterator(History::History::getSaveFilePath(), ignored)) {
        count += entry.is_regular_file() ? 1 : 0;
    }
    return count;
}

class SkirmishEndTest : public SkirmishStage {
protected:
    // A seed on which the party opens and the first command's roll is as wanted.
    long seedOpeningWithRoll(const std::function<bool(int)>& roll, int level = 1) {
        // The numbers must be taken in the battle's order: the coin for the first side, the draws
        // of the set-up, then the roll of 100. The set-up depends on the level, so it has to be
        // the one later passed to start.
        return seedWhere([&](Replay& r) {
            const bool opens = r(2) == 0;
            skipSetUp(r, level);
            return opens && roll(r(100));
        });
    }
};

TEST_F(SkirmishEndTest, EscapeLeavesAfterTwoSecondsAndSavesNothing) {
    // Runs at both speeds because the two seconds before leaving must not get shorter in the fast
    // mode.
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast);
        driver.settings().setBool("FastRPGBattle", fast);
        // Saves first, so that there are bytes to compare with. Any save made by the escape would
        // have to leave them equal.
        screen->save();
        const std::vector<uint8_t> before = saveBytes();
        // A roll up to 50 gets away; the test of the failed escape takes the rolls above it.
        driver.seed(seedOpeningWithRoll([](int r) { return r <= 50; }));
        start({kPlayer}, 1);
        untilPrompt();
        ASSERT_TRUE(command("AwayButton"));
        EXPECT_EQ(message(), "Wren and the party get away!");
        EXPECT_FALSE(driver.enabled("RPGBattle/Panel/MenuPanel"));

        // Counts the steps of 1/30 second until the header is back, about 60 for 2 seconds. The
        // limit of 5 seconds ends the loop if it never returns, and the check below then fails.
        float waited = 0.0f;
        while (!driver.isShown("Main/Header") && waited < 5.0f) {
            driver.step();
            waited += 1.0f / 30.0f;
        }
        EXPECT_NEAR(waited, 2.0f, 0.05f);
        EXPECT_TRUE(driver.isShown("Main/Menu"));
        EXPECT_EQ(audio().music(), BGM_MAIN);
        EXPECT_TRUE(audio().musicLoops());
        driver.settle();
        EXPECT_FALSE(driver.isShown("RPGBattle"));
        EXPECT_EQ(saveBytes(), before);
        // The step keeps running, idle.
        EXPECT_TRUE(battle()->isUpdating());
        EXPECT_EQ(battle()->getBattlePhase(), Dialog::WAITING);
    }

    // The next battle starts afresh with member 1's command.
    driver.seed(seedOpeningWithRoll([](int) { return true; }));
    // The party is larger than in the battles before, so a leftover actor or message from them
    // would show here.
    start({kPlayer, kVassal1}, 1);
    driver.step();
    EXPECT_EQ(message(), "What will Wren do?");
    untilPrompt();
    EXPECT_EQ(battle()->getActorIndex(), 0);
}

// A failed escape costs the whole party its turn, not only the member who tried, and leaves the
// battle open.
TEST_F(SkirmishEndTest, FailedEscapeHandsTheRoundToTheEnemies) {
    driver.settings().setBool("FastRPGBattle", true);
    driver.seed(seedOpeningWithRoll([](int r) { return r > 50; }));
    start({kPlayer, kVassal1, kVassal2}, 1);
    untilPrompt();
    ASSERT_TRUE(command("AwayButton"));
    EXPECT_EQ(message(), "Wren cannot get away!");
    // Yara and Zed lose their turns: the enemies follow the failed escape after 2.0 s.
    EXPECT_NEAR(untilMessage("The robbers attack!"), 2.0f, 0.05f);
    EXPECT_TRUE(driver.isShown("RPGBattle"));
    EXPECT_FALSE(driver.isShown("Main/Header"));
}

TEST_F(SkirmishEndTest, FallenPlayerEndsTheGameOnce) {
    // One point of life and enemies of level 40 that open the battle make the first hit fatal.
    player()->setLife(1);
    const long seed = seedWhere([](Replay& r) {
        const bool enemiesOpen = r(2) == 1;
        // Uses the same level 40 as the start below, since the draws of the set-up have to match.
        skipSetUp(r, 40);
        return enemiesOpen;
    });
    driver.seed(seed);
    start({kPlayer}, 40);
    untilMessage("The robbers attack!");
    // Waits at most 90 frames for the page, so a battle that never ends fails the checks instead
    // of hanging.
    for (int frame = 0; frame < 90 && !driver.isShown("EventMessage"); ++frame) {
        driver.step();
    }
    // With a start position of 0, rfind matches only at the beginning. The damage that follows in
    // the message is left open.
    EXPECT_EQ(message().rfind("Wren takes ", 0), 0u) << message();
    driver.settle();
    EXPECT_EQ(driver.text("EventMessage/Panel/MessageBox/Text"), "Wren has fallen.");
    EXPECT_EQ(player()->getLife(), 0);
    // After a defeat the battle's step stops, unlike after an escape, where it keeps running idle.
    EXPECT_FALSE(battle()->isUpdating());
    closeEventDialog();
    EXPECT_TRUE(screen->isGameOver());
    EXPECT_EQ(historyFiles(), 1);
    // The default given is true, so false can only come from a stored setting: the ended game may
    // no longer be loaded.
    EXPECT_FALSE(driver.settings().getBool("IsEnableLoad", true));
    EXPECT_EQ(screen->getNextScene(), Scene::NEXT_SCENE_TITLE);
    EXPECT_FALSE(driver.isShown("RPGBattle"));

    // A second call must not write another history file, so the count stays at 1.
    screen->executeGameOver(5001, false);
    closeEventDialog();
    EXPECT_EQ(historyFiles(), 1);
}

TEST_F(SkirmishEndTest, VictoryGrantsTheItemCountsTheWinAndSavesTwice) {
    driver.settings().setBool("FastRPGBattle", true);
    driver.seed(seedOpeningWithRoll([](int) { return true; }));
    start({kPlayer}, 1);
    fightToTheEnd();
    driver.settle();
    EXPECT_FALSE(driver.isShown("RPGBattle"));
    ASSERT_TRUE(driver.isShown("EventMessage"));
    EXPECT_EQ(driver.text("EventMessage/Panel/MessageBox/Text"),
              "Victory! Among the spoils Wren finds Oak Shield.");
    EXPECT_EQ(audio().music(), BGM_MAIN);
    EXPECT_EQ(player()->getInventory(), std::vector<int32_t>{3});

    // The first save is made while the page is open: it has the item already, but not yet the win.
    // Closing the page counts the win, grants the achievement and saves again.
    Saved during = readSave();
    EXPECT_EQ(during.items, std::vector<int32_t>{3});
    EXPECT_EQ(during.wins, 0);
    EXPECT_FALSE(Achievement::isFlag(Achievement::FIRST_RPG_WIN));

    closeEventDialog();
    EXPECT_EQ(attributes()->getCount(PlayerAttribute::RPG_BATTLE_WIN_COUNT), 1);
    EXPECT_TRUE(Achievement::isFlag(Achievement::FIRST_RPG_WIN));
    EXPECT_EQ(readSave().wins, 1);
    EXPECT_TRUE(driver.isShown("Main/Header"));
    EXPECT_TRUE(driver.isShown("Main/Menu"));
    EXPECT_EQ(audio().music(), BGM_MAIN);
}

TEST_F(SkirmishEndTest, WinCountsOneTwentyAndSixtyGrantTheirAchievementsOnce) {
    struct Case {
        int winsBefore;
        int held;    // obtained before the win; -1: none
        int granted; // -1: none
    };
    // Counted on from one case to the next; the first grant of achievement 3 is the victory test's.
    const Case cases[] = {{0, Achievement::FIRST_RPG_WIN, -1},
                          {1, -1, -1},
                          {19, -1, Achievement::RPG_WIN_20},
                          {59, -1, Achievement::RPG_WIN_60},
                          {60, -1, -1}};
    driver.settings().setBool("FastRPGBattle", true);
    // No reward event: the count follows the victory at once.
    events()->removeByGameEventID(20100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winsBefore);
        // Clears the flags left by the earlier cases, then sets the one the case holds. In the
        // first case this shows that a first win grants nothing again when the achievement is
        // held.
        for (int type = Achievement::FIRST_RPG_WIN; type <= Achievement::RPG_WIN_60; ++type) {
            driver.settings().setBool("Achievement" + std::to_string(type), false);
        }
        if (c.held >= 0) {
            driver.settings().setBool("Achievement" + std::to_string(c.held), true);
        }
        // An old notice is removed so that the one read after the fight can only come from this
        // win.
        attributes()->removeNotification(Stream::NOTIFICATION_TYPE_ACHIEVEMENT);
        while (attributes()->getCount(PlayerAttribute::RPG_BATTLE_WIN_COUNT) < c.winsBefore) {
            attributes()->addCount(PlayerAttribute::RPG_BATTLE_WIN_COUNT);
        }
        // Life lost in the earlier fights is restored, since the same officer fights all five.
        player()->setLife(800);
        driver.seed(seedOpeningWithRoll([](int) { return true; }));
        start({kPlayer}, 1);
        fightToTheEnd();
        EXPECT_EQ(attributes()->getCount(PlayerAttribute::RPG_BATTLE_WIN_COUNT), c.winsBefore + 1);
        const Stream::Notification notice =
            attributes()->getNotification(Stream::NOTIFICATION_TYPE_ACHIEVEMENT);
        // When nothing is granted, the returned notice must be of another type; its parameters are
        // not looked at.
        if (c.granted < 0) {
            EXPECT_NE(notice.type, Stream::NOTIFICATION_TYPE_ACHIEVEMENT);
        } else {
            EXPECT_EQ(notice.type, Stream::NOTIFICATION_TYPE_ACHIEVEMENT);
            EXPECT_EQ(notice.param1, c.granted);
            EXPECT_TRUE(Achievement::isFlag(static_cast<Achievement::Type>(c.granted)));
        }
        driver.settle();
    }
}

// Without the reward event there is no page and no item, but the win is still counted and saved,
// and the main screen comes back with its music.
TEST_F(SkirmishEndTest, MissingRewardEventStillSavesAndCounts) {
    events()->removeByGameEventID(20100);
    driver.settings().setBool("FastRPGBattle", true);
    driver.seed(seedOpeningWithRoll([](int) { return true; }));
    start({kPlayer}, 1);
    fightToTheEnd();
    driver.settle();
    EXPECT_FALSE(driver.isShown("EventMessage"));
    EXPECT_TRUE(player()->getInventory().empty());
    EXPECT_EQ(readSave().wins, 1);
    EXPECT_TRUE(driver.isShown("Main/Header"));
    EXPECT_TRUE(driver.isShown("Main/Menu"));
    EXPECT_EQ(audio().music(), BGM_MAIN);
}

} // namespace
} // namespace Holvaren::Qel::Test
