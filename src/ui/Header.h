#pragma once

#include "ui/Object.h"

namespace Holvaren::Qel {

namespace Human {
class Human;
}
namespace Scene {
class SceneBase;
}
namespace Icon {
class FaceIcon;
}

// The main screen's status bar: the player's officer with face, name, post or date, money, the five status
// values, life and soldiers as bars and numbers, and good and evil on a slider. Touching the face opens the
// officer's own sheet.
class Header : public Object {
public:
    // Null when the widget's own initialisation fails; otherwise autoreleased.
    static Header* create(stage::Node* node);

    // Builds the face on "Face" and wires "Face/Panel".
    virtual bool init(stage::Node* node);

    // The screen whose value sheet names the posts; also the source of the date while the running screen
    // has no player's game (the fade away from the main screen).
    void setScene(Scene::SceneBase* screen) { mScreen = screen; }
    void setStatus(Human::Human* human) { setBaseInfo(human); }
    // Fills every child from human; null changes nothing.
    void setBaseInfo(Human::Human* human);

    static constexpr int kMaxLife = 1000;
    static constexpr int kMaxSoldiers = 10000;

private:
    stage::Node* mNode = nullptr;
    Scene::SceneBase* mScreen = nullptr;
    Icon::FaceIcon* mFaceIcon = nullptr;
};

} // namespace Holvaren::Qel
