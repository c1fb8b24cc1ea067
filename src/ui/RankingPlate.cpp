/*
 * Builds a ranking row from a layout panel with a face icon and writes one player's data into it.
 * init fetches both parts through PlateLayout, which also sets the row's size, and setInfo can
 * then be called again with new data.
 */
#include "ui/RankingPlate.h"

#include "ui/FaceIcon.h"
#include "ui/PlateLayout.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Plate {

using Util::Utility;
using Util::WidgetUtility;

RankingPlate* RankingPlate::create(stage::Node* node) {
    auto* plate = new RankingPlate();
    if (plate->init(node)) {
        plate->autorelease();
        return plate;
    }
    // A plate that failed init is not in the autorelease pool yet, so it is deleted here.
    delete plate;
    return nullptr;
}

bool RankingPlate::init(stage::Node*) {
    if (!Object::init()) {
        return false;
    }
    const PlateLayout::FacePanel taken = PlateLayout::takeFacePanel(this, CSB_RANKING_PLATE);
    mPanel = taken.panel;
    mFaceIcon = taken.face;
    return true;
}

void RankingPlate::setInfo(int face, const std::string& name, int score) {
    if (mPanel == nullptr) {
        return;
    }
    // The icon can be missing although the panel exists; name and score are still written then.
    if (mFaceIcon != nullptr) {
        mFaceIcon->setFace(face);
    }
    WidgetUtility::setText(mPanel->child("NameText"), name);
    WidgetUtility::setText(mPanel->child("ScoreText"), Utility::format("%d", score));
}

void RankingPlate::setVisible(bool visible) {
    Object::setVisible(visible);
    WidgetUtility::setVisible(mPanel, visible);
}

} // namespace Holvaren::Qel::Plate
