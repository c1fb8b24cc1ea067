#pragma once

#include "LayoutWalk.h"

#include <memory>

namespace stage::layout {

// The timeline section (null: the file has none). Faults are reported through the walk; the data is kept as
// far as it is sound.
std::shared_ptr<TimelineData> readTimeline(Walk& walk, const Json* value);

} // namespace stage::layout
