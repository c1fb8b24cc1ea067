#pragma once

#include "ui/Object.h"

namespace Holvaren::Qel {
namespace Human {
class Human;
}
namespace Icon {
class FaceIcon;
}

namespace Plate {

// An officer slot of the officer exchange dialog, bound to a node of the dialog's layout: "Face" and the
// texts directly under the node, and the mark "Frame". Touching the face opens the officer's sheet.
class ChangeHumanPlate : public Object {
public:
    // Null only when the widget's own initialisation fails; otherwise autoreleased.
    static ChangeHumanPlate* create(stage::Node* node);

    // Builds the face, wires it and empties the slot.
    virtual bool init(stage::Node* node);

    // Shows human (null empties the slot: face 0, "" and "0"). blind is kept; every value shows either way.
    void setInfo(Human::Human* human, bool blind);
    Human::Human* getHuman() const { return mHuman; }
    bool isBlind() const { return mBlind; }
    // The plate and its slot together; setInfo never changes visibility.
    void setVisible(bool visible) override;
    void setVisibleFrame(bool visible);

private:
    stage::Node* mNode = nullptr;
    Icon::FaceIcon* mFaceIcon = nullptr;
    Human::Human* mHuman = nullptr;
    bool mBlind = true;
};

} // namespace Plate
} // namespace Holvaren::Qel
