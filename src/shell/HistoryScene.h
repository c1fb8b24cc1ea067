#pragma once

#include <vector>

#include "stage/scene/RetainVector.h"
#include "ui/SceneBase.h"

class CustomScene;

namespace stage {
class Node;
class Timeline;
} // namespace stage

namespace Holvaren::Qel::Plate {
class HistoryPlate;
}
namespace Holvaren::Qel::Dialog {
class HistoryDetailDialog;
}

namespace Holvaren::Qel::Scene {

// The finished lives, newest first; a row opens the life's detail.
class HistoryScene : public SceneBase {
public:
    static CustomScene* createScene();
    static HistoryScene* create(stage::Node* root);

    bool init(stage::Node* node) override;
    void onEntryFinished() override;

    Dialog::HistoryDetailDialog* getHistoryDetailDialog() { return mHistoryDetailDialog; }
    // The numbers of the play-history files present, from "HistoryID" down to 1.
    static std::vector<int> listHistoryNumbers(int newest);

private:
    void back();
    void openHistory(int number);

    stage::Timeline* mTimeline = nullptr;
    stage::RetainVector<Plate::HistoryPlate> mPlates;
    Dialog::HistoryDetailDialog* mHistoryDetailDialog = nullptr;
};

} // namespace Holvaren::Qel::Scene
