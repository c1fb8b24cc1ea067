/*
 * Shows one officer's face by binding a scene node and choosing a picture under its first child;
 * init draws the starting face through setFace.
 */
#include "ui/FaceIcon.h"

#include "stage/scene/Node.h"
#include "ui/PictureSelection.h"

namespace Holvaren::Qel::Icon {

FaceIcon* FaceIcon::create(stage::Node* node, int face) {
    auto* icon = new FaceIcon();
    if (icon->init(node, face)) {
        icon->autorelease();
        return icon;
    }
    delete icon;
    return nullptr;
}

bool FaceIcon::init(stage::Node* node, int face) {
    if (!Object::init()) {
        return false;
    }
    mNode = node;
    setFace(face);
    return true;
}

void FaceIcon::setFace(int face) {
    // The panel is looked up on each call, and a null mNode becomes a null panel.
    stage::Node* panel = mNode != nullptr ? mNode->childAt(0) : nullptr;
    PictureSelection::showCounted(panel, face, 0, {"FaceFrame"});
}

} // namespace Holvaren::Qel::Icon
