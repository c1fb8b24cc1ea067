#pragma once

#include <cstdint>

#include "ui/Object.h"

namespace Holvaren::Qel::Icon {

// The battle mark of a castle button: "Panel" (mirrored for the defending side) holding the bar
// "LoadingBar" of the attackers' share of soldiers in the castle's war.
class BattleIcon : public Object {
public:
    // Null when the widget's own initialisation fails; otherwise autoreleased.
    static BattleIcon* create(int castleID, stage::Node* node);

    virtual bool init(int castleID, stage::Node* node);
    // Mirrors "Panel" when true, unmirrors it when false.
    virtual void flipIcon(bool flip);
    virtual int32_t getCastleID() { return mCastleID; }

    // Sets the bar from the first war on castleID in the running screen's registry: the attackers' share
    // in percent, or 100 minus it while "Panel" is mirrored. No soldiers on either side count as an even
    // share (50). No war, or no registry, leaves the bar as it is.
    void setInfo(int castleID);
    // The icon and its bound node together.
    void setVisible(bool visible) override;

private:
    int32_t mCastleID = 0;
    stage::Node* mNode = nullptr;
};

} // namespace Holvaren::Qel::Icon
