#include "model/human/HumanDatabase.h"

#include <cstdint>

namespace Holvaren::Qel::Human {

namespace {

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

bool HumanDatabase::isAdult(const Human* human, int year) const {
    return human != nullptr && year >= human->getBorn() + 16;
}

bool HumanDatabase::isAdult(int humanID, int year) const {
    return isAdult(getHumanByID(humanID), year);
}

bool HumanDatabase::isAgingStart(const Human* human, int year) const {
    return human != nullptr && year >= human->getBorn() + 40;
}

bool HumanDatabase::isAgingStart(int humanID, int year) const {
    return isAgingStart(getHumanByID(humanID), year);
}

bool HumanDatabase::isActiveAdult(const Human& human) const {
    return human.isEnabledDirect() && human.yearsSinceBirth() >= 16;
}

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
    int64_t sum = 0;
    for (const Human* human : mRecords.records()) {
        if (human != nullptr && pred(*human)) {
            sum += human->getMilitaryPower();
        }
    }
    return saturateInt32(sum);
}

template <class Key, class Pred>
std::vector<int> HumanDatabase::sumMilitaryPowerBy(const IdSlots& ids, Key key, Pred pred) const {
    std::vector<int64_t> sums(static_cast<size_t>(ids.size()), 0);
    for (const Human* human : mRecords.records()) {
        if (human == nullptr) {
            continue;
        }
        const int at = ids.find(key(*human));
        if (at >= 0 && pred(*human)) {
            sums[static_cast<size_t>(at)] += human->Human::getMilitaryPower();
        }
    }
    std::vector<int> result(sums.size(), 0);
    for (size_t i = 0; i < result.size(); ++i) {
        // A listed twice id has its sum at its first position.
        result[i] = saturateInt32(sums[static_cast<size_t>(ids.find(ids.ids()[i]))]);
    }
    return result;
}

int HumanDatabase::getCountByNationID(int nationID) const {
    if (nationID == 0) {
        return 0;
    }
    return countIf([&](const Human& h) { return h.Human::getMasterID() == nationID && isActiveAdult(h); });
}

int HumanDatabase::getCountMilitaryPowerByCastleID(int castleID) const {
    return sumMilitaryPowerIf([&](const Human& h) {
        return h.Human::getCastleID() == castleID && h.getMasterID() != 0 && !h.isDead() && isActiveAdult(h);
    });
}

int HumanDatabase::getCountMilitaryPowerByNationID(int nationID) const {
    return sumMilitaryPowerIf(
        [&](const Human& h) { return h.Human::getMasterID() == nationID && isActiveAdult(h); });
}

std::vector<int> HumanDatabase::getCountMilitaryPowerByCastleIDs(const IdSlots& castleIDs) const {
    return sumMilitaryPowerBy(
        castleIDs, [](const Human& h) { return h.Human::getCastleID(); },
        // An enabled officer is never dead.
        [&](const Human& h) { return h.Human::getMasterID() != 0 && isActiveAdult(h); });
}

std::vector<int> HumanDatabase::getCountMilitaryPowerByNationIDs(const IdSlots& nationIDs) const {
    return sumMilitaryPowerBy(
        nationIDs, [](const Human& h) { return h.Human::getMasterID(); },
        [&](const Human& h) { return isActiveAdult(h); });
}

int HumanDatabase::getAverageStatusRank(int nationID) const {
    int64_t total = 0;
    int count = 0;
    for (const Human* human : mRecords.records()) {
        if (human != nullptr && human->getMasterID() == nationID && isActiveAdult(*human)) {
            total += human->getStatusRank();
            ++count;
        }
    }
    return count == 0 ? 0 : static_cast<int>(total / count);
}

int HumanDatabase::getRouninnCountByCastleID(int castleID) const {
    return countIf([&](const Human& h) {
        return h.isEnableHuman() && h.isRouninn() && h.getAge() > 15 && h.getCastleID() == castleID;
    });
}

int HumanDatabase::getCountMilitaryPowerByFactionID(int factionID) const {
    return sumMilitaryPowerIf(
        [&](const Human& h) { return h.getFactionID() == factionID && isActiveAdult(h); });
}

int HumanDatabase::getCountByToCastleID(int nationID, int castleID) const {
    return countIf([&](const Human& h) {
        return h.getMasterID() == nationID && h.getToCastleID() == castleID && isActiveAdult(h);
    });
}

int HumanDatabase::getCountByFactionID(int factionID) const {
    return countIf([&](const Human& h) { return h.getFactionID() == factionID && isActiveAdult(h); });
}

bool HumanDatabase::isReserved(int nationID) const {
    return countIf([&](const Human& h) {
               return h.getMasterID() == nationID && !h.isDead() && h.getToCastleID() != 0;
           }) > 0;
}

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
