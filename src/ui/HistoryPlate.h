#pragma once

#include <string>

#include "model/human/HumanTypes.h"
#include "ui/Object.h"

namespace stage {
class Panel;
}

namespace Holvaren::Qel {
namespace Icon {
class FaceIcon;
}

namespace Plate {

// One row of the history list: a finished life's face, name, age and rank, from
// "res/Objects/HistoryPlateLayer.csb", whose "AgeText" and "StatusRankText" carry their templates as user
// data.
class HistoryPlate : public Object {
public:
    // The node is not used. Null only when the widget's own initialisation fails; a missing layout leaves
    // an empty plate of size 0.
    static HistoryPlate* create(stage::Node* node);

    virtual bool init(stage::Node* node);

    // Rebuilds every text from the templates; a rank the value sheet does not name reads "".
    void setInfo(int face, const std::string& name, int age, Human::HumanStatusRank rank);
    // The plate and its panel together.
    void setVisible(bool visible) override;
    // The row's panel, null when there is none or it is no panel.
    stage::Panel* getPanel();

private:
    stage::Node* mPanel = nullptr;
    Icon::FaceIcon* mFaceIcon = nullptr;
};

} // namespace Plate
} // namespace Holvaren::Qel
