/*
 * Keeps the wars in mRecords and answers lookups over them, either by forwarding to that
 * RecordList or by filtering its records with a predicate. The state it adds is mAtWar, a mutable
 * cache of the ids found on either side of the wars. isWar() reads the cache, and atWar() rebuilds
 * it when atWarValid() finds that the list or some war's sides changed. A const query can
 * therefore write to the object, so concurrent readers need a lock of their own.
 */
#include "model/war/WarDatabase.h"

#include <algorithm>

namespace Holvaren::Qel::War {

namespace {

// Empties the caller's list, then appends every war that passes.
template <class Pred>
void collect(const std::vector<War*>& wars, std::vector<War*>* list, Pred pred) {
    if (list == nullptr) {
        return;
    }
    list->clear();
    for (War* war : wars) {
        // The null test comes first because the predicate takes a reference.
        if (war != nullptr && pred(*war)) {
            list->push_back(war);
        }
    }
}

} // namespace

WarDatabase::WarDatabase() = default;

WarDatabase::~WarDatabase() = default;

void WarDatabase::add(War* war) {
    mRecords.add(war);
}

int WarDatabase::getCount() const {
    return mRecords.count();
}

War* WarDatabase::getWar(unsigned index) const {
    return mRecords.at(index);
}

War* WarDatabase::getWarByID(int32_t warID) const {
    return mRecords.findByKey(warID);
}

int32_t WarDatabase::getMaxWarID() const {
    return mRecords.maxKey([](const War& w) { return w.getWarID(); });
}

void WarDatabase::getWarByCastleID(int32_t castleID, std::vector<War*>* list) const {
    collect(mRecords.records(), list, [castleID](const War& w) { return w.getCastleID() == castleID; });
}

void WarDatabase::getWarBySrcCastleID(int32_t castleID, std::vector<War*>* list) const {
    collect(mRecords.records(), list, [castleID](const War& w) { return w.getSrcCastleID() == castleID; });
}

void WarDatabase::getWarByHumanID(int32_t humanID, std::vector<War*>* list) const {
    collect(mRecords.records(), list, [humanID](const War& w) { return w.isJoin(humanID); });
}

const WarDatabase::AtWar& WarDatabase::atWar() const {
    if (atWarValid()) {
        return mAtWar;
    }
    // These four values are what atWarValid() compares later. The copied list decides only while
    // mRecords counts as exposed.
    mAtWar.built = true;
    mAtWar.changes = War::memberChanges().count();
    mAtWar.stamp = mRecords.stamp();
    mAtWar.wars = mRecords.records();
    // Allocated at the first build, then reused by later ones.
    if (mAtWar.marked.empty()) {
        mAtWar.marked.assign(static_cast<size_t>(kMarked), 0);
    }
    // Unmark only what the last build marked, not the whole table.
    for (int32_t id : mAtWar.humanIDs) {
        if (id >= 0 && id < kMarked) {
            mAtWar.marked[static_cast<size_t>(id)] = 0;
        }
    }
    mAtWar.humanIDs.clear();
    mAtWar.beyond.clear();
    auto mark = [this](const std::vector<int32_t>& side) {
        for (int32_t id : side) {
            // An id in two wars is listed twice; clearing its mark twice changes nothing.
            mAtWar.humanIDs.push_back(id);
            if (id >= 0 && id < kMarked) {
                mAtWar.marked[static_cast<size_t>(id)] = 1;
            } else {
                // Ids such as -1 or 8192 have no slot in the table.
                mAtWar.beyond.push_back(id);
            }
        }
    };
    for (const War* war : mAtWar.wars) {
        if (war != nullptr) {
            mark(*war->getAttacker());
            mark(*war->getDefender());
        }
    }
    // isWar() uses std::binary_search on this vector, which needs ascending order.
    std::sort(mAtWar.beyond.begin(), mAtWar.beyond.end());
    return mAtWar;
}

bool WarDatabase::isNowWar(int32_t castleID) const {
    return mRecords.find([castleID](const War& w) { return w.getCastleID() == castleID; }) != nullptr;
}

void WarDatabase::endWar(int32_t castleID) {
    // Searches anew after each removal, so no iterator is held across a change of the list.
    while (War* war = mRecords.find([castleID](const War& w) { return w.getCastleID() == castleID; })) {
        mRecords.remove(war);
    }
}

void WarDatabase::remove(War* war) {
    mRecords.remove(war);
}

std::vector<War*>* WarDatabase::getContainer() const {
    return mRecords.container();
}

const std::vector<War*>& WarDatabase::getRecords() const {
    return mRecords.records();
}

std::vector<War*>::iterator WarDatabase::getIterator() const {
    // Goes through container() as getContainer() does, with the same effect on the id index;
    // getRecords() avoids it.
    return mRecords.container()->begin();
}

std::vector<War*>::iterator WarDatabase::getEndIterator() const {
    return mRecords.container()->end();
}

void WarDatabase::clear() {
    mRecords.clear();
}

void WarDatabase::releaseResrouceAll(std::vector<War*>* list) {
    mRecords.release(list);
}

void WarDatabase::setResources(std::vector<War*>* list) {
    mRecords.setResources(list);
}

} // namespace Holvaren::Qel::War
