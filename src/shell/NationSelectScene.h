#pragma once

#include <string>

#include "model/human/HumanTypes.h"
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

// The second step of a new game: the world is loaded here and the player's officer picks a nation, or none.
class NationSelectScene : public SceneBase {
public:
    static CustomScene* createScene();
    static NationSelectScene* create(stage::Node* root);

    bool init(stage::Node* node) override;

    // 0 shows no lord; an id without a nation shows no lord as well.
    void setNationInfo(int nationID);
    void setFace(int face);
    void setNationName(std::string name);
    void setMasterName(std::string name);
    void setTotalSoldier(int soldiers, int officers);
    void setNationCount(int castles);
    void setHumanAverage(Human::HumanStatusRank rank);
    void setParams(int soldiers, int castles, int rank);
    // Places the officer copy in the world and hands it to the officer database; its new id.
    int commitPlayer();
    stage::Node* getBackPanel();
    void jumpToCastle(int castleID);

    int getSelectNation() const { return mSelectNation; }
    bool isLoaded() const { return mLoaded; }

private:
    void prev();
    void next();
    void selectCastle(int castleID);
    void back();
    void submit();
    stage::Node* statusPanel();

    stage::Timeline* mTimeline = nullptr;
    int mSelectNation = 0;
    Icon::FaceIcon* mFaceIcon = nullptr;
    bool mLoaded = false;
};

} // namespace Holvaren::Qel::Scene
