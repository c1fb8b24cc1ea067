#pragma once

#include "ui/DialogBase.h"

namespace stage {
class Node;
}

namespace Holvaren::Qel {
namespace Human {
class Human;
}
namespace Icon {
class FaceIcon;
class ItemIcon;
} // namespace Icon
} // namespace Holvaren::Qel

namespace Holvaren::Qel::Dialog {

// The sheet of one officer. Blind, the pay and the eight numbers show "?" with full bars. On the player's own
// sheet the item area opens the item inventory.
class HumanDetailDialog : public DialogBase {
public:
    static HumanDetailDialog* create(stage::Node* node, Human::Human* human);
    virtual bool init(stage::Node* node, Human::Human* human);

    // Keeps the officer and, when he is not null, refills every field. Does not show the dialog.
    void setInfo(Human::Human* human, bool blind);
    Human::Human* getHuman() const { return mHuman; }

private:
    void onItemTouched();

    Human::Human* mHuman = nullptr;
    Icon::FaceIcon* mFaceIcon = nullptr;
    Icon::ItemIcon* mItemIcon1 = nullptr;
    Icon::ItemIcon* mItemIcon2 = nullptr;
};

} // namespace Holvaren::Qel::Dialog
