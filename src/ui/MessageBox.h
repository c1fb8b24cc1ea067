#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/DialogBase.h"

namespace Holvaren::Qel::Dialog {

// Buttons of a message: OK alone, or Yes and No. Every value other than 0 acts as YES_NO.
enum class MessageBoxType : int32_t {
    OK = 0,
    YES_NO = 1,
};

// The button that closed a message.
enum class MessageBoxResult : int32_t {
    OK = 0,
    YES = 1,
    NO = 2,
};

// The screen's message box on its layout node "MessageBox": buttons "YesButton", "NoButton", "OKButton" and
// "Panel" with "TitleText" and "Text". A button acts on touch-ended, and only while the box shows and is not
// closing: the message's closed callback runs (at most once), then the notification callback, then the box
// hides unless closing was forbidden.
class MessageBox : public DialogBase {
public:
    using ClosedCallback = std::function<void(MessageBoxResult)>;

    static MessageBox* create(stage::Node* node, std::string text);
    virtual bool init(stage::Node* node, std::string text);

    // Shows the texts and the buttons of type; does not change the box's visibility.
    void setDialogInfo(std::string title, std::string text, MessageBoxType type);
    void setClosedCallback(ClosedCallback callback) { mClosedCallback = std::move(callback); }
    void setNotificationCallback(std::function<void()> callback) {
        mNotificationCallback = std::move(callback);
    }
    void forbidClose() { mClosable = false; }
    void canClose() { mClosable = true; }

    // For the queue: a push while "out" still plays cancels the close, so the new message shows with "in".
    void cancelClosing() { cancelClose(); }

private:
    void onButton(MessageBoxResult result);

    ClosedCallback mClosedCallback;
    bool mClosable = true;
    std::function<void()> mNotificationCallback;
};

} // namespace Holvaren::Qel::Dialog
