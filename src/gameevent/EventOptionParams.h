#pragma once

#include "model/ModelForward.h"

#include <vector>

namespace Holvaren::Qel::GameEvent {

// The records an event's texts name by position: entry 1 of a list fills the placeholder numbered 1 of a
// parameter without a fixed record. The pointers are not owned; a null entry counts as no record.
struct EventOptionParams {
    std::vector<Nation::Nation*> nations;
    std::vector<Castle::Castle*> castles;
    std::vector<Human::Human*> humans;
    std::vector<Item::Item*> items;
};

} // namespace Holvaren::Qel::GameEvent
