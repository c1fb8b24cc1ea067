#pragma once

#include "ui/OfficerSlotPlate.h"

namespace Holvaren::Qel::Plate {

// A reserve slot of the war reserve dialog, bound to a node of the dialog's layout: under "Panel" the face,
// name, power, intellect and soldiers with their bars, equipment and post, and "ClearButton", which empties
// the slot. The selection mark is the name's colour. Touching the face opens the officer's sheet.
class WarChangeHumanPlate : public OfficerSlotPlate {
public:
    // human may be null (an empty slot). Null only when the widget's own initialisation fails.
    static WarChangeHumanPlate* create(stage::Node* node, Human::Human* human);

    virtual bool init(stage::Node* node, Human::Human* human);

    // Shows human (null empties the slot: face 0, "", "0" and empty bars); the mark stays as it is.
    void setInfo(Human::Human* human);
    // Yellow name when true, white when false; keeps the flag, which starts false.
    void setVisibleFrame(bool visible);
    bool isVisibleFrame() const { return mFrame; }
    void setVisibleClearButton(bool visible);
    using OfficerSlotPlate::getPanel;

    // 10,000 soldiers fill the soldier bar.
    static constexpr int kMaxSoldiers = 10000;

private:
    void clearSlot() override { setInfo(nullptr); }

    bool mFrame = false;
};

} // namespace Holvaren::Qel::Plate
