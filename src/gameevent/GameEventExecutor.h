#pragma once

#include <vector>

#include "gameevent/GameEventTypes.h"
#include "model/ModelForward.h"

namespace Holvaren::Qel::GameEvent {

class GameEvent;

// Applies result actions to the world for one execution of an event. Holds nothing it owns.
class GameEventExecutor {
public:
    GameEventExecutor() = default;

    void init(PlayerAttribute* attr, DatabasePipe* pipe, Human::Human* subject, Human::Human* target,
              EventResultSelectType select);
    // Applies one action (the flag effects, "BATTLE" and "START_MISSION" excepted, which do nothing here).
    // Returns the granted item's id, the chosen castle of a random move, otherwise 0.
    int executeEvent(GameEvent* event, EVENT_RESULT_ACTION action);

private:
    int commandHp(EVENT_RESULT_ACTION action);
    int commandPower(EVENT_RESULT_ACTION action);
    int commandDiplomacy(EVENT_RESULT_ACTION action);
    int commandIntellect(EVENT_RESULT_ACTION action);
    int commandEconomy(EVENT_RESULT_ACTION action);
    int commandLuck(EVENT_RESULT_ACTION action);
    int commandMoney(EVENT_RESULT_ACTION action);
    int commandGoodAndEvil(EVENT_RESULT_ACTION action);
    int commandJobExp(EVENT_RESULT_ACTION action);
    int commandGrantPost(EVENT_RESULT_ACTION action);
    int commandAppointment(EVENT_RESULT_ACTION action);
    int commandDismissal(EVENT_RESULT_ACTION action);
    int commandHumanRelation(EVENT_RESULT_ACTION action);
    int commandJoinVassal(EVENT_RESULT_ACTION action);
    int commandRebellion(EVENT_RESULT_ACTION action);
    int commandGrantItem(EVENT_RESULT_ACTION action);
    int commandGrantCustomItem(EVENT_RESULT_ACTION action);
    int commandEndMission(EVENT_RESULT_ACTION action);
    int commandHitoryLog(EVENT_RESULT_ACTION action);
    int commandDeath(EVENT_RESULT_ACTION action);
    int commandRounin(EVENT_RESULT_ACTION action);
    int commandSoldier(EVENT_RESULT_ACTION action);
    int commandMove(EVENT_RESULT_ACTION action);
    int commandMoveRandomOtherNation(EVENT_RESULT_ACTION action);
    int commandMoveRandomSelfNation(EVENT_RESULT_ACTION action);

    // The officers of the action's range, built before anyone changes. TARGET means the second officer for
    // "HP" (targetAsSecond) and the officer targetID for the others.
    std::vector<Human::Human*> rangeHumans(const EVENT_RESULT_ACTION& action, bool targetAsSecond) const;
    template <class Adder>
    int addToRange(const EVENT_RESULT_ACTION& action, Adder adder);
    // Moves the range's officers to the castle unless the officer the war test looks at is at war.
    void moveRange(const EVENT_RESULT_ACTION& action, int castleID);
    // False when the range leaves the war test without its officer or names nobody to move: such a move,
    // random or not, does nothing and gives 0.
    bool canMove(const EVENT_RESULT_ACTION& action) const;
    int moveToRandomCastleOf(const EVENT_RESULT_ACTION& action, int nationID);

    DatabasePipe* pipe = nullptr;
    PlayerAttribute* attr = nullptr;
    Human::Human* subjectHuman = nullptr;
    Human::Human* targetHuman = nullptr;
    EventResultSelectType selectType = EventResultSelectType::NORMAL;
    GameEvent* event = nullptr;
};

} // namespace Holvaren::Qel::GameEvent
