#pragma once

#include <functional>
#include <string>

#include "ui/Object.h"

namespace stage {
class Node;
class Timeline;
} // namespace stage

namespace Holvaren::Qel::Dialog {

// Base of every dialog: a node of the screen's layout (the root) and the timeline of the dialog's own layout
// file, with the animations "in" and "out". Showing plays "in"; hiding plays "out" and, at its last frame,
// hides the root and calls onClosed(). The root stays visible while "out" plays, so a show requested then
// does nothing and the dialog still closes.
class DialogBase : public Object {
public:
    DialogBase() = default;
    ~DialogBase() override = default;

    void setVisible(bool visible) override;
    // Called once "out" has reached its last frame, after the root was hidden. Never called for a dialog
    // without a timeline (or whose timeline lacks "in" and "out": it shows and hides at once).
    virtual void onClosed() {}

    stage::Node* getRoot() const { return mRoot; }
    // True from the start of "out" until its last frame.
    bool isClosing() const { return mClosing; }

protected:
    // For the dialogs' init: binds the root, loads the timeline of layoutPath and runs it on the root.
    // False when root is null.
    bool bindLayout(stage::Node* root, const std::string& layoutPath);
    // Wires "Panel"/"CancelButton" to hide the dialog, and "Panel"/"SubmitButton" to run submit and then
    // hide it; both on touch-ended and only while the dialog lives.
    void wireSubmitCancel(std::function<void()> submit);
    // setVisible for the dialogs whose every opening starts with "Panel"/"SubmitButton" disabled: the
    // button is disabled when a hidden root is shown.
    void setVisibleSubmitDisabled(bool visible);
    // Stops a running "out": the root is hidden at once and onClosed() is not called.
    void cancelClose();

    stage::Node* mRoot = nullptr;
    stage::Timeline* mTimeline = nullptr;

private:
    bool mClosing = false;
};

} // namespace Holvaren::Qel::Dialog
