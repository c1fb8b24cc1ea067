#pragma once

#include <functional>

#include "gameevent/EventOptionParams.h"
#include "gameevent/GameEventTypes.h"

namespace Holvaren::Qel::GameEvent {
class GameEvent;
}

namespace Holvaren::Qel::Turn {

// Hands game events to the running main screen's event dialog, as the turns, the month's end and the war
// resolution do: a missing event or a screen without its dialog shows nothing and the caller goes on.
class TurnEvent {
public:
    using Callback = std::function<void(GameEvent::EventResultSelectType)>;

    TurnEvent() = delete;

    // Looks the event up, chooses its result group and shows it (queued behind one on show). False when
    // nothing was shown.
    static bool show(int eventID, GameEvent::EventOptionParams params, Callback callback);
    // Shows an event already prepared by the caller. False when nothing was shown.
    static bool showPrepared(GameEvent::GameEvent* event, GameEvent::EventOptionParams params,
                             Callback callback);
    // Whether the dialog is showing an event now.
    static bool isShowing();
    // Hides the dialog, unless an event is on show there (it would be closed unread).
    static void hideIdle();
};

} // namespace Holvaren::Qel::Turn
