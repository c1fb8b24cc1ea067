#pragma once

#include "model/Database.h"
#include "model/RecordList.h"
#include "model/castlepathway/CastlePathway.h"
#include "model/castlepathway/CastlePathwayNode.h"

#include <cstdint>
#include <vector>

namespace Holvaren::Qel::Castle {
class CastleDatabase;
}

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
    enum class Outcome { NONE, SLOTS, CACHE };

    // One search from the start; costTo then reads the cost to any target from it.
    Outcome search(const Castle::CastleDatabase* castles, int32_t startCastleID);
    int32_t costTo(Outcome outcome, int32_t targetCastleID) const;
    // The search with a lookup per node and per road end, for castle ids spread too far apart to index a
    // table.
    Outcome searchByLookup(const Castle::CastleDatabase* castles, int32_t startCastleID);
    // Position of the node of the search's nation with that id, -1 when none.
    int32_t cachedSlot(int32_t castleID) const;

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
};

} // namespace Holvaren::Qel::CastlePathway
