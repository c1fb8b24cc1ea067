#pragma once

#include "model/Database.h"
#include "model/RecordList.h"
#include "model/castle/Castle.h"

#include <cstdint>
#include <vector>

namespace Holvaren::Qel::Castle {

// Every castle of the world, in file order.
class CastleDatabase : public Database {
public:
    CastleDatabase();
    ~CastleDatabase() override;
    CastleDatabase(const CastleDatabase&) = delete;
    CastleDatabase& operator=(const CastleDatabase&) = delete;

    // Takes ownership; no check of the id.
    void add(Castle* castle);
    int getCount() const;
    // Null at or beyond getCount().
    Castle* getCastle(unsigned index) const;
    Castle* getCastleByID(int32_t castleID) const;
    // The castle the officer guards.
    Castle* getCastleByMasterID(int32_t humanID) const;
    int getCountByNationID(int32_t nationID) const;
    // Appends the nation's castles without clearing the list.
    void createCastlesByNationID(std::vector<Castle*>* list, int32_t nationID) const;
    // True when every castle belongs to the nation, also when there is no castle.
    bool isAllOccupancy(int32_t nationID) const;
    bool isCastleMaster(int32_t humanID) const;
    // Takes the castles of no nation out of the list; they stay alive until the database is cleared.
    void clearBlankNationCastle();
    int32_t getIncome(int32_t nationID) const;
    std::vector<Castle*>* getContainer() const;
    // The same list, for walks that change none of its entries: unlike getContainer, it keeps the id index
    // trusted.
    const std::vector<Castle*>& getRecords() const;
    // The list with its stamp and exposure, for caches over the castles.
    const RecordList<Castle>& getRecordList() const { return mRecords; }

    void clear();
    void releaseResrouceAll(std::vector<Castle*>* list);
    void setResources(std::vector<Castle*>* list);

private:
    // The id read without the virtual call: no record class overrides the getter.
    RecordList<Castle> mRecords{[](const Castle& castle) { return castle.Castle::getCastleID(); },
                                &Castle::idChanges()};
};

} // namespace Holvaren::Qel::Castle
