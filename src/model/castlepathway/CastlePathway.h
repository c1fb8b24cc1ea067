#pragma once

#include "model/QelData.h"
#include "model/RecordKey.h"

#include <cstdint>

namespace Holvaren::Qel::CastlePathway {

// A road between two castles; it has no direction. Final, so that the cost search reads it without a call.
class CastlePathway final : public QelData {
public:
    CastlePathway() = default;

    virtual int32_t getPathwayID() const { return mPathwayID.get(); }
    virtual void setPathwayID(int32_t value) { mPathwayID.set(value); }
    // The count of id changes of the class, which the id indexes of its lists watch.
    static const KeyChanges& idChanges() { return decltype(mPathwayID)::changes(); }
    virtual int32_t getCost() const { return mCost; }
    virtual void setCost(int32_t value) { mCost = value; }
    virtual int32_t getCastleID() const { return mCastleID; }
    virtual void setCastleID(int32_t value) { mCastleID = value; }
    virtual int32_t getCastleID2() const { return mCastleID2; }
    virtual void setCastleID2(int32_t value) { mCastleID2 = value; }

private:
    RecordKey<CastlePathway> mPathwayID;
    int32_t mCost = 0;
    int32_t mCastleID = 0;
    int32_t mCastleID2 = 0;
};

} // namespace Holvaren::Qel::CastlePathway
