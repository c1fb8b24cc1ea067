/*
 * Runs the message box: init binds the layout, plays the opening clip and wires the three buttons,
 * and setDialogInfo writes the texts and chooses which buttons show. A finished touch reaches
 * onButton, which runs the closed callback, then the notification callback, and then decides
 * whether to hide. That order lets the notification load another message into the same box and
 * keep it open.
 */
#include "ui/MessageBox.h"

#include "stage/layout/Timeline.h"
#include "stage/scene/Node.h"
#include "stage/scene/Watch.h"
#include "util/ResourceConstants.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using Util::WidgetUtility;

MessageBox* MessageBox::create(stage::Node* node, std::string text) {
    auto* box = new MessageBox();
    if (box->init(node, std::move(text))) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

bool MessageBox::init(stage::Node* node, std::string text) {
    if (!Object::init()) {
        return false;
    }
    if (!bindLayout(node, CSB_MESSAGE_BOX)) {
        return false;
    }
    if (mTimeline != nullptr) {
        mTimeline->playClip("in", false);
    }
    struct Button {
        const char* name;
        SEType sound;
        MessageBoxResult result;
    };
    for (const Button& button : {Button{"YesButton", SEType::DECISION9, MessageBoxResult::YES},
                                 Button{"NoButton", SEType::CANCEL, MessageBoxResult::NO},
                                 Button{"OKButton", SEType::DECISION9, MessageBoxResult::OK}}) {
        // Copied to a local because the handler outlives the loop and its temporary list; a
        // captured reference to button would dangle.
        const MessageBoxResult result = button.result;
        stage::Watch<MessageBox> self(this);
        touch(
            mRoot->child(button.name),
            [self, result](stage::Node*, stage::TouchPhase phase) {
                MessageBox* box = self.get();
                if (box != nullptr && phase == stage::TouchPhase::Ended) {
                    box->onButton(result);
                }
            },
            button.sound);
    }
    setDialogInfo("", std::move(text), MessageBoxType::OK);
    return true;
}

void MessageBox::setDialogInfo(std::string title, std::string text, MessageBoxType type) {
    if (mRoot == nullptr) {
        return;
    }
    stage::Node* panel = mRoot->child("Panel");
    WidgetUtility::setText(WidgetUtility::find(panel, "TitleText"), title);
    WidgetUtility::setText(WidgetUtility::find(panel, "Text"), text);
    const bool ok = (type == MessageBoxType::OK);
    WidgetUtility::setVisible(mRoot->child("OKButton"), ok);
    WidgetUtility::setVisible(mRoot->child("YesButton"), !ok);
    WidgetUtility::setVisible(mRoot->child("NoButton"), !ok);
}

void MessageBox::onButton(MessageBoxResult result) {
    // A release while the box is hidden or already playing "out" belongs to no message.
    if (mRoot == nullptr || !mRoot->isVisible() || isClosing()) {
        return;
    }
    // Taken out of the member before it is called, so a callback set during the calls below
    // belongs to the next message and is not wiped. The explicit null is needed because a
    // moved-from std::function is left in an unspecified state.
    ClosedCallback closed = std::move(mClosedCallback);
    mClosedCallback = nullptr;
    if (closed) {
        closed(result);
    }
    if (mNotificationCallback) {
        // A copy is run, so replacing the member from inside the callback does not destroy the
        // function while it runs.
        std::function<void()> notify = mNotificationCallback;
        notify();
    }
    // Read after the notification, which may have called forbidClose or canClose.
    if (mClosable) {
        setVisible(false);
    }
}

} // namespace Holvaren::Qel::Dialog
