#pragma once

#include <string>

#include "ui/Object.h"

namespace stage {
class Panel;
}

namespace Holvaren::Qel {
namespace Human {
class Human;
}
namespace Icon {
class FaceIcon;
}

namespace Plate {

// What the officer plates of the exchange, vassal, reserve and war dialogs share: the slot's node, its face
// (touching it opens the officer's sheet) and the officer shown.
class OfficerSlotPlate : public Object {
public:
    Human::Human* getHuman() const { return mHuman; }
    // The plate and its slot together; setInfo never changes visibility.
    void setVisible(bool visible) override;

protected:
    // "Panel", where the dialogs that need it wire their slot selection.
    stage::Panel* getPanel();
    // Binds node and builds the face at facePath below it, wired to the sheet of the officer shown then.
    bool initSlot(stage::Node* node, const std::string& facePath);
    // Wires "Panel/ClearButton": a filled slot is emptied through clearSlot.
    void wireClearButton();
    virtual void clearSlot() {}
    // Shows human's face (face 0 for null).
    void showFace(const Human::Human* human);
    static void setSlotText(stage::Node* parent, const char* name, const std::string& value);
    static void setSlotNumber(stage::Node* parent, const char* name, int value);

    stage::Node* mNode = nullptr;
    Icon::FaceIcon* mFaceIcon = nullptr;
    Human::Human* mHuman = nullptr;
};

} // namespace Plate
} // namespace Holvaren::Qel
