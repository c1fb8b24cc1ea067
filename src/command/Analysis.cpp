/*
 * Lets the player's officer pick another officer to analyse, then shows the event and books its
 * money. phaseFirst fills the candidates and opens the list, choose stores the answer and advances
 * the phase, and phaseExecute opens the event, whose closing runs onEventClosed. Between the
 * dialogs the command rests in PHASE_SECOND, where nothing happens until a callback arrives. The
 * cost check and the final booking share one money calculation.
 */
#include "command/Analysis.h"

#include <algorithm>

#include "dialog/SelectHumanDialog.h"
#include "gameevent/GameEvent.h"
#include "gameevent/GameEventTypes.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/human/Human.h"
#include "model/human/HumanUtil.h"
#include "model/skill/Skill.h"
#include "model/skill/SkillDatabase.h"
#include "shell/MainScene.h"
#include "stage/scene/Watch.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Command {

Analysis* Analysis::create() {
    auto* command = new Analysis();
    if (command->init()) {
        command->autorelease();
        return command;
    }
    delete command;
    return nullptr;
}

bool Analysis::init() {
    if (!Command::init()) {
        return false;
    }
    mPhase = PHASE_FIRST;
    return true;
}

GameEvent::GameEvent* Analysis::getCommandEvent() {
    return lookUpCommandEvent(kEventID);
}

void Analysis::createCandidates(DatabasePipe* pipe, Human::Human* player, std::vector<Human::Human*>* out) {
    if (out == nullptr) {
        return;
    }
    // Cleared before the null checks, so a missing pipe or player leaves an empty list and not the
    // previous candidates.
    out->clear();
    if (pipe == nullptr || player == nullptr) {
        return;
    }
    std::vector<Human::Human*> stationed;
    Human::HumanUtil::createListFromCastleID(pipe, &stationed, player->getCastleID(), false);
    // The officer's id stands where the excluded nation is asked for: in practice nobody is left out.
    Human::HumanUtil::createHumanListByNeighborhoodCastleId(pipe, out, player->getHumanID(),
                                                            player->getCastleID());
    // Officers from the neighbouring castles come first, and those of the player's own castle are
    // appended without himself. The filter below keeps this order.
    for (Human::Human* human : stationed) {
        if (human != player) {
            out->push_back(human);
        }
    }
    out->erase(std::remove_if(out->begin(), out->end(),
                              [player](const Human::Human* human) { return !player->isCanAnlysis(human); }),
               out->end());
}

int Analysis::getBookedMoney(DatabasePipe* pipe, const Human::Human* player, int amount) {
    if (pipe == nullptr || player == nullptr) {
        return amount;
    }
    const Skill::Skill* skill = pipe->getSkillDatabase()->getSkillByID(player->getSkill());
    if (skill == nullptr || skill->getSkillTarget() != Skill::ALALISYS_COST_DOWN) {
        return amount;
    }
    const float money = static_cast<float>(amount);
    // The share carries the sign of the amount, so subtracting it shrinks a cost. With a skill
    // value of 25, -200 gives a share of -50 and books -150, while +200 books +250. The cast cuts
    // toward zero: -150 gives -112.5 and books -112.
    const float share = money * (static_cast<float>(skill->getValue()) / 100.0f);
    return static_cast<int>(amount < 0 ? money - share : money + share);
}

int Analysis::getMoneyCost(const GameEvent::EVENT_RESULT_ACTION& action) {
    // Uses the same function as the booking, so both round alike.
    return getBookedMoney(runningPipe(), mHuman, action.value);
}

void Analysis::phaseFirst() {
    PlayerAttribute* attr = runningPlayerAttr();
    createCandidates(runningPipe(), attr != nullptr ? attr->getSelfHuman() : nullptr, &mCandidates);
    // Set before the list can answer, so that the PHASE_EXECUTE set by choose is not overwritten.
    mPhase = PHASE_SECOND;
    Scene::MainScene* screen = Util::Utility::runningMainScene();
    Dialog::SelectHumanDialog* list = screen != nullptr ? screen->getSelectHumanDialog() : nullptr;
    if (list == nullptr) {
        return;
    }
    // An empty list opens all the same; Submit then reports nobody and the command waits as after Cancel.
    list->initDialog(&mCandidates);
    stage::Watch<Analysis> self(this);
    list->setCallback([self](Human::Human* target) {
        if (Analysis* analysis = self.get()) {
            analysis->choose(target);
        }
    });
    list->setVisible(true);
}

void Analysis::choose(Human::Human* target) {
    if (target == nullptr) {
        return;
    }
    mTarget = target;
    mPhase = PHASE_EXECUTE;
}

void Analysis::phaseExecute() {
    // Stepping back first keeps the event from being opened again while it is showing.
    mPhase = PHASE_SECOND;
    stage::Watch<Analysis> self(this);
    openEventDialog(getCommandEvent(), [self] {
        if (Analysis* analysis = self.get()) {
            analysis->onEventClosed();
        }
    });
}

void Analysis::onEventClosed() {
    DatabasePipe* pipe = runningPipe();
    PlayerAttribute* attr = runningPlayerAttr();
    Human::Human* player = attr != nullptr ? attr->getSelfHuman() : nullptr;
    GameEvent::GameEvent* event = getCommandEvent();
    if (player == nullptr) {
        return;
    }
    int money = 0;
    if (event != nullptr) {
        for (const GameEvent::EVENT_RESULT_ACTION& action : event->getResultActions().actions) {
            if (action.effectType == GameEvent::EventEffectType::MONEY) {
                // The amount is assigned, not summed, so the last MONEY action decides. Without an
                // event or such an action, zero is booked.
                money = getBookedMoney(pipe, player, action.value);
            }
        }
    }
    player->addMoney(money);
    // Holds a reference of its own until the end of the method, because finishing the command may
    // drop the last other one while this object's code is still running.
    retain();
    commitCommand(event, player, mTarget);
    if (Scene::MainScene* screen = Util::Utility::runningMainScene()) {
        screen->updateHeader();
    }
    endCommand();
    release();
}

} // namespace Holvaren::Qel::Command
