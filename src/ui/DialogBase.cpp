/*
 * Opens and closes a dialog through the clips of its timeline. On closing, the dialog object is
 * hidden at once but its root only when "out" ends, so the two can differ for a while. bindLayout
 * must come before wireSubmitCancel and setVisible, since both work on the root it stores.
 */
#include "ui/DialogBase.h"

#include "stage/layout/Timeline.h"
#include "stage/scene/Node.h"
#include "stage/scene/Watch.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

bool DialogBase::bindLayout(stage::Node* root, const std::string& layoutPath) {
    mRoot = root;
    mTimeline = nullptr;
    if (root == nullptr) {
        return false;
    }
    mTimeline = Util::WidgetUtility::runAnimation(root, layoutPath);
    return true;
}

void DialogBase::wireSubmitCancel(std::function<void()> submit) {
    stage::Node* panel = mRoot != nullptr ? mRoot->child("Panel") : nullptr;
    stage::Watch<DialogBase> self(this);
    touch(
        Util::WidgetUtility::find(panel, "CancelButton"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (self && phase == stage::TouchPhase::Ended) {
                self->setVisible(false);
            }
        },
        SEType::CANCEL);
    touch(
        Util::WidgetUtility::find(panel, "SubmitButton"),
        [self, submit = std::move(submit)](stage::Node*, stage::TouchPhase phase) {
            if (!self || phase != stage::TouchPhase::Ended) {
                return;
            }
            if (submit) {
                submit();
            }
            // submit may have closed or released it.
            if (self) {
                self->setVisible(false);
            }
        },
        SEType::DECISION9);
}

void DialogBase::setVisible(bool visible) {
    if (mRoot == nullptr) {
        Object::setVisible(visible);
        return;
    }
    // The root is compared, not the dialog object. A second hide during "out", as when submit has
    // already closed the dialog, therefore passes this test, plays "out" again and replaces the
    // callback.
    if (mRoot->isVisible() == visible) {
        return;
    }
    Object::setVisible(visible);
    // A timeline without the clip (a layout file without animations) could never end the close.
    if (mTimeline == nullptr || !mTimeline->hasClip(visible ? "in" : "out")) {
        mRoot->setVisible(visible);
        return;
    }
    if (visible) {
        mClosing = false;
        mRoot->setVisible(true);
        mTimeline->playClip("in", false);
        // A callback left by an earlier "out" could otherwise hide the root again at the end of
        // "in".
        mTimeline->clearLastFrameCallback();
        return;
    }
    mClosing = true;
    mTimeline->playClip("out", false);
    stage::Watch<DialogBase> self(this);
    mTimeline->setLastFrameCallback([self]() {
        DialogBase* dialog = self.get();
        if (dialog == nullptr || dialog->mRoot == nullptr) {
            return;
        }
        dialog->mClosing = false;
        dialog->mRoot->setVisible(false);
        dialog->onClosed();
    });
}

void DialogBase::setVisibleSubmitDisabled(bool visible) {
    if (visible && mRoot != nullptr && !mRoot->isVisible()) {
        if (auto* submit = Util::WidgetUtility::findAs<stage::Control>(mRoot, "Panel/SubmitButton")) {
            submit->setEnabled(false);
        }
    }
    // The qualified call bypasses virtual dispatch, so an override of setVisible can use this
    // method without recursing. It comes last because the test above needs the root's state from
    // before the show.
    DialogBase::setVisible(visible);
}

void DialogBase::cancelClose() {
    if (!mClosing) {
        return;
    }
    // Only the root is left to hide, as setVisible hid the dialog object when "out" began.
    // Clearing the callback is what keeps onClosed from running.
    mClosing = false;
    if (mTimeline != nullptr) {
        mTimeline->clearLastFrameCallback();
    }
    if (mRoot != nullptr) {
        mRoot->setVisible(false);
    }
}

} // namespace Holvaren::Qel::Dialog
