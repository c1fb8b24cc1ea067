/*
 * Puts a newly created officer into a loaded world in three steps: start values, placement, then
 * date and lifespan. setStartValues works on the officer alone, placeOfficer moves him into the
 * officer database under a new id, and startGame finds him again by that id. No state is kept
 * between the calls, so the caller has to keep the order and pass the id along.
 */
#include "shell/NewGame.h"

#include <cstdint>

#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "model/scenario/Scenario.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Scene {

using Util::Utility;

void NewGame::setStartValues(Human::Human* officer) {
    if (officer == nullptr) {
        return;
    }
    officer->setLife(500);
    officer->setMilitaryPower(500);
    // random(n) yields 0 to n - 1, so this draws one of the Equip values 0 to 3.
    officer->setEquipment(static_cast<Human::Equip>(Utility::random(4)));
    officer->setOfficialPay(20);
    officer->setMoney(100);
}

NewGame::PlaceResult NewGame::placeOfficer(DatabasePipe* pipe, std::unique_ptr<Human::Human> officer,
                                           int nationID, int* id, int castleID) {
    if (pipe == nullptr || officer == nullptr) {
        return PlaceResult::NO_CASTLE;
    }
    Human::HumanDatabase* humans = pipe->getHumanDatabase();
    Castle::CastleDatabase* castles = pipe->getCastleDatabase();
    const Castle::Castle* start = nullptr;
    // A castle id counts only together with a nation; without a lord it is ignored and the castle
    // is drawn.
    if (nationID != 0) {
        const Nation::Nation* nation = pipe->getNationDatabase()->getNationByID(nationID);
        if (nation == nullptr) {
            return PlaceResult::NO_NATION;
        }
        if (castleID != 0) {
            start = castles->getCastleByID(castleID);
        } else if (const Human::Human* ruler = humans->getHumanByID(nation->getHeadID()); ruler != nullptr) {
            start = castles->getCastleByID(ruler->getCastleID());
        }
        // Catches a given castle id that matches nothing as well as a missing ruler or a ruler
        // without a castle. The checks all come before the first write to the officer or the
        // database.
        if (start == nullptr) {
            return PlaceResult::NO_RULER_CASTLE;
        }
    } else if (castles->getCount() == 0) {
        return PlaceResult::NO_CASTLE;
    }

    // One above the highest id in use, so it cannot clash. It must be read before the officer is
    // added.
    const int newID = humans->getMaxID() + 1;
    officer->setHumanID(newID);
    officer->setGoodAndEvil(50);
    officer->setState(Human::STATE_HEALTHY);
    if (start != nullptr) {
        officer->setPost(Human::NORMAL);
        officer->setMasterID(nationID);
        officer->setCastleID(start->getCastleID());
        officer->setMilitaryPower(500);
    } else {
        // By position in the database, not by id.
        const Castle::Castle* castle =
            castles->getCastle(static_cast<unsigned>(Utility::random(castles->getCount())));
        officer->setPost(Human::NONE);
        officer->setCastleID(castle->getCastleID());
        // Replaces the 500 soldiers from setStartValues: without a lord he commands none.
        officer->setMilitaryPower(0);
    }
    // Ownership passes to the database here; the unique_ptr is empty afterwards.
    humans->add(officer.release());
    if (id != nullptr) {
        *id = newID;
    }
    return PlaceResult::PLACED;
}

void NewGame::startGame(PlayerAttribute* attributes, DatabasePipe* pipe, int id) {
    if (attributes == nullptr || pipe == nullptr || pipe->getScenario() == nullptr) {
        return;
    }
    const Scenario::Scenario* scenario = pipe->getScenario();
    attributes->setSelfHumanID(id);
    attributes->setYear(scenario->getBeginYear());
    attributes->setMonth(scenario->getBeginMonth());
    Human::Human* officer = pipe->getHumanDatabase()->getHumanByID(id);
    // An unknown id, such as the 0 of a failed placement, still leaves the date set on the
    // attributes.
    if (officer == nullptr) {
        return;
    }
    // Aged like the loaded officers from the first frame on, not only from the first month's set-up.
    officer->setNowYear(scenario->getBeginYear());
    officer->setBorn(static_cast<int16_t>(scenario->getBeginYear() - 16));
    // Reads the birth year just set, so setBorn must come first. A scenario starting in 200 gives
    // birth in 184 and death between 234 and 263.
    officer->setDeath(static_cast<int16_t>(officer->getBorn() + Utility::random(30) + 50));
}

} // namespace Holvaren::Qel::Scene
