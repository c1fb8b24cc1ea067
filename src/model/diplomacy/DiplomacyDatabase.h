#pragma once

#include "model/RecordList.h"
#include "model/diplomacy/Diplomacy.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Holvaren::Qel::Diplomacy {

// The relations between nations. A record links nations a and b when it is stored as (a, b) or as (b, a); the
// value queries accept either order, the state rules let the caller choose.
class DiplomacyDatabase {
public:
    // Months an alliance binds once set.
    static constexpr int8_t ALIANCE_LIMIT = 36;

    DiplomacyDatabase();
    virtual ~DiplomacyDatabase();
    DiplomacyDatabase(const DiplomacyDatabase&) = delete;
    DiplomacyDatabase& operator=(const DiplomacyDatabase&) = delete;

    // Takes ownership.
    void add(Diplomacy* diplomacy);
    int getCount() const;
    // Null at or beyond getCount().
    Diplomacy* getAliance(unsigned index) const;
    Diplomacy* getAlianceByID(int32_t diplomacyID) const;
    Diplomacy* getDiplomacyByBothID(int32_t nationA, int32_t nationB) const;
    int32_t getMaxID() const;
    // 50 when no record links the pair.
    int getRelationValue(int32_t nationA, int32_t nationB) const;
    // Stores the byte in the first record linking the pair, or appends a new record for (a, b).
    void setValue(int32_t nationA, int32_t nationB, uint8_t value);
    // Sets state and alliance limit on every record stored as (a, b) exactly, or appends one.
    void setState(int32_t nationA, int32_t nationB, DiplomacyState state);
    // One-way looks only at (a, b); otherwise at either order. -1 when no record is found.
    DiplomacyState getStateByNationID(int32_t nationA, int32_t nationB, bool oneWay) const;
    bool isAliance(int32_t nationA, int32_t nationB) const;
    bool isNormal(int32_t nationA, int32_t nationB) const;
    // 0 for the same nation, 2 for allies, 1 otherwise.
    int isRelation(int32_t nationA, int32_t nationB) const;
    // Display name of a state; "" when the name list has none.
    std::string getState(int state) const;
    // The removals take records out of the list; they stay alive until the database is cleared.
    void remove(int32_t nationA, int32_t nationB, bool oneWay);
    // The last entry equal to the pointer.
    void remove(Diplomacy* diplomacy);
    // Every record of the nation, and every empty entry.
    void remove(int32_t nationID);
    std::vector<Diplomacy*>* getContainer() const;
    // The same list, for walks that change none of its entries: unlike getContainer, it keeps the id index
    // trusted.
    const std::vector<Diplomacy*>& getRecords() const;

    void clear();
    void releaseResrouceAll(std::vector<Diplomacy*>* list);
    void setResources(std::vector<Diplomacy*>* list);

private:
    RecordList<Diplomacy> mRecords{[](const Diplomacy& diplomacy) { return diplomacy.getDiplomacyID(); },
                                   &Diplomacy::idChanges()};
    std::vector<std::string> mStateNames;
};

} // namespace Holvaren::Qel::Diplomacy
