/*
 * Puts game events on the running screen's message dialog. The lookup by id ends in the same call
 * that takes prepared events, which must have had initEvent run already. Whether the dialog is
 * busy is judged by its current event and not by its visibility. When showing fails, the callback
 * is discarded without being run.
 */
#include "turn/TurnEvent.h"

#include "dialog/EventMessageDialog.h"
#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "model/DatabasePipe.h"
#include "shell/MainScene.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Turn {

namespace {

// Looked up on each call, as the running screen can change between calls.
Dialog::EventMessageDialog* dialog() {
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    return scene != nullptr ? scene->getMessageDialog() : nullptr;
}

} // namespace

bool TurnEvent::show(int eventID, GameEvent::EventOptionParams params, Callback callback) {
    Scene::MainScene* scene = Util::Utility::runningMainScene();
    if (scene == nullptr || scene->getPipe() == nullptr) {
        return false;
    }
    GameEvent::GameEvent* event = scene->getPipe()->getGameEventDatabase()->getGameEventByID(eventID);
    if (event == nullptr) {
        return false;
    }
    event->initEvent();
    return showPrepared(event, std::move(params), std::move(callback));
}

bool TurnEvent::showPrepared(GameEvent::GameEvent* event, GameEvent::EventOptionParams params,
                             Callback callback) {
    Dialog::EventMessageDialog* box = dialog();
    if (event == nullptr || box == nullptr) {
        return false;
    }
    // The event is set before the box becomes visible, so it never appears without its content.
    box->initDialog(event, std::move(params), std::move(callback));
    box->setVisible(true);
    return true;
}

bool TurnEvent::isShowing() {
    Dialog::EventMessageDialog* box = dialog();
    return box != nullptr && box->getCurrentEvent() != nullptr;
}

void TurnEvent::hideIdle() {
    Dialog::EventMessageDialog* box = dialog();
    if (box != nullptr && box->getCurrentEvent() == nullptr) {
        box->setVisible(false);
    }
}

} // namespace Holvaren::Qel::Turn
