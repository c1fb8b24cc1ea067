/*
 * Compares the main screen with remembered values after each frame, tallies the differences, and
 * at the end writes the tallies and the world as it stands as one JSON object. begin() must run
 * before the first observe(), since it supplies the owners, officer states, calendar and turn
 * count that later frames are compared with. The castle and officer lists go through unchanged(),
 * which lets a frame reuse cached slots instead of looking ids up in the maps. json() reads the
 * tallies and the live screen together, so the screen and its world must still exist when it is
 * called.
 */
#include "qel-tool/AutoplaySummary.h"

#include "dialog/EventMessageDialog.h"
#include "dialog/RPGBattleDialog.h"
#include "gameevent/GameEvent.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/nation/NationDatabase.h"
#include "model/war/War.h"
#include "model/war/WarDatabase.h"
#include "shell/MainScene.h"

#include <cstring>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace QelTool {

namespace {

using namespace Holvaren::Qel;

// The fallback keeps an unlisted event from breaking the report: json() writes the event's number
// beside this text.
const char* reasonOf(int eventID) {
    switch (eventID) {
    case 5000:
        return "life spent";
    case 5001:
        return "fallen";
    case 5002:
        return "old age";
    default:
        return "unknown";
    }
}

} // namespace

// The pointers alone would miss a record renumbered in place, hence the count of id changes. On a
// difference the new list is stored before returning false, so the caller must refresh its slots
// in the same call: the next frame will be told that nothing changed.
template <class T>
bool AutoplaySummary::unchanged(Snapshot& snapshot, const std::vector<T*>& list, uint64_t idChanges) {
    // The size test comes before memcmp because it bounds the bytes read from both lists; an empty
    // list skips memcmp, as its data() may be null.
    if (idChanges == snapshot.idChanges && list.size() == snapshot.records.size() &&
        (list.empty() || std::memcmp(list.data(), snapshot.records.data(), list.size() * sizeof(T*)) == 0)) {
        return true;
    }
    snapshot.records.assign(list.begin(), list.end());
    snapshot.idChanges = idChanges;
    return false;
}

// Owners and states are recorded as they are, so a castle already held or an officer already dead
// is not counted later as taken or as a death.
void AutoplaySummary::begin(Scene::MainScene* screen) {
    DatabasePipe* pipe = screen->getPipe();
    PlayerAttribute* attributes = screen->getPlayerAttr();
    mStartYear = mYear = attributes->getYear();
    mStartMonth = mMonth = attributes->getMonth();
    for (const Castle::Castle* castle : *pipe->getCastleDatabase()->getContainer()) {
        mCastleNation[castle->getCastleID()] = castle->getNationID();
    }
    for (const Human::Human* human : pipe->getHumanDatabase()->getRecords()) {
        mOfficerState[human->getHumanID()] = human->getState();
    }
    mTurnCount = attributes->getCount(PlayerAttribute::TURN_COUNT);
}

// Without a world the frame is still counted, but nothing is compared and the returned change is
// empty.
AutoplaySummary::Change AutoplaySummary::observe(Scene::MainScene* screen) {
    ++mFrames;
    Change change;
    DatabasePipe* world = screen->getPipe();
    if (world == nullptr) {
        return change;
    }
    for (const War::War* war : *world->getWarDatabase()->getContainer()) {
        mWarsSeen.insert(war);
    }
    const std::vector<Castle::Castle*>& castles = *world->getCastleDatabase()->getContainer();
    const bool castlesKept = unchanged(mCastlesSeen, castles, Castle::Castle::idChanges().count());
    // Places added by the resize hold a null `last`, which sends them through the lookup below.
    mCastleSlots.resize(castles.size());
    for (size_t i = 0; i < castles.size(); ++i) {
        const Castle::Castle* castle = castles[i];
        Slot& slot = mCastleSlots[i];
        if (!castlesKept) {
            const int id = castle->getCastleID();
            // A std::map never moves its entries on insertion, so the pointers kept in other slots
            // stay valid when this one adds an id.
            if (slot.last == nullptr || slot.id != id) {
                slot = Slot{id, &mCastleNation[id]};
            }
        }
        int& nation = *slot.last;
        if (nation != castle->getNationID()) {
            // A castle that falls to nation 0 is remembered but not counted: going from 3 to 0 and
            // back to 3 adds one, on the second step.
            mCastlesTaken += castle->getNationID() != 0 ? 1 : 0;
            nation = castle->getNationID();
        }
    }
    const std::vector<Human::Human*>& officers = world->getHumanDatabase()->getRecords();
    // Counts the passage into death, not the state, so an officer who stays dead adds nothing on
    // later frames.
    const auto noteState = [this](int& last, int state) {
        if (last != state) {
            if (state == Human::STATE_DEAD) {
                ++mDeaths;
                ++mDeathsThisMonth;
            }
            last = state;
        }
    };
    // Slots are read here without a bounds or null check. That holds because the last call that
    // returned false resized and filled them for this very list.
    if (unchanged(mOfficersSeen, officers, Human::Human::idChanges().count())) {
        const Slot* slots = mOfficerSlots.data();
        Human::Human* const* records = officers.data();
        const size_t count = officers.size();
        for (size_t i = 0; i < count; ++i) {
            noteState(*slots[i].last, records[i]->getState());
        }
    } else {
        mOfficerSlots.resize(officers.size());
        for (size_t i = 0; i < officers.size(); ++i) {
            const Human::Human* human = officers[i];
            const int id = human->getHumanID();
            const int state = human->getState();
            Slot& slot = mOfficerSlots[i];
            if (slot.last == nullptr || slot.id != id) {
                // An officer not seen before starts from his state now.
                slot = Slot{id, &mOfficerState.try_emplace(id, state).first->second};
            }
            noteState(*slot.last, state);
        }
    }
    const Dialog::EventMessageDialog* dialog = screen->getMessageDialog();
    const GameEvent::GameEvent* event = dialog != nullptr ? dialog->getCurrentEvent() : nullptr;
    // The pointer is compared with last frame's, so a page open for many frames counts once. A
    // frame without an event resets it, and the same event shown again then counts again.
    if (event != nullptr && event != mShownEvent) {
        ++mEventsShown;
    }
    mShownEvent = event;
    // The skirmish hides itself when its leader falls and the game over takes the screen.
    const Dialog::RPGBattleDialog* skirmish = screen->getRPGBattleDialog();
    const bool inSkirmish = skirmish != nullptr && skirmish->isVisible();
    // Being hidden is not enough, since a skirmish can also end otherwise; the game over must
    // carry the event that reasonOf() calls "fallen".
    if (mInSkirmish && !inSkirmish && screen->isGameOver() && screen->getGameOverEventID() == 5001) {
        ++mFightsLost;
    }
    mInSkirmish = inSkirmish;
    PlayerAttribute* attributes = screen->getPlayerAttr();
    const int turns = attributes->getCount(PlayerAttribute::TURN_COUNT);
    if (turns != mTurnCount) {
        mTurnCount = turns;
        ++mPlayerTurns;
        change.newTurn = true;
    }
    if (attributes->getYear() != mYear || attributes->getMonth() != mMonth) {
        // A step into a later year counts as a year end and not as a month. From year 5 month 4 to
        // year 6 month 1, mYearEnds rises, endedYear is 5 and mMonths stays.
        const bool yearEnd = attributes->getYear() > mYear;
        if (attributes->getMonth() != 0 && !yearEnd) {
            ++mMonths;
        } else if (yearEnd) {
            ++mYearEnds;
            change.yearEnded = true;
            change.endedYear = mYear;
        }
        // The calendar passes month 0 at the turn of a year; the months are 1 to 4.
        if (attributes->getMonth() != 0) {
            mYear = attributes->getYear();
            mMonth = attributes->getMonth();
            change.monthMoved = true;
        }
    }
    return change;
}

// NONE and TAPPED leave the totals alone, so taps on dialogs do not count as commands.
void AutoplaySummary::count(PlayerRule::Step step) {
    if (step == PlayerRule::Step::COMMAND) {
        ++mPlayerCommands;
    } else if (step == PlayerRule::Step::REST) {
        ++mRests;
    }
}

// Reading empties the monthly count; mDeaths keeps the total for the report.
int AutoplaySummary::takeMonthDeaths() {
    const int deaths = mDeathsThisMonth;
    mDeathsThisMonth = 0;
    return deaths;
}

std::string AutoplaySummary::json(const Run& run, Scene::MainScene* screen) const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> json(buffer);
    DatabasePipe* world = screen->getPipe();
    PlayerAttribute* attributes = screen->getPlayerAttr();
    json.StartObject();
    json.Key("seed");
    json.Int64(run.seed);
    json.Key("nation");
    json.Int(run.nation);
    json.Key("choice");
    json.Int(run.choice);
    json.Key("ageless");
    json.Bool(run.ageless);
    json.Key("start");
    json.StartArray();
    json.Int(mStartYear);
    json.Int(mStartMonth);
    json.EndArray();
    json.Key("end");
    json.StartArray();
    json.Int(attributes->getYear());
    json.Int(attributes->getMonth());
    json.EndArray();
    json.Key("years");
    json.Int(mYearEnds);
    json.Key("months");
    // Year ends are added back because observe() leaves them out of mMonths: three steps inside a
    // year and one into the next give 3 + 1 = 4.
    json.Int(mMonths + mYearEnds);
    json.Key("frames");
    json.Int64(mFrames);
    json.Key("gameOver");
    if (screen->isGameOver()) {
        json.StartObject();
        json.Key("event");
        json.Int(screen->getGameOverEventID());
        json.Key("reason");
        json.String(reasonOf(screen->getGameOverEventID()));
        json.Key("year");
        json.Int(attributes->getYear());
        json.Key("month");
        json.Int(attributes->getMonth());
        json.EndObject();
    } else {
        json.Null();
    }
    json.Key("castlesByNation");
    // The map sorts the nations by number, so 2 is written before 10 although the keys become
    // strings. Castles of nation 0 get an entry too.
    std::map<int, int> owned;
    for (const Castle::Castle* castle : *world->getCastleDatabase()->getContainer()) {
        ++owned[castle->getNationID()];
    }
    json.StartObject();
    for (const auto& [nation, count] : owned) {
        json.Key(std::to_string(nation).c_str());
        json.Int(count);
    }
    json.EndObject();
    json.Key("nations");
    json.Int(world->getNationDatabase()->getCount());
    json.Key("warsOpened");
    json.Int(static_cast<int>(mWarsSeen.size()));
    json.Key("castlesTaken");
    json.Int(mCastlesTaken);
    json.Key("deaths");
    json.Int(mDeaths);
    json.Key("eventsApplied");
    // This number comes from the event class's own counter, which begin() does not reset.
    json.Int(GameEvent::GameEvent::getExecuteCount());
    json.Key("eventsShown");
    json.Int(mEventsShown);
    json.Key("playerTurns");
    json.Int(mPlayerTurns);
    json.Key("playerCommands");
    json.Int(mPlayerCommands);
    json.Key("rests");
    json.Int(mRests);
    json.EndObject();
    return std::string(buffer.GetString()) + "\n";
}

} // namespace QelTool
