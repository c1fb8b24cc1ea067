#include "model/castlepathway/CastlePathwayDatabase.h"

#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"

#include <algorithm>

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
    return mPathways.find([pathwayID](const CastlePathway& p) { return p.getPathwayID() == pathwayID; });
}

std::vector<CastlePathway*>* CastlePathwayDatabase::getContainer() const {
    return mPathways.container();
}

std::vector<CastlePathwayNode*>* CastlePathwayDatabase::getNodeContainer() const {
    return mNodes.container();
}

void CastlePathwayDatabase::generatePathway() {
    setResources(new std::vector<CastlePathwayNode*>());
    auto addNode = [this](int32_t castleID) {
        if (getNode(castleID) == nullptr) {
            auto* node = new CastlePathwayNode();
            node->setCastleID(castleID);
            mNodes.add(node);
        }
    };
    for (const CastlePathway* pathway : *mPathways.container()) {
        if (pathway != nullptr) {
            addNode(pathway->getCastleID());
            addNode(pathway->getCastleID2());
        }
    }
}

int32_t CastlePathwayDatabase::generateCost(const Castle::CastleDatabase* castles, int32_t startCastleID,
                                            int32_t targetCastleID) {
    if (castles == nullptr) {
        return 0;
    }
    const Castle::Castle* start = castles->getCastleByID(startCastleID);
    if (start == nullptr) {
        return 0;
    }
    const int32_t nationID = start->getNationID();

    clearCastlePathwayMap();
    CastlePathwayNode* startNode = getNode(startCastleID);
    if (startNode == nullptr) {
        return 0;
    }
    // Any non-null source marks a node as reached.
    startNode->setSrc(startNode);
    startNode->setTotalCost(0);

    for (CastlePathwayNode* node : *mNodes.container()) {
        if (node == nullptr) {
            continue;
        }
        if (const Castle::Castle* castle = castles->getCastleByID(node->getCastleID())) {
            node->setNationID(castle->getNationID());
        }
    }
    mNodeCache.clear();
    for (CastlePathwayNode* node : *mNodes.container()) {
        if (node != nullptr && node->getNationID() == nationID) {
            mNodeCache.push_back(node);
        }
    }

    // Every road forwards in road order, then every road backwards; resolved once, not per pass.
    std::vector<Step> steps;
    steps.reserve(2 * mPathways.container()->size());
    for (int direction = 0; direction < 2; ++direction) {
        for (const CastlePathway* pathway : *mPathways.container()) {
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

    // Non-negative costs settle within as many passes as there are nodes; the bound keeps a damaged graph
    // with a negative cycle from running forever.
    const size_t maxPasses = mNodes.container()->size();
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

    const CastlePathwayNode* target = getNodeByCache(targetCastleID);
    return target != nullptr ? target->getTotalCost() : 0;
}

void CastlePathwayDatabase::createNeighboringCastleIDList(std::vector<int32_t>* list,
                                                          int32_t castleID) const {
    if (list == nullptr) {
        return;
    }
    for (const CastlePathway* pathway : *mPathways.container()) {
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
    return mNodes.find([castleID](const CastlePathwayNode& n) { return n.getCastleID() == castleID; });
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
    for (CastlePathwayNode* node : *mNodes.container()) {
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
