#include "model/castle/CastleDatabase.h"

#include <algorithm>

namespace Holvaren::Qel::Castle {

CastleDatabase::CastleDatabase() = default;

CastleDatabase::~CastleDatabase() = default;

void CastleDatabase::add(Castle* castle) {
    mRecords.add(castle);
}

int CastleDatabase::getCount() const {
    return mRecords.count();
}

Castle* CastleDatabase::getCastle(unsigned index) const {
    return mRecords.at(index);
}

Castle* CastleDatabase::getCastleByID(int32_t castleID) const {
    return mRecords.findByKey(castleID);
}

Castle* CastleDatabase::getCastleByMasterID(int32_t humanID) const {
    // Id 0 is "no officer": a castle without a master must not be found for it.
    if (humanID == 0) {
        return nullptr;
    }
    // The master read without the virtual call: no record class overrides the getter.
    return mRecords.find([humanID](const Castle& c) { return c.Castle::getCastleMasterID() == humanID; });
}

int CastleDatabase::getCountByNationID(int32_t nationID) const {
    const std::vector<Castle*>& castles = mRecords.records();
    return static_cast<int>(std::count_if(castles.begin(), castles.end(), [nationID](const Castle* c) {
        return c != nullptr && c->getNationID() == nationID;
    }));
}

void CastleDatabase::createCastlesByNationID(std::vector<Castle*>* list, int32_t nationID) const {
    if (list == nullptr) {
        return;
    }
    // Room for every castle at once: one allocation instead of one at each doubling. The nation is read
    // without the virtual call: no record class overrides the getter.
    const std::vector<Castle*>& castles = mRecords.records();
    list->reserve(list->size() + castles.size());
    for (Castle* castle : castles) {
        if (castle != nullptr && castle->Castle::getNationID() == nationID) {
            list->push_back(castle);
        }
    }
}

bool CastleDatabase::isAllOccupancy(int32_t nationID) const {
    const std::vector<Castle*>& castles = mRecords.records();
    return std::all_of(castles.begin(), castles.end(),
                       [nationID](const Castle* c) { return c == nullptr || c->getNationID() == nationID; });
}

bool CastleDatabase::isCastleMaster(int32_t humanID) const {
    return getCastleByMasterID(humanID) != nullptr;
}

void CastleDatabase::clearBlankNationCastle() {
    while (Castle* blank = mRecords.find([](const Castle& c) { return c.getNationID() == 0; })) {
        mRecords.remove(blank);
    }
}

int32_t CastleDatabase::getIncome(int32_t /*nationID*/) const {
    return 0;
}

std::vector<Castle*>* CastleDatabase::getContainer() const {
    return mRecords.container();
}

const std::vector<Castle*>& CastleDatabase::getRecords() const {
    return mRecords.records();
}

void CastleDatabase::clear() {
    mRecords.clear();
}

void CastleDatabase::releaseResrouceAll(std::vector<Castle*>* list) {
    mRecords.release(list);
}

void CastleDatabase::setResources(std::vector<Castle*>* list) {
    mRecords.setResources(list);
}

} // namespace Holvaren::Qel::Castle
