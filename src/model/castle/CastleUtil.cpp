/*
 * Works out income, unrest, recruiting and assault figures for castles, and picks castles by
 * nation, road links or chance. Callers pass in a DatabasePipe through which castles, officers,
 * roads and wars are reached; an absent castle or database mostly leads to 0, null or an empty
 * list. Income, recruiting and assault figures are computed in float and cut to int by
 * truncateToInt. An assault is the one operation here that sets new values on a castle and an
 * officer.
 */
#include "model/castle/CastleUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/DatabasePipe.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/castlepathway/CastlePathwayDatabase.h"
#include "model/country/Country.h"
#include "model/country/CountryDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/human/HumanUtil.h"
#include "model/nation/NationUtil.h"
#include "model/war/WarDatabase.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Castle {

namespace {

// Truncation toward zero that saturates at the 32-bit range instead of overflowing.
int truncateToInt(float value) {
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    // This is the largest float below 2^31, so whatever passes both range tests fits in an int.
    if (value >= 2147483520.0f) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0f) {
        return INT32_MIN;
    }
    return static_cast<int>(value);
}

const Human::Human* governingCommander(DatabasePipe* pipe, PlayerAttribute* attributes,
                                       const Castle& castle) {
    // Nation 0 means the castle belongs to nobody, so there is no commander to look up.
    if (castle.getNationID() == 0) {
        return nullptr;
    }
    return Human::HumanUtil::getCommander(attributes, pipe, castle.getNationID(), Human::GOV_COMMANDER);
}

template <class T>
void appendOnce(std::vector<T>* list, T value) {
    // A linear search that keeps the order of first appearance, which later sets the order of the
    // neighbour list.
    if (std::find(list->begin(), list->end(), value) == list->end()) {
        list->push_back(value);
    }
}

} // namespace

void CastleUtil::appendCastleIDs(const std::vector<Castle*>& castles, std::vector<int32_t>* ids) {
    if (ids == nullptr) {
        return;
    }
    ids->reserve(ids->size() + castles.size());
    for (const Castle* castle : castles) {
        // Entries are dereferenced unchecked, so the caller must pass a list without null
        // pointers.
        ids->push_back(castle->getCastleID());
    }
}

void CastleUtil::getAreaByNationID(int nationID, std::vector<Castle*>* list, CastleDatabase* castles) {
    if (list == nullptr || castles == nullptr) {
        return;
    }
    // Adds to what the list already holds, unlike the two list builders further down, which clear
    // it first.
    for (Castle* castle : castles->getRecords()) {
        if (castle != nullptr && castle->getNationID() == nationID) {
            list->push_back(castle);
        }
    }
}

int CastleUtil::getIncomeCastle(DatabasePipe* pipe, PlayerAttribute* attributes, Castle* castle,
                                float taxRate) {
    if (castle == nullptr) {
        return 0;
    }
    float rate = static_cast<float>(castle->getTaxRate()) / 100.0f;
    // A negative taxRate selects the castle's own rate; 0 or more replaces it, so a caller can try
    // out a rate without setting it.
    if (taxRate >= 0.0f) {
        rate = taxRate / 100.0f;
    }
    // Population 45000, commerce 10 and a rate of 50 give 45000 * 10 / 4500 * 0.5 = 50. The
    // commander's bonus is added afterwards and so doesn't depend on the tax rate.
    float income = static_cast<float>(castle->getPopulation()) * static_cast<float>(castle->getCommerce()) /
                   4500.0f * rate;
    if (const Human::Human* commander = governingCommander(pipe, attributes, *castle)) {
        income += 1.3f * static_cast<float>(commander->getEconomy());
    }
    return truncateToInt(income);
}

int CastleUtil::getIncomeDissatisfaction(PlayerAttribute* attributes, DatabasePipe* pipe, Castle* castle) {
    if (castle == nullptr) {
        return 0;
    }
    // Division truncates toward zero, so rates 41 to 59 give 0, while 70 gives 2 and 20 gives -3.
    // A commander with economy 85 then takes off 8, and the result may be negative.
    int change = (static_cast<int>(castle->getTaxRate()) - 50) / 10;
    if (const Human::Human* commander = governingCommander(pipe, attributes, *castle)) {
        change -= commander->getEconomy() / 10;
    }
    return change;
}

int CastleUtil::getAddSoldierDissatisfaction(PlayerAttribute*, DatabasePipe*, int soldiers) {
    const int unrest = soldiers / 100;
    // Small drafts still cost 1: 50 soldiers give 1, and so do 150, while 250 give 2.
    return unrest == 0 ? 1 : unrest;
}

int CastleUtil::getAddMilitaryPowerValue(DatabasePipe* pipe, Castle* castle, Human::Human*) {
    if (castle == nullptr) {
        return 0;
    }
    float recruits = 50.0f;
    // 3 is TOWN_MILITARY. Both rows are tested separately, so two military rows add up.
    if (castle->getTown() == 3) {
        recruits += 5.0f * static_cast<float>(castle->getTown1Level());
    }
    if (castle->getTown2() == 3) {
        recruits += 5.0f * static_cast<float>(castle->getTown2Level());
    }
    if (pipe != nullptr && pipe->getHumanDatabase() != nullptr && castle->getCastleMasterID() != 0) {
        if (const Human::Human* master =
                pipe->getHumanDatabase()->getHumanByID(castle->getCastleMasterID())) {
            recruits += static_cast<float>(master->getPower()) / 2.0f;
        }
    }
    std::vector<Human::Human*> nation;
    // Only the first officer found with the MIL_COMMANDER post counts. One who is also the
    // castle's master adds half their power twice. With a military row at level 2, a master of
    // power 80 and another officer of power 60 as commander, the result is 50 + 10 + 40 + 30 =
    // 130.
    Human::HumanUtil::createListFromNationID(pipe, &nation, castle->getNationID(), false);
    for (const Human::Human* human : nation) {
        if (human->getPost() == Human::MIL_COMMANDER) {
            recruits += static_cast<float>(human->getPower()) / 2.0f;
            break;
        }
    }
    return truncateToInt(recruits);
}

int CastleUtil::getCastleAssultValue(Human::Human* human, Castle*) {
    if (human == nullptr) {
        return 0;
    }
    // The soldiers are divided as integers before the cast: 1000 give 9. With power 70 and
    // intellect 50 the value is 24 + 9 = 33, and equipment 0 raises it to 49.5, cut to 49.
    float value = static_cast<float>(human->getNowPower() + human->getNowIntellect()) / 5.0f +
                  static_cast<float>(human->getMilitaryPower() / 110);
    if (human->getEquipment() == 0) {
        value = value * 1.5f;
    }
    return truncateToInt(value);
}

bool CastleUtil::isPossibleCastleAsult(Human::Human* human) {
    return human != nullptr && human->getMilitaryPower() > 400;
}

int CastleUtil::executeCastleAssultValue(Human::Human* human, Castle* castle) {
    if (human == nullptr || castle == nullptr) {
        return 0;
    }
    const int value = getCastleAssultValue(human, castle);
    // Subtracting in 64 bits keeps extreme values from overflowing before the floor of 0 applies.
    const int64_t walls = std::max<int64_t>(0, int64_t(castle->getDurability()) - value);
    castle->setDurability(static_cast<int>(walls));
    // Durability is read again after the damage, so the attacker's losses depend on the walls
    // still standing. Walls of 100 hit for 33 leave 67, and 1000 soldiers lose 40.2, leaving 959.
    // Moving this above setDurability would raise the losses.
    const int soldiers = truncateToInt(static_cast<float>(human->getMilitaryPower()) -
                                       0.6f * static_cast<float>(castle->getDurability()));
    // At least 10 soldiers remain, however strong the walls.
    human->setMilitaryPower(std::max(soldiers, 10));
    return value;
}

void CastleUtil::createListNeighborhoodBySelfArea(DatabasePipe* pipe, std::vector<Castle*>* list,
                                                  int nationID) {
    if (list == nullptr) {
        return;
    }
    list->clear();
    if (pipe == nullptr || pipe->getCastleDatabase() == nullptr) {
        return;
    }
    CastleDatabase* castles = pipe->getCastleDatabase();
    const CastlePathway::CastlePathwayDatabase* roads = pipe->getCastlePathwayDatabase();
    if (roads == nullptr) {
        return;
    }
    // Collects road ends by id first, so a castle reached from several of the nation's castles is
    // listed once. The nation's own castles may be among them and are dropped in the second loop.
    std::vector<int> noted;
    for (const Castle* castle : castles->getRecords()) {
        if (castle == nullptr || castle->getNationID() != nationID) {
            continue;
        }
        for (int32_t end : roads->getRoadEnds(castle->getCastleID())) {
            appendOnce(&noted, end);
        }
    }
    for (int id : noted) {
        Castle* next = castles->getCastleByID(id);
        // Castles of nation 0 pass this test as neighbours, unless nationID is itself 0.
        if (next != nullptr && next->getNationID() != nationID) {
            list->push_back(next);
        }
    }
}

void CastleUtil::createListOutlineSelfArea(DatabasePipe* pipe, std::vector<Castle*>* list, int nationID) {
    if (list == nullptr) {
        return;
    }
    list->clear();
    if (pipe == nullptr || pipe->getCastleDatabase() == nullptr ||
        pipe->getCastlePathwayDatabase() == nullptr) {
        return;
    }
    const std::vector<Castle*>& border =
        pipe->getCastlePathwayDatabase()->getBorderCastles(*pipe->getCastleDatabase(), nationID);
    // Copies the pointers, so the caller can change its list without touching the one the road
    // database returned.
    list->assign(border.begin(), border.end());
}

Castle* CastleUtil::getSelfAreaByRandom(DatabasePipe* pipe, int nationID, bool withoutHeadCastle,
                                        bool withoutWarCastle) {
    if (pipe == nullptr || pipe->getCastleDatabase() == nullptr) {
        return nullptr;
    }
    // Head stays null when the exclusion is off, and the test in the loop then skips no castle.
    const Human::Human* head = withoutHeadCastle ? Nation::NationUtil::getHeadHuman(pipe, nationID) : nullptr;
    std::vector<Castle*> candidates;
    for (Castle* castle : pipe->getCastleDatabase()->getRecords()) {
        if (castle == nullptr || castle->getNationID() != nationID) {
            continue;
        }
        if (head != nullptr && head->getCastleID() == castle->getCastleID()) {
            continue;
        }
        // Without a war database no castle counts as being at war.
        if (withoutWarCastle && pipe->getWarDatabase() != nullptr &&
            pipe->getWarDatabase()->isNowWar(castle->getCastleID())) {
            continue;
        }
        candidates.push_back(castle);
    }
    if (candidates.empty()) {
        return nullptr;
    }
    // The empty case has returned already, so the size is at least 1; the result of random must
    // lie in 0 to size - 1.
    return candidates[static_cast<size_t>(Util::Utility::random(static_cast<int>(candidates.size())))];
}

int CastleUtil::getSeaValue(int castleID, DatabasePipe* pipe) {
    if (pipe == nullptr || pipe->getCastleDatabase() == nullptr || pipe->getCountryDatabase() == nullptr) {
        return 0;
    }
    const Castle* castle = pipe->getCastleDatabase()->getCastleByID(castleID);
    if (castle == nullptr) {
        return 0;
    }
    const Country::Country* country = pipe->getCountryDatabase()->getCountryByID(castle->getCountryID());
    // A missing country gives 0, just as a missing castle does above.
    return country != nullptr ? country->getSea() : 0;
}

} // namespace Holvaren::Qel::Castle
