#pragma once

// The fixture world made ready for the commands, with its running main screen and the player's officer 3,
// as one value, so that a table of cases can start each case on a fresh world.

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <utility>

#include "command/Command.h"
#include "command/CommandWorld.h"
#include "model/fixtures/RunningMainScene.h"

namespace Holvaren::Qel::Test {

class RulesWorld {
public:
    static constexpr int kPlayer = 3;

    RulesWorld() {
        prepareCommandWorld(world);
        scene.attributes()->setSelfHumanID(kPlayer);
    }

    Human::Human* human(int id) const { return world.human(id); }
    Castle::Castle* castle(int id) const { return world.castle(id); }
    Nation::Nation* nation(int id) const { return world.nation(id); }
    DatabasePipe* pipe() const { return world.pipe(); }
    PlayerAttribute* attributes() const { return scene.attributes(); }

    // The computer turn's call: the officer, the cost check, executeAI on 0. The seed, when not 0, is set
    // after the cost check has drawn the event's group, so the rule's own draws come first from it.
    template <class C>
    int runAI(C* command, int humanID, long seed = 0) {
        command->setHuman(human(humanID));
        const int error = command->getError();
        if (seed != 0) {
            srand48(seed);
        }
        if (error == Command::COMMAND_ERROR_NONE) {
            command->executeAI();
        }
        return error;
    }

    void setSoldiers(std::initializer_list<std::pair<int, int>> soldiers) {
        for (const auto& [id, count] : soldiers) {
            human(id)->setMilitaryPower(count);
        }
    }

    // A grown officer of the nation at the castle, values 40, post NORMAL.
    Human::Human* addOfficer(int id, int nation, int castleID, int soldiers) {
        return world.addHuman(id, "Extra" + std::to_string(id), nation, castleID, Human::NORMAL, 170, 40, 40,
                              40, 40, 40, soldiers);
    }

    Fixtures::FixtureWorld world;
    Fixtures::RunningMainScene scene{world.pipe()};
};

// The first seed from 1 whose first draws of random(n) satisfy wanted.
template <class Pred>
long seedWhere(Pred wanted) {
    for (long seed = 1;; ++seed) {
        srand48(seed);
        if (wanted()) {
            return seed;
        }
    }
}

inline int drawOf(int n) {
    return static_cast<int>(lrand48() % n);
}

} // namespace Holvaren::Qel::Test
