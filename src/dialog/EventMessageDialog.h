#pragma once

#include <deque>
#include <functional>

#include "gameevent/EventOptionParams.h"
#include "gameevent/GameEventTypes.h"
#include "ui/DialogBase.h"

namespace Holvaren::Qel {
namespace GameEvent {
class GameEvent;
}
namespace Icon {
class FaceIcon;
}
} // namespace Holvaren::Qel

namespace Holvaren::Qel::Dialog {

// Shows one game event page by page (name, face, background, text; a page may offer two or three choices),
// then the lines of its chosen result group, and after its "out" hands the choice to the event's callback. An
// event given while another shows waits in a queue and follows in arrival order. It never applies an event:
// its owner does, in the callback.
//
// Layout: "Panel" (touchable) > "Selector1"-"Selector3", "MessageBox" > "FacePanel", "NameText", "Text",
// "BlockText1"-"BlockText4"; "Panel" > "ImagePanel" > "EventImageLayer" > "EventBg%d".
class EventMessageDialog : public DialogBase {
public:
    using ResultCallback = std::function<void(GameEvent::EventResultSelectType)>;

    static EventMessageDialog* create(stage::Node* node);
    virtual bool init(stage::Node* node);

    // Fills the event's first page and hides the main screen's header and footer, or queues all three while
    // an event is current. Does not show the dialog: the caller does with setVisible(true). A null event is
    // ignored.
    void initDialog(GameEvent::GameEvent* event, GameEvent::EventOptionParams params,
                    ResultCallback callback);
    void setVisible(bool visible) override;
    void close() { setVisible(false); }
    // The page turn of a tap: next page, the result page, or the close. Nothing while "out" plays.
    void nextPage();
    // A hook run first at every page turn.
    void setChangePageAfterCallback(std::function<void()> callback) {
        mChangePageCallback = std::move(callback);
    }

    GameEvent::GameEvent* getCurrentEvent() const { return mEvent; }
    GameEvent::EventResultSelectType getSelection() const { return mSelect; }
    // Events waiting behind the current one.
    size_t queuedCount() const { return mQueuedEvents.size(); }

    // Hands the choice to the callback, then shows the next queued event.
    void onClosed() override;

private:
    void setMessageFromEvent();
    void changeBackground(int back);
    void setResultMessages();
    int getEventValue(const GameEvent::EVENT_RESULT_ACTION& action);
    void reserveve(GameEvent::GameEvent* event, GameEvent::EventOptionParams params, ResultCallback callback);
    void onSelector(GameEvent::EventResultSelectType select);
    void setHeaderAndFooterVisible(bool visible);

    Icon::FaceIcon* mFaceIcon = nullptr;
    ResultCallback mCallback;
    std::function<void()> mChangePageCallback;
    std::deque<ResultCallback> mQueuedCallbacks;
    GameEvent::GameEvent* mEvent = nullptr;
    std::deque<GameEvent::GameEvent*> mQueuedEvents;
    GameEvent::EventOptionParams mParams;
    std::deque<GameEvent::EventOptionParams> mQueuedParams;
    bool mResultShown = false;
    GameEvent::EventResultSelectType mSelect = GameEvent::EventResultSelectType::NORMAL;
};

} // namespace Holvaren::Qel::Dialog
