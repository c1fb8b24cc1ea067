/*
 * Picks, counts, ranks and reassigns the officers of a game database. Queries reach the officers
 * either by walking the whole record list or through the index by castle or nation, and a missing
 * database gives an empty result, so the loops need no check of their own. Each query supplies a
 * predicate, and matching records are handed out as the database's own pointers, in database
 * order. The methods that change officers set posts, nations, castles, guardians and pay through
 * the setters, and keep a castle's master in step where a post involves one. A range from the
 * index must be used up before the next query by place.
 */
#include "model/human/HumanUtil.h"

#include <algorithm>

#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/castle/CastleUtil.h"
#include "model/castlepathway/CastlePathway.h"
#include "model/castlepathway/CastlePathwayDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/nation/NationUtil.h"
#include "model/war/WarDatabase.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Human {

namespace {

using Util::Utility;

// The empty list is static because a reference is returned: callers can loop over it without
// testing the pipe first. Entries of the real list may be null, unlike those of an index range.
const std::vector<Human*>& officers(DatabasePipe* pipe) {
    static const std::vector<Human*> none;
    if (pipe == nullptr || pipe->getHumanDatabase() == nullptr) {
        return none;
    }
    return pipe->getHumanDatabase()->getRecords();
}

HumanPlaceIndex::Range nobody() {
    return HumanPlaceIndex::Range();
}

// The officers at the castle, or serving the nation, in database order (HumanDatabase's index).
HumanPlaceIndex::Range atCastle(DatabasePipe* pipe, int castleID) {
    if (pipe == nullptr || pipe->getHumanDatabase() == nullptr) {
        return nobody();
    }
    return pipe->getHumanDatabase()->getHumansAtCastle(castleID);
}

// Nation 0 gives the masterless officers, which createRouninnList relies on.
HumanPlaceIndex::Range ofNation(DatabasePipe* pipe, int nationID) {
    if (pipe == nullptr || pipe->getHumanDatabase() == nullptr) {
        return nobody();
    }
    return pipe->getHumanDatabase()->getHumansOfNation(nationID);
}

// Id 0 must not reach this test for an absent person, since a nation without a ruler would make it
// true.
bool isRuler(DatabasePipe* pipe, const Human& human) {
    return Nation::NationUtil::isHead(pipe, human.getHumanID());
}

// A parent counts as a ruler only when there is a parent: while a nation lacks a ruler, isHead(0) is true.
bool isRulersChild(DatabasePipe* pipe, const Human& human) {
    return human.getParentID() != 0 && Nation::NationUtil::isHead(pipe, human.getParentID());
}

// The ruler check walks the nations, so it comes after the age.
bool isActive(DatabasePipe* pipe, const Human& human) {
    // A masterless officer is never active, whatever his age. Others need to be 16 or older, but a
    // ruler counts even as a child: at 12 he passes only through isRuler.
    return human.isEnabledDirect() && human.Human::getMasterID() != 0 &&
           (human.yearsSinceBirth() > 15 || isRuler(pipe, human));
}

// Groups posts of equal standing, which the raw enum values would rank apart: GOV_MINISTER and
// DIPLO_MINISTER both give 3. NONE, NORMAL and unknown values give 0.
int postGrade(HumanPost post) {
    switch (post) {
    case GUARDIAN:
        return 1;
    case GOV_COMMANDER:
    case MIL_COMMANDER:
        return 2;
    case GOV_MINISTER:
    case MIL_MINISTER:
    case DIPLO_MINISTER:
        return 3;
    case MASTER:
        return 4;
    default:
        return 0;
    }
}

// The hottest predicates of these walks read id, castle and master without the virtual call: no record class
// overrides the getters.
template <class Pred>
void collect(DatabasePipe* pipe, std::vector<Human*>* list, Pred pred) {
    // The matches are appended and the list is not cleared here, so a caller that wants a fresh
    // list clears it first.
    for (Human* human : officers(pipe)) {
        if (human != nullptr && pred(*human)) {
            list->push_back(human);
        }
    }
}

// The same over the officers of one castle or nation; the predicate must not ask for another such list.
template <class Pred>
void collectIn(HumanPlaceIndex::Range officers, std::vector<Human*>* list, Pred pred) {
    // Room for all at once: growing the list step by step costs more than the few entries left unused.
    list->reserve(list->size() + officers.size());
    // No null test is needed, because the index leaves null entries out of its chains.
    for (Human* human : officers) {
        if (pred(*human)) {
            list->push_back(human);
        }
    }
}

// Counts without building a list. As in collectIn, the predicate must not query officers by place,
// or the range being walked could become invalid.
template <class Pred>
int countIn(HumanPlaceIndex::Range officers, Pred pred) {
    int total = 0;
    for (Human* human : officers) {
        if (pred(*human)) {
            ++total;
        }
    }
    return total;
}

Castle::CastleDatabase* castles(DatabasePipe* pipe) {
    return pipe != nullptr ? pipe->getCastleDatabase() : nullptr;
}

// Finds the castle by its master's id, not by where the officer stands, so it also works while he
// is away. Null means that he masters none or that there is no castle database.
Castle::Castle* castleGuardedBy(DatabasePipe* pipe, const Human* human) {
    if (human == nullptr || castles(pipe) == nullptr) {
        return nullptr;
    }
    return castles(pipe)->getCastleByMasterID(human->getHumanID());
}

// Without a war database nobody counts as being at war, so takeCastle then moves the officer.
bool isAtWar(DatabasePipe* pipe, const Human& human) {
    return pipe != nullptr && pipe->getWarDatabase() != nullptr &&
           pipe->getWarDatabase()->isWar(human.getHumanID());
}

// The castle gets the officer as its master; he moves there unless a war holds him.
void takeCastle(DatabasePipe* pipe, Castle::Castle* castle, Human* human) {
    castle->setCastleMasterID(human->getHumanID());
    if (!isAtWar(pipe, *human)) {
        human->setCastleID(castle->getCastleID());
    }
}

// Takes the first castle without a master (id 0) in the area of the officer's present nation, so
// his nation must already be set. False tells grantHumanPost to look for a guardian to replace
// instead.
bool assignVacantCastle(DatabasePipe* pipe, Human* human) {
    if (castles(pipe) == nullptr) {
        return false;
    }
    std::vector<Castle::Castle*> area;
    Castle::CastleUtil::getAreaByNationID(human->getMasterID(), &area, castles(pipe));
    for (Castle::Castle* castle : area) {
        if (castle != nullptr && castle->getCastleMasterID() == 0) {
            takeCastle(pipe, castle, human);
            return true;
        }
    }
    return false;
}

// The excluded officer is the one being promoted: he may already hold the post and must not be
// found as his own predecessor. The list must hold no null entries, which is true of those built
// by collectIn.
Human* firstHolder(const std::vector<Human*>& work, const Human* except, HumanPost post) {
    for (Human* human : work) {
        if (human != except && human->getPost() == post) {
            return human;
        }
    }
    return nullptr;
}

Human* firstActiveHolder(DatabasePipe* pipe, int nationID, HumanPost post) {
    for (Human* human : ofNation(pipe, nationID)) {
        // The post is compared first because it is cheap, while isActive may walk the nations to
        // look for a ruler.
        if (human->getPost() == post && isActive(pipe, *human)) {
            return human;
        }
    }
    return nullptr;
}

// The switch has no default, so a post value outside the enum falls through to the end and leaves
// the present pay as it was.
int payOf(HumanPost post, int current) {
    switch (post) {
    case NONE:
        return 0;
    case NORMAL:
        return 20;
    case GUARDIAN:
        return 40;
    case GOV_COMMANDER:
    case MIL_COMMANDER:
        return 70;
    case GOV_MINISTER:
    case MIL_MINISTER:
    case DIPLO_MINISTER:
        return 150;
    case MASTER:
        return 300;
    }
    return current;
}

// An unknown type reads as 0 for every officer. In getSelectHuman a search for the highest value
// then finds nobody, since 0 does not exceed the starting 0.
int paramOf(const Human& human, HumanParamType type) {
    switch (type) {
    case PARAM_POWER:
        return human.getPower();
    case PARAM_DIPLOMACY:
        return human.getDiplomacy();
    case PARAM_INTELLECT:
        return human.getIntellect();
    case PARAM_ECONOMY:
        return human.getEconomy();
    case PARAM_GOOD_AND_EVIL:
        return human.getGoodAndEvil();
    case PARAM_MILITARY_POWER:
        return human.getMilitaryPower();
    case PARAM_ALLEGIANCE:
        return human.getAllegiance();
    case PARAM_LUCK:
        return human.getLuck();
    }
    return 0;
}

bool counted(DatabasePipe* pipe, const Human& human, int nationID) {
    return human.getMasterID() == nationID && human.isEnableHuman() && human.getAge() <= 16 &&
           !isRuler(pipe, human) && !isRulersChild(pipe, human);
}

} // namespace

// With all set, everyone at the castle is listed, including masterless and underage officers;
// otherwise only the active ones. A null list is ignored, and an unknown castle leaves the list
// empty.
void HumanUtil::createListFromCastleID(DatabasePipe* pipe, std::vector<Human*>* list, int castleID,
                                       bool all) {
    if (list == nullptr) {
        return;
    }
    list->clear();
    collectIn(atCastle(pipe, castleID), list, [&](const Human& h) { return all || isActive(pipe, h); });
}

void HumanUtil::createListFromNationID(DatabasePipe* pipe, std::vector<Human*>* list, int nationID,
                                       bool all) {
    if (list == nullptr) {
        return;
    }
    list->clear();
    collectIn(ofNation(pipe, nationID), list, [&](const Human& h) { return all || isActive(pipe, h); });
}

void HumanUtil::createListFromCastleIDAndPost(DatabasePipe* pipe, std::vector<Human*>* list, int castleID,
                                              HumanPost post) {
    if (list == nullptr) {
        return;
    }
    list->clear();
    collectIn(atCastle(pipe, castleID), list,
              [&](const Human& h) { return h.getPost() == post && isActive(pipe, h); });
}

// Lists those who rank strictly below the post by postGrade. For GOV_COMMANDER, grade 2, these are
// guardians (1) and ordinary officers (0), but not a MIL_COMMANDER, who is also 2. For NORMAL the
// list is empty, as no grade is below 0.
void HumanUtil::createDismissalListFromCastleID(DatabasePipe* pipe, std::vector<Human*>* list, int castleID,
                                                HumanPost post) {
    if (list == nullptr) {
        return;
    }
    list->clear();
    collectIn(atCastle(pipe, castleID), list,
              [&](const Human& h) { return postGrade(h.getPost()) < postGrade(post) && isActive(pipe, h); });
}

void HumanUtil::createListByNationIDAndCastleID(DatabasePipe* pipe, std::vector<Human*>* list, int nationID,
                                                int castleID, bool skipBusy) {
    if (list == nullptr) {
        return;
    }
    list->clear();
    // Walks the castle's officers and tests the nation in the predicate, since officers of several
    // nations and masterless ones can share a castle.
    collectIn(atCastle(pipe, castleID), list, [&](const Human& h) {
        return h.Human::getMasterID() == nationID && h.isEnableHuman() &&
               (h.getAge() > 15 || isRuler(pipe, h)) && !(skipBusy && h.getWork());
    });
}

namespace {

// Asks for no master where isActive asks for one, so no officer passes both tests. There is no
// exception for age here: he must be at least 16.
bool isCountedRouninn(const Human& h) {
    return h.Human::getMasterID() == 0 && h.isEnabledDirect() && h.yearsSinceBirth() > 15;
}

} // namespace

// Appends to the list without clearing it, so a caller that reuses a list keeps the earlier
// entries. An unknown castle leaves the list untouched. The unnamed number has no effect.
void HumanUtil::createRouninnListByCastleID(DatabasePipe* pipe, std::vector<Human*>* list, int,
                                            int castleID) {
    if (list == nullptr || castles(pipe) == nullptr || castles(pipe)->getCastleByID(castleID) == nullptr) {
        return;
    }
    collectIn(atCastle(pipe, castleID), list, isCountedRouninn);
}

bool HumanUtil::hasRouninnAtCastle(DatabasePipe* pipe, int castleID) {
    if (castles(pipe) == nullptr || castles(pipe)->getCastleByID(castleID) == nullptr) {
        return false;
    }
    // Uses the same test as createRouninnListByCastleID but stops at the first match and allocates
    // no list.
    const HumanPlaceIndex::Range here = atCastle(pipe, castleID);
    return std::any_of(here.begin(), here.end(), [](const Human* h) { return isCountedRouninn(*h); });
}

// Appends as well: the caller clears the list if it must hold only this result.
void HumanUtil::createRouninnList(DatabasePipe* pipe, std::vector<Human*>* list) {
    if (list == nullptr) {
        return;
    }
    collectIn(ofNation(pipe, 0), list, isCountedRouninn);
}

void HumanUtil::createHumanListByNeighborhoodCastleId(DatabasePipe* pipe, std::vector<Human*>* list,
                                                      int excludedNationID, int castleID) {
    if (list == nullptr) {
        return;
    }
    list->clear();
    if (pipe == nullptr || pipe->getCastlePathwayDatabase() == nullptr) {
        return;
    }
    std::vector<int> nearby;
    for (CastlePathway::CastlePathway* road : pipe->getCastlePathwayDatabase()->getRecords()) {
        if (road == nullptr) {
            continue;
        }
        // A road is stored once with two ends and leads both ways, so either end may be the castle
        // asked for. For castle 7, a road 3-7 adds 3 and a road 7-9 adds 9.
        if (road->getCastleID() == castleID) {
            nearby.push_back(road->getCastleID2());
        } else if (road->getCastleID2() == castleID) {
            nearby.push_back(road->getCastleID());
        }
    }
    // One walk of all officers, instead of a query per neighbour, keeps database order and lists
    // an officer once even when two roads lead to his castle.
    collect(pipe, list, [&](const Human& h) {
        return std::find(nearby.begin(), nearby.end(), h.getCastleID()) != nearby.end() &&
               h.getMasterID() != 0 && h.isEnableHuman() && !isRuler(pipe, h) && !isRulersChild(pipe, h) &&
               h.getMasterID() != excludedNationID && h.getAge() > 15;
    });
}

void HumanUtil::createShinkouHuman(DatabasePipe* pipe, std::vector<Human*>* list, int nationID,
                                   int castleID) {
    // Id 0 stands for no nation and no castle. Without this test, nation 0 would match masterless
    // officers and castle 0 those with no destination. The list is left as it was, and otherwise
    // appended to.
    if (list == nullptr || nationID == 0 || castleID == 0) {
        return;
    }
    collectIn(ofNation(pipe, nationID), list,
              [&](const Human& h) { return h.isEnableHuman() && h.getToCastleID() == castleID; });
}

// Walks every officer, because a vassal may serve any nation or none. Results are appended to the
// list.
void HumanUtil::createVassalHuman(DatabasePipe* pipe, std::vector<Human*>* list, bool onlyMasterless) {
    if (list == nullptr) {
        return;
    }
    collect(pipe, list,
            [&](const Human& h) { return h.isVassal() && (!onlyMasterless || h.getMasterID() == 0); });
}

// Goes through the index and so visits one nation's officers only. For nation 0 it gives the same
// officers as createVassalHuman with onlyMasterless set.
void HumanUtil::createHaveVassalHuman(DatabasePipe* pipe, std::vector<Human*>* list, int nationID) {
    if (list == nullptr) {
        return;
    }
    collectIn(ofNation(pipe, nationID), list, [&](const Human& h) { return h.isVassal(); });
}

// The ids are taken by value, so sorting them for the binary search does not disturb the caller's
// list. The result follows database order, not the order of the ids: 9, 2, 9 gives officer 9 once,
// and ids without an officer are skipped.
void HumanUtil::createHumanListByIDList(DatabasePipe* pipe, std::vector<Human*>* list, std::vector<int> ids) {
    if (list == nullptr) {
        return;
    }
    list->clear();
    std::sort(ids.begin(), ids.end());
    collect(pipe, list, [&](const Human& h) {
        return std::binary_search(ids.begin(), ids.end(), h.Human::getHumanID());
    });
}

void HumanUtil::removeHumanFromList(std::vector<Human*>* list, Human* human) {
    if (list == nullptr) {
        return;
    }
    // Removes every occurrence and keeps the order of the rest. The officer himself is not
    // deleted, and a null argument strips null entries.
    list->erase(std::remove(list->begin(), list->end(), human), list->end());
}

bool HumanUtil::isActiveHuman(DatabasePipe* pipe, const Human* human) {
    return human != nullptr && isActive(pipe, *human);
}

// Applies the same test as createListFromCastleID without all, so the count equals the length of
// that list.
int HumanUtil::getCountByCastleID(DatabasePipe* pipe, int castleID) {
    return countIn(atCastle(pipe, castleID), [&](const Human& h) { return isActive(pipe, h); });
}

Human* HumanUtil::getSelectHuman(DatabasePipe* pipe, HumanParamType type, int nationID, int castleID,
                                 bool highest) {
    Human* best = nullptr;
    // The starting values are also limits: a highest search never returns an officer whose value
    // is 0, and a lowest search none at 999999 or above. Null is returned when nobody qualifies.
    int bestValue = highest ? 0 : 999999;
    for (Human* human : castleID > 0 ? atCastle(pipe, castleID) : ofNation(pipe, nationID)) {
        // The nation is checked here because a castle's officers may serve others. Age is not
        // checked, so the result need not be active in the sense of isActive.
        if (human->getMasterID() != nationID || !human->isEnableHuman() || human->getWork()) {
            continue;
        }
        const int value = paramOf(*human, type);
        // The comparison is strict, so the earliest officer wins a tie: with values 40, 70, 70 a
        // highest search returns the second.
        if (highest ? value > bestValue : value < bestValue) {
            best = human;
            bestValue = value;
        }
    }
    return best;
}

Human* HumanUtil::getParentGuardian(PlayerAttribute* attributes, DatabasePipe* pipe) {
    if (attributes == nullptr || pipe == nullptr || pipe->getHumanDatabase() == nullptr) {
        return nullptr;
    }
    const Human* self = pipe->getHumanDatabase()->getHumanByID(attributes->getSelfHumanID());
    // A guardian id of 0 means that he has none, so it is not looked up.
    if (self == nullptr || self->getGuardianID() == 0) {
        return nullptr;
    }
    return pipe->getHumanDatabase()->getHumanByID(self->getGuardianID());
}

// Posts other than the three ministries give null, as does nation 0. If several active officers
// hold the post, the first in database order is returned.
Human* HumanUtil::getMinister(PlayerAttribute*, DatabasePipe* pipe, int nationID, HumanPost post) {
    if (nationID == 0 || (post != GOV_MINISTER && post != MIL_MINISTER && post != DIPLO_MINISTER)) {
        return nullptr;
    }
    return firstActiveHolder(pipe, nationID, post);
}

Human* HumanUtil::getCommander(PlayerAttribute*, DatabasePipe* pipe, int nationID, HumanPost post) {
    if (nationID == 0 || (post != GOV_COMMANDER && post != MIL_COMMANDER)) {
        return nullptr;
    }
    return firstActiveHolder(pipe, nationID, post);
}

int HumanUtil::getGuardianCount(DatabasePipe* pipe, int nationID) {
    return countIn(ofNation(pipe, nationID),
                   [&](const Human& h) { return h.getPost() == GUARDIAN && isActive(pipe, h); });
}

int HumanUtil::getGovCommanderCount(DatabasePipe* pipe, int nationID) {
    return countIn(ofNation(pipe, nationID),
                   [&](const Human& h) { return h.getPost() == GOV_COMMANDER && isActive(pipe, h); });
}

int HumanUtil::getMilCommanderCount(DatabasePipe* pipe, int nationID) {
    return countIn(ofNation(pipe, nationID),
                   [&](const Human& h) { return h.getPost() == MIL_COMMANDER && isActive(pipe, h); });
}

int HumanUtil::getOfficialPayTotal(DatabasePipe* pipe, int nationID) {
    int64_t total = 0;
    for (Human* human : ofNation(pipe, nationID)) {
        if (counted(pipe, *human, nationID)) {
            total += human->getOfficialPay();
        }
    }
    return static_cast<int>(total);
}

// The castle's officers are filtered by nation in counted, so pay owed by another nation to
// officers in the same castle is left out.
int HumanUtil::getOfficialPayTotalByCastleID(DatabasePipe* pipe, int nationID, int castleID) {
    int64_t total = 0;
    for (Human* human : atCastle(pipe, castleID)) {
        if (counted(pipe, *human, nationID)) {
            total += human->getOfficialPay();
        }
    }
    return static_cast<int>(total);
}

// Sorts the highest post first. Like the other comparisons here it is strict and gives false for
// equal officers, which std::sort requires, and it reads both pointers without a null test.
bool HumanUtil::compareHumanPost(Human* a, Human* b) {
    return a->getPost() > b->getPost();
}

// Power decides only between equal military power; comparePower uses the same two values the other
// way round.
bool HumanUtil::compareMilitaryPower(Human* a, Human* b) {
    if (a->getMilitaryPower() != b->getMilitaryPower()) {
        return a->getMilitaryPower() > b->getMilitaryPower();
    }
    return a->getPower() > b->getPower();
}

bool HumanUtil::comparePower(Human* a, Human* b) {
    if (a->getPower() != b->getPower()) {
        return a->getPower() > b->getPower();
    }
    return a->getMilitaryPower() > b->getMilitaryPower();
}

bool HumanUtil::compareEconomy(Human* a, Human* b) {
    return a->getEconomy() > b->getEconomy();
}

bool HumanUtil::compareDiplomacy(Human* a, Human* b) {
    return a->getDiplomacy() > b->getDiplomacy();
}

bool HumanUtil::compareIntellect(Human* a, Human* b) {
    return a->getIntellect() > b->getIntellect();
}

// One point of power or intellect weighs as much as 100 of military power. Power 80, intellect 60
// and military power 1200 give 140 * 100 + 1200 = 15200, just ahead of 81, 60 and 1099 with 15199.
// The sum is made in 64 bits, so the multiplication cannot overflow an int.
bool HumanUtil::compareHumanPoint(Human* a, Human* b) {
    const auto point = [](const Human* h) {
        return (int64_t(h->getPower()) + h->getIntellect()) * 100 + h->getMilitaryPower();
    };
    return point(a) > point(b);
}

// Groups officers by kind of troops in ascending order, and puts the strongest first within each
// kind.
bool HumanUtil::compareEquipAndMilitaryPower(Human* a, Human* b) {
    if (a->getEquipment() != b->getEquipment()) {
        return a->getEquipment() < b->getEquipment();
    }
    return a->getMilitaryPower() > b->getMilitaryPower();
}

// Gives officer a the post, after settling what the change means for others. Each case runs while
// a still holds his old post, and the new one is set at the very end. The role of b depends on the
// post: for GUARDIAN he is the guardian who steps down, for a commander's post he is the one who
// becomes guardian. Without b a suitable officer is sought. MASTER and NORMAL change the post
// alone.
void HumanUtil::grantHumanPost(DatabasePipe* pipe, Human* a, Human* b, HumanPost post) {
    if (a == nullptr) {
        return;
    }
    // Officer a's nation as it stands now: nothing below changes who belongs to it before the list is read,
    // so it is built only where a branch reads it.
    const int nationID = a->getMasterID();
    // Filled on demand with active officers only, so an inactive holder of a post is neither found
    // nor replaced.
    std::vector<Human*> work;
    auto nation = [&]() -> const std::vector<Human*>& {
        createListFromNationID(pipe, &work, nationID, false);
        return work;
    };

    switch (post) {
    case NONE:
        // Depends on the old post, which is still in place here. Clearing the master's id leaves
        // the castle vacant, so assignVacantCastle can give it to someone else.
        if (a->getPost() == GUARDIAN) {
            // The castle he masters, which is not always the one he stands in (a guardian sent to a war).
            if (Castle::Castle* guarded = castleGuardedBy(pipe, a)) {
                guarded->setCastleMasterID(0);
            }
        }
        a->setMasterID(0);
        break;
    case GUARDIAN:
        if (b != nullptr) {
            b->setPost(NORMAL);
            // Looked up while b is still the castle's master: once takeCastle has written a's id,
            // a search by b would no longer find it.
            Castle::Castle* guarded = castleGuardedBy(pipe, b);
            changeParentGuardian(pipe, b->getHumanID(), a->getHumanID());
            if (guarded != nullptr) {
                takeCastle(pipe, guarded, a);
            }
        } else if (!assignVacantCastle(pipe, a)) {
            Human* weakest = nullptr;
            // Starts above the experience expected of a guardian, so one with 10000 or more is
            // never chosen. Of guardians with 300, 120 and 120 the first with 120 is replaced, as
            // the comparison is strict.
            int lowest = 10000;
            for (Human* human : nation()) {
                if (human != a && human->getPost() == GUARDIAN && human->getJobExp() < lowest) {
                    weakest = human;
                    lowest = human->getJobExp();
                }
            }
            // With no vacant castle and no guardian to replace, a still gets the post but no
            // castle.
            if (weakest != nullptr) {
                Castle::Castle* guarded = castleGuardedBy(pipe, weakest);
                changeParentGuardian(pipe, weakest->getHumanID(), a->getHumanID());
                weakest->setPost(NORMAL);
                if (guarded != nullptr) {
                    takeCastle(pipe, guarded, a);
                }
            }
        }
        break;
    case GOV_COMMANDER:
    case MIL_COMMANDER: {
        // The castle a masters until now, if any. It passes to whoever becomes guardian in his
        // stead, or is left without a master when there is nobody.
        Castle::Castle* guarded = castleGuardedBy(pipe, a);
        if (b != nullptr) {
            changeParentGuardian(pipe, a->getHumanID(), b->getHumanID());
            b->setPost(GUARDIAN);
            if (guarded != nullptr) {
                takeCastle(pipe, guarded, b);
            }
        } else if (Human* holder = firstHolder(nation(), a, post)) {
            // The present holder swaps with him and keeps his place.
            changeParentGuardian(pipe, a->getHumanID(), holder->getHumanID());
            holder->setPost(GUARDIAN);
            if (guarded != nullptr) {
                // Only the castle's master changes. takeCastle would also move the holder there,
                // while here he stays where he is.
                guarded->setCastleMasterID(holder->getHumanID());
            }
        } else if (guarded != nullptr) {
            guarded->setCastleMasterID(0);
        }
        break;
    }
    case GOV_MINISTER:
    case MIL_MINISTER:
    case DIPLO_MINISTER:
        if (Human* holder = firstHolder(nation(), a, post)) {
            // The two exchange posts: if a is NORMAL and the holder GOV_MINISTER, the holder
            // becomes NORMAL here and a becomes minister below. This works only because a's own
            // post has not been overwritten yet.
            holder->setPost(a->getPost());
        }
        break;
    default:
        break;
    }
    a->setPost(post);
}

// Does not touch his castle or guardian; a caller that wants those changed sets them itself.
void HumanUtil::appointmentHuman(DatabasePipe*, int nationID, Human* human) {
    if (human == nullptr) {
        return;
    }
    human->setPost(NORMAL);
    human->setMasterID(nationID);
}

void HumanUtil::dismissalHuman(DatabasePipe* pipe, int nationID, Human* human) {
    if (human == nullptr) {
        return;
    }
    // Post and nation are cleared before the castle database is checked, so the dismissal takes
    // effect even without one.
    human->setPost(NONE);
    human->setMasterID(0);
    if (castles(pipe) == nullptr) {
        return;
    }
    for (Castle::Castle* castle : castles(pipe)->getRecords()) {
        // Only a castle of the given nation is freed, and the search ends at the first match.
        if (castle != nullptr && castle->getNationID() == nationID &&
            castle->getCastleMasterID() == human->getHumanID()) {
            castle->setCastleMasterID(0);
            return;
        }
    }
}

// The first id serves to find the nation: all its active officers get the second as guardian,
// whoever their guardian was before. The second id is stored without being looked up. If the first
// officer is masterless nothing changes, since no masterless officer is active.
void HumanUtil::changeParentGuardian(DatabasePipe* pipe, int humanA, int humanB) {
    if (pipe == nullptr || pipe->getHumanDatabase() == nullptr) {
        return;
    }
    const Human* a = pipe->getHumanDatabase()->getHumanByID(humanA);
    if (a == nullptr) {
        return;
    }
    // The guardian is no part of the test, so the walk may set it as it goes.
    for (Human* human : ofNation(pipe, a->Human::getMasterID())) {
        if (isActive(pipe, *human)) {
            human->setGuardianID(humanB);
        }
    }
}

// Sends the listed officers away from a castle. The result tells whether a refuge was found, not
// whether anyone moved, so it can be true for an empty list.
bool HumanUtil::awayHuman(DatabasePipe* pipe, int castleID, std::vector<Human*>* list) {
    if (list == nullptr) {
        return false;
    }
    Castle::Castle* refuge = nullptr;
    const Castle::Castle* castle =
        castles(pipe) != nullptr ? castles(pipe)->getCastleByID(castleID) : nullptr;
    if (castle != nullptr && pipe->getCastlePathwayDatabase() != nullptr) {
        std::vector<int> neighbours;
        pipe->getCastlePathwayDatabase()->createNeighboringCastleIDList(&neighbours, castleID);
        for (int id : neighbours) {
            Castle::Castle* candidate = castles(pipe)->getCastleByID(id);
            // The first neighbour held by the same nation becomes the refuge for the whole list.
            // An unknown castle or missing pathways leave no refuge, and then each officer goes
            // through rouninn instead.
            if (candidate != nullptr && candidate->getNationID() == castle->getNationID()) {
                refuge = candidate;
                break;
            }
        }
    }
    for (Human* human : *list) {
        if (human == nullptr) {
            continue;
        }
        if (refuge != nullptr) {
            human->setCastleID(refuge->getCastleID());
        } else {
            human->rouninn();
        }
    }
    return refuge != nullptr;
}

// Pay follows the post, so this has to run after a change of post for the pay to match. Officers
// who are not enabled keep their present pay.
void HumanUtil::updateOfficialPay(DatabasePipe* pipe) {
    for (Human* human : officers(pipe)) {
        if (human != nullptr && human->isEnableHuman()) {
            human->setOfficialPay(payOf(human->getPost(), human->getOfficialPay()));
        }
    }
}

void HumanUtil::executeAging(PlayerAttribute*, DatabasePipe*, NationHumanCallback, NationHumanCallback,
                             NationHumansCallback) {}

// Works on a copy of the fields and stores it in one go, so fields not assigned here keep their
// values. He comes out without a post and not in play.
void HumanUtil::createRandomValueHuman(Human* human) {
    if (human == nullptr) {
        return;
    }
    // One statement per draw: the order of the draws is part of the rule. The fields are plain stores,
    // handed over at once.
    Human::Fields fields = human->getFields();
    fields.power = static_cast<uint8_t>(Utility::random(100) + 1);
    fields.diplomacy = static_cast<uint8_t>(Utility::random(100) + 1);
    fields.intellect = static_cast<uint8_t>(Utility::random(100) + 1);
    fields.economy = static_cast<uint8_t>(Utility::random(100) + 1);
    fields.goodAndEvil = 0;
    // Steps of 100 above a base of 500: a draw of 3 gives 3 * 100 + 500 = 800.
    fields.militaryPower = Utility::random(4) * 100 + 500;
    fields.life = 1000;
    fields.equipment = static_cast<Equip>(Utility::random(4));
    fields.equipmentLevel = static_cast<uint8_t>(Utility::random(10) + 1);
    fields.allegiance = static_cast<uint8_t>(Utility::random(20) + 70);
    fields.officialPay = Utility::random(4) + 7;
    fields.state = STATE_NOT_IN_PLAY;
    fields.luck = static_cast<uint8_t>(Utility::random(100) + 1);
    fields.post = NONE;
    fields.skill = 0;
    fields.face = static_cast<uint8_t>(Utility::random(43) + 1);
    human->setFields(fields);
}

void HumanUtil::shuffleRouninn(PlayerAttribute*, DatabasePipe* pipe) {
    if (castles(pipe) == nullptr || pipe->getCastlePathwayDatabase() == nullptr) {
        return;
    }
    for (Castle::Castle* castle : castles(pipe)->getRecords()) {
        if (castle == nullptr) {
            continue;
        }
        std::vector<int> neighbours;
        pipe->getCastlePathwayDatabase()->createNeighboringCastleIDList(&neighbours, castle->getCastleID());
        // Without neighbours there is nothing to draw an index from, so the officers of this
        // castle stay.
        if (neighbours.empty()) {
            continue;
        }
        // A fresh list for each castle is required because createRouninnListByCastleID appends: a
        // shared one would move officers of earlier castles again. An officer sent to a castle
        // later in the walk is listed there too and may move once more.
        std::vector<Human*> wanderers;
        createRouninnListByCastleID(pipe, &wanderers, 0, castle->getCastleID());
        for (Human* human : wanderers) {
            // A draw of 0 keeps him where he is; with any other value a second draw picks the
            // neighbour.
            if (Utility::random(5) != 0) {
                human->setCastleID(
                    neighbours[static_cast<size_t>(Utility::random(static_cast<int>(neighbours.size())))]);
            }
        }
    }
}

void HumanUtil::repairHuman(HumanDatabase* humans) {
    if (humans == nullptr) {
        return;
    }
    for (Human* human : humans->getRecords()) {
        // The draw comes last in the condition, so only unhealthy or sick officers use up a random
        // number. A draw of 0 leaves the condition as it is, and other states, STATE_DEAD among
        // them, are not changed.
        if (human != nullptr && (human->getState() == STATE_UNHEALTHY || human->getState() == STATE_SICK) &&
            Utility::random(3) != 0) {
            human->setState(STATE_HEALTHY);
        }
    }
}

} // namespace Holvaren::Qel::Human
