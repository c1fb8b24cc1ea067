/*
 * Picks a castle beside the nation that is neither its own nor allied, stores it in the nation's
 * target list and sends a notice to a ruling player. The computer path runs in one go: executeAI
 * chooses by soldier counts, calls recordTarget and commits. The player path follows mPhase:
 * phaseFirst opens the castle dialog, the dialog's callback calls recordTarget and moves to
 * PHASE_EXECUTE, and phaseExecute shows the event and finishes the command. Both paths need
 * mHuman, whose master ID says which nation is advised.
 */
#include "command/AttackAdvise.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "dialog/SelectCastleDialog.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/castle/CastleUtil.h"
#include "model/castlepathway/CastlePathwayDatabase.h"
#include "model/diplomacy/DiplomacyDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "shell/MainScene.h"
#include "stage/scene/Watch.h"
#include "stage/system/Log.h"
#include "stream/Notification.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Command {

namespace {

constexpr int kEventID = 50011;
constexpr int kTargetValue = 6;

} // namespace

// Construction takes two steps because init can fail: a failed command is deleted here and the
// caller gets null, while a good one goes to the autorelease pool, so a caller that needs it for
// longer has to retain it.
AttackAdvise* AttackAdvise::create() {
    auto* command = new AttackAdvise();
    if (command->init()) {
        command->autorelease();
        return command;
    }
    delete command;
    return nullptr;
}

bool AttackAdvise::init() {
    if (!Command::init()) {
        return false;
    }
    mPhase = PHASE_FIRST;
    return true;
}

GameEvent::GameEvent* AttackAdvise::getCommandEvent() {
    return lookUpCommandEvent(kEventID);
}

void AttackAdvise::executeAI() {
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || mHuman == nullptr) {
        return;
    }
    const int own = mHuman->getMasterID();
    Castle::CastleDatabase* castles = pipe->getCastleDatabase();
    Human::HumanDatabase* humans = pipe->getHumanDatabase();

    std::vector<Castle::Castle*> border;
    Castle::CastleUtil::createListOutlineSelfArea(pipe, &border, own);
    std::vector<int32_t> borderIDs;
    Castle::CastleUtil::appendCastleIDs(border, &borderIDs);
    // The counts are matched by position, so borderIDs has to keep the order of border:
    // borderSoldiers[i] belongs to border[i].
    const std::vector<int> borderSoldiers = humans->getCountMilitaryPowerByCastleIDs(borderIDs);
    Castle::Castle* strongest = nullptr;
    int strongestSoldiers = 0;
    for (size_t i = 0; i < border.size(); ++i) {
        Castle::Castle* castle = border[i];
        const int soldiers = borderSoldiers[i];
        // Starting from 0 with a strict comparison, a castle without soldiers is never chosen and
        // the first of equals wins: counts of 0, 500 and 500 give the second castle.
        if (soldiers > strongestSoldiers) {
            strongest = castle;
            strongestSoldiers = soldiers;
        }
    }
    if (strongest == nullptr) {
        return;
    }

    std::vector<int32_t> roads;
    pipe->getCastlePathwayDatabase()->createNeighboringCastleIDList(&roads, strongest->getCastleID());
    std::vector<Castle::Castle*> open;
    std::vector<int32_t> openIDs;
    for (int32_t id : roads) {
        Castle::Castle* castle = castles->getCastleByID(id);
        if (castle == nullptr || castle->getNationID() == own ||
            pipe->getDiplomacyDatabase()->isAliance(own, castle->getNationID())) {
            continue;
        }
        // Both lists grow together, after own and allied castles are dropped, so that
        // openSoldiers[i] below belongs to open[i].
        open.push_back(castle);
        openIDs.push_back(id);
    }
    const std::vector<int> openSoldiers = humans->getCountMilitaryPowerByCastleIDs(openIDs);
    Castle::Castle* weakest = nullptr;
    int weakestSoldiers = 0;
    for (size_t i = 0; i < open.size(); ++i) {
        Castle::Castle* castle = open[i];
        const int soldiers = openSoldiers[i];
        // The last of equals in road order.
        if (weakest == nullptr || soldiers <= weakestSoldiers) {
            weakest = castle;
            weakestSoldiers = soldiers;
        }
    }
    // Equal strength is enough: 500 against 500 goes on, while 501 against 500 ends here with
    // nothing recorded and nothing committed.
    if (weakest == nullptr || weakestSoldiers > strongestSoldiers) {
        return;
    }
    mTargetCastle = weakest;
    recordTarget(weakest);
    commitCommand(getCommandEvent(), mHuman, nullptr);
}

void AttackAdvise::recordTarget(Castle::Castle* target) {
    DatabasePipe* pipe = runningPipe();
    Nation::Nation* nation = pipe->getNationDatabase()->getNationByID(mHuman->getMasterID());
    if (nation != nullptr) {
        nation->addTarget(target->getNationID(), target->getCastleID(), kTargetValue);
    } else {
        stage::Log::debug(
            Util::Utility::format("AttackAdvise: officer %d serves no nation", mHuman->getHumanID()));
    }
    PlayerAttribute* attr = runningPlayerAttr();
    Human::Human* player = runningPlayer(pipe, attr);
    if (player != nullptr && player->getPost() == Human::MASTER) {
        Stream::Notification notice;
        notice.type = Stream::NOTIFICATION_TYPE_ATTACK_ADVICE;
        attr->addNotification(notice);
    }
    if (Scene::MainScene* screen = Util::Utility::runningMainScene()) {
        screen->updateNotification();
    }
}

void AttackAdvise::phaseFirst() {
    DatabasePipe* pipe = runningPipe();
    Scene::MainScene* screen = Util::Utility::runningMainScene();
    Dialog::SelectCastleDialog* dialog = screen != nullptr ? screen->getSelectCastleDialog() : nullptr;
    if (pipe == nullptr || mHuman == nullptr || dialog == nullptr) {
        abandon();
        return;
    }
    const int own = mHuman->getMasterID();
    Castle::CastleUtil::createListNeighborhoodBySelfArea(pipe, &mCastles, own);
    mCastles.erase(std::remove_if(mCastles.begin(), mCastles.end(),
                                  [pipe, own](Castle::Castle* c) {
                                      return pipe->getDiplomacyDatabase()->isAliance(own, c->getNationID());
                                  }),
                   mCastles.end());
    dialog->initDialog(&mCastles);
    // The callback may run after the command is gone, so it holds a Watch in place of the raw
    // pointer and does nothing when get returns null.
    stage::Watch<AttackAdvise> self(this);
    dialog->setCallback([self](Castle::Castle* castle) {
        AttackAdvise* command = self.get();
        if (command == nullptr) {
            return;
        }
        command->mTargetCastle = castle;
        command->recordTarget(castle);
        command->mPhase = PHASE_EXECUTE;
    });
    dialog->setVisible(true);
    // phaseSecond is empty in this class, so this phase serves as the wait until the callback sets
    // PHASE_EXECUTE.
    mPhase = PHASE_SECOND;
}

void AttackAdvise::phaseExecute() {
    // Leaving PHASE_EXECUTE before the dialog opens keeps a further pass over the phase from
    // opening it a second time.
    mPhase = PHASE_SECOND;
    GameEvent::GameEvent* event = getCommandEvent();
    openEventDialog(event, [this, event] { finishCommand(event, nullptr); });
}

} // namespace Holvaren::Qel::Command
