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
    virtual CastlePathwayNode* getSrc() const { return mSrc; }
    virtual void setSrc(CastlePathwayNode* value) { mSrc = value; }
    virtual CastlePathwayNode* getDst() const { return mDst; }
    virtual void setDst(CastlePathwayNode* value) { mDst = value; }
    virtual int32_t getTotalCost() const { return mTotalCost; }
    virtual void setTotalCost(int32_t value) { mTotalCost = value; }

private:
    RecordKey<CastlePathwayNode> mCastleID;
    CountedField<struct NodeNationTag> mNationID;
    CastlePathwayNode* mSrc = nullptr;
    CastlePathwayNode* mDst = nullptr;
    int32_t mTotalCost = 0;
};

} // namespace Holvaren::Qel::CastlePathway
