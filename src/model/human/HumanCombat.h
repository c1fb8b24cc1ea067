#pragma once

#include <vector>

#include "model/ModelForward.h"
#include "model/human/HumanTypes.h"

namespace Holvaren::Qel::Human {

class Human;

// The strikes of one siege exchange. Damage is counted in soldiers and computed in single precision; the
// target's soldiers are written with the setter and never fall below 0. A null registry means no skills; a
// null officer deals and takes nothing.
class HumanCombat {
public:
    HumanCombat() = delete;

    // Soldiers the attacker's troops kill; changes nothing.
    static int getDamage(const DatabasePipe* pipe, const Human* attacker, const Human* defender);
    // Matchup rate of the attacker's kind of troops against the defender's.
    static float getStrongRate(Equip attacker, Equip defender);

    // Plain strike; returns the damage.
    static int executeDamage(const DatabasePipe* pipe, Human* attacker, Human* defender);
    // int(damage x 1.15) + 100 soldiers, at the cost of 100 of the attacker's life (which may reach 0).
    static int executeAssult(const DatabasePipe* pipe, Human* attacker, Human* defender);
    // 5 x intellect (+60 on a lucky draw) to the target and, when the side holds more than one other officer,
    // to one of them drawn at random. A null side holds nobody else.
    static int executeTrap(const DatabasePipe* pipe, Human* attacker, Human* target,
                           const std::vector<Human*>* side);
    // Wins 3 x diplomacy (+90 on a lucky draw) soldiers from the target, uncapped.
    static int executeTalk(const DatabasePipe* pipe, Human* attacker, Human* target);
};

} // namespace Holvaren::Qel::Human
