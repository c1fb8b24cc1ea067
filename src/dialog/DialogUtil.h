#pragma once

#include <functional>
#include <vector>

#include "model/ModelForward.h"
#include "stage/scene/RetainVector.h"

namespace stage {
class Node;
}

namespace Holvaren::Qel::Plate {
class ListViewMiniPlate;
}

namespace Holvaren::Qel::Dialog {

// What the officer slot dialogs (change, vassal, reserve) share: their officer rows and the player's view.
class DialogUtil {
public:
    DialogUtil() = delete;

    // Empties the list view and the rows, switches the scroll bar off, then one row per officer of humans
    // (none for null), each handing its officer to touched.
    static void rebuildRows(stage::Node* listView, stage::RetainVector<Plate::ListViewMiniPlate>* rows,
                            const std::vector<Human::Human*>* humans,
                            std::function<void(Human::Human*)> touched);
    // Marks the rows of the officer and unmarks the others.
    static void markRow(stage::RetainVector<Plate::ListViewMiniPlate>* rows, const Human::Human* human);
    // Whether the player's officer may not see the officer's values; false for null.
    static bool isBlindToPlayer(const Human::Human* human);
    static void setEnabled(stage::Node* control, bool enabled);
};

} // namespace Holvaren::Qel::Dialog
