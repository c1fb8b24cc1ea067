/*
 * Keeps each achievement as a boolean setting keyed by its enum number, so renumbering a Type
 * would attach stored flags to another achievement.
 */
#include "model/Achievement.h"

#include "stage/system/Settings.h"
#include "util/Utility.h"

namespace Holvaren::Qel {

bool Achievement::isFlag(Type type) {
    return stage::Settings::instance().getBool(Util::Utility::format("Achievement%d", type), false);
}

void Achievement::onFlag(Type type) {
    stage::Settings::instance().setBool(Util::Utility::format("Achievement%d", type), true);
}

} // namespace Holvaren::Qel
