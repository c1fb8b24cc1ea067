#pragma once

#include <functional>
#include <string>
#include <vector>

#include "online/Syndrel.h"
#include "stage/scene/RetainVector.h"
#include "ui/DialogBase.h"

namespace stage {
class Node;
}

namespace Holvaren::Qel::Dialog {

// The supporter store: twelve tiers, the first free. A touched tier is chosen; "Payment" hands its product id
// to the opener's buy callback, whose true closes the store. A bought mark shows once the player's record at
// the service lists any of the products, and hides the free tier.
class PurchaseDialog : public DialogBase {
public:
    using BuyCallback = std::function<bool(std::string)>;

    static PurchaseDialog* create(stage::Node* node);

    virtual bool init(stage::Node* node);
    // "Text" hidden when hideText; the callback replaced; the mark shown, or the player's record asked for
    // it. The chosen tier stays.
    void initDialog(BuyCallback callback, bool hideText);
    // "BuyText" shown and the free tier hidden, or the reverse.
    void setVisibleBuyMark(bool visible);

    const std::string& getProductId() const { return mProductId; }

private:
    void choose(size_t index);
    void pay();

    stage::RetainVector<stage::Node> mProductButtons;
    BuyCallback mCallback;
    std::string mProductId;
    Syndrel::Syndrel mSyndrel;
    std::vector<std::string> mProductIds;
    bool mBought = false;
    stage::Node* mPayment = nullptr;
};

} // namespace Holvaren::Qel::Dialog
