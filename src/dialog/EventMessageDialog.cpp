/*
 * Plays one game event at a time as a run of pages, an optional result page and a close, and then
 * moves on to the next one waiting. initDialog starts an event or queues it; taps and choice
 * buttons both lead to nextPage, which picks the next step from the event's own read position and
 * mResultShown. A non-null mEvent marks the dialog as busy from initDialog until onClosed has run
 * the callback. onClosed then clears it and feeds the front of the queues back through initDialog.
 */
#include "dialog/EventMessageDialog.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gameevent/GameEvent.h"
#include "gameevent/GameEventUtil.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "shell/MainScene.h"
#include "stage/scene/Node.h"
#include "stage/scene/Watch.h"
#include "stage/widgets/TextLabel.h"
#include "ui/FaceIcon.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using GameEvent::EventResultSelectType;
using Util::Utility;
using Util::WidgetUtility;

namespace {

// Bounds the layout's "Selector%d" names, the selection values made from the same numbers and the
// choices taken from a page, so the three must change together.
constexpr int kSelectorCount = 3;
constexpr int kBlockTextCount = 4;

PlayerAttribute* runningAttributes() {
    Scene::SceneBase* screen = Utility::runningSceneBase();
    return screen != nullptr ? screen->getPlayerAttr() : nullptr;
}

DatabasePipe* runningPipe() {
    Scene::SceneBase* screen = Utility::runningSceneBase();
    return screen != nullptr ? screen->getPipe() : nullptr;
}

} // namespace

EventMessageDialog* EventMessageDialog::create(stage::Node* node) {
    auto* dialog = new EventMessageDialog();
    if (dialog->init(node)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool EventMessageDialog::init(stage::Node* node) {
    if (!Object::init()) {
        return false;
    }
    if (!bindLayout(node, CSB_EVENT_MESSAGE)) {
        return false;
    }
    stage::Node* panel = mRoot->child("Panel");
    // Face 0 only fills the icon until the first page sets its own; without an icon, pages are
    // shown with no face.
    if (Icon::FaceIcon* face =
            Icon::FaceIcon::create(WidgetUtility::find(panel, "MessageBox/FacePanel"), 0)) {
        mFaceIcon = face;
        attach(face);
    }
    stage::Watch<EventMessageDialog> self(this);
    touch(
        panel,
        [self](stage::Node*, stage::TouchPhase phase) {
            EventMessageDialog* dialog = self.get();
            if (dialog == nullptr || phase != stage::TouchPhase::Ended || dialog->mRoot == nullptr) {
                return;
            }
            // While a choice is offered the panel is deaf: the player must pick.
            stage::Node* first = WidgetUtility::find(dialog->mRoot, "Panel/Selector1");
            if (first == nullptr || !first->isVisible()) {
                dialog->nextPage();
            }
        },
        SEType::CURSOR);
    for (int i = 1; i <= kSelectorCount; ++i) {
        // The button's number is its selection value: a tap on "Selector2" hands on the value 2.
        const auto select = static_cast<EventResultSelectType>(i);
        touch(
            WidgetUtility::find(panel, Utility::format("Selector%d", i)),
            [self, select](stage::Node*, stage::TouchPhase phase) {
                EventMessageDialog* dialog = self.get();
                if (dialog != nullptr && phase == stage::TouchPhase::Ended) {
                    dialog->onSelector(select);
                }
            },
            SEType::CURSOR);
    }
    for (int i = 1; i <= kSelectorCount; ++i) {
        WidgetUtility::setVisible(WidgetUtility::find(panel, Utility::format("Selector%d", i)), false);
    }
    mRoot->setVisible(false);
    return true;
}

void EventMessageDialog::initDialog(GameEvent::GameEvent* event, GameEvent::EventOptionParams params,
                                    ResultCallback callback) {
    if (event == nullptr) {
        return;
    }
    // mEvent is still set while the closing animation plays and while the callback runs, so an
    // event arriving then is queued too and does not overwrite the one being finished.
    if (mEvent != nullptr) {
        reserveve(event, std::move(params), std::move(callback));
        return;
    }
    // Reset for each event, so one that offers no choice reports NORMAL and not the choice of the
    // event before it.
    mSelect = EventResultSelectType::NORMAL;
    mEvent = event;
    mCallback = std::move(callback);
    mParams = std::move(params);
    mResultShown = false;
    // The event keeps its own read position, so it is rewound before the first page is taken from
    // it.
    mEvent->seekFirstMessage();
    setMessageFromEvent();
    setHeaderAndFooterVisible(false);
}

void EventMessageDialog::setVisible(bool visible) {
    DialogBase::setVisible(visible);
}

void EventMessageDialog::reserveve(GameEvent::GameEvent* event, GameEvent::EventOptionParams params,
                                   ResultCallback callback) {
    // The three queues are pushed and popped together; entries at the same position belong to one
    // event.
    mQueuedCallbacks.push_back(std::move(callback));
    mQueuedEvents.push_back(event);
    mQueuedParams.push_back(std::move(params));
}

void EventMessageDialog::onSelector(EventResultSelectType select) {
    if (mRoot == nullptr) {
        return;
    }
    // Stored before the page turns, because the result page reads it to choose its lines. When an
    // event has several choice pages, the last choice is the one that counts.
    mSelect = select;
    // Put away before the page turns: a choice page that follows shows its own buttons.
    stage::Node* panel = mRoot->child("Panel");
    for (int i = 1; i <= kSelectorCount; ++i) {
        WidgetUtility::setVisible(WidgetUtility::find(panel, Utility::format("Selector%d", i)), false);
    }
    nextPage();
}

void EventMessageDialog::setMessageFromEvent() {
    if (mEvent == nullptr || mRoot == nullptr) {
        return;
    }
    PlayerAttribute* attr = runningAttributes();
    DatabasePipe* pipe = runningPipe();
    Human::Human* player = nullptr;
    if (attr != nullptr && pipe != nullptr && pipe->getHumanDatabase() != nullptr) {
        player = pipe->getHumanDatabase()->getHumanByID(attr->getSelfHumanID());
    }
    // A copy of the page, taken before the event steps on below, so its texts and choices stay
    // usable to the end of this method.
    const GameEvent::EVENT_MESSAGE_OBJECT page = mEvent->getMessageObject();

    int face = page.face;
    // Face -1 is the player's own, or 0 when there is no player. Lower values count into the
    // option list: -2 is position 0 and -5 is position 3. The widening to 64 bits keeps the
    // negation from overflowing for the lowest int. Values from 0 up are used as they are.
    if (face == -1) {
        face = player != nullptr ? player->getFace() : 0;
    } else if (face < -1) {
        // Below -1: the officer at position -face - 2 of the option list; face 0 when there is none.
        const size_t position = static_cast<size_t>(-static_cast<int64_t>(face) - 2);
        const Human::Human* speaker = position < mParams.humans.size() ? mParams.humans[position] : nullptr;
        face = speaker != nullptr ? speaker->getFace() : 0;
    }
    const std::string name =
        GameEvent::GameEventUtil::convertStringWithParam(attr, pipe, page.name, mEvent, mParams);
    // Steps past the page being shown, so that isEnd in nextPage tells whether an unread page is
    // left.
    mEvent->next();

    stage::Node* panel = mRoot->child("Panel");
    stage::Node* box = WidgetUtility::find(panel, "MessageBox");
    if (auto* control = dynamic_cast<stage::Control*>(panel)) {
        control->setEnabled(true);
    }
    // A result page shown for an earlier event left its lines visible and hid the name and text,
    // so both changes are undone here.
    for (int i = 1; i <= kBlockTextCount; ++i) {
        WidgetUtility::setVisible(WidgetUtility::find(box, Utility::format("BlockText%d", i)), false);
    }
    stage::Node* nameText = WidgetUtility::find(box, "NameText");
    WidgetUtility::setVisible(nameText, true);
    WidgetUtility::setText(nameText, name);
    stage::Node* text = WidgetUtility::find(box, "Text");
    WidgetUtility::setVisible(text, true);
    // The female text is used only when the page has one; otherwise, and when there is no player,
    // the common text is shown.
    const bool female = player != nullptr && player->getSex() != 0;
    const std::string& shown = female && !page.femaleText.empty() ? page.femaleText : page.text;
    WidgetUtility::setText(
        text, GameEvent::GameEventUtil::convertStringWithParam(attr, pipe, shown, mEvent, mParams));

    if (mFaceIcon != nullptr) {
        mFaceIcon->setFace(face);
    }
    changeBackground(page.back);

    // Only the choices the page has texts for get a button; a choice page without any is a plain page, so
    // the panel is never deaf without a button to press.
    const size_t choices = page.type == GameEvent::EventMessageType::MESSAGE_WITH_SELECTABLE
                               ? std::min<size_t>(page.selectors.size(), kSelectorCount)
                               : 0;
    // Every button is set on every page, so none is left over from the page before. Two choice
    // texts show the first two buttons and hide the third, five texts show the first three, and a
    // plain page hides them all. Choice texts appear as the page gives them, without the
    // conversion that the name and the text go through.
    for (int i = 1; i <= kSelectorCount; ++i) {
        stage::Node* button = WidgetUtility::find(panel, Utility::format("Selector%d", i));
        const bool shownButton = static_cast<size_t>(i) <= choices;
        if (shownButton) {
            WidgetUtility::setText(button, page.selectors[static_cast<size_t>(i - 1)]);
        }
        WidgetUtility::setVisible(button, shownButton);
    }
}

void EventMessageDialog::changeBackground(int back) {
    stage::Node* layer = WidgetUtility::find(mRoot, "Panel/ImagePanel/EventImageLayer");
    if (layer == nullptr) {
        return;
    }
    // All backgrounds are hidden first, so at most one shows: back 3 leaves only "EventBg3".
    for (stage::Node* child : layer->children()) {
        child->setVisible(false);
    }
    WidgetUtility::setVisible(layer->child(Utility::format("EventBg%d", back)), true);
}

// With two pages and a result, initDialog shows the first page, the first tap the second page, the
// next tap the result and the one after that closes.
void EventMessageDialog::nextPage() {
    // While "out" plays the panel stays enabled, covering the screen until the callback has run (a command
    // started below it would be checked against costs the closing event has not charged yet); its taps turn
    // no page.
    if (isClosing()) {
        return;
    }
    if (mChangePageCallback) {
        mChangePageCallback();
    }
    // Tested after the hook, which is outside code and runs even when no event is current.
    if (mEvent == nullptr || mRoot == nullptr) {
        return;
    }
    if (!mEvent->isEnd()) {
        setMessageFromEvent();
        return;
    }
    // Closes once the result has been shown, or at once after the last page for an event marked as
    // having no result message.
    if (mResultShown || mEvent->isNoneResultMessage()) {
        close();
        setHeaderAndFooterVisible(true);
        return;
    }
    setResultMessages();
}

void EventMessageDialog::setResultMessages() {
    stage::Node* box = WidgetUtility::find(mRoot, "Panel/MessageBox");
    WidgetUtility::setVisible(WidgetUtility::find(box, "NameText"), false);
    WidgetUtility::setVisible(WidgetUtility::find(box, "Text"), false);
    for (int i = 1; i <= kBlockTextCount; ++i) {
        // Emptied as well as hidden, so no text of an earlier result remains in a line that this
        // one does not fill.
        WidgetUtility::setText(WidgetUtility::find(box, Utility::format("BlockText%d", i)), "");
    }
    const std::vector<GameEvent::EVENT_RESULT_LINE> lines = GameEvent::GameEventUtil::getResultLines(
        runningAttributes(), runningPipe(), mEvent, mParams, mSelect);
    // Six result lines show only the first four. With no lines the box stays empty and the next
    // tap closes it.
    for (size_t i = 0; i < lines.size() && i < static_cast<size_t>(kBlockTextCount); ++i) {
        stage::Node* line = WidgetUtility::find(box, Utility::format("BlockText%d", static_cast<int>(i) + 1));
        WidgetUtility::setVisible(line, true);
        WidgetUtility::setText(line, lines[i].text);
        // A line that is not a text label still gets its text but keeps its colour.
        if (auto* label = dynamic_cast<stage::TextLabel*>(line)) {
            label->setTextColor(stage::Rgb{lines[i].color.r, lines[i].color.g, lines[i].color.b});
        }
    }
    mResultShown = true;
}

void EventMessageDialog::onClosed() {
    // The callback may take the screen, and this dialog with it, out of the tree.
    retain();
    if (mCallback) {
        // The callback may queue another event (it then waits behind the ones already queued).
        ResultCallback callback = mCallback;
        callback(mSelect);
    }
    // Cleared only after the callback, so that an event it passes to initDialog joins the queue,
    // and before the initDialog call below, which would otherwise put the next event back into the
    // queue. With B and C waiting behind A, a D added by A's callback is shown after C.
    mEvent = nullptr;
    mCallback = nullptr;
    if (mQueuedEvents.empty()) {
        // Balances the retain at the top; each way out of this method needs its own release.
        release();
        return;
    }
    GameEvent::GameEvent* event = mQueuedEvents.front();
    // Moved out before the pops, which destroy the front entries.
    GameEvent::EventOptionParams params = std::move(mQueuedParams.front());
    ResultCallback callback = std::move(mQueuedCallbacks.front());
    mQueuedEvents.pop_front();
    mQueuedParams.pop_front();
    mQueuedCallbacks.pop_front();
    initDialog(event, std::move(params), std::move(callback));
    setVisible(true);
    release();
}

void EventMessageDialog::setHeaderAndFooterVisible(bool visible) {
    // On a screen other than the main scene there is no header or footer to switch, and nothing
    // happens.
    Scene::MainScene* screen = Utility::runningMainScene();
    if (screen != nullptr) {
        screen->setVisibleHeader(visible);
        screen->setVisibleFooter(visible);
    }
}

} // namespace Holvaren::Qel::Dialog
