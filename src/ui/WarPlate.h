#pragma once

#include "ui/Object.h"

namespace stage {
class Panel;
class PushButton;
} // namespace stage

namespace Holvaren::Qel {
namespace Human {
class Human;
}
namespace Icon {
class FaceIcon;
}

namespace Plate {

// One officer of a side in the war status dialog, bound to a node of the dialog's layout: under "Panel"
// the face, name, attack and defence, soldiers with their bar, the skill and "AwayButton", usable on the
// player's own officer only. Touching the face opens the officer's sheet.
class WarPlate : public Object {
public:
    // Null only when the widget's own initialisation fails. The layout's texts stay until the first
    // setInfo.
    static WarPlate* create(stage::Node* node);

    virtual bool init(stage::Node* node);

    // Shows human (null empties the slot). The skill reads "---" when the registry knows no such skill or
    // there is no registry.
    void setInfo(Human::Human* human);
    Human::Human* getHuman() const { return mHuman; }
    // The plate and its slot together; setInfo never changes visibility.
    void setVisible(bool visible) override;
    stage::Panel* getPanel();
    stage::PushButton* getAwayButton();

    // 10,000 soldiers fill the soldier bar.
    static constexpr int kMaxSoldiers = 10000;

private:
    stage::Node* mNode = nullptr;
    Icon::FaceIcon* mFaceIcon = nullptr;
    Human::Human* mHuman = nullptr;
};

} // namespace Plate
} // namespace Holvaren::Qel
