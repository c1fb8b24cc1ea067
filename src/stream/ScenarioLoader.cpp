/*
 * Builds the start of a new game in two stages: the file fills the scenario record and the
 * databases, then fixed rules adjust what was read. In the second stage createVassalHuman adds its
 * candidates, clearMasterComingOfAge settles who serves and who lives, and setHumanRank works on
 * the posts that are left. The begin year steers both stages, so loadScenario has to run before
 * them. A load of the header alone ends after the scenario record.
 */
#include "stream/ScenarioLoader.h"

#include "model/DatabasePipe.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/human/HumanUtil.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "model/nation/NationUtil.h"
#include "model/scenario/Scenario.h"
#include "stage/layout/LayoutLoader.h"
#include "stage/system/Log.h"
#include "util/BinaryReader.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Holvaren::Qel::Stream {

namespace {

// A name list of the value sheet. The sheet is the same for every new game, so its lists are read from the
// loader's parsed file rather than from a tree built each time.
std::vector<std::string> namesOf(const char* listName) {
    std::vector<std::string> names;
    Util::Utility::split(&names, stage::LayoutLoader::instance().childUserData(CSB_VALUES, listName), ",");
    return names;
}

// An empty list gives an empty name. Without that test the index would point into a list that has
// no entry.
std::string pickName(const std::vector<std::string>& names) {
    if (names.empty()) {
        return "";
    }
    const int index = Util::Utility::random(static_cast<int>(names.size()));
    return names[static_cast<size_t>(index)];
}

} // namespace

bool ScenarioLoader::load(const std::string& path, Scenario::Scenario* scenario, DatabasePipe* pipe,
                          bool headerOnly) {
    // The pipe is required even for a header alone, which does not use it.
    if (scenario == nullptr || pipe == nullptr) {
        return false;
    }
    if (!openFile(path)) {
        stage::Log::debug("cannot read the scenario " + path);
        return false;
    }
    loadScenario(scenario);
    if (headerOnly) {
        releaseReader();
        return true;
    }
    loadWorldSections(pipe, scenario->getBeginYear(), false);
    if (getReader()->isEOF()) {
        stage::Log::debug("the scenario " + path + " ends early; the records it holds were read");
    }
    loadDefinitions(pipe);
    releaseReader();
    createVassalHuman(scenario, pipe->getHumanDatabase());
    clearMasterComingOfAge(pipe, scenario->getBeginYear());
    setHumanRank(pipe);
    return true;
}

void ScenarioLoader::createVassalHuman(const Scenario::Scenario* scenario, Human::HumanDatabase* database) {
    if (scenario == nullptr || database == nullptr) {
        return;
    }
    const std::vector<std::string> maleNames = namesOf("VassalMaleName");
    const std::vector<std::string> femaleNames = namesOf("VassalFeMaleName");
    // Makes room for all candidates at once, on top of the officers already read.
    database->reserve(database->getCount() + VASSAL_CANDIDATE_COUNT);
    for (int i = 0; i < VASSAL_CANDIDATE_COUNT; ++i) {
        auto human = std::make_unique<Human::Human>();
        Human::HumanUtil::createRandomValueHuman(human.get());
        human->setHumanID(VASSAL_CANDIDATE_FIRST_ID + i);
        human->setVassalState(true);
        // This is a copy, so the changes below count only once setFields puts it back.
        Human::Human::Fields fields = human->getFields();
        fields.state = Human::STATE_NOT_IN_PLAY;
        const auto beginYear = static_cast<int16_t>(scenario->getBeginYear());
        // The draw is 0 to 4, so a candidate is born 16 to 20 years before the start: for 1500,
        // from 1480 to 1484. That keeps the candidates out of the under-16 rule that runs next.
        fields.born = static_cast<int16_t>(beginYear - Util::Utility::random(5) - 16);
        // Later than any start year below 9999, so the death check in clearMasterComingOfAge
        // passes the candidates by.
        fields.death = 9999;
        human->setFields(fields);
        human->setFirstName(pickName(human->getSex() != 0 ? femaleNames : maleNames));
        // The unique_ptr gives up the officer here, and the database holds it from now on.
        database->add(human.release());
    }
}

void ScenarioLoader::clearMasterComingOfAge(DatabasePipe* pipe, int year) {
    const auto* humans = &pipe->getHumanDatabase()->getRecords();
    // The young are settled in a pass of their own, so isHead is answered for each of them before
    // the first officer is marked dead.
    for (Human::Human* human : *humans) {
        if (human->getAge() < 16 && !Nation::NationUtil::isHead(pipe, human->getHumanID())) {
            human->rouninn();
        }
    }
    for (Human::Human* human : *humans) {
        // The start year itself counts: with a start in 1500, a death year of 1500 is already over
        // and 1501 is not.
        if (human->getDeath() <= year) {
            human->dead();
        }
    }
}

void ScenarioLoader::setHumanRank(DatabasePipe* pipe) {
    Human::HumanDatabase* humans = pipe->getHumanDatabase();
    for (Nation::Nation* nation : *pipe->getNationDatabase()->getContainer()) {
        // An id without an officer is skipped, here and for the castle masters below.
        if (Human::Human* head = humans->getHumanByID(nation->getHeadID())) {
            head->setPost(Human::MASTER);
        }
    }
    // Merit follows the post as it stands now, after the rulers are set and before castle masters
    // become GUARDIAN. Moving this loop would change the results.
    for (Human::Human* human : humans->getRecords()) {
        switch (human->getPost()) {
        case Human::NONE:
        case Human::NORMAL:
            human->setJobExp(0);
            break;
        case Human::GUARDIAN:
            human->setJobExp(300);
            break;
        case Human::GOV_COMMANDER:
        case Human::MIL_COMMANDER:
            human->setJobExp(1500);
            break;
        case Human::GOV_MINISTER:
        case Human::MIL_MINISTER:
        case Human::DIPLO_MINISTER:
            human->setJobExp(4500);
            break;
        // MASTER ends here, so rulers keep the merit they were loaded with.
        default:
            break;
        }
    }
    auto* castles = pipe->getCastleDatabase()->getContainer();
    for (Castle::Castle* castle : *castles) {
        if (Human::Human* master = humans->getHumanByID(castle->getCastleMasterID())) {
            master->setPost(Human::GUARDIAN);
        }
    }
    // The masterless officers of each castle, in list order, from one walk of the officers: the masterless
    // list that HumanUtil::createRouninnList gives, without filing every officer by place for one question.
    std::unordered_map<int32_t, std::vector<Human::Human*>> masterlessAt;
    for (Human::Human* human : humans->getRecords()) {
        // The qualified call names Human's own getMasterID and bypasses any override. An id of 0
        // means no master.
        if (human != nullptr && human->Human::getMasterID() == 0 && human->isEnabledDirect() &&
            human->yearsSinceBirth() > 15) {
            masterlessAt[human->getCastleID()].push_back(human);
        }
    }
    for (Castle::Castle* castle : *castles) {
        // A castle without a master has no guardian to give to its masterless officers.
        if (castle->getCastleMasterID() == 0) {
            continue;
        }
        const auto found = masterlessAt.find(castle->getCastleID());
        if (found == masterlessAt.end()) {
            continue;
        }
        for (Human::Human* human : found->second) {
            // Officers with another post keep the guardian they have.
            if (human->getPost() == Human::NORMAL) {
                human->setGuardianID(castle->getCastleMasterID());
            }
        }
    }
}

} // namespace Holvaren::Qel::Stream
