#pragma once

#include "ui/DialogBase.h"

namespace Holvaren::Qel::Human {
class Human;
}

namespace Holvaren::Qel::Dialog {

// The sheet of one officer on the main screen. For now it binds its root and keeps what it was given to
// show; the sheet's widgets come with the dialog's own layout.
class HumanDetailDialog : public DialogBase {
public:
    // Null when the root is null or the widget's own initialisation fails; otherwise autoreleased. human
    // may be null.
    static HumanDetailDialog* create(stage::Node* node, Human::Human* human);

    virtual bool init(stage::Node* node, Human::Human* human);
    // Keeps the officer (null allowed) and whether his details are hidden from the player. Does not show
    // the dialog.
    void setInfo(Human::Human* human, bool blind);

    // What a touch on an officer's face does: on the running main screen, the sheet shows human as the
    // player's officer may see him, and opens. Nothing without a main screen, its sheet or a player's
    // officer, or for a null human.
    static void showOnRunningScreen(Human::Human* human);

    Human::Human* getHuman() const { return mHuman; }
    bool isBlind() const { return mBlind; }

private:
    Human::Human* mHuman = nullptr;
    bool mBlind = false;
};

} // namespace Holvaren::Qel::Dialog
