/*
 * Holds the data of one item: its id, prices, base values and three bonuses, each an amount paired
 * with a small or large kind. The accessors store and return values without checking or clamping
 * them, so limits are up to the caller. The id sits in a RecordKey, whose class-wide change count
 * lets id indexes notice that an item was renumbered.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "model/QelData.h"
#include "model/RecordKey.h"

namespace Holvaren::Qel::Item {

// Kind of a bonus roll: 0 small, 1 large. Stored in files as one byte, so any byte value may appear.
enum PlusValueType : int32_t {
    // The underlying type is fixed, so a byte other than 0 or 1 can be held as well; code that
    // branches on the kind must allow for that.
    PLUS_SMALL = 0,
    PLUS_LARGE = 1,
};

// A thing an officer can own and wear; officers refer to it by id.
class Item : public QelData {
public:
    Item() = default;
    // Copies the members directly instead of through the setters. The copy starts with the
    // source's id, so it needs a new one before it joins the same list.
    Item(const Item& other) = default;
    Item& operator=(const Item& other);
    ~Item() override = default;

    virtual int32_t getItemID() const { return mItemID.get(); }
    // Renumbering has to go through the key's set, since the id indexes rely on the change count.
    virtual void setItemID(int32_t value) { mItemID.set(value); }
    // The count of id changes of the class, which the id indexes of its lists watch.
    static const KeyChanges& idChanges() { return decltype(mItemID)::changes(); }
    virtual std::string getName() const { return mName; }
    virtual void setName(std::string value) { mName = std::move(value); }
    virtual int32_t getMixedID() const { return mMixedID; }
    virtual void setMixedID(int32_t value) { mMixedID = value; }
    virtual uint8_t getNeedCount() const { return mNeedCount; }
    // The parameter is one byte wide: an int of 300 passed here arrives as 44.
    virtual void setNeedCount(uint8_t value) { mNeedCount = value; }
    virtual uint8_t getMaxCount() const { return mMaxCount; }
    virtual void setMaxCount(uint8_t value) { mMaxCount = value; }
    virtual uint8_t getRareRate() const { return mRareRate; }
    virtual void setRareRate(uint8_t value) { mRareRate = value; }
    virtual int32_t getPrice() const { return mPrice; }
    virtual void setPrice(int32_t value) { mPrice = value; }
    virtual int32_t getSellPrice() const { return mSellPrice; }
    virtual void setSellPrice(int32_t value) { mSellPrice = value; }
    virtual int32_t getAttack() const { return mAttack; }
    virtual void setAttack(int32_t value) { mAttack = value; }
    virtual int32_t getDefense() const { return mDefense; }
    virtual void setDefense(int32_t value) { mDefense = value; }
    virtual int32_t getRepair() const { return mRepair; }
    virtual void setRepair(int32_t value) { mRepair = value; }
    virtual int32_t getPlusAttack() const { return mPlusAttack; }
    virtual void setPlusAttack(int32_t value) { mPlusAttack = value; }
    virtual PlusValueType getPlusAttackType() const { return mPlusAttackType; }
    // Amount and kind are set separately and neither setter adjusts the other, so change them
    // together.
    virtual void setPlusAttackType(PlusValueType value) { mPlusAttackType = value; }
    virtual int32_t getPlusDefense() const { return mPlusDefense; }
    virtual void setPlusDefense(int32_t value) { mPlusDefense = value; }
    virtual PlusValueType getPlusDefenseType() const { return mPlusDefenseType; }
    virtual void setPlusDefenseType(PlusValueType value) { mPlusDefenseType = value; }
    virtual int32_t getPlusRepair() const { return mPlusRepair; }
    virtual void setPlusRepair(int32_t value) { mPlusRepair = value; }
    virtual PlusValueType getPlusRepairType() const { return mPlusRepairType; }
    virtual void setPlusRepairType(PlusValueType value) { mPlusRepairType = value; }
    virtual uint8_t getGraphic() const { return mGraphic; }
    virtual void setGraphic(uint8_t value) { mGraphic = value; }
    virtual int32_t getBaseItemID() const { return mBaseItemID; }
    virtual void setBaseItemID(int32_t value) { mBaseItemID = value; }

private:
    RecordKey<Item> mItemID;
    std::string mName;
    int32_t mMixedID = 0;
    uint8_t mNeedCount = 0;
    uint8_t mMaxCount = 0;
    // Starts at 1, while the other numbers of a new item start at 0.
    uint8_t mRareRate = 1;
    int32_t mPrice = 0;
    int32_t mSellPrice = 0;
    int32_t mAttack = 0;
    int32_t mDefense = 0;
    int32_t mRepair = 0;
    int32_t mPlusAttack = 0;
    PlusValueType mPlusAttackType = PLUS_SMALL;
    int32_t mPlusDefense = 0;
    PlusValueType mPlusDefenseType = PLUS_SMALL;
    int32_t mPlusRepair = 0;
    PlusValueType mPlusRepairType = PLUS_SMALL;
    uint8_t mGraphic = 0;
    // For a custom item, the id of the item it was copied from, even if that one was custom too.
    int32_t mBaseItemID = 0;
};

} // namespace Holvaren::Qel::Item
