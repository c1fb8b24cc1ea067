/*
 * Adds up one player's score from the save header's counters, his officer's abilities, post and
 * money, and what he and the world hold at that moment. It reads the records and changes none. The
 * sum runs in 64 bits and becomes an int on return. The terms are independent, so their order does
 * not matter.
 */
#include "model/score/Score.h"

#include <vector>

#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/item/Item.h"
#include "model/item/ItemDatabase.h"
#include "model/nation/NationDatabase.h"
#include "stream/SaveData.h"

namespace Holvaren::Qel::Score {

namespace {

// Grades the post held when the score is taken, not the highest ever reached; a plain officer or
// one without a post gets 0.
int postBonus(Human::HumanPost post) {
    switch (post) {
    case Human::HumanPost::GUARDIAN:
        return 10;
    case Human::HumanPost::GOV_COMMANDER:
    case Human::HumanPost::MIL_COMMANDER:
        return 50;
    case Human::HumanPost::GOV_MINISTER:
    case Human::HumanPost::MIL_MINISTER:
    case Human::HumanPost::DIPLO_MINISTER:
        return 100;
    case Human::HumanPost::MASTER:
        return 200;
    default:
        return 0;
    }
}

// 2 x the share in percent of the officer's life span (four months a year) that the player played.
int64_t lifeSpanTerm(int turnCount, const Human::Human& human) {
    const int months = (static_cast<int>(human.getDeath()) - static_cast<int>(human.getBorn())) * 4;
    // Equal or reversed years would make the division below meaningless or divide by zero, so they
    // earn nothing.
    if (months <= 0) {
        return 0;
    }
    const float share = static_cast<float>(turnCount) * 100.0f / static_cast<float>(months);
    // The share loses its fraction before it is doubled: 75 turns of a 50 year life are 75 of 200
    // months, 37.5 percent, which counts as 37 and gives 74. A full life gives 200.
    return 2 * static_cast<int64_t>(share);
}

} // namespace

int Score::getScore(PlayerAttribute* attributes, DatabasePipe* pipe) {
    if (attributes == nullptr) {
        return 0;
    }
    const Stream::SaveData* header = attributes->getSaveDataHeader();
    const Human::Human* human = attributes->getSelfHuman();

    int64_t score = header->getJoinBattleCount();
    if (human != nullptr) {
        score += postBonus(human->getPost());
        score += human->getPower();
        score += human->getDiplomacy();
        score += human->getIntellect();
        score += human->getEconomy();
        score += human->getLuck();
    }
    score += header->getQuestClearCount();
    score += header->getQuestRoutCount();
    if (human != nullptr) {
        score += human->getMoney();
        if (pipe != nullptr) {
            // Goes by inventory entry, so two copies of an item with rare rate 5 add 4.
            for (int itemID : human->getInventory()) {
                const Item::Item* item = pipe->getItemDatabase()->getItemByID(itemID);
                if (item != nullptr && item->getRareRate() == 5) {
                    score += 2;
                }
            }
        }
    }
    if (pipe != nullptr) {
        // Counts vassals in service under every nation, not just the player's own.
        for (const Human::Human* other : pipe->getHumanDatabase()->getRecords()) {
            if (other != nullptr && other->isVassal() && other->getMasterID() != 0) {
                score += 1;
            }
        }
    }
    score += header->getRebellionCount();
    // The nation has to be in the list still; a master id that no longer resolves earns nothing
    // for castles.
    if (human != nullptr && pipe != nullptr && human->getMasterID() != 0 &&
        pipe->getNationDatabase()->getNationByID(human->getMasterID()) != nullptr) {
        std::vector<Castle::Castle*> castles;
        pipe->getCastleDatabase()->createCastlesByNationID(&castles, human->getMasterID());
        score += static_cast<int64_t>(castles.size());
    }
    if (human != nullptr) {
        score += lifeSpanTerm(header->getTurnCount(), *human);
    }
    return static_cast<int>(score);
}

} // namespace Holvaren::Qel::Score
