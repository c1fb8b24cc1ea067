/*
 * Sets a castle's tax rate, either by a rule or from the player's slider. On both ways the rate is
 * stored in the castle first and the event is committed afterwards. The player's way needs two
 * phases: the tax dialog's callback stores the rate and moves on to phaseSecond, whose event
 * dialog commits and ends the command when it closes.
 */
#include "command/ChangeTax.h"

#include <algorithm>

#include "dialog/CastleTaxRateDialog.h"
#include "model/castle/Castle.h"
#include "model/human/Human.h"
#include "shell/MainScene.h"
#include "stage/scene/Watch.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Command {

namespace {

constexpr int kEventID = 50012;

} // namespace

ChangeTax* ChangeTax::create() {
    auto* command = new ChangeTax();
    if (command->init()) {
        command->autorelease();
        return command;
    }
    delete command;
    return nullptr;
}

bool ChangeTax::init() {
    if (!Command::init()) {
        return false;
    }
    mPhase = PHASE_FIRST;
    return true;
}

GameEvent::GameEvent* ChangeTax::getCommandEvent() {
    return lookUpCommandEvent(kEventID);
}

uint8_t ChangeTax::toTaxRate(float percent) {
    // Written as a negation because each comparison with NaN is false, so NaN ends here together
    // with zero and negative values.
    if (!(percent > 0.0f)) {
        return 0;
    }
    // The limit comes before the cast, since converting a float beyond the range of uint8_t is
    // undefined. The cast drops the fraction: 42.9 is stored as 42.
    return static_cast<uint8_t>(std::min(percent, 100.0f));
}

void ChangeTax::executeAI() {
    GameEvent::GameEvent* event = getCommandEvent();
    Castle::Castle* castle = getMasterCastle();
    if (castle == nullptr) {
        return;
    }
    // mHuman is not null here, as getMasterCastle gives no castle without him. Economy 75 makes
    // the base 10 - 7 = 3, and a dissatisfaction of 50 then gives 3 + 40 = 43.
    const int base = 10 - mHuman->getEconomy() / 10;
    const int dissatisfaction = castle->getDissatisfaction();
    int rate = 0;
    if (dissatisfaction > 80) {
        rate = base + 10;
    } else if (dissatisfaction > 60) {
        rate = base + 20;
    } else if (dissatisfaction > 40) {
        rate = base + 40;
    } else if (dissatisfaction > 20) {
        rate = base + 60;
    } else if (dissatisfaction > 0) {
        rate = base + 70;
    }
    // An economy above 100 makes the base negative, so the sum is clamped before it is narrowed to
    // uint8_t.
    castle->setTaxRate(static_cast<uint8_t>(std::clamp(rate, 0, 100)));
    commitCommand(event, mHuman, nullptr);
}

void ChangeTax::phaseFirst() {
    Scene::MainScene* screen = Util::Utility::runningMainScene();
    Dialog::CastleTaxRateDialog* dialog = screen != nullptr ? screen->getCastleTaxRateDialog() : nullptr;
    Castle::Castle* castle = getMasterCastle();
    if (castle == nullptr || dialog == nullptr) {
        abandon();
        return;
    }
    dialog->initDialog(castle);
    // The dialog keeps its callback between openings: a command gone by then must not be reached.
    stage::Watch<ChangeTax> self(this);
    dialog->setCallback([self](float, float rate, Castle::Castle* chosen) {
        ChangeTax* command = self.get();
        if (command == nullptr || chosen == nullptr) {
            return;
        }
        chosen->setTaxRate(toTaxRate(rate));
        command->mPhase = PHASE_SECOND;
    });
    dialog->setVisible(true);
    mPhase = PHASE_WAIT;
}

void ChangeTax::phaseSecond() {
    // The phase changes first, or the next frame would open the dialog again.
    mPhase = PHASE_WAIT;
    GameEvent::GameEvent* event = getCommandEvent();
    openEventDialog(event, [this, event] { finishCommand(event, nullptr); });
}

} // namespace Holvaren::Qel::Command
