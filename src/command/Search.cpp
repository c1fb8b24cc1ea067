/*
 * Runs a search by drawing a random event, showing it and applying it once its dialog closes.
 * phaseSecond draws, and draws again while a vassal event finds no free candidate; onEventClosed
 * then opens a battle or commits the event. Since getCommandEvent draws anew on each call, the
 * event and the chosen vassal are handed to the callback instead of being looked up again. The
 * vassal is chosen and entered in the history before the dialog opens, but passed to the commit
 * only after it closes.
 */
#include "command/Search.h"

#include <string>
#include <vector>

#include "dialog/EventMessageDialog.h"
#include "dialog/RPGBattleDialog.h"
#include "gameevent/EventOptionParams.h"
#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "history/HistoryEvent.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/human/HumanUtil.h"
#include "shell/MainScene.h"
#include "stage/scene/Watch.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Command {

Search* Search::create(SearchType type) {
    auto* command = new Search();
    if (command->init(type)) {
        command->autorelease();
        return command;
    }
    delete command;
    return nullptr;
}

bool Search::init(SearchType type) {
    if (!Command::init()) {
        return false;
    }
    mPhase = PHASE_FIRST;
    mSearchType = type;
    return true;
}

GameEvent::GameEvent* Search::getCommandEvent() {
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr) {
        return nullptr;
    }
    std::string subType;
    if (mSearchType == SearchType::NORMAL) {
        subType = "NORMAL_SEARCH";
    } else if (mSearchType == SearchType::ROBBER) {
        subType = "ROBBER_SEARCH";
    } else {
        return nullptr;
    }
    GameEvent::GameEvent* event = pipe->getGameEventDatabase()->choiceEvent(
        runningPlayerAttr(), pipe, GameEvent::GameEventType::NORMAL, subType);
    // A draw that finds no event leaves the flag set, so the first event actually found is the one
    // initialised.
    if (event != nullptr && mEventInitPending) {
        event->initEvent();
        mEventInitPending = false;
    }
    return event;
}

void Search::phaseFirst() {
    mPhase = PHASE_SECOND;
}

void Search::phaseSecond() {
    DatabasePipe* pipe = runningPipe();
    PlayerAttribute* attr = runningPlayerAttr();
    Scene::MainScene* screen = Util::Utility::runningMainScene();
    Human::Human* player = attr != nullptr ? attr->getSelfHuman() : nullptr;
    // Checked before anything is drawn, so an abandoned search has written no history.
    if (pipe == nullptr || player == nullptr || screen == nullptr || screen->getMessageDialog() == nullptr) {
        abandon();
        return;
    }

    GameEvent::GameEvent* event = getCommandEvent();
    int draws = 1;
    Human::Human* vassal = nullptr;
    // Any event other than a vassal event leaves the loop at once with vassal still null.
    while (event != nullptr && event->isJoinVassal()) {
        std::vector<Human::Human*> candidates;
        Human::HumanUtil::createVassalHuman(pipe, &candidates, true);
        if (!candidates.empty()) {
            vassal = candidates[Util::Utility::random(static_cast<int>(candidates.size()))];
            History::HistoryEvent entry;
            entry.year = attr->getYear();
            entry.month = attr->getMonth();
            entry.type = "GET_VASSAL";
            entry.text1 = vassal->getName();
            attr->addHistory(entry);
            break;
        }
        // Every event that can happen may need a free candidate: the search then finds nothing.
        if (draws >= kMaxDraws) {
            event = nullptr;
            break;
        }
        event = getCommandEvent();
        ++draws;
    }
    // Covers both a draw that found no event and the give-up above.
    if (event == nullptr) {
        abandon();
        return;
    }

    // The dialog may close after the command is gone; the watch then yields null and the callback
    // does nothing.
    stage::Watch<Search> self(this);
    screen->getMessageDialog()->initDialog(event, GameEvent::EventOptionParams(),
                                           [self, event, vassal](GameEvent::EventResultSelectType) {
                                               if (Search* search = self.get()) {
                                                   search->onEventClosed(event, vassal);
                                               }
                                           });
    screen->getMessageDialog()->setVisible(true);
    mPhase = PHASE_EXECUTE;
}

void Search::onEventClosed(GameEvent::GameEvent* event, Human::Human* vassal) {
    DatabasePipe* pipe = runningPipe();
    PlayerAttribute* attr = runningPlayerAttr();
    Scene::MainScene* screen = Util::Utility::runningMainScene();
    Human::Human* player = attr != nullptr ? attr->getSelfHuman() : nullptr;
    if (pipe == nullptr || player == nullptr || screen == nullptr) {
        return;
    }
    // Keeps the command alive until it has finished, whatever the callbacks below do to the tree.
    retain();
    int level = 0;
    // Fills in the enemy level; a 0 means that the level is derived from the player's below.
    if (event->isBattleEvent(&level)) {
        // The battle's actions only carry the enemy level: the event is never committed.
        std::vector<Human::Human*> party{player};
        // The party holds the player and up to two vassals; an id that matches nobody is skipped.
        for (int id : {player->getFirstVassal(), player->getSecondVassal()}) {
            if (Human::Human* member = pipe->getHumanDatabase()->getHumanByID(id)) {
                party.push_back(member);
            }
        }
        if (Dialog::RPGBattleDialog* battle = screen->getRPGBattleDialog()) {
            battle->initDialog(party);
            if (level == 0) {
                // Shifts the player's level by -3 to +2: level 10 gives 7 to 12. At level 2 the
                // results -1 and 0 are replaced by 5.
                level = Dialog::RPGBattleDialog::getRPGLevel(player) + Util::Utility::random(6) - 3;
                if (level <= 0) {
                    level = 5;
                }
            }
            battle->createEnemy(level);
            battle->setVisible(true);
            screen->setVisibleFooter(false);
            screen->setVisibleHeader(false);
            screen->updateNotification();
        }
    } else if (event->isJoinVassal()) {
        // Hands over the vassal chosen before the dialog, the same one the history entry names.
        commitCommand(event, player, vassal);
    } else {
        commitCommand(event, player, nullptr);
    }
    // Comes after the commit, so that the header shows the changed values.
    screen->updateHeader();
    screen->updateNotification();
    endCommand();
    // Balances the retain above and must stay last, since it may free the command. The early
    // return comes before the retain and needs no release.
    release();
}

} // namespace Holvaren::Qel::Command
