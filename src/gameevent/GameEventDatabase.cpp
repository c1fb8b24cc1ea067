/*
 * Holds the events and picks those that can happen now, either as a list of ids or as one event
 * drawn by weight. Both ways go through collectHappening, so they agree on the candidates.
 * Storage, lookup by id and deletion are left to the RecordList, which is given a function that
 * reads an event's id and the class's count of id changes. No subject or date is set here, so
 * setEventInfo has to be called on the events before they are filtered.
 */
#include "gameevent/GameEventDatabase.h"

#include <climits>
#include <cmath>
#include <utility>

#include "gameevent/GameEvent.h"
#include "util/Utility.h"

namespace Holvaren::Qel::GameEvent {

GameEventDatabase::GameEventDatabase()
    : mRecords([](const GameEvent& event) { return event.getGameEventID(); }, &GameEvent::idChanges()) {}

GameEventDatabase::~GameEventDatabase() = default;

void GameEventDatabase::clear() {
    mRecords.clear();
}

void GameEventDatabase::add(GameEvent* event) {
    if (event != nullptr) {
        mRecords.add(event);
    }
}

int GameEventDatabase::getCount() const {
    return mRecords.count();
}

GameEvent* GameEventDatabase::getGameEvent(unsigned int index) const {
    return mRecords.at(index);
}

GameEvent* GameEventDatabase::getGameEventByID(int id) const {
    return mRecords.findByKey(id);
}

void GameEventDatabase::getGameEventByType(std::vector<int32_t>* ids, GameEventType type) const {
    if (ids == nullptr) {
        return;
    }
    for (GameEvent* event : mRecords.records()) {
        if (event != nullptr && event->getGameEventType() == type) {
            ids->push_back(event->getGameEventID());
        }
    }
}

void GameEventDatabase::collectHappening(PlayerAttribute* attr, DatabasePipe* pipe, GameEventType type,
                                         const std::string& subType, std::vector<GameEvent*>& out) const {
    // "ALL" is a wildcard only in the request: an event whose own subtype is "ALL" is not found by
    // a request for another subtype.
    const bool anySubType = subType == "ALL";
    const GameEvent::PlayerLookupScope lookup(attr);
    for (GameEvent* event : mRecords.records()) {
        if (event == nullptr || event->getGameEventType() != type) {
            continue;
        }
        if (!anySubType && event->getGameEventSubType() != subType) {
            continue;
        }
        if (event->isHappen(attr, pipe)) {
            out.push_back(event);
        }
    }
}

void GameEventDatabase::getHappenGameEventByType(PlayerAttribute* attr, DatabasePipe* pipe,
                                                 std::vector<int32_t>* ids, GameEventType type,
                                                 std::string subType) const {
    if (ids == nullptr) {
        return;
    }
    std::vector<GameEvent*> kept;
    collectHappening(attr, pipe, type, subType, kept);
    for (GameEvent* event : kept) {
        ids->push_back(event->getGameEventID());
    }
}

GameEvent* GameEventDatabase::choiceEvent(PlayerAttribute* attr, DatabasePipe* pipe, GameEventType type,
                                          std::string subType) const {
    // The kept events themselves are weighed, not their ids looked up again: with an id defined twice a
    // lookup could return an event that did not pass the filter.
    std::vector<GameEvent*> kept;
    collectHappening(attr, pipe, type, subType, kept);
    if (kept.empty()) {
        return nullptr;
    }
    float total = 0.0f;
    for (GameEvent* event : kept) {
        total += event->getHappenRate();
    }
    // Truncated toward zero, a negative total too (random still draws then); a total beyond 32 bits, which
    // damaged weights alone could give, is held at the nearest bound, and NaN draws on 0.
    int bound = 0;
    // As a float INT_MAX rounds up to 2147483648, so this test catches every total too large for
    // the cast below. NaN fails both comparisons and needs its own test.
    if (total >= static_cast<float>(INT_MAX)) {
        bound = INT_MAX;
    } else if (total <= static_cast<float>(INT_MIN)) {
        bound = INT_MIN;
    } else if (!std::isnan(total)) {
        bound = static_cast<int>(total);
    }
    const float r = static_cast<float>(Util::Utility::random(bound));
    float running = 0.0f;
    for (GameEvent* event : kept) {
        // The first event whose running total lies above the draw wins. Weights 100 and 50 give a
        // bound of 150: a draw of 99 takes the first event, while 100 takes the second, since 100
        // < 100 fails and 100 < 150 holds. An event with weight 0 does not raise the total and so
        // is not drawn.
        running += event->getHappenRate();
        if (r < running) {
            return event;
        }
    }
    return nullptr;
}

int GameEventDatabase::getMaxID() const {
    return mRecords.maxKey([](const GameEvent& event) { return event.getGameEventID(); });
}

void GameEventDatabase::removeByGameEventID(int id) {
    mRecords.removeFirst([id](const GameEvent& event) { return event.getGameEventID() == id; });
}

void GameEventDatabase::remove(GameEvent* event) {
    mRecords.remove(event);
}

void GameEventDatabase::setResources(std::vector<GameEvent*>* list) {
    mRecords.setResources(list);
}

// Works on the list passed in and does not touch the events this database holds.
void GameEventDatabase::releaseResrouceAll(std::vector<GameEvent*>* list) {
    RecordList<GameEvent>::destroyAll(list);
}

std::vector<GameEvent*>* GameEventDatabase::getContainer() const {
    return mRecords.container();
}

} // namespace Holvaren::Qel::GameEvent
