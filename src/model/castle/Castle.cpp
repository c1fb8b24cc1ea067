/*
 * Applies bounded changes to a castle's stored values and derives its commerce and build prices.
 * The add functions hold money, trade goods and dissatisfaction within fixed limits and durability
 * within the castle's own maximum, whereas the plain setters store whatever they are given.
 */
#include "model/castle/Castle.h"

#include "model/RecordList.h"

namespace Holvaren::Qel::Castle {

namespace {

int64_t commerceOf(TownType type, int32_t level) {
    if (type == TOWN_COMMERCE) {
        return 4 * static_cast<int64_t>(level);
    }
    if (type == TOWN_MARKET) {
        return 2 * static_cast<int64_t>(level);
    }
    return 0;
}

} // namespace

Castle::~Castle() {
    // Counts the destruction as a place change, so caches watching placeChanges() notice that a
    // castle is gone.
    decltype(mNationID)::note();
}

void Castle::addMoney(int32_t amount) {
    mMoney = clampedSum(mMoney, amount, 0, MAX_MONEY);
}

void Castle::addDurability(int32_t amount) {
    // Below 0 first, then above the maximum: a negative maximum wins.
    int64_t value = static_cast<int64_t>(mDurability) + amount;
    if (value < 0) {
        value = 0;
    }
    if (value > mMaxDurability) {
        value = mMaxDurability;
    }
    mDurability = static_cast<int32_t>(value);
}

void Castle::addTradeItem(int32_t amount) {
    mTradeItemCount = static_cast<uint8_t>(clampedSum(mTradeItemCount, amount, 0, MAX_TRADE_ITEM));
}

void Castle::addDissatisfaction(int32_t amount) {
    mDissatisfaction = static_cast<uint8_t>(clampedSum(mDissatisfaction, amount, 0, MAX_DISSATISFACTION));
}

// The default rows, commerce and market at level 1, give 4 + 4 + 2 = 10.
int32_t Castle::getCommerce() const {
    // Levels from a damaged file must not overflow: saturate instead.
    const int64_t commerce = 4 + commerceOf(mTown, mTown1Level) + commerceOf(mTown2, mTown2Level);
    return saturateInt32(commerce);
}

int32_t Castle::getBuildCost(int32_t townType) {
    switch (townType) {
    case TOWN_NONE:
    case TOWN_COMMERCE:
        return 50;
    case TOWN_MARKET:
        return 100;
    // Unknown type values are priced here too.
    default:
        return 150;
    }
}

} // namespace Holvaren::Qel::Castle
