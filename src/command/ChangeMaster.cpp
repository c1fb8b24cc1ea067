/*
 * Puts a new officer into a post, along two separate paths. executeAI ranks officers by ability
 * and job experience and applies each change at once. The player's path runs over several frames:
 * a castle is picked, then a successor in the change dialog, then the event's dialog is shown, and
 * the change is committed when that closes. Each step leaves its result in a member for the next,
 * and mPhase tells onFrame which step is due. Both paths need mHuman, the acting officer, whose
 * master id names the nation concerned.
 */
#include "command/ChangeMaster.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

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
// The three limits are exclusive: an officer qualifies from 300, 1500 and 4500 job experience on.
constexpr int kCastleMasterJobExp = 299;
constexpr int kCommanderJobExp = 1499;
constexpr int kMinisterJobExp = 4499;

// Picks the government or the military side for the event and for the player's dialog. Any other
// post, and null, counts as not government.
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
    // After a failed init the object has not been handed to autorelease, so it is deleted here
    // directly.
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

// For a commander change the event depends on the post mHuman holds at the moment of the call, so
// mHuman has to be set before the event is asked for.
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
        // Without an acting officer this falls to GOV_COMMANDER, and executeChangeCommander then
        // returns without a change.
        executeChangeCommander(mHuman != nullptr && mHuman->getPost() == Human::MIL_MINISTER
                                   ? ChangeCommanderType::MIL_COMMANDER
                                   : ChangeCommanderType::GOV_COMMANDER);
        break;
    case ChangeMasterType::MINISTER: {
        // A change of minister changes posts only: the three choices read one list of the nation.
        std::vector<Human::Human*> active;
        Human::HumanUtil::createListFromNationID(runningPipe(), &active,
                                                 mHuman != nullptr ? mHuman->getMasterID() : 0, false);
        // Each choice reads the posts again, so an officer who has left his commander post in an
        // earlier choice is no candidate in a later one. The order therefore decides who gets
        // which ministry when one officer leads in several abilities.
        executeChangeMinister(ChangeMinisterType::GOV_MINISTER, active);
        executeChangeMinister(ChangeMinisterType::MIL_MINISTER, active);
        executeChangeMinister(ChangeMinisterType::DIPLO_MINISTER, active);
        break;
    }
    }
}

// Does not ask whether mHuman can pay; executeChangeMasterAI calls getError for that before it
// comes here.
void ChangeMaster::changePost(Human::Human* human, Human::Human* old, Human::HumanPost post) {
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || human == nullptr) {
        return;
    }
    Human::HumanUtil::grantHumanPost(pipe, human, old, post);
    // The post is granted by now. Without an event or a chosen group there is nothing to charge,
    // and the change stands.
    GameEvent::GameEvent* event = getCommandEvent();
    const GameEvent::EVENT_RESULT_ACTIONS* group = event != nullptr ? event->chosenGroup() : nullptr;
    if (group == nullptr || mHuman == nullptr) {
        return;
    }
    for (const GameEvent::EVENT_RESULT_ACTION& action : group->actions) {
        if (action.effectType == GameEvent::EventEffectType::HP) {
            mHuman->addLife(GameEvent::GameEventUtil::getChargedLife(pipe, mHuman, action.value), false);
        }
    }
}

// Goes over the border castles first, so they have the first call on the acting officer's life and
// money. The player's officer is neither chosen nor replaced.
void ChangeMaster::executeChangeMasterAI() {
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || mHuman == nullptr) {
        return;
    }
    const int own = mHuman->getMasterID();
    Human::HumanDatabase* humans = pipe->getHumanDatabase();
    Human::Human* player = runningPlayer(pipe, runningPlayerAttr());

    std::vector<Castle::Castle*> border;
    Castle::CastleUtil::createListOutlineSelfArea(pipe, &border, own);
    // The nation's castles off the border, in list order, taken before any change. The nation is read without
    // the virtual call, as the castle database's walks do.
    std::vector<Castle::Castle*> interior;
    for (Castle::Castle* castle : pipe->getCastleDatabase()->getRecords()) {
        if (castle != nullptr && castle->Castle::getNationID() == own &&
            std::find(border.begin(), border.end(), castle) == border.end()) {
            interior.push_back(castle);
        }
    }
    GameEvent::GameEvent* event = getCommandEvent();

    // The first NORMAL officer with the strictly highest value at the castle (a value of 0 never wins), by
    // power and by economy, from one visit of its officers.
    struct Best {
        Human::Human* byPower = nullptr;
        int power = 0;
        Human::Human* byEconomy = nullptr;
        int economy = 0;
    };
    // Officers who already hold a post are passed over, so filling one castle does not strip
    // another of its master. With powers 70, 85 and 85 in list order the second officer wins,
    // since an equal value does not displace him.
    auto bestAt = [&](const Castle::Castle* castle) {
        Best best;
        for (Human::Human* human : humans->getHumansAtCastle(castle->getCastleID())) {
            if (human == player || human->Human::getPost() != Human::NORMAL ||
                human->Human::getJobExp() <= kCastleMasterJobExp ||
                !Human::HumanUtil::isActiveHuman(pipe, human)) {
                continue;
            }
            if (human->getPower() > best.power) {
                best.byPower = human;
                best.power = human->getPower();
            }
            if (human->getEconomy() > best.economy) {
                best.byEconomy = human;
                best.economy = human->getEconomy();
            }
        }
        return best;
    };
    // True when the castle is open to a change, that is, when its master is not the player.
    // Without a player every castle is open.
    auto mastersOthers = [player](const Castle::Castle* castle) {
        return player == nullptr || castle->getCastleMasterID() != player->getHumanID();
    };

    for (Castle::Castle* castle : border) {
        if (!mastersOthers(castle)) {
            continue;
        }
        Human::Human* chosen = bestAt(castle).byPower;
        // An officer who is master here already would cost the event's price for no change.
        if (chosen == nullptr || chosen->getHumanID() == castle->getCastleMasterID()) {
            continue;
        }
        // Asked again before each commit, because the commits before it may have used up what the
        // acting officer can pay. Castles without a suitable officer are skipped before this test
        // and cannot end the loop.
        if (getError() != COMMAND_ERROR_NONE) {
            break;
        }
        commitCommand(event, chosen, humans->getHumanByID(castle->getCastleMasterID()));
    }
    // A break in the border loop leads here too. Nothing has been paid in between, so the same
    // test then fails at the first interior castle that has a suitable officer.
    for (Castle::Castle* castle : interior) {
        if (!mastersOthers(castle)) {
            continue;
        }
        Human::Human* chosen = bestAt(castle).byEconomy;
        if (chosen == nullptr || chosen->getHumanID() == castle->getCastleMasterID()) {
            continue;
        }
        if (getError() != COMMAND_ERROR_NONE) {
            break;
        }
        // GUARDIAN is the post of a castle master, the same one phaseSecond looks for when it
        // lists candidates for a commander.
        changePost(chosen, humans->getHumanByID(castle->getCastleMasterID()), Human::GUARDIAN);
    }
}

// Chooses among the masters of the nation's castles, so a commander always comes from that rank.
void ChangeMaster::executeChangeCommander(ChangeCommanderType kind) {
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || mHuman == nullptr) {
        return;
    }
    const int own = mHuman->getMasterID();
    const Human::HumanPost post =
        kind == ChangeCommanderType::MIL_COMMANDER ? Human::MIL_COMMANDER : Human::GOV_COMMANDER;
    Human::HumanDatabase* humans = pipe->getHumanDatabase();
    Human::Human* player = runningPlayer(pipe, runningPlayerAttr());

    // The first officer found in the post counts as its holder; he is null when the post is
    // vacant.
    Human::Human* present = nullptr;
    for (Human::Human* human : humans->getHumansOfNation(own)) {
        if (human->getPost() == post) {
            present = human;
            break;
        }
    }
    // A player who holds the post keeps it.
    if (present != nullptr && present == player) {
        return;
    }
    // A military commander is measured by power alone, a government commander by a sum: economy 60
    // and diplomacy 55 give 115.
    auto measure = [kind](const Human::Human* h) {
        return kind == ChangeCommanderType::MIL_COMMANDER ? int{h->getPower()}
                                                          : int{h->getEconomy()} + int{h->getDiplomacy()};
    };
    // The nation's castles in list order, read in place: nothing below changes the list or a castle.
    Human::Human* best = nullptr;
    for (const Castle::Castle* castle : pipe->getCastleDatabase()->getRecords()) {
        if (castle == nullptr || castle->Castle::getNationID() != own) {
            continue;
        }
        Human::Human* master = humans->getHumanByID(castle->getCastleMasterID());
        if (master == nullptr || master == player || master == present) {
            continue;
        }
        // The first master met is taken without a test.
        if (best == nullptr || (master->getJobExp() > kCommanderJobExp && measure(master) > measure(best))) {
            best = master;
        }
    }
    // The present holder's own measure plays no part here, unlike in executeChangeMinister. With
    // no other master in the nation the post stays as it is.
    if (best != nullptr) {
        changePost(best, present, post);
    }
}

// Builds the list for a single choice. A null mHuman gives nation 0 here, and the other overload
// then returns before it reads the list.
void ChangeMaster::executeChangeMinister(ChangeMinisterType kind) {
    std::vector<Human::Human*> active;
    Human::HumanUtil::createListFromNationID(runningPipe(), &active,
                                             mHuman != nullptr ? mHuman->getMasterID() : 0, false);
    executeChangeMinister(kind, active);
}

void ChangeMaster::executeChangeMinister(ChangeMinisterType kind, const std::vector<Human::Human*>& active) {
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || mHuman == nullptr) {
        return;
    }
    Human::HumanPost post = Human::GOV_MINISTER;
    // post, compare and measure belong together and must be switched together. The front of the
    // sorted list is taken as the best officer, so compare has to put the highest value of the
    // same ability first.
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
    Human::Human* player = runningPlayer(pipe, runningPlayerAttr());

    Human::Human* present = nullptr;
    std::vector<Human::Human*> candidates;
    // One pass finds both the holder and the candidates. Commanders of either side may rise to any
    // of the three ministries.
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
    // The sort is stable, so officers of equal ability stay in list order and the same list gives
    // the same choice.
    std::stable_sort(candidates.begin(), candidates.end(), compare);
    // A vacant post goes to the best candidate without a comparison. A holder yields only to a
    // strictly higher value: against a holder with 80, a candidate with 80 changes nothing and one
    // with 81 takes the post.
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
    // The list and the selection are members because pickCastle hands out pointers to them, and
    // the selection is written only after this call has returned.
    mCastleList.clear();
    Castle::CastleUtil::getAreaByNationID(mHuman->getMasterID(), &mCastleList, pipe->getCastleDatabase());
    pickCastle(&mCastleList, &mSelectedCastle);
}

void ChangeMaster::phaseSecond() {
    DatabasePipe* pipe = runningPipe();
    Scene::MainScene* screen = Util::Utility::runningMainScene();
    Dialog::ChangeHumanDialog* dialog = screen != nullptr ? screen->getChangeHumanDialog() : nullptr;
    // A castle dialog that reported no castle also ends the command here, without a save.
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
    // For a castle master the candidates are the officers without a post at the chosen castle. For
    // a commander they are those of GUARDIAN rank there, and the holder may sit in another castle.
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
    // The holder must not be offered as his own successor.
    if (holder != nullptr) {
        Human::HumanUtil::removeHumanFromList(&mCandidateList, holder);
    }
    dialog->initDialog(holder, nullptr);
    dialog->setHumanContainer(&mCandidateList);
    // The callback may be called after the command is gone, so it reaches the command through the
    // watch and then does nothing.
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
    // Set before the dialog opens: onFrame would otherwise open it again on the next frame.
    // openEventDialog may also run the closing step at once, which ends the command.
    mPhase = PHASE_WAIT;
    GameEvent::GameEvent* event = getCommandEvent();
    GameEvent::EventOptionParams params;
    params.humans.push_back(mChosenHuman);
    // finishCommand would commit with mHuman as the first officer, so its steps are written out
    // here. endCommand comes last because the commit still reads members of the command.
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
