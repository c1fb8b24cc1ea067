/*
 * Gives a screen its shared services: value lists from a layout file, a loading overlay, queued
 * message boxes, and the login and purchase flows. Messages pushed before the entry has finished
 * wait in a list, and onEntryFinished builds the box and its queue and hands them over. The
 * network flows run as chains of callbacks that look the screen up again at each reply and stop
 * with a message box on an error. A purchase goes from storeBuyCallback through the overlay's
 * delay to buyItem, directly for the free product or by way of reportPurchase.
 */
#include "ui/SceneBase.h"

#include "dialog/PurchaseDialog.h"
#include "model/human/Human.h"
#include "shell/TitleScene.h"
#include "stage/actions/Chain.h"
#include "stage/actions/Invoke.h"
#include "stage/actions/Wait.h"
#include "stage/loop/Runtime.h"
#include "stage/scene/Watch.h"
#include "stage/system/ADGConnectionForAndroid.h"
#include "stage/system/Log.h"
#include "stage/system/Settings.h"
#include "ui/MessageBoxQueue.h"
#include "util/Purchase.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Scene {

using Util::WidgetUtility;

namespace {
constexpr const char* kEnableLoadKey = "IsEnableLoad";
constexpr float kLoadingDelay = 1.0f;
} // namespace

SceneBase::SceneBase() = default;
SceneBase::~SceneBase() = default;

SceneBase* SceneBase::create(stage::Node* root) {
    auto* screen = new SceneBase();
    if (!screen->init(root)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

bool SceneBase::init() {
    // A values file that fails to load does not fail init; mValues stays null and the list readers
    // check for that.
    mValues = WidgetUtility::loadUI(CSB_VALUES);
    if (mValues != nullptr) {
        attach(mValues);
    }
    return true;
}

bool SceneBase::init(stage::Node* node) {
    // The values are loaded before the screen's own layout is set.
    if (!init()) {
        return false;
    }
    setUIObject(node);
    return true;
}

void SceneBase::showAd() {
    stage::ADGConnectionForAndroid::showBanner();
}

void SceneBase::hiddenAd() {
    stage::ADGConnectionForAndroid::hideBanner();
}

// callback does not run at once: it follows kLoadingDelay, as an action on this screen, whether
// the overlay is being shown or hidden. Without a UI object the call returns early and callback is
// dropped.
void SceneBase::setVisibleLoading(bool visible, LoadingType type, std::function<void()> callback) {
    if (mUIObject == nullptr) {
        return;
    }
    stage::Node* overlay = WidgetUtility::find(mUIObject, "Panel/Loading");
    WidgetUtility::setVisible(overlay, visible);
    // LOADING shows "LoadingText" and every other type shows "ConnectText", so exactly one of the
    // two is asked to be visible. Both are set on hiding too, which leaves the overlay ready for
    // its next use.
    const bool connect = (type != LoadingType::LOADING);
    WidgetUtility::setVisible(WidgetUtility::find(overlay, "Panel/ConnectText"), connect);
    WidgetUtility::setVisible(WidgetUtility::find(overlay, "Panel/LoadingText"), !connect);
    if (callback) {
        run(stage::Chain::create(
            {stage::Wait::create(kLoadingDelay), stage::Invoke::create(std::move(callback))}));
    }
}

void SceneBase::setHumanInstance(Human::Human* human) {
    // Copy first: human may be the officer this screen owns.
    auto fresh = std::make_unique<Human::Human>();
    // Null leaves a default-constructed officer, so mHuman is never null after this call.
    if (human != nullptr) {
        *fresh = *human;
    }
    mHuman = std::move(fresh);
}

void SceneBase::onEntryFinished() {
    stage::LayerNode::onEntryFinished();
    // Entry can finish more than once for the same screen; the box is built and the waiting
    // messages are delivered only the first time.
    if (mEntryFinished) {
        return;
    }
    mEntryFinished = true;
    stage::Node* panel = WidgetUtility::find(mUIObject, "Panel");
    if (panel != nullptr) {
        createMessageBox(panel->child("MessageBox"));
    }
    // The box node is looked for under "Panel" first, then directly under the UI object. The
    // second try also covers a first one that found a node but could not create the box.
    if (mMessageBox == nullptr) {
        createMessageBox(WidgetUtility::find(mUIObject, "MessageBox"));
    }
    // The flag is already set, so pushMessageBox no longer adds to the waiting list. The messages
    // go to the queue in the order they were pushed, or are logged as dropped when the screen has
    // no queue.
    std::vector<PendingMessage> pending = std::move(mPendingMessages);
    mPendingMessages.clear();
    for (PendingMessage& message : pending) {
        pushMessageBox(std::move(message.title), std::move(message.text), message.type,
                       std::move(message.callback));
    }
}

void SceneBase::createMessageBox(stage::Node* node) {
    // A screen gets at most one box, so a second call with another node does nothing.
    if (node == nullptr || mMessageBox != nullptr) {
        return;
    }
    Dialog::MessageBox* box = Dialog::MessageBox::create(node, "");
    if (box == nullptr) {
        return;
    }
    mMessageBox = box;
    attach(box);
    // The queue works on the box, so the box must exist first. If the queue cannot be made, the
    // box stays attached but pushMessageBox treats the screen as having none.
    Dialog::MessageBoxQueue* queue = Dialog::MessageBoxQueue::create(box);
    if (queue == nullptr) {
        return;
    }
    mMessageBoxQueue = queue;
    attach(queue);
}

void SceneBase::pushMessageBox(std::string title, std::string text, Dialog::MessageBoxType type,
                               Dialog::MessageBox::ClosedCallback callback) {
    // With a queue the message goes straight in; before the entry it waits; after an entry that
    // made no queue it is dropped with a debug line, and its callback is never called.
    if (mMessageBoxQueue != nullptr) {
        mMessageBoxQueue->pushMessageBox(std::move(title), std::move(text), type, std::move(callback));
    } else if (!mEntryFinished) {
        mPendingMessages.push_back({std::move(title), std::move(text), type, std::move(callback)});
    } else {
        stage::Log::debug("SceneBase: no message box on this screen; dropped \"" + title + "\"");
    }
}

void SceneBase::touch(stage::Node* widget, TouchHandler handler, SEType type) {
    // Uses the same sound wrapper as Object, so a screen's touches and a widget's touches behave
    // alike.
    WidgetUtility::addTouchUIEvent(widget, Object::withTouchSound(std::move(handler), type));
}

void SceneBase::readValueList(const char* name, std::vector<std::string>* out) {
    // The named child of the values node carries one comma-separated text, which is split into
    // out.
    stage::Node* node = mValues == nullptr ? nullptr : mValues->child(name);
    WidgetUtility::getUserDataContainer(node, out, ",");
}

// The whole list is read again for each item. The enum overloads below pass the enum's number as
// the position, so the order of a list in the layout must match its enum.
std::string SceneBase::valueListItem(const char* name, int32_t position) {
    std::vector<std::string> list;
    readValueList(name, &list);
    return Util::Utility::itemAt(list, position);
}

void SceneBase::getHumanStatusRank(std::vector<std::string>* out) {
    readValueList("HumanAvgStatus", out);
}

void SceneBase::getHumanEquipName(std::vector<std::string>* out) {
    readValueList("HumanEquip", out);
}

void SceneBase::getHumanPostName(std::vector<std::string>* out) {
    readValueList("HumanPost", out);
}

void SceneBase::getCastleBuildName(std::vector<std::string>* out) {
    readValueList("Build", out);
}

void SceneBase::getCommandErrorMessage(std::vector<std::string>* out) {
    readValueList("CommandError", out);
}

std::string SceneBase::getHumanStatusRank(Human::HumanStatusRank rank) {
    return valueListItem("HumanAvgStatus", static_cast<int32_t>(rank));
}

std::string SceneBase::getHumanEquipName(Human::Equip equip) {
    return valueListItem("HumanEquip", static_cast<int32_t>(equip));
}

std::string SceneBase::getHumanPostName(Human::HumanPost post) {
    return valueListItem("HumanPost", static_cast<int32_t>(post));
}

std::string SceneBase::getCastleBuildName(Castle::TownType type) {
    return valueListItem("Build", static_cast<int32_t>(type));
}

bool SceneBase::isEnableLoadGame() {
    // Reads false until setEnableLoadGame has stored something under the key.
    return stage::Settings::instance().getBool(kEnableLoadKey, false);
}

void SceneBase::setEnableLoadGame(bool enable) {
    stage::Settings::instance().setBool(kEnableLoadKey, enable);
}

namespace {

// Compared with the version the service reports: 3 goes on, 4 stops the start with the version
// error box.
constexpr int32_t kBuildVersionCode = 3;
constexpr int kRegistrationDraw = 1000000;
constexpr const char* kCachePaymentKey = "CachePayment";

// The box of a failed login or record request: Yes opens a new title screen, which logs in again; No ends the
// application.
void pushConnectError(SceneBase* screen, const std::vector<std::string>& texts) {
    // Position 0 of "ConnectErrorDescription" is the connection text; position 1 is used for the
    // version error.
    screen->pushMessageBox("Connect Error", Util::Utility::itemAt(texts, 0), Dialog::MessageBoxType::YES_NO,
                           [](Dialog::MessageBoxResult result) {
                               if (result == Dialog::MessageBoxResult::YES) {
                                   Util::Utility::changeScene(TitleScene::createScene(), true);
                               } else {
                                   stage::Runtime::instance().end();
                               }
                           });
}

// The screen a flow's reply goes on with: null when the screen is gone, or when the reply failed (the connect
// error box is then shown).
SceneBase* goOnWith(const stage::Watch<SceneBase>& self, Syndrel::Error error,
                    const std::vector<std::string>& texts) {
    SceneBase* screen = self.get();
    // When the screen is gone an error is passed over silently, since there is nowhere to show it.
    // Callers only need to test the result for null.
    if (screen != nullptr && error != Syndrel::ERROR_NONE) {
        pushConnectError(screen, texts);
        return nullptr;
    }
    return screen;
}

} // namespace

// The flows' callbacks hold the screen by a watch: a reply that arrives after the screen is gone touches
// nothing of it.
void SceneBase::connectLogin(std::function<void()> callback) {
    // A stored credential leads straight to the login; an empty one goes through registration
    // first and logs in from its reply.
    const std::string uuid = Syndrel::Syndrel::getUUID();
    // Drawn whether or not a credential is stored, the first draw first.
    const int first = Util::Utility::random(kRegistrationDraw);
    const int second = Util::Utility::random(kRegistrationDraw);
    const std::string name = Util::Utility::format("QelPlayer_%d_%d", first, second);
    std::vector<std::string> texts;
    readValueList("ConnectErrorDescription", &texts);
    stage::Watch<SceneBase> self(this);

    // The login step holds copies of the texts and the callback, because it may run from the
    // registration reply, long after this method has returned. callback is called only when the
    // login succeeded and the screen still exists.
    auto login = [self, texts, callback] {
        Syndrel::Syndrel client;
        client.connectPlayerLogin(
            [self, texts, callback](std::string, Syndrel::Error error) {
                if (goOnWith(self, error, texts) != nullptr && callback) {
                    callback();
                }
            },
            true);
    };
    if (!uuid.empty()) {
        Syndrel::Syndrel::setUUID(uuid, false);
        login();
        return;
    }
    mSyndrel.connectPlayerRegist(name, true,
                                 [self, texts, login](std::string credential, Syndrel::Error error) {
                                     if (error == Syndrel::ERROR_NONE) {
                                         // The service has registered the player: keep the credential even
                                         // when the screen is gone.
                                         Syndrel::Syndrel::setUUID(credential, true);
                                     }
                                     // A failed registration ends here with the error box, and no
                                     // login is tried.
                                     if (goOnWith(self, error, texts) != nullptr) {
                                         login();
                                     }
                                 });
}

// Asks for the application's data first and for the player's only after the version check, so
// callback runs once both requests have succeeded. Any failure or a too old build ends the chain
// without calling it.
void SceneBase::connectAppInfoAndPlayerInfo(std::function<void(Syndrel::Player)> callback) {
    std::vector<std::string> texts;
    readValueList("ConnectErrorDescription", &texts);
    stage::Watch<SceneBase> self(this);
    mSyndrel.connectAppInfo([self, texts, callback](Syndrel::Application app, Syndrel::Error error) {
        SceneBase* screen = goOnWith(self, error, texts);
        if (screen == nullptr) {
            return;
        }
        if (app.version_code > kBuildVersionCode) {
            screen->pushMessageBox("Version Error", Util::Utility::itemAt(texts, 1),
                                   Dialog::MessageBoxType::OK,
                                   [](Dialog::MessageBoxResult) { stage::Runtime::instance().end(); });
            return;
        }
        // The request goes through the checked screen instead of this, which may no longer exist
        // when the reply arrives.
        screen->mSyndrel.connectPlayerInfo(
            [self, texts, callback](Syndrel::Player player, Syndrel::Error error) {
                if (goOnWith(self, error, texts) != nullptr && callback) {
                    callback(player);
                }
            });
    });
}

void SceneBase::buyItem(std::string productId) {
    stage::Watch<SceneBase> self(this);
    mSyndrel.connectItemBuy(
        productId, Syndrel::PurchaseType::GOLD, [self](std::string, Syndrel::Error error) {
            SceneBase* screen = self.get();
            if (screen == nullptr) {
                // The purchase is registered all the same: remember it for the title screen.
                if (error == Syndrel::ERROR_NONE) {
                    stage::Settings::instance().setBool(kCachePaymentKey, true);
                }
                return;
            }
            // Without a callback no delayed action is started. The overlay then stays up behind
            // the result box and is hidden when that box is closed.
            screen->setVisibleLoading(true, LoadingType::CONNECT, nullptr);
            std::vector<std::string> texts;
            screen->readValueList("PurchaseDescription", &texts);
            if (error != Syndrel::ERROR_NONE) {
                // "PurchaseDescription" is read by position: 0 for success, 1 for a failed or
                // canceled purchase in reportPurchase, 2 for a failed connection here.
                screen->pushMessageBox("Connect Error", Util::Utility::itemAt(texts, 2),
                                       Dialog::MessageBoxType::OK, [self](Dialog::MessageBoxResult) {
                                           if (SceneBase* shown = self.get()) {
                                               shown->setVisibleLoading(false, LoadingType::CONNECT, nullptr);
                                           }
                                       });
                return;
            }
            // The mark appears at once, while the store itself closes only after the player has
            // closed the success box.
            screen->markStoreBought();
            screen->pushMessageBox("Buy Success", Util::Utility::itemAt(texts, 0), Dialog::MessageBoxType::OK,
                                   [self](Dialog::MessageBoxResult) {
                                       if (SceneBase* shown = self.get()) {
                                           shown->closeStore();
                                           shown->setVisibleLoading(false, LoadingType::CONNECT, nullptr);
                                       }
                                   });
            // The same flag is set whether the screen lived to see the reply or not.
            stage::Settings::instance().setBool(kCachePaymentKey, true);
        });
}

// A screen without a store (or before its entry has made it) buys without the mark and the closing.
void SceneBase::markStoreBought() {
    if (mPurchaseDialog != nullptr) {
        mPurchaseDialog->setVisibleBuyMark(true);
    }
}

void SceneBase::closeStore() {
    if (mPurchaseDialog != nullptr) {
        mPurchaseDialog->setVisible(false);
    }
}

// The running screen is looked up at each call, so the returned function captures nothing and can
// be kept across screen changes. It returns false in every case; the purchase itself goes on
// later.
std::function<bool(std::string)> SceneBase::storeBuyCallback() {
    return [](std::string productId) {
        SceneBase* screen = Util::Utility::runningSceneBase();
        if (screen == nullptr) {
            return false;
        }
        stage::Watch<SceneBase> self(screen);
        // The purchase starts only after the overlay's delay, so the screen is checked again by
        // then.
        screen->setVisibleLoading(true, LoadingType::CONNECT, [self, productId] {
            SceneBase* shown = self.get();
            if (shown == nullptr) {
                return;
            }
            if (productId == PRODUCT_ID_FREE) {
                // The free product skips the platform's store and is registered directly. Other
                // products need a screen that also derives from Purchase, which the cast finds out
                // at run time.
                shown->buyItem(productId);
            } else if (auto* seller = dynamic_cast<Util::Purchase::Purchase*>(shown); seller != nullptr) {
                seller->executePurchase(productId);
            }
        });
        return false;
    };
}

void SceneBase::reportPurchase(Util::Purchase::PurchaseType type,
                               const std::vector<stage::StoreProduct>& products) {
    using Util::Purchase::PurchaseType;
    if (type == PurchaseType::SUCCESS) {
        // The first product's name serves as the product id for buyItem, which reports the outcome
        // itself.
        if (!products.empty()) {
            buyItem(products.front().name);
        }
        return;
    }
    // Types other than success, failure and canceled show nothing.
    if (type != PurchaseType::FAILURE && type != PurchaseType::CANCELED) {
        return;
    }
    // A cancellation takes the overlay away at once, a failure only when the box is closed. Both
    // show the same text, and hiding the overlay a second time is harmless.
    if (type == PurchaseType::CANCELED) {
        setVisibleLoading(false, LoadingType::CONNECT, nullptr);
    }
    std::vector<std::string> texts;
    Util::WidgetUtility::getUserDataContainer(Util::WidgetUtility::find(mValues, "PurchaseDescription"),
                                              &texts, ",");
    stage::Watch<SceneBase> self(this);
    pushMessageBox("Buy Failed", Util::Utility::itemAt(texts, 1), Dialog::MessageBoxType::OK,
                   [self](Dialog::MessageBoxResult) {
                       if (SceneBase* screen = self.get()) {
                           screen->setVisibleLoading(false, LoadingType::CONNECT, nullptr);
                       }
                   });
}

} // namespace Holvaren::Qel::Scene
