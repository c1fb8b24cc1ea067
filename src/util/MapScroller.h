#pragma once

namespace Holvaren::Util {

// Scrolls the running main screen's map ("MapLayer" > "ScrollView") so that a castle's button is centred.
// Shared by the commands and the turns.
class MapScroller {
public:
    MapScroller() = delete;

    // Centres the button "Castle%d" of the castle, clamping each axis to 0..100 percent; an axis whose
    // inner area is no larger than the view goes to 0. A castle id without a castle, or a layout without
    // the map, its scroll view or the button, leaves the map where it is.
    static void jumpToCastle(int castleID);
};

} // namespace Holvaren::Util
