#pragma once

#include <cstdint>

#include "model/Achievement.h"
#include "ui/SceneBase.h"

namespace Holvaren::Qel::Dialog {
class HumanDetailDialog;
}

namespace Holvaren::Qel::Scene {

// What the main screen's next frame does: stay, go to the title screen, go to the ending screen.
enum NextScene : int32_t {
    NEXT_SCENE_NONE = 0,
    NEXT_SCENE_TITLE = 1,
    NEXT_SCENE_ENDING = 2,
};

// The screen on which the game is played. It owns the player's attributes and is handed the registry; the
// model, the simulation and the dialogs reach its services through the running screen.
class MainScene : public SceneBase {
public:
    static MainScene* create(stage::Node* root);

    // The screen base's set-up, then a fresh PlayerAttribute without a registry as a child.
    bool init(stage::Node* root) override;

    virtual NextScene getNextScene() { return mNextScene; }
    virtual void setNextScene(NextScene next) { mNextScene = next; }

    // Stores the registry and hands it to the player's attributes; the caller adds it as a child.
    void setDatabasePipe(DatabasePipe* pipe);
    // Replaces the player's attributes (the old ones leave the tree); the caller adds the new ones as a
    // child.
    void setPlayerAttribute(PlayerAttribute* attributes);
    void setPlayerHumanID(int humanID);

    // Marks the achievement obtained and leaves one achievement notice, for it. Callers grant only after
    // Achievement::isFlag reported it not yet obtained; the notification list is not redrawn here.
    void gettedAchievement(Achievement::Type type);

    // Writes the automatic save file with a writer of the screen's own; a failure goes unnoticed (the
    // previous save then stays as it was).
    void save();

    // The officer sheet; null until the screen's build has made it.
    Dialog::HumanDetailDialog* getHumanDetailDialog() { return mHumanDetailDialog; }

protected:
    Dialog::HumanDetailDialog* mHumanDetailDialog = nullptr;

private:
    NextScene mNextScene = NEXT_SCENE_NONE;
};

} // namespace Holvaren::Qel::Scene
