#pragma once

#include "model/Database.h"
#include "model/RecordList.h"
#include "model/nation/Nation.h"

#include <cstdint>
#include <vector>

namespace Holvaren::Qel::Nation {

// Every nation, in file order; rebellions append.
class NationDatabase : public Database {
public:
    NationDatabase();
    ~NationDatabase() override;
    NationDatabase(const NationDatabase&) = delete;
    NationDatabase& operator=(const NationDatabase&) = delete;

    // Takes ownership.
    void add(Nation* nation);
    int getCount() const;
    // Null at or beyond getCount().
    Nation* getNation(unsigned index) const;
    Nation* getNationByID(int32_t nationID) const;
    Nation* getNationByHeadID(int32_t humanID) const;
    // Largest id, 0 when there is none above 0.
    int32_t getMaxNationID() const;
    // Take the first matching nation out of the list. It stays alive until the database is cleared: callers
    // and queued dialogs may still hold it.
    void remove(Nation* nation);
    void remove(int32_t nationID);
    void createNationTurn();
    std::vector<Nation*>* getContainer() const;
    // The same list, for walks that change none of its entries: unlike getContainer, it keeps the id index
    // trusted.
    const std::vector<Nation*>& getRecords() const;

    void clear();
    void releaseResrouceAll(std::vector<Nation*>* list);
    void setResources(std::vector<Nation*>* list);

private:
    RecordList<Nation> mRecords{[](const Nation& nation) { return nation.getNationID(); },
                                &Nation::idChanges()};
};

} // namespace Holvaren::Qel::Nation
