#pragma once

#include "ui/OfficerSlotPlate.h"

namespace Holvaren::Qel::Plate {

// A vassal slot of the vassal selection dialog, bound to a node of the dialog's layout: under "Panel" the
// face, the name and four status values, the mark "Frame" and "ClearButton", which empties the slot.
// Touching the face opens the officer's sheet.
class MultiChangeHumanPlate : public OfficerSlotPlate {
public:
    // human may be null (an empty slot). Null only when the widget's own initialisation fails.
    static MultiChangeHumanPlate* create(stage::Node* node, Human::Human* human);

    virtual bool init(stage::Node* node, Human::Human* human);

    // Shows human (null empties the slot: face 0, "" and "0"); the mark stays as it is.
    void setInfo(Human::Human* human);
    // Shows or hides "Panel/Frame" and keeps the flag, which starts false whatever the layout shows.
    void setVisibleFrame(bool visible);
    bool isVisibleFrame() const { return mFrame; }
    void setVisibleClearButton(bool visible);
    using OfficerSlotPlate::getPanel;

private:
    void clearSlot() override { setInfo(nullptr); }

    bool mFrame = false;
};

} // namespace Holvaren::Qel::Plate
