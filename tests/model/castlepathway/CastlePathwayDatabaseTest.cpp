#include "model/castlepathway/CastlePathwayDatabase.h"

#include "model/DatabasePipe.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "stream/fixtures/StreamData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace Holvaren::Qel::CastlePathway {
namespace {

// The cost rule written out plainly, one lookup at a time, to hold the database's search against. It keeps
// its own nodes, so a node whose castle is gone keeps the nation it had, as the database's nodes do.
class ReferenceRoads {
public:
    explicit ReferenceRoads(const CastlePathwayDatabase& roads) {
        for (const CastlePathway* road : *roads.getContainer()) {
            mRoads.push_back({road->getCastleID(), road->getCastleID2(), road->getCost()});
            for (int32_t id : {road->getCastleID(), road->getCastleID2()}) {
                if (mNation.count(id) == 0) {
                    mNation[id] = 0;
                    mOrder.push_back(id);
                }
            }
        }
    }

    int32_t cost(const Castle::CastleDatabase& castles, int32_t from, int32_t to) {
        const Castle::Castle* start = castles.getCastleByID(from);
        if (start == nullptr || mNation.count(from) == 0) {
            return 0;
        }
        const int32_t nation = start->getNationID();
        for (int32_t id : mOrder) {
            if (const Castle::Castle* castle = castles.getCastleByID(id)) {
                mNation[id] = castle->getNationID();
            }
        }
        std::map<int32_t, int32_t> total; // reached nodes of the nation
        total[from] = 0;
        auto inNation = [&](int32_t id) { return mNation.count(id) != 0 && mNation[id] == nation; };
        for (size_t pass = 0; pass < mOrder.size(); ++pass) {
            bool changed = false;
            for (int direction = 0; direction < 2; ++direction) {
                for (const Road& road : mRoads) {
                    const int32_t u = direction == 0 ? road.a : road.b;
                    const int32_t v = direction == 0 ? road.b : road.a;
                    if (!inNation(u) || !inNation(v) || total.count(u) == 0) {
                        continue;
                    }
                    const int64_t sum = static_cast<int64_t>(total[u]) + road.cost;
                    if (sum > 10) {
                        continue;
                    }
                    if (total.count(v) == 0 || sum < total[v]) {
                        total[v] = static_cast<int32_t>(sum);
                        changed = true;
                    }
                }
            }
            if (!changed) {
                break;
            }
        }
        return inNation(to) && total.count(to) != 0 ? total[to] : 0;
    }

    bool inCache(int32_t id, int32_t nation) const {
        const auto found = mNation.find(id);
        return found != mNation.end() && found->second == nation;
    }

private:
    struct Road {
        int32_t a;
        int32_t b;
        int32_t cost;
    };
    std::vector<Road> mRoads;
    std::vector<int32_t> mOrder;
    std::map<int32_t, int32_t> mNation;
};

struct NodeState {
    int32_t nationID;
    const CastlePathwayNode* src;
    int32_t totalCost;
    bool inCache;
    bool operator==(const NodeState& other) const {
        return nationID == other.nationID && src == other.src && totalCost == other.totalCost &&
               inCache == other.inCache;
    }
};

std::vector<NodeState> nodeStates(const CastlePathwayDatabase& roads) {
    std::vector<NodeState> states;
    for (const CastlePathwayNode* node : *roads.getNodeContainer()) {
        states.push_back({node->getNationID(), node->getSrc(), node->getTotalCost(),
                          roads.getNodeByCache(node->getCastleID()) == node});
    }
    return states;
}

// Every pair of castles, in both directions, as the database and the plain rule see them; the node cache
// holds exactly the start nation's nodes after each search. From each start, the costs to every target in
// one search are those of the searches one by one, and leave the nodes as one of those does.
void expectSameAsReference(CastlePathwayDatabase& roads, const Castle::CastleDatabase& castles,
                           const std::vector<int32_t>& ids) {
    ReferenceRoads reference(roads);
    for (int32_t from : ids) {
        std::vector<int32_t> together{-1};
        roads.generateCosts(&castles, from, ids, &together);
        const std::vector<NodeState> afterTogether = nodeStates(roads);
        std::vector<int32_t> oneByOne;
        for (int32_t to : ids) {
            oneByOne.push_back(roads.generateCost(&castles, from, to));
        }
        EXPECT_EQ(together, oneByOne) << "from " << from;
        EXPECT_TRUE(nodeStates(roads) == afterTogether) << "from " << from;
        for (int32_t to : ids) {
            ASSERT_EQ(roads.generateCost(&castles, from, to), reference.cost(castles, from, to))
                << from << " to " << to;
            const Castle::Castle* start = castles.getCastleByID(from);
            if (start != nullptr && roads.getNode(from) != nullptr) {
                EXPECT_EQ(roads.getNodeByCache(to) != nullptr, reference.inCache(to, start->getNationID()))
                    << from << " to " << to;
            }
        }
    }
}

// A small world: castles with their nations, joined by roads given as (castle, castle, cost).
class RoadGraphTest : public ::testing::Test {
protected:
    static void addCastles(Castle::CastleDatabase& into,
                           std::initializer_list<std::pair<int32_t, int32_t>> idAndNation) {
        for (const auto& [id, nation] : idAndNation) {
            auto* castle = new Castle::Castle();
            castle->setCastleID(id);
            castle->setNationID(nation);
            into.add(castle);
        }
    }

    static void addRoads(CastlePathwayDatabase& into, std::initializer_list<std::vector<int32_t>> ends) {
        int32_t id = 1;
        for (const auto& road : ends) {
            auto* pathway = new CastlePathway();
            pathway->setPathwayID(id++);
            pathway->setCastleID(road[0]);
            pathway->setCastleID2(road[1]);
            pathway->setCost(road.size() > 2 ? road[2] : 1);
            into.add(pathway);
        }
        into.generatePathway();
    }

    void castles(std::initializer_list<std::pair<int32_t, int32_t>> idAndNation) {
        addCastles(castleDb, idAndNation);
    }

    void roads(std::initializer_list<std::vector<int32_t>> ends) { addRoads(roadDb, ends); }

    int32_t cost(int32_t from, int32_t to) { return roadDb.generateCost(&castleDb, from, to); }

    std::vector<int32_t> nodeIDs() const {
        std::vector<int32_t> ids;
        for (const CastlePathwayNode* node : *roadDb.getNodeContainer()) {
            ids.push_back(node->getCastleID());
        }
        return ids;
    }

    Castle::CastleDatabase castleDb;
    CastlePathwayDatabase roadDb;
};

TEST_F(RoadGraphTest, CostsWithinTheLimit) {
    castles({{1, 5}, {2, 5}, {3, 5}});
    roads({{1, 2, 3}, {2, 3, 8}});
    EXPECT_EQ(cost(1, 2), 3);
    EXPECT_EQ(cost(2, 1), 3);
    EXPECT_EQ(cost(2, 3), 8);
    EXPECT_EQ(cost(1, 3), 0); // 11 is beyond the limit
    EXPECT_EQ(cost(1, 1), 0);
    EXPECT_EQ(cost(1, 99), 0);
    EXPECT_EQ(cost(99, 1), 0);
}

TEST_F(RoadGraphTest, RoadDirectionDoesNotMatter) {
    castles({{1, 5}, {2, 5}, {3, 5}});
    roads({{2, 1, 3}, {3, 2, 7}});
    EXPECT_EQ(cost(1, 2), 3);
    EXPECT_EQ(cost(1, 3), 10); // exactly the limit
    EXPECT_EQ(cost(3, 1), 10);
}

TEST_F(RoadGraphTest, CheapestWayStaysInsideTheStartingNation) {
    // 1-3-2 costs 2 but 3 is foreign; 1-4-2 costs 6.
    castles({{1, 5}, {2, 5}, {3, 6}, {4, 5}});
    roads({{1, 3, 1}, {3, 2, 1}, {1, 4, 3}, {4, 2, 3}, {1, 2, 9}});
    EXPECT_EQ(cost(1, 2), 6);
    EXPECT_EQ(cost(1, 3), 0);
    // A search from the other nation right after: only castle 3 is its own.
    EXPECT_EQ(cost(3, 1), 0);
    EXPECT_EQ(cost(3, 3), 0);
    // Conquest changes the way at the next search.
    castleDb.getCastleByID(3)->setNationID(5);
    EXPECT_EQ(cost(1, 2), 2);
    EXPECT_EQ(cost(2, 3), 1);
}

TEST_F(RoadGraphTest, ACostZeroRoadReadsAsUnreachable) {
    castles({{1, 5}, {2, 5}});
    roads({{1, 2, 0}});
    EXPECT_EQ(cost(1, 2), 0);
}

TEST_F(RoadGraphTest, NegativeCycleInDamagedDataStillEnds) {
    castles({{1, 5}, {2, 5}, {3, 5}});
    roads({{1, 2, -1}, {2, 3, 4}});
    // The two directions of road 1-2 form a negative cycle; without a bound on the passes this never returns.
    cost(1, 3);
}

TEST_F(RoadGraphTest, CostsToManyTargetsFromOneSearch) {
    // 2 is the cheap way to 3 but foreign; 4 lies beyond the limit; 9 is no castle; 1 is the start.
    castles({{1, 5}, {2, 6}, {3, 5}, {4, 5}, {5, 5}});
    roads({{1, 2, 1}, {2, 3, 1}, {1, 3, 6}, {3, 4, 5}, {1, 5, 10}});
    std::vector<int32_t> costs{7, 7};
    roadDb.generateCosts(&castleDb, 1, {3, 2, 4, 5, 9, 1, 3}, &costs);
    EXPECT_EQ(costs, (std::vector<int32_t>{6, 0, 0, 10, 0, 0, 6}));
    roadDb.generateCosts(&castleDb, 99, {1, 3}, &costs);
    EXPECT_EQ(costs, (std::vector<int32_t>{0, 0}));
    roadDb.generateCosts(nullptr, 1, {3}, &costs);
    EXPECT_EQ(costs, (std::vector<int32_t>{0}));

    // No target, no search: the last one's state stays.
    EXPECT_EQ(cost(2, 2), 0);
    const std::vector<NodeState> before = nodeStates(roadDb);
    roadDb.generateCosts(&castleDb, 1, {}, &costs);
    EXPECT_TRUE(costs.empty());
    EXPECT_TRUE(nodeStates(roadDb) == before);
    EXPECT_NE(roadDb.getNodeByCache(2), nullptr);
    roadDb.generateCosts(&castleDb, 1, {3}, nullptr);
}

TEST_F(RoadGraphTest, StartWithoutRoadsGivesZero) {
    castles({{1, 5}, {2, 5}, {7, 5}});
    roads({{1, 2, 2}});
    EXPECT_EQ(cost(7, 1), 0);
    EXPECT_EQ(roadDb.generateCost(nullptr, 1, 2), 0);
}

TEST_F(RoadGraphTest, NodesOnePerCastleInOrderOfFirstMention) {
    roads({{1, 2}, {2, 3}, {3, 1}, {5, 5}});
    EXPECT_EQ(nodeIDs(), (std::vector<int32_t>{1, 2, 3, 5}));
    ASSERT_NE(roadDb.getNode(3), nullptr);
    EXPECT_EQ(roadDb.getNode(4), nullptr);

    // Rebuilding replaces the nodes and forgets the last search.
    castles({{1, 5}, {2, 5}, {3, 5}});
    EXPECT_EQ(cost(1, 2), 1);
    EXPECT_NE(roadDb.getNodeByCache(2), nullptr);
    roadDb.generatePathway();
    EXPECT_EQ(roadDb.getNodeByCache(2), nullptr);
    EXPECT_EQ(nodeIDs(), (std::vector<int32_t>{1, 2, 3, 5}));
    EXPECT_EQ(cost(1, 3), 1);
}

TEST_F(RoadGraphTest, ClearFreesRoadsNodesAndTheCache) {
    castles({{1, 5}, {2, 5}});
    roads({{1, 2, 2}});
    EXPECT_EQ(cost(1, 2), 2);
    roadDb.clear();
    EXPECT_EQ(roadDb.getCount(), 0);
    EXPECT_EQ(roadDb.getNode(1), nullptr);
    EXPECT_EQ(roadDb.getNodeByCache(1), nullptr);
    EXPECT_EQ(cost(1, 2), 0);
}

TEST_F(RoadGraphTest, MapResetClearsTheScratchState) {
    castles({{1, 5}, {2, 5}});
    roads({{1, 2, 4}});
    EXPECT_EQ(cost(1, 2), 4);
    EXPECT_NE(roadDb.getNode(2)->getSrc(), nullptr);
    roadDb.clearCastlePathwayMap();
    EXPECT_EQ(roadDb.getNode(2)->getSrc(), nullptr);
    EXPECT_EQ(roadDb.getNode(2)->getTotalCost(), 0);
    roadDb.clearCache();
    EXPECT_EQ(roadDb.getNodeByCache(2), nullptr);
    EXPECT_FALSE(roadDb.isMove(1, 2));
}

// A search leaves every node as a search from nothing kept would, also where the node's way was set from
// outside since the last one: on a node the search reaches, and on one of another nation it never reaches.
TEST_F(RoadGraphTest, ASearchOverwritesWaysSetFromOutsideSinceTheLast) {
    castles({{1, 5}, {2, 5}, {3, 5}, {4, 6}});
    roads({{1, 2, 1}, {2, 3, 1}, {3, 4, 1}});
    ASSERT_EQ(cost(1, 3), 2);
    ASSERT_EQ(cost(2, 3), 1);
    roadDb.getNode(4)->setSrc(roadDb.getNode(3));
    roadDb.getNode(4)->setTotalCost(7);
    roadDb.getNode(3)->setTotalCost(9);
    EXPECT_EQ(cost(2, 3), 1);
    EXPECT_EQ(roadDb.getNode(4)->getSrc(), nullptr);
    EXPECT_EQ(roadDb.getNode(4)->getTotalCost(), 0);
    EXPECT_EQ(roadDb.getNode(3)->getSrc(), roadDb.getNode(2));
    EXPECT_EQ(roadDb.getNode(3)->getTotalCost(), 1);
    EXPECT_EQ(roadDb.getNode(1)->getSrc(), roadDb.getNode(2)) << "the way the start reaches it by";
    // The same start once more after a reset of every way.
    roadDb.clearCastlePathwayMap();
    EXPECT_EQ(cost(2, 1), 1);
    EXPECT_EQ(roadDb.getNode(3)->getSrc(), roadDb.getNode(2));
    EXPECT_EQ(roadDb.getNode(2)->getSrc(), roadDb.getNode(2));
    // The nodes the last search reached and this one does not go back to no way.
    EXPECT_EQ(cost(4, 3), 0);
    for (int32_t id : {1, 2, 3}) {
        EXPECT_EQ(roadDb.getNode(id)->getSrc(), nullptr) << id;
        EXPECT_EQ(roadDb.getNode(id)->getTotalCost(), 0) << id;
    }
    EXPECT_EQ(roadDb.getNode(4)->getSrc(), roadDb.getNode(4));
}

TEST_F(RoadGraphTest, NeighboursAreListedOnce) {
    roads({{1, 2}, {2, 1}, {3, 1}, {1, 1}, {1, 0}, {4, 1}, {5, 6}});
    std::vector<int32_t> list{4};
    roadDb.createNeighboringCastleIDList(&list, 1);
    EXPECT_EQ(list, (std::vector<int32_t>{4, 2, 3}));
    roadDb.createNeighboringCastleIDList(nullptr, 1);
}

TEST_F(RoadGraphTest, LookupsByPosition) {
    roads({{1, 2}, {2, 3}});
    EXPECT_EQ(roadDb.getCount(), 2);
    EXPECT_EQ(roadDb.getCastlePathway(1)->getCastleID(), 2);
    EXPECT_EQ(roadDb.getCastlePathway(2), nullptr);
    EXPECT_EQ(roadDb.getCastlePathway(-1), nullptr);
    EXPECT_EQ(roadDb.getCastlePathwayByID(2), roadDb.getCastlePathway(1));
    EXPECT_EQ(roadDb.getCastlePathwayByID(9), nullptr);
}

TEST_F(RoadGraphTest, ReplacingTheNodeListDropsTheCache) {
    castles({{1, 5}, {2, 5}});
    roads({{1, 2, 2}});
    EXPECT_EQ(cost(1, 2), 2);
    roadDb.setResources(roadDb.getNodeContainer()); // its own list: nothing happens
    EXPECT_NE(roadDb.getNodeByCache(2), nullptr);
    roadDb.setResources(new std::vector<CastlePathwayNode*>());
    EXPECT_EQ(roadDb.getNodeByCache(2), nullptr);
    EXPECT_EQ(roadDb.getNode(1), nullptr);
}

TEST_F(RoadGraphTest, ACastleLeavingTheWorldKeepsItsNodeInItsLastNation) {
    // The only way from 1 to 2 runs through 9.
    castles({{1, 5}, {2, 5}});
    roads({{1, 9, 1}, {9, 2, 1}});
    EXPECT_EQ(cost(1, 2), 0); // 9 has never been seen in a nation
    castles({{9, 5}});
    EXPECT_EQ(cost(1, 2), 2);
    castleDb.getCastleByID(9)->setNationID(0);
    castleDb.clearBlankNationCastle();
    EXPECT_EQ(cost(1, 2), 2); // its node still stands in nation 5
    EXPECT_EQ(cost(1, 9), 1);
    ASSERT_NE(roadDb.getNodeByCache(9), nullptr);
}

TEST_F(RoadGraphTest, SearchesMatchThePlainRuleOnMixedAndDamagedGraphs) {
    // Two nations interleaved, parallel roads, a self road, a road to a castle that does not exist, costs
    // that add up past the limit, and the same castle id twice (the first one counts).
    castles({{1, 5}, {2, 5}, {3, 6}, {4, 5}, {5, 6}, {6, 5}, {7, 6}, {2, 6}});
    roads({{1, 2, 4},
           {2, 1, 2},
           {2, 3, 1},
           {3, 5, 2},
           {1, 4, 5},
           {4, 6, 5},
           {6, 2, 1},
           {5, 7, 9},
           {7, 3, 1},
           {4, 4, 1},
           {6, 8, 1},
           {1, 6, 0},
           {6, 4, 3}});
    expectSameAsReference(roadDb, castleDb, {1, 2, 3, 4, 5, 6, 7, 8, 99});
    // Negative costs from damaged data: the bounded passes must end where the plain rule ends.
    roadDb.getCastlePathway(1)->setCost(-3);
    roadDb.getCastlePathway(5)->setCost(-1);
    expectSameAsReference(roadDb, castleDb, {1, 2, 3, 4, 5, 6, 7, 8});
}

TEST_F(RoadGraphTest, CastleIDsFarApartSearchTheSameWay) {
    castles({{2000000000, 5}, {-2000000000, 5}, {3, 5}, {4, 6}, {5, 5}});
    roads({{2000000000, 3, 2}, {3, -2000000000, 4}, {-2000000000, 5, 1}, {3, 4, 1}, {4, 5, 1}, {5, 3, 9}});
    expectSameAsReference(roadDb, castleDb, {2000000000, -2000000000, 3, 4, 5, 6});
    EXPECT_EQ(cost(2000000000, 5), 7);
}

TEST_F(RoadGraphTest, ANodeListedTwiceKeepsTheWayOfItsFirstPlace) {
    castles({{1, 5}, {2, 5}});
    roads({{1, 2, 3}});
    auto* first = new CastlePathwayNode();
    first->setCastleID(1);
    auto* second = new CastlePathwayNode();
    second->setCastleID(2);
    auto* twin = new CastlePathwayNode(); // a second node for castle 2, never used by a search
    twin->setCastleID(2);
    twin->setTotalCost(7);
    roadDb.setResources(new std::vector<CastlePathwayNode*>{first, second, first, twin});
    EXPECT_EQ(cost(1, 2), 3);
    EXPECT_EQ(first->getSrc(), first);
    EXPECT_EQ(second->getSrc(), first);
    EXPECT_EQ(second->getTotalCost(), 3);
    EXPECT_EQ(twin->getSrc(), nullptr);
    EXPECT_EQ(twin->getTotalCost(), 0);
    EXPECT_EQ(twin->getNationID(), 5);
    EXPECT_EQ(roadDb.getNodeByCache(2), second);
}

// What the database answers from the castles and roads as they stand, worked out without its caches: border
// castles and road ends by a plain walk, costs and node states from a copy of the roads and nodes searched
// once per start.
struct ColdAnswers {
    std::vector<std::vector<const Castle::Castle*>> borders; // by nation of kNations
    std::vector<std::vector<int32_t>> ends;                  // by castle id 0..kIDs-1
    std::vector<std::vector<int32_t>> neighbours;            // by castle id 0..kIDs-1
    std::vector<int32_t> costs;                              // every start to every target
    std::vector<std::vector<int32_t>> nodes;                 // after each start: nation, source id, total
    bool operator==(const ColdAnswers& other) const {
        return borders == other.borders && ends == other.ends && neighbours == other.neighbours &&
               costs == other.costs && nodes == other.nodes;
    }
};

constexpr int32_t kNations[] = {0, 5, 6, 7};
constexpr int32_t kIDs = 10;

// The helpers of the table read the lists without a hand-out, so that a row sees the caches trust the stamps.
std::vector<int32_t> nodeSummary(const CastlePathwayDatabase& roads) {
    std::vector<int32_t> summary;
    for (const CastlePathwayNode* node : roads.getNodeRecords()) {
        summary.push_back(node->getNationID());
        summary.push_back(node->getSrc() != nullptr ? node->getSrc()->getCastleID() : -1);
        summary.push_back(node->getTotalCost());
        summary.push_back(roads.getNodeByCache(node->getCastleID()) == node ? 1 : 0);
    }
    return summary;
}

ColdAnswers answersOf(CastlePathwayDatabase& roads, const Castle::CastleDatabase& castles) {
    ColdAnswers answers;
    // The way and cache a search leaves stay where the next one gives up early: start as a copy starts.
    roads.clearCastlePathwayMap();
    roads.clearCache();
    for (int32_t nation : kNations) {
        const std::vector<Castle::Castle*>& border = roads.getBorderCastles(castles, nation);
        answers.borders.emplace_back(border.begin(), border.end());
    }
    for (int32_t id = 0; id < kIDs; ++id) {
        const CastlePathwayDatabase::RoadEnds ends = roads.getRoadEnds(id);
        answers.ends.emplace_back(ends.begin(), ends.end());
        // Into a list that holds something already, which the far ends must not repeat.
        std::vector<int32_t> near{-1};
        roads.createNeighboringCastleIDList(&near, id);
        const CastlePathwayDatabase::RoadEnds inPlace = roads.getNeighboringCastleIDs(id);
        EXPECT_TRUE(std::equal(near.begin() + 1, near.end(), inPlace.begin(), inPlace.end())) << id;
        answers.neighbours.emplace_back(near.begin() + 1, near.end());
    }
    std::vector<int32_t> targets;
    for (int32_t id = 0; id < kIDs; ++id) {
        targets.push_back(id);
    }
    for (int32_t from = 0; from < kIDs; ++from) {
        std::vector<int32_t> costs;
        roads.generateCosts(&castles, from, targets, &costs);
        answers.costs.insert(answers.costs.end(), costs.begin(), costs.end());
        answers.nodes.push_back(nodeSummary(roads));
    }
    return answers;
}

std::vector<int32_t> nodeNations(const CastlePathwayDatabase& roads) {
    std::vector<int32_t> nations;
    for (const CastlePathwayNode* node : roads.getNodeRecords()) {
        nations.push_back(node->getNationID());
    }
    return nations;
}

// The nodes start with the nations given, as the database's nodes stood before it was asked.
ColdAnswers coldAnswersOf(const CastlePathwayDatabase& roads, const Castle::CastleDatabase& castles,
                          const std::vector<int32_t>& nations) {
    ColdAnswers answers;
    for (int32_t nation : kNations) {
        std::vector<const Castle::Castle*> border;
        for (const CastlePathway* road : roads.getRecords()) {
            const Castle::Castle* a = castles.getCastleByID(road->getCastleID());
            const Castle::Castle* b = castles.getCastleByID(road->getCastleID2());
            if (a == nullptr || b == nullptr ||
                (a->getNationID() == nation) == (b->getNationID() == nation)) {
                continue;
            }
            const Castle::Castle* ours = a->getNationID() == nation ? a : b;
            if (std::find(border.begin(), border.end(), ours) == border.end()) {
                border.push_back(ours);
            }
        }
        answers.borders.push_back(border);
    }
    for (int32_t id = 0; id < kIDs; ++id) {
        std::vector<int32_t> ends;
        std::vector<int32_t> near;
        for (const CastlePathway* road : roads.getRecords()) {
            int32_t far = 0;
            if (road->getCastleID() == id) {
                far = road->getCastleID2();
            } else if (road->getCastleID2() == id) {
                far = road->getCastleID();
            } else {
                continue;
            }
            ends.push_back(far);
            if (far != id && far != 0 && std::find(near.begin(), near.end(), far) == near.end()) {
                near.push_back(far);
            }
        }
        answers.ends.push_back(ends);
        answers.neighbours.push_back(near);
    }
    // A fresh database holding copies of the roads and of the nodes with their nations.
    CastlePathwayDatabase copy;
    for (const CastlePathway* road : roads.getRecords()) {
        copy.add(new CastlePathway(*road));
    }
    auto* nodes = new std::vector<CastlePathwayNode*>();
    for (size_t i = 0; i < roads.getNodeRecords().size(); ++i) {
        auto* twin = new CastlePathwayNode();
        twin->setCastleID(roads.getNodeRecords()[i]->getCastleID());
        twin->setNationID(nations[i]);
        nodes->push_back(twin);
    }
    copy.setResources(nodes);
    std::vector<int32_t> targets;
    for (int32_t id = 0; id < kIDs; ++id) {
        targets.push_back(id);
    }
    for (int32_t from = 0; from < kIDs; ++from) {
        // A cost changed there and back: the copy searches from nothing kept.
        CastlePathway* first = copy.getCastlePathway(0);
        first->setCost(first->getCost() + 1);
        first->setCost(first->getCost() - 1);
        std::vector<int32_t> costs;
        copy.generateCosts(&castles, from, targets, &costs);
        answers.costs.insert(answers.costs.end(), costs.begin(), costs.end());
        answers.nodes.push_back(nodeSummary(copy));
    }
    return answers;
}

TEST_F(RoadGraphTest, BorderListsRoadEndsAndCostsFollowEveryChangeOfWhatTheyRead) {
    using Step = std::function<void(Castle::CastleDatabase&, CastlePathwayDatabase&)>;
    struct Case {
        const char* name;
        Step change;
        Step before = nullptr; // run before the caches are warmed
    };
    // Lists handed out before the last query, written only after it.
    std::vector<Castle::Castle*>* heldCastles = nullptr;
    std::vector<CastlePathway*>* heldRoads = nullptr;
    std::vector<CastlePathwayNode*>* heldNodes = nullptr;
    // Outlives the checks: its destruction would move a count the caches watch.
    Castle::Castle other;
    other.setCastleID(1);
    other.setNationID(7);
    const Case cases[] = {
        {"a castle changes nation", [](auto& c, auto&) { c.getCastleByID(3)->setNationID(5); }},
        {"a castle changes id", [](auto& c, auto&) { c.getCastleByID(4)->setCastleID(8); }},
        {"a castle takes another's fields", [&other](auto& c, auto&) { *c.getCastleByID(1) = other; }},
        {"a castle leaves the list",
         [](auto& c, auto&) {
             c.getCastleByID(6)->setNationID(0);
             c.clearBlankNationCastle();
         }},
        {"the first of two castles with one id changes place in the list",
         [](auto& c, auto&) { std::swap((*c.getContainer())[1], (*c.getContainer())[7]); }},
        {"the castles are replaced by new records",
         [](auto& c, auto&) {
             auto* fresh = new std::vector<Castle::Castle*>();
             for (const Castle::Castle* castle : c.getRecords()) {
                 auto* copy = new Castle::Castle();
                 copy->setCastleID(castle->getCastleID());
                 copy->setNationID(castle->getNationID() == 6 ? 7 : castle->getNationID());
                 fresh->push_back(copy);
             }
             c.setResources(fresh);
         }},
        {"a road changes an end", [](auto&, auto& r) { r.getCastlePathway(2)->setCastleID2(6); }},
        {"a road changes its cost", [](auto&, auto& r) { r.getCastlePathway(0)->setCost(1); }},
        {"a road is added",
         [](auto&, auto& r) {
             auto* road = new CastlePathway();
             road->setCastleID(5);
             road->setCastleID2(1);
             road->setCost(1);
             r.add(road);
         }},
        {"two roads change places in the list",
         [](auto&, auto& r) { std::swap((*r.getContainer())[0], (*r.getContainer())[3]); }},
        {"the node of a castle that is gone changes nation",
         [](auto&, auto& r) { r.getNode(9)->setNationID(5); }},
        {"castles written through a list handed out before",
         [&heldCastles](auto&, auto&) { std::swap((*heldCastles)[1], (*heldCastles)[7]); },
         [&heldCastles](auto& c, auto&) { heldCastles = c.getContainer(); }},
        {"roads written through a list handed out before",
         [&heldRoads](auto&, auto&) { std::swap((*heldRoads)[0], (*heldRoads)[3]); },
         [&heldRoads](auto&, auto& r) { heldRoads = r.getContainer(); }},
        {"nodes written through a list handed out before",
         [&heldNodes](auto&, auto&) { std::swap((*heldNodes)[0], (*heldNodes)[2]); },
         [&heldNodes](auto&, auto& r) { heldNodes = r.getNodeContainer(); }},
        {"the nodes are rebuilt from the roads",
         [](auto&, auto& r) {
             r.getCastlePathway(0)->setCastleID(7);
             r.generatePathway();
         }},
        {"the roads are replaced by new records",
         [](auto&, auto& r) {
             auto* fresh = new std::vector<CastlePathway*>();
             for (const CastlePathway* road : r.getRecords()) {
                 auto* copy = new CastlePathway(*road);
                 copy->setCost(road->getCost() + 1);
                 fresh->push_back(copy);
             }
             r.setResources(fresh);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lists of their own for each row: a hand-out in one must not leave the next compared in full.
        Castle::CastleDatabase rowCastles;
        CastlePathwayDatabase rowRoads;
        // Castle 2 twice (the first counts), 9 never a castle, 8 a castle without roads.
        addCastles(rowCastles, {{1, 5}, {2, 5}, {3, 6}, {4, 5}, {5, 6}, {6, 5}, {7, 7}, {2, 6}, {8, 5}});
        addRoads(rowRoads, {{1, 2, 4},
                            {2, 3, 1},
                            {3, 5, 2},
                            {1, 4, 5},
                            {4, 6, 2},
                            {6, 2, 1},
                            {5, 7, 3},
                            {6, 9, 1},
                            {9, 1, 1},
                            {4, 4, 1},
                            {2, 1, 2}});
        if (c.before) {
            c.before(rowCastles, rowRoads);
        }
        // Warm every cache, change what they read, ask again; only then work the answers out afresh (the
        // copies it makes and drops would move the counts the caches watch).
        const ColdAnswers before = coldAnswersOf(rowRoads, rowCastles, nodeNations(rowRoads));
        ASSERT_TRUE(answersOf(rowRoads, rowCastles) == before);
        c.change(rowCastles, rowRoads);
        const std::vector<int32_t> nations = nodeNations(rowRoads);
        const ColdAnswers after = answersOf(rowRoads, rowCastles);
        EXPECT_FALSE(after == before);
        EXPECT_TRUE(after == coldAnswersOf(rowRoads, rowCastles, nations));
    }
}

TEST(RoadGraphWorldTest, EveryPairOfTheShippedWorldMatchesThePlainRule) {
    Fixtures::DataRoot data{QEL_SOURCE_DIR};
    Fixtures::Held<DatabasePipe> pipe{DatabasePipe::create()};
    ASSERT_TRUE(pipe->load("res/Data/scenario1.qel"));
    Castle::CastleDatabase* castles = pipe->getCastleDatabase();
    CastlePathwayDatabase* roads = pipe->getCastlePathwayDatabase();
    ASSERT_GT(roads->getCount(), 0);
    std::vector<int32_t> ids;
    for (const Castle::Castle* castle : *castles->getContainer()) {
        ids.push_back(castle->getCastleID());
    }
    expectSameAsReference(*roads, *castles, ids);
    // Moves some castles to other nations, so ways open and close, and compares again.
    for (size_t i = 0; i < ids.size(); i += 3) {
        Castle::Castle* castle = castles->getCastleByID(ids[i]);
        castle->setNationID(castles->getCastleByID(ids[(i + 7) % ids.size()])->getNationID());
    }
    expectSameAsReference(*roads, *castles, ids);
}

} // namespace
} // namespace Holvaren::Qel::CastlePathway
