#pragma once

#include <functional>
#include <vector>

#include "dialog/PickOneDialog.h"
#include "model/ModelForward.h"
#include "stage/scene/RetainVector.h"

namespace Holvaren::Qel::Icon {
class CastleIcon;
class CastleDetailIcon;
} // namespace Holvaren::Qel::Icon

namespace Holvaren::Qel::Dialog {

// The player's pick of one castle: castle rows and a pane with the castle's picture, name, nation, walls and
// its value cells (the two facilities, unrest, people, tax, goods, soldiers, gold). Submit with no castle
// picked only closes.
class SelectCastleDialog : public PickOneDialog<Castle::Castle> {
public:
    static SelectCastleDialog* create(stage::Node* node);

    virtual bool init(stage::Node* node);
    // The list is read during the call only; a null list changes nothing.
    void initDialog(const std::vector<Castle::Castle*>* castles);
    // The pane for the castle, or its empty state for null. A castle of no nation (or a gone one) names "-";
    // walls of no maximum show an empty bar.
    void setInfo(Castle::Castle* castle) override;
    void setInfoDetailIcon();

protected:
    Plate::ListViewMiniPlate* createRow(Castle::Castle* castle, std::function<void()> touched) override;

private:
    using Object::init;

    Icon::CastleIcon* mCastleIcon = nullptr;
    stage::RetainVector<Icon::CastleDetailIcon> mDetailIcons;
};

} // namespace Holvaren::Qel::Dialog
