#pragma once

#include <cstdint>

#include "model/CountedField.h"
#include "model/RecordKey.h"

namespace Holvaren::Qel::CastlePathway {

// One castle of the road graph with the scratch state of the last cost search. Final, so that the cost
// search reads and writes it without a call.
class CastlePathwayNode final {
public:
    CastlePathwayNode() = default;
    CastlePathwayNode(const CastlePathwayNode&) = default;
    CastlePathwayNode& operator=(const CastlePathwayNode&) = default;
    virtual ~CastlePathwayNode() { decltype(mNationID)::note(); }

    virtual int32_t getCastleID() const { return mCastleID.get(); }
    virtual void setCastleID(int32_t value) { mCastleID.set(value); }
    // The count of id changes of the class, which the id indexes of its lists watch.
    static const KeyChanges& idChanges() { return decltype(mCastleID)::changes(); }
    // The count of nation changes and of nodes destroyed, which the road caches watch.
    static const KeyChanges& nationChanges() { return decltype(mNationID)::changes(); }
    virtual int32_t getNationID() const { return mNationID.get(); }
    virtual void setNationID(int32_t value) { mNationID.set(value); }
    // The node the cheapest known way arrives from; null while the node has no way. The start of a search
    // points at itself, so a walk back along it stops where the source is the node.
    virtual CastlePathwayNode* getSrc() const { return mSrc.get(); }
    virtual void setSrc(CastlePathwayNode* value) { mSrc.set(value); }
    virtual CastlePathwayNode* getDst() const { return mDst; }
    virtual void setDst(CastlePathwayNode* value) { mDst = value; }
    virtual int32_t getTotalCost() const { return mTotalCost.get(); }
    virtual void setTotalCost(int32_t value) { mTotalCost.set(value); }
    // The count of changes of the source or total of any node, which the search on a kept graph watches to
    // know the nodes still hold what it last wrote. Both counts only grow, so an unchanged sum is both
    // unchanged.
    static uint64_t wayChanges() {
        return decltype(mSrc)::changes().count() + decltype(mTotalCost)::changes().count();
    }

private:
    RecordKey<CastlePathwayNode> mCastleID;
    CountedField<struct NodeNationTag> mNationID;
    CountedField<struct NodeWayTag, CastlePathwayNode*> mSrc;
    CastlePathwayNode* mDst = nullptr;
    CountedField<struct NodeWayTag> mTotalCost;
};

} // namespace Holvaren::Qel::CastlePathway
