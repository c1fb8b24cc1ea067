#pragma once

#include <memory>

#include "model/ModelForward.h"

namespace Holvaren::Qel::Scene {

// How a new game puts the player's officer into the freshly loaded world: the character creation's start
// values, the nation selection's placement, and the hand-over of the date. The screens and qel-tool's
// new-game share it, so both draw alike (each step draws at most once, in this order).
class NewGame {
public:
    NewGame() = delete;

    enum class PlaceResult {
        PLACED,
        NO_NATION,       // no nation of that id
        NO_RULER_CASTLE, // the nation's ruler is missing or stands at no castle of the scenario
        NO_CASTLE,       // no lord, and the scenario has no castle to draw
    };

    // Character creation's fixed start values: life 500, soldiers 500, a drawn equipment, pay 20, money 100.
    static void setStartValues(Human::Human* officer);

    // Gives the officer the next free id and places him: with a nation (nationID > 0) as an officer at the
    // ruler's castle with 500 soldiers; without a lord at a castle drawn by position, with none. On PLACED
    // the officer database owns him and *id (when given) holds his id; otherwise nothing changes. A castle
    // id (with a nation) stands him at that castle instead, for a nation whose ruler stands at none.
    static PlaceResult placeOfficer(DatabasePipe* pipe, std::unique_ptr<Human::Human> officer, int nationID,
                                    int* id, int castleID = 0);

    // The player's officer and the scenario's first year and month on the attributes (which hold the
    // registry), then his current year (that year), his birth 16 years before it and his death 50 to 79 years
    // after his birth.
    static void startGame(PlayerAttribute* attributes, DatabasePipe* pipe, int id);
};

} // namespace Holvaren::Qel::Scene
