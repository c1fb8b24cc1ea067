/*
 * Lets the player fill his two vassal places in a single dialog. phaseFirst collects the officers
 * who follow him and opens the dialog; its callback writes the places through applyVassals and
 * ends the command, which saves the game. The later phases have no work.
 */
#include "command/ChangeVassal.h"

#include "dialog/SelectVassalDialog.h"
#include "model/DatabasePipe.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/human/HumanUtil.h"
#include "shell/MainScene.h"
#include "stage/scene/Watch.h"
#include "util/Utility.h"

namespace Holvaren::Qel::Command {

ChangeVassal* ChangeVassal::create() {
    auto* command = new ChangeVassal();
    if (command->init()) {
        command->autorelease();
        return command;
    }
    delete command;
    return nullptr;
}

bool ChangeVassal::init() {
    if (!Command::init()) {
        return false;
    }
    mPhase = PHASE_FIRST;
    return true;
}

// With old vassals 12 and 7, an empty first place and 12 in the second give 0 and 12, so one
// officer does not fill both places. An empty first place and 9 in the second give 12 and 9. Two
// empty places change nothing.
void ChangeVassal::applyVassals(Human::Human* first, Human::Human* second) {
    if (mHuman == nullptr) {
        return;
    }
    // Both ids are read before a setter runs, so the tests below compare with the places as they
    // were before the dialog.
    const int oldFirst = mHuman->getFirstVassal();
    const int oldSecond = mHuman->getSecondVassal();
    if (first != nullptr) {
        mHuman->setFirstVassal(first->getHumanID());
    } else if (second != nullptr && second->getHumanID() == oldFirst) {
        mHuman->setFirstVassal(0);
    }
    if (second != nullptr) {
        mHuman->setSecondVassal(second->getHumanID());
    } else if (first != nullptr && first->getHumanID() == oldSecond) {
        mHuman->setSecondVassal(0);
    }
}

void ChangeVassal::phaseFirst() {
    DatabasePipe* pipe = runningPipe();
    Scene::MainScene* screen = Util::Utility::runningMainScene();
    Dialog::SelectVassalDialog* dialog = screen != nullptr ? screen->getSelectVassalDialog() : nullptr;
    if (pipe == nullptr || mHuman == nullptr || dialog == nullptr) {
        abandon();
        return;
    }
    Human::HumanDatabase* humans = pipe->getHumanDatabase();
    // A member rather than a local, because the dialog is given its address and stays open after
    // this call returns.
    mVassalList.clear();
    // A vassal's master is the officer he follows.
    Human::HumanUtil::createHaveVassalHuman(pipe, &mVassalList, mHuman->getHumanID());
    dialog->initDialog(mHuman, humans->getHumanByID(mHuman->getFirstVassal()),
                       humans->getHumanByID(mHuman->getSecondVassal()));
    dialog->setHumanContainer(&mVassalList);
    stage::Watch<ChangeVassal> self(this);
    dialog->setTouchCallback([self](Human::Human* first, Human::Human* second) {
        if (ChangeVassal* command = self.get()) {
            command->applyVassals(first, second);
            command->endCommand();
        }
    });
    dialog->setVisible(true);
    mPhase = PHASE_WAIT;
}

} // namespace Holvaren::Qel::Command
