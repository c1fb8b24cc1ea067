#pragma once

#include "ui/OfficerSlotPlate.h"

namespace Holvaren::Qel::Plate {

// An officer slot of the officer exchange dialog, bound to a node of the dialog's layout: "Face" and the
// texts directly under the node, and the mark "Frame". Touching the face opens the officer's sheet.
class ChangeHumanPlate : public OfficerSlotPlate {
public:
    // Null only when the widget's own initialisation fails; otherwise autoreleased.
    static ChangeHumanPlate* create(stage::Node* node);

    // Builds the face, wires it and empties the slot.
    virtual bool init(stage::Node* node);

    // Shows human (null empties the slot: face 0, "" and "0"). blind is kept; every value shows either way.
    void setInfo(Human::Human* human, bool blind);
    bool isBlind() const { return mBlind; }
    void setVisibleFrame(bool visible);

private:
    bool mBlind = true;
};

} // namespace Holvaren::Qel::Plate
