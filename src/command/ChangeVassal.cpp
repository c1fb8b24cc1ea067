#include "command/ChangeVassal.h"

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

void ChangeVassal::applyVassals(Human::Human* first, Human::Human* second) {
    if (mHuman == nullptr) {
        return;
    }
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
    abandon();
}

} // namespace Holvaren::Qel::Command
