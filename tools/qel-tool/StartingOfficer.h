#pragma once

#include <memory>

namespace Holvaren::Qel::Human {
class Human;
}

namespace QelTool {

// The player's officer as character creation makes him before the nation selection loads the world: the
// default name and evenly dealt ranks, a drawn face (one draw).
class StartingOfficer {
public:
    StartingOfficer() = delete;
    static std::unique_ptr<Holvaren::Qel::Human::Human> create();
};

} // namespace QelTool
