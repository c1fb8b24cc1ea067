#pragma once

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

// The first step of a new game: a name, a face and 25 points dealt over five status ranks.
class CharacterMakeScene : public SceneBase {
public:
    static constexpr int STATUS_POINT_BUDGET = 25;

    static CustomScene* createScene();
    static CharacterMakeScene* create(stage::Node* root);

    bool init(stage::Node* node) override;
    // Takes over an officer made earlier: its face and the ranks its values give.
    void setHumanInstance(Human::Human* human) override;

    void setupStatusWidget(Human::HumanParamType type, stage::Node* text, stage::Node* panel);
    void updateRestPoint();
    void updateStatusPoint();
    void createRandomStatus();
    void createFace();
    void setFace(int face);

    int getRestPoint() const { return mRestPoint; }
    // The rank of one status; 0 for a type that is none of the five.
    int getRank(Human::HumanParamType type) const;

private:
    int* rankOf(Human::HumanParamType type);
    void back();
    void submit();
    stage::Node* statusPanel();

    stage::Timeline* mTimeline = nullptr;
    Icon::FaceIcon* mFaceIcon = nullptr;
    int mRestPoint = 0;
    int mPowerRank = 0;
    int mIntellectRank = 0;
    int mDiplomacyRank = 0;
    int mEconomyRank = 0;
    int mLuckRank = 0;
};

} // namespace Holvaren::Qel::Scene
