#pragma once

#include "ui/SceneBase.h"

class CustomScene;

namespace stage {
class Node;
class Timeline;
} // namespace stage

namespace Holvaren::Qel::Scene {

// The opening story: its timeline plays once, the opening music starts after four seconds, and the first
// touch or the timeline's last frame leads to the title screen.
class StoryScene : public SceneBase {
public:
    static CustomScene* createScene();
    static StoryScene* create(stage::Node* root);

    bool init(stage::Node* node) override;

private:
    // Stops the music and switches to a new title screen; only the first trigger acts.
    void leave();

    stage::Timeline* mTimeline = nullptr;
    bool mLeft = false;
};

} // namespace Holvaren::Qel::Scene
