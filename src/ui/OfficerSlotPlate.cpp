/*
 * Binds a plate to a slot node of a dialog's layout and keeps the face, the texts and the touches
 * of that slot working. initSlot has to run first, because it stores the node that the clear
 * button, the visibility and getPanel look things up from.
 */
#include "ui/OfficerSlotPlate.h"

#include "dialog/HumanDetailDialog.h"
#include "model/human/Human.h"
#include "stage/scene/Watch.h"
#include "stage/widgets/Panel.h"
#include "ui/FaceIcon.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Plate {

using Util::Utility;
using Util::WidgetUtility;

bool OfficerSlotPlate::initSlot(stage::Node* node, const std::string& facePath) {
    if (!Object::init()) {
        return false;
    }
    mNode = node;
    stage::Node* face = WidgetUtility::find(node, facePath);
    mFaceIcon = Icon::FaceIcon::create(face, 0);
    if (mFaceIcon != nullptr) {
        attach(mFaceIcon);
    }
    // The listener sits on a widget of the layout rather than on the plate, so it checks through
    // the watch that the plate still exists. The officer is read at the touch, so a later change
    // of mHuman needs no new wiring.
    stage::Watch<OfficerSlotPlate> self(this);
    touch(
        WidgetUtility::find(face, "Panel"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (phase == stage::TouchPhase::Ended && self.get() != nullptr) {
                Dialog::HumanDetailDialog::showOnRunningScreen(self->getHuman());
            }
        },
        SEType::CURSOR);
    return true;
}

void OfficerSlotPlate::wireClearButton() {
    stage::Watch<OfficerSlotPlate> self(this);
    touch(
        WidgetUtility::find(mNode, "Panel/ClearButton"),
        [self](stage::Node*, stage::TouchPhase phase) {
            // Touching the button of an empty slot still plays the cancel sound, which the wiring
            // adds outside this handler, but clearSlot is not called.
            if (phase == stage::TouchPhase::Ended && self.get() != nullptr && self->getHuman() != nullptr) {
                self->clearSlot();
            }
        },
        SEType::CANCEL);
}

void OfficerSlotPlate::showFace(const Human::Human* human) {
    if (mFaceIcon != nullptr) {
        mFaceIcon->setFace(human != nullptr ? human->getFace() : 0);
    }
}

void OfficerSlotPlate::setSlotText(stage::Node* parent, const char* name, const std::string& value) {
    WidgetUtility::setText(WidgetUtility::find(parent, name), value);
}

void OfficerSlotPlate::setSlotNumber(stage::Node* parent, const char* name, int value) {
    setSlotText(parent, name, Utility::format("%d", value));
}

void OfficerSlotPlate::setVisible(bool visible) {
    Object::setVisible(visible);
    // The node is bound and not attached here, so it is switched separately.
    WidgetUtility::setVisible(mNode, visible);
}

stage::Panel* OfficerSlotPlate::getPanel() {
    return WidgetUtility::findAs<stage::Panel>(mNode, "Panel");
}

} // namespace Holvaren::Qel::Plate
