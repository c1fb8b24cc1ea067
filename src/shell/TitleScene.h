#pragma once

#include <string>
#include <vector>

#include "dialog/PurchaseDialog.h"
#include "ui/SceneBase.h"
#include "util/Purchase.h"

class CustomScene;

namespace stage {
class Node;
}

namespace Holvaren::Qel::Dialog {
class InfoDialog;
}

namespace Holvaren::Qel::Scene {

// The hub: a blinking prompt, then the menu of new game, continue, history, achievements and ranking. At
// start-up (and after a failed login) it logs the player in, then opens the store or, once the device has
// bought, the notices. It is the purchase listener while it is shown.
class TitleScene : public SceneBase, public Util::Purchase::Purchase {
public:
    static CustomScene* createScene();
    static TitleScene* create(stage::Node* root);

    bool init(stage::Node* node) override;
    void onEntryFinished() override;

    virtual bool getMustConnect() { return mMustConnect; }
    virtual void setMustConnect(bool mustConnect) { mMustConnect = mustConnect; }

    // Wires one menu button to the menu handler.
    void touchButton(stage::Node* button);
    // Every button of the menu panel stops reacting.
    void disableButtons();
    // Starts the login.
    void connect();

    // A success registers the product with the service; a failure or a cancel shows "Buy Failed".
    void onPurchase(Util::Purchase::PurchaseType type, std::vector<Product> products, std::string message,
                    bool flag) override;

    bool isButtonPressed() const { return mButtonPressed; }
    Dialog::InfoDialog* getInfoDialog() { return mInfoDialog; }
    Dialog::PurchaseDialog* getPurchaseDialog() { return mPurchaseDialog; }

private:
    void onFirstTouch();
    void onMenuButton(stage::Node* button);
    void continueGame();
    // A save that does not load: back to the menu, continuing switched off, one box.
    void refuseContinue();
    stage::Node* menuPanel();

    bool mButtonPressed = false;
    bool mMustConnect = false;
    Dialog::InfoDialog* mInfoDialog = nullptr;
};

} // namespace Holvaren::Qel::Scene
