#pragma once

#include <deque>
#include <functional>
#include <string>

#include "ui/MessageBox.h"
#include "ui/Object.h"

namespace Holvaren::Qel::Dialog {

// Feeds the screen's message box: a message shows at once when the box is free and otherwise waits; messages
// show one after another in push order, without an animation between them.
class MessageBoxQueue : public Object {
public:
    static MessageBoxQueue* create(MessageBox* box);
    virtual bool init(MessageBox* box);

    // The callback may be empty.
    void pushMessageBox(std::string title, std::string text, MessageBoxType type,
                        MessageBox::ClosedCallback callback);
    bool isShowing() const { return mShowing; }
    std::size_t waitingCount() const { return mTexts.size(); }

private:
    void showNextMessage();

    MessageBox* mMessageBox = nullptr;
    std::deque<std::string> mTitles;
    std::deque<std::string> mTexts;
    std::deque<MessageBoxType> mTypes;
    std::deque<MessageBox::ClosedCallback> mCallbacks;
    bool mShowing = false;
};

} // namespace Holvaren::Qel::Dialog
