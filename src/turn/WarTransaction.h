#pragma once

#include <vector>

namespace Holvaren::Qel {
class DatabasePipe;
class PlayerAttribute;
namespace Castle {
class Castle;
}
namespace Human {
class Human;
}
namespace War {
class War;
}
} // namespace Holvaren::Qel

namespace Holvaren::Qel::Turn {

class OfficerIdTable;

// Fights one monthly round of every war in progress, settles the wars that ended in it and tells the player
// about those of his nation. Keeps nothing between calls; the model is found through the running main screen.
class WarTransaction {
public:
    // A war whose turn count reaches this at the end of a round ends without capture.
    static constexpr int WAR_ROUND_LIMIT = 10;

    void execute();
    void executeAttackerTurn(Castle::Castle* castle, War::War* war, std::vector<Human::Human*>* attackers,
                             std::vector<Human::Human*>* defenders);
    void executeDefenderTurn(Castle::Castle* castle, War::War* war, std::vector<Human::Human*>* attackers,
                             std::vector<Human::Human*>* defenders);
    void executeAttack(War::War* war, Human::Human* actor, Human::Human* target,
                       std::vector<Human::Human*>* targetSide);
    void addExp(Human::Human* human);
    // Kept for completeness; nothing calls it.
    void executeEndBattle() {}

private:
    // The castle passes to the attackers; a defender left without castles is shown falling and broken up.
    void settleTaken(DatabasePipe* pipe, Castle::Castle* castle, War::War* war, OfficerIdTable& officersByID);
};

} // namespace Holvaren::Qel::Turn
