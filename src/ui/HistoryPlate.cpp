/*
 * Builds one history row from a layout and fills it with a finished life's details. init takes the
 * panel and its face from PlateLayout and accepts null for both; setInfo can then be called
 * repeatedly to show another life. setVisible and getPanel work on that same panel.
 */
#include "ui/HistoryPlate.h"

#include "stage/widgets/Panel.h"
#include "ui/FaceIcon.h"
#include "ui/PlateLayout.h"
#include "ui/SceneBase.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Plate {

using Util::Utility;
using Util::WidgetUtility;

HistoryPlate* HistoryPlate::create(stage::Node* node) {
    auto* plate = new HistoryPlate();
    if (plate->init(node)) {
        plate->autorelease();
        return plate;
    }
    delete plate;
    return nullptr;
}

bool HistoryPlate::init(stage::Node*) {
    if (!Object::init()) {
        return false;
    }
    const PlateLayout::FacePanel taken = PlateLayout::takeFacePanel(this, CSB_HISTORY_PLATE);
    mPanel = taken.panel;
    mFaceIcon = taken.face;
    return true;
}

void HistoryPlate::setInfo(int face, const std::string& name, int age, Human::HumanStatusRank rank) {
    if (mPanel == nullptr) {
        return;
    }
    Scene::SceneBase* screen = Utility::runningSceneBase();
    // Without a running screen the rank name is empty, and the rank pattern is still filled with
    // it.
    const std::string rankName = screen != nullptr ? screen->getHumanStatusRank(rank) : std::string();
    stage::Node* ageText = mPanel->child("AgeText");
    stage::Node* rankText = mPanel->child("StatusRankText");
    // The patterns come from user data, not from the visible text, so writing a label does not use
    // up its pattern and the next call can format it again.
    const std::string ageTemplate = WidgetUtility::getUserData(ageText);
    const std::string rankTemplate = WidgetUtility::getUserData(rankText);
    if (mFaceIcon != nullptr) {
        mFaceIcon->setFace(face);
    }
    WidgetUtility::setText(mPanel->child("NameText"), name);
    WidgetUtility::setText(ageText, Utility::format(ageTemplate, age));
    WidgetUtility::setText(rankText, Utility::format(rankTemplate, rankName));
}

void HistoryPlate::setVisible(bool visible) {
    Object::setVisible(visible);
    WidgetUtility::setVisible(mPanel, visible);
}

stage::Panel* HistoryPlate::getPanel() {
    return dynamic_cast<stage::Panel*>(mPanel);
}

} // namespace Holvaren::Qel::Plate
