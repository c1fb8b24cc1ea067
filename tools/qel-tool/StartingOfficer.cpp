/*
 * Builds an officer on the heap and hands the caller sole ownership; the face comes from a random
 * draw, the name and the five abilities from constants.
 */
#include "qel-tool/StartingOfficer.h"

#include "model/human/Human.h"
#include "util/Utility.h"

namespace QelTool {

std::unique_ptr<Holvaren::Qel::Human::Human> StartingOfficer::create() {
    auto player = std::make_unique<Holvaren::Qel::Human::Human>();
    player->setFace(static_cast<uint8_t>(Holvaren::Util::Utility::random(43) + 1));
    player->setFirstName("Player");
    constexpr int kRank = 5; // the 25-point budget dealt evenly over the five ranks
    // Each ability becomes 3 * 5 + 1 = 16.
    player->setPower(3 * kRank + 1);
    player->setIntellect(3 * kRank + 1);
    player->setDiplomacy(3 * kRank + 1);
    player->setEconomy(3 * kRank + 1);
    player->setLuck(3 * kRank + 1);
    return player;
}

} // namespace QelTool
