/*
 * Previews how a new tax rate would change one castle's income and dissatisfaction. initDialog
 * stores the castle and its present rate, fills the texts and places the slider. Slider changes
 * then go through changeTaxRate, which redraws the preview and enables the submit button. Submit
 * passes the old rate, the slider's percent and the castle to the callback, and applying the rate
 * is left to that callback.
 */
#include "dialog/CastleTaxRateDialog.h"

#include "dialog/CastlePane.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleUtil.h"
#include "stage/scene/Node.h"
#include "stage/scene/Watch.h"
#include "stage/widgets/Control.h"
#include "stage/widgets/ProgressBar.h"
#include "ui/CastleIcon.h"
#include "ui/SceneBase.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using Util::Utility;
using Util::WidgetUtility;

CastleTaxRateDialog* CastleTaxRateDialog::create(stage::Node* node) {
    auto* dialog = new CastleTaxRateDialog();
    if (dialog->init(node)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool CastleTaxRateDialog::init(stage::Node* node) {
    if (!Object::init() || !bindLayout(node, CSB_TAX_SETTING)) {
        return false;
    }
    mCastleIcon = CastlePane::createIcon(this, background());
    wireSubmitCancel([this] {
        if (mCallback) {
            // The new rate is read from the slider at submit and not stored beforehand; without a
            // slider it is reported as 0.
            stage::PercentSlider* slider = getTaxRateSlider();
            Callback callback = mCallback;
            callback(mOldRate, static_cast<float>(slider != nullptr ? slider->getPercent() : 0), mCastle);
        }
    });
    // The slider's listener reaches the dialog through a watch, so an event after its end is
    // ignored.
    stage::Watch<CastleTaxRateDialog> self(this);
    if (stage::PercentSlider* slider = getTaxRateSlider()) {
        slider->setSliderListener([self](stage::Node* sender, stage::SliderEvent event) {
            if (CastleTaxRateDialog* dialog = self.get()) {
                dialog->changeTaxRate(sender, event);
            }
        });
    }
    return true;
}

stage::Node* CastleTaxRateDialog::background() const {
    return WidgetUtility::find(mRoot, "Panel/Background");
}

stage::PercentSlider* CastleTaxRateDialog::getTaxRateSlider() const {
    return WidgetUtility::findAs<stage::PercentSlider>(background(), "TaxBack/TaxBar");
}

// Each change of visibility takes the base class's route for a disabled submit button;
// changeTaxRate enables the button.
void CastleTaxRateDialog::setVisible(bool visible) {
    setVisibleSubmitDisabled(visible);
}

void CastleTaxRateDialog::initDialog(Castle::Castle* castle) {
    if (castle == nullptr) {
        return;
    }
    // changeTaxRate ignores the slider until a castle is stored here.
    mCastle = castle;
    stage::Node* back = background();
    CastlePane::showName(back, mCastleIcon, castle);
    CastlePane::showDurability(back, *castle);

    Scene::SceneBase* screen = Utility::runningSceneBase();
    DatabasePipe* pipe = screen != nullptr ? screen->getPipe() : nullptr;
    PlayerAttribute* attr = screen != nullptr ? screen->getPlayerAttr() : nullptr;
    // The present and the updated income both start from this one figure, so they agree until the
    // slider moves. changeTaxRate passes the slider's percent where -1 stands here.
    const int income = Castle::CastleUtil::getIncomeCastle(pipe, attr, castle, -1.0f);
    const std::string rate = Utility::format("%d%", castle->getTaxRate());
    WidgetUtility::setText(WidgetUtility::find(back, "TaxBack/NowTaxRateText"), rate);
    WidgetUtility::setText(WidgetUtility::find(back, "TaxBack/TaxRateText"), rate);
    WidgetUtility::setText(WidgetUtility::find(back, "TaxBack/NowReturnText"), Utility::format("%d", income));
    WidgetUtility::setText(WidgetUtility::find(back, "TaxBack/UpdateReturnText"),
                           Utility::format("%d", income));

    // Kept apart from the slider, which moves on, so that submit can report the rate from before
    // the change.
    mOldRate = static_cast<float>(castle->getTaxRate());
    if (stage::PercentSlider* slider = getTaxRateSlider()) {
        slider->setPercent(castle->getTaxRate());
    }
}

// Rewrites the updated values and leaves the "Now" texts from initDialog for comparison. Other
// slider events, a sender that is no slider and a missing castle do nothing.
void CastleTaxRateDialog::changeTaxRate(stage::Node* sender, stage::SliderEvent event) {
    auto* slider = dynamic_cast<stage::PercentSlider*>(sender);
    if (event != stage::SliderEvent::PercentChanged || slider == nullptr || mCastle == nullptr) {
        return;
    }
    const int percent = slider->getPercent();
    Scene::SceneBase* screen = Utility::runningSceneBase();
    DatabasePipe* pipe = screen != nullptr ? screen->getPipe() : nullptr;
    PlayerAttribute* attr = screen != nullptr ? screen->getPlayerAttr() : nullptr;
    stage::Node* tax = WidgetUtility::find(background(), "TaxBack");
    WidgetUtility::setText(WidgetUtility::find(tax, "UpdateReturnText"),
                           Utility::format("%d", Castle::CastleUtil::getIncomeCastle(
                                                     pipe, attr, mCastle, static_cast<float>(percent))));
    WidgetUtility::setText(WidgetUtility::find(tax, "TaxRateText"), Utility::format("%d%", percent));
    // A percent change enables submit even when it leads back to the old rate.
    if (auto* submit = WidgetUtility::findAs<stage::Control>(mRoot, "Panel/SubmitButton")) {
        submit->setEnabled(true);
    }
    // The preview works on a copy: the shown castle keeps its rate.
    Castle::Castle preview(*mCastle);
    // getIncomeDissatisfaction takes no rate, unlike getIncomeCastle above, so the new rate has to
    // be set in the castle it is given.
    preview.setTaxRate(static_cast<uint8_t>(percent));
    const int change = Castle::CastleUtil::getIncomeDissatisfaction(attr, pipe, &preview);
    // A rise gets an explicit plus sign: 3 shows as "+3", while 0 and -2 show as they are.
    WidgetUtility::setText(WidgetUtility::find(tax, "UpdateDissatisfactionText"),
                           Utility::format(change > 0 ? "+%d" : "%d", change));
}

} // namespace Holvaren::Qel::Dialog
