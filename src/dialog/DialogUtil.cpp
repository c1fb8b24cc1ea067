/*
 * Builds and marks the officer rows of a dialog's list and answers what the player may see of an
 * officer. It keeps no state: the caller owns the row vector, which rebuildRows fills and markRow
 * later walks.
 */
#include "dialog/DialogUtil.h"

#include "model/PlayerAttribute.h"
#include "model/human/Human.h"
#include "stage/scene/Node.h"
#include "stage/widgets/Control.h"
#include "stage/widgets/ListBox.h"
#include "ui/ListViewMiniPlate.h"
#include "ui/SceneBase.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Dialog {

void DialogUtil::rebuildRows(stage::Node* listView, stage::RetainVector<Plate::ListViewMiniPlate>* rows,
                             const std::vector<Human::Human*>* humans,
                             std::function<void(Human::Human*)> touched) {
    // The old rows are detached before the vector is cleared, as afterwards nothing here could
    // reach them.
    for (Plate::ListViewMiniPlate* row : *rows) {
        row->detach();
    }
    rows->clear();
    auto* list = dynamic_cast<stage::ListBox*>(listView);
    if (list != nullptr) {
        list->clearItems();
        list->setScrollBarEnabled(false);
    }
    if (humans == nullptr) {
        return;
    }
    for (Human::Human* human : *humans) {
        Plate::ListViewMiniPlate* row = Plate::ListViewMiniPlate::create(human);
        if (row == nullptr) {
            // An officer whose row cannot be made is skipped, so the rows may be fewer than the
            // officers and an index into one does not fit the other.
            continue;
        }
        row->setTouchHumanCallback(touched);
        if (list != nullptr) {
            list->pushItem(row);
        }
        rows->pushBack(row);
    }
}

void DialogUtil::markRow(stage::RetainVector<Plate::ListViewMiniPlate>* rows, const Human::Human* human) {
    for (Plate::ListViewMiniPlate* row : *rows) {
        // Compares officer pointers, so an officer found in no row clears all marks, and one
        // listed twice is marked twice.
        row->setSelected(row->getHuman() == human);
    }
}

bool DialogUtil::isBlindToPlayer(const Human::Human* human) {
    if (human == nullptr) {
        return false;
    }
    Scene::SceneBase* screen = Util::Utility::runningSceneBase();
    PlayerAttribute* attr = screen != nullptr ? screen->getPlayerAttr() : nullptr;
    const Human::Human* player = attr != nullptr ? attr->getSelfHuman() : nullptr;
    // Without a screen, player attributes or a player's officer, any officer given counts as
    // hidden.
    return player == nullptr || player->isHumanBlind(human);
}

void DialogUtil::setEnabled(stage::Node* control, bool enabled) {
    // The cast yields null for a null node as well as for one that is no control, and both are
    // left alone.
    if (auto* button = dynamic_cast<stage::Control*>(control)) {
        button->setEnabled(enabled);
    }
}

} // namespace Holvaren::Qel::Dialog
