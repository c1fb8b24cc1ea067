/*
 * Holds the factions and looks them up by their own id or by the officer who heads them. Most
 * calls pass straight to the record list, which carries the id index. Queries that return an id
 * use 0 for no result, so callers need no null check.
 */
#include "model/faction/FactionDatabase.h"

#include <algorithm>

namespace Holvaren::Qel::Faction {

FactionDatabase::FactionDatabase() = default;

FactionDatabase::~FactionDatabase() = default;

void FactionDatabase::add(Faction* faction) {
    mRecords.add(faction);
}

int FactionDatabase::getCount() const {
    return mRecords.count();
}

Faction* FactionDatabase::getFaction(unsigned index) const {
    return mRecords.at(index);
}

Faction* FactionDatabase::getFactionByID(int32_t factionID) const {
    return mRecords.findByKey(factionID);
}

int32_t FactionDatabase::getHumanID(int32_t factionID) const {
    const Faction* faction = getFactionByID(factionID);
    // 0 can also come from an existing faction whose head was never set, since that field starts
    // at 0.
    return faction != nullptr ? faction->getHeadHumanID() : 0;
}

// Returns the faction's id and not a plain yes or no. If an officer heads several factions, the
// first match is returned.
int32_t FactionDatabase::isFactionHead(int32_t humanID) const {
    const Faction* faction =
        mRecords.find([humanID](const Faction& f) { return f.getHeadHumanID() == humanID; });
    return faction != nullptr ? faction->getFactionID() : 0;
}

int32_t FactionDatabase::getMaxID() const {
    return mRecords.maxKey([](const Faction& f) { return f.getFactionID(); });
}

void FactionDatabase::removeByFactionID(int32_t factionID) {
    mRecords.removeFirst([factionID](const Faction& f) { return f.getFactionID() == factionID; });
}

// Just one faction leaves per call, even if the officer heads more.
void FactionDatabase::removeByHumanID(int32_t humanID) {
    mRecords.removeFirst([humanID](const Faction& f) { return f.getHeadHumanID() == humanID; });
}

void FactionDatabase::remove(Faction* faction) {
    if (faction == nullptr) {
        // Takes out the first empty entry, as for any other pointer.
        std::vector<Faction*>& records = *mRecords.container();
        const auto empty = std::find(records.begin(), records.end(), nullptr);
        // Erasing at end() is undefined, so a list without empty entries is left as it is.
        if (empty != records.end()) {
            records.erase(empty);
        }
        return;
    }
    // Takes the record out of the list without ending its life, so pointers to it held elsewhere
    // stay usable until the clear.
    mRecords.remove(faction);
}

std::vector<Faction*>* FactionDatabase::getContainer() const {
    return mRecords.container();
}

const std::vector<Faction*>& FactionDatabase::getRecords() const {
    return mRecords.records();
}

void FactionDatabase::clear() {
    mRecords.clear();
}

void FactionDatabase::releaseResrouceAll(std::vector<Faction*>* list) {
    mRecords.release(list);
}

void FactionDatabase::setResources(std::vector<Faction*>* list) {
    mRecords.setResources(list);
}

} // namespace Holvaren::Qel::Faction
