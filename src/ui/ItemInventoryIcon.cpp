/*
 * Drives one inventory cell: its item picture, text, selection frame and equipped mark. init
 * builds the inner ItemIcon, and setItem by id looks the item up and passes its picture number on.
 * The other setters here write to children found by path under the bound node. Selection is read
 * back from the scene, while the equipped state is kept in mEquiped.
 */
#include "ui/ItemInventoryIcon.h"

#include "model/DatabasePipe.h"
#include "model/item/Item.h"
#include "model/item/ItemDatabase.h"
#include "ui/ItemIcon.h"
#include "ui/SceneBase.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Icon {

using Util::WidgetUtility;

ItemInventoryIcon* ItemInventoryIcon::create(stage::Node* node, int unused) {
    auto* icon = new ItemInventoryIcon();
    if (icon->init(node, unused)) {
        icon->autorelease();
        return icon;
    }
    delete icon;
    return nullptr;
}

bool ItemInventoryIcon::init(stage::Node* node, int) {
    if (!Object::init()) {
        return false;
    }
    mNode = node;
    mIcon = ItemIcon::create(WidgetUtility::find(node, "Panel/ItemIcon"), 0);
    if (mIcon != nullptr) {
        attach(mIcon);
    }
    return true;
}

void ItemInventoryIcon::setItem(int itemID) {
    Scene::SceneBase* screen = Util::Utility::runningSceneBase();
    DatabasePipe* pipe = screen != nullptr ? screen->getPipe() : nullptr;
    // An item id is not a picture number: the id finds the item, whose getGraphic gives the
    // number. A failed lookup clears the item kept before, and mItem is replaced even when there
    // is no icon.
    mItem = pipe != nullptr ? pipe->getItemDatabase()->getItemByID(itemID) : nullptr;
    if (mIcon != nullptr) {
        mIcon->setItem(mItem != nullptr ? mItem->getGraphic() : 0);
    }
}

void ItemInventoryIcon::setString(const std::string& text) {
    WidgetUtility::setText(WidgetUtility::find(mNode, "Panel/Text"), text);
}

void ItemInventoryIcon::setVisibleFrame(bool visible) {
    WidgetUtility::setVisible(WidgetUtility::find(mNode, "Panel/Selected"), visible);
}

bool ItemInventoryIcon::isVisibleFrame() const {
    const stage::Node* frame = WidgetUtility::find(mNode, "Panel/Selected");
    // A cell without the frame node counts as not selected.
    return frame != nullptr && frame->isVisible();
}

void ItemInventoryIcon::setEquiped(bool equiped) {
    mEquiped = equiped;
    WidgetUtility::setVisible(WidgetUtility::find(mNode, "Panel/Equiped"), equiped);
}

} // namespace Holvaren::Qel::Icon
