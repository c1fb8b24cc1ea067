#include "model/castle/CastleUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/DatabasePipe.h"
#include "model/IdSlots.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/castlepathway/CastlePathway.h"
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
    if (std::isnan(value)) {
        return 0;
    }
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
    if (castle.getNationID() == 0) {
        return nullptr;
    }
    return Human::HumanUtil::getCommander(attributes, pipe, castle.getNationID(), Human::GOV_COMMANDER);
}

const std::vector<CastlePathway::CastlePathway*>& roads(DatabasePipe* pipe) {
    static const std::vector<CastlePathway::CastlePathway*> none;
    if (pipe == nullptr || pipe->getCastlePathwayDatabase() == nullptr) {
        return none;
    }
    return pipe->getCastlePathwayDatabase()->getRecords();
}

// The castles by id for the walks over every road: the first castle with each id, as getCastleByID finds
// it, and whether it is of the given nation, from one pass over the castles instead of a lookup per road end.
class CastleTable {
public:
    enum Side : uint8_t { NO_CASTLE = 0, OURS = 1, OTHER = 2 };

    CastleTable(const CastleDatabase& castles, int32_t nationID) : mSlots(idsOf(castles)) {
        mCastles.reserve(castles.getRecords().size());
        mSides.reserve(castles.getRecords().size());
        for (Castle* castle : castles.getRecords()) {
            if (castle != nullptr) {
                mCastles.push_back(castle);
                mSides.push_back(castle->getNationID() == nationID ? OURS : OTHER);
            }
        }
    }

    Side side(int32_t castleID) const {
        const int at = mSlots.find(castleID);
        return at >= 0 ? mSides[static_cast<size_t>(at)] : NO_CASTLE;
    }

    // Only for an id whose side is not NO_CASTLE.
    Castle* castle(int32_t castleID) const { return mCastles[static_cast<size_t>(mSlots.find(castleID))]; }

private:
    // The ids of the castles that are there, in database order.
    static std::vector<int32_t> idsOf(const CastleDatabase& castles) {
        std::vector<int32_t> ids;
        ids.reserve(castles.getRecords().size());
        for (const Castle* castle : castles.getRecords()) {
            if (castle != nullptr) {
                ids.push_back(castle->getCastleID());
            }
        }
        return ids;
    }

    const IdSlots mSlots;
    std::vector<Castle*> mCastles;
    std::vector<Side> mSides;
};

template <class T>
void appendOnce(std::vector<T>* list, T value) {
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
        ids->push_back(castle->getCastleID());
    }
}

void CastleUtil::getAreaByNationID(int nationID, std::vector<Castle*>* list, CastleDatabase* castles) {
    if (list == nullptr || castles == nullptr) {
        return;
    }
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
    if (taxRate >= 0.0f) {
        rate = taxRate / 100.0f;
    }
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
    int change = (static_cast<int>(castle->getTaxRate()) - 50) / 10;
    if (const Human::Human* commander = governingCommander(pipe, attributes, *castle)) {
        change -= commander->getEconomy() / 10;
    }
    return change;
}

int CastleUtil::getAddSoldierDissatisfaction(PlayerAttribute*, DatabasePipe*, int soldiers) {
    const int unrest = soldiers / 100;
    return unrest == 0 ? 1 : unrest;
}

int CastleUtil::getAddMilitaryPowerValue(DatabasePipe* pipe, Castle* castle, Human::Human*) {
    if (castle == nullptr) {
        return 0;
    }
    float recruits = 50.0f;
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
    const int64_t walls = std::max<int64_t>(0, int64_t(castle->getDurability()) - value);
    castle->setDurability(static_cast<int>(walls));
    const int soldiers = truncateToInt(static_cast<float>(human->getMilitaryPower()) -
                                       0.6f * static_cast<float>(castle->getDurability()));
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
    std::vector<int> noted;
    for (const Castle* castle : castles->getRecords()) {
        if (castle == nullptr || castle->getNationID() != nationID) {
            continue;
        }
        for (const CastlePathway::CastlePathway* road : roads(pipe)) {
            if (road == nullptr) {
                continue;
            }
            if (road->getCastleID() == castle->getCastleID()) {
                appendOnce(&noted, road->getCastleID2());
            } else if (road->getCastleID2() == castle->getCastleID()) {
                appendOnce(&noted, road->getCastleID());
            }
        }
    }
    for (int id : noted) {
        Castle* next = castles->getCastleByID(id);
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
    if (pipe == nullptr || pipe->getCastleDatabase() == nullptr) {
        return;
    }
    const CastleTable table(*pipe->getCastleDatabase(), nationID);
    // Room for a nation's usual count of border castles, so that a fresh list grows once.
    list->reserve(8);
    for (const CastlePathway::CastlePathway* road : roads(pipe)) {
        if (road == nullptr) {
            continue;
        }
        const int first = table.side(road->getCastleID());
        const int second = table.side(road->getCastleID2());
        // One end ours, the other a castle of another nation or of none.
        if ((first | second) == (CastleTable::OURS | CastleTable::OTHER)) {
            appendOnce(list,
                       table.castle(first == CastleTable::OURS ? road->getCastleID() : road->getCastleID2()));
        }
    }
}

Castle* CastleUtil::getSelfAreaByRandom(DatabasePipe* pipe, int nationID, bool withoutHeadCastle,
                                        bool withoutWarCastle) {
    if (pipe == nullptr || pipe->getCastleDatabase() == nullptr) {
        return nullptr;
    }
    const Human::Human* head = withoutHeadCastle ? Nation::NationUtil::getHeadHuman(pipe, nationID) : nullptr;
    std::vector<Castle*> candidates;
    for (Castle* castle : pipe->getCastleDatabase()->getRecords()) {
        if (castle == nullptr || castle->getNationID() != nationID) {
            continue;
        }
        if (head != nullptr && head->getCastleID() == castle->getCastleID()) {
            continue;
        }
        if (withoutWarCastle && pipe->getWarDatabase() != nullptr &&
            pipe->getWarDatabase()->isNowWar(castle->getCastleID())) {
            continue;
        }
        candidates.push_back(castle);
    }
    if (candidates.empty()) {
        return nullptr;
    }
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
    return country != nullptr ? country->getSea() : 0;
}

} // namespace Holvaren::Qel::Castle
