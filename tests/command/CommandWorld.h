#pragma once

// The model tests' fixture world made ready for the commands: the command events of
// tests/command/fixtures/events.json, three skills, an interior castle and a running main screen with the
// player's officer.
//
//   player: officer 3 (Cato, nation 1, guardian and master of castle 2, life 800, money 300)
//   castle 7 "Greywall": nation 1, no master, joined to castle 1 only, so the one castle of nation 1 that is
//   not on its border
//   skills: 30 lessens life costs (target 3), 31 another target (5), 32 lessens analysis costs (target 6),
//   each of value 20
//
//   event   costs (group 0)               effect
//   50000   life 120 (groups 4:2:1)       power +2 / +1 / +4
//   50001   life 100                      intellect +2
//   50002   life 100                      diplomacy +2
//   50007   life 200, money 300           founds "Newmark" (group 1, the failure: life 900, money 9000)
//   50009   life 80, money 20
//   50010   life 40
//   50012   money 10, then life 100
//   50015   life 60
//   50017   life 50                       economy +10
//   50018   life 70
//   50019   life 300 to every officer of the nation
//   50008   life 50 (move)
//   50011   life 100, merit +30 (attack advice and order)
//   50013   life 100, money 30 (diplomacy)
//   50016   life 150, money 100, a page of two choices (alliance)
//   50020   appoints officer 1 of the options, life 60
//   50021   dismisses officer 1 of the options, life 40
//   50022   grants GUARDIAN, life 80; 50023 grants GOV_COMMANDER, life 70; 50024 MIL_COMMANDER, life 80
//   30070   merit -30, life 200 (withdrawal)
//   5001    the game over of a fallen officer
//   5000    the game over of a spent life

#include <cstdlib>
#include <string>

#include "gameevent/GameEvent.h"
#include "gameevent/GameEventReader.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/castlepathway/CastlePathway.h"
#include "model/castlepathway/CastlePathwayDatabase.h"
#include "model/fixtures/FixtureWorld.h"
#include "model/skill/Skill.h"
#include "model/skill/SkillDatabase.h"
#include "stage/scene/ReleasePool.h"

namespace Holvaren::Qel::Test {

inline std::string commandEventsPath() {
    return std::string(QEL_TESTS_DIR) + "/command/fixtures/events.json";
}

// Fills the fixture world with what the commands need; the world stays the caller's.
inline void prepareCommandWorld(Fixtures::FixtureWorld& world) {
    DatabasePipe* pipe = world.pipe();
    GameEvent::GameEvent::resetSharedState();
    GameEvent::GameEventReader::read(pipe->getGameEventDatabase(), commandEventsPath(), false);

    for (int id : {30, 31, 32}) {
        auto* skill = new Skill::Skill();
        skill->setID(id);
        skill->setSkillTarget(Skill::SkillTarget(id == 30 ? 3 : id == 31 ? 5 : 6));
        skill->setValue(20);
        pipe->getSkillDatabase()->add(skill);
    }

    auto* greywall = new Castle::Castle();
    greywall->setCastleID(7);
    greywall->setCastleName("Greywall");
    greywall->setDurability(300);
    greywall->setMaxDurability(800);
    greywall->setNationID(1);
    greywall->setCountryID(1);
    greywall->setMoney(500);
    pipe->getCastleDatabase()->add(greywall);
    auto* road = new CastlePathway::CastlePathway();
    road->setPathwayID(8);
    road->setCastleID(1);
    road->setCastleID2(7);
    road->setCost(2);
    pipe->getCastlePathwayDatabase()->add(road);
    pipe->getCastlePathwayDatabase()->generatePathway();
}

} // namespace Holvaren::Qel::Test
