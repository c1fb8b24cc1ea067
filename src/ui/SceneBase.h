#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/castle/Castle.h"
#include "model/human/HumanTypes.h"
#include "online/Syndrel.h"
#include "stage/scene/LayerNode.h"
#include "ui/CustomScene.h"
#include "ui/MessageBox.h"
#include "ui/Object.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel {
class DatabasePipe;
class PlayerAttribute;
namespace Human {
class Human;
}
namespace Dialog {
class MessageBoxQueue;
class PurchaseDialog;
} // namespace Dialog
} // namespace Holvaren::Qel

namespace stage {
struct StoreProduct;
}

namespace Holvaren::Util::Purchase {
enum class PurchaseType : int32_t;
}

namespace Holvaren::Syndrel {
struct Player;
}

namespace Holvaren::Qel::Scene {

// What the loading overlay says: "LoadingText" for a slow local step, "ConnectText" while the web service is
// asked. Every value other than 0 acts as CONNECT.
enum class LoadingType : int32_t {
    LOADING = 0,
    CONNECT = 1,
};

// Base of every screen. Tree: child 0 the screen's copy of the value sheet, child 1 the layout root, then the
// message box and its queue (made when the entry transition has finished), then whatever the screen adds.
class SceneBase : public stage::LayerNode {
public:
    using TouchHandler = Object::TouchHandler;

    SceneBase();
    ~SceneBase() override;

    // The canonical createScene, in its order: a new container, the layout, the screen made by
    // Screen::create(root), then both put into the container. Null when the screen cannot be made.
    template <class Screen>
    static CustomScene* createSceneFrom(const std::string& layoutPath) {
        CustomScene* scene = CustomScene::create();
        if (scene == nullptr) {
            return nullptr;
        }
        stage::Node* root = Util::WidgetUtility::loadUI(layoutPath);
        return scene->adopt(Screen::create(root), root) ? scene : nullptr;
    }

    // A plain screen on the layout root, for a layout that needs no screen of its own (a test's stage for a
    // dialog or a widget): createSceneFrom<SceneBase>(path). Autoreleased.
    static SceneBase* create(stage::Node* root);

    // Loads the value sheet as child 0. Does not run the layer's own initialisation.
    bool init() override;
    // init(), then the layout root. Screens call it first.
    virtual bool init(stage::Node* node);
    virtual void showAd();
    virtual void hiddenAd();
    // Shows or hides the overlay "Panel/Loading" and picks its text; a non-empty callback runs 1.0 s later
    // (also when hiding, and also when the layout lacks the overlay). Nothing at all without a layout root.
    virtual void setVisibleLoading(bool visible, LoadingType type, std::function<void()> callback);
    virtual void unlockTouch() {}
    virtual void lockTouch() {}
    // Replaces the owned officer copy with a copy of human (a default officer for null). Safe for the
    // screen's own copy.
    virtual void setHumanInstance(Human::Human* human);
    virtual stage::Node* getUIObject() { return mUIObject; }
    virtual void setUIObject(stage::Node* node) { mUIObject = node; }
    virtual stage::Node* getValues() { return mValues; }
    stage::Node* layoutRoot() const override { return mUIObject; }
    stage::Node* valueSheet() const override { return mValues; }

    // Makes the message box and its queue; screens that override it call it first.
    void onEntryFinished() override;

    // Wires a widget of the screen's layout with a touch sound, exactly as Object::touch does.
    void touch(stage::Node* widget, TouchHandler handler, SEType type);

    DatabasePipe* getPipe() { return mPipe; }
    PlayerAttribute* getPlayerAttr() { return mPlayerAttr; }
    stage::Node* getScene() { return mUIObject; }
    Human::Human* getHumanInstance() { return mHuman.get(); }
    Dialog::MessageBox* getMessageBox() { return mMessageBox; }
    Dialog::MessageBoxQueue* getMessageBoxQueue() { return mMessageBoxQueue; }

    // Shows or queues a message on the screen's box. Before the box exists (during the entry fade) the
    // message waits and goes to the queue when it is made; on a screen without a box it is dropped with a
    // debug line.
    void pushMessageBox(std::string title, std::string text, Dialog::MessageBoxType type,
                        Dialog::MessageBox::ClosedCallback callback);

    // Lists of the value sheet, replacing *out.
    void getHumanStatusRank(std::vector<std::string>* out);
    void getHumanEquipName(std::vector<std::string>* out);
    void getHumanPostName(std::vector<std::string>* out);
    void getCastleBuildName(std::vector<std::string>* out);
    void getCommandErrorMessage(std::vector<std::string>* out);
    // One entry of those lists; "" outside the list.
    std::string getHumanStatusRank(Human::HumanStatusRank rank);
    std::string getHumanEquipName(Human::Equip equip);
    std::string getHumanPostName(Human::HumanPost post);
    std::string getCastleBuildName(Castle::TownType type);

    // The setting "IsEnableLoad": a saved game may be continued (false when never stored).
    bool isEnableLoadGame();
    void setEnableLoadGame(bool enable);

    // Online flows. connectLogin registers the player on first use (keeping the issued credential) and logs
    // in; connectAppInfoAndPlayerInfo checks the service's version against the build's (3), then reads the
    // player's record. Their callbacks run on success only; a failure shows "Connect Error" (Yes: a new title
    // screen, No: the end), a newer version "Version Error" (OK ends). buyItem registers a product with the
    // service and tells the player; a success stores "CachePayment", also when the screen is gone by then.
    void connectLogin(std::function<void()> callback);
    void connectAppInfoAndPlayerInfo(std::function<void(Syndrel::Player)> callback);
    void buyItem(std::string productId);
    // The buy callback the store dialog gets from the title and the options: the running screen's connecting
    // overlay, then 1.0 s later the free tier registered with the service or any other bought through the
    // screen's purchase listener; the store stays open.
    static std::function<bool(std::string)> storeBuyCallback();
    // What the selling screens do with the package's events: a success registers the first product with the
    // service; a failure shows "Buy Failed" over the overlay until it is closed, a cancel hides the overlay
    // first; the other events nothing.
    void reportPurchase(Util::Purchase::PurchaseType type, const std::vector<stage::StoreProduct>& products);

protected:
    stage::Node* mUIObject = nullptr;
    DatabasePipe* mPipe = nullptr;
    PlayerAttribute* mPlayerAttr = nullptr;
    std::unique_ptr<Human::Human> mHuman;
    Dialog::MessageBox* mMessageBox = nullptr;
    Dialog::MessageBoxQueue* mMessageBoxQueue = nullptr;
    stage::Node* mValues = nullptr;
    Syndrel::Syndrel mSyndrel;
    Dialog::PurchaseDialog* mPurchaseDialog = nullptr;

private:
    struct PendingMessage {
        std::string title;
        std::string text;
        Dialog::MessageBoxType type;
        Dialog::MessageBox::ClosedCallback callback;
    };

    void readValueList(const char* name, std::vector<std::string>* out);
    // The store's bought mark and its closing after "Buy Success"; nothing without a store.
    void markStoreBought();
    void closeStore();
    std::string valueListItem(const char* name, int32_t position);
    void createMessageBox(stage::Node* node);

    bool mEntryFinished = false;
    std::vector<PendingMessage> mPendingMessages;
};

} // namespace Holvaren::Qel::Scene
