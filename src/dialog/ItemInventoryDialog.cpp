/*
 * Lets the player put carried items into two equipment slots and take them out again. refreshIcons
 * copies the slots from the officer and redraws the cells, a touch marks one cell by its frame,
 * and onSubmit changes the copied slots, reports them and refreshes. The refresh reads the officer
 * again, so a change lasts only if the callback has written it to him. The visible frame is the
 * only record of which cell is selected.
 */
#include "dialog/ItemInventoryDialog.h"

#include "model/DatabasePipe.h"
#include "model/human/Human.h"
#include "model/item/Item.h"
#include "model/item/ItemDatabase.h"
#include "shell/MainScene.h"
#include "stage/scene/Watch.h"
#include "ui/ItemInventoryIcon.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using Util::Utility;
using Util::WidgetUtility;

ItemInventoryDialog* ItemInventoryDialog::create(stage::Node* node) {
    auto* dialog = new ItemInventoryDialog();
    if (dialog->init(node)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

// Defined here because the header only declares ItemInventoryIcon, while destroying the cells held
// in mIcons needs the full type.
ItemInventoryDialog::~ItemInventoryDialog() = default;

bool ItemInventoryDialog::init(stage::Node* node) {
    if (!Object::init()) {
        return false;
    }
    if (!bindLayout(node, CSB_ITEM_INVENTORY)) {
        return false;
    }
    stage::Watch<ItemInventoryDialog> self(this);
    touch(
        WidgetUtility::find(mRoot, "Panel/SubmitButton"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (ItemInventoryDialog* dialog = self.get();
                dialog != nullptr && phase == stage::TouchPhase::Ended) {
                dialog->onSubmit();
            }
        },
        SEType::DECISION9);
    touch(
        WidgetUtility::find(mRoot, "Panel/CancelButton"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (ItemInventoryDialog* dialog = self.get();
                dialog != nullptr && phase == stage::TouchPhase::Ended) {
                // Cancelling takes nothing back: each submit has already been reported, and the
                // save stores the state as it stands. Away from the main screen the dialog just
                // closes.
                if (Scene::MainScene* main = Utility::runningMainScene()) {
                    main->save();
                }
                dialog->setVisible(false);
            }
        },
        SEType::CANCEL);

    stage::Node* back = WidgetUtility::find(mRoot, "Panel/Background/InventoryBack");
    // The layout sets the number of cells: twenty children mean the names "Inventory1" to
    // "Inventory20" are tried. Without the container there are none.
    const int count = back != nullptr ? back->childCount() : 0;
    for (int i = 1; i <= count; ++i) {
        stage::Node* node = back->child("Inventory" + std::to_string(i));
        Icon::ItemInventoryIcon* cell = Icon::ItemInventoryIcon::create(node, 0);
        // A cell that cannot be created is left out and later ones move up, since a cell's place
        // in mIcons is its inventory index. If "Inventory3" fails, "Inventory4" sits at index 2
        // and shows the third item.
        if (cell == nullptr) {
            continue;
        }
        cell->setItem(static_cast<Item::Item*>(nullptr));
        stage::Watch<Icon::ItemInventoryIcon> watchCell(cell);
        touch(
            WidgetUtility::find(node, "Panel"),
            [self, watchCell](stage::Node*, stage::TouchPhase phase) {
                ItemInventoryDialog* dialog = self.get();
                if (dialog != nullptr && watchCell.get() != nullptr && phase == stage::TouchPhase::Ended) {
                    dialog->onCellTouched(watchCell.get());
                }
            },
            SEType::CURSOR);
        attach(cell);
        mIcons.pushBack(cell);
    }
    return true;
}

void ItemInventoryDialog::initDialog(Human::Human* human) {
    mHuman = human;
    refreshIcons();
    // A callback set for an earlier officer must not receive this one's slots, so callers set
    // theirs after this call.
    mCallback = nullptr;
}

void ItemInventoryDialog::refreshIcons() {
    Scene::SceneBase* scene = Utility::runningSceneBase();
    if (mHuman == nullptr || scene == nullptr || scene->getPipe() == nullptr) {
        return;
    }
    mEquipItem1 = mHuman->getEquipItem1();
    mEquipItem2 = mHuman->getEquipItem2();
    const std::vector<int32_t> inventory = mHuman->getInventory();
    Item::ItemDatabase* items = scene->getPipe()->getItemDatabase();
    for (size_t k = 0; k < mIcons.size(); ++k) {
        Icon::ItemInventoryIcon* cell = mIcons.at(k);
        cell->setEquiped(false);
        cell->setVisibleFrame(false);
        // Cells beyond the inventory are emptied: with three items and ten cells, indexes 3 to 9
        // get null. Items beyond the last cell are not shown.
        Item::Item* item = k < inventory.size() ? items->getItemByID(inventory[k]) : nullptr;
        // An id without a record shows as an empty cell, which cannot be equipped.
        cell->setItem(item != nullptr ? item->getItemID() : 0);
        cell->setItem(item);
        cell->setString(item != nullptr ? item->getName() : std::string());
        // The match goes by item ID, not by cell. With the inventory 5, 5, 8 and item 5 in a slot,
        // the first two cells are both marked.
        if (item != nullptr && (item->getItemID() == mEquipItem1 || item->getItemID() == mEquipItem2)) {
            cell->setEquiped(true);
        }
    }
}

void ItemInventoryDialog::onCellTouched(Icon::ItemInventoryIcon* touched) {
    for (size_t k = 0; k < mIcons.size(); ++k) {
        mIcons.at(k)->setVisibleFrame(false);
    }
    touched->setVisibleFrame(true);
    // An empty cell can be selected too, but the description then keeps its previous text.
    if (Item::Item* item = touched->getItem()) {
        stage::Node* description = WidgetUtility::find(mRoot, "Panel/Background/DescriptionText");
        // The format is read from the node's user data and the result goes into its text, so the
        // template is still there for the next touch.
        WidgetUtility::setText(description,
                               Utility::format(WidgetUtility::getUserData(description), item->getName(),
                                               item->getAttack(), item->getDefense()));
    }
}

void ItemInventoryDialog::onSubmit() {
    Icon::ItemInventoryIcon* selected = nullptr;
    for (size_t k = 0; k < mIcons.size(); ++k) {
        if (mIcons.at(k)->isVisibleFrame()) {
            selected = mIcons.at(k);
            break;
        }
    }
    Item::Item* item = selected != nullptr ? selected->getItem() : nullptr;
    const bool equipped = item != nullptr && selected->isEquiped();
    // Both slots full: only taking an equipped item off can change anything.
    if (mEquipItem1 != 0 && mEquipItem2 != 0 && !equipped) {
        return;
    }
    if (equipped) {
        // With slots 5 and 8, submitting item 8 gives 5 and 0. If both slots hold the same ID, the
        // first is emptied.
        if (mEquipItem1 == item->getItemID()) {
            mEquipItem1 = 0;
        } else {
            mEquipItem2 = 0;
        }
    } else if (item != nullptr) {
        // The first free slot is taken: slots 0 and 8 with item 9 become 9 and 8.
        if (mEquipItem1 == 0) {
            mEquipItem1 = item->getItemID();
        } else if (mEquipItem2 == 0) {
            mEquipItem2 = item->getItemID();
        }
    }
    if (mCallback) {
        // Calling a copy keeps the function alive if it replaces or clears mCallback while
        // running, for example through initDialog.
        Callback callback = mCallback;
        callback(mEquipItem1, mEquipItem2);
    }
    // This also removes the frame, so the next submit needs a new touch before it can change a
    // slot.
    refreshIcons();
}

} // namespace Holvaren::Qel::Dialog
