#pragma once

#include <vector>

#include "command/Command.h"

namespace Holvaren::Qel::Command {

// The player's choice of his first and second vassal. No event, no cost, no computer rule.
class ChangeVassal : public Command {
public:
    static ChangeVassal* create();

    bool init() override;
    // The vassal dialog with the player's officer, his two vassals and every vassal serving him.
    void phaseFirst() override;
    void phaseSecond() override {}
    void phaseExecute() override {}

    // The two places as the dialog hands them back: a filled place takes its officer; an empty one keeps the
    // old vassal, unless he now sits in the other place.
    void applyVassals(Human::Human* first, Human::Human* second);

private:
    std::vector<Human::Human*> mVassalList;
};

} // namespace Holvaren::Qel::Command
