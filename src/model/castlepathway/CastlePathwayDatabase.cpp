#include "model/castlepathway/CastlePathwayDatabase.h"

#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"

#include <algorithm>
#include <unordered_set>

namespace Holvaren::Qel::CastlePathway {

namespace {

struct Step {
    CastlePathwayNode* from;
    CastlePathwayNode* to;
    int32_t cost;
};

} // namespace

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

void CastlePathwayDatabase::generatePathway() {
    setResources(new std::vector<CastlePathwayNode*>());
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
    for (const CastlePathway* pathway : mPathways.records()) {
        if (pathway == nullptr) {
            continue;
        }
        const int32_t a = cached(pathway->getCastleID());
        if (a < 0) {
            continue;
        }
        const int32_t b = cached(pathway->getCastleID2());
        if (b < 0) {
            continue;
        }
        mSteps.push_back({a, b, pathway->getCost()});
    }

    // The start is the first node with its id and is in the cache; any source marks a node as reached.
    mScratch[static_cast<size_t>(startIndex)].source = startIndex;
    // Non-negative costs settle within as many passes as there are nodes; the bound keeps a damaged graph
    // with a negative cycle from running forever. A pass that changes nothing leaves the next one nothing.
    auto relax = [this](int32_t fromIndex, int32_t toIndex, int32_t cost) {
        const NodeScratch& from = mScratch[static_cast<size_t>(fromIndex)];
        if (from.source < 0) {
            return false;
        }
        const int64_t total = static_cast<int64_t>(from.total) + cost;
        if (total > COST_LIMIT) {
            return false;
        }
        NodeScratch& to = mScratch[static_cast<size_t>(toIndex)];
        if (to.source >= 0 && total >= to.total) {
            return false;
        }
        to.source = fromIndex;
        to.total = static_cast<int32_t>(total);
        return true;
    };
    for (size_t pass = 0; pass < count; ++pass) {
        bool changed = false;
        for (const IndexStep& step : mSteps) {
            changed |= relax(step.from, step.to, step.cost);
        }
        for (const IndexStep& step : mSteps) {
            changed |= relax(step.to, step.from, step.cost);
        }
        if (!changed) {
            break;
        }
    }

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
    // Room for a castle's usual count of roads, so that a fresh list grows once instead of at every doubling.
    constexpr size_t kUsualRoads = 8;
    if (list->capacity() - list->size() < kUsualRoads) {
        list->reserve(list->size() + kUsualRoads);
    }
    for (const CastlePathway* pathway : mPathways.records()) {
        if (pathway == nullptr) {
            continue;
        }
        int32_t candidate = 0;
        if (pathway->getCastleID() == castleID && pathway->getCastleID2() != castleID) {
            candidate = pathway->getCastleID2();
        } else if (pathway->getCastleID2() == castleID && pathway->getCastleID() != castleID) {
            candidate = pathway->getCastleID();
        }
        if (candidate != 0 && std::find(list->begin(), list->end(), candidate) == list->end()) {
            list->push_back(candidate);
        }
    }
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
    releaseResrouceAll(mNodes.container());
    releaseResrouceAll(mPathways.container());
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
