#pragma once

#include "model/QelData.h"
#include "model/RecordKey.h"

#include <cstdint>

namespace Holvaren::Qel::Diplomacy {

// State of a relation. Stored in a signed byte; a file may carry any byte value.
enum DiplomacyState : int8_t {
    DIPLOMACY_STATE_NONE = -1,
    DIPLOMACY_STATE_NORMAL = 0,
    DIPLOMACY_STATE_ALIANCE = 1,
};

// The relation of an ordered pair of nations.
class Diplomacy : public QelData {
public:
    static constexpr int8_t DEFAULT_VALUE = 50;

    Diplomacy() = default;

    virtual int32_t getDiplomacyID() const { return mDiplomacyID.get(); }
    virtual void setDiplomacyID(int32_t value) { mDiplomacyID.set(value); }
    // The count of id changes of the class, which the id indexes of its lists watch.
    static const KeyChanges& idChanges() { return decltype(mDiplomacyID)::changes(); }
    virtual int32_t getNationID() const { return mNationID; }
    virtual void setNationID(int32_t value) { mNationID = value; }
    virtual int32_t getNationID2() const { return mNationID2; }
    virtual void setNationID2(int32_t value) { mNationID2 = value; }
    virtual int8_t getValue() const { return mValue; }
    virtual void setValue(int8_t value) { mValue = value; }
    // Months an alliance still binds.
    virtual int8_t getLimit() const { return mLimit; }
    virtual void setLimit(int8_t value) { mLimit = value; }
    virtual DiplomacyState getDiplomacyState() const { return mDiplomacyState; }
    virtual void setDiplomacyState(DiplomacyState value) { mDiplomacyState = value; }

private:
    RecordKey<Diplomacy> mDiplomacyID;
    int32_t mNationID = 0;
    int32_t mNationID2 = 0;
    int8_t mValue = DEFAULT_VALUE;
    int8_t mLimit = 0;
    DiplomacyState mDiplomacyState = DIPLOMACY_STATE_NONE;
};

} // namespace Holvaren::Qel::Diplomacy
