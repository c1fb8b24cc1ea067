/*
 * Hires or dismisses an officer at the acting officer's castle, with the type given at creation
 * selecting the event, the candidate list and the error check. The player's path runs from the
 * pick list in phaseFirst to the event dialog in phaseExecute, and the commit comes when that
 * dialog closes. The computer's path takes the first candidate and commits directly. Both build
 * their list through createCandidates and hand mChosenHuman to commitCommand.
 */
#include "command/AppointmentAndDismissal.h"

#include "dialog/SelectHumanDialog.h"
#include "gameevent/EventOptionParams.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/human/Human.h"
#include "model/human/HumanUtil.h"
#include "shell/MainScene.h"
#include "stage/scene/Watch.h"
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
    // Must be set before any other method is used, since the event and the candidates depend on
    // it; until then the field reads APPOINTMENT.
    mType = type;
    mPhase = PHASE_FIRST;
    return true;
}

GameEvent::GameEvent* AppointmentAndDismissal::getCommandEvent() {
    return lookUpCommandEvent(mType == AppointmentAndDismissalType::DISMISSAL ? kDismissalEventID
                                                                              : kAppointmentEventID);
}

// Reads mHuman without a check when he is master of no castle, so callers test it for null first.
int AppointmentAndDismissal::candidatesCastleID() {
    const Castle::Castle* mastered = getMasterCastle();
    return mastered != nullptr ? mastered->getCastleID() : mHuman->getCastleID();
}

void AppointmentAndDismissal::createCandidates(std::vector<Human::Human*>* list) {
    list->clear();
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || mHuman == nullptr) {
        return;
    }
    const int castleID = candidatesCastleID();
    if (mType == AppointmentAndDismissalType::DISMISSAL) {
        // The acting officer's own post is passed along as the bound for who may be dismissed.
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
    bool anyone = false;
    if (mType == AppointmentAndDismissalType::DISMISSAL) {
        std::vector<Human::Human*> candidates;
        createCandidates(&candidates);
        anyone = !candidates.empty();
    } else {
        DatabasePipe* pipe = runningPipe();
        // Hiring needs just a yes or no here, so no list is built. The null tests come first in
        // the chain because candidatesCastleID relies on mHuman.
        anyone = pipe != nullptr && mHuman != nullptr &&
                 Human::HumanUtil::hasRouninnAtCastle(pipe, candidatesCastleID());
    }
    return anyone ? COMMAND_ERROR_NONE : COMMAND_ERROR_NOBODY_TO_APPOINT;
}

void AppointmentAndDismissal::executeAI() {
    std::vector<Human::Human*> candidates;
    createCandidates(&candidates);
    PlayerAttribute* attr = runningPlayerAttr();
    // Filtering happens here for appointments alone; the dismissal list is used as built.
    if (mType == AppointmentAndDismissalType::APPOINTMENT && attr != nullptr) {
        Human::HumanUtil::removeHumanFromList(&candidates, runningPlayer(runningPipe(), attr));
    }
    // Tested after the removal: a list that held just the player's officer is empty by now, and
    // the command returns without committing.
    if (candidates.empty()) {
        return;
    }
    mChosenHuman = candidates.front();
    commitCommand(getCommandEvent(), mHuman, mChosenHuman);
}

void AppointmentAndDismissal::phaseFirst() {
    Scene::MainScene* screen = Util::Utility::runningMainScene();
    Dialog::SelectHumanDialog* dialog = screen != nullptr ? screen->getSelectHumanDialog() : nullptr;
    if (mHuman == nullptr || dialog == nullptr) {
        // Without an officer or a dialog no answer could ever arrive, so the command is given up
        // instead of waiting.
        abandon();
        return;
    }
    createCandidates(&mCandidates);
    // The dialog receives the address of the member list, which outlives this call as a local one
    // would not.
    dialog->initDialog(&mCandidates);
    // The callback reaches the command through a watch, so an answer that comes after its end
    // changes nothing.
    stage::Watch<AppointmentAndDismissal> self(this);
    dialog->setCallback([self](Human::Human* human) {
        if (AppointmentAndDismissal* command = self.get()) {
            command->mChosenHuman = human;
            command->mPhase = PHASE_EXECUTE;
        }
    });
    dialog->setVisible(true);
    mPhase = PHASE_SECOND;
}

void AppointmentAndDismissal::phaseExecute() {
    mPhase = PHASE_SECOND;
    GameEvent::GameEvent* event = getCommandEvent();
    GameEvent::EventOptionParams params;
    params.humans.push_back(mChosenHuman);
    // The params are moved into the dialog and must not be read afterwards. The callback keeps the
    // event that was shown, so the same one is committed.
    openEventDialog(event, std::move(params), [this, event] {
        commitCommand(event, mHuman, mChosenHuman);
        if (Scene::MainScene* screen = Util::Utility::runningMainScene()) {
            screen->updateHeader();
            screen->updateMap();
        }
        // Comes last, after the commit and the screen updates, because the command may not outlive
        // it.
        endCommand();
    });
}

} // namespace Holvaren::Qel::Command
