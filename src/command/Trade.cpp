/*
 * Chooses the castle through which a nation trades and then runs the trade event. executeAI takes
 * the castle with the highest product of trade rate and item count. For the player, phaseFirst
 * opens the dialog, its callback stores the chosen castle and moves the phase on, and phaseSecond
 * shows the event. In both paths the nation's trade castle is set before the event is handled.
 */
#include "command/Trade.h"

#include <cstdint>
#include <vector>

#include "dialog/TradeDialog.h"
#include "model/DatabasePipe.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/human/Human.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "shell/MainScene.h"
#include "stage/scene/Watch.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Command {

namespace {

constexpr int kEventID = 50010;

Nation::Nation* nationOf(DatabasePipe* pipe, const Castle::Castle* castle) {
    // Accepts a null castle, so executeAI can pass its best castle without checking it first.
    if (pipe == nullptr || castle == nullptr || pipe->getNationDatabase() == nullptr) {
        return nullptr;
    }
    return pipe->getNationDatabase()->getNationByID(castle->getNationID());
}

} // namespace

Trade* Trade::create() {
    auto* command = new Trade();
    if (command->init()) {
        command->autorelease();
        return command;
    }
    delete command;
    return nullptr;
}

bool Trade::init() {
    if (!Command::init()) {
        return false;
    }
    mPhase = PHASE_FIRST;
    return true;
}

GameEvent::GameEvent* Trade::getCommandEvent() {
    return lookUpCommandEvent(kEventID);
}

void Trade::executeAI() {
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || mHuman == nullptr) {
        return;
    }
    std::vector<Castle::Castle*> castles;
    pipe->getCastleDatabase()->createCastlesByNationID(&castles, mHuman->getMasterID());
    Castle::Castle* best = nullptr;
    // A loaded save may hold any rate: the product needs 64 bits.
    int64_t bestValue = 0;
    for (Castle::Castle* castle : castles) {
        // The cast on the first factor makes the multiplication itself 64 bits wide: 100000 times
        // 50000 is 5000000000, beyond a 32-bit int.
        const int64_t value = static_cast<int64_t>(castle->getTradeRate()) * castle->getTradeItemCount();
        // Starting from 0, a castle with a product of 0 is never chosen. On a tie the first stays:
        // 3 times 4 is not beaten by 2 times 6.
        if (value > bestValue) {
            best = castle;
            bestValue = value;
        }
    }
    Nation::Nation* nation = nationOf(pipe, best);
    // With no best castle the nation is null, so the null test must come first to protect the
    // second one. An unchanged choice commits nothing.
    if (nation == nullptr || nation->getTradeCastleID() == best->getCastleID()) {
        return;
    }
    nation->setTradeCastleID(best->getCastleID());
    commitCommand(getCommandEvent(), mHuman, nullptr);
}

void Trade::phaseFirst() {
    Scene::MainScene* screen = Util::Utility::runningMainScene();
    Dialog::TradeDialog* dialog = screen != nullptr ? screen->getTradeDialog() : nullptr;
    DatabasePipe* pipe = runningPipe();
    if (dialog == nullptr || pipe == nullptr || mHuman == nullptr) {
        abandon();
        return;
    }
    std::vector<Castle::Castle*> castles;
    pipe->getCastleDatabase()->createCastlesByNationID(&castles, mHuman->getMasterID());
    dialog->initDialog(getMasterCastle(), &castles);
    stage::Watch<Trade> self(this);
    // Runs when the player has chosen, so the command is reached through the watch and the nation
    // is looked up at that moment.
    dialog->setCallback([self](Castle::Castle* castle) {
        Trade* command = self.get();
        Nation::Nation* nation = nationOf(runningPipe(), castle);
        // Without a nation to trade for, the command waits as after Cancel.
        if (command == nullptr || nation == nullptr) {
            return;
        }
        nation->setTradeCastleID(castle->getCastleID());
        command->mPhase = PHASE_SECOND;
    });
    dialog->setVisible(true);
    // Set after the dialog is shown; the callback must run later than this, or its PHASE_SECOND
    // would be overwritten.
    mPhase = PHASE_WAIT;
}

void Trade::phaseSecond() {
    mPhase = PHASE_WAIT;
    GameEvent::GameEvent* event = getCommandEvent();
    // The event is captured, so the one shown is also the one finished.
    openEventDialog(event, [this, event] { finishCommand(event, nullptr); });
}

} // namespace Holvaren::Qel::Command
