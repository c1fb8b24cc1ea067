#pragma once

#include <functional>

#include "model/ModelForward.h"
#include "stage/widgets/PercentSlider.h"
#include "ui/DialogBase.h"

namespace Holvaren::Qel::Icon {
class CastleIcon;
}

namespace Holvaren::Qel::Dialog {

// The player sets one castle's tax rate with a slider, seeing the income and the monthly change of
// dissatisfaction the rate would bring. Submit stays disabled after each opening until the slider moves.
// The dialog changes nothing in the model; it keeps its callback from one opening to the next.
class CastleTaxRateDialog : public DialogBase {
public:
    // (old rate, new rate, castle)
    using Callback = std::function<void(float, float, Castle::Castle*)>;

    static CastleTaxRateDialog* create(stage::Node* node);

    void setVisible(bool visible) override;
    virtual bool init(stage::Node* node);

    // Shows the castle with its rate and income; null leaves the dialog as it was.
    void initDialog(Castle::Castle* castle);
    void setCallback(Callback callback) { mCallback = std::move(callback); }
    // The slider's listener: acts on a change of its percent only.
    void changeTaxRate(stage::Node* sender, stage::SliderEvent event);
    stage::PercentSlider* getTaxRateSlider() const;

private:
    using Object::init;

    stage::Node* background() const;

    Castle::Castle* mCastle = nullptr;
    Icon::CastleIcon* mCastleIcon = nullptr;
    Callback mCallback;
    float mOldRate = 0.0f;
};

} // namespace Holvaren::Qel::Dialog
