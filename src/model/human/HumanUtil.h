#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "model/ModelForward.h"
#include "model/human/HumanCombat.h"
#include "model/human/HumanTypes.h"

namespace Holvaren::Qel::Human {

class Human;
class HumanDatabase;

// Rules over officers taken together: the lists that commands, events and turns work on, the best officer by
// a value, posts with their castles, appointment and dismissal, pay, and new vassal candidates.
//
// Terms: a ruler is some nation's head (Nation::NationUtil::isHead). An active officer is enabled, serves a
// nation and is a ruler or older than 15. Every list is filled in officer-database order; whether a list
// builder empties the caller's list first is part of its contract (clears / appends below).
//
// Sort officers with std::stable_sort and the comparators below, so that equal officers keep database order
// and every random draw that follows a sort is the same everywhere.
class HumanUtil {
public:
    using NationHumanCallback = std::function<void(Nation::Nation*, Human*)>;
    using NationHumansCallback = std::function<void(Nation::Nation*, Human*, Human*)>;

    HumanUtil() = delete;

    // Lists. Every list argument may be null (nothing happens).
    // Clears; all: every officer stationed there, whatever his state; otherwise the active ones.
    static void createListFromCastleID(DatabasePipe* pipe, std::vector<Human*>* list, int castleID, bool all);
    // Clears; all: every officer of the nation; otherwise its active officers.
    static void createListFromNationID(DatabasePipe* pipe, std::vector<Human*>* list, int nationID, bool all);
    // Clears; active officers at the castle holding exactly that post.
    static void createListFromCastleIDAndPost(DatabasePipe* pipe, std::vector<Human*>* list, int castleID,
                                              HumanPost post);
    // Clears; active officers at the castle whom a holder of the post may dismiss (a lower post grade).
    static void createDismissalListFromCastleID(DatabasePipe* pipe, std::vector<Human*>* list, int castleID,
                                                HumanPost post);
    // Clears; enabled rulers or officers older than 15 of the nation at the castle; skipBusy leaves out
    // officers whose work flag is set.
    static void createListByNationIDAndCastleID(DatabasePipe* pipe, std::vector<Human*>* list, int nationID,
                                                int castleID, bool skipBusy);
    // Appends the enabled masterless officers older than 15 at the castle; nothing for an unknown castle.
    static void createRouninnListByCastleID(DatabasePipe* pipe, std::vector<Human*>* list, int unused,
                                            int castleID);
    // Whether createRouninnListByCastleID would list anyone there.
    static bool hasRouninnAtCastle(DatabasePipe* pipe, int castleID);
    // Appends the enabled masterless officers older than 15 wherever they stay (one pass for every castle).
    static void createRouninnList(DatabasePipe* pipe, std::vector<Human*>* list);
    // Clears; officers of other nations than excludedNationID at the castles next to the castle, leaving out
    // rulers, rulers' children and officers of 15 or younger.
    static void createHumanListByNeighborhoodCastleId(DatabasePipe* pipe, std::vector<Human*>* list,
                                                      int excludedNationID, int castleID);
    // Appends the enabled officers of the nation bound for the castle.
    static void createShinkouHuman(DatabasePipe* pipe, std::vector<Human*>* list, int nationID, int castleID);
    // Appends every vassal (or vassal candidate); onlyMasterless keeps those who serve no nation.
    static void createVassalHuman(DatabasePipe* pipe, std::vector<Human*>* list, bool onlyMasterless);
    // Appends every vassal serving the nation.
    static void createHaveVassalHuman(DatabasePipe* pipe, std::vector<Human*>* list, int nationID);
    // Clears; the officers whose ids are listed, in database order.
    static void createHumanListByIDList(DatabasePipe* pipe, std::vector<Human*>* list, std::vector<int> ids);
    // Removes every occurrence of the officer.
    static void removeHumanFromList(std::vector<Human*>* list, Human* human);

    // Queries.
    // Whether the officer is active (the terms above); false for null.
    static bool isActiveHuman(DatabasePipe* pipe, const Human* human);
    static int getCountByCastleID(DatabasePipe* pipe, int castleID);
    // The officer of the nation (at the castle when castleID > 0) without work with the highest or lowest
    // value; the first of equals wins, and with highest a value of 0 never wins. Null when none.
    static Human* getSelectHuman(DatabasePipe* pipe, HumanParamType type, int nationID, int castleID,
                                 bool highest);
    // The player's officer's guardian, null when none.
    static Human* getParentGuardian(PlayerAttribute* attributes, DatabasePipe* pipe);
    // The first active officer of the nation holding the minister post (5 to 7), or the commander post (3,
    // 4).
    static Human* getMinister(PlayerAttribute* attributes, DatabasePipe* pipe, int nationID, HumanPost post);
    static Human* getCommander(PlayerAttribute* attributes, DatabasePipe* pipe, int nationID, HumanPost post);
    static int getGuardianCount(DatabasePipe* pipe, int nationID);
    static int getGovCommanderCount(DatabasePipe* pipe, int nationID);
    static int getMilCommanderCount(DatabasePipe* pipe, int nationID);
    // Pay of the nation's enabled officers of 16 or younger who are neither rulers nor rulers' children.
    // Nothing calls these; the month's pay has rules of its own.
    static int getOfficialPayTotal(DatabasePipe* pipe, int nationID);
    static int getOfficialPayTotalByCastleID(DatabasePipe* pipe, int nationID, int castleID);

    // Comparators: true when a goes before b.
    static bool compareHumanPost(Human* a, Human* b);
    static bool compareMilitaryPower(Human* a, Human* b);
    static bool comparePower(Human* a, Human* b);
    static bool compareEconomy(Human* a, Human* b);
    static bool compareDiplomacy(Human* a, Human* b);
    static bool compareIntellect(Human* a, Human* b);
    static bool compareHumanPoint(Human* a, Human* b);
    static bool compareEquipAndMilitaryPower(Human* a, Human* b);

    // Strikes of a siege exchange (HumanCombat).
    static int getDamage(DatabasePipe* pipe, Human* attacker, Human* defender) {
        return HumanCombat::getDamage(pipe, attacker, defender);
    }
    static float getStrongRate(Equip attacker, Equip defender) {
        return HumanCombat::getStrongRate(attacker, defender);
    }
    static int executeDamage(DatabasePipe* pipe, Human* attacker, Human* defender) {
        return HumanCombat::executeDamage(pipe, attacker, defender);
    }
    static int executeAssult(DatabasePipe* pipe, Human* attacker, Human* defender) {
        return HumanCombat::executeAssult(pipe, attacker, defender);
    }
    static int executeTrap(DatabasePipe* pipe, Human* attacker, Human* target, std::vector<Human*>* side) {
        return HumanCombat::executeTrap(pipe, attacker, target, side);
    }
    static int executeTalk(DatabasePipe* pipe, Human* attacker, Human* target) {
        return HumanCombat::executeTalk(pipe, attacker, target);
    }

    // Changes.
    // Gives officer a the post, with the castle changes the post brings; b is the present holder to replace,
    // or null.
    static void grantHumanPost(DatabasePipe* pipe, Human* a, Human* b, HumanPost post);
    // Post NORMAL in the nation's service; the castle stays.
    static void appointmentHuman(DatabasePipe* pipe, int nationID, Human* human);
    // Post 0 and no nation; the nation's first castle he was master of loses its master.
    static void dismissalHuman(DatabasePipe* pipe, int nationID, Human* human);
    // Every active officer of officer a's nation reports to officer b.
    static void changeParentGuardian(DatabasePipe* pipe, int humanA, int humanB);
    // Sends the officers to the first neighbouring castle of the same nation; without one they become
    // masterless and the result is false.
    static bool awayHuman(DatabasePipe* pipe, int castleID, std::vector<Human*>* list);
    // Every enabled officer's pay from his post.
    static void updateOfficialPay(DatabasePipe* pipe);
    // Has no effect: the game does not age its officers' values.
    static void executeAging(PlayerAttribute* attributes, DatabasePipe* pipe, NationHumanCallback first,
                             NationHumanCallback second, NationHumansCallback third);
    // Rolls the values of a new vassal candidate.
    static void createRandomValueHuman(Human* human);
    // Masterless officers wander: each moves with chance 4 in 5 to a random castle joined to his by a road.
    static void shuffleRouninn(PlayerAttribute* attributes, DatabasePipe* pipe);
    // Unhealthy officers recover with chance 2 in 3.
    static void repairHuman(HumanDatabase* humans);
};

} // namespace Holvaren::Qel::Human
