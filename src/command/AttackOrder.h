#pragma once

#include <vector>

#include "command/Command.h"

namespace Holvaren::Qel::Command {

// Opens a war on an enemy castle with up to four of the nation's officers from the castles next to it
// (event 50011). The computer ruler attacks the nation's recorded targets, or else any neighbour he is
// strong enough for.
class AttackOrder : public Command {
public:
    static AttackOrder* create();

    bool init() override;
    void executeAI() override;
    // The castle dialog with the neighbours not under siege and not allied.
    void phaseFirst() override;
    // The reserve dialog with the officers who can join.
    void phaseSecond() override;
    void phaseExecute() override;
    GameEvent::GameEvent* getCommandEvent() override;

    // Clears the list, then the active officers not at war at the nation's castles next to the target, by
    // road order.
    void createCanJoinContainer(std::vector<Human::Human*>* list);
    // Registers the war on the castle: empty places are passed over and the source castle is that of the
    // first officer present. Nothing without an officer or for an unknown castle.
    void beginWar(int castleID, const std::vector<Human::Human*>* attackers);

    Castle::Castle* getTargetCastle() const { return mTargetCastle; }
    void setTargetCastle(Castle::Castle* castle) { mTargetCastle = castle; }
    std::vector<Human::Human*>* getAttackHumans() { return &mAttackHumans; }

private:
    Castle::Castle* mTargetCastle = nullptr;
    std::vector<Human::Human*> mAttackHumans;
    std::vector<Castle::Castle*> mCastles;
    std::vector<Human::Human*> mCandidates;
};

} // namespace Holvaren::Qel::Command
