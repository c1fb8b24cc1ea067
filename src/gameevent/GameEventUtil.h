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
    // as written); placeholders are then filled. A life change shows as getLifeChange gives it for the
    // player's officer, whoever the action affects.
    // The life change an event's "HP" action of value makes to human: a loss is cut by 5 % (in single
    // precision, truncated) when his skill lessens life costs; anything else stands.
    static int getLifeChange(DatabasePipe* pipe, const Human::Human* human, int value);

    static std::vector<EVENT_RESULT_LINE> getResultLines(PlayerAttribute* attr, DatabasePipe* pipe,
                                                         GameEvent* event, const EventOptionParams& options,
                                                         EventResultSelectType select);
};

} // namespace Holvaren::Qel::GameEvent
