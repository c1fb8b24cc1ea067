#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "turn/WarTransaction.h"
#include "ui/Object.h"

namespace Holvaren::Qel {
class DatabasePipe;
class PlayerAttribute;
namespace GameEvent {
class GameEvent;
}
namespace Human {
class Human;
}
namespace Scene {
class MainScene;
}
} // namespace Holvaren::Qel

namespace Holvaren::Qel::Turn {

class Turn;
class PlayerTurn;
class ComTurn;

// State of the manager's per-frame machine.
enum TurnPhase : int32_t {
    StartEvent = 0, // first frame after creation: the opening event
    Prepare = 1,    // start of a month: the turn order is rebuilt
    NextHuman = 2,  // the officers' turns from the saved turn index
    PlayerWait = 3, // the player's turn runs; it is polled
    MonthEnd = 4,
    YearEnd = 5,
    Wait = 6, // an event dialog is open or the game is over; a dialog callback sets the next phase
};

// The clock of the game, a child of the main screen: the opening event, the month's turn order, every
// officer's turn, the month's end, the calendar and the monthly event. What survives a save (calendar, turn
// index) lives in the player's attributes; the model is looked up through the running main screen.
class TurnManager : public Object {
public:
    // Computer turns run in one frame at most.
    static constexpr int COM_TURNS_PER_FRAME = 25;

    static TurnManager* create();
    ~TurnManager() override;

    bool init() override;
    void onFrame(float dt) override;

    // Rebuilds this month's order: every officer, the higher post first.
    void initTurnManager();
    Turn* getNowTurn() const { return mNowTurn; }
    TurnPhase getTurnPhase() const { return mTurnPhase; }
    const std::vector<Human::Human*>& getTurnOrder() const { return mTurnOrder; }
    // Kept for completeness; nothing calls it.
    void nextTurn() {}
    // For tools that watch a game: called as each month's set-up begins, before the order is rebuilt.
    void setPrepareListener(std::function<void()> listener) { mPrepareListener = std::move(listener); }

    // The month's end, in the order the manager runs them.
    void executeHumanDeath();
    void incomeAndPaymentCastle();
    void payHumanCost();
    void plusSoldier();
    void decAlianceLimit();
    void incomeTrade();
    void updateBuildLevel();
    void executeWar();
    // Settles a guardian's mission and shows the monthly event.
    void executeTurnEventSpecial(GameEvent::GameEvent* event);
    // Once a year: each nation's castles share their money evenly.
    void reallocationMoney();

private:
    TurnManager() = default;

    void runStartEvent(Scene::MainScene* scene);
    void runPrepare(Scene::MainScene* scene);
    void runNextHuman(Scene::MainScene* scene);
    void runPlayerWait();
    void runMonthEnd(Scene::MainScene* scene);
    void runYearEnd(Scene::MainScene* scene);
    void onMonthlyEventClosed(GameEvent::GameEvent* event, int option);
    // The game ends when the player's officer is gone: save, Wait, the title screen.
    void endForMissingPlayer(Scene::MainScene* scene);
    // After a month's end or monthly event: the year's end after the fourth month, else the next month.
    void afterMonth(Scene::MainScene* scene);

    PlayerTurn* mPlayerTurn = nullptr;
    ComTurn* mComTurn = nullptr;
    TurnPhase mTurnPhase = StartEvent;
    // Pointers into the officer database, not owned.
    std::vector<Human::Human*> mTurnOrder;
    Turn* mNowTurn = nullptr;
    WarTransaction mWarTransaction;
    bool mPrepared = false;
    std::function<void()> mPrepareListener;
};

} // namespace Holvaren::Qel::Turn
