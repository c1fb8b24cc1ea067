#pragma once

#include <cstdint>

#include "history/History.h"
#include "ui/SceneBase.h"

class CustomScene;

namespace stage {
class Node;
class Timeline;
} // namespace stage

namespace Holvaren::Qel::Icon {
class FaceIcon;
}

namespace Holvaren::Qel::Scene {

// Closes a life: the play history's face, names, equipment, status and score over the ending's timeline and
// a page view that turns by itself; a share button; a touch or the timeline's end leads to the title.
class EndingScene : public SceneBase {
public:
    static constexpr int32_t kFramesPerPage = 400;

    static CustomScene* createScene();
    static EndingScene* create(stage::Node* root);

    bool init(stage::Node* node) override;
    void onFrame(float dt) override;

    // Shows the record and keeps its share values.
    void setInfo(const History::History* record);
    // The share address with this life's text.
    std::string shareUrl() const;

private:
    void backToTitle();
    void share();

    int32_t mPageCounter = 0;
    Icon::FaceIcon* mFaceIcon = nullptr;
    History::History mShare;
    stage::Timeline* mTimeline = nullptr;
    bool mLeft = false;
};

} // namespace Holvaren::Qel::Scene
