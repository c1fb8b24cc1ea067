#pragma once

#include "model/CountedField.h"
#include "model/QelData.h"
#include "model/RecordKey.h"

#include <cstdint>

namespace Holvaren::Qel::CastlePathway {

// A road between two castles; it has no direction. Final, so that the cost search reads it without a call.
class CastlePathway final : public QelData {
public:
    CastlePathway() = default;
    CastlePathway(const CastlePathway&) = default;
    CastlePathway& operator=(const CastlePathway&) = default;
    ~CastlePathway() override { decltype(mCost)::note(); }

    virtual int32_t getPathwayID() const { return mPathwayID.get(); }
    virtual void setPathwayID(int32_t value) { mPathwayID.set(value); }
    // The count of id changes of the class, which the id indexes of its lists watch.
    static const KeyChanges& idChanges() { return decltype(mPathwayID)::changes(); }
    // The count of changes of either end or the cost of any road, and of roads destroyed, which the road
    // caches watch.
    static const KeyChanges& roadChanges() { return decltype(mCost)::changes(); }
    virtual int32_t getCost() const { return mCost.get(); }
    virtual void setCost(int32_t value) { mCost.set(value); }
    virtual int32_t getCastleID() const { return mCastleID.get(); }
    virtual void setCastleID(int32_t value) { mCastleID.set(value); }
    virtual int32_t getCastleID2() const { return mCastleID2.get(); }
    virtual void setCastleID2(int32_t value) { mCastleID2.set(value); }

private:
    RecordKey<CastlePathway> mPathwayID;
    CountedField<struct RoadTag> mCost;
    CountedField<struct RoadTag> mCastleID;
    CountedField<struct RoadTag> mCastleID2;
};

} // namespace Holvaren::Qel::CastlePathway
