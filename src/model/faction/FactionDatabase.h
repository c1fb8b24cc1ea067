#pragma once

#include "model/Database.h"
#include "model/RecordList.h"
#include "model/faction/Faction.h"

#include <cstdint>
#include <vector>

namespace Holvaren::Qel::Faction {

// Every faction, in file order.
class FactionDatabase : public Database {
public:
    FactionDatabase();
    ~FactionDatabase() override;
    FactionDatabase(const FactionDatabase&) = delete;
    FactionDatabase& operator=(const FactionDatabase&) = delete;

    // Takes ownership.
    void add(Faction* faction);
    int getCount() const;
    // Null at or beyond getCount().
    Faction* getFaction(unsigned index) const;
    Faction* getFactionByID(int32_t factionID) const;
    // Head of the faction, 0 when there is no such faction.
    int32_t getHumanID(int32_t factionID) const;
    // The faction the officer heads, 0 when none.
    int32_t isFactionHead(int32_t humanID) const;
    int32_t getMaxID() const;
    // The removals take the first match out of the list; it stays alive until the database is cleared.
    void removeByFactionID(int32_t factionID);
    void removeByHumanID(int32_t humanID);
    void remove(Faction* faction);
    std::vector<Faction*>* getContainer() const;
    // The same list, for walks that change none of its entries: unlike getContainer, it keeps the id index
    // trusted.
    const std::vector<Faction*>& getRecords() const;

    void clear();
    void releaseResrouceAll(std::vector<Faction*>* list);
    void setResources(std::vector<Faction*>* list);

private:
    RecordList<Faction> mRecords{[](const Faction& faction) { return faction.getFactionID(); },
                                 &Faction::idChanges()};
};

} // namespace Holvaren::Qel::Faction
