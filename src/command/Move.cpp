/*
 * Moves an officer to another castle, along two separate paths. For the player, phaseFirst gathers
 * the permitted castles and hands them to the picker together with mMoveCastle, and phaseSecond
 * shows the event and applies the choice in the dialog's callback. For a computer officer,
 * executeAI picks by post, sets the castle itself and commits the event afterwards. In both paths
 * the castle is set before the commit. The member list mCanMoveCastles is rebuilt by
 * getCanMoveCastle whenever it is needed, so getError and phaseFirst do not depend on each other's
 * result.
 */
#include "command/Move.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "gameevent/GameEvent.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/castle/CastleUtil.h"
#include "model/castlepathway/CastlePathwayDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "model/war/WarDatabase.h"
#include "shell/MainScene.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Command {

namespace {

constexpr int kEventID = 50008;
// Must stay above any real soldier count: weakestCastle starts its minimum here, and a castle
// holding this many or more would never be picked.
constexpr int kNoSoldiersYet = 99999999;

// To a border castle of the nation that the officer can reach by road; false when there is none.
bool chooseReachableOutlineCastle(DatabasePipe* pipe, Human::Human* human) {
    CastlePathway::CastlePathwayDatabase* roads = pipe->getCastlePathwayDatabase();
    const Castle::CastleDatabase* castles = pipe->getCastleDatabase();
    if (roads == nullptr || castles == nullptr) {
        return false;
    }
    std::vector<int32_t> ids;
    Castle::CastleUtil::appendCastleIDs(roads->getBorderCastles(*castles, human->getMasterID()), &ids);
    if (ids.empty()) {
        return false;
    }
    // Every border castle is searched from the same start: one search answers them all.
    std::vector<int32_t> costs;
    // The costs are read back by the index of ids, so both lists must keep the same order.
    roads->generateCosts(castles, human->getCastleID(), ids, &costs);
    size_t reachable = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        // A cost of zero or less counts as unreachable. Kept ids slide to the front: ids 4, 7, 9
        // with costs 3, 0, 5 become 4, 9, 9 with reachable 2.
        if (costs[i] > 0) {
            ids[reachable++] = ids[i];
        }
    }
    if (reachable == 0) {
        return false;
    }
    // Bounded by reachable, not by the size of ids, because stale ids remain behind the kept ones.
    const int pick = Util::Utility::random(static_cast<int>(reachable));
    human->setCastleID(ids[static_cast<size_t>(pick)]);
    return true;
}

// The castle of the list with the fewest soldiers, the first of equals; null for an empty list.
Castle::Castle* weakestCastle(const Human::HumanDatabase& humans,
                              const std::vector<Castle::Castle*>& castles) {
    std::vector<int32_t> ids;
    Castle::CastleUtil::appendCastleIDs(castles, &ids);
    // One count per castle, matched by index: soldiers[i] belongs to castles[i].
    const std::vector<int> soldiers = humans.getCountMilitaryPowerByCastleIDs(ids);
    Castle::Castle* weakest = nullptr;
    int least = kNoSoldiersYet;
    for (size_t i = 0; i < castles.size(); ++i) {
        // Counts of 300, 120 and 120 lower the minimum to 300 and then 120; the third castle is
        // not smaller, so the second one stays.
        if (soldiers[i] < least) {
            weakest = castles[i];
            least = soldiers[i];
        }
    }
    return weakest;
}

} // namespace

Move* Move::create() {
    auto* command = new Move();
    // The object goes to the autorelease pool only after a successful init; until then it is owned
    // here and a failed one is deleted by hand.
    if (command->init()) {
        command->autorelease();
        return command;
    }
    delete command;
    return nullptr;
}

bool Move::init() {
    if (!Command::init()) {
        return false;
    }
    mPhase = PHASE_FIRST;
    return true;
}

GameEvent::GameEvent* Move::getCommandEvent() {
    return lookUpCommandEvent(kEventID);
}

int Move::getError() {
    const int error = Command::getError();
    // A shared error wins over the war and castle errors. Without an officer the base's answer
    // stands, since the checks below read him.
    if (error != COMMAND_ERROR_NONE || mHuman == nullptr) {
        return error;
    }
    DatabasePipe* pipe = runningPipe();
    if (pipe != nullptr && pipe->getWarDatabase()->isWar(mHuman->getHumanID())) {
        return COMMAND_ERROR_IN_WAR;
    }
    PlayerAttribute* attr = runningPlayerAttr();
    // The id first: the player's record is looked up only for an officer who may be him.
    if (attr != nullptr && attr->getSelfHumanID() == mHuman->getHumanID() && attr->getSelfHuman() == mHuman) {
        // Leaves the member list refilled as a side effect. For other officers no list is built
        // here.
        getCanMoveCastle();
        if (mCanMoveCastles.empty()) {
            return COMMAND_ERROR_NO_CASTLE_TO_MOVE;
        }
    }
    return COMMAND_ERROR_NONE;
}

void Move::getCanMoveCastle() {
    // Emptied before the checks, so that an early return leaves no castles from a previous call.
    mCanMoveCastles.clear();
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || mHuman == nullptr) {
        return;
    }
    Castle::CastleDatabase* castles = pipe->getCastleDatabase();
    if (mHuman->getPost() != Human::NONE) {
        // The master id serves as the nation id, just as executeAI passes it to getNationByID.
        Castle::CastleUtil::getAreaByNationID(mHuman->getMasterID(), &mCanMoveCastles, castles);
    } else {
        for (int i = 0; i < castles->getCount(); ++i) {
            mCanMoveCastles.push_back(castles->getCastle(static_cast<unsigned>(i)));
        }
    }
    const int here = mHuman->getCastleID();
    // Applies to both lists above. remove_if only shifts the kept castles forward; erase then cuts
    // off the leftover tail.
    mCanMoveCastles.erase(std::remove_if(mCanMoveCastles.begin(), mCanMoveCastles.end(),
                                         [here](Castle::Castle* c) { return c->getCastleID() == here; }),
                          mCanMoveCastles.end());
}

void Move::executeAI() {
    DatabasePipe* pipe = runningPipe();
    GameEvent::GameEvent* event = getCommandEvent();
    // The war rule of getError is repeated because this method does not call getError.
    if (pipe == nullptr || mHuman == nullptr || pipe->getWarDatabase()->isWar(mHuman->getHumanID())) {
        return;
    }
    Castle::CastleDatabase* castles = pipe->getCastleDatabase();
    Human::HumanDatabase* humans = pipe->getHumanDatabase();
    bool moved = false;
    switch (mHuman->getPost()) {
    case Human::NONE: {
        // Read in place: nothing between the lookup and the pick changes a road.
        const CastlePathway::CastlePathwayDatabase::RoadEnds roads =
            pipe->getCastlePathwayDatabase()->getNeighboringCastleIDs(mHuman->getCastleID());
        // Guards the draw: a castle without roads leaves nothing to pick from, and the officer
        // stays.
        if (!roads.empty()) {
            const auto count = static_cast<int>(roads.end() - roads.begin());
            mHuman->setCastleID(roads.begin()[Util::Utility::random(count)]);
            moved = true;
        }
        break;
    }
    case Human::NORMAL: {
        // Two draws in three send him to the border. If no border castle can be reached he stays
        // put; the weakest castle is not tried instead.
        if (Util::Utility::random(3) != 0) {
            moved = chooseReachableOutlineCastle(pipe, mHuman);
            break;
        }
        std::vector<Castle::Castle*> own;
        castles->createCastlesByNationID(&own, mHuman->getMasterID());
        Castle::Castle* weakest = weakestCastle(*humans, own);
        if (weakest != nullptr) {
            // Also when he stands there already: he then only takes its master as his guardian.
            mHuman->setCastleID(weakest->getCastleID());
            moved = true;
            // When no master is found for the castle, the officer keeps the guardian he had.
            if (const Human::Human* master = humans->getHumanByID(weakest->getCastleMasterID())) {
                mHuman->setGuardianID(master->getHumanID());
            }
        }
        break;
    }
    case Human::GUARDIAN: {
        // A guardian returns to the castle he himself is master of; if he is already there,
        // nothing is committed.
        const Castle::Castle* castle = castles->getCastleByMasterID(mHuman->getHumanID());
        if (castle != nullptr && castle->getCastleID() != mHuman->getCastleID()) {
            mHuman->setCastleID(castle->getCastleID());
            moved = true;
        }
        break;
    }
    case Human::GOV_COMMANDER:
    case Human::GOV_MINISTER:
    case Human::MIL_MINISTER:
    case Human::DIPLO_MINISTER: {
        // These four posts follow the nation's head to whatever castle he is in.
        const Nation::Nation* nation = pipe->getNationDatabase()->getNationByID(mHuman->getMasterID());
        const Human::Human* ruler = nation != nullptr ? humans->getHumanByID(nation->getHeadID()) : nullptr;
        if (ruler != nullptr && ruler->getCastleID() != mHuman->getCastleID()) {
            mHuman->setCastleID(ruler->getCastleID());
            moved = true;
        }
        break;
    }
    case Human::MIL_COMMANDER:
        moved = chooseReachableOutlineCastle(pipe, mHuman);
        break;
    case Human::MASTER:
        // One chance in a hundred for each call.
        if (Util::Utility::random(100) == 0) {
            moved = chooseReachableOutlineCastle(pipe, mHuman);
        }
        break;
    default:
        break;
    }
    // The castle has already changed at this point: if the event is missing or cannot happen, the
    // move stands and only the commit is left out.
    if (moved && event != nullptr && event->isHappen(runningPlayerAttr(), pipe)) {
        commitCommand(event, mHuman, nullptr);
    }
}

void Move::phaseFirst() {
    if (mHuman == nullptr) {
        abandon();
        return;
    }
    getCanMoveCastle();
    pickCastle(&mCanMoveCastles, &mMoveCastle);
}

void Move::phaseSecond() {
    mPhase = PHASE_WAIT;
    GameEvent::GameEvent* event = getCommandEvent();
    openEventDialog(event, [this, event] {
        if (mMoveCastle != nullptr) {
            // Set before the commit, so that the event is applied with the officer in his new
            // castle. Without a chosen castle he stays, and the event is still committed.
            mHuman->setCastleID(mMoveCastle->getCastleID());
        }
        commitCommand(event, mHuman, nullptr);
        if (Scene::MainScene* screen = Util::Utility::runningMainScene()) {
            // Refreshed after the commit, so that the screen shows both the new castle and the
            // values the event changed.
            screen->updateHeader();
            screen->updateMap();
        }
        endCommand();
    });
}

} // namespace Holvaren::Qel::Command
