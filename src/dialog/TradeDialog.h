#pragma once

#include <string>
#include <vector>

#include "dialog/PickOneDialog.h"
#include "model/ModelForward.h"

namespace Holvaren::Qel::Icon {
class CastleIcon;
}

namespace Holvaren::Qel::Dialog {

// The player's choice of the castle through which his nation trades: castle rows and a pane of the castle's
// trade values. Submit with no castle chosen only closes.
class TradeDialog : public PickOneDialog<Castle::Castle> {
public:
    static TradeDialog* create(stage::Node* node);

    virtual bool init(stage::Node* node);
    // first (may be null) is shown and its row highlighted; the list is read during the call only.
    void initDialog(Castle::Castle* first, const std::vector<Castle::Castle*>* castles);
    void setInfo(Castle::Castle* castle) override;

protected:
    Plate::ListViewMiniPlate* createRow(Castle::Castle* castle, std::function<void()> touched) override;

private:
    using Object::init;

    Icon::CastleIcon* mCastleIcon = nullptr;
    std::vector<std::string> mTemplates;
};

} // namespace Holvaren::Qel::Dialog
