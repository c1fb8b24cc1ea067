#pragma once

#include "model/Database.h"
#include "model/RecordList.h"
#include "model/war/War.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Holvaren::Qel::War {

// The wars in progress, in order of addition.
class WarDatabase : public Database {
public:
    WarDatabase();
    ~WarDatabase() override;
    WarDatabase(const WarDatabase&) = delete;
    WarDatabase& operator=(const WarDatabase&) = delete;

    // Takes ownership; no check of the id.
    void add(War* war);
    int getCount() const;
    // Null at or beyond getCount().
    War* getWar(unsigned index) const;
    War* getWarByID(int32_t warID) const;
    // Largest id, 0 when there is none above 0; a new war takes the next one.
    int32_t getMaxWarID() const;
    // Each of these empties the list first, then appends the matching wars in order.
    void getWarByCastleID(int32_t castleID, std::vector<War*>* list) const;
    void getWarBySrcCastleID(int32_t castleID, std::vector<War*>* list) const;
    void getWarByHumanID(int32_t humanID, std::vector<War*>* list) const;
    // True when the officer fights in some war. Inline: the rules of a month ask it some thousand times.
    bool isWar(int32_t humanID) const {
        const AtWar& at = atWarValid() ? mAtWar : atWar();
        if (humanID >= 0 && humanID < kMarked) {
            return at.marked[static_cast<size_t>(humanID)] != 0;
        }
        return std::binary_search(at.beyond.begin(), at.beyond.end(), humanID);
    }
    // True when some war targets the castle.
    bool isNowWar(int32_t castleID) const;
    // Take wars out of the list: every war on the castle, or the one given (a settled war). They stay alive
    // until the database is cleared, since callers and queued dialogs may still hold them.
    void endWar(int32_t castleID);
    void remove(War* war);
    std::vector<War*>* getContainer() const;
    // The same list, for walks that change none of its entries: unlike getContainer, it keeps the id index
    // trusted.
    const std::vector<War*>& getRecords() const;
    std::vector<War*>::iterator getIterator() const;
    std::vector<War*>::iterator getEndIterator() const;

    void clear();
    void releaseResrouceAll(std::vector<War*>* list);
    void setResources(std::vector<War*>* list);

private:
    RecordList<War> mRecords{[](const War& war) { return war.getWarID(); }, &War::idChanges()};

    // The officers of every war, as the wars stood when it was built: valid while the list holds the same
    // wars and no war's sides changed (War counts every change of them, and its destruction). The list is
    // the same while its stamp is (every change made through mRecords moves it), unless
    // it counts as exposed: then it may have been written through a held pointer, so it is compared in full.
    // The cache lives beside its list, so a database made anew starts unbuilt. Ids below kMarked are marked
    // in a table by id; the rare larger or negative ones are kept sorted.
    static constexpr int32_t kMarked = 8192;
    struct AtWar {
        bool built = false;
        uint64_t changes = 0;
        uint64_t stamp = 0;
        std::vector<War*> wars;
        std::vector<int32_t> humanIDs;
        std::vector<uint8_t> marked;
        std::vector<int32_t> beyond;
    };
    bool atWarValid() const {
        return mAtWar.built && mAtWar.changes == War::memberChanges().count() &&
               mAtWar.stamp == mRecords.stamp() && (!mRecords.exposed() || mAtWar.wars == mRecords.records());
    }
    // The cache, rebuilt unless valid.
    const AtWar& atWar() const;
    mutable AtWar mAtWar;
};

} // namespace Holvaren::Qel::War
