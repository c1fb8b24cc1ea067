#pragma once

#include <cstdint>

namespace Holvaren::Qel {

// The fifteen once-only achievements, kept as boolean settings "Achievement%d" so that they outlive every
// game. Grants go through Scene::MainScene::gettedAchievement, and only after isFlag reported the achievement
// as not yet obtained.
class Achievement {
public:
    enum Type : int32_t {
        FIRST_ROUT = 0, // the first enemy officer defeated in a war
        ROUT_10 = 1,
        ROUT_50 = 2,
        FIRST_RPG_WIN = 3, // the first skirmish won
        RPG_WIN_20 = 4,
        RPG_WIN_60 = 5,
        MISSION_10 = 6, // missions fulfilled
        MISSION_50 = 7,
        FIRST_REBELLION = 8, // successful rebellions
        REBELLION_3 = 9,
        AGE_30 = 10,         // the player's officer turned 30
        ALL_CASTLES = 11,    // his nation holds every castle
        POST_NORMAL = 12,    // the yearly post event left him without office
        POST_COMMANDER = 13, // the yearly post event made him a commander
        LIFE_FINISHED = 14,  // a game was played to its end
    };

    Achievement() = delete;

    static bool isFlag(Type type);
    static void onFlag(Type type);
};

} // namespace Holvaren::Qel
