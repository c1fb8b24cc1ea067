#pragma once

#include "ui/OfficerSlotPlate.h"

namespace stage {
class PushButton;
}

namespace Holvaren::Qel::Plate {

// One officer of a side in the war status dialog, bound to a node of the dialog's layout: under "Panel"
// the face, name, attack and defence, soldiers with their bar, the skill and "AwayButton", usable on the
// player's own officer only. Touching the face opens the officer's sheet.
class WarPlate : public OfficerSlotPlate {
public:
    // Null only when the widget's own initialisation fails. The layout's texts stay until the first
    // setInfo.
    static WarPlate* create(stage::Node* node);

    virtual bool init(stage::Node* node);

    // Shows human (null empties the slot). The skill reads "---" when the registry knows no such skill or
    // there is no registry.
    void setInfo(Human::Human* human);
    using OfficerSlotPlate::getPanel;
    stage::PushButton* getAwayButton();

    // 10,000 soldiers fill the soldier bar.
    static constexpr int kMaxSoldiers = 10000;
};

} // namespace Holvaren::Qel::Plate
