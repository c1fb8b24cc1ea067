/*
 * Drives skirmish battles into single cases of the rules, such as a dodge, a persuasion or a
 * critical strike, and checks messages, life, colours, sounds and waits. A typical test sets
 * skills or equipment, searches for a seed whose draws lead to the wanted case, starts the battle
 * and then sends commands or steps the stage. The lambdas given to the search must take their
 * numbers in the battle's own order, or the seed found would stand for another case.
 * ShortMessagesTest runs the same battle on a layout with fewer message texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skirmish/fixtures/SkirmishStage.h"
#include "stage/widgets/TextLabel.h"
#include "util/ResourceConstants.h"

namespace Holvaren::Qel::Test {
namespace {

constexpr stage::Rgba kWhite{255, 255, 255, 255};
constexpr stage::Rgba kMagenta{255, 0, 255, 255};

class SkirmishRulesTest : public SkirmishStage {
protected:
    stage::Rgba nameColor(int n) const {
        return driver
            .get<stage::TextLabel>("RPGBattle/Panel/EnemyPanel" + std::to_string(n) + "/EnemyNameText")
            ->getTextColor();
    }
    // Steps until the life text of the panel changes; false after maxSeconds.
    bool untilLifeChanges(int panel, float maxSeconds = 5.0f) {
        // Read before the first step, so a change that took place earlier is not counted.
        const std::string before = statusText(panel, "LifeText");
        for (float t = 0.0f; t < maxSeconds; t += 1.0f / 30.0f) {
            driver.step();
            if (statusText(panel, "LifeText") != before) {
                return true;
            }
        }
        return false;
    }
};

// Wren's own 50 % is added first and the fraction cut; of the two party skills, 25 and 10, only
// the larger is applied, not their sum. With a draw of 1 the blow is 63, then 94.5, and 94 is the
// value raised by 25.
TEST_F(SkirmishRulesTest, PartyAttackSkillsRaiseOrdinaryBlowsByTheLargestValue) {
    player()->setSkill(110);        // own damage +50 %
    human(kVassal1)->setSkill(113); // party +25 %
    human(kVassal2)->setSkill(114); // party +10 %
    int draw = 0;
    driver.seed(seedWhere([&](Replay& r) {
        const bool opens = r(2) == 0;
        skipSetUp(r, 1);
        const int roll = r(100);
        draw = r(5);
        return opens && roll > 10;
    }));
    start({kPlayer, kVassal1, kVassal2}, 1);
    untilPrompt();
    ASSERT_TRUE(command("FightButton"));
    float raw = 60.0f + 20.0f / 10.0f + static_cast<float>(draw);
    raw += raw * 0.5f;
    EXPECT_EQ(message(), "Robber A takes " + std::to_string(raised(static_cast<int>(raw), 25)) + " damage!");
    EXPECT_LT(battle()->getEnemies()[0].getLife(), 1);
}

TEST_F(SkirmishRulesTest, EnemyBlowsMeetThePartyDefenceThenTheTargetsOwn) {
    player()->setSkill(111);        // own defence 50 %
    human(kVassal1)->setSkill(115); // party defence 50 %
    std::vector<Foe> foes;
    int draw = 0;
    driver.seed(seedWhere([&](Replay& r) {
        const bool enemiesOpen = r(2) == 1;
        // Keeps the foes' drawn values, because power and luck of the first one are needed for the
        // expected damage.
        foes = replaySetUp(r, 10);
        draw = r(5);
        // With two members standing, the target is drawn after the damage number, and 0 picks
        // Wren.
        return enemiesOpen && r(2) == 0;
    }));
    start({kPlayer, kVassal1}, 10);
    ASSERT_TRUE(untilLifeChanges(1));
    const int shown = lessened(rawDamage(foes[0].power, foes[0].luck, draw), 50);
    EXPECT_EQ(message(), "Wren takes " + std::to_string(shown) + " damage!");
    // The message gives the damage after the party defence alone. What Wren loses is that figure
    // lessened once more by the own skill, so the two numbers differ.
    EXPECT_EQ(player()->getLife(), 800 - lessened(shown, 50));
    EXPECT_EQ(statusText(1, "LifeText"), std::to_string(player()->getLife()));
    EXPECT_EQ(human(kVassal1)->getLife(), 500);
}

TEST_F(SkirmishRulesTest, DodgeTakesNoDamageAndShowsZero) {
    player()->setSkill(117);
    driver.seed(seedWhere([&](Replay& r) {
        const bool enemiesOpen = r(2) == 1;
        skipSetUp(r, 1);
        // The damage number is drawn even for a blow that is then dodged, so it has to be skipped
        // before the dodge roll.
        r(5);
        return enemiesOpen && r(100) <= 9;
    }));
    start({kPlayer}, 1);
    EXPECT_EQ(untilMessage("Wren takes 0 damage!", 3.0f) > 0.0f, true);
    EXPECT_EQ(player()->getLife(), 800);
    EXPECT_EQ(statusText(1, "LifeText"), "800");
}

TEST_F(SkirmishRulesTest, PersuadedEnemyStandsAsideUntilItRecovers) {
    // Wren's chance: (20 / 4 + 40 / 2) / 2 = 12.
    driver.seed(seedWhere([&](Replay& r) {
        const bool opens = r(2) == 0;
        skipSetUp(r, 1);
        const int roll = r(100);
        r(5);
        // The first roll persuades at 12 or less, the second is A's recovery roll, which fails
        // above 29. The number between them is drawn although a persuasion deals no damage.
        return opens && roll <= 12 && r(100) > 29;
    }));
    start({kPlayer}, 1);
    untilPrompt();
    ASSERT_TRUE(command("PersuadedButton"));
    EXPECT_EQ(message(), "Robber A lowers his weapon.\nRobber A will fight no more.");
    EXPECT_EQ(nameColor(1), kMagenta);
    // Persuasion takes the enemy out of the fight by its state and leaves its life whole.
    EXPECT_EQ(battle()->getEnemies()[0].getLife(), 10);
    EXPECT_EQ(audio().effectsPlayed().back(), SE_MAGIC_ATTACK_HOLY1);
    untilMessage("The robbers attack!");
    // Its recovery roll failed: the first blow of the round is enemy B's.
    ASSERT_TRUE(untilLifeChanges(1));
    EXPECT_EQ(selector(), 2);
    EXPECT_EQ(nameColor(1), kMagenta);
    EXPECT_TRUE(enemyShown(1));
}

TEST_F(SkirmishRulesTest, FailedPersuasionChangesNothing) {
    driver.seed(seedWhere([&](Replay& r) {
        const bool opens = r(2) == 0;
        skipSetUp(r, 1);
        // Just past the chance of 12: 13 is the lowest roll that fails.
        return opens && r(100) > 12;
    }));
    start({kPlayer}, 1);
    untilPrompt();
    ASSERT_TRUE(command("PersuadedButton"));
    EXPECT_EQ(message(), "Robber A will not listen.\nRobber A fights on.");
    EXPECT_EQ(nameColor(1), kWhite);
    // In spite of its name, this is the state of an enemy that still fights.
    EXPECT_EQ(battle()->getEnemies()[0].getState(), Human::STATE_NOT_IN_PLAY);
}

TEST_F(SkirmishRulesTest, CriticalStrikeKillsAtOnceOrFallsBackToAnOrdinaryBlow) {
    for (const bool strikes : {true, false}) {
        SCOPED_TRACE(strikes);
        int first = 0;
        int second = 0;
        driver.seed(seedWhere([&](Replay& r) {
            const bool opens = r(2) == 0;
            skipSetUp(r, 1);
            const int roll = r(100);
            first = r(5);
            second = r(5);
            // A roll up to 25 brings the great strike. Both damage numbers are drawn after the
            // roll: the strike uses the second, the ordinary blow the first.
            return opens && (roll <= 50 / 2) == strikes;
        }));
        start({kPlayer}, 1);
        untilPrompt();
        audio().clearCalls();
        ASSERT_TRUE(command("CriticalButton"));
        EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{SE_MAGIC_GRAVITY1});
        if (strikes) {
            // 60 + 75 + 4 + second: a second number of 3 gives 142.
            const int strike =
                static_cast<int>(60.0f + 1.5f * 50.0f + 20.0f / 5.0f + static_cast<float>(second));
            EXPECT_EQ(message(),
                      "Wren strikes Robber A with all his might for " + std::to_string(strike) + " damage!");
            // Before its effect has ended, played in the hidden area.
            EXPECT_FALSE(enemyShown(1));
            EXPECT_EQ(selector(), 2);
        } else {
            EXPECT_EQ(message(), "Robber A takes " + std::to_string(rawDamage(60, 20, first)) + " damage!");
            EXPECT_TRUE(enemyShown(1));
        }
        EXPECT_NEAR(untilMessage("The robbers attack!"), 0.33f + 1.7f, 0.1f);
        EXPECT_FALSE(enemyShown(1));
        // The battle is hidden and the stage left to settle, because the next pass starts a battle
        // of its own on the same stage.
        battle()->setVisible(false);
        driver.settle(1.0f);
    }
}

TEST_F(SkirmishRulesTest, FightEffectFollowsTheEquipment) {
    struct Case {
        Human::Equip equip;
        int effect;
        const char* sound;
    };
    // The equipment numbers 2 and 3 lead to the same effect, and 0 to the other one.
    const Case cases[] = {{Human::Equip(0), 0, SE_MAGIC_ATTACK_HOLY1},
                          {Human::Equip(2), 1, SE_SWORD_SLASH1},
                          {Human::Equip(3), 1, SE_SWORD_SLASH1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.equip);
        player()->setEquipment(c.equip);
        driver.seed(seedWhere([](Replay& r) { return r(2) == 0; }));
        start({kPlayer}, 1);
        untilPrompt();
        audio().clearCalls();
        ASSERT_TRUE(command("FightButton"));
        EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{c.sound});
        const std::string effects = "RPGBattle/Panel/TargetPanel/Panel1/AnimPanel/#";
        driver.step();
        EXPECT_TRUE(driver.isShown(effects + std::to_string(c.effect) + "/Sprite"));
        EXPECT_FALSE(driver.isShown(effects + std::to_string(1 - c.effect) + "/Sprite"));
        // The effect ends with nothing of it visible.
        driver.run(0.5f);
        EXPECT_FALSE(driver.isShown(effects + std::to_string(c.effect) + "/Sprite"));
        battle()->setVisible(false);
        driver.settle(1.0f);
    }
}

TEST_F(SkirmishRulesTest, FastBattlesShortenTheWaitsAndTheEffects) {
    // Doubles the speed of the effect and cuts the wait after it from 1.7 to 1.0 s; the wait
    // before an enemy's blow becomes 0.6 s.
    driver.settings().setBool("FastRPGBattle", true);
    driver.seed(seedWhere([](Replay& r) { return r(2) == 0; }));
    start({kPlayer}, 1);
    untilPrompt();
    ASSERT_TRUE(command("FightButton"));
    // 20 frames at twice 60 a second, then 1.0 s.
    EXPECT_NEAR(untilMessage("The robbers attack!"), 0.17f + 1.0f, 0.08f);
    // Enemy A is down: 0.6 s, a frame to pass over it, then enemy B's blow.
    const std::string life = statusText(1, "LifeText");
    float waited = 0.0f;
    while (statusText(1, "LifeText") == life && waited < 3.0f) {
        driver.step();
        waited += 1.0f / 30.0f;
    }
    EXPECT_NEAR(waited, 0.6f + 1.0f / 30.0f, 0.05f);
}

TEST_F(SkirmishRulesTest, FallenVassalStaysHiddenAndTheRoundHealBringsHimBack) {
    player()->setSkill(116); // every member +20 life at each round start
    driver.seed(seedWhere([](Replay& r) {
        const bool enemiesOpen = r(2) == 1;
        skipSetUp(r, 1);
        r(5);
        // Of three members, 1 picks the second, whose panel is number 2.
        return enemiesOpen && r(3) == 1;
    }));
    start({kPlayer, kVassal1, kVassal2}, 1);
    // A blow of a level one robber takes at least 2, so a life of 1 is sure to end, and it stops
    // at 0.
    human(kVassal1)->setLife(1);
    ASSERT_TRUE(untilLifeChanges(2));
    EXPECT_EQ(human(kVassal1)->getLife(), 0);
    EXPECT_FALSE(statusShown(2));
    // Its blink (1.0 s) is over: the panel stays hidden.
    driver.run(1.2f);
    EXPECT_FALSE(statusShown(2));

    untilMessage("What will Wren do?");
    EXPECT_EQ(human(kVassal1)->getLife(), 20);
    EXPECT_TRUE(statusShown(2));
    EXPECT_EQ(statusText(2, "LifeText"), "20");
    EXPECT_EQ(statusText(1, "LifeText"), std::to_string(player()->getLife()));
}

TEST_F(SkirmishRulesTest, EffectFinishesOnTheEnemyItHitWhateverIsPickedMeanwhile) {
    driver.seed(seedWhere([](Replay& r) { return r(2) == 0; }));
    start({kPlayer}, 1);
    untilPrompt();
    ASSERT_TRUE(command("FightButton"));
    EXPECT_LT(battle()->getEnemies()[0].getLife(), 1);
    // A touch that has only begun picks the enemy.
    ASSERT_TRUE(driver.press("RPGBattle/Panel/TargetPanel/Panel3/Image/Panel"));
    // The new target is in force before the touch is released, while the effect on enemy 1 is
    // still running. The end of the effect must hide enemy 1 and not the enemy picked by then.
    EXPECT_EQ(battle()->getTargetNumber(), 3);
    EXPECT_EQ(selector(), 3);
    ASSERT_TRUE(driver.release("RPGBattle/Panel/TargetPanel/Panel3/Image/Panel"));
    untilMessage("The robbers attack!");
    EXPECT_FALSE(enemyShown(1));
    EXPECT_TRUE(enemyShown(3));
}

TEST_F(SkirmishRulesTest, CastleOfNoRecordGivesAnEmptyTitle) {
    player()->setCastleID(99);
    start({kPlayer}, 1);
    EXPECT_EQ(driver.text("RPGBattle/Panel/TitleText"), "");
}

// A copy of the skirmish layout whose message list is short: "Robber %s,,What will %s do?|Choose.,The robbers
// attack!,".
class ShortMessagesTest : public SkirmishStage {
protected:
    std::string battleLayout() override {
        return std::string(QEL_TESTS_DIR) + "/skirmish/fixtures/ShortBattle.csb";
    }
};

TEST_F(ShortMessagesTest, MissingMessagesAreEmpty) {
    // Commas separate the messages and a bar becomes a line break. The empty second entry is kept,
    // while the trailing comma adds no fifth one.
    EXPECT_EQ(
        battle()->getMessageTexts(),
        (std::vector<std::string>{"Robber %s", "", "What will %s do?\nChoose.", "The robbers attack!"}));
    driver.seed(seedWhere([](Replay& r) {
        const bool opens = r(2) == 0;
        skipSetUp(r, 1);
        return opens && r(100) <= 50;
    }));
    start({kPlayer}, 1);
    EXPECT_EQ(message(), "");
    untilPrompt();
    EXPECT_EQ(message(), "What will Wren do?\nChoose.");
    ASSERT_TRUE(command("AwayButton"));
    EXPECT_EQ(message(), "");
    // Long enough for the wait after the command to run out; the header is visible again once the
    // battle has closed.
    driver.run(2.5f);
    EXPECT_TRUE(driver.isShown("Main/Header"));
}

} // namespace
} // namespace Holvaren::Qel::Test
