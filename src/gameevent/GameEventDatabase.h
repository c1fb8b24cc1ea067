#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gameevent/GameEventTypes.h"
#include "model/ModelForward.h"
#include "model/RecordList.h"

namespace Holvaren::Qel::GameEvent {

class GameEvent;

// Every game event of the loaded world, in file order. Owns the events it holds.
class GameEventDatabase {
public:
    GameEventDatabase();
    virtual ~GameEventDatabase();

    GameEventDatabase(const GameEventDatabase&) = delete;
    GameEventDatabase& operator=(const GameEventDatabase&) = delete;

    // Deletes every event (also those taken out with remove) and empties the list.
    void clear();
    // Appends; the database owns the event from then on. A null event is ignored.
    void add(GameEvent* event);
    int getCount() const;
    // Null at or beyond the count.
    GameEvent* getGameEvent(unsigned int index) const;
    // The first event with that id, null when none.
    GameEvent* getGameEventByID(int id) const;
    // Appends the ids of every event of the type, in list order.
    void getGameEventByType(std::vector<int32_t>* ids, GameEventType type) const;
    // Appends the ids of the events of the type and subtype ("ALL": any subtype) whose conditions hold.
    void getHappenGameEventByType(PlayerAttribute* attr, DatabasePipe* pipe, std::vector<int32_t>* ids,
                                  GameEventType type, std::string subType) const;
    // Draws one of those events by weight; null when none can happen or all weights are 0.
    GameEvent* choiceEvent(PlayerAttribute* attr, DatabasePipe* pipe, GameEventType type,
                           std::string subType) const;

    // The largest id, at least 0.
    int getMaxID() const;
    // Take the first match out of the list. The event stays alive (a caller may still hold it) until the
    // database is cleared, given new resources or destroyed.
    void removeByGameEventID(int id);
    void remove(GameEvent* event);
    // Deletes the current events and adopts the given heap list. Given the list already held, does nothing.
    void setResources(std::vector<GameEvent*>* list);
    // Deletes every event of the list and empties it.
    static void releaseResrouceAll(std::vector<GameEvent*>* list);

    std::vector<GameEvent*>* getContainer() const;

private:
    void collectHappening(PlayerAttribute* attr, DatabasePipe* pipe, GameEventType type,
                          const std::string& subType, std::vector<GameEvent*>& out) const;

    RecordList<GameEvent> mRecords;
};

} // namespace Holvaren::Qel::GameEvent
