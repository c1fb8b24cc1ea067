/*
 * Keeps the items in a RecordList, to which nearly every method hands its work, and makes custom
 * items. A custom item starts as a copy of a listed one, gets its own id and new bonuses, and only
 * then joins the list.
 */
#include "model/item/ItemDatabase.h"

#include "util/Utility.h"

namespace Holvaren::Qel::Item {

ItemDatabase::ItemDatabase() = default;

ItemDatabase::~ItemDatabase() = default;

void ItemDatabase::add(Item* item) {
    mRecords.add(item);
}

int ItemDatabase::getCount() const {
    return mRecords.count();
}

Item* ItemDatabase::getItem(unsigned int index) const {
    return mRecords.at(index);
}

Item* ItemDatabase::getItemByID(int itemID) const {
    return mRecords.findByKey(itemID);
}

int ItemDatabase::getMaxItemID() const {
    return mRecords.maxKey([](const Item& item) { return item.getItemID(); });
}

std::vector<Item*>* ItemDatabase::getContainer() const {
    return mRecords.container();
}

const std::vector<Item*>& ItemDatabase::getRecords() const {
    return mRecords.records();
}

Item* ItemDatabase::createCustomItem(int baseItemID, int /*value*/) {
    const Item* base = getItemByID(baseItemID);
    if (base == nullptr) {
        return nullptr;
    }
    auto* item = new Item(*base);
    // Widened to 64 bits so that adding 1 to the largest int cannot overflow. With a largest id of
    // 40 the copy gets 41.
    item->setItemID(saturateInt32(static_cast<int64_t>(getMaxItemID()) + 1));
    item->setBaseItemID(baseItemID);

    // One kind of roll for all three bonuses; each bonus is drawn in full before the next.
    using Util::Utility;
    // Both branches set all six bonus fields, so nothing rolled for a custom base carries over.
    if (Utility::random(2) == 0) {
        item->setPlusAttack(Utility::random(10));
        item->setPlusDefense(Utility::random(10));
        item->setPlusRepair(Utility::random(10));
        item->setPlusAttackType(PLUS_SMALL);
        item->setPlusDefenseType(PLUS_SMALL);
        item->setPlusRepairType(PLUS_SMALL);
    } else {
        const auto largeRoll = [] {
            // Drawn in its own statement because the operands of + have no fixed order, and
            // swapped draws would give other results from the same random sequence.
            const int low = Utility::random(10);
            return low + Utility::random(91);
        };
        item->setPlusAttack(largeRoll());
        item->setPlusDefense(largeRoll());
        item->setPlusRepair(largeRoll());
        item->setPlusAttackType(PLUS_LARGE);
        item->setPlusDefenseType(PLUS_LARGE);
        item->setPlusRepairType(PLUS_LARGE);
    }
    add(item);
    return item;
}

void ItemDatabase::remove(Item* item) {
    mRecords.remove(item);
}

void ItemDatabase::remove(int itemID) {
    // With duplicate ids only the first match is taken out.
    mRecords.remove(getItemByID(itemID));
}

void ItemDatabase::setResources(std::vector<Item*>* list) {
    mRecords.setResources(list);
}

void ItemDatabase::releaseResrouceAll(std::vector<Item*>* list) {
    mRecords.release(list);
}

void ItemDatabase::clear() {
    mRecords.clear();
}

} // namespace Holvaren::Qel::Item
