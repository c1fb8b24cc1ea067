/*
 * Makes an alliance between the acting officer's nation and another one, and ends the wars at the
 * new ally's castles. Both the player's path and the computer's lead to executeAliance, which
 * writes the diplomatic state and then cleans up the wars. For the player, phaseFirst opens the
 * nation choice, the pick applies the alliance and moves the phase on, and phaseExecute shows the
 * event and closes the command. The computer picks, decides and commits in a single call. mTarget
 * carries the chosen nation between these steps.
 */
#include "command/Aliance.h"

#include "command/Diplomacy.h"
#include "dialog/EventMessageDialog.h"
#include "gameevent/EventOptionParams.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/diplomacy/DiplomacyDatabase.h"
#include "model/human/Human.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "model/war/WarDatabase.h"
#include "shell/MainScene.h"
#include "stage/scene/Watch.h"
#include "stream/Notification.h"
#include "util/Utility.h"

namespace Relations = Holvaren::Qel::Diplomacy;

namespace Holvaren::Qel::Command {

namespace {

constexpr int kEventID = 50016;
// Compared with a strict greater-than, so a relation of 79 is refused and 80 passes. getError and
// the nation dialog share this limit, which keeps the check and the choice in step.
constexpr int kProposable = 79;
// Also strict: the computer needs at least 90, while a player may propose from 80.
constexpr int kComputerConcludes = 89;

} // namespace

Aliance* Aliance::create() {
    auto* command = new Aliance();
    if (command->init()) {
        command->autorelease();
        return command;
    }
    delete command;
    return nullptr;
}

bool Aliance::init() {
    if (!Command::init()) {
        return false;
    }
    mPhase = PHASE_FIRST;
    return true;
}

GameEvent::GameEvent* Aliance::getCommandEvent() {
    return lookUpCommandEvent(kEventID);
}

// The base class's errors take precedence, and the nations are searched only when it reports none.
// The search stops at the first nation that qualifies. It looks at the relation value alone, not
// at the diplomatic state, and a missing pipe or officer gives the same error as finding no
// nation.
int Aliance::getError() {
    const int error = Command::getError();
    if (error != COMMAND_ERROR_NONE) {
        return error;
    }
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || mHuman == nullptr) {
        return COMMAND_ERROR_NO_ALLY;
    }
    const int own = mHuman->getMasterID();
    Nation::NationDatabase* nations = pipe->getNationDatabase();
    for (int i = 0; i < nations->getCount(); ++i) {
        const int id = nations->getNation(static_cast<unsigned>(i))->getNationID();
        if (id != own && pipe->getDiplomacyDatabase()->getRelationValue(own, id) > kProposable) {
            return COMMAND_ERROR_NONE;
        }
    }
    return COMMAND_ERROR_NO_ALLY;
}

void Aliance::executeAliance(int other) {
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || mHuman == nullptr) {
        return;
    }
    const int own = mHuman->getMasterID();
    Relations::DiplomacyDatabase* relations = pipe->getDiplomacyDatabase();
    // The state is looked up by an ordered pair of nations, so both orders are tried and the
    // alliance is written in the order that reads NORMAL. When neither does, it is written from
    // the own nation's side.
    if (relations->getStateByNationID(own, other, true) == Relations::DIPLOMACY_STATE_NORMAL) {
        relations->setState(own, other, Relations::DIPLOMACY_STATE_ALIANCE);
    } else if (relations->getStateByNationID(other, own, true) == Relations::DIPLOMACY_STATE_NORMAL) {
        relations->setState(other, own, Relations::DIPLOMACY_STATE_ALIANCE);
    } else {
        relations->setState(own, mTarget != nullptr ? mTarget->getNationID() : other,
                            Relations::DIPLOMACY_STATE_ALIANCE);
    }
    // The result is read back before any war is touched: if the alliance did not take hold,
    // notifications and sieges stay as they are.
    if (!relations->isAliance(own, other)) {
        return;
    }
    PlayerAttribute* attr = runningPlayerAttr();
    // The war-joined notice is dropped only while the player's officer is in a war, and the screen
    // is refreshed only if a main scene is running.
    if (attr != nullptr && pipe->getWarDatabase()->isWar(attr->getSelfHumanID())) {
        attr->removeNotification(Stream::NOTIFICATION_TYPE_WAR_JOINED);
        if (Scene::MainScene* screen = Util::Utility::runningMainScene()) {
            screen->updateNotification();
        }
    }
    std::vector<Castle::Castle*> castles;
    pipe->getCastleDatabase()->createCastlesByNationID(&castles, other);
    for (const Castle::Castle* castle : castles) {
        if (pipe->getWarDatabase()->isNowWar(castle->getCastleID())) {
            pipe->getWarDatabase()->endWar(castle->getCastleID());
        }
    }
}

void Aliance::executeAI() {
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || mHuman == nullptr) {
        return;
    }
    const int own = mHuman->getMasterID();
    mTarget = Diplomacy::chooseComputerTarget(pipe, own);
    // Without a target the method leaves before commitCommand. With one, the commit follows even
    // when the relation is too low or the two are already allied.
    if (mTarget == nullptr) {
        return;
    }
    const int other = mTarget->getNationID();
    if (pipe->getDiplomacyDatabase()->getRelationValue(own, other) > kComputerConcludes &&
        !pipe->getDiplomacyDatabase()->isAliance(own, other)) {
        executeAliance(other);
    }
    commitCommand(getCommandEvent(), mHuman, nullptr);
}

void Aliance::phaseFirst() {
    DatabasePipe* pipe = runningPipe();
    // The dialog can answer after the command is gone; the watch then yields null and the pick is
    // ignored.
    stage::Watch<Aliance> self(this);
    pickNation(
        &mNations,
        [pipe](int own, int other) {
            return pipe->getDiplomacyDatabase()->getRelationValue(own, other) > kProposable;
        },
        [self](int, Nation::Nation* nation) {
            if (Aliance* command = self.get()) {
                // In force from the pick, whatever the event's choice.
                command->mTarget = nation;
                command->executeAliance(nation->getNationID());
                command->mPhase = PHASE_EXECUTE;
            }
        });
}

void Aliance::phaseExecute() {
    // Leaves PHASE_EXECUTE before the dialog opens, so the command rests in the empty phaseSecond
    // while the event shows.
    mPhase = PHASE_SECOND;
    GameEvent::GameEvent* event = getCommandEvent();
    auto closed = [this, event](GameEvent::EventResultSelectType option) {
        if (option == GameEvent::EventResultSelectType::SELECT1) {
            if (mTarget != nullptr) {
                executeAliance(mTarget->getNationID());
            }
        } else {
            commitCommand(event, mHuman, nullptr);
        }
        if (Scene::MainScene* screen = Util::Utility::runningMainScene()) {
            screen->updateHeader();
        }
        endCommand();
    };
    Scene::MainScene* screen = Util::Utility::runningMainScene();
    Dialog::EventMessageDialog* dialog = screen != nullptr ? screen->getMessageDialog() : nullptr;
    if (event == nullptr || dialog == nullptr) {
        // With no event or dialog to show, the closing step runs at once with NORMAL, so the
        // command still reaches commitCommand and endCommand.
        closed(GameEvent::EventResultSelectType::NORMAL);
        return;
    }
    dialog->initDialog(event, GameEvent::EventOptionParams(), closed);
    dialog->setVisible(true);
}

} // namespace Holvaren::Qel::Command
