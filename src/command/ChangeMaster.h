#pragma once

#include <cstdint>
#include <vector>

#include "command/Command.h"
#include "model/human/HumanTypes.h"

namespace Holvaren::Qel::Command {

enum class ChangeMasterType : int32_t {
    CASTLE_MASTER = 0,
    COMMANDER = 1,
    MINISTER = 2,
};

// The commander post a computer change fills.
enum class ChangeCommanderType : int32_t {
    MIL_COMMANDER = 0,
    GOV_COMMANDER = 1,
};

// The minister post a computer change fills.
enum class ChangeMinisterType : int32_t {
    GOV_MINISTER = 0,
    MIL_MINISTER = 1,
    DIPLO_MINISTER = 2,
};

// Replaces a castle master (event 50022), a commander (50023 for a government or diplomacy minister, else
// 50024) or a minister (50024) of the officer's nation. The computer rules never touch the player's officer.
class ChangeMaster : public Command {
public:
    static ChangeMaster* create(ChangeMasterType type);

    virtual bool init(ChangeMasterType type);
    void executeAI() override;
    // The castle dialog with the nation's castles.
    void phaseFirst() override;
    // The change dialog with the holder and the candidates of the chosen castle.
    void phaseSecond() override;
    void phaseExecute() override;
    GameEvent::GameEvent* getCommandEvent() override;

    // Border castles by power through the event, interior castles by economy through changePost; stops at
    // the first change the officer cannot afford.
    void executeChangeMasterAI();
    void executeChangeCommander(ChangeCommanderType kind);
    void executeChangeMinister(ChangeMinisterType kind);
    // Grants the post (replacing old, may be null) and charges the event's life costs to the acting
    // officer; nothing else of the event runs.
    void changePost(Human::Human* human, Human::Human* old, Human::HumanPost post);

    ChangeMasterType getChangeType() const { return mChangeType; }

private:
    using Command::init;

    // active: the acting officer's nation as createListFromNationID lists it.
    void executeChangeMinister(ChangeMinisterType kind, const std::vector<Human::Human*>& active);

    Human::Human* mCurrentHuman = nullptr;
    Human::Human* mChosenHuman = nullptr;
    Castle::Castle* mSelectedCastle = nullptr;
    std::vector<Castle::Castle*> mCastleList;
    std::vector<Human::Human*> mCandidateList;
    ChangeMasterType mChangeType = ChangeMasterType::CASTLE_MASTER;
};

} // namespace Holvaren::Qel::Command
