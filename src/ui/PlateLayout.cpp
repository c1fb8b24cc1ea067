/*
 * Moves the "Panel" of a loaded layout file into a list row, optionally with a face icon on top.
 * takeFacePanel builds on takePanel and also sizes the row.
 */
#include "ui/PlateLayout.h"

#include "stage/scene/Node.h"
#include "stage/system/Log.h"
#include "ui/FaceIcon.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Plate {

stage::Node* PlateLayout::takePanel(stage::Node* plate, const std::string& path) {
    stage::Node* loaded = Util::WidgetUtility::loadUI(path);
    if (loaded == nullptr) {
        return nullptr;
    }
    stage::Node* panel = loaded->child("Panel");
    if (panel == nullptr) {
        stage::Log::debug("Plate: \"" + path + "\" has no \"Panel\"");
        return nullptr;
    }
    // The extra reference keeps the panel alive between leaving its old parent and joining the
    // plate; it is given back only once the plate holds the panel.
    panel->retain();
    panel->detach(false);
    plate->attach(panel);
    panel->release();
    return panel;
}

PlateLayout::FacePanel PlateLayout::takeFacePanel(stage::Node* plate, const std::string& path) {
    FacePanel taken;
    taken.panel = takePanel(plate, path);
    if (taken.panel == nullptr) {
        return taken;
    }
    taken.face = Icon::FaceIcon::create(taken.panel->child("Face"), 0);
    // The panel can be present while the icon is null, so callers test both.
    if (taken.face != nullptr) {
        plate->attach(taken.face);
    }
    plate->setContentSize(taken.panel->getContentSize());
    return taken;
}

} // namespace Holvaren::Qel::Plate
