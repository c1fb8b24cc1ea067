/*
 * Sets the government policy of the nation's castles. The computer rule gives border castles one
 * fixed policy and now and then draws another for the castles inside, then commits. For the
 * player, phaseFirst opens the government dialog on the nation's castles, its callback writes the
 * chosen policies and moves to PHASE_EXECUTE, and phaseExecute shows the event and finishes the
 * command.
 */
#include "command/BuildAdvise.h"

#include <map>
#include <vector>

#include "dialog/CastleGovernmentDialog.h"
#include "model/DatabasePipe.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/castle/CastleUtil.h"
#include "model/human/Human.h"
#include "shell/MainScene.h"
#include "stage/scene/Watch.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Command {

namespace {

constexpr int kEventID = 50015;

} // namespace

BuildAdvise* BuildAdvise::create() {
    auto* command = new BuildAdvise();
    if (command->init()) {
        command->autorelease();
        return command;
    }
    delete command;
    return nullptr;
}

bool BuildAdvise::init() {
    if (!Command::init()) {
        return false;
    }
    mPhase = PHASE_FIRST;
    return true;
}

GameEvent::GameEvent* BuildAdvise::getCommandEvent() {
    return lookUpCommandEvent(kEventID);
}

void BuildAdvise::executeAI() {
    DatabasePipe* pipe = runningPipe();
    if (pipe != nullptr && mHuman != nullptr) {
        std::vector<Castle::Castle*> all;
        pipe->getCastleDatabase()->createCastlesByNationID(&all, mHuman->getMasterID());
        std::vector<Castle::Castle*> border;
        Castle::CastleUtil::createListOutlineSelfArea(pipe, &border, mHuman->getMasterID());
        // Border castles are set anew on each run, whatever policy they had before.
        for (Castle::Castle* castle : border) {
            castle->setCommand1(Castle::GOVERNMENT_POLICY1);
        }
        for (Castle::Castle* castle : all) {
            // indexOf gives -1 as an unsigned number for a castle not found, so any other value
            // means a border castle, which keeps the policy just set.
            if (Util::Utility::indexOf(border, castle) != static_cast<unsigned int>(-1)) {
                continue;
            }
            // Only a draw of 0 changes an inner castle, and a second draw then picks between the
            // two policies; on any other draw the castle keeps what it has.
            if (Util::Utility::random(5) == 0) {
                castle->setCommand1(Util::Utility::random(2) == 0 ? Castle::GOVERNMENT_POLICY2
                                                                  : Castle::GOVERNMENT_POLICY3);
            }
        }
    }
    // The commit stands outside the check, so it is also reached when no castle was changed.
    commitCommand(getCommandEvent(), mHuman, nullptr);
}

void BuildAdvise::phaseFirst() {
    Scene::MainScene* screen = Util::Utility::runningMainScene();
    Dialog::CastleGovernmentDialog* dialog =
        screen != nullptr ? screen->getCastleGovernmentDialog() : nullptr;
    DatabasePipe* pipe = runningPipe();
    if (dialog == nullptr || pipe == nullptr || mHuman == nullptr) {
        abandon();
        return;
    }
    std::vector<Castle::Castle*> castles;
    pipe->getCastleDatabase()->createCastlesByNationID(&castles, mHuman->getMasterID());
    dialog->initDialog(&castles);
    stage::Watch<BuildAdvise> self(this);
    dialog->setCallback([self](std::map<int, Castle::GovernmentType>* choices) {
        BuildAdvise* command = self.get();
        // The pipe is fetched again when the player answers, not carried over from the time the
        // dialog opened.
        DatabasePipe* registry = runningPipe();
        if (command == nullptr || registry == nullptr) {
            return;
        }
        if (choices != nullptr) {
            for (const auto& [castleID, policy] : *choices) {
                // Choices come by castle ID, and one that no longer leads to a castle is passed
                // over without stopping the rest.
                if (Castle::Castle* castle = registry->getCastleDatabase()->getCastleByID(castleID)) {
                    castle->setCommand1(policy);
                }
            }
        }
        // Reached with null choices as well: the policies then stay as they are, but the command
        // still goes on to its event.
        command->mPhase = PHASE_EXECUTE;
    });
    dialog->setVisible(true);
    mPhase = PHASE_SECOND;
}

void BuildAdvise::phaseExecute() {
    // PHASE_SECOND is the resting phase, so the event dialog is opened once and the command waits
    // for its answer.
    mPhase = PHASE_SECOND;
    GameEvent::GameEvent* event = getCommandEvent();
    openEventDialog(event, [this, event] { finishCommand(event, nullptr); });
}

} // namespace Holvaren::Qel::Command
