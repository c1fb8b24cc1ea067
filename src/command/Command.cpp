/*
 * The common ground of the commands: it drives their phases, finds and checks their event, opens
 * shared dialogs and commits the result. onFrame calls the method of the current phase, and a
 * phase that waits for a dialog parks the command in PHASE_WAIT until a callback moves it on. A
 * command of the player usually ends through finishCommand, which commits, refreshes the header,
 * detaches and saves; abandon leaves without a save. The database and the player are looked up
 * through the running scene at each use, so a missing scene shows as null.
 */
#include "command/Command.h"

#include <vector>

#include "command/CommandStore.h"
#include "dialog/EventMessageDialog.h"
#include "dialog/SelectCastleDialog.h"
#include "dialog/SelectNationDialog.h"
#include "gameevent/EventOptionParams.h"
#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "gameevent/GameEventUtil.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/CastleDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "shell/MainScene.h"
#include "stage/scene/Watch.h"
#include "ui/SceneBase.h"
#include "util/MapScroller.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Command {

namespace {

constexpr int kGameOverLifeSpent = 5000;

} // namespace

// take and give belong together: a block from CommandStore goes back there with its size. A new
// expression does not test the result of this operator for null, so take has to throw when it has
// no memory.
void* Command::operator new(std::size_t size) {
    return CommandStore::take(size);
}

void Command::operator delete(void* block, std::size_t size) noexcept {
    CommandStore::give(block, size);
}

bool Command::init() {
    if (!Object::init()) {
        return false;
    }
    mUpdatesPending = true;
    return true;
}

void Command::onStageEnter() {
    Object::onStageEnter();
    // Updates start on the first entry only. The flag is cleared, so a command that enters the
    // stage again does not start them twice.
    if (mUpdatesPending) {
        mUpdatesPending = false;
        startUpdates();
    }
}

void Command::cleanUp() {
    // A command cleaned up before it ever entered the stage must not start updates on a later
    // entry.
    mUpdatesPending = false;
    Object::cleanUp();
}

void Command::onFrame(float dt) {
    Object::onFrame(dt);
    // A phase method runs on every frame until mPhase changes, so one that opens a dialog has to
    // change it. Nothing follows the switch, because the phase method may have detached the
    // command. PHASE_WAIT and PHASE_IDLE fall to the default and do nothing.
    switch (mPhase) {
    case PHASE_FIRST:
        phaseFirst();
        break;
    case PHASE_SECOND:
        phaseSecond();
        break;
    case PHASE_EXECUTE:
        phaseExecute();
        break;
    default:
        break;
    }
}

// Tells whether the acting officer can pay the costs of the event's chosen group; the first cost
// he cannot pay decides the error. Without an event, an officer or a chosen group there is nothing
// to pay.
int Command::getError() {
    GameEvent::GameEvent* event = getCommandEvent();
    if (event == nullptr || mHuman == nullptr) {
        return COMMAND_ERROR_NONE;
    }
    const GameEvent::EVENT_RESULT_ACTIONS* group = event->chosenGroup();
    if (group == nullptr) {
        return COMMAND_ERROR_NONE;
    }
    // In 64 bits: a cost of the lowest int (a damaged file) has no positive counterpart in 32.
    for (const GameEvent::EVENT_RESULT_ACTION& action : group->actions) {
        if (action.value >= 0) {
            continue;
        }
        if (action.effectType == GameEvent::EventEffectType::HP) {
            // The charge is never more than the loss as written: an officer with more life than that pays
            // it whatever his skill, and the skill is looked up only when it may decide.
            if (int64_t{mHuman->getLife()} > -int64_t{action.value}) {
                continue;
            }
            const int cost = GameEvent::GameEventUtil::getChargedLife(runningPipe(), mHuman, action.value);
            if (int64_t{mHuman->getLife()} <= -int64_t{cost}) {
                return COMMAND_ERROR_LIFE;
            }
        } else if (action.effectType == GameEvent::EventEffectType::MONEY) {
            // The same rule holds for money: exactly the price is not enough.
            if (int64_t{mHuman->getMoney()} <= -int64_t{getMoneyCost(action)}) {
                return COMMAND_ERROR_MONEY;
            }
        }
    }
    return COMMAND_ERROR_NONE;
}

void Command::showCommandError() {
    Scene::SceneBase* screen = Util::Utility::runningSceneBase();
    if (screen == nullptr) {
        return;
    }
    std::vector<std::string> texts;
    screen->getCommandErrorMessage(&texts);
    const int code = getError();
    // The error code is the index into the scene's texts, so the two must keep the same order. A
    // code without a text shows nothing.
    if (code < 0 || code >= static_cast<int>(texts.size())) {
        return;
    }
    setCommandErrorMessage(texts[static_cast<size_t>(code)]);
}

// Applies the event but does not end the command; that is left to the caller, so a computer rule
// can commit several times in a row.
void Command::commitCommand(GameEvent::GameEvent* event, Human::Human* human, Human::Human* target) {
    DatabasePipe* pipe = runningPipe();
    PlayerAttribute* attr = runningPlayerAttr();
    if (pipe == nullptr) {
        return;
    }
    if (event != nullptr) {
        event->executeEvent(attr, pipe, human, target, GameEvent::EventResultSelectType::NORMAL);
    }
    // The player is looked at whoever acted and even without an event. At life 0 or below the game
    // is saved first and then ended.
    Human::Human* player = runningPlayer(pipe, attr);
    if (player == nullptr || player->getLife() > 0) {
        return;
    }
    if (Scene::MainScene* screen = Util::Utility::runningMainScene()) {
        screen->save();
        screen->executeGameOver(kGameOverLifeSpent, false);
    }
}

void Command::endCommand() {
    // After detaching, no member of the command is used; the scene is looked up afresh.
    detach();
    if (Scene::MainScene* screen = Util::Utility::runningMainScene()) {
        screen->save();
    }
}

void Command::setCommandErrorMessage(std::string message) {
    if (Scene::MainScene* screen = Util::Utility::runningMainScene()) {
        screen->setInformationString(std::move(message), false);
    }
}

void Command::jumpToCastle(int castleID) {
    Util::MapScroller::jumpToCastle(castleID);
}

GameEvent::GameEvent* Command::lookUpCommandEvent(int eventID) {
    DatabasePipe* pipe = runningPipe();
    GameEvent::GameEventDatabase* events = pipe != nullptr ? pipe->getGameEventDatabase() : nullptr;
    // The same database gives the same record for an id until an event's id changes or an event ends, as
    // when the events are read again into it.
    const uint64_t changes = GameEvent::GameEvent::idChanges().count();
    // A search that found no event is remembered as well, so it is not repeated until the
    // database, the id or the change count differs.
    if (events == nullptr || events != mLookedUpIn || eventID != mLookedUpID ||
        changes != mLookedUpAtChanges) {
        mLookedUpIn = events;
        mLookedUpID = eventID;
        mLookedUpAtChanges = changes;
        mLookedUp = events != nullptr ? events->getGameEventByID(eventID) : nullptr;
    }
    GameEvent::GameEvent* event = mLookedUp;
    // initEvent runs on the first call that finds an event. Later calls, such as those from
    // getError, get the event without starting it anew.
    if (event != nullptr && mEventInitPending) {
        event->initEvent();
        mEventInitPending = false;
    }
    return event;
}

void Command::openEventDialog(GameEvent::GameEvent* event, std::function<void()> closed) {
    openEventDialog(event, GameEvent::EventOptionParams(), std::move(closed));
}

void Command::openEventDialog(GameEvent::GameEvent* event, GameEvent::EventOptionParams params,
                              std::function<void()> closed) {
    Scene::MainScene* screen = Util::Utility::runningMainScene();
    Dialog::EventMessageDialog* dialog = screen != nullptr ? screen->getMessageDialog() : nullptr;
    // Without an event or a dialog the command must still go on, so closed runs before this call
    // returns. Callers therefore set their phase beforehand.
    if (event == nullptr || dialog == nullptr) {
        closed();
        return;
    }
    dialog->initDialog(event, std::move(params),
                       [closed = std::move(closed)](GameEvent::EventResultSelectType) { closed(); });
    dialog->setVisible(true);
}

// The commit comes first so that the header shows its result and the save in endCommand contains
// it.
void Command::finishCommand(GameEvent::GameEvent* event, Human::Human* target) {
    commitCommand(event, mHuman, target);
    if (Scene::MainScene* screen = Util::Utility::runningMainScene()) {
        screen->updateHeader();
    }
    endCommand();
}

// Offers the nations other than the officer's own that listed accepts. The dialog is given the
// address of nations, so the vector has to outlive this call.
void Command::pickNation(std::vector<Nation::Nation*>* nations,
                         const std::function<bool(int own, int other)>& listed,
                         std::function<void(int own, Nation::Nation* nation)> picked) {
    DatabasePipe* pipe = runningPipe();
    Scene::MainScene* screen = Util::Utility::runningMainScene();
    Dialog::SelectNationDialog* dialog = screen != nullptr ? screen->getSelectNationDialog() : nullptr;
    if (pipe == nullptr || mHuman == nullptr || dialog == nullptr) {
        abandon();
        return;
    }
    const int own = mHuman->getMasterID();
    nations->clear();
    Nation::NationDatabase* all = pipe->getNationDatabase();
    for (int i = 0; i < all->getCount(); ++i) {
        Nation::Nation* nation = all->getNation(static_cast<unsigned>(i));
        if (nation->getNationID() != own && listed(own, nation->getNationID())) {
            nations->push_back(nation);
        }
    }
    dialog->initDialog(nations);
    dialog->setCallback([own, picked = std::move(picked)](Nation::Nation* nation) { picked(own, nation); });
    dialog->setVisible(true);
    // Set at once, not in the callback as in pickCastle, so phaseSecond already runs on each frame
    // while the dialog is open.
    mPhase = PHASE_SECOND;
}

// picked is written when the player chooses, long after this call, so it should point to a member
// of this command.
void Command::pickCastle(std::vector<Castle::Castle*>* castles, Castle::Castle** picked) {
    Scene::MainScene* screen = Util::Utility::runningMainScene();
    Dialog::SelectCastleDialog* dialog = screen != nullptr ? screen->getSelectCastleDialog() : nullptr;
    if (dialog == nullptr) {
        abandon();
        return;
    }
    dialog->initDialog(castles);
    stage::Watch<Command> self(this);
    dialog->setCallback([self, picked](Castle::Castle* castle) {
        // The test protects the write to picked too, which would otherwise land in a command that
        // is gone.
        if (Command* command = self.get()) {
            *picked = castle;
            command->mPhase = PHASE_SECOND;
        }
    });
    dialog->setVisible(true);
    mPhase = PHASE_WAIT;
}

// Null stands for no castle as well as for no scene or officer, so callers need a single test.
Castle::Castle* Command::getMasterCastle() {
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || mHuman == nullptr || pipe->getCastleDatabase() == nullptr) {
        return nullptr;
    }
    return pipe->getCastleDatabase()->getCastleByMasterID(mHuman->getHumanID());
}

void Command::abandon() {
    // Set before detaching, so that a frame still to come finds no phase to run.
    mPhase = PHASE_IDLE;
    detach();
}

DatabasePipe* Command::runningPipe() {
    Scene::SceneBase* screen = Util::Utility::runningSceneBase();
    return screen != nullptr ? screen->getPipe() : nullptr;
}

PlayerAttribute* Command::runningPlayerAttr() {
    Scene::SceneBase* screen = Util::Utility::runningSceneBase();
    return screen != nullptr ? screen->getPlayerAttr() : nullptr;
}

Human::Human* Command::runningPlayer(DatabasePipe* pipe, PlayerAttribute* attr) {
    if (pipe == nullptr || attr == nullptr || pipe->getHumanDatabase() == nullptr) {
        return nullptr;
    }
    return pipe->getHumanDatabase()->getHumanByID(attr->getSelfHumanID());
}

} // namespace Holvaren::Qel::Command
