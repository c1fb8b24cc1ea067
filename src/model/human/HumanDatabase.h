#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/Database.h"
#include "model/RecordList.h"
#include "model/human/Human.h"
#include "model/human/HumanPlaceIndex.h"

namespace Holvaren::Qel::Human {

// Every officer of the world, in order of addition (file order, then officers added in play). Owns them.
// "Adult" below is always measured at the officer's own nowYear.
class HumanDatabase : public Database {
public:
    HumanDatabase();
    ~HumanDatabase() override;

    // The database owns the officer from then on. No check for a duplicate id.
    void add(Human* human);
    // Room for this many officers in all, for a caller that adds a known number.
    void reserve(int count);
    int getCount() const;
    // Null for a negative position and at or beyond the count.
    Human* getHuman(int index) const;
    // The first officer with that id, null when none.
    Human* getHumanByID(int humanID) const;
    // Largest id, 0 when empty; new officers take the next one.
    int getMaxID() const;
    std::vector<Human*>* getContainer() const;
    // The same list, for walks that change none of its entries: unlike getContainer, it keeps the id index
    // trusted, and the place index from comparing the list at every answer.
    const std::vector<Human*>& getRecords() const;
    // The officers at the castle, and serving the nation (0: the masterless), in list order, from an index
    // that answers as a walk of the list would. Valid until the next of these calls (and the queries below,
    // which use them) or a change of the list: a loop over one must not ask for another.
    HumanPlaceIndex::Range getHumansAtCastle(int castleID) const;
    HumanPlaceIndex::Range getHumansOfNation(int nationID) const;
    // Takes the officer out of the list without destroying it; it lives until clear, setResources or the
    // database's destruction, because callers and queued dialogs may still hold it.
    void remove(Human* human);

    // Deletes the held officers (also removed ones) and adopts the given heap list; given the list already
    // held, does nothing.
    void setResources(std::vector<Human*>* list);
    // Deletes every officer of the list (and every removed officer) and empties it.
    void releaseResrouceAll(std::vector<Human*>* list);
    void clear();

    // year >= born + 16; false for null or an absent id.
    bool isAdult(const Human* human, int year) const;
    bool isAdult(int humanID, int year) const;
    // year >= born + 40.
    bool isAgingStart(const Human* human, int year) const;
    bool isAgingStart(int humanID, int year) const;

    // Enabled adult officers serving the nation (never nation 0).
    int getCountByNationID(int nationID) const;
    // Soldiers of the enabled, living, adult officers at the castle who serve a nation.
    int getCountMilitaryPowerByCastleID(int castleID) const;
    int getCountMilitaryPowerByNationID(int nationID) const;
    // The same for every id of the list, position by position.
    std::vector<int> getCountMilitaryPowerByCastleIDs(const std::vector<int32_t>& castleIDs) const;
    std::vector<int> getCountMilitaryPowerByNationIDs(const std::vector<int32_t>& nationIDs) const;
    // Integer mean status rank of the nation's enabled adult officers; 0 when there is none.
    int getAverageStatusRank(int nationID) const;
    // Enabled masterless officers older than 15 at the castle.
    int getRouninnCountByCastleID(int castleID) const;
    int getCountMilitaryPowerByFactionID(int factionID) const;
    int getCountByToCastleID(int nationID, int castleID) const;
    int getCountByFactionID(int factionID) const;
    // A living officer of the nation is bound for some castle.
    bool isReserved(int nationID) const;
    void resetWork();

    // Name tables; nothing fills them. "" outside the table.
    std::string getEqipNameByEqip(int equip) const;
    std::string getStateNameByState(int state) const;
    std::string getHumanPost(HumanPost post) const;

private:
    template <class Pred>
    int countIf(Pred pred) const;
    template <class Pred>
    int sumMilitaryPowerIf(Pred pred) const;
    template <class Pred>
    static int countIn(HumanPlaceIndex::Range officers, Pred pred);
    template <class Pred>
    static int sumMilitaryPowerIn(HumanPlaceIndex::Range officers, Pred pred);
    bool isActiveAdult(const Human& human) const;
    void syncPlaces() const;
    // The soldiers of one castle or nation, from the index as last brought up to date.
    int castleSoldiers(int castleID) const;
    int nationSoldiers(int nationID) const;

    // The id read without the virtual call: no record class overrides the getter.
    RecordList<Human> mRecords{[](const Human& human) { return human.Human::getHumanID(); },
                               &Human::idChanges()};
    mutable HumanPlaceIndex mPlaces;
    std::vector<std::string> mEquipNames;
    std::vector<std::string> mStateNames;
    std::vector<std::string> mPostNames;
};

} // namespace Holvaren::Qel::Human
