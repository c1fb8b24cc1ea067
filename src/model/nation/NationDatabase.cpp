/*
 * Keeps the nations in a RecordList and looks them up by position, by id or by ruler. Most methods
 * pass straight through to the list; removal differs in that null takes out an empty entry and an
 * id takes out the first nation that has it.
 */
#include "model/nation/NationDatabase.h"

#include <algorithm>

namespace Holvaren::Qel::Nation {

NationDatabase::NationDatabase() = default;

NationDatabase::~NationDatabase() = default;

void NationDatabase::add(Nation* nation) {
    mRecords.add(nation);
}

int NationDatabase::getCount() const {
    return mRecords.count();
}

Nation* NationDatabase::getNation(unsigned index) const {
    return mRecords.at(index);
}

Nation* NationDatabase::getNationByID(int32_t nationID) const {
    return mRecords.findByKey(nationID);
}

Nation* NationDatabase::getNationByHeadID(int32_t humanID) const {
    // A nation without a ruler has head id 0, so asking for 0 finds the first such nation.
    return mRecords.find([humanID](const Nation& n) { return n.getHeadID() == humanID; });
}

int32_t NationDatabase::getMaxNationID() const {
    return mRecords.maxKey([](const Nation& n) { return n.getNationID(); });
}

void NationDatabase::remove(Nation* nation) {
    if (nation == nullptr) {
        // Takes out the first empty entry, as for any other pointer.
        std::vector<Nation*>& records = *mRecords.container();
        // The erase needs the changeable list from container(); records() gives only a const view.
        const auto empty = std::find(records.begin(), records.end(), nullptr);
        if (empty != records.end()) {
            // One call takes out one empty entry, so two of them need two calls.
            records.erase(empty);
        }
        return;
    }
    mRecords.remove(nation);
}

void NationDatabase::remove(int32_t nationID) {
    mRecords.removeFirst([nationID](const Nation& n) { return n.getNationID() == nationID; });
}

void NationDatabase::createNationTurn() {}

std::vector<Nation*>* NationDatabase::getContainer() const {
    return mRecords.container();
}

const std::vector<Nation*>& NationDatabase::getRecords() const {
    return mRecords.records();
}

void NationDatabase::clear() {
    mRecords.clear();
}

void NationDatabase::releaseResrouceAll(std::vector<Nation*>* list) {
    mRecords.release(list);
}

void NationDatabase::setResources(std::vector<Nation*>* list) {
    mRecords.setResources(list);
}

} // namespace Holvaren::Qel::Nation
