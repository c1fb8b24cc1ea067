#include "command/AppointmentAndDismissal.h"

#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/human/Human.h"
#include "model/human/HumanUtil.h"
#include "shell/MainScene.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Command {

namespace {

constexpr int kAppointmentEventID = 50020;
constexpr int kDismissalEventID = 50021;

} // namespace

AppointmentAndDismissal* AppointmentAndDismissal::create(AppointmentAndDismissalType type) {
    auto* command = new AppointmentAndDismissal();
    if (command->init(type)) {
        command->autorelease();
        return command;
    }
    delete command;
    return nullptr;
}

bool AppointmentAndDismissal::init(AppointmentAndDismissalType type) {
    if (!Command::init()) {
        return false;
    }
    mType = type;
    mPhase = PHASE_FIRST;
    return true;
}

GameEvent::GameEvent* AppointmentAndDismissal::getCommandEvent() {
    return lookUpCommandEvent(mType == AppointmentAndDismissalType::DISMISSAL ? kDismissalEventID
                                                                              : kAppointmentEventID);
}

void AppointmentAndDismissal::createCandidates(std::vector<Human::Human*>* list) {
    list->clear();
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || mHuman == nullptr) {
        return;
    }
    const Castle::Castle* mastered = getMasterCastle();
    const int castleID = mastered != nullptr ? mastered->getCastleID() : mHuman->getCastleID();
    if (mType == AppointmentAndDismissalType::DISMISSAL) {
        Human::HumanUtil::createDismissalListFromCastleID(pipe, list, castleID, mHuman->getPost());
    } else {
        Human::HumanUtil::createRouninnListByCastleID(pipe, list, 0, castleID);
    }
}

int AppointmentAndDismissal::getError() {
    const int error = Command::getError();
    if (error != COMMAND_ERROR_NONE) {
        return error;
    }
    std::vector<Human::Human*> candidates;
    createCandidates(&candidates);
    return candidates.empty() ? COMMAND_ERROR_NOBODY_TO_APPOINT : COMMAND_ERROR_NONE;
}

void AppointmentAndDismissal::executeAI() {
    std::vector<Human::Human*> candidates;
    createCandidates(&candidates);
    PlayerAttribute* attr = runningPlayerAttr();
    if (mType == AppointmentAndDismissalType::APPOINTMENT && attr != nullptr) {
        Human::HumanUtil::removeHumanFromList(&candidates, attr->getSelfHuman());
    }
    if (candidates.empty()) {
        return;
    }
    mChosenHuman = candidates.front();
    commitCommand(getCommandEvent(), mHuman, mChosenHuman);
}

void AppointmentAndDismissal::phaseFirst() {
    abandon();
}

void AppointmentAndDismissal::phaseExecute() {
    abandon();
}

} // namespace Holvaren::Qel::Command
