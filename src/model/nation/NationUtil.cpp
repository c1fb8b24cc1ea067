/*
 * Applies the rules of nations to the records reached through the DatabasePipe; the class holds no
 * state, so results live in the nations, officers, castles and countries. These refer to each
 * other by id, and an officer's master id is the id of his nation. A change of ruler or owner
 * therefore has to be written on several records: the nation's head id, the officers' posts and
 * master ids, the castle's nation and master ids. The money rules stack: addMoney credits what
 * getMoney sums from castles and mines, and paymentOfficialpay draws on the same balance.
 */
#include "model/nation/NationUtil.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "model/DatabasePipe.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/castle/CastleUtil.h"
#include "model/castlepathway/CastlePathway.h"
#include "model/castlepathway/CastlePathwayDatabase.h"
#include "model/country/Country.h"
#include "model/country/CountryDatabase.h"
#include "model/diplomacy/DiplomacyDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/human/HumanUtil.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Nation {

namespace {

// Tests the three databases that the rules here share. The pathway, diplomacy and country
// databases are tested where they are used, so a pipe without them still passes.
bool hasDatabases(DatabasePipe* pipe) {
    return pipe != nullptr && pipe->getNationDatabase() != nullptr && pipe->getHumanDatabase() != nullptr &&
           pipe->getCastleDatabase() != nullptr;
}

// Expects a pipe that has passed hasDatabases, because the castle database is handed on without
// another test.
std::vector<Castle::Castle*> castlesOf(DatabasePipe* pipe, int nationID) {
    std::vector<Castle::Castle*> area;
    Castle::CastleUtil::getAreaByNationID(nationID, &area, pipe->getCastleDatabase());
    return area;
}

} // namespace

Human::Human* NationUtil::getHeadHuman(DatabasePipe* pipe, int nationID) {
    if (!hasDatabases(pipe)) {
        return nullptr;
    }
    const Nation* nation = pipe->getNationDatabase()->getNationByID(nationID);
    if (nation == nullptr) {
        return nullptr;
    }
    return pipe->getHumanDatabase()->getHumanByID(nation->getHeadID());
}

// Compares head ids instead of reading the officer's post, so an officer counts as a ruler through
// the nation's record alone. The nation database is all it needs, hence the narrower test than
// hasDatabases.
bool NationUtil::isHead(DatabasePipe* pipe, int humanID) {
    if (pipe == nullptr || pipe->getNationDatabase() == nullptr) {
        return false;
    }
    const auto* nations = &pipe->getNationDatabase()->getRecords();
    return std::any_of(nations->begin(), nations->end(),
                       [humanID](const Nation* n) { return n != nullptr && n->getHeadID() == humanID; });
}

// Works in three steps: gather the candidates, sort them into groups by rank of claim, then draw
// one from the first group that is not empty. The post changes and the new head id are written
// last, once a successor is certain.
Human::Human* NationUtil::nextHead(DatabasePipe* pipe, int nationID, bool withoutRulerCastle) {
    if (!hasDatabases(pipe)) {
        return nullptr;
    }
    Nation* nation = pipe->getNationDatabase()->getNationByID(nationID);
    // Fetched before anything changes: once the head id is overwritten, getHeadHuman would no
    // longer find the old ruler. A nation that already has no ruler ends here with null.
    Human::Human* ruler = getHeadHuman(pipe, nationID);
    if (nation == nullptr || ruler == nullptr) {
        return nullptr;
    }

    std::vector<Human::Human*> candidates;
    Human::HumanUtil::createListFromNationID(pipe, &candidates, nationID, false);
    if (withoutRulerCastle) {
        // Matches on the castle id, so the ruler himself goes too if the list holds him.
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [ruler](const Human::Human* h) {
                                            return h->getCastleID() == ruler->getCastleID();
                                        }),
                         candidates.end());
    }

    const auto group = [&](auto pred) {
        std::vector<Human::Human*> members;
        std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(members), pred);
        return members;
    };
    // The returned test owns its list of posts through the move, so it stays valid after the call
    // that built it has ended.
    const auto postIn = [](std::vector<Human::HumanPost> posts) {
        return [posts = std::move(posts)](const Human::Human* h) {
            return std::find(posts.begin(), posts.end(), h->getPost()) != posts.end();
        };
    };
    // The order of the array is the order of succession. An officer can stand in two groups, such
    // as a child of the ruler who is also a minister; the earlier group then decides.
    const std::vector<Human::Human*> groups[] = {
        group([ruler](const Human::Human* h) { return h->getParentID() == ruler->getHumanID(); }),
        group(postIn({Human::GOV_MINISTER, Human::MIL_MINISTER, Human::DIPLO_MINISTER})),
        group(postIn({Human::GOV_COMMANDER, Human::MIL_COMMANDER})),
        group(postIn({Human::GUARDIAN})),
        group(postIn({Human::NORMAL})),
    };
    // With no children, two ministers and one guardian, this stops at the ministers, and the draw
    // below is between those two; the guardian has no chance.
    const auto chosen = std::find_if(std::begin(groups), std::end(groups),
                                     [](const std::vector<Human::Human*>& g) { return !g.empty(); });
    if (chosen == std::end(groups)) {
        // Head id 0 marks the nation as having no ruler. The old ruler's post is left as it was on
        // this path.
        nation->setHeadID(0);
        return nullptr;
    }

    Human::Human* successor =
        (*chosen)[static_cast<size_t>(Util::Utility::random(static_cast<int>(chosen->size())))];
    ruler->setPost(Human::NONE);
    // Must come before the successor's post becomes MASTER, since that overwrites the sign that he
    // was guarding a castle. Clearing the castle's master id keeps it from naming an officer who
    // is no longer its guardian.
    if (successor->getPost() == Human::GUARDIAN) {
        if (Castle::Castle* guarded =
                pipe->getCastleDatabase()->getCastleByMasterID(successor->getHumanID())) {
            guarded->setCastleMasterID(0);
        }
    }
    successor->setPost(Human::MASTER);
    nation->setHeadID(successor->getHumanID());
    return successor;
}

// Walks every road once and looks at both of its ends, because the nation may own either one. The
// ids come out in the order in which the roads first reach them.
void NationUtil::createListNeighborhoodNationID(DatabasePipe* pipe, std::vector<int>* list, int nationID) {
    if (list == nullptr) {
        return;
    }
    list->clear();
    if (!hasDatabases(pipe) || pipe->getCastlePathwayDatabase() == nullptr) {
        return;
    }
    const auto addOnce = [list](int id) {
        if (std::find(list->begin(), list->end(), id) == list->end()) {
            list->push_back(id);
        }
    };
    for (const CastlePathway::CastlePathway* road : pipe->getCastlePathwayDatabase()->getRecords()) {
        if (road == nullptr) {
            continue;
        }
        const Castle::Castle* first = pipe->getCastleDatabase()->getCastleByID(road->getCastleID());
        const Castle::Castle* second = pipe->getCastleDatabase()->getCastleByID(road->getCastleID2());
        if (first == nullptr || second == nullptr) {
            continue;
        }
        // When a road joins two castles of the nation, this branch adds the nation's own id, so
        // callers that want foreign neighbours have to expect it in the list.
        if (first->getNationID() == nationID) {
            addOnce(second->getNationID());
        } else if (second->getNationID() == nationID) {
            addOnce(first->getNationID());
        }
    }
}

// The upper bounds are inclusive: 6 castles give 1 and 7 give 2, 14 give 2 and 15 give 3, 39 give
// 3 and 40 give 4, 79 give 4 and 80 give 5. Without a castle database the count is 0, so the
// answer is 1.
int NationUtil::getNationRank(DatabasePipe* pipe, int nationID) {
    const int count = pipe != nullptr && pipe->getCastleDatabase() != nullptr
                          ? pipe->getCastleDatabase()->getCountByNationID(nationID)
                          : 0;
    if (count <= 6) {
        return 1;
    }
    if (count <= 14) {
        return 2;
    }
    if (count <= 39) {
        return 3;
    }
    if (count <= 79) {
        return 4;
    }
    return 5;
}

// Officers are released before the nation leaves the list, so none is left serving an id that no
// longer resolves. Castles and diplomatic relations are not touched here.
void NationUtil::breakNation(DatabasePipe* pipe, int nationID) {
    if (!hasDatabases(pipe)) {
        return;
    }
    for (Human::Human* human : pipe->getHumanDatabase()->getRecords()) {
        if (human != nullptr && human->getMasterID() == nationID) {
            human->setMasterID(0);
            human->setPost(Human::NONE);
        }
    }
    pipe->getNationDatabase()->remove(nationID);
}

// The id is one above the largest in the list, so gaps are not filled, but the id of a removed
// nation can return: with 1, 2 and 5 the next is 6, yet once 5 has been removed it is 3. Until the
// nation is added, a second call would give the same id.
Nation* NationUtil::createNation(DatabasePipe* pipe, int headID, int money, int fame, int point) {
    auto* nation = new Nation();
    const int largest = pipe != nullptr && pipe->getNationDatabase() != nullptr
                            ? pipe->getNationDatabase()->getMaxNationID()
                            : 0;
    nation->setNationID(largest + 1);
    nation->setHeadID(headID);
    nation->setMoney(money);
    // Fame is kept in one byte, so values outside 0 to 255 wrap: 256 would be stored as 0.
    nation->setFame(static_cast<uint8_t>(fame));
    nation->setPoint(point);
    return nation;
}

// Every check that can fail comes before the first change, so a false result leaves all records as
// they were. After that the order is: nation, list of the garrison, rebel and castle, then the
// garrison.
bool NationUtil::executeRebelion(DatabasePipe* pipe, Human::Human* rebel, std::string name) {
    if (!hasDatabases(pipe) || rebel == nullptr) {
        return false;
    }
    Castle::CastleDatabase* castles = pipe->getCastleDatabase();
    const int oldNationID = rebel->getMasterID();
    // Looked up while the rebel still belongs to the old nation, whose id is read from him just
    // above.
    Human::Human* ruler = getHeadHuman(pipe, oldNationID);
    const bool wasGuardian = rebel->getPost() == Human::GUARDIAN;

    // A guardian rises in the castle he holds; any other officer gets one picked at random from
    // his old nation's castles.
    Castle::Castle* seat = wasGuardian
                               ? castles->getCastleByMasterID(rebel->getHumanID())
                               : Castle::CastleUtil::getSelfAreaByRandom(pipe, oldNationID, true, true);
    if (seat == nullptr) {
        return false;
    }
    Castle::Castle* fallback = nullptr;
    // A ruler who sits in the castle being lost needs somewhere to go. The first other castle of
    // his nation serves, and if there is none the rebellion fails.
    if (ruler != nullptr && ruler->getCastleID() == seat->getCastleID()) {
        for (Castle::Castle* castle : castlesOf(pipe, oldNationID)) {
            if (castle != seat) {
                fallback = castle;
                break;
            }
        }
        if (fallback == nullptr) {
            return false;
        }
    }

    Nation* nation = createNation(pipe, rebel->getHumanID(), 500, 100, 100);
    nation->setName(std::move(name));
    const int nationID = nation->getNationID();
    // The id may have belonged to a nation that was broken up; its relations must not pass to the new one.
    if (pipe->getDiplomacyDatabase() != nullptr) {
        pipe->getDiplomacyDatabase()->remove(nationID);
    }
    pipe->getNationDatabase()->add(nation);

    // Listed before the rebel is moved in, so it holds those who were at the castle beforehand.
    // The rebel is among them only if he was already stationed there.
    std::vector<Human::Human*> garrison;
    Human::HumanUtil::createListFromCastleID(pipe, &garrison, seat->getCastleID(), false);

    rebel->setMasterID(nationID);
    rebel->setCastleID(seat->getCastleID());
    rebel->setPost(Human::MASTER);
    seat->setNationID(nationID);
    // The rebel now rules as MASTER, so the castle no longer names him, or an earlier guardian, as
    // its castle master.
    seat->setCastleMasterID(0);

    for (Human::Human* human : garrison) {
        // The old ruler escapes and keeps his nation, post and allegiance. The fallback is set
        // here, because his presence at this castle is the case tested above.
        if (human == ruler) {
            human->setCastleID(fallback->getCastleID());
            continue;
        }
        human->setMasterID(nationID);
        // Allegiance falls less under a guardian the garrison already served: 90 becomes 45 with
        // him and 30 under another rebel. In the second case the others also lose their posts,
        // while the rebel keeps MASTER.
        if (wasGuardian) {
            human->setAllegiance(static_cast<uint8_t>(human->getAllegiance() / 2));
        } else {
            human->setAllegiance(static_cast<uint8_t>(human->getAllegiance() / 3));
            if (human != rebel) {
                human->setPost(Human::NORMAL);
            }
        }
    }
    return true;
}

// Example: a ruler with economy 85, fame 100 and 23 officers add 3 + 8 + 14 + 5 = 30 points.
// Integer division drops the remainders, and the total stops at 999.
void NationUtil::addPoint(PlayerAttribute*, DatabasePipe* pipe) {
    if (!hasDatabases(pipe)) {
        return;
    }
    for (Nation* nation : pipe->getNationDatabase()->getRecords()) {
        if (nation == nullptr) {
            continue;
        }
        const Human::Human* head = getHeadHuman(pipe, nation->getNationID());
        int64_t point = nation->getPoint();
        point += 3;
        point += head != nullptr ? head->getEconomy() / 10 : 0;
        // Fame below 7 still earns 1 point, so a nation gains at least 4 a call until the cap. The
        // officers' share below reaches its limit of 10 at 40 officers.
        point += std::max(1, nation->getFame() / 7);
        point += std::min(10, pipe->getHumanDatabase()->getCountByNationID(nation->getNationID()) / 4);
        nation->setPoint(static_cast<int>(std::min<int64_t>(point, 999)));
    }
}

// Adds up in 64 bits and clamps at the end, so a large sum stops at the limit of int instead of
// overflowing.
int NationUtil::getIncomeCastleTotal(DatabasePipe* pipe, PlayerAttribute* attributes, int nationID) {
    if (!hasDatabases(pipe)) {
        return 0;
    }
    int64_t total = 0;
    for (Castle::Castle* castle : castlesOf(pipe, nationID)) {
        total += Castle::CastleUtil::getIncomeCastle(pipe, attributes, castle, -1.0f);
    }
    return static_cast<int>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

int NationUtil::getIncomeMineTotal(PlayerAttribute*, DatabasePipe* pipe, int nationID) {
    if (!hasDatabases(pipe) || pipe->getCountryDatabase() == nullptr) {
        return 0;
    }
    int64_t total = 0;
    for (const Castle::Castle* castle : castlesOf(pipe, nationID)) {
        const Country::Country* country = pipe->getCountryDatabase()->getCountryByID(castle->getCountryID());
        if (country != nullptr) {
            // Counted once for each castle, so two castles in one country both draw on its mine.
            // The fraction is dropped per castle: a mine of 30 yields 6.6, hence 6 each and 12 for
            // two.
            total += static_cast<int>(0.22f * static_cast<float>(country->getMine()));
        }
    }
    return static_cast<int>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

int NationUtil::getMoney(PlayerAttribute* attributes, DatabasePipe* pipe, int nationID) {
    // Both parts are already within int, but their sum need not be, so the addition is done in 64
    // bits.
    const int64_t total = int64_t(getIncomeCastleTotal(pipe, attributes, nationID)) +
                          getIncomeMineTotal(attributes, pipe, nationID);
    return static_cast<int>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

// Credits all nations first and wears down the mines afterwards, so this call's income is based on
// the mines as they stood at its start.
void NationUtil::addMoney(PlayerAttribute* attributes, DatabasePipe* pipe) {
    if (!hasDatabases(pipe)) {
        return;
    }
    for (Nation* nation : pipe->getNationDatabase()->getRecords()) {
        if (nation == nullptr) {
            continue;
        }
        const int64_t money = int64_t(nation->getMoney()) + getMoney(attributes, pipe, nation->getNationID());
        // The balance stops at 9999999; with 9999990 in hand and an income of 50, the nation ends
        // with 9999999.
        nation->setMoney(static_cast<int>(money > 9999998 ? 9999999 : std::max<int64_t>(money, INT32_MIN)));
    }
    if (pipe->getCountryDatabase() == nullptr) {
        return;
    }
    for (Country::Country* country : pipe->getCountryDatabase()->getRecords()) {
        // An empty mine is skipped before the draw, since taking 1 from 0 would wrap to 255 in the
        // byte it is stored in.
        if (country != nullptr && country->getMine() != 0 && Util::Utility::random(20) == 0) {
            country->setMine(static_cast<uint8_t>(country->getMine() - 1));
        }
    }
}

// Pays from the smallest salary up, so scarce money reaches as many officers as possible. With 100
// in hand and salaries of 30, 40 and 50, the first two are paid and 30 is left; the third loses 15
// allegiance instead.
void NationUtil::paymentOfficialpay(DatabasePipe* pipe) {
    if (!hasDatabases(pipe)) {
        return;
    }
    std::vector<Human::Human*> payroll;
    for (Human::Human* human : pipe->getHumanDatabase()->getRecords()) {
        if (human != nullptr) {
            payroll.push_back(human);
        }
    }
    // Sorted once for all nations, and each nation then picks out its own officers. Equal salaries
    // keep their database order because the sort is stable.
    std::stable_sort(payroll.begin(), payroll.end(), comparePayment);

    for (Nation* nation : pipe->getNationDatabase()->getRecords()) {
        if (nation == nullptr) {
            continue;
        }
        for (Human::Human* human : payroll) {
            // Rulers and their children draw no pay and lose no allegiance over it. The parent id
            // is tested for 0 first, or officers without a parent would be passed over whenever
            // some nation has no ruler.
            if (human->getMasterID() != nation->getNationID() || !human->isEnableHuman() ||
                isHead(pipe, human->getHumanID()) ||
                (human->getParentID() != 0 && isHead(pipe, human->getParentID()))) {
                continue;
            }
            // The balance has to exceed the salary, so paying never brings it down to 0: with
            // exactly 50 in hand, a salary of 50 goes unpaid.
            if (nation->getMoney() > human->getOfficialPay()) {
                nation->setMoney(nation->getMoney() - human->getOfficialPay());
            } else if (human->getAllegiance() > 14) {
                human->setAllegiance(static_cast<uint8_t>(human->getAllegiance() - 15));
            }
        }
    }
}

// Strictly smaller, so equal salaries compare false both ways, as std::stable_sort requires.
// Neither pointer may be null; the payroll leaves nulls out.
bool NationUtil::comparePayment(Human::Human* a, Human::Human* b) {
    return a->getOfficialPay() < b->getOfficialPay();
}

} // namespace Holvaren::Qel::Nation
