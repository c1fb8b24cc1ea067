#pragma once

#include <string>

#include "ui/Object.h"

namespace Holvaren::Qel {
namespace Icon {
class FaceIcon;
}

namespace Plate {

// One row of the ranking list: a ranked player's face, name and score, from
// "res/Objects/RankingPlateLayer.csb".
class RankingPlate : public Object {
public:
    // The node is not used. Null only when the widget's own initialisation fails; a missing layout leaves
    // an empty plate of size 0.
    static RankingPlate* create(stage::Node* node);

    virtual bool init(stage::Node* node);

    // The score as "%d".
    void setInfo(int face, const std::string& name, int score);
    // The plate and its panel together.
    void setVisible(bool visible) override;

private:
    stage::Node* mPanel = nullptr;
    Icon::FaceIcon* mFaceIcon = nullptr;
};

} // namespace Plate
} // namespace Holvaren::Qel
