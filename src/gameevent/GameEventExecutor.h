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
    int executeEvent(GameEvent* event, const EVENT_RESULT_ACTION& action);

private:
    int commandHp(const EVENT_RESULT_ACTION& action);
    int commandPower(const EVENT_RESULT_ACTION& action);
    int commandDiplomacy(const EVENT_RESULT_ACTION& action);
    int commandIntellect(const EVENT_RESULT_ACTION& action);
    int commandEconomy(const EVENT_RESULT_ACTION& action);
    int commandLuck(const EVENT_RESULT_ACTION& action);
    int commandMoney(const EVENT_RESULT_ACTION& action);
    int commandGoodAndEvil(const EVENT_RESULT_ACTION& action);
    int commandJobExp(const EVENT_RESULT_ACTION& action);
    int commandGrantPost(const EVENT_RESULT_ACTION& action);
    int commandAppointment(const EVENT_RESULT_ACTION& action);
    int commandDismissal(const EVENT_RESULT_ACTION& action);
    int commandHumanRelation(const EVENT_RESULT_ACTION& action);
    int commandJoinVassal(const EVENT_RESULT_ACTION& action);
    int commandRebellion(const EVENT_RESULT_ACTION& action);
    int commandGrantItem(const EVENT_RESULT_ACTION& action);
    int commandGrantCustomItem(const EVENT_RESULT_ACTION& action);
    int commandEndMission(const EVENT_RESULT_ACTION& action);
    int commandHitoryLog(const EVENT_RESULT_ACTION& action);
    int commandDeath(const EVENT_RESULT_ACTION& action);
    int commandRounin(const EVENT_RESULT_ACTION& action);
    int commandSoldier(const EVENT_RESULT_ACTION& action);
    int commandMove(const EVENT_RESULT_ACTION& action);
    int commandMoveRandomOtherNation(const EVENT_RESULT_ACTION& action);
    int commandMoveRandomSelfNation(const EVENT_RESULT_ACTION& action);

    // The officers of the action's range, built before anyone changes. TARGET means the second officer for
    // "HP" (targetAsSecond) and the officer targetID for the others.
    std::vector<Human::Human*> rangeHumans(const EVENT_RESULT_ACTION& action, bool targetAsSecond) const;
    // The one officer of a SELF or TARGET range, null when he is missing.
    Human::Human* singleOfRange(const EVENT_RESULT_ACTION& action, bool targetAsSecond) const;
    // Runs each on every officer of the range, as rangeHumans lists them; a range of one (SELF, TARGET) is
    // served without building the list.
    template <class Each>
    void forEachInRange(const EVENT_RESULT_ACTION& action, bool targetAsSecond, Each each) const;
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
