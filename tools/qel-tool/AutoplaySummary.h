#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "qel-tool/PlayerRule.h"

namespace Holvaren::Qel {
namespace GameEvent {
class GameEvent;
}
namespace War {
class War;
}
} // namespace Holvaren::Qel

namespace QelTool {

// What an autoplayed life did to the world, counted frame by frame on the main screen and written as the JSON
// summary that qel-tool autoplay and stage_play --autoplay end with.
class AutoplaySummary {
public:
    struct Run {
        long seed = 0;
        int nation = 0;
        int choice = 1;
        bool ageless = false;
    };
    // What one frame changed.
    struct Change {
        bool newTurn = false;   // a new turn of the player's
        bool yearEnded = false; // endedYear ended
        int endedYear = 0;
        bool monthMoved = false; // year() and month() now show another month
    };

    // The world as the life starts.
    void begin(Holvaren::Qel::Scene::MainScene* screen);
    // After each frame: counts it and what changed.
    Change observe(Holvaren::Qel::Scene::MainScene* screen);
    void count(PlayerRule::Step step);

    int year() const { return mYear; }
    int month() const { return mMonth; }
    int yearEnds() const { return mYearEnds; }
    int castlesTaken() const { return mCastlesTaken; }
    int fightsLost() const { return mFightsLost; }
    // Deaths since the last call.
    int takeMonthDeaths();

    std::string json(const Run& run, Holvaren::Qel::Scene::MainScene* screen) const;

private:
    int mStartYear = 0;
    int mStartMonth = 0;
    int mYear = 0;
    int mMonth = 0;
    int mYearEnds = 0;
    int mMonths = 0;
    long mFrames = 0;
    int mTurnCount = 0;
    int mPlayerTurns = 0;
    int mPlayerCommands = 0;
    int mRests = 0;
    std::set<const Holvaren::Qel::War::War*> mWarsSeen;
    std::map<int, int> mCastleNation;
    std::map<int, int> mOfficerState;
    // Per position of the databases' lists, the id last seen there and its entry above: every frame reads
    // every record, and the records seldom move, so most reads skip the map's lookup.
    struct Slot {
        int id = 0;
        int* last = nullptr;
    };
    std::vector<Slot> mCastleSlots;
    std::vector<Slot> mOfficerSlots;
    // The lists as the slots were last checked, and the classes' counts of id changes then: while a list
    // holds the same records in the same places and no id of the class changed, its slots stand without
    // reading an id.
    struct Snapshot {
        std::vector<const void*> records; // compared by their bytes
        uint64_t idChanges = 0;
    };
    template <class T>
    static bool unchanged(Snapshot& snapshot, const std::vector<T*>& list, uint64_t idChanges);
    Snapshot mCastlesSeen;
    Snapshot mOfficersSeen;
    int mCastlesTaken = 0;
    int mFightsLost = 0;
    bool mInSkirmish = false;
    int mDeaths = 0;
    int mDeathsThisMonth = 0;
    int mEventsShown = 0;
    const Holvaren::Qel::GameEvent::GameEvent* mShownEvent = nullptr;
};

} // namespace QelTool
