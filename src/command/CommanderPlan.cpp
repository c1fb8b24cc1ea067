/*
 * Makes a plan whose whole effect is the result group of one of two events, chosen by the plan
 * type. The computer commits in one call. The player's command uses its first frame only to move
 * on, opens the event dialog in the second, and commits when that dialog closes.
 */
#include "command/CommanderPlan.h"

#include "model/PlayerAttribute.h"

namespace Holvaren::Qel::Command {

namespace {

constexpr int kPolicyEventID = 50018;
constexpr int kDefenseEventID = 50019;

} // namespace

CommanderPlan* CommanderPlan::create(CommanderPlanType type) {
    auto* command = new CommanderPlan();
    if (command->init(type)) {
        command->autorelease();
        return command;
    }
    delete command;
    return nullptr;
}

bool CommanderPlan::init(CommanderPlanType type) {
    if (!Command::init()) {
        return false;
    }
    mPhase = PHASE_FIRST;
    mPlanType = type;
    // Comes after mPlanType is set: the lookup prepares the event, and an earlier call would
    // prepare the one for the default POLICY.
    getCommandEvent();
    return true;
}

GameEvent::GameEvent* CommanderPlan::getCommandEvent() {
    return lookUpCommandEvent(mPlanType == CommanderPlanType::DEFENSE ? kDefenseEventID : kPolicyEventID);
}

void CommanderPlan::executeAI() {
    commitCommand(getCommandEvent(), mHuman, nullptr);
}

void CommanderPlan::phaseFirst() {
    mPhase = PHASE_SECOND;
}

void CommanderPlan::phaseSecond() {
    mPhase = PHASE_EXECUTE;
    GameEvent::GameEvent* event = getCommandEvent();
    openEventDialog(event, [this, event] {
        PlayerAttribute* attr = runningPlayerAttr();
        // Finds the player's officer again at closing; without one, the officer set before stays.
        Human::Human* player = attr != nullptr ? attr->getSelfHuman() : nullptr;
        if (player != nullptr) {
            mHuman = player;
        }
        finishCommand(event, nullptr);
    });
}

} // namespace Holvaren::Qel::Command
