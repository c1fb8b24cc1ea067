/*
 * Lets the player pick a facility type for each of a castle's two town slots and previews the
 * resulting levels. init builds the buttons, and initDialog then loads the castle's present types
 * into mTown1 and mTown2, the state from which the level texts are drawn. A touch goes through
 * selectTown, which moves the row's frame, changes one of the two values and redraws the levels.
 * Submit passes both values to the callback. initDialog clears that callback, so setCallback has
 * to come after it.
 */
#include "dialog/CastleBuildDialog.h"

#include "dialog/CastlePane.h"
#include "model/castle/Castle.h"
#include "stage/scene/Node.h"
#include "stage/scene/Watch.h"
#include "stage/widgets/ProgressBar.h"
#include "ui/CastleBuildWideIcon.h"
#include "ui/CastleIcon.h"
#include "ui/SceneBase.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using Util::Utility;
using Util::WidgetUtility;

namespace {

// Buttons 0 to 3 belong to the first slot and 4 to 7 to the second, so kButtons must stay two rows
// of kRow.
constexpr size_t kButtons = 8;
constexpr size_t kRow = 4;

// Both rows offer the same types: k = 2 and k = 6 each give 2 + 1 = 3.
int typeOfButton(size_t k) {
    return static_cast<int>(k % kRow) + 1;
}

// The level a slot will have: its own when the type stays, one lower (at least 1) when it changes.
void showLevel(stage::Node* text, bool changed, int level) {
    // A changed slot of level 3 shows 2; one of level 1 would fall to 0 and is held at 1.
    const int shown = changed ? (level - 1 < 1 ? 1 : level - 1) : level;
    WidgetUtility::setText(text, Utility::format("Lv.%d", shown));
    if (text != nullptr) {
        text->setColor(changed ? stage::Rgb{255, 0, 0} : stage::Rgb{255, 255, 255});
    }
}

} // namespace

CastleBuildDialog* CastleBuildDialog::create(stage::Node* node) {
    auto* dialog = new CastleBuildDialog();
    if (dialog->init(node)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

stage::Node* CastleBuildDialog::background() const {
    return WidgetUtility::find(mRoot, "Panel/Background");
}

bool CastleBuildDialog::init(stage::Node* node) {
    if (!Object::init() || !bindLayout(node, CSB_BUILD)) {
        return false;
    }
    mCastleIcon = CastlePane::createIcon(this, background());
    wireSubmitCancel([this] {
        if (mCallback) {
            // The copy keeps the callable alive while it runs, even if it replaces mCallback
            // through setCallback or initDialog.
            Callback callback = mCallback;
            callback(mTown1, mTown2);
        }
    });
    // The touch handlers test watches on the dialog and the button before use, so a late touch
    // does not reach a destroyed object.
    stage::Watch<CastleBuildDialog> self(this);

    stage::Node* buildBack = WidgetUtility::find(background(), "BuildBack");
    for (size_t k = 0; k < kButtons; ++k) {
        stage::Node* node =
            WidgetUtility::find(buildBack, Utility::format("BuildIcon%d", static_cast<int>(k + 1)));
        Icon::CastleBuildWideIcon* button = Icon::CastleBuildWideIcon::create(node, 0);
        if (button == nullptr) {
            continue;
        }
        stage::Watch<Icon::CastleBuildWideIcon> watched(button);
        touch(
            node != nullptr ? node->child("Panel") : nullptr,
            [self, watched](stage::Node*, stage::TouchPhase phase) {
                if (self && watched && phase == stage::TouchPhase::Ended) {
                    self->selectTown(watched.get());
                }
            },
            SEType::CURSOR);
        attach(button);
        mButtons.pushBack(button);
        // The index is the button's place in mButtons, which also decides its type and its row.
        labelButton(mButtons.size() - 1);
    }
    return true;
}

// The name comes from the running scene and is empty while there is none; initDialog labels the
// buttons again and so refreshes it.
void CastleBuildDialog::labelButton(size_t k) {
    Icon::CastleBuildWideIcon* button = mButtons.at(k);
    if (button == nullptr) {
        return;
    }
    const int type = typeOfButton(k);
    Scene::SceneBase* screen = Utility::runningSceneBase();
    button->setString(screen != nullptr ? screen->getCastleBuildName(static_cast<Castle::TownType>(type))
                                        : "");
    button->setIcon(type);
}

void CastleBuildDialog::initDialog(Castle::Castle* castle) {
    if (castle == nullptr) {
        return;
    }
    setInfo(castle);
    for (size_t k = 0; k < mButtons.size(); ++k) {
        labelButton(k);
        // A slot whose type is outside 1 to 4 matches no button, so its row shows no frame.
        const int current = k < kRow ? castle->getTown() : castle->getTown2();
        mButtons.at(k)->setVisibleFrame(typeOfButton(k) == current);
    }
    // setInfo has drawn the levels against the previous choices, so they are drawn again once the
    // choices equal the castle's types.
    mTown1 = castle->getTown();
    mTown2 = castle->getTown2();
    updateLvInfo(castle);
    mCallback = nullptr;
}

// Later touches are compared with this castle. The choices already held stay as they are.
void CastleBuildDialog::setInfo(Castle::Castle* castle) {
    if (castle == nullptr) {
        return;
    }
    mCastle = castle;
    stage::Node* back = background();
    CastlePane::showName(back, mCastleIcon, castle);
    CastlePane::showDurability(back, *castle);
    updateLvInfo(castle);
}

void CastleBuildDialog::selectTown(Icon::CastleBuildWideIcon* button) {
    const long n = mButtons.indexOf(button);
    if (n < 0) {
        return;
    }
    const size_t first = static_cast<size_t>(n) < kRow ? 0 : kRow;
    // The other row keeps its frame. Button 5 gives first = 4, clears 4 to 7 and sets mTown2 to 5
    // % 4 + 1 = 2.
    for (size_t k = first; k < first + kRow && k < mButtons.size(); ++k) {
        mButtons.at(k)->setVisibleFrame(false);
    }
    button->setVisibleFrame(true);
    if (first == 0) {
        mTown1 = typeOfButton(static_cast<size_t>(n));
    } else {
        mTown2 = typeOfButton(static_cast<size_t>(n));
    }
    updateLvInfo(mCastle);
}

// Choosing the castle's present type again brings its full level back in white.
void CastleBuildDialog::updateLvInfo(Castle::Castle* castle) {
    if (castle == nullptr) {
        return;
    }
    stage::Node* buildBack = WidgetUtility::find(background(), "BuildBack");
    showLevel(WidgetUtility::find(buildBack, "LvText1"), mTown1 != castle->getTown(),
              castle->getTown1Level());
    showLevel(WidgetUtility::find(buildBack, "LvText2"), mTown2 != castle->getTown2(),
              castle->getTown2Level());
}

} // namespace Holvaren::Qel::Dialog
