#pragma once

#include "model/ModelForward.h"

#include <cstdint>
#include <vector>

namespace Holvaren::Qel::Castle {

class Castle;
class CastleDatabase;

// Rules of castles that need more than one record: income and unrest, recruits, assaults on walls, a
// nation's neighbouring and border castles, and a random castle of a nation.
class CastleUtil {
public:
    CastleUtil() = delete;

    // Appends, without clearing, every castle of the nation in database order.
    static void getAreaByNationID(int nationID, std::vector<Castle*>* list, CastleDatabase* castles);
    // Appends the id of each castle of the list, in its order (the keys of a walk that groups by castle).
    static void appendCastleIDs(const std::vector<Castle*>& castles, std::vector<int32_t>* ids);

    // Monthly tax income. A tax rate below 0 means the castle's own rate; otherwise it is a rate in percent
    // to preview.
    static int getIncomeCastle(DatabasePipe* pipe, PlayerAttribute* attributes, Castle* castle,
                               float taxRate);
    // Monthly change of unrest from the castle's tax rate; may be negative.
    static int getIncomeDissatisfaction(PlayerAttribute* attributes, DatabasePipe* pipe, Castle* castle);
    // Unrest from recruiting that many soldiers; at least 1 for a small number.
    static int getAddSoldierDissatisfaction(PlayerAttribute* attributes, DatabasePipe* pipe, int soldiers);
    // Soldiers one recruitment in the castle yields.
    static int getAddMilitaryPowerValue(DatabasePipe* pipe, Castle* castle, Human::Human* human);
    // Damage the officer's assault does to walls.
    static int getCastleAssultValue(Human::Human* human, Castle* castle);
    static bool isPossibleCastleAsult(Human::Human* human);
    // Applies one assault: the walls fall by the damage, the attacker's soldiers by 0.6 per remaining point
    // of wall (at least 10 stay). Returns the damage.
    static int executeCastleAssultValue(Human::Human* human, Castle* castle);

    // Clears; every castle of another nation (or of none) joined by a road to a castle of the nation, once.
    static void createListNeighborhoodBySelfArea(DatabasePipe* pipe, std::vector<Castle*>* list,
                                                 int nationID);
    // Clears; every castle of the nation with a road to a castle of another nation or of none, once.
    static void createListOutlineSelfArea(DatabasePipe* pipe, std::vector<Castle*>* list, int nationID);
    // A random castle of the nation, optionally not the ruler's and not one under attack; null when none.
    static Castle* getSelfAreaByRandom(DatabasePipe* pipe, int nationID, bool withoutHeadCastle,
                                       bool withoutWarCastle);
    // The sea value of the castle's country; 0 when the castle or its country is unknown.
    static int getSeaValue(int castleID, DatabasePipe* pipe);
};

} // namespace Holvaren::Qel::Castle
