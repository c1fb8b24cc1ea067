#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gameevent/EventOptionParams.h"
#include "gameevent/GameEventTypes.h"
#include "model/ModelForward.h"
#include "ui/Object.h"

namespace Holvaren::Qel::GameEvent {
class GameEvent;
class GameEventDatabase;
} // namespace Holvaren::Qel::GameEvent

namespace Holvaren::Qel::Command {

// What the per-frame update of a command runs. Any other value idles.
enum CommandPhase : int32_t {
    PHASE_IDLE = 0,
    PHASE_FIRST = 1,
    PHASE_SECOND = 2,
    PHASE_EXECUTE = 3,
    PHASE_WAIT = 4,
};

// Why a command may not run; the code is also the position of its text in the value sheet's "CommandError".
enum CommandErrorCode : int32_t {
    COMMAND_ERROR_NONE = 0,
    COMMAND_ERROR_MONEY = 1,
    COMMAND_ERROR_LIFE = 2,
    COMMAND_ERROR_ONE_CASTLE = 3,
    COMMAND_ERROR_NOBODY_TO_APPOINT = 4,
    COMMAND_ERROR_IN_WAR = 5,
    COMMAND_ERROR_NO_ALLY = 6,
    COMMAND_ERROR_NO_CASTLE_TO_MOVE = 7,
};

// Base of every command an officer can issue. On the player's path the menu adds the command as its child
// and the per-frame update runs the phases, which open the main screen's dialogs and finally the event
// dialog; on the computer path executeAI decides and commits at once and the command never enters the tree.
// The costs are result actions of the command's game event.
class Command : public Object {
public:
    Command() = default;
    ~Command() override = default;

    // Commands come and go by the hundred a month: their memory is kept for the next ones.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    // The engine node's set-up. Concrete commands then set PHASE_FIRST.
    bool init() override;
    // The per-frame update starts when the command first enters the running tree (the player's path): a
    // computer's command never enters it and so never takes an entry in the runtime's update list.
    void onStageEnter() override;
    // Also cancels an update still waiting for the first entry.
    void cleanUp() override;
    void onFrame(float dt) override;

    virtual void executeAI() {}
    virtual void phaseFirst() {}
    virtual void phaseSecond() {}
    virtual void phaseExecute() {}
    // The command's event, its result group drawn on the first call of this command only; null without one.
    virtual GameEvent::GameEvent* getCommandEvent() { return nullptr; }
    // The costs of the event's drawn group against the acting officer: the life as the event will charge it
    // and the money in full; the first cost he cannot pay (or would pay with his last point) decides. 0
    // without an event.
    virtual int getError();
    // The "CommandError" text of getError() on the message bar; nothing for a code past the list.
    virtual void showCommandError();
    // Applies the event's drawn group with selection 0 (no event: nothing); then, when the player's officer
    // has no life left, whoever acted, saves and ends the game with event 5000.
    virtual void commitCommand(GameEvent::GameEvent* event, Human::Human* human, Human::Human* target);
    // Leaves the parent, then writes the automatic save file.
    virtual void endCommand();
    virtual Human::Human* getHuman() { return mHuman; }
    virtual void setHuman(Human::Human* human) { mHuman = human; }

    void setCommandErrorMessage(std::string message);
    // Centres the main screen's map on the castle.
    void jumpToCastle(int castleID);

    int getPhase() const { return mPhase; }

protected:
    // The money a negative "MONEY" action of the event asks of the officer, as the cost check compares it.
    // A command that books the money itself gives its own amount.
    virtual int getMoneyCost(const GameEvent::EVENT_RESULT_ACTION& action) { return action.value; }

    // For getCommandEvent: the event of that id, initialised on this command's first call only.
    GameEvent::GameEvent* lookUpCommandEvent(int eventID);
    // The event dialog step: shows the event with empty options and runs closed when the player closes it.
    // Without the event or the dialog, closed runs at once: the command still ends as usual.
    void openEventDialog(GameEvent::GameEvent* event, std::function<void()> closed);
    // The same with the records the event's texts name.
    void openEventDialog(GameEvent::GameEvent* event, GameEvent::EventOptionParams params,
                         std::function<void()> closed);
    // The usual end of the event dialog: commit with the acting officer and target, refresh the header, end.
    void finishCommand(GameEvent::GameEvent* event, Human::Human* target);
    // The nation step of the diplomatic commands: the nations other than the acting officer's own that listed
    // accepts go into nations and the main screen's nation picker, which is shown and hands the player's pick
    // to picked; the phase becomes PHASE_SECOND. Without a game, an officer or the picker: abandon().
    void pickNation(std::vector<Nation::Nation*>* nations,
                    const std::function<bool(int own, int other)>& listed,
                    std::function<void(int own, Nation::Nation* nation)> picked);
    // The castle step: castles go into the main screen's castle picker, which is shown; the player's pick is
    // stored in picked and moves the command to PHASE_SECOND, and until then the phase is PHASE_WAIT. Without
    // the picker: abandon().
    void pickCastle(std::vector<Castle::Castle*>* castles, Castle::Castle** picked);
    // The castle the acting officer is master of, or null.
    Castle::Castle* getMasterCastle();
    // Leaves the parent without saving: for a player's command that finds nothing to work on.
    void abandon();

    static DatabasePipe* runningPipe();
    static PlayerAttribute* runningPlayerAttr();
    // The player's officer as PlayerAttribute::getSelfHuman finds him, from the running screen's pipe and
    // attributes; null without either.
    static Human::Human* runningPlayer(DatabasePipe* pipe, PlayerAttribute* attr);

    int mPhase = PHASE_IDLE;
    Human::Human* mHuman = nullptr;
    bool mEventInitPending = true;

private:
    bool mUpdatesPending = false; // set by init, until the first entry or a clean-up
    // The last event looked up: a computer command asks for its event in the cost check, again in its rule
    // and once per record it changes, and the database is searched by id.
    GameEvent::GameEventDatabase* mLookedUpIn = nullptr;
    int mLookedUpID = 0;
    GameEvent::GameEvent* mLookedUp = nullptr;
    uint64_t mLookedUpAtChanges = 0; // the count of event id changes and ends at the lookup
};

} // namespace Holvaren::Qel::Command
