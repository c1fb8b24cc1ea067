/*
 * Wires the buttons of the options sheet and keeps one stored switch in step with its ON/OFF
 * label. init gives each button a handler that runs at the end of a touch and only while the
 * dialog exists. The store, title and help buttons work through the running main scene and skip
 * that work when there is none. The switch lives in the shared settings, not in the dialog, so
 * initDialog must run to bring the label up to date with the stored value.
 */
#include "dialog/ConfigDialog.h"

#include "dialog/HelpDialog.h"
#include "dialog/PurchaseDialog.h"
#include "shell/MainScene.h"
#include "stage/scene/Watch.h"
#include "stage/system/Settings.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using Util::WidgetUtility;

namespace {
// The settings key; initDialog and switchBattle both read it with the default false, so a switch
// that was never stored shows as OFF.
constexpr const char* kFastBattle = "FastRPGBattle";

const char* onOff(bool on) {
    return on ? "ON" : "OFF";
}

// Wraps an action on the dialog as a touch handler. The handler holds a watch instead of a bare
// pointer and tests it at each touch, so a touch that arrives after the dialog is gone does
// nothing. Phases other than Ended are ignored, which gives one action per tap.
template <class F>
Object::TouchHandler onEnded(stage::Watch<ConfigDialog> self, F action) {
    return [self, action](stage::Node*, stage::TouchPhase phase) {
        if (self.get() != nullptr && phase == stage::TouchPhase::Ended) {
            action(self.get());
        }
    };
}
} // namespace

ConfigDialog* ConfigDialog::create(stage::Node* node) {
    auto* dialog = new ConfigDialog();
    if (dialog->init(node)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool ConfigDialog::init(stage::Node* node) {
    if (!Object::init() || !bindLayout(node, CSB_HISTORY_DETAIL)) {
        return false;
    }
    stage::Node* background = WidgetUtility::find(node, "Panel/Background");
    stage::Node* battle = WidgetUtility::find(background, "OptionBattle");
    stage::Node* text = WidgetUtility::find(battle, "ConfigText");
    stage::Watch<ConfigDialog> self(this);
    touch(WidgetUtility::find(background, "Button1"),
          onEnded(self,
                  [](ConfigDialog*) {
                      // The store opens over this sheet, which stays shown.
                      Scene::MainScene* main = Util::Utility::runningMainScene();
                      // The store is filled before it is shown, and a main scene without a
                      // purchase dialog leaves the tap without effect.
                      if (main != nullptr && main->getPurchaseDialog() != nullptr) {
                          main->getPurchaseDialog()->initDialog(Scene::SceneBase::storeBuyCallback(), true);
                          main->getPurchaseDialog()->setVisible(true);
                      }
                  }),
          SEType::CURSOR);
    touch(WidgetUtility::find(background, "Button4"),
          onEnded(self,
                  [](ConfigDialog*) {
                      if (Scene::MainScene* main = Util::Utility::runningMainScene(); main != nullptr) {
                          // Only the next scene is set here; the sheet does not close itself.
                          main->setNextScene(Scene::NEXT_SCENE_TITLE);
                      }
                  }),
          SEType::CURSOR);
    touch(WidgetUtility::find(background, "CloseButton"),
          onEnded(self, [](ConfigDialog* dialog) { dialog->setVisible(false); }), SEType::CANCEL);
    // The label is looked up once and captured by the handler, which hands it to switchBattle on
    // each tap.
    touch(battle, onEnded(self, [text](ConfigDialog* dialog) { dialog->switchBattle(text); }),
          SEType::CURSOR);
    touch(WidgetUtility::find(background, "HelpButton"),
          onEnded(self,
                  [](ConfigDialog* dialog) {
                      if (Scene::MainScene* main = Util::Utility::runningMainScene(); main != nullptr) {
                          if (HelpDialog* help = main->getHelpDialog(); help != nullptr) {
                              help->initDialog();
                              help->setVisible(true);
                          }
                      }
                      // Outside both checks, so the sheet closes even when there was no help
                      // dialog to open.
                      dialog->setVisible(false);
                  }),
          SEType::CANCEL);
    return true;
}

void ConfigDialog::initDialog() {
    WidgetUtility::setText(WidgetUtility::find(mRoot, "Panel/Background/OptionBattle/ConfigText"),
                           onOff(stage::Settings::instance().getBool(kFastBattle, false)));
}

// Reads the stored value anew instead of trusting the label, then writes and shows its opposite.
// With nothing stored yet, old is false, so the first tap stores true and shows ON, and the second
// stores false and shows OFF.
void ConfigDialog::switchBattle(stage::Node* text) {
    const bool old = stage::Settings::instance().getBool(kFastBattle, false);
    stage::Settings::instance().setBool(kFastBattle, !old);
    WidgetUtility::setText(text, onOff(!old));
}

} // namespace Holvaren::Qel::Dialog
