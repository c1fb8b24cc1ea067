/*
 * Fills an officer's sheet from the running scene's model and lets the player change the items on
 * his own one. setInfo does all the filling: init calls it once, and showOnRunningScreen calls it
 * again on the main screen's sheet before opening it. mHuman remembers whose sheet it is, and
 * onItemTouched compares it with the player's officer before handing over to the item inventory.
 * The chosen items come back through a callback that writes to the officer, not to this dialog.
 */
#include "dialog/HumanDetailDialog.h"

#include "dialog/ItemInventoryDialog.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/human/Human.h"
#include "model/item/Item.h"
#include "model/item/ItemDatabase.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "model/skill/Skill.h"
#include "model/skill/SkillDatabase.h"
#include "shell/MainScene.h"
#include "stage/layout/Timeline.h"
#include "stage/scene/Watch.h"
#include "stage/widgets/ProgressBar.h"
#include "ui/FaceIcon.h"
#include "ui/ItemIcon.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using Util::Utility;
using Util::WidgetUtility;

namespace {

// Null as soon as the scene or its player attributes are missing, and also when the attributes
// hold no officer, so callers test one pointer only.
Human::Human* playerHuman() {
    Scene::SceneBase* scene = Utility::runningSceneBase();
    return scene != nullptr && scene->getPlayerAttr() != nullptr ? scene->getPlayerAttr()->getSelfHuman()
                                                                 : nullptr;
}

void setPercent(stage::Node* node, float percent) {
    // The cast gives null for a null node as well as for one that is not a progress bar, so a
    // layout without that bar is passed over.
    if (auto* bar = dynamic_cast<stage::ProgressBar*>(node)) {
        bar->setPercent(percent);
    }
}

} // namespace

HumanDetailDialog* HumanDetailDialog::create(stage::Node* node, Human::Human* human) {
    auto* dialog = new HumanDetailDialog();
    if (dialog->init(node, human)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool HumanDetailDialog::init(stage::Node* node, Human::Human* human) {
    if (!Object::init()) {
        return false;
    }
    if (!bindLayout(node, CSB_HUMAN_DETAIL)) {
        return false;
    }
    if (mTimeline != nullptr) {
        mTimeline->playClip("in", false);
    }
    mHuman = human;
    stage::Node* background = WidgetUtility::find(mRoot, "Panel/Background");
    // The icons start with picture 0 and have to exist before setInfo below, which skips those
    // that are null and would leave face and items unfilled.
    mFaceIcon = Icon::FaceIcon::create(WidgetUtility::find(background, "Face"), 0);
    mItemIcon1 = Icon::ItemIcon::create(WidgetUtility::find(background, "ItemPanel1"), 0);
    mItemIcon2 = Icon::ItemIcon::create(WidgetUtility::find(background, "ItemPanel2"), 0);
    // The casts bring two icon types to their common base so that one loop can attach all three.
    for (stage::Node* icon : {static_cast<stage::Node*>(mFaceIcon), static_cast<stage::Node*>(mItemIcon1),
                              static_cast<stage::Node*>(mItemIcon2)}) {
        if (icon != nullptr) {
            attach(icon);
        }
    }
    Human::Human* player = playerHuman();
    // Without a player's officer to ask, or without an officer to show, the details count as
    // visible.
    setInfo(human, human != nullptr && player != nullptr && player->isHumanBlind(human));

    stage::Watch<HumanDetailDialog> self(this);
    touch(
        WidgetUtility::find(mRoot, "Panel/CloseButton"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (HumanDetailDialog* dialog = self.get();
                dialog != nullptr && phase == stage::TouchPhase::Ended) {
                dialog->setVisible(false);
            }
        },
        SEType::CANCEL);
    touch(
        WidgetUtility::find(background, "ItemTouchPanel"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (HumanDetailDialog* dialog = self.get();
                dialog != nullptr && phase == stage::TouchPhase::Ended) {
                dialog->onItemTouched();
            }
        },
        SEType::NONE);
    return true;
}

void HumanDetailDialog::setInfo(Human::Human* human, bool blind) {
    // Both are stored before the early return, so getHuman and isBlind answer for the latest call
    // even when no scene is there to fill the widgets from.
    mHuman = human;
    mBlind = blind;
    Scene::SceneBase* scene = Utility::runningSceneBase();
    if (human == nullptr || scene == nullptr || scene->getPipe() == nullptr) {
        return;
    }
    DatabasePipe* pipe = scene->getPipe();
    stage::Node* background = WidgetUtility::find(mRoot, "Panel/Background");
    const auto text = [background](const char* name, const std::string& value) {
        WidgetUtility::setText(WidgetUtility::find(background, name), value);
    };

    if (mFaceIcon != nullptr) {
        mFaceIcon->setFace(human->getFace());
    }
    text("NameText", human->getName());
    text("AgeText", Utility::format("%d", human->getAge()));
    text("PaymentText", blind ? std::string("?") : Utility::format("%d", human->getOfficialPay()));
    Nation::Nation* nation = pipe->getNationDatabase()->getNationByID(human->getMasterID());
    // An officer whose master ID matches no nation shows "-".
    text("NationNameText", nation != nullptr ? nation->getName() : "-");

    struct Value {
        const char* text;
        const char* bar;
        std::string shown;
        float percent;
    };
    // Each percentage is the value times 100 over its full mark, with the float factor keeping the
    // division from dropping fractions. Life is full at 1000, so 655 gives 65.5; military power is
    // full at 10000, so 2500 gives 25. The equipment row shows level and experience together, as
    // in "3(40)", but its bar follows the experience alone and stands at 40.
    const Value values[] = {
        {"PowerText", "PowerBar", Utility::format("%d", human->getPower()),
         human->getPower() * 100.0f / 100.0f},
        {"DiplomacyText", "DiplomacyBar", Utility::format("%d", human->getDiplomacy()),
         human->getDiplomacy() * 100.0f / 100.0f},
        {"IntellectText", "IntellectBar", Utility::format("%d", human->getIntellect()),
         human->getIntellect() * 100.0f / 100.0f},
        {"EconomyText", "EconomyBar", Utility::format("%d", human->getEconomy()),
         human->getEconomy() * 100.0f / 100.0f},
        {"LuckText", "LuckBar", Utility::format("%d", human->getLuck()), human->getLuck() * 100.0f / 100.0f},
        {"LifeText", "LifeBar", Utility::format("%d", human->getLife()), human->getLife() * 100.0f / 1000.0f},
        {"EquipLevelText", "EquipLevelBar",
         Utility::format("%d(%d)", human->getEquipmentLevel(), human->getEquipmentExp()),
         human->getEquipmentExp() * 100.0f / 100.0f},
        {"SoldierText", "SoldierBar", Utility::format("%d", human->getMilitaryPower()),
         human->getMilitaryPower() * 100.0f / 10000.0f},
    };
    for (const Value& value : values) {
        // Hiding happens here for all eight rows at once; the real text and percentage in the
        // table are then simply not used.
        text(value.text, blind ? std::string("?") : value.shown);
        setPercent(WidgetUtility::find(background, value.bar), blind ? 100.0f : value.percent);
    }

    // From here on nothing depends on blind: rank, equipment, items and skill are shown for a
    // hidden officer too, as are his name, age and nation above.
    text("RankText", scene->getHumanPostName(human->getPost()));
    text("EquipText", scene->getHumanEquipName(human->getEquipment()));

    Item::ItemDatabase* items = pipe->getItemDatabase();
    const int slots[] = {human->getEquipItem1(), human->getEquipItem2()};
    Icon::ItemIcon* icons[] = {mItemIcon1, mItemIcon2};
    for (int i = 0; i < 2; ++i) {
        if (icons[i] == nullptr) {
            continue;
        }
        // The slot is reset first, because the sheet is reused: an ID without an item record would
        // otherwise leave the previous officer's item on display. The icon takes the item's
        // graphic number, not its ID.
        icons[i]->setItem(0);
        if (Item::Item* item = items->getItemByID(slots[i])) {
            icons[i]->setItem(item->getGraphic());
        }
    }

    Skill::Skill* skill = pipe->getSkillDatabase()->getSkillByID(human->getSkill());
    // Empty texts replace those of the officer shown before when this one has no skill record.
    text("SkillNameText", skill != nullptr ? skill->getSkillName() : std::string());
    text("SkillDescription", skill != nullptr ? skill->getMessage() : std::string());
}

void HumanDetailDialog::showOnRunningScreen(Human::Human* human) {
    Scene::MainScene* screen = Utility::runningMainScene();
    if (human == nullptr || screen == nullptr || screen->getPlayerAttr() == nullptr) {
        return;
    }
    HumanDetailDialog* dialog = screen->getHumanDetailDialog();
    const Human::Human* self = screen->getPlayerAttr()->getSelfHuman();
    if (dialog == nullptr || self == nullptr) {
        return;
    }
    // Visibility is asked again at each opening, and the sheet is filled before it appears, so the
    // officer shown earlier does not flash up.
    dialog->setInfo(human, self->isHumanBlind(human));
    dialog->setVisible(true);
}

void HumanDetailDialog::onItemTouched() {
    Scene::MainScene* main = Utility::runningMainScene();
    Human::Human* owner = mHuman;
    // Only the player's own officer may change items. On another officer's sheet, or away from the
    // main screen, the touch does nothing.
    if (main == nullptr || owner == nullptr || owner != playerHuman() ||
        main->getItemInventoryDialog() == nullptr) {
        return;
    }
    ItemInventoryDialog* inventory = main->getItemInventoryDialog();
    // This must come before setCallback, since initDialog clears the callback; in the other order
    // the chosen items would never reach the officer. The callback keeps a plain pointer, so the
    // officer has to live for as long as it stays set.
    inventory->initDialog(owner);
    // The sheet may show someone else by the time the inventory reports: the result belongs to its owner.
    inventory->setCallback([owner](int first, int second) {
        owner->setEquipItem1(first);
        owner->setEquipItem2(second);
    });
    inventory->setVisible(true);
    // The sheet is not refilled after the inventory reports. New items appear in it the next time
    // setInfo runs, as it does in showOnRunningScreen.
    setVisible(false);
}

} // namespace Holvaren::Qel::Dialog
