#pragma once

#include <vector>

#include "model/Database.h"
#include "model/RecordList.h"
#include "model/item/Item.h"

namespace Holvaren::Qel::Item {

// Every item of the world: the listed ones in file order, then custom items as they are made. Owns them.
class ItemDatabase : public Database {
public:
    ItemDatabase();
    ~ItemDatabase() override;

    // The database owns the item from then on.
    void add(Item* item);
    int getCount() const;
    // Null at or beyond the count.
    Item* getItem(unsigned int index) const;
    // The first item with that id, null when none.
    Item* getItemByID(int itemID) const;
    // Largest id, 0 when empty.
    int getMaxItemID() const;
    std::vector<Item*>* getContainer() const;
    // The same list, for walks that change none of its entries: unlike getContainer, it keeps the id index
    // trusted.
    const std::vector<Item*>& getRecords() const;

    // A copy of the base item with the next free id and freshly rolled bonuses, added to the database; null
    // (and nothing added) when no item has the base id. The value is carried for the caller; the roll does
    // not use it.
    Item* createCustomItem(int baseItemID, int value);

    // Take the item out of the list without destroying it; it lives until clear, setResources or the
    // database's destruction.
    void remove(Item* item);
    void remove(int itemID);

    // Deletes the held items (also removed ones) and adopts the given heap list; given the list already
    // held, does nothing.
    void setResources(std::vector<Item*>* list);
    // Deletes every item of the list (and every removed item) and empties it.
    void releaseResrouceAll(std::vector<Item*>* list);
    void clear();

private:
    RecordList<Item> mRecords{[](const Item& item) { return item.getItemID(); }, &Item::idChanges()};
};

} // namespace Holvaren::Qel::Item
