#include "command/ChangeMaster.h"

#include <algorithm>
#include <functional>

#include "dialog/ChangeHumanDialog.h"
#include "gameevent/EventOptionParams.h"
#include "gameevent/GameEvent.h"
#include "gameevent/GameEventUtil.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/castle/CastleUtil.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/human/HumanUtil.h"
#include "shell/MainScene.h"
#include "stage/scene/Watch.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Command {

namespace {

constexpr int kCastleMasterEventID = 50022;
constexpr int kGovCommanderEventID = 50023;
constexpr int kOtherEventID = 50024;
constexpr int kCastleMasterJobExp = 299;
constexpr int kCommanderJobExp = 1499;
constexpr int kMinisterJobExp = 4499;

bool isGovSide(const Human::Human* human) {
    return human != nullptr &&
           (human->getPost() == Human::GOV_MINISTER || human->getPost() == Human::DIPLO_MINISTER);
}

} // namespace

ChangeMaster* ChangeMaster::create(ChangeMasterType type) {
    auto* command = new ChangeMaster();
    if (command->init(type)) {
        command->autorelease();
        return command;
    }
    delete command;
    return nullptr;
}

bool ChangeMaster::init(ChangeMasterType type) {
    if (!Command::init()) {
        return false;
    }
    mChangeType = type;
    mPhase = PHASE_FIRST;
    return true;
}

GameEvent::GameEvent* ChangeMaster::getCommandEvent() {
    switch (mChangeType) {
    case ChangeMasterType::CASTLE_MASTER:
        return lookUpCommandEvent(kCastleMasterEventID);
    case ChangeMasterType::COMMANDER:
        return lookUpCommandEvent(isGovSide(mHuman) ? kGovCommanderEventID : kOtherEventID);
    default:
        return lookUpCommandEvent(kOtherEventID);
    }
}

void ChangeMaster::executeAI() {
    switch (mChangeType) {
    case ChangeMasterType::CASTLE_MASTER:
        executeChangeMasterAI();
        break;
    case ChangeMasterType::COMMANDER:
        executeChangeCommander(mHuman != nullptr && mHuman->getPost() == Human::MIL_MINISTER
                                   ? ChangeCommanderType::MIL_COMMANDER
                                   : ChangeCommanderType::GOV_COMMANDER);
        break;
    case ChangeMasterType::MINISTER:
        executeChangeMinister(ChangeMinisterType::GOV_MINISTER);
        executeChangeMinister(ChangeMinisterType::MIL_MINISTER);
        executeChangeMinister(ChangeMinisterType::DIPLO_MINISTER);
        break;
    }
}

void ChangeMaster::changePost(Human::Human* human, Human::Human* old, Human::HumanPost post) {
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || human == nullptr) {
        return;
    }
    Human::HumanUtil::grantHumanPost(pipe, human, old, post);
    GameEvent::GameEvent* event = getCommandEvent();
    if (event == nullptr || mHuman == nullptr) {
        return;
    }
    for (const GameEvent::EVENT_RESULT_ACTION& action : event->getResultActions().actions) {
        if (action.effectType == GameEvent::EventEffectType::HP) {
            mHuman->addLife(GameEvent::GameEventUtil::getChargedLife(pipe, mHuman, action.value), false);
        }
    }
}

void ChangeMaster::executeChangeMasterAI() {
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || mHuman == nullptr) {
        return;
    }
    const int own = mHuman->getMasterID();
    Human::HumanDatabase* humans = pipe->getHumanDatabase();
    PlayerAttribute* attr = runningPlayerAttr();
    Human::Human* player = attr != nullptr ? attr->getSelfHuman() : nullptr;

    std::vector<Castle::Castle*> border;
    Castle::CastleUtil::createListOutlineSelfArea(pipe, &border, own);
    std::vector<Castle::Castle*> interior;
    pipe->getCastleDatabase()->createCastlesByNationID(&interior, own);
    interior.erase(std::remove_if(interior.begin(), interior.end(),
                                  [&border](Castle::Castle* c) {
                                      return std::find(border.begin(), border.end(), c) != border.end();
                                  }),
                   interior.end());
    GameEvent::GameEvent* event = getCommandEvent();

    // Castles where some officer could be chosen at all: the full list of a castle's officers is built only
    // there. A commit may change any post, so the castles are gathered again after one.
    std::vector<int> hopeful;
    bool hopefulStale = true;
    auto mayChoose = [&](const Castle::Castle* castle) {
        if (hopefulStale) {
            hopeful.clear();
            for (const Human::Human* human : *humans->getContainer()) {
                if (human != nullptr && human != player && human->getPost() == Human::NORMAL &&
                    human->getJobExp() > kCastleMasterJobExp) {
                    hopeful.push_back(human->getCastleID());
                }
            }
            hopefulStale = false;
        }
        return std::find(hopeful.begin(), hopeful.end(), castle->getCastleID()) != hopeful.end();
    };

    // The first NORMAL officer with the strictly highest value; a value of 0 never wins.
    auto choose = [&](const Castle::Castle* castle, const std::function<int(const Human::Human*)>& value) {
        if (!mayChoose(castle)) {
            return static_cast<Human::Human*>(nullptr);
        }
        std::vector<Human::Human*> stationed;
        Human::HumanUtil::createListFromCastleID(pipe, &stationed, castle->getCastleID(), false);
        Human::Human* best = nullptr;
        int bestValue = 0;
        for (Human::Human* human : stationed) {
            if (human == player || human->getPost() != Human::NORMAL ||
                human->getJobExp() <= kCastleMasterJobExp) {
                continue;
            }
            if (value(human) > bestValue) {
                best = human;
                bestValue = value(human);
            }
        }
        return best;
    };
    auto mastersOthers = [player](const Castle::Castle* castle) {
        return player == nullptr || castle->getCastleMasterID() != player->getHumanID();
    };

    for (Castle::Castle* castle : border) {
        if (!mastersOthers(castle)) {
            continue;
        }
        Human::Human* best = choose(castle, [](const Human::Human* h) { return int{h->getPower()}; });
        if (best == nullptr || best->getHumanID() == castle->getCastleMasterID()) {
            continue;
        }
        if (getError() != COMMAND_ERROR_NONE) {
            break;
        }
        commitCommand(event, best, humans->getHumanByID(castle->getCastleMasterID()));
        hopefulStale = true;
    }
    for (Castle::Castle* castle : interior) {
        if (!mastersOthers(castle)) {
            continue;
        }
        Human::Human* best = choose(castle, [](const Human::Human* h) { return int{h->getEconomy()}; });
        if (best == nullptr || best->getHumanID() == castle->getCastleMasterID()) {
            continue;
        }
        if (getError() != COMMAND_ERROR_NONE) {
            break;
        }
        changePost(best, humans->getHumanByID(castle->getCastleMasterID()), Human::GUARDIAN);
        hopefulStale = true;
    }
}

void ChangeMaster::executeChangeCommander(ChangeCommanderType kind) {
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || mHuman == nullptr) {
        return;
    }
    const int own = mHuman->getMasterID();
    const Human::HumanPost post =
        kind == ChangeCommanderType::MIL_COMMANDER ? Human::MIL_COMMANDER : Human::GOV_COMMANDER;
    Human::HumanDatabase* humans = pipe->getHumanDatabase();
    PlayerAttribute* attr = runningPlayerAttr();
    Human::Human* player = attr != nullptr ? attr->getSelfHuman() : nullptr;

    Human::Human* present = nullptr;
    for (int i = 0; i < humans->getCount() && present == nullptr; ++i) {
        Human::Human* human = humans->getHuman(i);
        if (human->getMasterID() == own && human->getPost() == post) {
            present = human;
        }
    }
    if (present != nullptr && present == player) {
        return;
    }
    auto measure = [kind](const Human::Human* h) {
        return kind == ChangeCommanderType::MIL_COMMANDER ? int{h->getPower()}
                                                          : int{h->getEconomy()} + int{h->getDiplomacy()};
    };
    std::vector<Castle::Castle*> castles;
    pipe->getCastleDatabase()->createCastlesByNationID(&castles, own);
    Human::Human* best = nullptr;
    for (const Castle::Castle* castle : castles) {
        Human::Human* master = humans->getHumanByID(castle->getCastleMasterID());
        if (master == nullptr || master == player || master == present) {
            continue;
        }
        // The first master met is taken without a test.
        if (best == nullptr || (master->getJobExp() > kCommanderJobExp && measure(master) > measure(best))) {
            best = master;
        }
    }
    if (best != nullptr) {
        changePost(best, present, post);
    }
}

void ChangeMaster::executeChangeMinister(ChangeMinisterType kind) {
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || mHuman == nullptr) {
        return;
    }
    Human::HumanPost post = Human::GOV_MINISTER;
    bool (*compare)(Human::Human*, Human::Human*) = Human::HumanUtil::compareEconomy;
    int (*measure)(const Human::Human*) = [](const Human::Human* h) { return int{h->getEconomy()}; };
    if (kind == ChangeMinisterType::MIL_MINISTER) {
        post = Human::MIL_MINISTER;
        compare = Human::HumanUtil::comparePower;
        measure = [](const Human::Human* h) { return int{h->getPower()}; };
    } else if (kind == ChangeMinisterType::DIPLO_MINISTER) {
        post = Human::DIPLO_MINISTER;
        compare = Human::HumanUtil::compareDiplomacy;
        measure = [](const Human::Human* h) { return int{h->getDiplomacy()}; };
    }
    PlayerAttribute* attr = runningPlayerAttr();
    Human::Human* player = attr != nullptr ? attr->getSelfHuman() : nullptr;

    std::vector<Human::Human*> active;
    Human::HumanUtil::createListFromNationID(pipe, &active, mHuman->getMasterID(), false);
    Human::Human* present = nullptr;
    std::vector<Human::Human*> candidates;
    for (Human::Human* human : active) {
        if (present == nullptr && human->getPost() == post) {
            present = human;
        }
        if (human != player &&
            (human->getPost() == Human::GOV_COMMANDER || human->getPost() == Human::MIL_COMMANDER) &&
            human->getJobExp() > kMinisterJobExp) {
            candidates.push_back(human);
        }
    }
    if (candidates.empty() || (present != nullptr && present == player)) {
        return;
    }
    std::stable_sort(candidates.begin(), candidates.end(), compare);
    if (present == nullptr) {
        changePost(candidates.front(), nullptr, post);
    } else if (measure(candidates.front()) > measure(present)) {
        changePost(candidates.front(), present, post);
    }
}

void ChangeMaster::phaseFirst() {
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || mHuman == nullptr) {
        abandon();
        return;
    }
    mCastleList.clear();
    Castle::CastleUtil::getAreaByNationID(mHuman->getMasterID(), &mCastleList, pipe->getCastleDatabase());
    pickCastle(&mCastleList, &mSelectedCastle);
}

void ChangeMaster::phaseSecond() {
    DatabasePipe* pipe = runningPipe();
    Scene::MainScene* screen = Util::Utility::runningMainScene();
    Dialog::ChangeHumanDialog* dialog = screen != nullptr ? screen->getChangeHumanDialog() : nullptr;
    if (pipe == nullptr || mSelectedCastle == nullptr || dialog == nullptr) {
        abandon();
        return;
    }
    std::vector<Human::Human*> active;
    Human::HumanUtil::createListFromNationID(pipe, &active, mHuman->getMasterID(), false);
    Human::Human* govCommander = nullptr;
    Human::Human* milCommander = nullptr;
    for (Human::Human* human : active) {
        if (human->getPost() == Human::GOV_COMMANDER) {
            govCommander = human;
        } else if (human->getPost() == Human::MIL_COMMANDER) {
            milCommander = human;
        }
    }
    Human::HumanPost candidatePost = Human::NORMAL;
    Human::Human* holder = nullptr;
    switch (mChangeType) {
    case ChangeMasterType::CASTLE_MASTER:
        holder = pipe->getHumanDatabase()->getHumanByID(mSelectedCastle->getCastleMasterID());
        break;
    case ChangeMasterType::COMMANDER:
        candidatePost = Human::GUARDIAN;
        holder = isGovSide(mHuman) ? govCommander : milCommander;
        break;
    case ChangeMasterType::MINISTER:
        candidatePost = isGovSide(mHuman) ? Human::GOV_COMMANDER : Human::MIL_COMMANDER;
        holder = isGovSide(mHuman) ? govCommander : milCommander;
        break;
    }
    Human::HumanUtil::createListFromCastleIDAndPost(pipe, &mCandidateList, mSelectedCastle->getCastleID(),
                                                    candidatePost);
    if (holder != nullptr) {
        Human::HumanUtil::removeHumanFromList(&mCandidateList, holder);
    }
    dialog->initDialog(holder, nullptr);
    dialog->setHumanContainer(&mCandidateList);
    stage::Watch<ChangeMaster> self(this);
    dialog->setTouchCallback([self](Human::Human* current, Human::Human* chosen) {
        if (ChangeMaster* command = self.get()) {
            command->mCurrentHuman = current;
            command->mChosenHuman = chosen;
            command->mPhase = PHASE_EXECUTE;
        }
    });
    dialog->setVisible(true);
    mPhase = PHASE_WAIT;
}

void ChangeMaster::phaseExecute() {
    mPhase = PHASE_WAIT;
    GameEvent::GameEvent* event = getCommandEvent();
    GameEvent::EventOptionParams params;
    params.humans.push_back(mChosenHuman);
    openEventDialog(event, std::move(params), [this, event] {
        // The event's first officer is the new holder, its second the one replaced.
        commitCommand(event, mChosenHuman, mCurrentHuman);
        if (Scene::MainScene* screen = Util::Utility::runningMainScene()) {
            screen->updateHeader();
        }
        endCommand();
    });
}

} // namespace Holvaren::Qel::Command
