#pragma once

#include "model/ModelForward.h"

#include "stream/Loader.h"

#include <string>

namespace Holvaren::Qel::Stream {

// Reads a scenario file into a scenario record and the databases of a registry, then the event and skill
// files, creates the vassal candidates and settles ages, deaths, posts and ranks: the world of a new game.
class ScenarioLoader : public Loader {
public:
    static constexpr int VASSAL_CANDIDATE_COUNT = 20;
    static constexpr int VASSAL_CANDIDATE_FIRST_ID = 10000;

    // False when the file cannot be read; then nothing has been changed. A damaged file is read as far as it
    // goes (see the section readers) and still counts as loaded.
    bool load(const std::string& path, Scenario::Scenario* scenario, DatabasePipe* pipe, bool headerOnly);

    // The twenty candidates the player may take as vassals, ids 10000 to 10019.
    void createVassalHuman(const Scenario::Scenario* scenario, Human::HumanDatabase* database);
    // Officers under 16 who rule no nation become masterless; officers whose death year has come die.
    void clearMasterComingOfAge(DatabasePipe* pipe, int year);
    // Rulers, merit by post, castle masters as guardians, and the guardians of the masterless.
    void setHumanRank(DatabasePipe* pipe);
};

} // namespace Holvaren::Qel::Stream
