/*
 * Opens wars on castles beside the nation, for the computer and for the player, with beginWar as
 * the one place where a war is built and registered. executeAI takes stock of officers and
 * soldiers once, then tries castle after castle through tryAttackCastle and commits at the end.
 * The player goes through the phases: phaseFirst settles mTargetCastle, phaseSecond offers the
 * officers who can join and stores the chosen ones in mAttackHumans, and phaseExecute commits,
 * then opens the war. Both ways find their officers with collectCanJoin, and the war registry
 * decides who is still free.
 */
#include "command/AttackOrder.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "dialog/ReserveWarDialog.h"
#include "model/DatabasePipe.h"
#include "model/IdSlots.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/castle/CastleUtil.h"
#include "model/castlepathway/CastlePathwayDatabase.h"
#include "model/diplomacy/DiplomacyDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/human/HumanUtil.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "model/war/War.h"
#include "model/war/WarDatabase.h"
#include "shell/MainScene.h"
#include "stage/scene/Watch.h"
#include "stage/system/Log.h"
#include "stream/Notification.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Command {

namespace {

constexpr int kEventID = 50011;
constexpr size_t kMaxAttackers = 4;
constexpr size_t kDefenderPlaces = 4;
constexpr double kAttackThreshold = 0.8;

// Asks the databases afresh on each call, which suits the single pass over the player's castle
// list; the computer rule uses OpenTargets, which remembers alliances.
bool isOpenTarget(DatabasePipe* pipe, int own, const Castle::Castle* castle) {
    return castle->getNationID() != own && !pipe->getWarDatabase()->isNowWar(castle->getCastleID()) &&
           !pipe->getDiplomacyDatabase()->isAliance(own, castle->getNationID());
}

// The active officers at each of a nation's castles, in database order, from one walk: a war changes none of
// this, so one computer rule reads it for every castle it tries.
struct Stations {
    // officers[i] belongs to the castle at position i of castles, so the result of find serves as
    // the index into officers, and a negative one means the castle is not held here.
    IdSlots castles;
    std::vector<std::vector<Human::Human*>> officers;
    size_t count = 0; // of officers in all
};

// Whether the nation's castles are open to its attacks, asking the alliance of each other nation once: a
// computer rule changes no alliance, while the wars it opens are asked afresh each time.
class OpenTargets {
public:
    OpenTargets(DatabasePipe* pipe, int own) : mPipe(pipe), mOwn(own) { mAllied.reserve(kUsualNations); }
    bool isOpen(const Castle::Castle* castle) {
        const int nationID = castle->getNationID();
        // War is asked before the remembered alliances and is not stored, because a war opened
        // earlier in the same rule has to close its castle to a second attack.
        if (nationID == mOwn || mPipe->getWarDatabase()->isNowWar(castle->getCastleID())) {
            return false;
        }
        for (const auto& [known, allied] : mAllied) {
            if (known == nationID) {
                return !allied;
            }
        }
        const bool allied = mPipe->getDiplomacyDatabase()->isAliance(mOwn, nationID);
        mAllied.emplace_back(nationID, allied);
        return !allied;
    }

private:
    // Only the room reserved at the start: with more nations the list simply grows.
    static constexpr size_t kUsualNations = 16;
    DatabasePipe* mPipe;
    int mOwn;
    std::vector<std::pair<int, bool>> mAllied;
};

Stations makeStations(DatabasePipe* pipe, int nationID) {
    std::vector<Castle::Castle*> own;
    pipe->getCastleDatabase()->createCastlesByNationID(&own, nationID);
    std::vector<int32_t> ids;
    Castle::CastleUtil::appendCastleIDs(own, &ids);
    // The IDs are moved into castles, so the loop below reads them back from there and no longer
    // from ids.
    Stations stations{IdSlots(std::move(ids)), {}};
    stations.officers.resize(own.size());
    for (size_t i = 0; i < own.size(); ++i) {
        const auto present = pipe->getHumanDatabase()->getHumansAtCastle(stations.castles.ids()[i]);
        stations.officers[i].reserve(present.size());
        for (Human::Human* human : present) {
            if (Human::HumanUtil::isActiveHuman(pipe, human)) {
                stations.officers[i].push_back(human);
                ++stations.count;
            }
        }
    }
    return stations;
}

// The officers of the nation's castles on a road to the target who are at no war; stations may be null.
void collectCanJoin(DatabasePipe* pipe, int nationID, int targetCastleID, const Stations* stations,
                    std::vector<Human::Human*>* list) {
    std::vector<Human::Human*> stationed;
    // Read in place: the walk changes no road.
    for (int32_t id : pipe->getCastlePathwayDatabase()->getNeighboringCastleIDs(targetCastleID)) {
        const Castle::Castle* castle = pipe->getCastleDatabase()->getCastleByID(id);
        if (castle == nullptr || castle->getNationID() != nationID) {
            continue;
        }
        // Without stations, or for a castle they do not hold, the position is negative and the
        // officers are fetched from the database for this castle.
        const int at = stations != nullptr ? stations->castles.find(id) : -1;
        if (at < 0) {
            Human::HumanUtil::createListFromCastleID(pipe, &stationed, id, false);
        }
        for (Human::Human* human : at >= 0 ? stations->officers[static_cast<size_t>(at)] : stationed) {
            // Stations are read once at the start of the rule, so war is checked here on each
            // call: an officer already sent against one castle is left out for the next.
            if (!pipe->getWarDatabase()->isWar(human->getHumanID())) {
                list->push_back(human);
            }
        }
    }
}

// The computer's attack on the command's target castle: the four strongest who can join, when their
// soldiers reach 0.8 of the castle's.
bool tryAttackCastle(AttackOrder* command, DatabasePipe* pipe, const Stations& stations, int castleID,
                     int soldiers, std::vector<Human::Human*>* candidates) {
    candidates->clear();
    collectCanJoin(pipe, command->getHuman()->getMasterID(), castleID, &stations, candidates);
    if (candidates->empty()) {
        return false;
    }
    // The sort is stable, so officers who compare equal stay in the order in which they were
    // collected, and the same input gives the same four.
    std::stable_sort(candidates->begin(), candidates->end(), Human::HumanUtil::compareMilitaryPower);
    const size_t n = std::min(candidates->size(), kMaxAttackers);
    War::WarDatabase* wars = pipe->getWarDatabase();
    std::vector<Human::Human*> free;
    free.reserve(n);
    int sum = 0;
    for (size_t i = 0; i < n; ++i) {
        Human::Human* human = (*candidates)[i];
        if (!wars->isWar(human->getHumanID())) {
            free.push_back(human);
            sum += human->getMilitaryPower();
        }
    }
    // The limit is cut to a whole number, and reaching it is enough. Against 1000 soldiers it is
    // 800, so officers with 300, 250, 150 and 100 attack; with 99 in the last place the sum is 799
    // and they stay. Against 999 soldiers, 799.2 becomes 799.
    if (sum < static_cast<int>(static_cast<double>(soldiers) * kAttackThreshold)) {
        return false;
    }
    *command->getAttackHumans() = free;
    // The list passed is the command's own, so after the rule it holds the attackers of the latest
    // war opened.
    command->beginWar(castleID, command->getAttackHumans());
    return true;
}

} // namespace

AttackOrder* AttackOrder::create() {
    auto* command = new AttackOrder();
    if (command->init()) {
        command->autorelease();
        return command;
    }
    delete command;
    return nullptr;
}

bool AttackOrder::init() {
    if (!Command::init()) {
        return false;
    }
    mPhase = PHASE_FIRST;
    return true;
}

GameEvent::GameEvent* AttackOrder::getCommandEvent() {
    return lookUpCommandEvent(kEventID);
}

void AttackOrder::createCanJoinContainer(std::vector<Human::Human*>* list) {
    if (list == nullptr) {
        return;
    }
    // Clearing comes before the checks below, so a call without a pipe, officer or target leaves
    // an empty list and not the previous result.
    list->clear();
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || mHuman == nullptr || mTargetCastle == nullptr) {
        return;
    }
    // No stations are passed, so the officers are looked up as they stand at this moment.
    collectCanJoin(pipe, mHuman->getMasterID(), mTargetCastle->getCastleID(), nullptr, list);
}

void AttackOrder::beginWar(int castleID, const std::vector<Human::Human*>* attackers) {
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || mHuman == nullptr || attackers == nullptr) {
        return;
    }
    const Castle::Castle* target = pipe->getCastleDatabase()->getCastleByID(castleID);
    // With the places null, A, B the war starts from the castle of A, even if B stands in another
    // one.
    auto first =
        std::find_if(attackers->begin(), attackers->end(), [](Human::Human* h) { return h != nullptr; });
    if (target == nullptr || first == attackers->end()) {
        stage::Log::debug(
            Util::Utility::format("AttackOrder: no war on castle %d without a castle or officer", castleID));
        return;
    }
    War::WarDatabase* wars = pipe->getWarDatabase();
    auto* war = new War::War();
    // One above the highest ID in the registry, so 8 follows 7. The war has to be added before the
    // next one is numbered, or both would get the same ID.
    war->setWarID(wars->getMaxWarID() + 1);
    war->setCastleID(castleID);
    war->setSrcCastleID((*first)->getCastleID());
    war->setAttackerNationID(mHuman->getMasterID());
    war->setDefenderNationID(target->getNationID());
    // Each side is set once: every change of a side makes the next question of who is at war rebuild.
    std::vector<int32_t> attackerIDs;
    attackerIDs.reserve(attackers->size());
    for (Human::Human* human : *attackers) {
        if (human != nullptr) {
            attackerIDs.push_back(human->getHumanID());
        }
    }
    war->setAttacker(std::move(attackerIDs));
    std::vector<Human::Human*> defenders;
    Human::HumanUtil::createListFromCastleID(pipe, &defenders, castleID, false);
    std::stable_sort(defenders.begin(), defenders.end(), Human::HumanUtil::compareHumanPoint);
    // An officer at war keeps his place: a fifth does not step up.
    std::vector<int32_t> defenderIDs;
    defenderIDs.reserve(kDefenderPlaces);
    // The limit counts places, not free officers: of five in the castle with the second at war,
    // the first, third and fourth defend. A castle without officers gets a war with no defenders.
    for (size_t i = 0; i < defenders.size() && i < kDefenderPlaces; ++i) {
        if (!wars->isWar(defenders[i]->getHumanID())) {
            defenderIDs.push_back(defenders[i]->getHumanID());
        }
    }
    war->setDefender(std::move(defenderIDs));
    // The war goes in with both sides filled, so the next target check and search for officers can
    // already take it into account.
    wars->add(war);

    Scene::MainScene* screen = Util::Utility::runningMainScene();
    PlayerAttribute* attr = runningPlayerAttr();
    // The notice and the higher battle count are for a player who takes part, while the map below
    // is refreshed for each war if the main scene is there.
    if (attr != nullptr && war->isJoin(attr->getSelfHumanID())) {
        Stream::Notification notice;
        notice.type = Stream::NOTIFICATION_TYPE_WAR_JOINED;
        notice.param1 = war->getWarID();
        attr->addNotification(notice);
        if (screen != nullptr) {
            screen->updateNotification();
        }
        attr->addCount(PlayerAttribute::JOIN_BATTLE_COUNT);
    }
    if (screen != nullptr) {
        screen->updateMap();
    }
}

void AttackOrder::executeAI() {
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || mHuman == nullptr) {
        return;
    }
    const int own = mHuman->getMasterID();
    Castle::CastleDatabase* castles = pipe->getCastleDatabase();
    Human::HumanDatabase* humans = pipe->getHumanDatabase();
    Nation::Nation* nation = pipe->getNationDatabase()->getNationByID(own);
    const Stations stations = makeStations(pipe, own);
    // Those who can join are officers of the stations, each once: room for all of them at once.
    std::vector<Human::Human*> candidates;
    candidates.reserve(stations.count);
    OpenTargets open(pipe, own);

    std::vector<Nation::NATION_ATTACK_TARGET>* targets =
        nation != nullptr ? nation->getTargetContainer() : nullptr;
    if (targets != nullptr && !targets->empty()) {
        // A war moves no officer, so the castles' soldiers are counted once for the whole rule.
        std::vector<int32_t> targetIDs;
        for (const Nation::NATION_ATTACK_TARGET& target : *targets) {
            targetIDs.push_back(target.castleID);
        }
        const IdSlots targetSlots(std::move(targetIDs));
        const std::vector<int> targetSoldiers = humans->getCountMilitaryPowerByCastleIDs(targetSlots.ids());
        // The index moves only past targets that stay in the list. Erasing shifts the next target
        // into place i, so advancing as well would skip it.
        for (size_t i = 0; i < targets->size();) {
            const int castleID = (*targets)[i].castleID;
            Castle::Castle* castle = castles->getCastleByID(castleID);
            if (castle == nullptr) {
                stage::Log::debug(Util::Utility::format(
                    "AttackOrder: nation %d drops target castle %d, which is gone", own, castleID));
                targets->erase(targets->begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            // A target that is not open now stays recorded for a later turn, as does one the
            // officers are too weak to attack.
            if (!open.isOpen(castle)) {
                ++i;
                continue;
            }
            mTargetCastle = castle;
            // Looked up by castle and not by i, because erasing shifts the targets but not the
            // counts: with 10, 20 and 30 listed and 20 erased, 30 stands at index 1 while its
            // soldiers are still at 2.
            const int soldiers = targetSoldiers[static_cast<size_t>(targetSlots.find(castleID))];
            if (tryAttackCastle(this, pipe, stations, castleID, soldiers, &candidates)) {
                targets->erase(targets->begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    } else {
        // The neighbours of each border castle in turn, read in place: the walk changes no road nor castle.
        const CastlePathway::CastlePathwayDatabase* roads = pipe->getCastlePathwayDatabase();
        std::vector<CastlePathway::CastlePathwayDatabase::RoadEnds> near;
        // The lengths are summed first so that reached can be filled with a single allocation.
        size_t count = 0;
        for (const Castle::Castle* castle : roads->getBorderCastles(*castles, own)) {
            near.push_back(roads->getNeighboringCastleIDs(castle->getCastleID()));
            count += static_cast<size_t>(near.back().end() - near.back().begin());
        }
        std::vector<int32_t> reached;
        reached.reserve(count);
        for (const CastlePathway::CastlePathwayDatabase::RoadEnds& ends : near) {
            reached.insert(reached.end(), ends.begin(), ends.end());
        }
        // Counted once for the whole rule, position by position: a war moves no officer.
        const std::vector<int> reachedSoldiers = humans->getCountMilitaryPowerByCastleIDs(reached);
        // A castle beside two border castles stands in the list twice. When the first try has
        // opened a war, isOpen turns the second away; when it has failed, the castle is tried
        // again. The nation's own castles are turned away too.
        for (size_t at = 0; at < reached.size(); ++at) {
            const int32_t id = reached[at];
            Castle::Castle* castle = castles->getCastleByID(id);
            if (castle == nullptr || !open.isOpen(castle)) {
                continue;
            }
            mTargetCastle = castle;
            tryAttackCastle(this, pipe, stations, id, reachedSoldiers[at], &candidates);
        }
    }
    // Committed once after all the tries, even when no war was opened.
    commitCommand(getCommandEvent(), mHuman, nullptr);
}

void AttackOrder::phaseFirst() {
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || mHuman == nullptr) {
        abandon();
        return;
    }
    const int own = mHuman->getMasterID();
    Castle::CastleUtil::createListNeighborhoodBySelfArea(pipe, &mCastles, own);
    mCastles.erase(std::remove_if(mCastles.begin(), mCastles.end(),
                                  [pipe, own](Castle::Castle* c) { return !isOpenTarget(pipe, own, c); }),
                   mCastles.end());
    // Both addresses are of members, so they stay valid after this method returns, for as long as
    // the command lives.
    pickCastle(&mCastles, &mTargetCastle);
}

void AttackOrder::phaseSecond() {
    Scene::MainScene* screen = Util::Utility::runningMainScene();
    Dialog::ReserveWarDialog* dialog = screen != nullptr ? screen->getReserveWarDialog() : nullptr;
    if (dialog == nullptr) {
        abandon();
        return;
    }
    // Needs mTargetCastle to be set by now: without it the list comes back empty.
    createCanJoinContainer(&mCandidates);
    dialog->initDialog(mCandidates);
    dialog->setHumanContainer(&mCandidates);
    stage::Watch<AttackOrder> self(this);
    dialog->setCallback([self](std::vector<Human::Human*> humans) {
        if (AttackOrder* command = self.get()) {
            // The officers are stored before the phase changes, since phaseExecute hands
            // mAttackHumans to beginWar.
            command->mAttackHumans = std::move(humans);
            command->mPhase = PHASE_EXECUTE;
        }
    });
    dialog->setVisible(true);
    mPhase = PHASE_WAIT;
}

void AttackOrder::phaseExecute() {
    // The phase goes back to waiting before the dialog opens, so that another pass does not open
    // it again.
    mPhase = PHASE_WAIT;
    GameEvent::GameEvent* event = getCommandEvent();
    openEventDialog(event, [this, event] {
        // The war opens even when the commit has ended the game.
        commitCommand(event, mHuman, nullptr);
        if (mTargetCastle != nullptr) {
            const int castleID = mTargetCastle->getCastleID();
            beginWar(castleID, &mAttackHumans);
            DatabasePipe* pipe = runningPipe();
            if (Nation::Nation* nation = pipe->getNationDatabase()->getNationByID(mHuman->getMasterID())) {
                // The attacked castle leaves the recorded targets, just as executeAI erases a
                // target it has attacked.
                nation->removeAttackTarget(castleID);
            }
        }
        if (Scene::MainScene* screen = Util::Utility::runningMainScene()) {
            screen->updateHeader();
        }
        // The command ends last, because the steps above still read its members.
        endCommand();
    });
}

} // namespace Holvaren::Qel::Command
