/*
 * Works out what a strike costs in soldiers and writes the result into the officers. getDamage is
 * the pure calculation behind the plain strike and the assault; the trap and the talk take their
 * amount from one of the attacker's abilities and a luck draw instead. All four strikes remove
 * soldiers through loseSoldiers, which stops at 0, yet they return the full amount even when the
 * target had fewer.
 */
#include "model/human/HumanCombat.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "model/DatabasePipe.h"
#include "model/RecordList.h"
#include "model/human/Human.h"
#include "model/skill/Skill.h"
#include "model/skill/SkillDatabase.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Human {

namespace {

// Truncates toward zero; NaN gives 0 and values beyond the int range saturate.
int truncateToInt(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // A float cannot hold 2147483647, so the bounds are the powers of two themselves; casting a
    // value outside the int range would be undefined.
    if (value >= 2147483648.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0f) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int>(value);
}

// The skill's value when the officer carries a skill of that target, else nothing.
bool skillBonus(const DatabasePipe* pipe, const Human& human, Skill::SkillTarget target, float* percent) {
    if (pipe == nullptr || pipe->getSkillDatabase() == nullptr) {
        return false;
    }
    const Skill::Skill* skill = pipe->getSkillDatabase()->getSkillByID(human.getSkill());
    if (skill == nullptr || skill->getSkillTarget() != target) {
        return false;
    }
    *percent = static_cast<float>(skill->getValue());
    return true;
}

// The difference is taken in 64 bits, where no pair of ints can overflow.
void loseSoldiers(Human* human, int damage) {
    const int64_t left = static_cast<int64_t>(human->getMilitaryPower()) - damage;
    human->setMilitaryPower(left < 0 ? 0 : saturateInt32(left));
}

} // namespace

// Attack 100 against defence 90 gives (50 - 30) x 3 = 60. A matchup rate of 1.3 makes that 78, and
// 1000 soldiers against 2000 reach the ratio cap of 1.8, so 140.4 is cut to 140.
int HumanCombat::getDamage(const DatabasePipe* pipe, const Human* attacker, const Human* defender) {
    if (attacker == nullptr || defender == nullptr) {
        return 0;
    }
    float attack =
        static_cast<float>(attacker->getPower()) + static_cast<float>(attacker->getEquipmentLevel()) * 4.0f;
    float defence =
        static_cast<float>(defender->getPower()) + static_cast<float>(defender->getEquipmentLevel()) * 4.0f;
    // One variable serves both lookups: skillBonus writes it only when it returns true, and it is
    // read only then.
    float percent = 0.0f;
    if (skillBonus(pipe, *attacker, Skill::WAR_ATTACK_UP, &percent)) {
        attack = attack * (percent / 100.0f + 1.0f);
    }
    if (skillBonus(pipe, *defender, Skill::WAR_DEFENSE_UP, &percent)) {
        defence = defence * (percent / 100.0f + 1.0f);
    }
    float base = (attack / 2.0f - defence / 3.0f) * 3.0f;
    // The floor comes before the matchup rate and the ratio, so both can still raise it.
    if (base < 30.0f) {
        base = 30.0f;
    }
    base = base * getStrongRate(attacker->getEquipment(), defender->getEquipment());

    const float ours = static_cast<float>(attacker->getMilitaryPower());
    const float theirs = static_cast<float>(defender->getMilitaryPower());
    // Two empty sides would divide 0 by 0 and give NaN. A single empty side ends in a division by
    // zero whose infinity the cap below turns into 1.8.
    if (ours == 0.0f && theirs == 0.0f) {
        return 0;
    }
    float ratio = ours / theirs;
    if (ratio < 1.0f) {
        ratio = theirs / ours;
    }
    if (ratio > 1.8f) {
        ratio = 1.8f;
    }
    return truncateToInt(base * ratio);
}

// Kinds 1, 2 and 3 form a ring: 1 has its better rate against 2, 2 against 3, and 3 against 1.
// Kind 0 gets 1.5 whatever it meets, and no rate is below 1.
float HumanCombat::getStrongRate(Equip attacker, Equip defender) {
    switch (attacker) {
    case EQUIP_0:
        return 1.5f;
    case EQUIP_1:
        return defender == EQUIP_2 ? 1.3f : 1.0f;
    case EQUIP_2:
        return defender == EQUIP_3 ? 1.5f : 1.1f;
    case EQUIP_3:
        return defender == EQUIP_1 ? 1.3f : 1.1f;
    default:
        return 1.0f;
    }
}

int HumanCombat::executeDamage(const DatabasePipe* pipe, Human* attacker, Human* defender) {
    if (attacker == nullptr || defender == nullptr) {
        return 0;
    }
    const int damage = getDamage(pipe, attacker, defender);
    loseSoldiers(defender, damage);
    return damage;
}

int HumanCombat::executeAssult(const DatabasePipe* pipe, Human* attacker, Human* defender) {
    if (attacker == nullptr || defender == nullptr) {
        return 0;
    }
    const float plain = static_cast<float>(getDamage(pipe, attacker, defender));
    // A plain damage of 130 becomes 149.5, is cut to 149 and ends as 249. The 100 is added in 64
    // bits because the truncated value may already be the largest int.
    const int damage = saturateInt32(static_cast<int64_t>(truncateToInt(plain * 1.15f)) + 100);
    loseSoldiers(defender, damage);
    attacker->addLife(-100, false);
    return damage;
}

int HumanCombat::executeTrap(const DatabasePipe* /*pipe*/, Human* attacker, Human* target,
                             const std::vector<Human*>* side) {
    if (attacker == nullptr || target == nullptr) {
        return 0;
    }
    int damage = 5 * attacker->getIntellect();
    if (Util::Utility::random(100) <= attacker->getLuck()) {
        damage += 60;
    }
    std::vector<Human*> others;
    if (side != nullptr) {
        for (Human* human : *side) {
            if (human != nullptr && human != target) {
                others.push_back(human);
            }
        }
    }
    loseSoldiers(target, damage);
    // The drawn number is used as an index, so it must lie below the size. The second officer
    // loses the full damage too, but the returned value counts it once.
    if (others.size() > 1) {
        Human* struck = others[static_cast<size_t>(Util::Utility::random(static_cast<int>(others.size())))];
        loseSoldiers(struck, damage);
    }
    return damage;
}

int HumanCombat::executeTalk(const DatabasePipe* /*pipe*/, Human* attacker, Human* target) {
    if (attacker == nullptr || target == nullptr) {
        return 0;
    }
    int amount = 3 * attacker->getDiplomacy();
    if (Util::Utility::random(100) <= attacker->getLuck()) {
        amount += 90;
    }
    loseSoldiers(target, amount);
    // The gain is not tied to what the target had: an amount of 240 against 100 soldiers leaves
    // the target 0 and still adds 240 here.
    attacker->setMilitaryPower(saturateInt32(static_cast<int64_t>(attacker->getMilitaryPower()) + amount));
    return amount;
}

} // namespace Holvaren::Qel::Human
