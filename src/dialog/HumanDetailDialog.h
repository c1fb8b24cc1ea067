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
    // Null when the root is null or the widget's own initialisation fails; otherwise autoreleased. human
    // may be null.
    static HumanDetailDialog* create(stage::Node* node, Human::Human* human);
    virtual bool init(stage::Node* node, Human::Human* human);

    // Keeps the officer (null allowed) and whether his details are hidden from the player; a non-null one
    // refills every field. Does not show the dialog.
    void setInfo(Human::Human* human, bool blind);

    // What a touch on an officer's face does: on the running main screen, the sheet shows human as the
    // player's officer may see him, and opens. Nothing without a main screen, its sheet or a player's
    // officer, or for a null human.
    static void showOnRunningScreen(Human::Human* human);

    Human::Human* getHuman() const { return mHuman; }
    bool isBlind() const { return mBlind; }

private:
    void onItemTouched();

    Human::Human* mHuman = nullptr;
    Icon::FaceIcon* mFaceIcon = nullptr;
    Icon::ItemIcon* mItemIcon1 = nullptr;
    Icon::ItemIcon* mItemIcon2 = nullptr;
    bool mBlind = false;
};

} // namespace Holvaren::Qel::Dialog
