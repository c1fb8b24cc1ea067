#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/Achievement.h"
#include "stage/scene/RetainVector.h"
#include "stage/scene/Watch.h"
#include "stage/widgets/Control.h"
#include "ui/SceneBase.h"
#include "util/Purchase.h"

namespace stage {
class Timeline;
}

namespace Holvaren::Qel {
class Header;
namespace Command {
class Menu;
}
namespace Turn {
class TurnManager;
}
namespace Icon {
class BattleIcon;
}
namespace Stream {
struct Notification;
}
namespace Dialog {
class HumanDetailDialog;
class CastleDetailDialog;
class EventMessageDialog;
class ChangeHumanDialog;
class CastleTaxRateDialog;
class CastleGovernmentDialog;
class SelectCastleDialog;
class SelectNationDialog;
class SelectHumanDialog;
class CastleBuildDialog;
class RPGBattleDialog;
class SelectVassalDialog;
class TradeDialog;
class ReserveWarDialog;
class WarDialog;
class ItemInventoryDialog;
class ConfigDialog;
class TutorialDialog;
class HelpDialog;
} // namespace Dialog
} // namespace Holvaren::Qel

namespace Holvaren::Qel::Scene {

// What the main screen's next frame does: stay, go to the title screen, go to the ending screen.
enum NextScene : int32_t {
    NEXT_SCENE_NONE = 0,
    NEXT_SCENE_TITLE = 1,
    NEXT_SCENE_ENDING = 2,
};

// The screen on which the game is played. It owns the player's attributes and is handed the registry; the
// model, the simulation and the dialogs reach its services through the running screen.
//
// The screen is built when its entry transition has finished: its dialogs, status bar, map and turn manager
// exist from then on. Before that (and for a dialog whose class is not built yet) the getters give null and
// the services do nothing.
class MainScene : public SceneBase, public Util::Purchase::Purchase {
public:
    static MainScene* create(stage::Node* root);
    MainScene();
    ~MainScene() override;
    // The container with the screen on "res/Scene/MainScene.csb"; the screen is its base layer.
    static CustomScene* createScene();

    // The screen base's set-up, then a fresh PlayerAttribute without a registry as a child.
    bool init(stage::Node* root) override;

    virtual NextScene getNextScene() { return mNextScene; }
    virtual void setNextScene(NextScene next) { mNextScene = next; }
    // The purchase listener's events while the screen is shown (SceneBase::reportPurchase).
    void onPurchase(Util::Purchase::PurchaseType type, std::vector<Product> products, std::string message,
                    bool flag) override;

    // Stores the registry and hands it to the player's attributes; the caller adds it as a child.
    void setDatabasePipe(DatabasePipe* pipe);
    // Replaces the player's attributes (the old ones leave the tree); the caller adds the new ones as a
    // child.
    void setPlayerAttribute(PlayerAttribute* attributes);
    void setPlayerHumanID(int humanID);

    Dialog::HumanDetailDialog* getHumanDetailDialog() { return mHumanDetailDialog; }
    Dialog::CastleDetailDialog* getCastleDetailDialog() { return mCastleDetailDialog; }
    Dialog::EventMessageDialog* getMessageDialog() { return mMessageDialog; }
    Dialog::ChangeHumanDialog* getChangeHumanDialog() { return mChangeHumanDialog; }
    Dialog::CastleTaxRateDialog* getCastleTaxRateDialog() { return mCastleTaxRateDialog; }
    Dialog::CastleGovernmentDialog* getCastleGovernmentDialog() { return mCastleGovernmentDialog; }
    Dialog::SelectCastleDialog* getSelectCastleDialog() { return mSelectCastleDialog; }
    Dialog::SelectNationDialog* getSelectNationDialog() { return mSelectNationDialog; }
    Dialog::SelectHumanDialog* getSelectHumanDialog() { return mSelectHumanDialog; }
    Dialog::CastleBuildDialog* getCastleBuildDialog() { return mCastleBuildDialog; }
    Dialog::RPGBattleDialog* getRPGBattleDialog() { return mRPGBattleDialog; }
    Dialog::SelectVassalDialog* getSelectVassalDialog() { return mSelectVassalDialog; }
    Dialog::TradeDialog* getTradeDialog() { return mTradeDialog; }
    Dialog::ReserveWarDialog* getReserveWarDialog() { return mReserveWarDialog; }
    Dialog::WarDialog* getWarDialog() { return mWarDialog; }
    Dialog::ItemInventoryDialog* getItemInventoryDialog() { return mItemInventoryDialog; }
    Dialog::ConfigDialog* getConfigDialog() { return mConfigDialog; }
    Dialog::PurchaseDialog* getPurchaseDialog() { return mPurchaseDialog; }
    Dialog::TutorialDialog* getTutorialDialog() { return mTutorialDialog; }
    Dialog::HelpDialog* getHelpDialog() { return mHelpDialog; }
    Command::Menu* getMenu() { return mMenu; }
    Header* getHeader() { return mHeader; }
    Turn::TurnManager* getTurnManager() { return mTurnManager; }
    // The screen's timeline (on the layout root); the command menu plays its sub-menu clips on it.
    stage::Timeline* getAnimation() { return mAnimation; }

    // Shows text on the message bar; plays "message_in" first when the bar is fully transparent or force is
    // true.
    void setInformationString(const std::string& text, bool force);
    // True: the command menu and the map take touches; false: both ignore them ("Main/Config" stays usable).
    void setLockStateUI(bool enabled);
    // The status bar and the notification list.
    void setVisibleHeader(bool visible);
    // The menu, the sub-menu, the options button and the message bar.
    void setVisibleFooter(bool visible);
    // The status bar from the player's officer; nothing without one.
    void updateHeader();
    // The player's marker, the masterless marks and the battle marks.
    void updateMap();
    // Rebuilds the notification list from the notices of the save header.
    void updateNotification();
    // The battle mark of the castle, or null.
    Icon::BattleIcon* getBattleIcon(int castleID);

    // Marks the achievement obtained and leaves one achievement notice, for it. Callers grant only after
    // Achievement::isFlag reported it not yet obtained; the notification list is not redrawn here.
    void gettedAchievement(Achievement::Type type);

    // Writes the automatic save file with a writer of the screen's own; a failure goes unnoticed (the
    // previous save then stays as it was). Writes nothing once the game is over.
    void save();

    // Ends the life: shows event eventID (5000 life spent, 5001 fallen, 5002 old age) in the event dialog;
    // when it closes, the play history is written, achievement 14 granted when not yet held, continuing
    // disabled, and the screen leaves for the ending (toEnding) or the title. The first request wins: later
    // ones, pending or done, are ignored. Without the event or the event dialog the steps run at once.
    void executeGameOver(int eventID, bool toEnding);
    // True from the first executeGameOver on.
    bool isGameOver() const { return mGameOver; }
    // The event of the request that won; 0 before any.
    int getGameOverEventID() const { return mGameOverEventID; }

    void onEntryFinished() override;
    void onFrame(float dt) override;

protected:
    // Makes the turn manager at its place in the build and adds it as a child (null: none, the game does not
    // advance).
    virtual Turn::TurnManager* createTurnManager();
    // The container of the screen to switch to for next (1 title, 2 ending); null: no switch.
    virtual CustomScene* createNextScene(NextScene next);

    stage::Timeline* mAnimation = nullptr;
    Dialog::HumanDetailDialog* mHumanDetailDialog = nullptr;
    Dialog::CastleDetailDialog* mCastleDetailDialog = nullptr;
    Dialog::EventMessageDialog* mMessageDialog = nullptr;
    Dialog::ChangeHumanDialog* mChangeHumanDialog = nullptr;
    Dialog::CastleTaxRateDialog* mCastleTaxRateDialog = nullptr;
    Dialog::CastleGovernmentDialog* mCastleGovernmentDialog = nullptr;
    Dialog::SelectCastleDialog* mSelectCastleDialog = nullptr;
    Dialog::SelectNationDialog* mSelectNationDialog = nullptr;
    Dialog::SelectHumanDialog* mSelectHumanDialog = nullptr;
    Dialog::CastleBuildDialog* mCastleBuildDialog = nullptr;
    Dialog::RPGBattleDialog* mRPGBattleDialog = nullptr;
    Dialog::SelectVassalDialog* mSelectVassalDialog = nullptr;
    Dialog::TradeDialog* mTradeDialog = nullptr;
    Dialog::ReserveWarDialog* mReserveWarDialog = nullptr;
    Dialog::WarDialog* mWarDialog = nullptr;
    Dialog::ItemInventoryDialog* mItemInventoryDialog = nullptr;
    Dialog::ConfigDialog* mConfigDialog = nullptr;
    Dialog::TutorialDialog* mTutorialDialog = nullptr;
    Dialog::HelpDialog* mHelpDialog = nullptr;
    Command::Menu* mMenu = nullptr;
    stage::Watch<stage::Control> mLockedMap;
    Header* mHeader = nullptr;
    Turn::TurnManager* mTurnManager = nullptr;
    // One per castle with a record, in castle-id order.
    stage::RetainVector<Icon::BattleIcon> mBattleIcons;
    // The change dialog's list until a command gives it one.
    std::vector<Human::Human*> mNoHumans;

private:
    // Adds a made dialog as a child; null stays null.
    template <class D>
    D* adoptDialog(D* dialog) {
        if (dialog != nullptr) {
            attach(dialog);
        }
        return dialog;
    }
    void buildMap();
    void onCastle(int castleID);
    void onBattleIcon(int castleID);
    void onConfig();
    void onNotice(const Stream::Notification& notice);
    static int noticePicture(int kind);
    void finishGameOver(bool toEnding);

    NextScene mNextScene = NEXT_SCENE_NONE;
    bool mBuilt = false;
    bool mGameOver = false;
    int mGameOverEventID = 0;
    bool mSwitchStarted = false;
};

} // namespace Holvaren::Qel::Scene
