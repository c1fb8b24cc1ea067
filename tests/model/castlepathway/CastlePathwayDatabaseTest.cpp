#include "model/castlepathway/CastlePathwayDatabase.h"

#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Holvaren::Qel::CastlePathway {
namespace {

// A small world: castles with their nations, joined by roads given as (castle, castle, cost).
class RoadGraphTest : public ::testing::Test {
protected:
    void castles(std::initializer_list<std::pair<int32_t, int32_t>> idAndNation) {
        for (const auto& [id, nation] : idAndNation) {
            auto* castle = new Castle::Castle();
            castle->setCastleID(id);
            castle->setNationID(nation);
            castleDb.add(castle);
        }
    }

    void roads(std::initializer_list<std::vector<int32_t>> ends) {
        int32_t id = 1;
        for (const auto& road : ends) {
            auto* pathway = new CastlePathway();
            pathway->setPathwayID(id++);
            pathway->setCastleID(road[0]);
            pathway->setCastleID2(road[1]);
            pathway->setCost(road.size() > 2 ? road[2] : 1);
            roadDb.add(pathway);
        }
        roadDb.generatePathway();
    }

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

} // namespace
} // namespace Holvaren::Qel::CastlePathway
