/*
 * Checks the arithmetic of HumanCombat against exact numbers: plain damage, the factor between two
 * kinds, skill effects, and the strike, assault, trap and talk that change the officers. A fixture
 * builds a new DatabasePipe with three skills before each test, and the officers are local values
 * made by one helper. getDamage only computes, while the execute calls also change soldiers or
 * life, so the order of calls on the same officer matters. Where chance decides, a test seeds the
 * generator, draws the outcome itself, then seeds again so that the code meets the same numbers.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "model/DatabasePipe.h"
#include "model/human/Human.h"
#include "model/human/HumanCombat.h"
#include "model/skill/Skill.h"
#include "model/skill/SkillDatabase.h"
#include "util/Utility.h"

namespace Human = Holvaren::Qel::Human;
namespace Skill = Holvaren::Qel::Skill;
using Holvaren::Qel::DatabasePipe;
using Holvaren::Util::Utility;
using Human::HumanCombat;

namespace {

// Power and level are narrowed to a byte, so they must stay within 0 to 255. The 500 life covers
// the 100 an assault costs and leaves a rest to check.
Human::Human fighter(int power, int level, int kind, int soldiers) {
    Human::Human h;
    h.setPower(static_cast<uint8_t>(power));
    h.setEquipmentLevel(static_cast<uint8_t>(level));
    h.setEquipment(static_cast<Human::Equip>(kind));
    h.setMilitaryPower(soldiers);
    h.setLife(500);
    return h;
}

class HumanCombatTest : public ::testing::Test {
protected:
    void SetUp() override {
        pipe = new DatabasePipe();
        // A failed ASSERT here makes GoogleTest skip the test body, so no case runs on a pipe that
        // did not start.
        ASSERT_TRUE(pipe->init());
        addSkill(1, Skill::WAR_ATTACK_UP, 20);
        addSkill(2, Skill::WAR_DEFENSE_UP, 50);
        addSkill(3, Skill::HP_COST_DOWN, 90);
    }
    void TearDown() override { pipe->release(); }

    // The value is a percentage: 20 lifts an attack of 90 to 108, and 50 lifts a defence of 90 to
    // 135. The ids given in SetUp are the ones the tests pass to setSkill.
    void addSkill(int id, Skill::SkillTarget target, int value) {
        auto* skill = new Skill::Skill();
        skill->setID(id);
        skill->setSkillTarget(target);
        skill->setValue(value);
        pipe->getSkillDatabase()->add(skill);
    }

    DatabasePipe* pipe = nullptr;
};

TEST_F(HumanCombatTest, DamageFromStrengthMatchupAndArmySizes) {
    struct Case {
        const char* what;
        Human::Human attacker;
        Human::Human defender;
        int damage;
    };
    // Most rows pit kind 1 against kind 1, whose factor is 1.0, so only strength and army size
    // show. In the row with one empty side the precision matters: 1.8f lies just under 1.8, and
    // the product reaches 81 only when it is rounded to a float before truncation.
    const Case cases[] = {
        {"even fight", fighter(50, 10, 1, 1000), fighter(50, 10, 1, 1000), 45},
        {"weak attacker still deals the floor of 30", fighter(10, 1, 1, 1000), fighter(100, 100, 1, 1000),
         30},
        {"ratio 2.0 is cut to 1.8, kind 0 strikes at 1.5", fighter(50, 10, 0, 2000), fighter(50, 10, 3, 1000),
         121},
        {"the smaller army suffers the same ratio", fighter(50, 10, 1, 1000), fighter(50, 10, 1, 1500), 67},
        {"one side without soldiers: 45 x 1.8 in single precision", fighter(50, 10, 1, 0),
         fighter(50, 10, 1, 700), 81},
        {"both sides without soldiers", fighter(50, 10, 1, 0), fighter(50, 10, 1, 0), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HumanCombat::getDamage(pipe, &c.attacker, &c.defender), c.damage) << c.what;
    }
    Human::Human h = fighter(50, 10, 1, 10);
    EXPECT_EQ(HumanCombat::getDamage(pipe, nullptr, &h), 0);
    EXPECT_EQ(HumanCombat::getDamage(pipe, &h, nullptr), 0);
}

// Rows are the attacker's kind and columns the defender's. The table is not symmetric: 1 against 2
// gives 1.3 but 2 against 1 gives 1.1, so swapped arguments would fail here.
TEST_F(HumanCombatTest, MatchupTable) {
    const float table[4][4] = {{1.5f, 1.5f, 1.5f, 1.5f},
                               {1.0f, 1.0f, 1.3f, 1.0f},
                               {1.1f, 1.1f, 1.1f, 1.5f},
                               {1.1f, 1.3f, 1.1f, 1.1f}};
    for (int a = 0; a < 4; ++a) {
        for (int d = 0; d < 4; ++d) {
            EXPECT_EQ(HumanCombat::getStrongRate(static_cast<Human::Equip>(a), static_cast<Human::Equip>(d)),
                      table[a][d])
                << a << " against " << d;
        }
    }
    // An attacker kind outside the table falls back to the neutral 1.0, whereas kind 0 keeps its
    // 1.5 even against an unknown defender kind.
    EXPECT_EQ(HumanCombat::getStrongRate(static_cast<Human::Equip>(4), Human::EQUIP_0), 1.0f);
    EXPECT_EQ(HumanCombat::getStrongRate(static_cast<Human::Equip>(-1), Human::EQUIP_0), 1.0f);
    EXPECT_EQ(HumanCombat::getStrongRate(Human::EQUIP_0, static_cast<Human::Equip>(250)), 1.5f);
}

// The same two officers serve throughout, so each result depends on the skills left by the lines
// above it.
TEST_F(HumanCombatTest, SkillsStrengthenOnlyTheirOwnSide) {
    Human::Human attacker = fighter(50, 10, 1, 1000);
    Human::Human defender = fighter(50, 10, 1, 1000);
    attacker.setSkill(1); // attack 90 x 1.2 = 108: (54 - 30) x 3 = 72
    EXPECT_EQ(HumanCombat::getDamage(pipe, &attacker, &defender), 72);
    attacker.setSkill(2); // a defence skill does not help the attacker
    EXPECT_EQ(HumanCombat::getDamage(pipe, &attacker, &defender), 45);
    // Clears the attacker's skill so that the next result shows the defender's skill alone.
    attacker.setSkill(0);
    defender.setSkill(2); // defence 90 x 1.5 = 135: base 0 becomes 30
    EXPECT_EQ(HumanCombat::getDamage(pipe, &attacker, &defender), 30);
    defender.setSkill(1); // an attack skill does not help the defender
    EXPECT_EQ(HumanCombat::getDamage(pipe, &attacker, &defender), 45);
    attacker.setSkill(1);
    defender.setSkill(99); // an id without a skill counts as none
    // With the pipe, the attacker's skill 1 would raise the damage to 72, so 45 shows that a null
    // pipe switches skills off.
    EXPECT_EQ(HumanCombat::getDamage(nullptr, &attacker, &defender), 45) << "no registry, no skills";
}

// The return value is the computed damage, not the soldiers really lost; only the defender's stock
// stops at 0.
TEST_F(HumanCombatTest, PlainStrikeNeverLeavesNegativeSoldiers) {
    Human::Human attacker = fighter(50, 10, 1, 1000);
    Human::Human defender = fighter(50, 10, 1, 1000);
    EXPECT_EQ(HumanCombat::executeDamage(pipe, &attacker, &defender), 45);
    EXPECT_EQ(defender.getMilitaryPower(), 955);
    EXPECT_EQ(attacker.getMilitaryPower(), 1000);

    // 1000 against 20 is a ratio of 50, cut to 1.8, so 45 becomes 81, far more than the 20
    // soldiers present.
    Human::Human few = fighter(50, 10, 1, 20);
    EXPECT_EQ(HumanCombat::executeDamage(pipe, &attacker, &few), 81);
    EXPECT_EQ(few.getMilitaryPower(), 0);
}

// An assault deals a flat 100 plus the plain damage x 1.15 with the fraction dropped: 100 + 115 =
// 215, and 100 + 34 = 134 further down. It costs the attacker 100 life, stopping at 0.
TEST_F(HumanCombatTest, AssaultIsSinglePrecisionAndCostsLife) {
    // attack 140, defence 110 and a ratio just above 1 give a plain damage of exactly 100.
    Human::Human attacker = fighter(100, 10, 1, 1001);
    Human::Human defender = fighter(90, 5, 1, 1000);
    ASSERT_EQ(HumanCombat::getDamage(pipe, &attacker, &defender), 100);
    // In double precision 100 x 1.15 falls just below 115 and would truncate to 114.
    EXPECT_EQ(HumanCombat::executeAssult(pipe, &attacker, &defender), 215) << "100 x 1.15f is 115, not 114";
    EXPECT_EQ(defender.getMilitaryPower(), 785);
    EXPECT_EQ(attacker.getLife(), 400);

    Human::Human weak = fighter(10, 1, 1, 1000);
    Human::Human strong = fighter(100, 100, 1, 100);
    // Equal armies keep the ratio at 1. With the 100 soldiers from the line above it would be cut
    // to 1.8 and lift the damage over the floor of 30.
    strong.setMilitaryPower(1000);
    weak.setLife(60);
    EXPECT_EQ(HumanCombat::executeAssult(pipe, &weak, &strong), 134) << "30 x 1.15f = 34.5 truncates to 34";
    EXPECT_EQ(weak.getLife(), 0) << "the assault may spend the attacker's life";
}

// The base is intellect x 5 = 200, and a draw at or below the luck raises it by 1.3 to 260.
TEST_F(HumanCombatTest, TrapHitsTheTargetAndOneOtherDrawnAtRandom) {
    for (long seed = 1; seed <= 30; ++seed) {
        for (int luck : {0, 50, 100}) {
            Human::Human attacker = fighter(10, 1, 1, 500);
            attacker.setIntellect(40);
            attacker.setLuck(static_cast<uint8_t>(luck));
            Human::Human target = fighter(10, 1, 1, 1000);
            Human::Human a = fighter(10, 1, 1, 1000);
            Human::Human b = fighter(10, 1, 1, 100);
            std::vector<Human::Human*> side = {&a, &target, &b};

            // This rehearsal must draw in the same order as executeTrap: first the luck, then the
            // second victim. Swapping the two draws would predict other results.
            srand48(seed);
            const int draw = Utility::random(100);
            const int expected = draw <= luck ? 260 : 200;
            // The index counts the others only, without the target: 0 is a and 1 is b, although b
            // stands third in the list.
            const int struck = Utility::random(2);
            srand48(seed);
            EXPECT_EQ(HumanCombat::executeTrap(pipe, &attacker, &target, &side), expected);
            EXPECT_EQ(target.getMilitaryPower(), 1000 - expected);
            EXPECT_EQ(a.getMilitaryPower(), struck == 0 ? 1000 - expected : 1000);
            EXPECT_EQ(b.getMilitaryPower(), struck == 1 ? 0 : 100) << "never below 0";
            EXPECT_EQ(attacker.getMilitaryPower(), 500);
        }
    }
}

TEST_F(HumanCombatTest, TrapWithOneOtherOfficerHitsNobodyElseAndDrawsOnce) {
    Human::Human attacker = fighter(10, 1, 1, 500);
    attacker.setIntellect(40);
    attacker.setLuck(100);
    Human::Human target = fighter(10, 1, 1, 1000);
    Human::Human other = fighter(10, 1, 1, 1000);
    std::vector<Human::Human*> side = {&target, &other};
    srand48(5);
    // Uses up the number that the luck draw will take, so next holds the seed's second number. A
    // draw for a second victim would shift the sequence and fail the last check.
    lrand48();
    const long next = lrand48();
    srand48(5);
    EXPECT_EQ(HumanCombat::executeTrap(pipe, &attacker, &target, &side), 260);
    EXPECT_EQ(other.getMilitaryPower(), 1000);
    EXPECT_EQ(lrand48(), next) << "only the luck draw was taken";
}

// The gain is diplomacy x 3 = 300, or 390 with luck. The attacker receives it in full although the
// target has only 100 to lose, and 9950 + 300 = 10250 passes the 10000 at which addMilitaryPower
// stops.
TEST_F(HumanCombatTest, TalkWinsSoldiersBeyondTheUsualCap) {
    for (long seed = 1; seed <= 20; ++seed) {
        Human::Human attacker = fighter(10, 1, 1, 9950);
        attacker.setDiplomacy(100);
        attacker.setLuck(30);
        Human::Human target = fighter(10, 1, 1, 100);
        srand48(seed);
        const int expected = Utility::random(100) <= 30 ? 390 : 300;
        srand48(seed);
        EXPECT_EQ(HumanCombat::executeTalk(pipe, &attacker, &target), expected);
        EXPECT_EQ(attacker.getMilitaryPower(), 9950 + expected);
        EXPECT_EQ(target.getMilitaryPower(), 0);
    }
}

} // namespace
