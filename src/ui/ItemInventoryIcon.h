#pragma once

#include <string>

#include "ui/Object.h"

namespace Holvaren::Qel {
namespace Item {
class Item;
}

namespace Icon {

class ItemIcon;

// An inventory cell: "Panel" holds the item picture "ItemIcon", "Text", the selection frame "Selected" and
// the equipped mark "Equiped".
class ItemInventoryIcon : public Object {
public:
    // The int is not used. Null when the widget's own initialisation fails; otherwise autoreleased.
    static ItemInventoryIcon* create(stage::Node* node, int unused);

    virtual bool init(stage::Node* node, int unused);
    // The kept item, null for an empty cell.
    virtual Item::Item* getItem() { return mItem; }
    // Keeps item; the picture stays as it is.
    virtual void setItem(Item::Item* item) { mItem = item; }

    // Looks itemID up in the running screen's items and shows its picture: an unknown id, or no registry,
    // keeps no item and shows picture 0.
    void setItem(int itemID);
    void setString(const std::string& text);
    void setVisibleFrame(bool visible);
    // Whether "Selected" is visible now (the cell keeps no flag of its own).
    bool isVisibleFrame() const;
    void setEquiped(bool equiped);
    bool isEquiped() const { return mEquiped; }

private:
    stage::Node* mNode = nullptr;
    ItemIcon* mIcon = nullptr;
    Item::Item* mItem = nullptr;
    bool mEquiped = false;
};

} // namespace Icon
} // namespace Holvaren::Qel
