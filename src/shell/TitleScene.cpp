/*
 * Runs the title screen in three stages. init() prepares the prompt and the notices dialog;
 * onEntryFinished() starts the title music, creates the store dialog and starts the login; the
 * first touch swaps the prompt for the menu, whose buttons all end in onMenuButton().
 * mButtonPressed lets one choice through at a time, and only a refused continue clears it again.
 * Continuing builds the world before the main scene, so a save that does not load leaves the
 * player on this menu.
 */
#include "shell/TitleScene.h"

#include "dialog/InfoDialog.h"
#include "dialog/PurchaseDialog.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "shell/AchievementScene.h"
#include "shell/CharacterMakeScene.h"
#include "shell/HistoryScene.h"
#include "shell/MainScene.h"
#include "shell/RankingScene.h"
#include "stage/actions/Chain.h"
#include "stage/actions/Forever.h"
#include "stage/actions/OpacityTo.h"
#include "stage/actions/ScaleTowards.h"
#include "stage/actions/Together.h"
#include "stage/actions/Wait.h"
#include "stage/layout/Timeline.h"
#include "stage/scene/Watch.h"
#include "stage/system/Settings.h"
#include "stage/widgets/PushButton.h"
#include "stream/SaveData.h"
#include "stream/SaveDataLoader.h"
#include "util/HVSound.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Scene {

namespace {
constexpr const char* kLayout = "res/Scene/TitleScene.csb";
} // namespace

CustomScene* TitleScene::createScene() {
    return SceneBase::createSceneFrom<TitleScene>(kLayout);
}

TitleScene* TitleScene::create(stage::Node* root) {
    auto* screen = new TitleScene();
    if (screen->init(root)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

bool TitleScene::init(stage::Node* node) {
    if (!SceneBase::init(node)) {
        return false;
    }
    Util::Utility::initSeed();
    initPurchase(false);
    refresh();
    stage::Node* prompt = Util::WidgetUtility::find(node, "Panel/PressStart");
    if (prompt != nullptr) {
        prompt->setOpacity(0);
        // One round takes four seconds: one to fade in, two at full opacity, one to fade out. The
        // opacity is set to 0 beforehand so that the first fade starts from nothing.
        prompt->run(stage::Forever::create(stage::Chain::create(
            {stage::OpacityTo::fadeIn(1.0f), stage::Wait::create(2.0f), stage::OpacityTo::fadeOut(1.0f)})));
    }
    touch(
        Util::WidgetUtility::find(node, "Panel"),
        [this](stage::Node*, stage::TouchPhase phase) {
            if (phase == stage::TouchPhase::Began) {
                onFirstTouch();
            }
        },
        SEType::CURSOR);
    // Must be set by the time onEntryFinished() runs, since that is where it decides whether to
    // log in.
    mMustConnect = true;
    mInfoDialog = Dialog::InfoDialog::create(Util::WidgetUtility::find(node, "Panel/Info"));
    if (mInfoDialog != nullptr) {
        attach(mInfoDialog);
    }
    return true;
}

stage::Node* TitleScene::menuPanel() {
    return Util::WidgetUtility::find(mUIObject, "Panel/Panel");
}

// The prompt's visibility is the latch: the last step hides it, so later touches on the panel
// return at once and the buttons are not wired twice.
void TitleScene::onFirstTouch() {
    stage::Node* prompt = Util::WidgetUtility::find(mUIObject, "Panel/PressStart");
    if (prompt == nullptr || !prompt->isVisible()) {
        return;
    }
    stage::Node* menu = menuPanel();
    Util::WidgetUtility::setVisible(menu, true);
    if (stage::Timeline* timeline = Util::WidgetUtility::loadAnimation(kLayout); timeline != nullptr) {
        mUIObject->run(timeline);
        timeline->playFromFrame(0, false);
    }
    if (menu != nullptr) {
        for (stage::Node* child : menu->children()) {
            // The panel can hold other nodes than buttons; only the buttons get a handler.
            if (dynamic_cast<stage::PushButton*>(child) == nullptr) {
                continue;
            }
            touchButton(child);
            // The button is hidden rather than removed, as refuseContinue() also does later when a
            // save turns out not to load.
            if (child->getName() == "Button2" && !isEnableLoadGame()) {
                child->setVisible(false);
            }
        }
    }
    prompt->setVisible(false);
}

void TitleScene::onEntryFinished() {
    SceneBase::onEntryFinished();
    Util::HVSound* sound = Util::HVSound::getInstance();
    sound->stopBackgroundMusic();
    sound->playBackgroundMusic(BGM_TITLE, false);
    // Created before the login starts, because the callback in connect() opens this dialog.
    mPurchaseDialog = Dialog::PurchaseDialog::create(Util::WidgetUtility::find(mUIObject, "Panel/Purchase"));
    if (mPurchaseDialog != nullptr) {
        attach(mPurchaseDialog);
    }
    if (mMustConnect) {
        setVisibleLoading(true, LoadingType::CONNECT, [this] { connect(); });
    }
    showAd();
}

void TitleScene::touchButton(stage::Node* button) {
    touch(
        button,
        [this](stage::Node* sender, stage::TouchPhase phase) {
            if (phase == stage::TouchPhase::Began) {
                onMenuButton(sender);
            }
        },
        SEType::CURSOR);
}

void TitleScene::disableButtons() {
    stage::Node* menu = menuPanel();
    if (menu == nullptr) {
        return;
    }
    for (stage::Node* child : menu->children()) {
        if (auto* button = dynamic_cast<stage::PushButton*>(child); button != nullptr) {
            button->setEnabled(false);
        }
    }
}

void TitleScene::onMenuButton(stage::Node* button) {
    if (mButtonPressed || button == nullptr) {
        return;
    }
    const std::string& name = button->getName();
    button->run(
        stage::Together::create({stage::ScaleTowards::create(0.3f, 1.5f), stage::OpacityTo::fadeOut(0.3f)}));
    disableButtons();
    if (name == "Button1") {
        Util::Utility::changeScene(CharacterMakeScene::createScene(), true);
    } else if (name == "Button2") {
        // The load is handed over as a callback of the loading display instead of being called
        // directly. This is the one choice that can come back to the menu.
        setVisibleLoading(true, LoadingType::LOADING, [this] { continueGame(); });
    } else if (name == "Button3") {
        Util::Utility::changeScene(HistoryScene::createScene(), true);
    } else if (name == "Button4") {
        Util::Utility::changeScene(AchievementScene::createScene(), true);
    } else if (name == "Button5") {
        Util::Utility::changeScene(RankingScene::createScene(), true);
    }
    mButtonPressed = true;
}

// Loads the automatic save into a new registry and attributes, and only then creates the main
// scene that receives them. Each step that fails goes through refuseContinue().
void TitleScene::continueGame() {
    DatabasePipe* pipe = DatabasePipe::create();
    PlayerAttribute* attributes = PlayerAttribute::create(pipe);
    mPipe = pipe;
    mPlayerAttr = attributes;
    Stream::SaveDataLoader loader;
    if (pipe == nullptr || attributes == nullptr ||
        !loader.load(Stream::SaveData::getAutoSaveFullFilename(), attributes, pipe)) {
        refuseContinue();
        return;
    }
    CustomScene* scene = MainScene::createScene();
    auto* main = scene != nullptr ? dynamic_cast<MainScene*>(scene->getBaseLayer()) : nullptr;
    if (main == nullptr) {
        refuseContinue();
        return;
    }
    // Both objects are set on the main layer and also attached to it before the scene changes, so
    // they live on with that layer and not with this screen.
    main->setPlayerAttribute(attributes);
    main->setDatabasePipe(pipe);
    main->attach(attributes);
    main->attach(pipe);
    Util::Utility::changeScene(scene, true);
}

// Undoes what onMenuButton() and disableButtons() did, so that the menu can be used again.
void TitleScene::refuseContinue() {
    // The registry and attributes made for the continue were never attached: the release pool takes them.
    mPipe = nullptr;
    mPlayerAttr = nullptr;
    setVisibleLoading(false, LoadingType::LOADING, nullptr);
    setEnableLoadGame(false);
    stage::Node* menu = menuPanel();
    Util::WidgetUtility::setVisible(Util::WidgetUtility::find(menu, "Button2"), false);
    if (menu != nullptr) {
        for (stage::Node* child : menu->children()) {
            if (auto* button = dynamic_cast<stage::PushButton*>(child); button != nullptr) {
                // The running effect has to stop first; otherwise it would go on changing the
                // scale and opacity restored below.
                button->stopActions();
                button->setScale(1.0f);
                button->setOpacity(255);
                button->setEnabled(true);
            }
        }
    }
    mButtonPressed = false;
    pushMessageBox(
        "Load Error",
        Util::WidgetUtility::getUserData(Util::WidgetUtility::find(mValues, "LoadErrorDescription")),
        Dialog::MessageBoxType::OK, nullptr);
}

// The callback closes the loading display before it opens a dialog. "CachePayment" chooses which:
// true gives the notices, false or not stored gives the store. Either dialog may be null, and then
// nothing opens.
void TitleScene::connect() {
    connectLogin([this] {
        setVisibleLoading(false, LoadingType::CONNECT, nullptr);
        if (stage::Settings::instance().getBool("CachePayment", false)) {
            if (mInfoDialog != nullptr) {
                mInfoDialog->initDialog();
                mInfoDialog->setVisible(true);
            }
        } else if (mPurchaseDialog != nullptr) {
            // The advertisement is hidden before the store dialog comes up; the notices leave it
            // as it is.
            hiddenAd();
            mPurchaseDialog->initDialog(storeBuyCallback(), false);
            mPurchaseDialog->setVisible(true);
        }
    });
}

void TitleScene::onPurchase(Util::Purchase::PurchaseType type, std::vector<Product> products, std::string,
                            bool) {
    reportPurchase(type, products);
}

} // namespace Holvaren::Qel::Scene
