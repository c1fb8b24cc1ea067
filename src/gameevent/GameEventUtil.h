#pragma once

#include <string>

#include "gameevent/EventOptionParams.h"

namespace Holvaren::Qel {
class DatabasePipe;
class PlayerAttribute;
} // namespace Holvaren::Qel

namespace Holvaren::Qel::GameEvent {

class GameEvent;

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
};

} // namespace Holvaren::Qel::GameEvent
