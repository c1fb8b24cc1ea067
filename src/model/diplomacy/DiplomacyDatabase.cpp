/*
 * Keeps the relations between nations as a flat list of records and answers questions about pairs
 * of them. Matching goes through two helpers: links accepts a pair in either order, isPair only in
 * the stored order, and the choice between them decides which record a call sees or changes. Value
 * lookups work in either order and fall back to a default when nothing is stored, while setState
 * treats each direction as a record of its own. Both setters append a record when they find none.
 * Two of the removals work on the raw list, because it may hold empty or repeated entries.
 */
#include "model/diplomacy/DiplomacyDatabase.h"

#include <algorithm>
#include <iterator>

namespace Holvaren::Qel::Diplomacy {

namespace {

// These walks read the nations without the virtual call: no record class overrides the getters.
inline bool links(const Diplomacy& record, int32_t a, int32_t b) {
    const int32_t first = record.Diplomacy::getNationID();
    const int32_t second = record.Diplomacy::getNationID2();
    // A record stored as (3, 7) matches both the query (3, 7) and the query (7, 3).
    return (first == a && second == b) || (first == b && second == a);
}

// Order matters here: a record stored as (3, 7) is no match for (7, 3).
inline bool isPair(const Diplomacy& record, int32_t a, int32_t b) {
    return record.Diplomacy::getNationID() == a && record.Diplomacy::getNationID2() == b;
}

} // namespace

DiplomacyDatabase::DiplomacyDatabase() = default;

DiplomacyDatabase::~DiplomacyDatabase() = default;

void DiplomacyDatabase::add(Diplomacy* diplomacy) {
    mRecords.add(diplomacy);
}

int DiplomacyDatabase::getCount() const {
    return mRecords.count();
}

Diplomacy* DiplomacyDatabase::getAliance(unsigned index) const {
    return mRecords.at(index);
}

Diplomacy* DiplomacyDatabase::getAlianceByID(int32_t diplomacyID) const {
    return mRecords.findByKey(diplomacyID);
}

// A pair may be stored in both directions with different contents; the first linking record in the
// list then speaks for both.
Diplomacy* DiplomacyDatabase::getDiplomacyByBothID(int32_t nationA, int32_t nationB) const {
    return mRecords.find([=](const Diplomacy& d) { return links(d, nationA, nationB); });
}

int32_t DiplomacyDatabase::getMaxID() const {
    return mRecords.maxKey([](const Diplomacy& d) { return d.getDiplomacyID(); });
}

int DiplomacyDatabase::getRelationValue(int32_t nationA, int32_t nationB) const {
    const Diplomacy* record = getDiplomacyByBothID(nationA, nationB);
    // The result is signed, so a byte stored as 200 comes out as -56 and not as 200.
    return record != nullptr ? record->getValue() : Diplomacy::DEFAULT_VALUE;
}

void DiplomacyDatabase::setValue(int32_t nationA, int32_t nationB, uint8_t value) {
    // The byte is kept as it is: 200 reads back as -56.
    const auto stored = static_cast<int8_t>(value);
    // Either order counts as found, so setting a value for (7, 3) updates an existing (3, 7)
    // instead of adding a second record.
    if (Diplomacy* record = getDiplomacyByBothID(nationA, nationB)) {
        record->setValue(stored);
        return;
    }
    auto* record = new Diplomacy();
    // Wraps rather than overflows on a damaged largest id.
    record->setDiplomacyID(static_cast<int32_t>(static_cast<uint32_t>(getMaxID()) + 1U));
    record->setNationID(nationA);
    record->setNationID2(nationB);
    record->setValue(stored);
    record->setDiplomacyState(DIPLOMACY_STATE_NONE);
    record->setLimit(0);
    add(record);
}

void DiplomacyDatabase::setState(int32_t nationA, int32_t nationB, DiplomacyState state) {
    bool found = false;
    // The walk goes on after a match so that repeated records of the same direction end up with
    // the same state. It uses records() because state and limit are not the key, which leaves the
    // id index valid; the null test is needed for empty entries.
    for (Diplomacy* record : mRecords.records()) {
        if (record != nullptr && isPair(*record, nationA, nationB)) {
            record->setDiplomacyState(state);
            record->setLimit(ALIANCE_LIMIT);
            found = true;
        }
    }
    if (found) {
        return;
    }
    // A record stored as (b, a) does not count: each direction is set by a call of its own.
    auto* record = new Diplomacy();
    record->setNationID(nationA);
    record->setNationID2(nationB);
    record->setDiplomacyState(state);
    record->setLimit(ALIANCE_LIMIT);
    record->setValue(Diplomacy::DEFAULT_VALUE);
    add(record);
}

DiplomacyState DiplomacyDatabase::getStateByNationID(int32_t nationA, int32_t nationB, bool oneWay) const {
    // With only (3, 7) stored as an alliance, asking for (7, 3) gives -1 one-way and the alliance
    // state otherwise.
    const Diplomacy* record = mRecords.find([=](const Diplomacy& d) {
        return oneWay ? isPair(d, nationA, nationB) : links(d, nationA, nationB);
    });
    return record != nullptr ? record->getDiplomacyState() : DIPLOMACY_STATE_NONE;
}

bool DiplomacyDatabase::isAliance(int32_t nationA, int32_t nationB) const {
    // The state is part of the search, so an alliance in either direction is enough.
    // getStateByNationID reads just the first linking record: with (3, 7) normal and listed before
    // an allied (7, 3), this returns true while isRelation returns 1.
    return mRecords.find([=](const Diplomacy& d) {
        return d.Diplomacy::getDiplomacyState() == DIPLOMACY_STATE_ALIANCE && links(d, nationA, nationB);
    }) != nullptr;
}

bool DiplomacyDatabase::isNormal(int32_t nationA, int32_t nationB) const {
    const bool normal = mRecords.find([=](const Diplomacy& d) {
        return links(d, nationA, nationB) && d.getDiplomacyState() == DIPLOMACY_STATE_NORMAL;
    }) != nullptr;
    // A pair with no record at all counts as normal, although getStateByNationID reports -1 for
    // it.
    return normal || getDiplomacyByBothID(nationA, nationB) == nullptr;
}

int DiplomacyDatabase::isRelation(int32_t nationA, int32_t nationB) const {
    // Tested before the lookup, so a nation never counts as its own ally whatever the list holds.
    if (nationA == nationB) {
        return 0;
    }
    return getStateByNationID(nationA, nationB, false) == DIPLOMACY_STATE_ALIANCE ? 2 : 1;
}

std::string DiplomacyDatabase::getState(int state) const {
    // A state of -1 names the first entry; any byte value may come from a file, so check the position.
    const int64_t position = static_cast<int64_t>(state) + 1;
    if (position < 0 || position >= static_cast<int64_t>(mStateNames.size())) {
        return std::string();
    }
    return mStateNames[static_cast<size_t>(position)];
}

void DiplomacyDatabase::remove(int32_t nationA, int32_t nationB, bool oneWay) {
    // Takes out one record per call; a pair stored in both directions needs two calls to
    // disappear.
    mRecords.removeFirst([=](const Diplomacy& d) {
        return oneWay ? isPair(d, nationA, nationB) : links(d, nationA, nationB);
    });
}

void DiplomacyDatabase::remove(Diplomacy* diplomacy) {
    std::vector<Diplomacy*>& records = *mRecords.container();
    // Searched from the back to find the last listing. A reverse iterator's base() lies one
    // element past the one it refers to, hence the std::next before erasing: in a list of A, B, A
    // it erases index 2.
    const auto last = std::find(records.rbegin(), records.rend(), diplomacy);
    if (last == records.rend()) {
        return;
    }
    if (diplomacy == nullptr || std::count(records.begin(), records.end(), diplomacy) > 1) {
        // An empty entry, or a record still listed elsewhere: nothing to keep alive.
        records.erase(std::next(last).base());
        return;
    }
    // The sole listing goes through the record list instead of a plain erase, so that the record
    // stays alive until the database is cleared.
    mRecords.remove(diplomacy);
}

void DiplomacyDatabase::remove(int32_t nationID) {
    std::vector<Diplomacy*>& records = *mRecords.container();
    // Empty entries go first, in one pass that keeps the order of the others.
    records.erase(std::remove(records.begin(), records.end(), nullptr), records.end());
    // Each removal changes the list, so the search starts afresh every time and ends when it
    // returns null.
    while (Diplomacy* record = mRecords.find([nationID](const Diplomacy& d) {
        return d.getNationID() == nationID || d.getNationID2() == nationID;
    })) {
        mRecords.remove(record);
    }
}

std::vector<Diplomacy*>* DiplomacyDatabase::getContainer() const {
    return mRecords.container();
}

const std::vector<Diplomacy*>& DiplomacyDatabase::getRecords() const {
    return mRecords.records();
}

void DiplomacyDatabase::clear() {
    mRecords.clear();
}

void DiplomacyDatabase::releaseResrouceAll(std::vector<Diplomacy*>* list) {
    mRecords.release(list);
}

void DiplomacyDatabase::setResources(std::vector<Diplomacy*>* list) {
    mRecords.setResources(list);
}

} // namespace Holvaren::Qel::Diplomacy
