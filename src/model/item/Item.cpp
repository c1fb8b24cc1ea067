/*
 * Assigns one item to another through the virtual getters and setters, so overrides in a derived
 * class take part. The id is copied as well, so afterwards both items answer to the same key.
 */
#include "model/item/Item.h"

namespace Holvaren::Qel::Item {

Item& Item::operator=(const Item& other) {
    // Self-assignment returns before a setter runs, so the id is not set again.
    if (this == &other) {
        return *this;
    }
    setItemID(other.getItemID());
    setName(other.getName());
    setMixedID(other.getMixedID());
    setNeedCount(other.getNeedCount());
    setMaxCount(other.getMaxCount());
    setRareRate(other.getRareRate());
    setPrice(other.getPrice());
    setSellPrice(other.getSellPrice());
    setAttack(other.getAttack());
    setDefense(other.getDefense());
    setRepair(other.getRepair());
    setPlusAttack(other.getPlusAttack());
    setPlusAttackType(other.getPlusAttackType());
    setPlusDefense(other.getPlusDefense());
    setPlusDefenseType(other.getPlusDefenseType());
    setPlusRepair(other.getPlusRepair());
    setPlusRepairType(other.getPlusRepairType());
    setGraphic(other.getGraphic());
    setBaseItemID(other.getBaseItemID());
    return *this;
}

} // namespace Holvaren::Qel::Item
