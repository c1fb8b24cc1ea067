#pragma once

#include "model/Database.h"
#include "model/RecordList.h"
#include "model/castlepathway/CastlePathway.h"
#include "model/castlepathway/CastlePathwayNode.h"

#include <cstdint>
#include <vector>

namespace Holvaren::Qel::Castle {
class Castle;
class CastleDatabase;
} // namespace Holvaren::Qel::Castle

namespace Holvaren::Qel::CastlePathway {

// The roads between castles and the graph built from them: one node per castle at an end of some road.
class CastlePathwayDatabase : public Database {
public:
    // Cost searches never go beyond this total.
    static constexpr int32_t COST_LIMIT = 10;

    CastlePathwayDatabase();
    ~CastlePathwayDatabase() override;
    CastlePathwayDatabase(const CastlePathwayDatabase&) = delete;
    CastlePathwayDatabase& operator=(const CastlePathwayDatabase&) = delete;

    // Takes ownership.
    void add(CastlePathway* pathway);
    int getCount() const;
    // Null outside 0..getCount()-1.
    CastlePathway* getCastlePathway(int index) const;
    CastlePathway* getCastlePathwayByID(int32_t pathwayID) const;
    std::vector<CastlePathway*>* getContainer() const;
    // The same list, for walks that change none of its entries: unlike getContainer, it keeps the id index
    // trusted.
    const std::vector<CastlePathway*>& getRecords() const;
    // The graph's nodes, in order of first mention.
    std::vector<CastlePathwayNode*>* getNodeContainer() const;
    // The same list, for reading only: unlike getNodeContainer, it lets the road caches trust its stamp.
    const std::vector<CastlePathwayNode*>& getNodeRecords() const;

    // Rebuilds the nodes from the roads, in order of first mention.
    void generatePathway();
    // Cheapest cost from start to target through castles of the start's nation, at most COST_LIMIT; 0 when
    // the target cannot be reached (and for the start itself).
    int32_t generateCost(const Castle::CastleDatabase* castles, int32_t startCastleID,
                         int32_t targetCastleID);
    // What generateCost gives from the start to each target, in the targets' order, from a single search;
    // the nodes and the cache end as after any one of those calls. No target, no search.
    void generateCosts(const Castle::CastleDatabase* castles, int32_t startCastleID,
                       const std::vector<int32_t>& targetCastleIDs, std::vector<int32_t>* costs);
    // Appends each neighbour of the castle not already in the list (ids other than 0).
    void createNeighboringCastleIDList(std::vector<int32_t>* list, int32_t castleID) const;
    // The far ends of the roads at one castle.
    struct RoadEnds {
        const int32_t* first;
        const int32_t* last;
        const int32_t* begin() const { return first; }
        const int32_t* end() const { return last; }
        bool empty() const { return first == last; }
    };
    // The far end of each road at the castle, in road order; a road from the castle to itself gives it once.
    // Valid until the roads change.
    RoadEnds getRoadEnds(int32_t castleID) const;
    // What createNeighboringCastleIDList appends to an empty list, without the list: each far end other
    // than the castle and 0, once, in road order. Valid until the roads change.
    RoadEnds getNeighboringCastleIDs(int32_t castleID) const;
    // Every castle of the nation with a road to a castle of another nation or of none, once, in order of the
    // first such road; the first castle with an id stands for it. Valid until the roads or castles change.
    const std::vector<Castle::Castle*>& getBorderCastles(const Castle::CastleDatabase& castles,
                                                         int32_t nationID) const;

    CastlePathwayNode* getNode(int32_t castleID) const;
    CastlePathwayNode* getNodeByCache(int32_t castleID) const;
    void clearCastlePathwayMap();
    void clearCache();
    bool isMove(int32_t castleID, int32_t castleID2) const;

    // Frees every road and node.
    void clear();
    void releaseResrouceAll(std::vector<CastlePathway*>* list);
    void releaseResrouceAll(std::vector<CastlePathwayNode*>* list);
    // Frees the held list of that kind (unless it is the one given) and takes ownership of the given one.
    void setResources(std::vector<CastlePathway*>* list);
    void setResources(std::vector<CastlePathwayNode*>* list);

private:
    // A road between two nodes of a search, by their position in the node list.
    struct IndexStep {
        int32_t from;
        int32_t to;
        int32_t cost;
    };

    // Where the outcome of the last search is read from.
    enum class Outcome { NONE, SLOTS, CACHE, GRAPH };

    // One list a cache read, as it stood. Without a hand-out (exposed() false) the list changes only through
    // its RecordList, which moves its stamp, and no other list ever has that stamp: the same stamp is the
    // same list with the same entries. An exposed list may be written in place with no stamp change, so it
    // is kept as a copy and compared in full; one exposed after the cache was built counts as changed.
    template <class T>
    struct ListState {
        uint64_t stamp = 0;
        bool copied = false;
        std::vector<T*> copy;

        bool same(const RecordList<T>& list) const {
            if (list.stamp() != stamp) {
                return false;
            }
            return !list.exposed() || (copied && copy == list.records());
        }
        void take(const RecordList<T>& list) {
            stamp = list.stamp();
            copied = list.exposed();
            if (copied) {
                copy = list.records();
            } else {
                copy.clear();
            }
        }
    };

    // What a cache was built from: the lists as they stood and the change counts of what it reads of their
    // records. The same lists and counts mean the same inputs: every setter of a field read, every copy
    // assignment and every destruction of such a record moves a count.
    struct Inputs {
        bool built = false;
        ListState<CastlePathway> roads;
        ListState<Castle::Castle> castles;
        ListState<CastlePathwayNode> nodes;
        uint64_t counts[5] = {};

        // Null lists are not read by the cache.
        bool same(const RecordList<CastlePathway>& nowRoads, const RecordList<Castle::Castle>* nowCastles,
                  const RecordList<CastlePathwayNode>* nowNodes) const;
        void take(const RecordList<CastlePathway>& nowRoads, const RecordList<Castle::Castle>* nowCastles,
                  const RecordList<CastlePathwayNode>* nowNodes);
        static void countNow(uint64_t (&out)[5]);
    };

    // What the search reads of the graph apart from the start, for ids close enough for a table.
    struct Graph {
        Inputs inputs;
        bool table = false; // false: the search walks by lookup
        int64_t low = 0;
        int64_t high = -1;
        bool sharedIDs = false;
        // Whether every live node holds its nationOf: so after a search on the graph, until the inputs
        // change.
        bool nationsHeld = false;
        // The count of node way changes right after the last search on the graph wrote the nodes.
        uint64_t waysWritten = 0;
        int32_t lastStart = -1;        // node position of the start of the last search here, -1 after a build
        std::vector<int32_t> nationOf; // by node position: the nation the search gives the node
        std::vector<uint8_t> live;
        struct Slot {
            int32_t firstNode = -1;
            int32_t nationID = 0; // of the first castle with the id, when hasCastle
            bool hasCastle = false;
        };
        std::vector<Slot> slots; // by castle id - low
        // The part of one nation: its first node by id, its nodes in order and the roads between them.
        struct Nation {
            int32_t nationID = 0;
            std::vector<int32_t> cachedNode; // by castle id - low, -1 when none
            std::vector<CastlePathwayNode*> nodeCache;
            std::vector<int32_t> positions; // of the nodes of nodeCache
            std::vector<IndexStep> steps;
        };
        std::vector<Nation> nations;
        size_t lastNation = 0; // the part of the last search
    };
    struct Way {
        int32_t source = -1;
        int32_t total = 0;
    };

    // One search from the start; costTo then reads the cost to any target from it.
    Outcome search(const Castle::CastleDatabase* castles, int32_t startCastleID);
    int32_t costTo(Outcome outcome, int32_t targetCastleID) const;
    // The search with a lookup per node and per road end, for castle ids spread too far apart to index a
    // table.
    Outcome searchByLookup(const Castle::CastleDatabase* castles, int32_t startCastleID);
    // Position of the node of the search's nation with that id, -1 when none.
    int32_t cachedSlot(int32_t castleID) const;
    // The search on the graph kept from the last one, when it holds and covers the start; false otherwise.
    bool searchOnGraph(const Castle::CastleDatabase* castles, int32_t startCastleID, Outcome* outcome);
    void buildGraph(const Castle::CastleDatabase& castles);
    Graph::Nation& graphNation(int32_t nationID);
    // Every nation's part at once, for a graph with one node per id.
    void buildNations();
    void buildBorders(const Castle::CastleDatabase& castles) const;
    void buildRoadEnds() const;
    // Position of the castle's run in the end table's firstByID and firstNear; -1 when it has none.
    int64_t endRun(int32_t castleID) const;

    RecordList<CastlePathway> mPathways{[](const CastlePathway& road) { return road.getPathwayID(); },
                                        &CastlePathway::idChanges()};
    RecordList<CastlePathwayNode> mNodes{[](const CastlePathwayNode& node) { return node.getCastleID(); },
                                         &CastlePathwayNode::idChanges()};
    // Nodes of the last search's nation; not owned.
    std::vector<CastlePathwayNode*> mNodeCache;
    // Scratch of one search, kept so that a search allocates nothing once it has grown.
    struct NodeScratch {
        int32_t castleID = 0;
        int32_t nationID = 0;
        int32_t oldNationID = 0; // as the node held it before the search
        int32_t source = -1;     // position of the node the way arrives from; -1 while there is none
        int32_t total = 0;
        bool live = false; // false for a null entry of the node list
    };
    // One castle id (offset by the lowest id of the search).
    struct IdSlot {
        int32_t firstNode = -1;
        int32_t cachedNode = -1;
        int32_t nationID = 0; // of the first castle with the id, when hasCastle
        bool hasCastle = false;
    };
    std::vector<NodeScratch> mScratch;
    std::vector<IdSlot> mSlots;
    int64_t mLowID = 0; // castle id of mSlots[0]
    std::vector<IndexStep> mSteps;

    Graph mGraph;
    // By node position, of the last search on the graph: the default but at the positions reached.
    std::vector<Way> mWays;
    std::vector<int32_t> mReached;
    std::vector<int32_t> mNowReached; // scratch of a search
    struct NationBorder {
        int32_t nationID;
        std::vector<Castle::Castle*> castles;
    };
    mutable Inputs mBorderInputs;
    mutable std::vector<NationBorder> mBorders;
    struct RoadEnd {
        int32_t castleID;
        int32_t farID;
    };
    struct EndTable {
        bool table = false;
        int64_t low = 0;
        // By castle id - low (table) or by position in ids: where the id's far ends start in far; one more
        // entry ends the last.
        std::vector<int32_t> firstByID;
        std::vector<int32_t> ids; // sorted, without the table
        std::vector<int32_t> far;
        // Like firstByID and far, for the neighbours: each id's far ends without the id, 0 and repeats.
        std::vector<int32_t> firstNear;
        std::vector<int32_t> near;
        std::vector<RoadEnd> ends; // scratch of a build
    };
    mutable Inputs mEndInputs;
    mutable EndTable mEnds;
};

} // namespace Holvaren::Qel::CastlePathway
