#pragma once

#include "model/CountedField.h"
#include "model/QelData.h"
#include "model/RecordKey.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Holvaren::Qel::Castle {

// What a town row holds. Stored in one byte; a file may carry any byte value, so code that maps a
// facility to something must check the range.
enum TownType : uint8_t {
    TOWN_NONE = 0,
    TOWN_COMMERCE = 1,
    TOWN_MARKET = 2,
    TOWN_MILITARY = 3,
    TOWN_OTHER = 4,
};

// Government policy of a castle, shown as one of three markers. Stored in one byte; any byte value may come
// from a file.
enum GovernmentType : uint8_t {
    GOVERNMENT_POLICY1 = 0,
    GOVERNMENT_POLICY2 = 1,
    GOVERNMENT_POLICY3 = 2,
};

class Castle : public QelData {
public:
    static constexpr int32_t MAX_MONEY = 999999;
    static constexpr int32_t MAX_TRADE_ITEM = 100;
    static constexpr int32_t MAX_DISSATISFACTION = 100;

    Castle() = default;
    Castle(const Castle&) = default;
    Castle& operator=(const Castle&) = default;
    ~Castle() override;

    virtual int32_t getCastleID() const { return mCastleID.get(); }
    virtual void setCastleID(int32_t value) { mCastleID.set(value); }
    // The count of id changes of the class, which the id indexes of its lists watch.
    static const KeyChanges& idChanges() { return decltype(mCastleID)::changes(); }
    // The count of nation changes and of castles destroyed, which the road caches over castles watch.
    static const KeyChanges& placeChanges() { return decltype(mNationID)::changes(); }
    virtual std::string getCastleName() const { return mCastleName; }
    virtual void setCastleName(std::string value) { mCastleName = std::move(value); }
    virtual int32_t getDurability() const { return mDurability; }
    virtual void setDurability(int32_t value) { mDurability = value; }
    virtual int32_t getMaxDurability() const { return mMaxDurability; }
    virtual void setMaxDurability(int32_t value) { mMaxDurability = value; }
    virtual uint8_t getLevel() const { return mLevel; }
    virtual void setLevel(uint8_t value) { mLevel = value; }
    virtual TownType getTown() const { return mTown; }
    virtual void setTown(TownType value) { mTown = value; }
    virtual int32_t getTown1Level() const { return mTown1Level; }
    virtual void setTown1Level(int32_t value) { mTown1Level = value; }
    virtual TownType getTown2() const { return mTown2; }
    virtual void setTown2(TownType value) { mTown2 = value; }
    virtual int32_t getTown2Level() const { return mTown2Level; }
    virtual void setTown2Level(int32_t value) { mTown2Level = value; }
    virtual uint8_t getDissatisfaction() const { return mDissatisfaction; }
    virtual void setDissatisfaction(uint8_t value) { mDissatisfaction = value; }
    virtual int32_t getPopulation() const { return mPopulation; }
    virtual void setPopulation(int32_t value) { mPopulation = value; }
    virtual int32_t getMoney() const { return mMoney; }
    virtual void setMoney(int32_t value) { mMoney = value; }
    virtual uint8_t getTaxRate() const { return mTaxRate; }
    virtual void setTaxRate(uint8_t value) { mTaxRate = value; }
    virtual uint8_t getTradeItemCount() const { return mTradeItemCount; }
    virtual void setTradeItemCount(uint8_t value) { mTradeItemCount = value; }
    virtual int32_t getCountryID() const { return mCountryID; }
    virtual void setCountryID(int32_t value) { mCountryID = value; }
    virtual int32_t getNationID() const { return mNationID.get(); }
    virtual void setNationID(int32_t value) { mNationID.set(value); }
    virtual int32_t getCastleMasterID() const { return mCastleMasterID; }
    virtual void setCastleMasterID(int32_t value) { mCastleMasterID = value; }
    virtual uint8_t getCastleGraphic() const { return mCastleGraphic; }
    virtual void setCastleGraphic(uint8_t value) { mCastleGraphic = value; }
    virtual GovernmentType getCommand1() const { return mCommand1; }
    virtual void setCommand1(GovernmentType value) { mCommand1 = value; }
    virtual uint8_t getCommand2() const { return mCommand2; }
    virtual void setCommand2(uint8_t value) { mCommand2 = value; }
    virtual uint8_t getCommand3() const { return mCommand3; }
    virtual void setCommand3(uint8_t value) { mCommand3 = value; }
    virtual int32_t getTradeRate() const { return mTradeRate; }
    virtual void setTradeRate(int32_t value) { mTradeRate = value; }

    // Clamped changes: money to 0..MAX_MONEY, durability to 0..maxDurability, trade goods and dissatisfaction
    // to 0..100.
    void addMoney(int32_t amount);
    void addDurability(int32_t amount);
    void addTradeItem(int32_t amount);
    void addDissatisfaction(int32_t amount);

    // 4, plus 4 per level of a commerce row (type 1) and 2 per level of a market row (type 2).
    int32_t getCommerce() const;

    // Price of building a facility of the given type.
    static int32_t getBuildCost(int32_t townType);

private:
    RecordKey<Castle> mCastleID;
    std::string mCastleName;
    int32_t mDurability = 0;
    int32_t mMaxDurability = 0;
    uint8_t mLevel = 0;
    TownType mTown = TOWN_COMMERCE;
    int32_t mTown1Level = 1;
    TownType mTown2 = TOWN_MARKET;
    int32_t mTown2Level = 1;
    uint8_t mDissatisfaction = 0;
    int32_t mPopulation = 0;
    int32_t mMoney = 0;
    uint8_t mTaxRate = 0;
    uint8_t mTradeItemCount = 0;
    int32_t mCountryID = 0;
    CountedField<struct CastlePlaceTag> mNationID;
    int32_t mCastleMasterID = 0;
    uint8_t mCastleGraphic = 0;
    GovernmentType mCommand1 = GOVERNMENT_POLICY3;
    uint8_t mCommand2 = 0;
    uint8_t mCommand3 = 0;
    int32_t mTradeRate = 1;
};

} // namespace Holvaren::Qel::Castle
