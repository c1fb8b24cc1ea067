#pragma once

#include "model/QelData.h"
#include "model/RecordKey.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Holvaren::Qel::Country {

// A province of the map; castles name the province they lie in.
class Country : public QelData {
public:
    Country() = default;

    virtual int32_t getCountryID() const { return mCountryID.get(); }
    virtual void setCountryID(int32_t value) { mCountryID.set(value); }
    // The count of id changes of the class, which the id indexes of its lists watch.
    static const KeyChanges& idChanges() { return decltype(mCountryID)::changes(); }
    virtual std::string getName() const { return mName; }
    virtual void setName(std::string value) { mName = std::move(value); }
    virtual uint8_t getSea() const { return mSea; }
    virtual void setSea(uint8_t value) { mSea = value; }
    virtual uint8_t getMine() const { return mMine; }
    virtual void setMine(uint8_t value) { mMine = value; }
    virtual uint8_t getQualityOfSoldier() const { return mQualityOfSoldier; }
    virtual void setQualityOfSoldier(uint8_t value) { mQualityOfSoldier = value; }

private:
    RecordKey<Country> mCountryID;
    std::string mName;
    uint8_t mSea = 0;
    uint8_t mMine = 0;
    uint8_t mQualityOfSoldier = 0;
};

} // namespace Holvaren::Qel::Country
