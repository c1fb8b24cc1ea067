/*
 * Lets several messages share one MessageBox by showing the first and holding the rest.
 * pushMessageBox fills a free box directly or appends to four deques; after a button, the box's
 * notification calls showNextMessage, which loads the next message or marks the box free. mShowing
 * stays true from the first push until a button is pressed with nothing waiting.
 */
#include "ui/MessageBoxQueue.h"

#include "stage/scene/Watch.h"

namespace Holvaren::Qel::Dialog {

MessageBoxQueue* MessageBoxQueue::create(MessageBox* box) {
    auto* queue = new MessageBoxQueue();
    if (queue->init(box)) {
        queue->autorelease();
        return queue;
    }
    delete queue;
    return nullptr;
}

bool MessageBoxQueue::init(MessageBox* box) {
    if (!Object::init() || box == nullptr) {
        return false;
    }
    mMessageBox = box;
    stage::Watch<MessageBoxQueue> self(this);
    // The box keeps a single notification callback, so setting another one later would cut the
    // queue off.
    box->setNotificationCallback([self]() {
        if (MessageBoxQueue* queue = self.get()) {
            queue->showNextMessage();
        }
    });
    return true;
}

void MessageBoxQueue::pushMessageBox(std::string title, std::string text, MessageBoxType type,
                                     MessageBox::ClosedCallback callback) {
    // After pushes A, B and C, A shows while B and C wait. A push made inside a closed callback
    // also waits, since mShowing is still true, and takes its turn after that callback returns.
    if (mShowing) {
        mTitles.push_back(std::move(title));
        mTexts.push_back(std::move(text));
        mTypes.push_back(type);
        mCallbacks.push_back(std::move(callback));
        return;
    }
    // The last message of a run may still be playing "out": cancel that close so this one shows with "in".
    mMessageBox->cancelClosing();
    mMessageBox->setVisible(true);
    mMessageBox->setDialogInfo(std::move(title), std::move(text), type);
    mMessageBox->setClosedCallback(std::move(callback));
    mShowing = true;
}

void MessageBoxQueue::showNextMessage() {
    if (mTexts.empty()) {
        mShowing = false;
        mMessageBox->canClose();
        return;
    }
    // The four deques are pushed and popped together, so equal positions belong to one message.
    std::string title = std::move(mTitles.front());
    std::string text = std::move(mTexts.front());
    MessageBoxType type = mTypes.front();
    MessageBox::ClosedCallback callback = std::move(mCallbacks.front());
    mTitles.pop_front();
    mTexts.pop_front();
    mTypes.pop_front();
    mCallbacks.pop_front();
    mMessageBox->setDialogInfo(std::move(title), std::move(text), type);
    mMessageBox->setClosedCallback(std::move(callback));
    // The button press that led here is still being handled; forbidding the close keeps the box
    // open for the message just loaded.
    mMessageBox->forbidClose();
}

} // namespace Holvaren::Qel::Dialog
