#pragma once

#include <string>
#include <vector>

#include "gameevent/EventOptionParams.h"
#include "gameevent/GameEventTypes.h"
#include "model/ModelForward.h"

namespace Holvaren::Qel::GameEvent {

class GameEvent;

// One result line of an event as the event dialog shows it.
struct EVENT_RESULT_LINE {
    std::string text;
    EventColor color;
};

// Fills the placeholders of event texts.
class GameEventUtil {
public:
    GameEventUtil() = delete;

    // "${year}", "${month}", "${player}", "${guardian}", "${mil_minister}", "${gov_minister}",
    // "${dip_minister}", "${master}", then the event's parameters ("${nation%d}", "${castle%d}",
    // "${human%d}",
    // "${item%d}"). A missing record gives ""; unknown placeholders stay. Never fails; any pointer may be
    // null.
    static std::string convertStringWithParam(PlayerAttribute* attr, DatabasePipe* pipe, std::string text,
                                              GameEvent* event, EventOptionParams options);

    // The result lines of the event's chosen group for the selection: at most four, one for each action with
    // a template that belongs to the selection (or to every choice). "%s" takes the action's text value when
    // it has one, otherwise "%d" takes the amount without its sign (a template without that conversion stands
    // as written); placeholders are then filled. A life loss is shown as getChargedLife charges it to the
    // player's officer.
    static std::vector<EVENT_RESULT_LINE> getResultLines(PlayerAttribute* attr, DatabasePipe* pipe,
                                                         GameEvent* event, const EventOptionParams& options,
                                                         EventResultSelectType select);

    // The life change an "HP" amount makes for the officer: a loss is cut by 5 % (single precision, truncated
    // toward zero) when his own skill lessens life costs, whatever its value; a gain, or an officer without
    // that skill, takes the amount as it is. The effect, the cost check of the commands and the result line
    // all charge through it.
    static int getChargedLife(DatabasePipe* pipe, const Human::Human* human, int amount);
};

} // namespace Holvaren::Qel::GameEvent
