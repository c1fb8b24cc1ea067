#pragma once

#include <cstdint>
#include <string>

#include "stage/scene/RetainVector.h"
#include "ui/SceneBase.h"

class CustomScene;

namespace stage {
class Node;
class Timeline;
} // namespace stage

namespace Holvaren::Qel::Plate {
class RankingPlate;
}

namespace Holvaren::Qel::Scene {

// The online ranking: posts the best finished life kept on the device when it is at least as good as what the
// service holds for the player, then shows the service's first 20 entries. Every failure of its own requests
// shows "Connect Error": Yes starts the screen afresh, No goes to the title.
class RankingScene : public SceneBase {
public:
    static CustomScene* createScene();
    static RankingScene* create(stage::Node* root);

    bool init(stage::Node* node) override;
    void onEntryFinished() override;

    void updateRankingScore();
    void getRanking();
    void errorMessageBox(std::string text);

    // The share address with the best life's text.
    std::string shareUrl() const;

private:
    void back();
    void share();

    stage::Timeline* mTimeline = nullptr;
    stage::RetainVector<Plate::RankingPlate> mPlates;
    int32_t mBestFace = 0;
    int32_t mBestScore = 0;
    std::string mBestName;
    int32_t mBestPower = 0;
    int32_t mBestDiplomacy = 0;
    int32_t mBestIntellect = 0;
    int32_t mBestEconomy = 0;
    int32_t mBestLuck = 0;
    int32_t mBestAge = 0;
    int32_t mServiceScore = 0;
};

} // namespace Holvaren::Qel::Scene
