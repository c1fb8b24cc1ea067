/*
 * Builds a list row for either an officer or a castle and reports touches on it. The two init
 * overloads load the same layout, keep their record and build the matching icon, then hand the
 * name to initCommon, which binds the node, wires the touch and sets the size. A finished touch
 * goes through onTouch to the callback for the record's kind. The callbacks are set after create
 * and may be left empty.
 */
#include "ui/ListViewMiniPlate.h"

#include "model/castle/Castle.h"
#include "model/human/Human.h"
#include "stage/scene/Watch.h"
#include "stage/widgets/Panel.h"
#include "ui/CastleIcon.h"
#include "ui/FaceIcon.h"
#include "ui/PlateLayout.h"
#include "util/ResourceConstants.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Plate {

using Util::WidgetUtility;

// The argument's type picks the kind of row, so a null record has to be passed as a typed pointer;
// a bare nullptr fits both overloads.
ListViewMiniPlate* ListViewMiniPlate::create(Human::Human* human) {
    auto* plate = new ListViewMiniPlate();
    if (plate->init(human)) {
        plate->autorelease();
        return plate;
    }
    delete plate;
    return nullptr;
}

ListViewMiniPlate* ListViewMiniPlate::create(Castle::Castle* castle) {
    auto* plate = new ListViewMiniPlate();
    if (plate->init(castle)) {
        plate->autorelease();
        return plate;
    }
    delete plate;
    return nullptr;
}

bool ListViewMiniPlate::init(Human::Human* human) {
    if (!Object::init()) {
        return false;
    }
    stage::Node* panel = PlateLayout::takePanel(this, CSB_MINI_HUMAN_PLATE);
    mHuman = human;
    if (panel != nullptr) {
        stage::Node* face = panel->child("Face");
        mFaceIcon = Icon::FaceIcon::create(face, human != nullptr ? human->getFace() : 0);
        // The layout serves both kinds of row, so each init turns its own picture node on.
        WidgetUtility::setVisible(face, true);
        if (mFaceIcon != nullptr) {
            attach(mFaceIcon);
        }
    }
    // Called even without a panel: initCommon then stores a null node and returns.
    initCommon(panel, human != nullptr ? human->getFirstName() : std::string());
    return true;
}

bool ListViewMiniPlate::init(Castle::Castle* castle) {
    if (!Object::init()) {
        return false;
    }
    stage::Node* panel = PlateLayout::takePanel(this, CSB_MINI_HUMAN_PLATE);
    mCastle = castle;
    if (panel != nullptr) {
        stage::Node* picture = panel->child("Castle");
        mCastleIcon = Icon::CastleIcon::create(picture, castle != nullptr ? castle->getCastleGraphic() : 0);
        WidgetUtility::setVisible(picture, true);
        if (mCastleIcon != nullptr) {
            attach(mCastleIcon);
        }
    }
    initCommon(panel, castle != nullptr ? castle->getCastleName() : std::string());
    return true;
}

void ListViewMiniPlate::initCommon(stage::Node* node, const std::string& name) {
    mNode = node;
    if (node == nullptr) {
        return;
    }
    WidgetUtility::setText(WidgetUtility::find(node, "Panel/NameText"), name);
    // The handler holds a Watch instead of this and tests it on each touch, so a touch arriving
    // after the row is gone does nothing.
    stage::Watch<ListViewMiniPlate> self(this);
    touch(
        WidgetUtility::findAs<stage::Panel>(node, "Panel"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (ListViewMiniPlate* plate = self.get()) {
                plate->onTouch(phase);
            }
        },
        SEType::CURSOR);
    setContentSize(node->getContentSize());
}

void ListViewMiniPlate::onTouch(stage::TouchPhase phase) {
    if (phase != stage::TouchPhase::Ended) {
        return;
    }
    // The officer is tested first. A row built on a null record has neither pointer and calls
    // nothing.
    if (mHuman != nullptr) {
        if (mTouchHumanCallback) {
            mTouchHumanCallback(mHuman);
        }
    } else if (mCastle != nullptr && mTouchCastleCallback) {
        mTouchCastleCallback(mCastle);
    }
}

void ListViewMiniPlate::setSelected(bool selected) {
    mSelected = selected;
    WidgetUtility::setVisible(WidgetUtility::find(mNode, "Panel/Frame"), selected);
}

} // namespace Holvaren::Qel::Plate
