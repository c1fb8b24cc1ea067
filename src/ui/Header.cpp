/*
 * Fills the player's status bar from a Human record and opens the officer's sheet when the face is
 * touched. init binds the node and builds the face once; setBaseInfo then finds the labels, bars
 * and slider by name on each call and writes the record's current values into them. A changed
 * record therefore shows after the next call, not by itself. setScene has to come before
 * setBaseInfo if the post name or the fallback date is to come from the bar's own screen.
 */
#include "ui/Header.h"

#include "dialog/HumanDetailDialog.h"
#include "model/PlayerAttribute.h"
#include "model/human/Human.h"
#include "stage/widgets/PercentSlider.h"
#include "stage/widgets/ProgressBar.h"
#include "stage/widgets/TextLabel.h"
#include "ui/FaceIcon.h"
#include "ui/SceneBase.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel {

using Util::Utility;
using Util::WidgetUtility;

Header* Header::create(stage::Node* node) {
    auto* header = new Header();
    if (header->init(node)) {
        header->autorelease();
        return header;
    }
    delete header;
    return nullptr;
}

bool Header::init(stage::Node* node) {
    if (!Object::init()) {
        return false;
    }
    mNode = node;
    // The face starts at number 0 and changes when setBaseInfo passes the officer's own.
    mFaceIcon = Icon::FaceIcon::create(WidgetUtility::find(node, "Face"), 0);
    if (mFaceIcon != nullptr) {
        // create returns an autoreleased icon and mFaceIcon is a plain pointer, so the icon is
        // attached to the header for the later setFace calls.
        attach(mFaceIcon);
    }
    // The handler captures nothing: it fetches the running screen and its player at the moment of
    // the touch, so it needs no pointer to this header.
    touch(
        WidgetUtility::find(node, "Face/Panel"),
        [](stage::Node*, stage::TouchPhase phase) {
            if (phase != stage::TouchPhase::Ended) {
                return;
            }
            Scene::SceneBase* screen = Utility::runningSceneBase();
            PlayerAttribute* attributes = screen != nullptr ? screen->getPlayerAttr() : nullptr;
            Dialog::HumanDetailDialog::showOnRunningScreen(attributes != nullptr ? attributes->getSelfHuman()
                                                                                 : nullptr);
        },
        SEType::CURSOR);
    return true;
}

void Header::setBaseInfo(Human::Human* human) {
    if (human == nullptr) {
        return;
    }
    // The date comes from the running game; during the fade away from the main screen the running screen
    // holds none, and the bar's own screen still does.
    Scene::SceneBase* running = Utility::runningSceneBase();
    Scene::SceneBase* dated = running != nullptr && running->getPlayerAttr() != nullptr ? running : nullptr;
    if (dated == nullptr && mScreen != nullptr && mScreen->getPlayerAttr() != nullptr) {
        dated = mScreen;
    }
    // Post names prefer the bar's own screen, the reverse of the date's order above, and need no
    // player's game there.
    Scene::SceneBase* named = mScreen != nullptr ? mScreen : running;

    if (auto* name = WidgetUtility::findAs<stage::TextLabel>(mNode, "PlayerName")) {
        name->setText(human->getName());
        // Either state turns the name magenta; any other state sets it back to white, so a
        // recovered officer loses the colour.
        const bool unhealthy =
            human->getState() == Human::STATE_UNHEALTHY || human->getState() == Human::STATE_SICK;
        name->setTextColor(unhealthy ? stage::Rgb{255, 0, 255} : stage::Rgb{255, 255, 255});
    }
    WidgetUtility::setText(WidgetUtility::find(mNode, "MoneyText"), Utility::format("%d", human->getMoney()));

    stage::Node* post = WidgetUtility::find(mNode, "HumanPostText");
    // Master id 0 shows the post name for NONE; any other id shows the date. When the screen
    // needed for either is missing, the label keeps its earlier text.
    if (human->getMasterID() == 0) {
        if (named != nullptr) {
            WidgetUtility::setText(post, named->getHumanPostName(Human::NONE));
        }
    } else if (dated != nullptr) {
        const std::string templ =
            WidgetUtility::getUserData(WidgetUtility::find(dated->getValues(), "AgeTemplate"));
        // dated was chosen only with a non-null player, so the pointer is used without another
        // test.
        PlayerAttribute* attributes = dated->getPlayerAttr();
        WidgetUtility::setText(post, Utility::format(templ, attributes->getYear(), attributes->getMonth()));
    }

    WidgetUtility::setText(WidgetUtility::find(mNode, "PowerText"), Utility::format("%d", human->getPower()));
    WidgetUtility::setText(WidgetUtility::find(mNode, "DiplomacyText"),
                           Utility::format("%d", human->getDiplomacy()));
    WidgetUtility::setText(WidgetUtility::find(mNode, "IntellectText"),
                           Utility::format("%d", human->getIntellect()));
    WidgetUtility::setText(WidgetUtility::find(mNode, "EconomyText"),
                           Utility::format("%d", human->getEconomy()));
    WidgetUtility::setText(WidgetUtility::find(mNode, "LuckText"), Utility::format("%d", human->getLuck()));

    if (auto* bar = WidgetUtility::findAs<stage::ProgressBar>(mNode, "LifeBar")) {
        // 100.0 forces floating-point division: life 255 of 1000 gives 25.5, where whole numbers
        // would give 25.
        bar->setPercent(static_cast<float>(human->getLife() * 100.0 / kMaxLife));
    }
    if (auto* bar = WidgetUtility::findAs<stage::ProgressBar>(mNode, "SoldierBar")) {
        // 2500 soldiers of 10000 give 25.0; the value is not clamped here.
        bar->setPercent(static_cast<float>(human->getMilitaryPower() * 100.0 / kMaxSoldiers));
    }
    if (mFaceIcon != nullptr) {
        mFaceIcon->setFace(human->getFace());
    }
    if (auto* slider = WidgetUtility::findAs<stage::PercentSlider>(mNode, "Slider")) {
        // The factor and the divisor cancel out, so a value of 40 puts the slider at 40.
        slider->setPercent(static_cast<int>(human->getGoodAndEvil() * 100.0 / 100.0));
    }
    WidgetUtility::setText(WidgetUtility::find(mNode, "LifeText"),
                           Utility::format("%d/%d", human->getLife(), kMaxLife));
    WidgetUtility::setText(WidgetUtility::find(mNode, "SoldierText"),
                           Utility::format("%d/%d", human->getMilitaryPower(), kMaxSoldiers));
}

} // namespace Holvaren::Qel
