#pragma once

#include "ui/SceneBase.h"

class CustomScene;

namespace stage {
class Node;
class Timeline;
} // namespace stage

namespace Holvaren::Qel::Scene {

// Every achievement, with the names of those obtained; touching an obtained one shows its description.
class AchievementScene : public SceneBase {
public:
    static CustomScene* createScene();
    static AchievementScene* create(stage::Node* root);

    bool init(stage::Node* node) override;
    void onEntryFinished() override;

private:
    void back();

    stage::Timeline* mTimeline = nullptr;
};

} // namespace Holvaren::Qel::Scene
