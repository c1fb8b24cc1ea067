/*
 * Defines the scenario's destructor out of line; the accessors are inline.
 */
#include "model/scenario/Scenario.h"

namespace Holvaren::Qel::Scenario {

Scenario::~Scenario() = default;

} // namespace Holvaren::Qel::Scenario
