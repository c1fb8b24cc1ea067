/*
 * Ties each store button to a product id by position: ButtonN stands for entry N - 1 of
 * mProductIds, and choose turns that index into the id that pay later hands on. init has to run
 * first, since it fills the table and finds the payment button, which stays dimmed and disabled
 * until a tier is chosen. initDialog then runs for each opening and, unless a purchase is already
 * known, asks the service about it; the reply reaches the dialog through a watched pointer.
 */
#include "dialog/PurchaseDialog.h"

#include "stage/scene/Watch.h"
#include "stage/widgets/Control.h"
#include "stage/widgets/ScrollBox.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using Util::WidgetUtility;

namespace {
constexpr int kDimmed = 190;

// A null node, or one that is not a control, fails the cast and is left alone, so callers need no
// check of their own.
void enable(stage::Node* node, bool enabled) {
    if (auto* control = dynamic_cast<stage::Control*>(node); control != nullptr) {
        control->setEnabled(enabled);
    }
}
} // namespace

// A failed init deletes the half-built dialog and gives null, so the caller has to check the
// result.
PurchaseDialog* PurchaseDialog::create(stage::Node* node) {
    auto* dialog = new PurchaseDialog();
    if (dialog->init(node)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool PurchaseDialog::init(stage::Node* node) {
    if (!Object::init() || !bindLayout(node, CSB_PURCHASE)) {
        return false;
    }
    stage::Node* panel = WidgetUtility::find(node, "Panel");
    stage::Node* background = WidgetUtility::find(panel, "Background");
    mPayment = WidgetUtility::find(background, "Payment");
    if (mPayment != nullptr) {
        mPayment->setOpacity(kDimmed);
    }
    enable(mPayment, false);
    // The order is the contract with the layout: the first id belongs to Button1, the second to
    // Button2, and so on.
    mProductIds = {PRODUCT_ID_FREE, PRODUCT_ID_120,  PRODUCT_ID_250,  PRODUCT_ID_400,
                   PRODUCT_ID_600,  PRODUCT_ID_960,  PRODUCT_ID_1080, PRODUCT_ID_1600,
                   PRODUCT_ID_2200, PRODUCT_ID_5000, PRODUCT_ID_7400, PRODUCT_ID_9800};
    stage::Watch<PurchaseDialog> self(this);
    for (size_t i = 0; i < mProductIds.size(); ++i) {
        stage::Node* button = WidgetUtility::find(background, Util::Utility::format("Button%d", i + 1));
        if (button == nullptr) {
            // Skipping a missing button does not shift the others, because each callback captures
            // its own i.
            continue;
        }
        mProductButtons.pushBack(button);
        touch(
            button,
            [self, i](stage::Node*, stage::TouchPhase phase) {
                if (self.get() != nullptr && phase == stage::TouchPhase::Ended) {
                    self.get()->choose(i);
                }
            },
            SEType::CURSOR);
    }
    touch(
        WidgetUtility::find(panel, "CloseButton"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (self.get() != nullptr && phase == stage::TouchPhase::Ended) {
                self.get()->setVisible(false);
            }
        },
        SEType::CANCEL);
    touch(
        mPayment,
        [self](stage::Node*, stage::TouchPhase phase) {
            if (self.get() != nullptr && phase == stage::TouchPhase::Ended) {
                self.get()->pay();
            }
        },
        SEType::CANCEL);
    if (auto* scroll = WidgetUtility::findAs<stage::ScrollBox>(background, "ScrollView"); scroll != nullptr) {
        scroll->setScrollBarEnabled(false);
    }
    return true;
}

// Index 2, for example, takes the third id and enlarges Button3.
void PurchaseDialog::choose(size_t index) {
    if (index >= mProductIds.size()) {
        return;
    }
    mProductId = mProductIds[index];
    stage::Node* touched =
        WidgetUtility::find(mRoot, Util::Utility::format("Panel/Background/Button%d", index + 1));
    // All buttons are reset first, so the tier chosen before does not stay enlarged.
    for (stage::Node* button : mProductButtons) {
        button->setScale(1.0f);
        button->setOpacity(kDimmed);
    }
    if (touched != nullptr) {
        touched->setScale(1.2f);
        touched->setOpacity(255);
    }
    if (mPayment != nullptr) {
        mPayment->setOpacity(255);
    }
    enable(mPayment, true);
}

void PurchaseDialog::pay() {
    if (!mCallback) {
        return;
    }
    // The call goes through a copy, because the callback may reopen the store through initDialog,
    // which replaces mCallback while it would still be running.
    const BuyCallback callback = mCallback;
    // A false result leaves the store open with the tier still chosen.
    if (callback(mProductId)) {
        setVisible(false);
    }
}

void PurchaseDialog::initDialog(BuyCallback callback, bool hideText) {
    stage::Node* background = WidgetUtility::find(mRoot, "Panel/Background");
    WidgetUtility::setVisible(WidgetUtility::find(background, "Text"), !hideText);
    mCallback = std::move(callback);
    // A purchase once seen is remembered, so later openings skip the request.
    if (mBought) {
        setVisibleBuyMark(true);
        return;
    }
    stage::Watch<PurchaseDialog> self(this);
    mSyndrel.connectPlayerInfo([self](Syndrel::Player player, Syndrel::Error error) {
        PurchaseDialog* dialog = self.get();
        // On an error the mark stays as it was and mBought stays false, so the next opening asks
        // again.
        if (dialog == nullptr || error != Syndrel::ERROR_NONE) {
            return;
        }
        for (const std::string& id : dialog->mProductIds) {
            if (player.item.count(id) != 0) {
                dialog->mBought = true;
                dialog->setVisibleBuyMark(true);
                return;
            }
        }
    });
}

void PurchaseDialog::setVisibleBuyMark(bool visible) {
    stage::Node* background = WidgetUtility::find(mRoot, "Panel/Background");
    WidgetUtility::setVisible(WidgetUtility::find(background, "BuyText"), visible);
    WidgetUtility::setVisible(WidgetUtility::find(background, "Button1"), !visible);
}

} // namespace Holvaren::Qel::Dialog
