#include "ui/PlateLayout.h"

#include "stage/scene/Node.h"
#include "stage/system/Log.h"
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
    panel->retain();
    panel->detach(false);
    plate->attach(panel);
    panel->release();
    return panel;
}

} // namespace Holvaren::Qel::Plate
