/*
 * Runs the main game screen in two stages: init gives it the player's attributes, and
 * onEntryFinished later builds dialogs, status bar, map and turn manager on the nodes of the
 * loaded layout. Touches on castles, battle marks and notices lead to small handlers that look the
 * record up in the registry and open a dialog. The update methods copy model state onto the nodes
 * and can be called again at any time, as they return early while something they need is null.
 * Leaving the screen goes through mNextScene, which onFrame reads; a finished life gets there
 * through executeGameOver and finishGameOver.
 */
#include "shell/MainScene.h"

#include <string>
#include <vector>

#include "command/Menu.h"
#include "dialog/CastleBuildDialog.h"
#include "dialog/CastleDetailDialog.h"
#include "dialog/CastleGovernmentDialog.h"
#include "dialog/CastleTaxRateDialog.h"
#include "dialog/ChangeHumanDialog.h"
#include "dialog/ConfigDialog.h"
#include "dialog/EventMessageDialog.h"
#include "dialog/HelpDialog.h"
#include "dialog/HumanDetailDialog.h"
#include "dialog/ItemInventoryDialog.h"
#include "dialog/PurchaseDialog.h"
#include "dialog/RPGBattleDialog.h"
#include "dialog/ReserveWarDialog.h"
#include "dialog/SelectCastleDialog.h"
#include "dialog/SelectHumanDialog.h"
#include "dialog/SelectNationDialog.h"
#include "dialog/SelectVassalDialog.h"
#include "dialog/TradeDialog.h"
#include "dialog/TutorialDialog.h"
#include "dialog/WarDialog.h"
#include "gameevent/EventOptionParams.h"
#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/human/HumanUtil.h"
#include "model/war/War.h"
#include "model/war/WarDatabase.h"
#include "shell/EndingScene.h"
#include "shell/TitleScene.h"
#include "stage/layout/Timeline.h"
#include "stage/scene/Node.h"
#include "stage/scene/Watch.h"
#include "stage/system/Log.h"
#include "stage/widgets/Control.h"
#include "stage/widgets/ListBox.h"
#include "stage/widgets/Panel.h"
#include "stage/widgets/ScrollBox.h"
#include "stream/Notification.h"
#include "stream/SaveData.h"
#include "stream/SaveDataWriter.h"
#include "turn/TurnManager.h"
#include "ui/BattleIcon.h"
#include "ui/Header.h"
#include "ui/NotificationPlate.h"
#include "util/HVSound.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Scene {

using Util::Utility;
using Util::WidgetUtility;

namespace {

// The layout supplies the nodes that the code finds by path; the timeline is run on that layout's
// root in onEntryFinished and holds the clips "in" and "message_in".
constexpr const char* kMainLayout = "res/Scene/MainScene.csb";
constexpr const char* kMainTimeline = "res/Objects/05_Main.csb";
// Castle ids run from 1 to this number and are part of the node names, "Castle1" to "Castle55". An
// array indexed by castle id needs one slot more, as slot 0 stays unused.
constexpr int kCastleCount = 55;
constexpr Achievement::Type kFinishedLifeAchievement = Achievement::LIFE_FINISHED;

} // namespace

MainScene::MainScene() = default;
MainScene::~MainScene() = default;

// Set-up is split from construction because init can fail. On success the screen is autoreleased,
// so the caller has to attach or retain it to keep it; on failure it is deleted here and the
// caller gets null.
MainScene* MainScene::create(stage::Node* root) {
    auto* screen = new MainScene();
    if (screen->init(root)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

CustomScene* MainScene::createScene() {
    return SceneBase::createSceneFrom<MainScene>(kMainLayout);
}

// A false result makes create delete the screen. The attributes are held by a plain pointer, and
// attaching them as a child is what keeps them alive.
bool MainScene::init(stage::Node* root) {
    if (!SceneBase::init(root)) {
        return false;
    }
    PlayerAttribute* attributes = PlayerAttribute::create(nullptr);
    if (attributes == nullptr) {
        return false;
    }
    mPlayerAttr = attributes;
    attach(attributes);
    mNextScene = NEXT_SCENE_NONE;
    initPurchase(false);
    refresh();
    hiddenAd();
    return true;
}

// The message and the flag have no parameter names because they are not used; the type and the
// products are all that is passed on.
void MainScene::onPurchase(Util::Purchase::PurchaseType type, std::vector<Product> products, std::string,
                           bool) {
    reportPurchase(type, products);
}

// Reaches the attributes held at this moment. setPlayerAttribute does not pass mPipe on, so
// attributes put in later must get the registry from their caller or from another call here.
void MainScene::setDatabasePipe(DatabasePipe* pipe) {
    mPipe = pipe;
    if (mPlayerAttr != nullptr) {
        mPlayerAttr->setDatabasePipe(pipe);
    }
}

void MainScene::setPlayerAttribute(PlayerAttribute* attributes) {
    // Setting the same object again must not detach it: that would take the attributes still in
    // use out of the tree. Null is accepted and leaves the screen without attributes, which is why
    // other methods test for it.
    if (mPlayerAttr != nullptr && mPlayerAttr != attributes) {
        mPlayerAttr->detach();
    }
    mPlayerAttr = attributes;
}

void MainScene::setPlayerHumanID(int humanID) {
    if (mPlayerAttr != nullptr) {
        mPlayerAttr->setSelfHumanID(humanID);
    }
}

void MainScene::onEntryFinished() {
    SceneBase::onEntryFinished();
    // The build happens once. A second run would attach a second set of dialogs and register the
    // touch handlers again.
    if (mBuilt) {
        return;
    }
    // Set before the build, not after it: setLockStateUI looks the map up only when this is true,
    // and the call further down relies on that to unlock the map.
    mBuilt = true;
    stage::Node* root = getScene();

    // Fetched before the rest of the build; it can be null, so each clip is played behind a test.
    mAnimation = WidgetUtility::runAnimation(root, kMainTimeline);

    if (Command::Menu* menu = Command::Menu::create(WidgetUtility::find(root, "Main"))) {
        mMenu = menu;
        attach(menu);
    }

    // Each dialog at its place in the build order; the dialogs of later issues join there.
    mHumanDetailDialog =
        adoptDialog(Dialog::HumanDetailDialog::create(WidgetUtility::find(root, "HumanDetail"), nullptr));
    mMessageDialog =
        adoptDialog(Dialog::EventMessageDialog::create(WidgetUtility::find(root, "EventMessage")));
    mChangeHumanDialog =
        adoptDialog(Dialog::ChangeHumanDialog::create(WidgetUtility::find(root, "ChangeHuman")));
    // Gives the dialog an empty list to point at, so that it has one before a command supplies
    // another. The list is a member and therefore lasts as long as the screen.
    if (mChangeHumanDialog != nullptr) {
        mChangeHumanDialog->setHumanContainer(&mNoHumans);
    }
    mCastleTaxRateDialog =
        adoptDialog(Dialog::CastleTaxRateDialog::create(WidgetUtility::find(root, "TaxSetting")));
    mCastleGovernmentDialog =
        adoptDialog(Dialog::CastleGovernmentDialog::create(WidgetUtility::find(root, "Government")));
    mSelectCastleDialog =
        adoptDialog(Dialog::SelectCastleDialog::create(WidgetUtility::find(root, "SelectCastle")));
    mSelectNationDialog =
        adoptDialog(Dialog::SelectNationDialog::create(WidgetUtility::find(root, "SelectNation")));
    mSelectHumanDialog =
        adoptDialog(Dialog::SelectHumanDialog::create(WidgetUtility::find(root, "SelectHuman")));
    mCastleBuildDialog =
        adoptDialog(Dialog::CastleBuildDialog::create(WidgetUtility::find(root, "CastleBuild")));
    mCastleDetailDialog =
        adoptDialog(Dialog::CastleDetailDialog::create(WidgetUtility::find(root, "CastleDetail"), nullptr));

    mTurnManager = createTurnManager();

    mRPGBattleDialog = adoptDialog(Dialog::RPGBattleDialog::create(WidgetUtility::find(root, "RPGBattle")));
    mSelectVassalDialog =
        adoptDialog(Dialog::SelectVassalDialog::create(WidgetUtility::find(root, "SelectVassal")));
    mTradeDialog = adoptDialog(Dialog::TradeDialog::create(WidgetUtility::find(root, "Trade")));
    mReserveWarDialog =
        adoptDialog(Dialog::ReserveWarDialog::create(WidgetUtility::find(root, "WarReserve")));
    mWarDialog = adoptDialog(Dialog::WarDialog::create(WidgetUtility::find(root, "Battle")));
    mItemInventoryDialog =
        adoptDialog(Dialog::ItemInventoryDialog::create(WidgetUtility::find(root, "ItemInventory")));

    if (Header* header = Header::create(WidgetUtility::find(root, "Main/Header"))) {
        header->setScene(this);
        mHeader = header;
        attach(header);
    }

    mConfigDialog = adoptDialog(Dialog::ConfigDialog::create(WidgetUtility::find(root, "Config")));
    mPurchaseDialog = adoptDialog(Dialog::PurchaseDialog::create(WidgetUtility::find(root, "Purchase")));
    mTutorialDialog = adoptDialog(Dialog::TutorialDialog::create(WidgetUtility::find(root, "Tutorial")));
    mHelpDialog = adoptDialog(Dialog::HelpDialog::create(WidgetUtility::find(root, "Help")));

    buildMap();
    // The handlers hold a Watch instead of this: if a touch arrives when the screen is gone, get()
    // gives null and nothing happens.
    stage::Watch<MainScene> self(this);
    touch(
        WidgetUtility::find(root, "Main/Config"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (MainScene* screen = self.get(); screen != nullptr && phase == stage::TouchPhase::Ended) {
                screen->onConfig();
            }
        },
        SEType::CURSOR);

    // The first call after mBuilt was set, so this is where the map node is found, remembered and
    // enabled.
    setLockStateUI(true);
    if (mAnimation != nullptr) {
        mAnimation->playClip("in", false);
    }
    // Both need what was built above: the header object for the status, and the battle marks from
    // buildMap for the wars.
    updateHeader();
    updateMap();
    if (auto* list = WidgetUtility::findAs<stage::ListBox>(root, "Main/Notification")) {
        list->setScrollBarEnabled(false);
    }
    // onFrame has to run for a request in mNextScene to be noticed; it stops the updates itself
    // when the switch begins.
    startUpdates();
    Util::HVSound::getInstance()->playBackgroundMusic(BGM_MAIN, true);
    hiddenAd();
}

// Connects each numbered map button with its castle id and makes the battle marks that updateMap
// later shows or hides. Handlers are also set for a number without a castle; onCastle and
// onBattleIcon then find no record and return.
void MainScene::buildMap() {
    stage::Node* map = WidgetUtility::find(getScene(), "MapLayer/ScrollView");
    Castle::CastleDatabase* castles = mPipe != nullptr ? mPipe->getCastleDatabase() : nullptr;
    stage::Watch<MainScene> self(this);
    for (int i = 1; i <= kCastleCount; ++i) {
        stage::Node* button = WidgetUtility::find(map, Utility::format("Castle%d", i));
        const Castle::Castle* castle = castles != nullptr ? castles->getCastleByID(i) : nullptr;
        // A number without a castle keeps its button, without a name or marks.
        if (castle != nullptr) {
            WidgetUtility::setText(WidgetUtility::find(map, Utility::format("Name%d", i)),
                                   castle->getCastleName());
            if (Icon::BattleIcon* icon = Icon::BattleIcon::create(i, WidgetUtility::find(button, "War"))) {
                attach(icon);
                // Kept in a list of its own besides the tree, so that getBattleIcon can search the
                // marks without walking the nodes.
                mBattleIcons.pushBack(icon);
            }
        }
        // The id is captured by value, since the handler runs long after the loop variable is
        // gone.
        touch(
            button,
            [self, i](stage::Node*, stage::TouchPhase phase) {
                if (MainScene* screen = self.get(); screen != nullptr && phase == stage::TouchPhase::Ended) {
                    screen->onCastle(i);
                }
            },
            SEType::CURSOR);
        touch(
            WidgetUtility::find(button, "War/Panel"),
            [self, i](stage::Node*, stage::TouchPhase phase) {
                if (MainScene* screen = self.get(); screen != nullptr && phase == stage::TouchPhase::Ended) {
                    screen->onBattleIcon(i);
                }
            },
            SEType::CURSOR);
    }
}

// A number without a castle does nothing.
void MainScene::onCastle(int castleID) {
    Castle::Castle* castle = mPipe != nullptr ? mPipe->getCastleDatabase()->getCastleByID(castleID) : nullptr;
    if (mCastleDetailDialog == nullptr || castle == nullptr) {
        return;
    }
    mCastleDetailDialog->setVisible(true);
    mCastleDetailDialog->setCastle(castle);
}

// Also a war notice's tap: a war whose castle is gone does nothing.
void MainScene::onBattleIcon(int castleID) {
    Castle::Castle* castle = mPipe != nullptr ? mPipe->getCastleDatabase()->getCastleByID(castleID) : nullptr;
    if (mWarDialog == nullptr || castle == nullptr) {
        return;
    }
    // The dialog is filled before it is shown, so it does not appear with the castle of the
    // previous tap.
    mWarDialog->initDialog(castle);
    mWarDialog->setVisible(true);
}

void MainScene::onConfig() {
    if (mConfigDialog != nullptr) {
        mConfigDialog->initDialog();
        mConfigDialog->setVisible(true);
    }
}

// setNextScene merely stores a value, and the change of screen happens here. The handler or dialog
// callback that asked for it can therefore finish while this screen still exists.
void MainScene::onFrame(float dt) {
    SceneBase::onFrame(dt);
    if (mSwitchStarted || (mNextScene != NEXT_SCENE_TITLE && mNextScene != NEXT_SCENE_ENDING)) {
        return;
    }
    // Acted on once: the value stays readable, the update stops.
    mSwitchStarted = true;
    stopUpdates();
    CustomScene* next = createNextScene(mNextScene);
    // There is no second try: mSwitchStarted stays true and the updates are stopped, so this
    // screen remains and the log line is the only trace.
    if (next == nullptr) {
        stage::Log::debug(Utility::format("MainScene: no screen to switch to for %d", mNextScene));
        return;
    }
    Utility::changeScene(next, true);
}

Turn::TurnManager* MainScene::createTurnManager() {
    Turn::TurnManager* manager = Turn::TurnManager::create();
    if (manager != nullptr) {
        attach(manager);
    }
    return manager;
}

// The new screen is configured through its container's base layer before anyone shows it. A
// container whose layer has another type is returned without that set-up, and a null container is
// passed on for onFrame to log.
CustomScene* MainScene::createNextScene(NextScene next) {
    if (next == NEXT_SCENE_TITLE) {
        CustomScene* scene = TitleScene::createScene();
        if (auto* title = scene != nullptr ? dynamic_cast<TitleScene*>(scene->getBaseLayer()) : nullptr) {
            title->setMustConnect(false);
        }
        return scene;
    }
    if (next == NEXT_SCENE_ENDING) {
        CustomScene* scene = EndingScene::createScene();
        // The life that just ended, also when its history file could not be written (the file under
        // "HistoryID" is then an older life's).
        auto* ending = scene != nullptr ? dynamic_cast<EndingScene*>(scene->getBaseLayer()) : nullptr;
        if (ending != nullptr && mPlayerAttr != nullptr) {
            ending->setInfo(mPlayerAttr->getHistory());
        }
        return scene;
    }
    return nullptr;
}

void MainScene::setInformationString(const std::string& text, bool force) {
    stage::Node* bar = WidgetUtility::find(getScene(), "Main/MessageBar");
    if (bar == nullptr) {
        return;
    }
    // When the bar is already visible and force is false, the text below is just exchanged, so
    // messages in quick succession do not restart the clip.
    if ((bar->getOpacity() == 0 || force) && mAnimation != nullptr) {
        mAnimation->playClip("message_in", false);
    }
    WidgetUtility::setText(bar->child("Text"), text);
}

void MainScene::setLockStateUI(bool enabled) {
    if (mMenu != nullptr) {
        mMenu->setEnabled(enabled);
    }
    // Every computer turn locks the screen: the map's node, which the screen keeps while it lives, is looked
    // up once.
    stage::Control* map = mLockedMap.get();
    // Before the build the map has no handlers and the build unlocks it: nothing to look up yet.
    if (map == nullptr && mBuilt) {
        static const std::string kMapPath = "MapLayer/ScrollView";
        map = WidgetUtility::findAs<stage::Control>(getScene(), kMapPath);
        // Held through a Watch, so a map node that is gone reads as null and is looked up again.
        // When no node was found, null is stored and the next call tries once more.
        mLockedMap.reset(map);
    }
    if (map != nullptr) {
        map->setEnabled(enabled);
    }
}

void MainScene::setVisibleHeader(bool visible) {
    stage::Node* main = WidgetUtility::find(getScene(), "Main");
    WidgetUtility::setVisible(WidgetUtility::find(main, "Header"), visible);
    WidgetUtility::setVisible(WidgetUtility::find(main, "Notification"), visible);
}

void MainScene::setVisibleFooter(bool visible) {
    stage::Node* main = WidgetUtility::find(getScene(), "Main");
    // Hiding goes further than locking: "Config" stays usable under setLockStateUI(false) but
    // disappears here with the rest.
    for (const char* name : {"Menu", "SubMenu", "Config", "MessageBar"}) {
        WidgetUtility::setVisible(WidgetUtility::find(main, name), visible);
    }
}

void MainScene::updateHeader() {
    if (mHeader == nullptr || mPipe == nullptr || mPlayerAttr == nullptr ||
        mPipe->getHumanDatabase() == nullptr) {
        return;
    }
    // Without the player's officer the bar keeps what it shows.
    if (Human::Human* self = mPipe->getHumanDatabase()->getHumanByID(mPlayerAttr->getSelfHumanID())) {
        mHeader->setStatus(self);
    }
}

// Works in three passes: move the player's marker, set the masterless marks, then hide every
// battle mark and show those of the current wars. Hiding first is what removes the mark of a war
// that has ended.
void MainScene::updateMap() {
    if (mPipe == nullptr || mPlayerAttr == nullptr) {
        return;
    }
    stage::Node* map = WidgetUtility::find(getScene(), "MapLayer/ScrollView");
    if (map == nullptr) {
        return;
    }
    // Without the player's officer the marker stays where it is and every mark shows as for no lord.
    Human::Human* self = mPlayerAttr->getSelfHuman();
    if (self != nullptr) {
        // The button and the marker are both children of the map, so the position can be copied
        // without conversion: an officer in castle 12 puts the marker on "Castle12". A castle id
        // without a button leaves the marker in place.
        stage::Node* button = map->child(Utility::format("Castle%d", self->getCastleID()));
        stage::Node* marker = map->child("SelfIcon");
        if (button != nullptr && marker != nullptr) {
            marker->setPosition(button->getPosition());
        }
    }
    // One pass over the officers for the masterless marks of all castles.
    std::vector<Human::Human*> masterless;
    Human::HumanUtil::createRouninnList(mPipe, &masterless);
    // Indexed directly by castle id, which gives 56 slots for ids 1 to 55.
    bool marked[kCastleCount + 1] = {};
    for (const Human::Human* human : masterless) {
        const int castleID = human->getCastleID();
        // Protects the array: an officer with castle id 0 or 56, for example, is skipped instead
        // of being written outside the used slots.
        if (castleID >= 1 && castleID <= kCastleCount) {
            marked[castleID] = true;
        }
    }
    Castle::CastleDatabase* castles = mPipe->getCastleDatabase();
    for (int i = 1; i <= kCastleCount; ++i) {
        // A number without a castle record shows no mark.
        const bool shown = marked[i] && castles != nullptr && castles->getCastleByID(i) != nullptr;
        WidgetUtility::setVisible(WidgetUtility::find(map, Utility::format("Castle%d/Zaiya", i)), shown);
        if (Icon::BattleIcon* icon = getBattleIcon(i)) {
            icon->setVisible(false);
        }
    }
    // By now all battle marks are hidden, so without a war database the map shows none.
    if (mPipe->getWarDatabase() == nullptr) {
        return;
    }
    // Compared with each war's attacker. For a player of nation 3, a war started by nation 3 gives
    // flipIcon(false) and one started by nation 5 gives flipIcon(true).
    const int nation = self != nullptr ? self->getMasterID() : 0;
    for (War::War* war : *mPipe->getWarDatabase()->getContainer()) {
        Icon::BattleIcon* icon = getBattleIcon(war->getCastleID());
        // Happens for a castle without a record, which got no mark in buildMap, and for every war
        // while the map is not built yet.
        if (icon == nullptr) {
            continue;
        }
        // Nation 0 (no lord) never attacks, so every mark of a masterless player is flipped.
        icon->flipIcon(nation != war->getAttackerNationID() || nation == 0);
        icon->setVisible(true);
        icon->setInfo(war->getCastleID());
    }
}

// Searches by id because list positions do not follow the ids: if castle 3 has no record, the mark
// of castle 4 is at index 2, not 3. Before buildMap the list is empty and the result is null.
Icon::BattleIcon* MainScene::getBattleIcon(int castleID) {
    for (Icon::BattleIcon* icon : mBattleIcons) {
        if (icon->getCastleID() == castleID) {
            return icon;
        }
    }
    return nullptr;
}

void MainScene::updateNotification() {
    auto* list = WidgetUtility::findAs<stage::ListBox>(getScene(), "Main/Notification");
    if (list == nullptr || mPlayerAttr == nullptr) {
        return;
    }
    std::vector<std::string> names;
    // The layout stores the names as one comma-separated text on a value node; the notice's type
    // is the index into it.
    WidgetUtility::getUserDataContainer(WidgetUtility::find(getValues(), "NotificationName"), &names, ",");
    // The rebuild may run inside the handler of one of these plates: they live until the frame ends.
    for (stage::Control* old : list->items()) {
        old->retain();
        old->autorelease();
    }
    // Drops the list's own hold on the plates; the retain and autorelease pair above is what still
    // keeps them.
    list->clearItems();
    stage::Watch<MainScene> self(this);
    for (const Stream::Notification& notice : *mPlayerAttr->getSaveDataHeader()->getNotificationContainer()) {
        Plate::NotificationPlate* plate = Plate::NotificationPlate::create(nullptr);
        if (plate == nullptr) {
            continue;
        }
        plate->setInfo(noticePicture(notice.type), Utility::itemAt(names, notice.type));
        // The notice is copied into the handler. A reference into the save header's container
        // could dangle, since onNotice removes notices from it while still reading the one it was
        // given.
        touch(
            plate->getPanel(),
            [self, notice](stage::Node*, stage::TouchPhase phase) {
                if (MainScene* screen = self.get(); screen != nullptr && phase == stage::TouchPhase::Ended) {
                    screen->onNotice(notice);
                }
            },
            SEType::CURSOR);
        list->pushItem(plate);
    }
}

// Picture numbers are not the kind numbers, so the two must not be mixed up. Kind 2 has no case of
// its own and shares picture 1 with every kind not listed.
int MainScene::noticePicture(int kind) {
    switch (kind) {
    case 0:
        return 5;
    case 1:
        return 4;
    case 3:
        return 2;
    default:
        return 1;
    }
}

// Acts on a tapped notice by its type and then rebuilds the list, including the tapped plate.
// Types 0 to 2 are simply dismissed, an achievement is dismissed after its message, a mission
// stays listed, and a war notice stays while its war exists.
void MainScene::onNotice(const Stream::Notification& notice) {
    std::vector<std::string> names;
    WidgetUtility::getUserDataContainer(WidgetUtility::find(getValues(), "NotificationName"), &names, ",");
    switch (static_cast<int>(notice.type)) {
    case 0:
    case 1:
    case 2:
        mPlayerAttr->removeNotification(notice.type);
        break;
    case Stream::NOTIFICATION_TYPE_WAR_JOINED: {
        War::War* war = mPipe != nullptr && mPipe->getWarDatabase() != nullptr
                            ? mPipe->getWarDatabase()->getWarByID(notice.param1)
                            : nullptr;
        // The war can end while its notice is still listed; the tap then clears the notice instead
        // of opening the dialog.
        if (war == nullptr) {
            mPlayerAttr->removeNotification(Stream::NOTIFICATION_TYPE_WAR_JOINED);
        } else {
            onBattleIcon(war->getCastleID());
        }
        break;
    }
    case Stream::NOTIFICATION_TYPE_ACHIEVEMENT: {
        std::vector<std::string> achievements;
        WidgetUtility::getUserDataContainer(WidgetUtility::find(getValues(), "AchivementName"), &achievements,
                                            ",");
        // param1 is the achievement's number, stored by gettedAchievement, and picks the name that
        // is put into the description pattern.
        const std::string text = Utility::format(
            WidgetUtility::getUserData(WidgetUtility::find(getValues(), "AchieveGetDescription")),
            Utility::itemAt(achievements, notice.param1));
        pushMessageBox(Utility::itemAt(names, 4), text, Dialog::MessageBoxType::OK, nullptr);
        mPlayerAttr->removeNotification(Stream::NOTIFICATION_TYPE_ACHIEVEMENT);
        break;
    }
    case Stream::NOTIFICATION_TYPE_MISSION: {
        std::vector<std::string> missions;
        WidgetUtility::getUserDataContainer(WidgetUtility::find(getValues(), "MissionDescription"), &missions,
                                            ",");
        const Castle::Castle* castle = mPipe != nullptr && mPipe->getCastleDatabase() != nullptr
                                           ? mPipe->getCastleDatabase()->getCastleByID(notice.param1)
                                           : nullptr;
        // An unknown castle gives an empty name, so the message still appears.
        const std::string castleName = castle != nullptr ? castle->getCastleName() : std::string();
        // Pattern 0 is the default for any text1 not matched below. Patterns 0 and 1 take two
        // numbers and the castle name, in this order; 2 and 3 are used as they stand. A
        // "MISSION_BATTLE" notice with 2 and 30 fills pattern 1 with 2, 30 and the name.
        std::string text =
            Utility::format(Utility::itemAt(missions, 0), notice.param2, notice.param3, castleName);
        if (notice.text1 == "MISSION_BATTLE") {
            text = Utility::format(Utility::itemAt(missions, 1), notice.param2, notice.param3, castleName);
        } else if (notice.text1 == "MISSION_GUARDIAN_MILITARY") {
            text = Utility::itemAt(missions, 2);
        } else if (notice.text1 == "MISSION_GUARDIAN_ECONOMY") {
            text = Utility::itemAt(missions, 3);
        }
        pushMessageBox(Utility::itemAt(names, 5), text, Dialog::MessageBoxType::OK, nullptr);
        break;
    }
    default:
        break;
    }
    // Runs after every case, so a notice removed above also leaves the screen.
    updateNotification();
}

// The flag is set even when there are no attributes to hold a notice.
void MainScene::gettedAchievement(Achievement::Type type) {
    Stream::Notification notice;
    notice.type = Stream::NOTIFICATION_TYPE_ACHIEVEMENT;
    notice.param1 = type;
    Achievement::onFlag(type);
    if (mPlayerAttr != nullptr) {
        // Removing before adding keeps a single achievement notice: when two are obtained in a
        // row, the second replaces the first in the list, while both flags stay set.
        mPlayerAttr->removeNotification(Stream::NOTIFICATION_TYPE_ACHIEVEMENT);
        mPlayerAttr->addNotification(notice);
    }
}

void MainScene::save() {
    // The save made before the game was over stays: the finished life must not be continued.
    if (mGameOver) {
        return;
    }
    Stream::SaveDataWriter writer;
    writer.write(Stream::SaveData::getAutoSaveFullFilename(), mPlayerAttr, mPipe);
}

// Starts the end of the life and returns at once; the remaining steps wait in the dialog's
// callback until the event is closed.
void MainScene::executeGameOver(int eventID, bool toEnding) {
    if (mGameOver) {
        return;
    }
    // Set before the dialog opens, so that from here on save() writes nothing and a second request
    // returns at the top, even while the event is still being read.
    mGameOver = true;
    mGameOverEventID = eventID;
    // True unlocks: the game can end during a computer turn, which locks the menu and the map.
    setLockStateUI(true);
    GameEvent::GameEventDatabase* events = mPipe != nullptr ? mPipe->getGameEventDatabase() : nullptr;
    GameEvent::GameEvent* event = events != nullptr ? events->getGameEventByID(eventID) : nullptr;
    if (event == nullptr || mMessageDialog == nullptr) {
        // The life ends all the same.
        finishGameOver(toEnding);
        return;
    }
    // The event is prepared before the dialog receives it. The callback ignores which option was
    // chosen, as toEnding was fixed by the request.
    event->initEvent();
    stage::Watch<MainScene> self(this);
    mMessageDialog->initDialog(event, GameEvent::EventOptionParams(),
                               [self, toEnding](GameEvent::EventResultSelectType) {
                                   if (MainScene* screen = self.get()) {
                                       screen->finishGameOver(toEnding);
                                   }
                               });
    mMessageDialog->setVisible(true);
}

// Last step of a game over, reached either from the event dialog or directly. The history, the
// achievement and the load setting are dealt with before the screen change is requested.
void MainScene::finishGameOver(bool toEnding) {
    if (mPlayerAttr != nullptr) {
        mPlayerAttr->outputHistory();
    }
    // gettedAchievement does not check for itself, so without this test each finished life would
    // leave the notice again.
    if (!Achievement::isFlag(kFinishedLifeAchievement)) {
        gettedAchievement(kFinishedLifeAchievement);
    }
    setEnableLoadGame(false);
    // Stores the target and nothing more; with toEnding true, onFrame finds NEXT_SCENE_ENDING and
    // createNextScene hands this life's history to the ending.
    setNextScene(toEnding ? NEXT_SCENE_ENDING : NEXT_SCENE_TITLE);
}

} // namespace Holvaren::Qel::Scene
