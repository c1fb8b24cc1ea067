#pragma once

#include "model/ModelForward.h"

#include <string>
#include <vector>

namespace Holvaren::Qel::Nation {

class Nation;

// Rules of nations: rulers and succession, neighbours, size, break-up, founding by rebellion, and the monthly
// economy rules.
class NationUtil {
public:
    NationUtil() = delete;

    // The officer whose id is the nation's head id; null when the nation or that officer is absent.
    static Human::Human* getHeadHuman(DatabasePipe* pipe, int nationID);
    // True when some nation's head id is the id. Also true for 0 while some nation has no ruler: test a
    // parent id for 0 before asking about it.
    static bool isHead(DatabasePipe* pipe, int humanID);

    // Chooses and installs the next ruler (the ruler's children first, then ministers, commanders, guardians,
    // plain officers), at random within the first group that has someone. Without any candidate the nation
    // is left without a ruler. withoutRulerCastle leaves out the officers at the ruler's castle.
    static Human::Human* nextHead(DatabasePipe* pipe, int nationID, bool withoutRulerCastle);
    // Clears; the nation ids on the far ends of the roads from the nation's castles, once each.
    static void createListNeighborhoodNationID(DatabasePipe* pipe, std::vector<int>* list, int nationID);
    // Size class 1 to 5 by the number of castles.
    static int getNationRank(DatabasePipe* pipe, int nationID);
    // Releases every officer of the nation and takes the nation out of the nation database.
    static void breakNation(DatabasePipe* pipe, int nationID);
    // A new nation with the next free id, not yet added to the database; the caller owns it until added.
    static Nation* createNation(DatabasePipe* pipe, int headID, int money, int fame, int point);
    // Founds the rebel's nation on a castle of his old one. True when a nation was founded; nothing changes
    // when no usable castle is found.
    static bool executeRebelion(DatabasePipe* pipe, Human::Human* rebel, std::string name);

    // Monthly economy rules (the month's end has rules of its own and does not call these).
    static void addPoint(PlayerAttribute* attributes, DatabasePipe* pipe);
    static int getIncomeCastleTotal(DatabasePipe* pipe, PlayerAttribute* attributes, int nationID);
    static int getIncomeMineTotal(PlayerAttribute* attributes, DatabasePipe* pipe, int nationID);
    static int getMoney(PlayerAttribute* attributes, DatabasePipe* pipe, int nationID);
    static void addMoney(PlayerAttribute* attributes, DatabasePipe* pipe);
    static void paymentOfficialpay(DatabasePipe* pipe);
    // True when a's official pay is smaller than b's.
    static bool comparePayment(Human::Human* a, Human::Human* b);
};

} // namespace Holvaren::Qel::Nation
