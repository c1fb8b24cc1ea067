#pragma once

#include <cstdint>
#include <string>

namespace Holvaren::Qel::Stream {

// Kind of a pending notice.
enum NotificationType : int32_t {
    NOTIFICATION_TYPE_NONE = -1,
    NOTIFICATION_TYPE_ATTACK_ADVICE = 0, // no values; at most one pending
    NOTIFICATION_TYPE_WAR_JOINED = 3,    // param1: the war id
    NOTIFICATION_TYPE_ACHIEVEMENT = 4,   // param1: the achievement number
    NOTIFICATION_TYPE_MISSION = 5,
};

// A notice kept with the save header until the player deals with it.
struct Notification {
    NotificationType type = NOTIFICATION_TYPE_NONE;
    int32_t param1 = 0;
    int32_t param2 = 0;
    int32_t param3 = 0;
    int32_t param4 = 0;
    std::string text1;
    std::string text2;
    std::string text3;
    std::string text4;
};

} // namespace Holvaren::Qel::Stream
