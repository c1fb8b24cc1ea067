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
    // The graph's nodes, in order of first mention.
    std::vector<CastlePathwayNode*>* getNodeContainer() const;

    // Rebuilds the nodes from the roads, in order of first mention.
    void generatePathway();
    // Cheapest cost from start to target through castles of the start's nation, at most COST_LIMIT; 0 when
    // the target cannot be reached (and for the start itself).
    int32_t generateCost(const Castle::CastleDatabase* castles, int32_t startCastleID,
                         int32_t targetCastleID);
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
    RecordList<CastlePathway> mPathways;
    RecordList<CastlePathwayNode> mNodes;
    // Nodes of the last search's nation; not owned.
    std::vector<CastlePathwayNode*> mNodeCache;
};

} // namespace Holvaren::Qel::CastlePathway
