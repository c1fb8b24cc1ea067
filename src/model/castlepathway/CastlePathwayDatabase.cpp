#include "model/castlepathway/CastlePathwayDatabase.h"

#include "model/IdSlots.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace Holvaren::Qel::CastlePathway {

namespace {

struct Step {
    CastlePathwayNode* from;
    CastlePathwayNode* to;
    int32_t cost;
};

const std::vector<Castle::Castle*> kNoCastles;

template <class T>
void appendOnce(std::vector<T>* list, T value) {
    if (std::find(list->begin(), list->end(), value) == list->end()) {
        list->push_back(value);
    }
}

// Appends a step for each road whose two ends the lookup places (a position, -1 for none), in road order.
template <class Lookup, class IndexStep>
void appendSteps(const std::vector<CastlePathway*>& roads, Lookup position, std::vector<IndexStep>* steps) {
    for (const CastlePathway* pathway : roads) {
        if (pathway == nullptr) {
            continue;
        }
        const int32_t a = position(pathway->getCastleID());
        if (a < 0) {
            continue;
        }
        const int32_t b = position(pathway->getCastleID2());
        if (b < 0) {
            continue;
        }
        steps->push_back({a, b, pathway->getCost()});
    }
}

// Settles the cheapest ways from the start, whose entry already names itself as its source: any source (not
// -1) marks an entry as reached. A pass takes every step forwards in road order, then all backwards.
// Non-negative costs settle within as many passes as there are nodes; the bound keeps a damaged graph with a
// negative cycle from running forever. A pass that changes nothing leaves the next one nothing.
template <class Way, class IndexStep>
void settleWays(std::vector<Way>& ways, const std::vector<IndexStep>& steps, int32_t limit) {
    auto relax = [&ways, limit](int32_t fromIndex, int32_t toIndex, int32_t cost) {
        const Way& from = ways[static_cast<size_t>(fromIndex)];
        if (from.source < 0) {
            return false;
        }
        const int64_t total = static_cast<int64_t>(from.total) + cost;
        if (total > limit) {
            return false;
        }
        Way& to = ways[static_cast<size_t>(toIndex)];
        if (to.source >= 0 && total >= to.total) {
            return false;
        }
        to.source = fromIndex;
        to.total = static_cast<int32_t>(total);
        return true;
    };
    for (size_t pass = 0; pass < ways.size(); ++pass) {
        bool changed = false;
        for (const IndexStep& step : steps) {
            changed |= relax(step.from, step.to, step.cost);
        }
        for (const IndexStep& step : steps) {
            changed |= relax(step.to, step.from, step.cost);
        }
        if (!changed) {
            break;
        }
    }
}

} // namespace

void CastlePathwayDatabase::Inputs::countNow(uint64_t (&out)[5]) {
    out[0] = CastlePathway::roadChanges().count();
    out[1] = Castle::Castle::idChanges().count();
    out[2] = Castle::Castle::placeChanges().count();
    out[3] = CastlePathwayNode::idChanges().count();
    out[4] = CastlePathwayNode::nationChanges().count();
}

bool CastlePathwayDatabase::Inputs::same(const RecordList<CastlePathway>& nowRoads,
                                         const RecordList<Castle::Castle>* nowCastles,
                                         const RecordList<CastlePathwayNode>* nowNodes) const {
    if (!built) {
        return false;
    }
    uint64_t now[5];
    countNow(now);
    // Only the counts of what the cache reads: the road ends and costs, the castles' ids and nations, the
    // nodes' ids and nations.
    return now[0] == counts[0] && roads.same(nowRoads) &&
           (nowCastles == nullptr ||
            (now[1] == counts[1] && now[2] == counts[2] && castles.same(*nowCastles))) &&
           (nowNodes == nullptr || (now[3] == counts[3] && now[4] == counts[4] && nodes.same(*nowNodes)));
}

void CastlePathwayDatabase::Inputs::take(const RecordList<CastlePathway>& nowRoads,
                                         const RecordList<Castle::Castle>* nowCastles,
                                         const RecordList<CastlePathwayNode>* nowNodes) {
    built = true;
    countNow(counts);
    roads.take(nowRoads);
    castles = {};
    if (nowCastles != nullptr) {
        castles.take(*nowCastles);
    }
    nodes = {};
    if (nowNodes != nullptr) {
        nodes.take(*nowNodes);
    }
}

CastlePathwayDatabase::CastlePathwayDatabase() = default;

CastlePathwayDatabase::~CastlePathwayDatabase() = default;

void CastlePathwayDatabase::add(CastlePathway* pathway) {
    mPathways.add(pathway);
}

int CastlePathwayDatabase::getCount() const {
    return mPathways.count();
}

CastlePathway* CastlePathwayDatabase::getCastlePathway(int index) const {
    return mPathways.at(index);
}

CastlePathway* CastlePathwayDatabase::getCastlePathwayByID(int32_t pathwayID) const {
    return mPathways.findByKey(pathwayID);
}

std::vector<CastlePathway*>* CastlePathwayDatabase::getContainer() const {
    return mPathways.container();
}

const std::vector<CastlePathway*>& CastlePathwayDatabase::getRecords() const {
    return mPathways.records();
}

std::vector<CastlePathwayNode*>* CastlePathwayDatabase::getNodeContainer() const {
    return mNodes.container();
}

const std::vector<CastlePathwayNode*>& CastlePathwayDatabase::getNodeRecords() const {
    return mNodes.records();
}

void CastlePathwayDatabase::generatePathway() {
    // Emptied in place rather than replaced: an adopted list would count as handed out, which makes every
    // road cache compare the nodes in full.
    mNodeCache.clear();
    mNodes.clear();
    // The ids already given a node are kept aside: each new node's id is a key change, so a lookup in the
    // node list would rebuild its index once per node.
    std::unordered_set<int32_t> seen;
    auto addNode = [this, &seen](int32_t castleID) {
        if (seen.insert(castleID).second) {
            auto* node = new CastlePathwayNode();
            node->setCastleID(castleID);
            mNodes.add(node);
        }
    };
    for (const CastlePathway* pathway : mPathways.records()) {
        if (pathway != nullptr) {
            addNode(pathway->getCastleID());
            addNode(pathway->getCastleID2());
        }
    }
}

int32_t CastlePathwayDatabase::generateCost(const Castle::CastleDatabase* castles, int32_t startCastleID,
                                            int32_t targetCastleID) {
    return costTo(search(castles, startCastleID), targetCastleID);
}

void CastlePathwayDatabase::generateCosts(const Castle::CastleDatabase* castles, int32_t startCastleID,
                                          const std::vector<int32_t>& targetCastleIDs,
                                          std::vector<int32_t>* costs) {
    if (costs == nullptr) {
        return;
    }
    costs->clear();
    if (targetCastleIDs.empty()) {
        return;
    }
    // The search does not depend on the target, nor on what an earlier search from the same start left.
    const Outcome outcome = search(castles, startCastleID);
    costs->reserve(targetCastleIDs.size());
    for (int32_t target : targetCastleIDs) {
        costs->push_back(costTo(outcome, target));
    }
}

int32_t CastlePathwayDatabase::costTo(Outcome outcome, int32_t targetCastleID) const {
    switch (outcome) {
    case Outcome::GRAPH: {
        const int64_t at = static_cast<int64_t>(targetCastleID) - mGraph.low;
        if (at < 0 || at >= static_cast<int64_t>(mGraph.slots.size())) {
            return 0;
        }
        const int32_t target = mGraph.nations[mGraph.lastNation].cachedNode[static_cast<size_t>(at)];
        return target >= 0 ? mWays[static_cast<size_t>(target)].total : 0;
    }
    case Outcome::SLOTS: {
        const int32_t target = cachedSlot(targetCastleID);
        return target >= 0 ? mScratch[static_cast<size_t>(target)].total : 0;
    }
    case Outcome::CACHE: {
        const CastlePathwayNode* target = getNodeByCache(targetCastleID);
        return target != nullptr ? target->getTotalCost() : 0;
    }
    case Outcome::NONE:
        break;
    }
    return 0;
}

int32_t CastlePathwayDatabase::cachedSlot(int32_t castleID) const {
    const int64_t at = static_cast<int64_t>(castleID) - mLowID;
    return at >= 0 && at < static_cast<int64_t>(mSlots.size()) ? mSlots[static_cast<size_t>(at)].cachedNode
                                                               : -1;
}

CastlePathwayDatabase::Outcome CastlePathwayDatabase::search(const Castle::CastleDatabase* castles,
                                                             int32_t startCastleID) {
    if (castles == nullptr) {
        return Outcome::NONE;
    }
    Outcome onGraph = Outcome::NONE;
    if (searchOnGraph(castles, startCastleID, &onGraph)) {
        return onGraph;
    }
    // The search runs on scratch arrays by node position and by castle id, and the nodes take its outcome
    // at the end: the same state, in one pass over them, as resetting them first and updating them as it
    // goes. The scratch is private, so a search that gives up early has changed nothing it would not have.
    const std::vector<CastlePathwayNode*>& nodes = mNodes.records();
    const size_t count = nodes.size();
    mScratch.resize(count);
    int64_t low = startCastleID;
    int64_t high = startCastleID;
    for (size_t i = 0; i < count; ++i) {
        NodeScratch& scratch = mScratch[i];
        const CastlePathwayNode* node = nodes[i];
        scratch.live = node != nullptr;
        if (scratch.live) {
            scratch.castleID = node->getCastleID();
            scratch.nationID = node->getNationID();
            scratch.oldNationID = scratch.nationID;
            low = std::min<int64_t>(low, scratch.castleID);
            high = std::max<int64_t>(high, scratch.castleID);
        }
        scratch.source = -1;
        scratch.total = 0;
    }
    if (high - low >= static_cast<int64_t>(8 * count + 1024)) {
        return searchByLookup(castles, startCastleID);
    }

    // By castle id: the first node with it, the first castle with it, and the first node with it in the
    // node cache. Ids of castles without a node or of other castles than the start are of no use here.
    const size_t span = static_cast<size_t>(high - low + 1);
    auto slot = [low, span](int32_t castleID) -> int64_t {
        const int64_t at = static_cast<int64_t>(castleID) - low;
        return at >= 0 && at < static_cast<int64_t>(span) ? at : -1;
    };
    mLowID = low;
    mSlots.assign(span, IdSlot{});
    bool sharedIDs = false;
    for (size_t i = 0; i < count; ++i) {
        if (mScratch[i].live) {
            IdSlot& idSlot = mSlots[static_cast<size_t>(slot(mScratch[i].castleID))];
            if (idSlot.firstNode < 0) {
                idSlot.firstNode = static_cast<int32_t>(i);
            } else {
                sharedIDs = true;
            }
        }
    }
    for (const Castle::Castle* castle : castles->getRecords()) {
        if (castle == nullptr) {
            continue;
        }
        const int64_t at = slot(castle->getCastleID());
        if (at >= 0 && !mSlots[static_cast<size_t>(at)].hasCastle) {
            mSlots[static_cast<size_t>(at)].hasCastle = true;
            mSlots[static_cast<size_t>(at)].nationID = castle->getNationID();
        }
    }
    const IdSlot& startSlot = mSlots[static_cast<size_t>(slot(startCastleID))];
    if (!startSlot.hasCastle) {
        mSlots.clear();
        return Outcome::NONE;
    }
    const int32_t nationID = startSlot.nationID;
    const int32_t startIndex = startSlot.firstNode;
    if (startIndex < 0) {
        mSlots.clear();
        clearCastlePathwayMap();
        return Outcome::NONE;
    }

    // Each node takes the nation of the first castle with its id; a node whose castle is gone keeps its own.
    mNodeCache.clear();
    for (size_t i = 0; i < count; ++i) {
        NodeScratch& scratch = mScratch[i];
        if (!scratch.live) {
            continue;
        }
        IdSlot& idSlot = mSlots[static_cast<size_t>(slot(scratch.castleID))];
        if (idSlot.hasCastle) {
            scratch.nationID = idSlot.nationID;
        }
        if (scratch.nationID == nationID) {
            mNodeCache.push_back(nodes[i]);
            if (idSlot.cachedNode < 0) {
                idSlot.cachedNode = static_cast<int32_t>(i);
            }
        }
    }
    auto cached = [this](int32_t castleID) { return cachedSlot(castleID); };

    // The steps between nodes of the cache, each road once; a pass takes them all forwards in road order,
    // then all backwards.
    mSteps.clear();
    appendSteps(mPathways.records(), cached, &mSteps);

    // The start is the first node with its id and is in the cache; any source marks a node as reached.
    mScratch[static_cast<size_t>(startIndex)].source = startIndex;
    settleWays(mScratch, mSteps, COST_LIMIT);

    for (size_t i = 0; i < count; ++i) {
        const NodeScratch& scratch = mScratch[i];
        if (scratch.live) {
            CastlePathwayNode* node = nodes[i];
            if (scratch.nationID != scratch.oldNationID) {
                node->setNationID(scratch.nationID);
            }
            node->setSrc(scratch.source >= 0 ? nodes[static_cast<size_t>(scratch.source)] : nullptr);
            node->setTotalCost(scratch.total);
        }
    }
    if (sharedIDs) {
        // A node listed twice holds the way of the position the search used, not the reset of the other.
        for (size_t i = 0; i < count; ++i) {
            const NodeScratch& scratch = mScratch[i];
            if (scratch.source >= 0) {
                nodes[i]->setSrc(nodes[static_cast<size_t>(scratch.source)]);
                nodes[i]->setTotalCost(scratch.total);
            }
        }
    }
    return Outcome::SLOTS;
}

CastlePathwayDatabase::Outcome CastlePathwayDatabase::searchByLookup(const Castle::CastleDatabase* castles,
                                                                     int32_t startCastleID) {
    const Castle::Castle* start = castles->getCastleByID(startCastleID);
    if (start == nullptr) {
        return Outcome::NONE;
    }
    const int32_t nationID = start->getNationID();

    clearCastlePathwayMap();
    CastlePathwayNode* startNode = getNode(startCastleID);
    if (startNode == nullptr) {
        return Outcome::NONE;
    }
    // Any non-null source marks a node as reached.
    startNode->setSrc(startNode);
    startNode->setTotalCost(0);

    for (CastlePathwayNode* node : mNodes.records()) {
        if (node == nullptr) {
            continue;
        }
        if (const Castle::Castle* castle = castles->getCastleByID(node->getCastleID())) {
            node->setNationID(castle->getNationID());
        }
    }
    mNodeCache.clear();
    for (CastlePathwayNode* node : mNodes.records()) {
        if (node != nullptr && node->getNationID() == nationID) {
            mNodeCache.push_back(node);
        }
    }

    std::vector<Step> steps;
    steps.reserve(2 * mPathways.records().size());
    for (int direction = 0; direction < 2; ++direction) {
        for (const CastlePathway* pathway : mPathways.records()) {
            if (pathway == nullptr) {
                continue;
            }
            CastlePathwayNode* a = getNodeByCache(pathway->getCastleID());
            CastlePathwayNode* b = getNodeByCache(pathway->getCastleID2());
            if (a == nullptr || b == nullptr) {
                continue;
            }
            if (direction == 0) {
                steps.push_back({a, b, pathway->getCost()});
            } else {
                steps.push_back({b, a, pathway->getCost()});
            }
        }
    }

    const size_t maxPasses = mNodes.records().size();
    for (size_t pass = 0; pass < maxPasses; ++pass) {
        bool changed = false;
        for (const Step& step : steps) {
            CastlePathwayNode* from = step.from;
            CastlePathwayNode* to = step.to;
            if (from->getNationID() != nationID || to->getNationID() != nationID ||
                from->getSrc() == nullptr) {
                continue;
            }
            const int64_t total = static_cast<int64_t>(from->getTotalCost()) + step.cost;
            if (total > COST_LIMIT) {
                continue;
            }
            if (to->getSrc() == nullptr || total < to->getTotalCost()) {
                to->setSrc(from);
                to->setTotalCost(static_cast<int32_t>(total));
                changed = true;
            }
        }
        if (!changed) {
            break;
        }
    }
    return Outcome::CACHE;
}

void CastlePathwayDatabase::createNeighboringCastleIDList(std::vector<int32_t>* list,
                                                          int32_t castleID) const {
    if (list == nullptr) {
        return;
    }
    const RoadEnds near = getNeighboringCastleIDs(castleID);
    if (list->empty()) {
        list->assign(near.begin(), near.end());
        return;
    }
    for (int32_t candidate : near) {
        appendOnce(list, candidate);
    }
}

void CastlePathwayDatabase::buildGraph(const Castle::CastleDatabase& castles) {
    const std::vector<CastlePathwayNode*>& nodes = mNodes.records();
    mGraph.inputs.take(mPathways, &castles.getRecordList(), &mNodes);
    mGraph.nations.clear();
    mGraph.lastNation = 0;
    mGraph.sharedIDs = false;
    mGraph.nationsHeld = false;
    mGraph.lastStart = -1;
    const size_t count = nodes.size();
    mWays.assign(count, Way{});
    mReached.clear();
    mGraph.live.assign(count, 0);
    mGraph.nationOf.assign(count, 0);
    int64_t low = 0;
    int64_t high = -1; // below low while no node is live
    for (size_t i = 0; i < count; ++i) {
        if (nodes[i] != nullptr) {
            const int32_t id = nodes[i]->getCastleID();
            if (high < low) {
                low = id;
                high = id;
            } else {
                low = std::min<int64_t>(low, id);
                high = std::max<int64_t>(high, id);
            }
            mGraph.live[i] = 1;
        }
    }
    mGraph.low = low;
    mGraph.high = high;
    // The bound of the search's own choice between a table and lookups.
    mGraph.table = high >= low && high - low < static_cast<int64_t>(8 * count + 1024);
    mGraph.slots.clear();
    if (!mGraph.table) {
        return;
    }
    mGraph.slots.assign(static_cast<size_t>(high - low + 1), Graph::Slot{});
    for (size_t i = 0; i < count; ++i) {
        if (mGraph.live[i] != 0) {
            Graph::Slot& slot = mGraph.slots[static_cast<size_t>(nodes[i]->getCastleID() - low)];
            if (slot.firstNode < 0) {
                slot.firstNode = static_cast<int32_t>(i);
            } else {
                mGraph.sharedIDs = true;
            }
        }
    }
    for (const Castle::Castle* castle : castles.getRecords()) {
        if (castle == nullptr) {
            continue;
        }
        const int64_t at = static_cast<int64_t>(castle->getCastleID()) - low;
        if (at >= 0 && at <= high - low && !mGraph.slots[static_cast<size_t>(at)].hasCastle) {
            mGraph.slots[static_cast<size_t>(at)].hasCastle = true;
            mGraph.slots[static_cast<size_t>(at)].nationID = castle->getNationID();
        }
    }
    // Each node takes the nation of the first castle with its id; a node whose castle is gone keeps its own.
    for (size_t i = 0; i < count; ++i) {
        if (mGraph.live[i] != 0) {
            const Graph::Slot& slot = mGraph.slots[static_cast<size_t>(nodes[i]->getCastleID() - low)];
            mGraph.nationOf[i] = slot.hasCastle ? slot.nationID : nodes[i]->getNationID();
        }
    }
    if (!mGraph.sharedIDs) {
        buildNations();
    }
}

void CastlePathwayDatabase::buildNations() {
    // One walk of the nodes and one of the roads for all nations: with one node per id, a road is a step of
    // a nation exactly when the nodes at both ends are of it, as graphNation finds it for one nation. Each
    // walk counts first, so that every list is allocated once.
    const std::vector<CastlePathwayNode*>& nodes = mNodes.records();
    const size_t count = nodes.size();
    std::vector<int32_t> partOf(count, -1);
    std::vector<int32_t> sizes;
    size_t last = 0;
    for (size_t i = 0; i < count; ++i) {
        if (mGraph.live[i] == 0) {
            continue;
        }
        const int32_t nationID = mGraph.nationOf[i];
        if (last >= mGraph.nations.size() || mGraph.nations[last].nationID != nationID) {
            last = 0;
            while (last < mGraph.nations.size() && mGraph.nations[last].nationID != nationID) {
                ++last;
            }
            if (last == mGraph.nations.size()) {
                mGraph.nations.emplace_back().nationID = nationID;
                sizes.push_back(0);
            }
        }
        ++sizes[last];
        partOf[i] = static_cast<int32_t>(last);
    }
    for (size_t n = 0; n < mGraph.nations.size(); ++n) {
        Graph::Nation& part = mGraph.nations[n];
        part.cachedNode.assign(mGraph.slots.size(), -1);
        part.nodeCache.reserve(static_cast<size_t>(sizes[n]));
        part.positions.reserve(static_cast<size_t>(sizes[n]));
        sizes[n] = 0;
    }
    for (size_t i = 0; i < count; ++i) {
        if (partOf[i] < 0) {
            continue;
        }
        Graph::Nation& part = mGraph.nations[static_cast<size_t>(partOf[i])];
        part.nodeCache.push_back(nodes[i]);
        part.positions.push_back(static_cast<int32_t>(i));
        part.cachedNode[static_cast<size_t>(nodes[i]->getCastleID() - mGraph.low)] = static_cast<int32_t>(i);
    }
    // The part of each road, -1 for none.
    auto partOfRoad = [this, &partOf](const CastlePathway* pathway, int32_t* a, int32_t* b) {
        auto nodeOf = [this](int32_t castleID) {
            const int64_t at = static_cast<int64_t>(castleID) - mGraph.low;
            return at >= 0 && at < static_cast<int64_t>(mGraph.slots.size())
                       ? mGraph.slots[static_cast<size_t>(at)].firstNode
                       : -1;
        };
        if (pathway == nullptr || (*a = nodeOf(pathway->getCastleID())) < 0 ||
            (*b = nodeOf(pathway->getCastleID2())) < 0 ||
            partOf[static_cast<size_t>(*a)] != partOf[static_cast<size_t>(*b)]) {
            return -1;
        }
        return partOf[static_cast<size_t>(*a)];
    };
    int32_t a = -1;
    int32_t b = -1;
    for (const CastlePathway* pathway : mPathways.records()) {
        const int32_t part = partOfRoad(pathway, &a, &b);
        if (part >= 0) {
            ++sizes[static_cast<size_t>(part)];
        }
    }
    for (size_t n = 0; n < mGraph.nations.size(); ++n) {
        mGraph.nations[n].steps.reserve(static_cast<size_t>(sizes[n]));
    }
    for (const CastlePathway* pathway : mPathways.records()) {
        const int32_t part = partOfRoad(pathway, &a, &b);
        if (part >= 0) {
            mGraph.nations[static_cast<size_t>(part)].steps.push_back({a, b, pathway->getCost()});
        }
    }
}

CastlePathwayDatabase::Graph::Nation& CastlePathwayDatabase::graphNation(int32_t nationID) {
    for (size_t i = 0; i < mGraph.nations.size(); ++i) {
        if (mGraph.nations[i].nationID == nationID) {
            mGraph.lastNation = i;
            return mGraph.nations[i];
        }
    }
    mGraph.lastNation = mGraph.nations.size();
    Graph::Nation& part = mGraph.nations.emplace_back();
    part.nationID = nationID;
    part.cachedNode.assign(mGraph.slots.size(), -1);
    // Asked only while the graph holds: the lists are the ones it was built from.
    const std::vector<CastlePathwayNode*>& nodes = mNodes.records();
    part.nodeCache.reserve(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (mGraph.live[i] != 0 && mGraph.nationOf[i] == nationID) {
            part.nodeCache.push_back(nodes[i]);
            part.positions.push_back(static_cast<int32_t>(i));
            int32_t& first = part.cachedNode[static_cast<size_t>(nodes[i]->getCastleID() - mGraph.low)];
            if (first < 0) {
                first = static_cast<int32_t>(i);
            }
        }
    }
    auto cached = [this, &part](int32_t castleID) {
        const int64_t at = static_cast<int64_t>(castleID) - mGraph.low;
        return at >= 0 && at < static_cast<int64_t>(part.cachedNode.size())
                   ? part.cachedNode[static_cast<size_t>(at)]
                   : -1;
    };
    // The steps between nodes of the nation, each road once; a pass takes them all forwards in road order,
    // then all backwards.
    part.steps.reserve(mPathways.records().size());
    appendSteps(mPathways.records(), cached, &part.steps);
    return part;
}

bool CastlePathwayDatabase::searchOnGraph(const Castle::CastleDatabase* castles, int32_t startCastleID,
                                          Outcome* outcome) {
    const std::vector<CastlePathwayNode*>& nodes = mNodes.records();
    if (!mGraph.inputs.same(mPathways, &castles->getRecordList(), &mNodes)) {
        buildGraph(*castles);
    }
    // Elsewhere the search's own table spans the start too: it runs as it always did.
    if (!mGraph.table || startCastleID < mGraph.low || startCastleID > mGraph.high) {
        return false;
    }
    const Graph::Slot& startSlot = mGraph.slots[static_cast<size_t>(startCastleID - mGraph.low)];
    if (!startSlot.hasCastle) {
        *outcome = Outcome::NONE;
        return true;
    }
    const int32_t startIndex = startSlot.firstNode;
    if (startIndex < 0) {
        clearCastlePathwayMap();
        *outcome = Outcome::NONE;
        return true;
    }
    const Graph::Nation& part = graphNation(startSlot.nationID);
    const size_t count = nodes.size();
    // No way of a node was set since the last search here wrote them all, and the nodes and their nations are
    // those it wrote (the graph holds).
    const bool written =
        mGraph.nationsHeld && !mGraph.sharedIDs && CastlePathwayNode::wayChanges() == mGraph.waysWritten;
    if (written && startIndex == mGraph.lastStart) {
        // The same start again: the ways and the nodes hold its outcome already.
        mNodeCache = part.nodeCache;
        *outcome = Outcome::GRAPH;
        return true;
    }
    // mWays holds the default but where the last search reached: only those go back.
    for (int32_t at : mReached) {
        mWays[static_cast<size_t>(at)] = Way{};
    }
    mWays[static_cast<size_t>(startIndex)].source = startIndex;
    settleWays(mWays, part.steps, COST_LIMIT);
    // Every way stays inside the part: the steps join only its nodes, and the start is one of them.
    mNowReached.clear();
    for (int32_t at : part.positions) {
        if (mWays[static_cast<size_t>(at)].source >= 0) {
            mNowReached.push_back(at);
        }
    }

    if (written) {
        // Only the nodes of the last search's ways and of these ones change.
        for (int32_t at : mReached) {
            nodes[static_cast<size_t>(at)]->setSrc(nullptr);
            nodes[static_cast<size_t>(at)]->setTotalCost(0);
        }
        for (int32_t at : mNowReached) {
            const Way& way = mWays[static_cast<size_t>(at)];
            nodes[static_cast<size_t>(at)]->setSrc(nodes[static_cast<size_t>(way.source)]);
            nodes[static_cast<size_t>(at)]->setTotalCost(way.total);
        }
    } else {
        // After the first search on the graph the nodes hold its nations: a change of one since would have
        // moved the count of node nations and made the graph stale.
        bool renamed = false;
        const bool nationsHeld = mGraph.nationsHeld;
        for (size_t i = 0; i < count; ++i) {
            if (mGraph.live[i] == 0) {
                continue;
            }
            CastlePathwayNode* node = nodes[i];
            if (!nationsHeld && node->getNationID() != mGraph.nationOf[i]) {
                node->setNationID(mGraph.nationOf[i]);
                renamed = true;
            }
            const Way& way = mWays[i];
            node->setSrc(way.source >= 0 ? nodes[static_cast<size_t>(way.source)] : nullptr);
            node->setTotalCost(way.total);
        }
        mGraph.nationsHeld = true;
        if (renamed) {
            // The nodes now hold the nations the graph gave them, which a new build would read back
            // unchanged.
            Inputs::countNow(mGraph.inputs.counts);
        }
        if (mGraph.sharedIDs) {
            // A node listed twice holds the way of the position the search used, not the reset of the other.
            for (int32_t at : mNowReached) {
                const Way& way = mWays[static_cast<size_t>(at)];
                nodes[static_cast<size_t>(at)]->setSrc(nodes[static_cast<size_t>(way.source)]);
                nodes[static_cast<size_t>(at)]->setTotalCost(way.total);
            }
        }
    }
    mGraph.waysWritten = CastlePathwayNode::wayChanges();
    mGraph.lastStart = startIndex;
    mReached.swap(mNowReached);
    mNodeCache = part.nodeCache;
    *outcome = Outcome::GRAPH;
    return true;
}

void CastlePathwayDatabase::buildBorders(const Castle::CastleDatabase& castles) const {
    mBorderInputs.take(mPathways, &castles.getRecordList(), nullptr);
    mBorders.clear();
    // The first castle with each id stands for it.
    std::vector<Castle::Castle*> present;
    std::vector<int32_t> ids;
    present.reserve(castles.getRecords().size());
    ids.reserve(castles.getRecords().size());
    for (Castle::Castle* castle : castles.getRecords()) {
        if (castle != nullptr) {
            present.push_back(castle);
            ids.push_back(castle->getCastleID());
        }
    }
    const IdSlots byID(std::move(ids));
    auto borderOf = [this](int32_t nationID) -> std::vector<Castle::Castle*>& {
        for (NationBorder& border : mBorders) {
            if (border.nationID == nationID) {
                return border.castles;
            }
        }
        mBorders.push_back({nationID, {}});
        return mBorders.back().castles;
    };
    // One walk for every nation: a road between castles of two nations is a border road of both.
    for (const CastlePathway* road : mPathways.records()) {
        if (road == nullptr) {
            continue;
        }
        const int first = byID.find(road->getCastleID());
        const int second = byID.find(road->getCastleID2());
        if (first < 0 || second < 0) {
            continue;
        }
        Castle::Castle* a = present[static_cast<size_t>(first)];
        Castle::Castle* b = present[static_cast<size_t>(second)];
        const int32_t nationA = a->getNationID();
        const int32_t nationB = b->getNationID();
        if (nationA != nationB) {
            appendOnce(&borderOf(nationA), a);
            appendOnce(&borderOf(nationB), b);
        }
    }
}

const std::vector<Castle::Castle*>&
CastlePathwayDatabase::getBorderCastles(const Castle::CastleDatabase& castles, int32_t nationID) const {
    if (!mBorderInputs.same(mPathways, &castles.getRecordList(), nullptr)) {
        buildBorders(castles);
    }
    for (const NationBorder& border : mBorders) {
        if (border.nationID == nationID) {
            return border.castles;
        }
    }
    return kNoCastles;
}

void CastlePathwayDatabase::buildRoadEnds() const {
    mEndInputs.take(mPathways, nullptr, nullptr);
    // The far ends by castle id, each id's in road order: a table from the lowest id when the ids lie close,
    // else the ids sorted.
    std::vector<RoadEnd>& ends = mEnds.ends;
    ends.clear();
    for (const CastlePathway* road : mPathways.records()) {
        if (road == nullptr) {
            continue;
        }
        const int32_t a = road->getCastleID();
        const int32_t b = road->getCastleID2();
        ends.push_back({a, b});
        if (b != a) {
            ends.push_back({b, a});
        }
    }
    mEnds.firstByID.clear();
    mEnds.ids.clear();
    mEnds.far.clear();
    mEnds.far.reserve(ends.size());
    mEnds.firstNear.clear();
    mEnds.near.clear();
    if (ends.empty()) {
        mEnds.table = false;
        mEnds.low = 0;
        return;
    }
    int64_t low = ends.front().castleID;
    int64_t high = low;
    for (const RoadEnd& end : ends) {
        low = std::min<int64_t>(low, end.castleID);
        high = std::max<int64_t>(high, end.castleID);
    }
    mEnds.low = low;
    mEnds.table = high - low < static_cast<int64_t>(4 * ends.size() + 1024);
    if (mEnds.table) {
        // Counting sort: the start of each id's run, then the runs filled in road order.
        std::vector<int32_t>& first = mEnds.firstByID;
        first.assign(static_cast<size_t>(high - low + 2), 0);
        for (const RoadEnd& end : ends) {
            ++first[static_cast<size_t>(end.castleID - low + 1)];
        }
        for (size_t i = 1; i < first.size(); ++i) {
            first[i] += first[i - 1];
        }
        mEnds.far.resize(ends.size());
        std::vector<int32_t> next(first.begin(), first.end() - 1);
        for (const RoadEnd& end : ends) {
            mEnds.far[static_cast<size_t>(next[static_cast<size_t>(end.castleID - low)]++)] = end.farID;
        }
    } else {
        std::stable_sort(ends.begin(), ends.end(),
                         [](const RoadEnd& x, const RoadEnd& y) { return x.castleID < y.castleID; });
        for (size_t i = 0; i < ends.size(); ++i) {
            if (i == 0 || ends[i].castleID != ends[i - 1].castleID) {
                mEnds.ids.push_back(ends[i].castleID);
                mEnds.firstByID.push_back(static_cast<int32_t>(i));
            }
            mEnds.far.push_back(ends[i].farID);
        }
        mEnds.firstByID.push_back(static_cast<int32_t>(ends.size()));
    }
    // The neighbours of each run, in the same runs.
    const size_t runs = mEnds.firstByID.size() - 1;
    mEnds.firstNear.reserve(runs + 1);
    mEnds.near.reserve(mEnds.far.size());
    for (size_t run = 0; run < runs; ++run) {
        const int64_t id = mEnds.table ? low + static_cast<int64_t>(run) : mEnds.ids[run];
        const auto runStart = static_cast<std::ptrdiff_t>(mEnds.near.size());
        mEnds.firstNear.push_back(static_cast<int32_t>(runStart));
        for (int32_t at = mEnds.firstByID[run]; at < mEnds.firstByID[run + 1]; ++at) {
            const int32_t candidate = mEnds.far[static_cast<size_t>(at)];
            if (candidate != id && candidate != 0 &&
                std::find(mEnds.near.begin() + runStart, mEnds.near.end(), candidate) == mEnds.near.end()) {
                mEnds.near.push_back(candidate);
            }
        }
    }
    mEnds.firstNear.push_back(static_cast<int32_t>(mEnds.near.size()));
}

int64_t CastlePathwayDatabase::endRun(int32_t castleID) const {
    if (!mEndInputs.same(mPathways, nullptr, nullptr)) {
        buildRoadEnds();
    }
    if (mEnds.table) {
        const int64_t at = static_cast<int64_t>(castleID) - mEnds.low;
        return at >= 0 && at + 1 < static_cast<int64_t>(mEnds.firstByID.size()) ? at : -1;
    }
    const auto found = std::lower_bound(mEnds.ids.begin(), mEnds.ids.end(), castleID);
    return found != mEnds.ids.end() && *found == castleID ? found - mEnds.ids.begin() : -1;
}

CastlePathwayDatabase::RoadEnds CastlePathwayDatabase::getRoadEnds(int32_t castleID) const {
    const int64_t run = endRun(castleID);
    const int32_t* far = mEnds.far.data();
    if (run < 0) {
        return {far, far};
    }
    const auto at = static_cast<size_t>(run);
    return {far + mEnds.firstByID[at], far + mEnds.firstByID[at + 1]};
}

CastlePathwayDatabase::RoadEnds CastlePathwayDatabase::getNeighboringCastleIDs(int32_t castleID) const {
    const int64_t run = endRun(castleID);
    const int32_t* near = mEnds.near.data();
    if (run < 0) {
        return {near, near};
    }
    const auto at = static_cast<size_t>(run);
    return {near + mEnds.firstNear[at], near + mEnds.firstNear[at + 1]};
}

CastlePathwayNode* CastlePathwayDatabase::getNode(int32_t castleID) const {
    return mNodes.findByKey(castleID);
}

CastlePathwayNode* CastlePathwayDatabase::getNodeByCache(int32_t castleID) const {
    for (CastlePathwayNode* node : mNodeCache) {
        if (node->getCastleID() == castleID) {
            return node;
        }
    }
    return nullptr;
}

void CastlePathwayDatabase::clearCastlePathwayMap() {
    for (CastlePathwayNode* node : mNodes.records()) {
        if (node != nullptr) {
            node->setSrc(nullptr);
            node->setTotalCost(0);
        }
    }
}

void CastlePathwayDatabase::clearCache() {
    mNodeCache.clear();
}

bool CastlePathwayDatabase::isMove(int32_t /*castleID*/, int32_t /*castleID2*/) const {
    return false;
}

void CastlePathwayDatabase::clear() {
    // Through the lists themselves: a hand-out would make every road cache compare them in full.
    mNodeCache.clear();
    mNodes.clear();
    mPathways.clear();
}

void CastlePathwayDatabase::releaseResrouceAll(std::vector<CastlePathway*>* list) {
    mPathways.release(list);
}

void CastlePathwayDatabase::releaseResrouceAll(std::vector<CastlePathwayNode*>* list) {
    // The cache points into the nodes.
    mNodeCache.clear();
    mNodes.release(list);
}

void CastlePathwayDatabase::setResources(std::vector<CastlePathway*>* list) {
    mPathways.setResources(list);
}

void CastlePathwayDatabase::setResources(std::vector<CastlePathwayNode*>* list) {
    if (list != mNodes.container()) {
        mNodeCache.clear();
    }
    mNodes.setResources(list);
}

} // namespace Holvaren::Qel::CastlePathway
