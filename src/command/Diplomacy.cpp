#include "command/Diplomacy.h"

#include <cstdint>
#include <vector>

#include "model/DatabasePipe.h"
#include "model/IdSlots.h"
#include "model/diplomacy/DiplomacyDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "model/skill/Skill.h"
#include "model/skill/SkillDatabase.h"
#include "stage/scene/Watch.h"
#include "util/Utility.h"

namespace Relations = Holvaren::Qel::Diplomacy;

namespace Holvaren::Qel::Command {

namespace {

constexpr int kEventID = 50013;
constexpr int kFriendly = 80;
constexpr int kHighestRelation = 100;

} // namespace

Diplomacy* Diplomacy::create() {
    auto* command = new Diplomacy();
    if (command->init()) {
        command->autorelease();
        return command;
    }
    delete command;
    return nullptr;
}

bool Diplomacy::init() {
    if (!Command::init()) {
        return false;
    }
    mPhase = PHASE_FIRST;
    return true;
}

GameEvent::GameEvent* Diplomacy::getCommandEvent() {
    return lookUpCommandEvent(kEventID);
}

void Diplomacy::executeDiplomacy(int own, int other) {
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || mHuman == nullptr) {
        return;
    }
    const Skill::Skill* skill = pipe->getSkillDatabase()->getSkillByID(mHuman->getSkill());
    int value = pipe->getDiplomacyDatabase()->getRelationValue(own, other) + 5 + mHuman->getDiplomacy() / 20 +
                mHuman->getIntellect() / 25;
    if (skill != nullptr && skill->getSkillTarget() == Skill::DIPLOMACY_BONUS) {
        value += skill->getValue();
    }
    if (Util::Utility::random(100) < mHuman->getLuck()) {
        value += 2;
    }
    if (value > kHighestRelation) {
        value = kHighestRelation;
    }
    pipe->getDiplomacyDatabase()->setValue(own, other, static_cast<uint8_t>(value));
}

Nation::Nation* Diplomacy::chooseComputerTarget(DatabasePipe* pipe, int own) {
    Nation::NationDatabase* nations = pipe->getNationDatabase();
    Relations::DiplomacyDatabase* relations = pipe->getDiplomacyDatabase();
    for (int i = 0; i < nations->getCount(); ++i) {
        Nation::Nation* nation = nations->getNation(static_cast<unsigned>(i));
        const int id = nation->getNationID();
        if (id != own && relations->getRelationValue(own, id) >= kFriendly &&
            !relations->isAliance(own, id)) {
            return nation;
        }
    }
    // Every nation's soldiers from one walk of the officers, the acting nation's first.
    std::vector<int32_t> ids{own};
    for (int i = 0; i < nations->getCount(); ++i) {
        ids.push_back(nations->getNation(static_cast<unsigned>(i))->getNationID());
    }
    const std::vector<int> soldiersOf =
        pipe->getHumanDatabase()->getCountMilitaryPowerByNationIDs(IdSlots(ids));
    const int ownSoldiers = soldiersOf[0];
    Nation::Nation* chosen = nullptr;
    int chosenSoldiers = 0;
    for (int i = 0; i < nations->getCount(); ++i) {
        Nation::Nation* nation = nations->getNation(static_cast<unsigned>(i));
        const int id = nation->getNationID();
        if (id == own || relations->isAliance(own, id)) {
            continue;
        }
        const int soldiers = soldiersOf[static_cast<size_t>(i) + 1];
        if (soldiers > ownSoldiers && (chosen == nullptr || soldiers > chosenSoldiers)) {
            chosen = nation;
            chosenSoldiers = soldiers;
        }
    }
    return chosen;
}

void Diplomacy::executeAI() {
    DatabasePipe* pipe = runningPipe();
    if (pipe == nullptr || mHuman == nullptr) {
        return;
    }
    const int own = mHuman->getMasterID();
    mTarget = chooseComputerTarget(pipe, own);
    if (mTarget == nullptr) {
        return;
    }
    executeDiplomacy(own, mTarget->getNationID());
    commitCommand(getCommandEvent(), mHuman, nullptr);
}

void Diplomacy::phaseFirst() {
    stage::Watch<Diplomacy> self(this);
    pickNation(
        &mNations, [](int, int) { return true; },
        [self](int own, Nation::Nation* nation) {
            if (Diplomacy* command = self.get()) {
                command->mTarget = nation;
                command->executeDiplomacy(own, nation->getNationID());
                command->mPhase = PHASE_EXECUTE;
            }
        });
}

void Diplomacy::phaseExecute() {
    mPhase = PHASE_SECOND;
    GameEvent::GameEvent* event = getCommandEvent();
    openEventDialog(event, [this, event] { finishCommand(event, nullptr); });
}

} // namespace Holvaren::Qel::Command
