/*
 * Keeps the officers in a record list and answers counts, sums and lookups over them. Questions
 * about a castle or a nation go through the place index, which syncPlaces must bring up to date
 * with the list before a chain is read; questions about a faction walk the whole list, since the
 * index does not file by faction. The templates hold the two kinds of loop, and isActiveAdult is
 * the filter shared by most of the queries.
 */
#include "model/human/HumanDatabase.h"

#include <cstdint>

namespace Holvaren::Qel::Human {

namespace {

// The index is taken as a long long so that the comparison with the table size is signed and a
// negative value is caught before the cast.
std::string nameAt(const std::vector<std::string>& names, long long index) {
    if (index < 0 || index >= static_cast<long long>(names.size())) {
        return std::string();
    }
    return names[static_cast<size_t>(index)];
}

} // namespace

HumanDatabase::HumanDatabase() = default;

HumanDatabase::~HumanDatabase() = default;

void HumanDatabase::add(Human* human) {
    mRecords.add(human);
}

void HumanDatabase::reserve(int count) {
    // A negative count would turn into a huge size_t in the cast.
    if (count > 0) {
        mRecords.reserve(static_cast<size_t>(count));
    }
}

int HumanDatabase::getCount() const {
    return mRecords.count();
}

Human* HumanDatabase::getHuman(int index) const {
    return mRecords.at(index);
}

Human* HumanDatabase::getHumanByID(int humanID) const {
    return mRecords.findByKey(humanID);
}

int HumanDatabase::getMaxID() const {
    return mRecords.maxKey([](const Human& human) { return human.getHumanID(); });
}

std::vector<Human*>* HumanDatabase::getContainer() const {
    return mRecords.container();
}

const std::vector<Human*>& HumanDatabase::getRecords() const {
    return mRecords.records();
}

void HumanDatabase::remove(Human* human) {
    mRecords.remove(human);
}

void HumanDatabase::setResources(std::vector<Human*>* list) {
    mRecords.setResources(list);
}

void HumanDatabase::releaseResrouceAll(std::vector<Human*>* list) {
    mRecords.release(list);
}

void HumanDatabase::clear() {
    mRecords.clear();
}

// Only years are compared: an officer born in 100 is adult from 116 on, whatever the month.
bool HumanDatabase::isAdult(const Human* human, int year) const {
    return human != nullptr && year >= human->getBorn() + 16;
}

// An unknown id arrives at the other overload as null, which answers false.
bool HumanDatabase::isAdult(int humanID, int year) const {
    return isAdult(getHumanByID(humanID), year);
}

bool HumanDatabase::isAgingStart(const Human* human, int year) const {
    return human != nullptr && year >= human->getBorn() + 40;
}

bool HumanDatabase::isAgingStart(int humanID, int year) const {
    return isAgingStart(getHumanByID(humanID), year);
}

// Takes the age from the officer itself, unlike isAdult, which is told the year.
bool HumanDatabase::isActiveAdult(const Human& human) const {
    return human.isEnabledDirect() && human.yearsSinceBirth() >= 16;
}

// Walks the list itself, where entries may be null, so each one is tested before the predicate
// sees it.
template <class Pred>
int HumanDatabase::countIf(Pred pred) const {
    int count = 0;
    for (const Human* human : mRecords.records()) {
        if (human != nullptr && pred(*human)) {
            ++count;
        }
    }
    return count;
}

template <class Pred>
int HumanDatabase::sumMilitaryPowerIf(Pred pred) const {
    // Summed in 64 bits and narrowed once at the end, so a large total cannot wrap around on the
    // way.
    int64_t sum = 0;
    for (const Human* human : mRecords.records()) {
        if (human != nullptr && pred(*human)) {
            sum += human->getMilitaryPower();
        }
    }
    return saturateInt32(sum);
}

// Needs no null test: the index files no null entries, so a range yields officers only.
template <class Pred>
int HumanDatabase::countIn(HumanPlaceIndex::Range officers, Pred pred) {
    int count = 0;
    for (const Human* human : officers) {
        if (pred(*human)) {
            ++count;
        }
    }
    return count;
}

template <class Pred>
int HumanDatabase::sumMilitaryPowerIn(HumanPlaceIndex::Range officers, Pred pred) {
    int64_t sum = 0;
    for (const Human* human : officers) {
        if (pred(*human)) {
            // The qualified name skips virtual dispatch, so an override in a derived class would
            // not be used here.
            sum += human->Human::getMilitaryPower();
        }
    }
    return saturateInt32(sum);
}

// The stamp tells the index whether the list has changed since it was filed; while the list counts
// as exposed, the index compares the entries at every call instead of relying on the stamp.
void HumanDatabase::syncPlaces() const {
    mPlaces.sync(mRecords.records(), mRecords.stamp(), mRecords.exposed());
}

HumanPlaceIndex::Range HumanDatabase::getHumansAtCastle(int castleID) const {
    syncPlaces();
    return mPlaces.atCastle(castleID);
}

HumanPlaceIndex::Range HumanDatabase::getHumansOfNation(int nationID) const {
    syncPlaces();
    return mPlaces.ofNation(nationID);
}

int HumanDatabase::getCountByNationID(int nationID) const {
    // Id 0 stands for having no master, so its chain holds the masterless and must not be counted
    // as a nation.
    if (nationID == 0) {
        return 0;
    }
    return countIn(getHumansOfNation(nationID), [&](const Human& h) { return isActiveAdult(h); });
}

// Does not bring the index up to date; the caller runs syncPlaces first. Masterless officers share
// the castle's chain, hence the test of the master id.
int HumanDatabase::castleSoldiers(int castleID) const {
    // An enabled officer is never dead.
    return sumMilitaryPowerIn(mPlaces.atCastle(castleID), [&](const Human& h) {
        return h.Human::getMasterID() != 0 && isActiveAdult(h);
    });
}

int HumanDatabase::nationSoldiers(int nationID) const {
    return sumMilitaryPowerIn(mPlaces.ofNation(nationID), [&](const Human& h) { return isActiveAdult(h); });
}

int HumanDatabase::getCountMilitaryPowerByCastleID(int castleID) const {
    syncPlaces();
    return castleSoldiers(castleID);
}

int HumanDatabase::getCountMilitaryPowerByNationID(int nationID) const {
    syncPlaces();
    return nationSoldiers(nationID);
}

// One check of the index for the whole list: nothing changes between the sums.
std::vector<int>
HumanDatabase::getCountMilitaryPowerByCastleIDs(const std::vector<int32_t>& castleIDs) const {
    syncPlaces();
    std::vector<int> result;
    result.reserve(castleIDs.size());
    // An id that occurs twice is summed twice, which keeps the results aligned with the input.
    for (int32_t id : castleIDs) {
        result.push_back(castleSoldiers(id));
    }
    return result;
}

std::vector<int>
HumanDatabase::getCountMilitaryPowerByNationIDs(const std::vector<int32_t>& nationIDs) const {
    syncPlaces();
    std::vector<int> result;
    result.reserve(nationIDs.size());
    for (int32_t id : nationIDs) {
        result.push_back(nationSoldiers(id));
    }
    return result;
}

int HumanDatabase::getAverageStatusRank(int nationID) const {
    int64_t total = 0;
    int count = 0;
    for (const Human* human : getHumansOfNation(nationID)) {
        if (isActiveAdult(*human)) {
            total += human->getStatusRank();
            ++count;
        }
    }
    // The division drops the fraction: ranks 3, 4 and 4 give 11 / 3 = 3. The test for 0 keeps a
    // nation without active adults from dividing by zero.
    return count == 0 ? 0 : static_cast<int>(total / count);
}

int HumanDatabase::getRouninnCountByCastleID(int castleID) const {
    return countIn(getHumansAtCastle(castleID),
                   [&](const Human& h) { return h.isEnableHuman() && h.isRouninn() && h.getAge() > 15; });
}

int HumanDatabase::getCountMilitaryPowerByFactionID(int factionID) const {
    return sumMilitaryPowerIf(
        [&](const Human& h) { return h.getFactionID() == factionID && isActiveAdult(h); });
}

// The index files the castle an officer is at, not the one he is bound for, so the nation's chain
// is walked and the destination tested for each officer.
int HumanDatabase::getCountByToCastleID(int nationID, int castleID) const {
    return countIn(getHumansOfNation(nationID),
                   [&](const Human& h) { return h.getToCastleID() == castleID && isActiveAdult(h); });
}

int HumanDatabase::getCountByFactionID(int factionID) const {
    return countIf([&](const Human& h) { return h.getFactionID() == factionID && isActiveAdult(h); });
}

// Looser than the counts above: an officer who is not enabled or not yet adult still counts, as
// long as he is not dead.
bool HumanDatabase::isReserved(int nationID) const {
    for (const Human* human : getHumansOfNation(nationID)) {
        if (!human->isDead() && human->getToCastleID() != 0) {
            return true;
        }
    }
    return false;
}

// Clears the destinations that isReserved and getCountByToCastleID look at. Castle and master stay
// as they are, so no officer changes place in the index.
void HumanDatabase::resetWork() {
    for (Human* human : mRecords.records()) {
        if (human != nullptr) {
            human->setWork(false);
            human->setToCastleID(0);
        }
    }
}

std::string HumanDatabase::getEqipNameByEqip(int equip) const {
    return nameAt(mEquipNames, equip);
}

std::string HumanDatabase::getStateNameByState(int state) const {
    return nameAt(mStateNames, state);
}

std::string HumanDatabase::getHumanPost(HumanPost post) const {
    return nameAt(mPostNames, post);
}

} // namespace Holvaren::Qel::Human
