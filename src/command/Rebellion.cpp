/*
 * Draws whether a rebellion succeeds, stores the result on the event as its group index and
 * applies it. drawAndExecute is the core of both paths: executeAI runs it alone, while phaseFirst
 * adds the save and the dialog. executeRebbelion reads the index back from the event, so the draw
 * has to come first. By the time the dialog opens the outcome is settled and saved; its callback
 * refreshes the screen, clears notifications and ends the command.
 */
#include "command/Rebellion.h"

#include <vector>

#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "gameevent/GameEventUtil.h"
#include "model/Achievement.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanUtil.h"
#include "model/nation/NationDatabase.h"
#include "shell/MainScene.h"
#include "stream/Notification.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Command {

namespace {

constexpr int kEventID = 50007;
// Also the subscript into the event's result groups in getError, so it must match the order of the
// groups in the event data.
constexpr int kSuccessGroup = 0;
constexpr int kFailureGroup = 1;

} // namespace

Rebellion* Rebellion::create() {
    auto* command = new Rebellion();
    if (command->init()) {
        command->autorelease();
        return command;
    }
    delete command;
    return nullptr;
}

bool Rebellion::init() {
    if (!Command::init()) {
        return false;
    }
    mPhase = PHASE_FIRST;
    return true;
}

GameEvent::GameEvent* Rebellion::getCommandEvent() {
    // Only a found event is kept; after a failed lookup the next call tries again.
    if (mRebellionEvent == nullptr) {
        DatabasePipe* pipe = runningPipe();
        GameEvent::GameEventDatabase* events = pipe != nullptr ? pipe->getGameEventDatabase() : nullptr;
        mRebellionEvent = events != nullptr ? events->getGameEventByID(kEventID) : nullptr;
    }
    // Cleared without calling initEvent, and also when the lookup gave null.
    mEventInitPending = false;
    return mRebellionEvent;
}

int Rebellion::getError() {
    GameEvent::GameEvent* event = getCommandEvent();
    DatabasePipe* pipe = runningPipe();
    // Reports no error when something is missing; drawAndExecute checks the event and the officer
    // again before it acts.
    if (event == nullptr || mHuman == nullptr || pipe == nullptr) {
        return COMMAND_ERROR_NONE;
    }
    if (pipe->getCastleDatabase()->getCountByNationID(mHuman->getMasterID()) == 1) {
        return COMMAND_ERROR_ONE_CASTLE;
    }
    const std::vector<GameEvent::EVENT_RESULT_ACTIONS> groups = event->getFullResultActions();
    // Needed before the success group is indexed below.
    if (groups.empty()) {
        return COMMAND_ERROR_NONE;
    }
    for (const GameEvent::EVENT_RESULT_ACTION& action : groups[kSuccessGroup].actions) {
        // Costs are negative values; gains and zeros need no check.
        if (action.value >= 0) {
            continue;
        }
        if (action.effectType == GameEvent::EventEffectType::HP) {
            const int cost = GameEvent::GameEventUtil::getChargedLife(pipe, mHuman, action.value);
            // The charge is negative and is negated for the comparison: at a charge of -80, a life
            // of 79 is refused and 80 passes.
            if (mHuman->getLife() < -cost) {
                return COMMAND_ERROR_LIFE;
            }
        } else if (action.effectType == GameEvent::EventEffectType::MONEY) {
            if (mHuman->getMoney() < -getMoneyCost(action)) {
                return COMMAND_ERROR_MONEY;
            }
        }
    }
    return COMMAND_ERROR_NONE;
}

bool Rebellion::drawAndExecute() {
    GameEvent::GameEvent* event = getCommandEvent();
    if (event == nullptr || mHuman == nullptr) {
        return false;
    }
    // Each division drops its remainder separately: intellect 90 and luck 60 give 10 + 4 + 2 = 16,
    // so draws 0 to 15 succeed, a chance of 16 in 100.
    const int threshold = 10 + mHuman->getIntellect() / 20 + mHuman->getLuck() / 25;
    event->setExecuteResultIndex(Util::Utility::random(100) < threshold ? kSuccessGroup : kFailureGroup);
    executeRebbelion(event);
    return true;
}

void Rebellion::executeRebbelion(GameEvent::GameEvent* event) {
    DatabasePipe* pipe = runningPipe();
    if (event == nullptr || mHuman == nullptr || pipe == nullptr) {
        return;
    }
    if (event->getExecuteResultIndex() == kSuccessGroup) {
        // Counted before the commit, because the commit is what may found the nation: 7 before and
        // 8 after means it did.
        const int nationsBefore = pipe->getNationDatabase()->getCount();
        commitCommand(event, mHuman, nullptr);
        // Only a rebellion that founded its nation counts.
        const bool founded = pipe->getNationDatabase()->getCount() > nationsBefore;
        PlayerAttribute* attr = runningPlayerAttr();
        Scene::MainScene* screen = Util::Utility::runningMainScene();
        // A computer officer's success ends here; the counter and the achievements belong to the
        // player.
        if (!founded || attr == nullptr || attr->getSelfHuman() != mHuman) {
            return;
        }
        // Raised before it is read, so the first success reads 1. It also comes before the screen
        // check, so the success counts even without a screen.
        attr->addCount(PlayerAttribute::REBELLION_COUNT);
        const int count = attr->getCount(PlayerAttribute::REBELLION_COUNT);
        if (screen == nullptr) {
            return;
        }
        // Awarded at exactly 1 and 3; a second success brings none, and a flag already set
        // prevents a repeat.
        if (count == 1 && !Achievement::isFlag(Achievement::FIRST_REBELLION)) {
            screen->gettedAchievement(Achievement::FIRST_REBELLION);
        } else if (count == 3 && !Achievement::isFlag(Achievement::REBELLION_3)) {
            screen->gettedAchievement(Achievement::REBELLION_3);
        }
        return;
    }
    Human::HumanUtil::grantHumanPost(pipe, mHuman, nullptr, Human::NONE);
    Castle::CastleDatabase* castles = pipe->getCastleDatabase();
    // The draw covers all castles, so he may land in the one he is already in.
    if (Castle::Castle* castle =
            castles->getCastle(static_cast<unsigned>(Util::Utility::random(castles->getCount())))) {
        mHuman->setCastleID(castle->getCastleID());
    }
}

void Rebellion::executeAI() {
    drawAndExecute();
}

void Rebellion::phaseFirst() {
    mPhase = PHASE_WAIT;
    Scene::MainScene* screen = Util::Utility::runningMainScene();
    // Without an event or an officer nothing was drawn, so the command ends with no save and no
    // dialog.
    if (!drawAndExecute()) {
        endCommand();
        return;
    }
    if (screen != nullptr) {
        // Saved after the outcome and before the dialog, so the result is on record before the
        // player sees it.
        screen->save();
    }
    // Returns the same cached event, whose group index is still the one just drawn, so the pages
    // fit the outcome. The screen is fetched again inside because the callback runs later.
    openEventDialog(getCommandEvent(), [this] {
        Scene::MainScene* main = Util::Utility::runningMainScene();
        if (main != nullptr) {
            main->updateMap();
            main->updateHeader();
        }
        if (mHuman != nullptr) {
            // A failure has moved him to a drawn castle, so the view goes to where he is now.
            jumpToCastle(mHuman->getCastleID());
        }
        if (PlayerAttribute* attr = runningPlayerAttr()) {
            attr->removeNotification(Stream::NOTIFICATION_TYPE_MISSION);
            attr->removeNotification(Stream::NOTIFICATION_TYPE_WAR_JOINED);
        }
        if (main != nullptr) {
            // Comes after the removals above, so that the display no longer includes them.
            main->updateNotification();
        }
        endCommand();
    });
}

} // namespace Holvaren::Qel::Command
