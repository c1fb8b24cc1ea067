/*
 * Lists castles as rows and writes the chosen castle's item count and trade rate into the pane.
 * init reads the comma-separated "TradeDescription" texts of the running scene into mTemplates,
 * and setInfo later formats the rate with the first two of them. initDialog passes the list and
 * the first castle to the base class's fill.
 */
#include "dialog/TradeDialog.h"

#include <cstdint>

#include "dialog/CastlePane.h"
#include "model/castle/Castle.h"
#include "stage/scene/Node.h"
#include "ui/CastleIcon.h"
#include "ui/ListViewMiniPlate.h"
#include "ui/SceneBase.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using Util::Utility;
using Util::WidgetUtility;

namespace {

// A rate as the pane shows it: a loaded save may hold any rate, and ten times it must not wrap.
std::string formatWide(const std::string& templ, int64_t value) {
    // The cast gives the argument one type wherever int64_t is defined differently, so the
    // template's conversion must be one for long long.
    return Utility::format(templ, static_cast<long long>(value));
}

} // namespace

TradeDialog* TradeDialog::create(stage::Node* node) {
    auto* dialog = new TradeDialog();
    if (dialog->init(node)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool TradeDialog::init(stage::Node* node) {
    if (!initPickOne(node, CSB_TRADE)) {
        return false;
    }
    mCastleIcon = CastlePane::createIcon(this, getBackground());
    // Read once, while the dialog is built. Without a running scene mTemplates stays empty and
    // init still succeeds.
    if (Scene::SceneBase* screen = Utility::runningSceneBase()) {
        stage::Node* values = screen->getValues();
        WidgetUtility::getUserDataContainer(values != nullptr ? values->child("TradeDescription") : nullptr,
                                            &mTemplates, ",");
    }
    return true;
}

void TradeDialog::initDialog(Castle::Castle* first, const std::vector<Castle::Castle*>* castles) {
    fill(castles, first);
}

Plate::ListViewMiniPlate* TradeDialog::createRow(Castle::Castle* castle, std::function<void()> touched) {
    Plate::ListViewMiniPlate* row = Plate::ListViewMiniPlate::create(castle);
    if (row != nullptr) {
        // The row passes its castle, but the argument is dropped because touched takes none.
        row->setTouchCastleCallback([touched = std::move(touched)](Castle::Castle*) { touched(); });
    }
    return row;
}

// Null clears the selection: the count becomes 0 and both rate texts become empty.
void TradeDialog::setInfo(Castle::Castle* castle) {
    mSelected = castle;
    stage::Node* background = getBackground();
    CastlePane::showName(background, mCastleIcon, castle);
    WidgetUtility::setText(WidgetUtility::find(background, "ItemBack/Text"),
                           Utility::format("%d", castle != nullptr ? castle->getTradeItemCount() : 0));
    // Widened before the multiplication below. A rate of 250 puts 250 in the first template and
    // 2500 in the second.
    const int64_t rate = castle != nullptr ? castle->getTradeRate() : 0;
    WidgetUtility::setText(WidgetUtility::find(background, "LabelBack/Text"),
                           castle != nullptr ? formatWide(Utility::itemAt(mTemplates, 0), rate) : "");
    WidgetUtility::setText(WidgetUtility::find(background, "FrameBack/Text"),
                           castle != nullptr ? formatWide(Utility::itemAt(mTemplates, 1), rate * 10) : "");
}

} // namespace Holvaren::Qel::Dialog
