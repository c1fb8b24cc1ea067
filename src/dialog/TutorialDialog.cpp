/*
 * Shows one numbered set of help pages at a time and remembers in the settings which sets were
 * opened. A caller asks isEndTutorial first, then calls initDialog and setVisible, because
 * initDialog already sets the mark that isEndTutorial reads. The page view chosen there is the one
 * nextPage turns.
 */
#include "dialog/TutorialDialog.h"

#include <string>

#include "stage/scene/Node.h"
#include "stage/scene/Watch.h"
#include "stage/system/Settings.h"
#include "stage/widgets/Pager.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using Util::Utility;
using Util::WidgetUtility;

namespace {

// Writing and reading the mark both go through this key, so changing its form would make seen
// tutorials appear again. Number 7 gives "Tutorial7".
std::string settingKey(int n) {
    return Utility::format("Tutorial%d", n);
}

} // namespace

TutorialDialog* TutorialDialog::create(stage::Node* node) {
    auto* dialog = new TutorialDialog();
    if (dialog->init(node)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool TutorialDialog::init(stage::Node* node) {
    if (!Object::init()) {
        return false;
    }
    if (!bindLayout(node, CSB_TUTORIAL)) {
        return false;
    }
    stage::Node* background = WidgetUtility::find(mRoot, "Panel/Background");
    stage::Watch<TutorialDialog> self(this);
    touch(
        WidgetUtility::find(background, "NextButton"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (TutorialDialog* dialog = self.get(); dialog != nullptr && phase == stage::TouchPhase::Ended) {
                dialog->nextPage();
            }
        },
        SEType::CURSOR);
    touch(
        WidgetUtility::find(background, "CloseButton"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (TutorialDialog* dialog = self.get(); dialog != nullptr && phase == stage::TouchPhase::Ended) {
                dialog->setVisible(false);
            }
        },
        SEType::CANCEL);
    return true;
}

void TutorialDialog::initDialog(int n) {
    // The old view must be hidden before the pointer is replaced, since nothing else remembers it
    // and two sets of pages would show together.
    if (mCurrentPageView != nullptr) {
        mCurrentPageView->setVisible(false);
    }
    stage::Node* background = WidgetUtility::find(mRoot, "Panel/Background");
    mCurrentPageView = WidgetUtility::findAs<stage::Pager>(background, Utility::format("Tutorial%d", n));
    if (mCurrentPageView != nullptr) {
        mCurrentPageView->setVisible(true);
    }
    // Recorded even without its pages: a missing tutorial must not come back at every turn.
    stage::Settings::instance().setBool(settingKey(n), true);
    WidgetUtility::setVisible(WidgetUtility::find(background, "NextButton"), true);
}

// Static, so it can be asked without a dialog.
bool TutorialDialog::isEndTutorial(int n) {
    return stage::Settings::instance().getBool(settingKey(n), false);
}

void TutorialDialog::nextPage() {
    // NextButton can be touched when no view was found, and a view without pages has no page 0 to
    // return to.
    if (mCurrentPageView == nullptr || mCurrentPageView->pageCount() == 0) {
        return;
    }
    // Pages count from 0: with three pages, page 1 leads to 2, and from 2 the next would be 3, so
    // it returns to 0.
    const int next = mCurrentPageView->currentPage() + 1;
    mCurrentPageView->scrollToPage(next >= mCurrentPageView->pageCount() ? 0 : next);
}

} // namespace Holvaren::Qel::Dialog
