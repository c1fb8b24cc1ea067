/*
 * Raises the relation value between the acting officer's nation and another one, then commits the
 * command's event. Both paths meet in executeDiplomacy, which writes the new value before the
 * event is applied. The player picks the nation in phaseFirst, and the pick moves the command to
 * phaseExecute, whose dialog commits on closing. The computer chooses its nation from relations,
 * alliances and soldiers, and does the rest in one call.
 */
#include "command/Diplomacy.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "model/DatabasePipe.h"
#include "model/IdSlots.h"
#include "model/diplomacy/Diplomacy.h"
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

// The gain is added to the present relation, and each division drops its remainder. From a
// relation of 50, diplomacy 70 and intellect 80 give 50 + 5 + 3 + 3 = 61, before skill and luck.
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
    // The cap must come before the cast to uint8_t: an uncapped 258 would be stored as 2.
    if (value > kHighestRelation) {
        value = kHighestRelation;
    }
    pipe->getDiplomacyDatabase()->setValue(own, other, static_cast<uint8_t>(value));
}

Nation::Nation* Diplomacy::chooseComputerTarget(DatabasePipe* pipe, int own) {
    Nation::NationDatabase* nations = pipe->getNationDatabase();
    // The acting nation leads the list because its soldiers are read from index 0 further down.
    std::vector<int32_t> ids{own};
    for (int i = 0; i < nations->getCount(); ++i) {
        ids.push_back(nations->getNation(static_cast<unsigned>(i))->getNationID());
    }
    const IdSlots slots(std::move(ids));

    // The acting nation's relation to each nation (the first record that joins the two, as getRelationValue
    // reads it) and whether any record makes them allies, from one walk of the records.
    struct Standing {
        bool found = false;
        int value = Relations::Diplomacy::DEFAULT_VALUE;
        bool allied = false;
    };
    std::vector<Standing> standing(static_cast<size_t>(slots.size()));
    for (const Relations::Diplomacy* record : pipe->getDiplomacyDatabase()->getRecords()) {
        if (record == nullptr) {
            continue;
        }
        int other = 0;
        if (record->getNationID() == own) {
            other = record->getNationID2();
        } else if (record->getNationID2() == own) {
            other = record->getNationID();
        } else {
            continue;
        }
        const int at = slots.find(other);
        // A record may name a nation that the database does not list; it has no slot and is passed
        // over.
        if (at < 0) {
            continue;
        }
        Standing& entry = standing[static_cast<size_t>(at)];
        // The value comes from the first record, the alliance from any of them: records of 85 and
        // then 40 with an alliance leave 85 and allied, so the nation is not chosen.
        if (!entry.found) {
            entry.found = true;
            entry.value = record->getValue();
        }
        entry.allied = entry.allied || record->getDiplomacyState() == Relations::DIPLOMACY_STATE_ALIANCE;
    }
    // Takes only ids that went into the slots above, as the index is used without a check.
    auto standingOf = [&](int id) -> const Standing& {
        return standing[static_cast<size_t>(slots.find(id))];
    };

    // List order decides between friendly nations, not the higher value. A hit here returns before
    // the officers are walked for the soldiers.
    for (int i = 0; i < nations->getCount(); ++i) {
        Nation::Nation* nation = nations->getNation(static_cast<unsigned>(i));
        const int id = nation->getNationID();
        if (id != own && standingOf(id).value >= kFriendly && !standingOf(id).allied) {
            return nation;
        }
    }
    // Every nation's soldiers from one walk of the officers, the acting nation's first.
    const std::vector<int> soldiersOf =
        pipe->getHumanDatabase()->getCountMilitaryPowerByNationIDs(slots.ids());
    const int ownSoldiers = soldiersOf[0];
    Nation::Nation* chosen = nullptr;
    int chosenSoldiers = 0;
    for (int i = 0; i < nations->getCount(); ++i) {
        Nation::Nation* nation = nations->getNation(static_cast<unsigned>(i));
        const int id = nation->getNationID();
        if (id == own || standingOf(id).allied) {
            continue;
        }
        const int soldiers = soldiersOf[static_cast<size_t>(slots.find(id))];
        // Both comparisons are strict. With 1000 soldiers of its own and others at 1000, 1500 and
        // 1500, the first nation with 1500 is chosen; if no other has more than 1000, the result
        // is null.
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
    // Without a nation to approach nothing is committed, so the event's costs are not charged.
    if (mTarget == nullptr) {
        return;
    }
    executeDiplomacy(own, mTarget->getNationID());
    commitCommand(getCommandEvent(), mHuman, nullptr);
}

void Diplomacy::phaseFirst() {
    // The pick arrives in a later frame, so the callback holds a watch and does nothing if the
    // command is gone by then.
    stage::Watch<Diplomacy> self(this);
    pickNation(
        &mNations, [](int, int) { return true; },
        [self](int own, Nation::Nation* nation) {
            if (Diplomacy* command = self.get()) {
                command->mTarget = nation;
                command->executeDiplomacy(own, nation->getNationID());
                // Until the pick, pickNation leaves the command in PHASE_SECOND, whose step is
                // empty here; this is what lets it go on.
                command->mPhase = PHASE_EXECUTE;
            }
        });
}

void Diplomacy::phaseExecute() {
    // Parks the command in the empty second phase, or the next frame would open the dialog again.
    mPhase = PHASE_SECOND;
    GameEvent::GameEvent* event = getCommandEvent();
    openEventDialog(event, [this, event] { finishCommand(event, nullptr); });
}

} // namespace Holvaren::Qel::Command
