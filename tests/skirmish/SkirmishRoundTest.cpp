/*
 * Plays whole skirmish rounds on the test stage and checks what they show against a second run of
 * the same random numbers. The driver is given a seed, and a Replay of that seed is then drawn in
 * the order in which the battle draws: the opening side, the set-up of the enemies, then the
 * numbers of each blow. A draw left out or added on either side would shift the later
 * expectations. The layout test at the end starts no battle and only asks the loader about the
 * format of five layouts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skirmish/fixtures/SkirmishStage.h"
#include "stage/layout/LayoutLoader.h"
#include "stage/system/Settings.h"
#include "util/ResourceConstants.h"

namespace Holvaren::Qel::Test {
namespace {

class SkirmishRoundTest : public SkirmishStage {};

// Adds power, a tenth of luck and the draw, then cuts the fraction: 60, 20 and 3 give 65, and 2, 1
// and 4 give 6.1, which becomes 6.
int fightDamage(int power, int luck, int draw) {
    return static_cast<int>(static_cast<float>(power) + static_cast<float>(luck) / 10.0f +
                            static_cast<float>(draw));
}

TEST_F(SkirmishRoundTest, LevelOneBattleIsSetUpFromItsDraws) {
    const long seed = 7;
    driver.seed(seed);
    Replay replay(seed);
    // The opening side is drawn before the pictures; its value is not needed here but must be
    // taken off the sequence.
    replay(2);
    int pictures[3];
    for (int& picture : pictures) {
        picture = replay(16) + 1;
    }
    start({kPlayer}, 1);

    for (int n = 1; n <= 3; ++n) {
        const std::string area =
            "RPGBattle/Panel/TargetPanel/Panel" + std::to_string(n) + "/Image/Panel/Image";
        for (int picture = 1; picture <= 16; ++picture) {
            EXPECT_EQ(driver.find(area + std::to_string(picture))->isVisible(), picture == pictures[n - 1])
                << n << " " << picture;
        }
        const std::string info = "RPGBattle/Panel/EnemyPanel" + std::to_string(n);
        EXPECT_EQ(driver.text(info + "/EnemyNameText"), std::string("Robber ") + "ABC"[n - 1]);
        EXPECT_EQ(driver.text(info + "/LvText"), "1");
        const Human::Human& enemy = battle()->getEnemies()[n - 1];
        EXPECT_EQ(std::vector<int>({enemy.getPower(), enemy.getDiplomacy(), enemy.getIntellect(),
                                    enemy.getLuck(), enemy.getLife()}),
                  (std::vector<int>{2, 1, 2, 1, 10}));
    }
    EXPECT_EQ(message(), "Robbers block the road!");
    EXPECT_EQ(driver.text("RPGBattle/Panel/TitleText"), "Brightwater");
    // (2 x 60 + 40 + 2 x 50 + 20) / 6
    EXPECT_EQ(statusText(1, "LvText"), "46");
    EXPECT_EQ(statusText(1, "NameText"), "Wren");
    EXPECT_EQ(statusText(1, "AttackText"), "60");
    EXPECT_EQ(statusText(1, "DefenseText"), "50");
    EXPECT_EQ(statusText(1, "LifeText"), "800");
    EXPECT_FALSE(statusShown(2));
    EXPECT_FALSE(statusShown(3));
    EXPECT_EQ(selector(), 1);
    EXPECT_EQ(audio().music(), BGM_RPG_BATTLE);
    EXPECT_TRUE(audio().musicLoops());
    EXPECT_FALSE(driver.isShown("Main/Header"));
    EXPECT_FALSE(driver.isShown("Main/Menu"));
}

TEST_F(SkirmishRoundTest, OneMembersRoundReplaysEveryDrawAndWait) {
    int roll = 0;
    int draw = 0;
    // The search runs the lambda on candidate seeds, and roll and draw keep the numbers of the
    // last one tried; the damage expected below is built from that draw.
    const long seed = seedWhere([&](Replay& r) {
        const bool partyOpens = r(2) == 0;
        skipSetUp(r, 1);
        roll = r(100);
        draw = r(5);
        // A roll above 10, half of Wren's luck of 20, leads to the ordinary blow that fightDamage
        // describes.
        return partyOpens && roll > 20 / 2;
    });
    driver.seed(seed);
    // Moved past the set-up and the party's two numbers, so that its next draw is the one for
    // enemy 2's blow.
    Replay replay(seed);
    replay(2);
    skipSetUp(replay, 1);
    replay(100);
    replay(5);
    start({kPlayer}, 1);

    driver.step();
    EXPECT_EQ(message(), "What will Wren do?");
    // The round start enables the menu a frame before the prompt; a command then does nothing.
    ASSERT_TRUE(command("FightButton"));
    EXPECT_EQ(message(), "What will Wren do?");
    EXPECT_FALSE(battle()->isWaitingCommand());
    driver.step();
    ASSERT_TRUE(battle()->isWaitingCommand());

    audio().clearCalls();
    ASSERT_TRUE(command("FightButton"));
    const int damage = fightDamage(60, 20, draw);
    EXPECT_EQ(message(), "Robber A takes " + std::to_string(damage) + " damage!");
    EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{SE_MAGIC_ATTACK_HOLY1});
    EXPECT_TRUE(driver.isShown("RPGBattle/Panel/TargetPanel/Panel1/AnimPanel/#0"));
    EXPECT_FALSE(enemyShown(2) && !enemyShown(1));
    EXPECT_FALSE(driver.enabled("RPGBattle/Panel/MenuPanel"));
    EXPECT_EQ(driver.opacity("RPGBattle/Panel/MenuPanel"), 150);

    // The effect (20 frames at 60 a second) and the delay of 1.7 s, then the enemies' part.
    const float toEnemies = untilMessage("The robbers attack!");
    EXPECT_GE(toEnemies, 0.33f + 1.7f - 0.01f);
    EXPECT_LE(toEnemies, 0.33f + 1.7f + 0.1f);
    EXPECT_FALSE(enemyShown(1));
    EXPECT_EQ(selector(), 2);

    int life = 800;
    for (int enemy = 2; enemy <= 3; ++enemy) {
        // Only enemies 2 and 3 strike, since enemy 1 has fallen and draws nothing. The replay must
        // be read once for each blow, in this order.
        const int hit = fightDamage(2, 1, replay(5));
        life -= hit;
        float waited = 0.0f;
        // The cap of 3 seconds ends the loop when the expected life never appears; the checks
        // below then fail instead of the test hanging.
        while (statusText(1, "LifeText") != std::to_string(life) && waited < 3.0f) {
            driver.step();
            waited += 1.0f / 30.0f;
        }
        EXPECT_EQ(message(), "Wren takes " + std::to_string(hit) + " damage!") << enemy;
        EXPECT_EQ(selector(), enemy);
        // A wait of 1.7 s, and for enemy 2 one more frame to pass over the fallen enemy 1.
        EXPECT_NEAR(waited, enemy == 2 ? 1.8f : 1.73f, 0.08f) << enemy;
    }
    EXPECT_EQ(player()->getLife(), life);
    EXPECT_NEAR(untilMessage("What will Wren do?"), 1.7f, 0.08f);
    EXPECT_EQ(selector(), 2);
    EXPECT_TRUE(driver.enabled("RPGBattle/Panel/MenuPanel"));
    // Nothing drew beyond the replay.
    EXPECT_EQ(Util::Utility::random(1000), replay(1000));
}

TEST(SkirmishLayoutTest, SkirmishAndEffectLayoutsPassTheFormatCheck) {
    stage::testkit::Driver driver;
    for (const char* path :
         {CSB_RPG_BATTLE, CSB_EFFECT_MAGIC, CSB_EFFECT_SLASH, CSB_EFFECT_SKILL, CSB_EFFECT_PERSUASION}) {
        // An empty list means that the check found nothing to report.
        EXPECT_EQ(stage::LayoutLoader::instance().checkFormat(path), std::vector<std::string>{}) << path;
    }
}

} // namespace
} // namespace Holvaren::Qel::Test
