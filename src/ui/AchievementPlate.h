#pragma once

#include <string>

#include "ui/Object.h"

namespace stage {
class Panel;
}

namespace Holvaren::Qel::Plate {

// One row of the achievement list, from "res/Objects/AchivementLayer.csb"; its text is the layout's own
// (the achievement not obtained) until a name is given.
class AchievementPlate : public Object {
public:
    // The node is not used. Null only when the widget's own initialisation fails; a missing layout leaves
    // an empty plate of size 0.
    static AchievementPlate* create(stage::Node* node);

    virtual bool init(stage::Node* node);

    // Shows name; an empty name changes nothing.
    void setInfo(const std::string& name);
    // The plate and its panel together.
    void setVisible(bool visible) override;
    // The row's panel, null when there is none or it is no panel.
    stage::Panel* getPanel();

private:
    stage::Node* mPanel = nullptr;
};

} // namespace Holvaren::Qel::Plate
