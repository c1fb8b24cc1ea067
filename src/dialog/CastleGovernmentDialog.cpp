/*
 * Collects policies for castles chosen from a list. A touched policy picture runs choose, which
 * records the policy in mChoices under the id of the castle last given to setInfo. Showing that
 * castle again brings back the recorded policy, or the castle's own if there is none. Submit gives
 * the callback a pointer to the map. initDialog clears the callback, so setCallback must follow
 * it.
 */
#include "dialog/CastleGovernmentDialog.h"

#include "dialog/CastlePane.h"
#include "stage/scene/Node.h"
#include "stage/scene/Watch.h"
#include "ui/CastleIcon.h"
#include "ui/ListViewMiniPlate.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using Util::Utility;
using Util::WidgetUtility;

CastleGovernmentDialog* CastleGovernmentDialog::create(stage::Node* node) {
    auto* dialog = new CastleGovernmentDialog();
    if (dialog->init(node)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool CastleGovernmentDialog::init(stage::Node* node) {
    if (!initPickOne(node, CSB_GOVERNMENT)) {
        return false;
    }
    mCastleIcon = CastlePane::createIcon(this, getBackground());
    stage::Watch<CastleGovernmentDialog> self(this);
    for (int n = 1; n <= 3; ++n) {
        // Pictures count from 1 and policies from 0: picture 3 stands for policy 2.
        const auto policy = static_cast<Castle::GovernmentType>(n - 1);
        touch(
            getImage(n),
            [self, policy](stage::Node*, stage::TouchPhase phase) {
                if (self && phase == stage::TouchPhase::Ended) {
                    self->choose(policy);
                }
            },
            SEType::CURSOR);
    }
    return true;
}

stage::Node* CastleGovernmentDialog::getImage(int n) const {
    if (n < 1 || n > 3) {
        return nullptr;
    }
    return WidgetUtility::find(getBackground(), Utility::format("PolicyBack/Image%d", n));
}

// Visits the three pictures each time, so the previous arrow goes out as the new one appears.
void CastleGovernmentDialog::setVisibleArrow(int n) {
    for (int i = 1; i <= 3; ++i) {
        stage::Node* image = getImage(i);
        WidgetUtility::setVisible(image != nullptr ? image->child("Arrow") : nullptr, i == n);
    }
}

void CastleGovernmentDialog::initDialog(const std::vector<Castle::Castle*>* castles) {
    if (castles == nullptr) {
        return;
    }
    // setInfo prefers a recorded choice to the castle's own policy, so old entries must be gone
    // before a castle is shown.
    mChoices.clear();
    fill(castles, castles->empty() ? nullptr : castles->front());
    mChoicesCallback = nullptr;
}

Plate::ListViewMiniPlate* CastleGovernmentDialog::createRow(Castle::Castle* castle,
                                                            std::function<void()> touched) {
    Plate::ListViewMiniPlate* row = Plate::ListViewMiniPlate::create(castle);
    if (row != nullptr) {
        // The row reports its castle, but touched takes no argument, so the wrapper drops it.
        row->setTouchCastleCallback([touched = std::move(touched)](Castle::Castle*) { touched(); });
    }
    return row;
}

void CastleGovernmentDialog::setInfo(Castle::Castle* castle) {
    // Cleared first, so that a null castle leaves no arrow behind.
    setVisibleArrow(0);
    mSelected = castle;
    CastlePane::showName(getBackground(), mCastleIcon, castle);
    if (castle == nullptr) {
        return;
    }
    const auto chosen = mChoices.find(castle->getCastleID());
    const int policy = chosen != mChoices.end() ? chosen->second : castle->getCommand1();
    setVisibleArrow(policy + 1);
}

void CastleGovernmentDialog::choose(Castle::GovernmentType policy) {
    // Without a selected castle the arrow still moves, but nothing is recorded.
    if (mSelected != nullptr) {
        mChoices[mSelected->getCastleID()] = policy;
    }
    setVisibleArrow(policy + 1);
}

void CastleGovernmentDialog::onSubmit() {
    if (mChoicesCallback) {
        // The copy stays valid if the callback opens the dialog anew and so clears
        // mChoicesCallback.
        ChoicesCallback callback = mChoicesCallback;
        callback(&mChoices);
    }
}

} // namespace Holvaren::Qel::Dialog
