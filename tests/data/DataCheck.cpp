/*
 * Checks a game's data folder and collects every finding as a line of text instead of stopping at
 * the first. DataCheck::run points the stage file search at the folder and reads the scenario
 * twice: raw, as the file holds it, and through the game's own loader with skills and events. The
 * checks then compare the two registries, test records, references and events against the rules,
 * and hold the layouts against the data they display. All of them write into one Report, whose
 * messages run() returns. If the raw read or the game's loader fails, run() returns early, since
 * the later checks build on both registries. The file search is global state, which a guard puts
 * back at the end.
 */
#include "data/DataCheck.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <utility>

#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "gameevent/GameEventReader.h"
#include "gameevent/GameEventUtil.h"
#include "model/Achievement.h"
#include "model/DatabasePipe.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/castlepathway/CastlePathway.h"
#include "model/castlepathway/CastlePathwayDatabase.h"
#include "model/country/Country.h"
#include "model/country/CountryDatabase.h"
#include "model/diplomacy/Diplomacy.h"
#include "model/diplomacy/DiplomacyDatabase.h"
#include "model/faction/Faction.h"
#include "model/faction/FactionDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/item/Item.h"
#include "model/item/ItemDatabase.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "model/scenario/Scenario.h"
#include "model/skill/Skill.h"
#include "model/skill/SkillDatabase.h"
#include "stage/layout/LayoutLoader.h"
#include "stage/layout/Timeline.h"
#include "stage/scene/Node.h"
#include "stage/system/Files.h"
#include "stage/widgets/ListBox.h"
#include "stage/widgets/Pager.h"
#include "stage/widgets/PushButton.h"
#include "stage/widgets/ScrollBox.h"
#include "stage/widgets/TextLabel.h"
#include "stream/Loader.h"
#include "stream/Notification.h"
#include "stream/ScenarioLoader.h"
#include "util/BinaryReader.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Test {

namespace {

namespace fs = std::filesystem;
using GameEvent::EVENT_MESSAGE_OBJECT;
using GameEvent::EVENT_RESULT_ACTION;
using GameEvent::EVENT_RESULT_ACTIONS;
using GameEvent::EventEffectRange;
using GameEvent::EventEffectType;
using GameEvent::EventMessageType;
using GameEvent::EventParamType;
using GameEvent::EventResultSelectType;
using GameEvent::GameEventDatabase;
using GameEvent::GameEventReader;
using GameEvent::GameEventType;
using GameEvent::GameEventUtil;
using GameEvent::HAPPEN_CONDITION;
using GameEvent::HappenConditionType;
using GameEvent::HappenStatusType;
using GameEvent::PARAM;

// Relative to the data root, which run() sets to the parent of the checked "res" folder.
constexpr const char* kScenarioFile = "res/Data/scenario1.qel";
constexpr const char* kSkillFile = "res/Data/Skill.json";

// The map has one button per castle, "Castle1" to "Castle55", named by castle id.
constexpr int kCastleCount = 55;
// Vassal candidates take the ids from VASSAL_CANDIDATE_FIRST_ID on, so a scenario officer may use
// ids up to the one just before it.
constexpr int kLastOfficerID = Stream::ScenarioLoader::VASSAL_CANDIDATE_FIRST_ID - 1;
// Used in a message text alone: settled() notices the case by comparing the raw records with the
// loaded ones, not by working out an age.
constexpr int kComingOfAge = 16;
constexpr int kMinTurnEvents = 40;
// Counted for each choice as the lines common to all choices plus the lines of that choice; see
// EventCheck::group().
constexpr int kMaxResultLines = 4;
// Taken from the pathway database itself, so a change of its limit reaches this check without an
// edit here.
constexpr int kMaxRoadCost = CastlePathway::CastlePathwayDatabase::COST_LIMIT;
// Search fights: the life they wait for and their enemies' level; the rare one at the officer's own level.
constexpr int kFightLife = 300;
// Holds for search fights that name a level. Level 0, a fight at the officer's own level, has the
// two limits below instead.
constexpr int kMaxFightLevel = 10;
constexpr int kMatchedFightLife = 800;
constexpr float kMatchedFightRate = 5.0f;

// Commands 50000 to 50024 that some command uses; 50003, 50005, 50006 and 50014 are used by none.
constexpr int kCommandEvents[] = {50000, 50001, 50002, 50004, 50007, 50008, 50009, 50010, 50011, 50012, 50013,
                                  50015, 50016, 50017, 50018, 50019, 50020, 50021, 50022, 50023, 50024};
// Looked up by number, so fixedIds() demands that each exists and that none of them is of a kind
// that is drawn by chance.
constexpr int kSystemEvents[] = {5000,  5001,  5002,  20100, 30000, 30001, 30002, 30003, 30004, 30005,
                                 30006, 30050, 30051, 30052, 30053, 30070, 30100, 30101, 30150};
// offersAndMissions() wants each of these to end in a choice of two, and offerAchievements() looks
// at the posts they grant.
constexpr int kPostOffers[] = {30000, 30001, 30002, 30003, 30004, 30005};
constexpr int kRebellion = 50007;
// The commands whose costs the cost check reads and the commit charges with choice 0.
constexpr int kChargedCommands[] = {50000, 50001, 50002, 50007, 50009, 50010,
                                    50012, 50015, 50017, 50018, 50019};
// Placeholders for the lord and his office holders. Since the rebellion's pages come after its
// outcome, commands() refuses them in the page texts.
const char* const kRebellionStaleKeys[] = {"${master}", "${guardian}", "${mil_minister}", "${gov_minister}",
                                           "${dip_minister}"};
constexpr int kMove = 50008;
constexpr int kInvitation = 30006;
constexpr int kMissions[] = {30100, 30101};
constexpr int kGuardianOrder = 30150;
constexpr int kRulerDeath = 30053;
constexpr int kSkirmishReward = 20100;
constexpr int kAnalysis = 50004;
// Enemies of a skirmish get up to twice the level as an 8-bit value.
constexpr int kMaxBattleLevel = 127;
constexpr int kWarWithdrawal = 30070;
// Shown but never applied (game over, war messages, a ruler's death): actions there would silently do
// nothing.
constexpr int kNeverApplied[] = {5000, 5001, 5002, 30050, 30051, 30052, 30053};

// The two orders a guardian can get. Event 30150 must start one of them in each of its groups, and
// monthly() looks for a GUARDIAN_MISSION event that settles each.
const char* const kGuardianKeys[] = {"MISSION_GUARDIAN_MILITARY", "MISSION_GUARDIAN_ECONOMY"};
// The posts "GRANT_POST" can give, in post order from GUARDIAN; all but the first are commander and minister
// posts, the ones "EmptyPost" can test.
const char* const kGrantablePosts[] = {"GUARDIAN",     "GOV_COMMANDER", "MIL_COMMANDER",
                                       "GOV_MINISTER", "MIL_MINISTER",  "DIPLO_MINISTER"};
// An event of type NORMAL with one of these subtypes belongs to a search; each subtype is drawn
// from on its own.
const char* const kSearchSubTypes[] = {"NORMAL_SEARCH", "ROBBER_SEARCH"};
constexpr const char* kGuardianMission = "GUARDIAN_MISSION";

std::string str(int value) {
    return std::to_string(value);
}

// Whole-word comparison that respects case. Taking a range instead of an array lets a caller leave
// out entries, as the EmptyPost check does when it starts one past the first post.
bool oneOf(const std::string& text, const char* const* begin, const char* const* end) {
    return std::any_of(begin, end, [&text](const char* word) { return text == word; });
}

bool isGuardianKey(const std::string& key) {
    return oneOf(key, std::begin(kGuardianKeys), std::end(kGuardianKeys));
}

bool isSearchSubType(const std::string& subType) {
    return oneOf(subType, std::begin(kSearchSubTypes), std::end(kSearchSubTypes));
}

// The list of findings that all checks share. Messages stay in the order they were added, each
// made of the place, a colon and the finding.
class Report {
public:
    void add(const std::string& where, const std::string& what) { mMessages.push_back(where + ": " + what); }
    // A value outside lo..hi.
    void range(const std::string& where, const char* key, long long value, long long lo, long long hi) {
        // Both bounds are allowed values. The parameters are long long, so that INT32_MAX and the
        // 16-bit limits fit alike. A power of 101 in 0..100 gives "power 101 outside 0..100".
        if (value < lo || value > hi) {
            add(where, std::string(key) + " " + std::to_string(value) + " outside " + std::to_string(lo) +
                           ".." + std::to_string(hi));
        }
    }
    // Moves the messages out, so it is the last call on a report.
    std::vector<std::string> take() { return std::move(mMessages); }

private:
    std::vector<std::string> mMessages;
};

// The stage file search as it was before the run, put back when the run ends.
class SearchGuard {
public:
    // Taken while the old settings still hold, so the guard must be made before run() changes the
    // data root or adds a search path.
    SearchGuard() : mRoot(stage::Files::instance().dataRoot()) {
        const std::vector<std::string> paths = stage::Files::instance().searchPaths();
        // Starts at 1: entry 0 is not recorded, as the destructor leaves it to setDataRoot().
        for (size_t i = 1; i < paths.size(); ++i) {
            std::error_code error;
            // Stored as an absolute path, so that adding it again does not depend on a working
            // directory. The error code form keeps a failure from throwing.
            mAdded.push_back(fs::absolute(paths[i], error).string());
        }
    }
    // Puts the root back first and then the added paths in their old order. The layout loader is
    // reset last, because what it loaded during the run came from the checked folder.
    ~SearchGuard() {
        stage::Files::instance().setDataRoot(mRoot);
        for (const std::string& path : mAdded) {
            stage::Files::instance().addSearchPath(path);
        }
        stage::LayoutLoader::instance().reset();
    }
    // A copy would put the settings back a second time, possibly in the middle of a run.
    SearchGuard(const SearchGuard&) = delete;
    SearchGuard& operator=(const SearchGuard&) = delete;

private:
    std::string mRoot;
    std::vector<std::string> mAdded;
};

// A registry the check holds for the whole run.
struct Registry {
    // Made with new and init() instead of create(), so the registry holds a reference of its own,
    // which the destructor gives back.
    Registry() : pipe(new DatabasePipe()) { pipe->init(); }
    ~Registry() { pipe->release(); }
    // Two copies would release the same pipe twice.
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;
    DatabasePipe* pipe;
};

// The scenario's sections as the file holds them: the section readers of the game without the settling of a
// new game (coming of age, deaths, ranks) and without the candidates it adds.
class RecordReader : public Stream::Loader {
public:
    // False when the file cannot be read; `cut` tells whether it ended inside a section.
    bool read(const std::string& path, Scenario::Scenario* scenario, DatabasePipe* pipe, bool* cut) {
        auto reader = std::make_unique<Util::BinaryReader>();
        // On failure nothing has been read into the scenario or the registry, and `cut` is left as
        // it was, so a caller may look at `cut` only after true.
        if (!reader->load(path)) {
            return false;
        }
        // The base class takes over the reader, and the section loaders below read from it through
        // one moving position.
        setReader(std::move(reader));
        // The calls follow the order of the sections in the file. Each starts where the one before
        // stopped, so a swapped or dropped call would misread everything after it. The scenario
        // comes first also because the officers need its begin year.
        loadScenario(scenario);
        loadNation(pipe->getNationDatabase(), false);
        loadHuman(pipe->getHumanDatabase(), scenario->getBeginYear(), false);
        loadCastle(pipe->getCastleDatabase(), false);
        loadCastlePathway(pipe->getCastlePathwayDatabase());
        loadDiplomacy(pipe->getDiplomacyDatabase(), false);
        loadCountry(pipe->getCountryDatabase());
        loadFaction(pipe->getFactionDatabase());
        loadItem(pipe->getItemDatabase(), false);
        *cut = getReader()->isEOF();
        // Comes after the end-of-file test, which still needs the reader.
        releaseReader();
        return true;
    }
};

std::string officerName(const Human::Human& h) {
    return "officer " + str(h.getHumanID()) + " (" + h.getFirstName() + ")";
}
std::string nationName(const Nation::Nation& n) {
    return "nation " + str(n.getNationID()) + " (" + n.getName() + ")";
}
std::string castleName(const Castle::Castle& c) {
    return "castle " + str(c.getCastleID()) + " (" + c.getCastleName() + ")";
}

// Counts the records for each id in an ordered map, so a bad id is reported once, in rising order,
// however many records share it. An id 0 used twice gives two messages, one for the repetition and
// one for the range. Ids start above 0 because references use 0 for "none".
template <class T, class Id>
void checkIds(Report& report, const std::vector<T*>& records, const char* kind, Id idOf) {
    std::map<int, int> seen;
    for (const T* record : records) {
        ++seen[idOf(*record)];
    }
    for (const auto& [id, count] : seen) {
        if (count > 1) {
            report.add(std::string(kind) + " " + str(id), "id used by " + str(count) + " records");
        }
        if (id <= 0) {
            report.add(std::string(kind) + " " + str(id), "ids must be above 0");
        }
    }
}

// ---- the scenario ----------------------------------------------------------------------------------------

class ScenarioCheck {
public:
    // Stores references, so the report, the scenario and both registries must outlive the check.
    // The first registry holds the records as read from the file, the second the world after the
    // game's loader has settled it.
    ScenarioCheck(Report& report, const Scenario::Scenario& scenario, DatabasePipe& file,
                  DatabasePipe& loaded)
        : mReport(report), mScenario(scenario), mFile(file), mLoaded(loaded) {}

    // The parts do not depend on one another's results: a broken reference found by one does not
    // stop the next, so one run shows all findings. The order here is the order of the messages.
    void run() {
        header();
        ids();
        officers();
        nations();
        castles();
        roads();
        relations();
        countriesAndFactions();
        items();
        settled();
    }

private:
    // This and the lookups below read the raw file registry. Use mLoaded where the game's settled
    // world is meant, as roads() and settled() do.
    const std::vector<Human::Human*>& humans() const { return *mFile.getHumanDatabase()->getContainer(); }
    const std::vector<Castle::Castle*>& castleList() const {
        return *mFile.getCastleDatabase()->getContainer();
    }
    const std::vector<Nation::Nation*>& nationList() const {
        return *mFile.getNationDatabase()->getContainer();
    }
    Human::Human* human(int id) const { return mFile.getHumanDatabase()->getHumanByID(id); }
    bool nationExists(int id) const { return mFile.getNationDatabase()->getNationByID(id) != nullptr; }
    bool castleExists(int id) const { return mFile.getCastleDatabase()->getCastleByID(id) != nullptr; }
    bool itemExists(int id) const { return mFile.getItemDatabase()->getItemByID(id) != nullptr; }

    // Asks the nations who their head is, not the officer what his post is, since the post in the
    // file could disagree.
    bool isRuler(int humanID) const {
        return std::any_of(nationList().begin(), nationList().end(),
                           [humanID](const Nation::Nation* n) { return n->getHeadID() == humanID; });
    }
    // Judged by the castles' master ids in the same way, whatever post the officer has.
    bool mastersCastle(int humanID) const {
        return std::any_of(castleList().begin(), castleList().end(),
                           [humanID](const Castle::Castle* c) { return c->getCastleMasterID() == humanID; });
    }

    void header() {
        const std::string where = "scenario";
        mReport.range(where, "scenarioID", mScenario.getScenarioID(), 1, INT32_MAX);
        // The limits of a signed 16-bit number.
        mReport.range(where, "beginYear", mScenario.getBeginYear(), INT16_MIN, INT16_MAX);
        mReport.range(where, "beginMonth", mScenario.getBeginMonth(), 1, 4);
        mReport.range(where, "endMonth", mScenario.getEndMonth(), 1, 4);
        if (mScenario.getEndYear() < mScenario.getBeginYear()) {
            mReport.add(where, "endYear " + str(mScenario.getEndYear()) + " before beginYear " +
                                   str(mScenario.getBeginYear()));
        }
    }

    // Tests the ids of all eight record kinds for repetition and sign. Castles get further limits,
    // because the map has one fixed button for each of them.
    void ids() {
        checkIds(mReport, humans(), "officer", [](const Human::Human& r) { return r.getHumanID(); });
        checkIds(mReport, nationList(), "nation", [](const Nation::Nation& r) { return r.getNationID(); });
        checkIds(mReport, castleList(), "castle", [](const Castle::Castle& r) { return r.getCastleID(); });
        checkIds(mReport, *mFile.getCastlePathwayDatabase()->getContainer(), "road",
                 [](const CastlePathway::CastlePathway& r) { return r.getPathwayID(); });
        checkIds(mReport, *mFile.getDiplomacyDatabase()->getContainer(), "relation",
                 [](const Diplomacy::Diplomacy& r) { return r.getDiplomacyID(); });
        checkIds(mReport, *mFile.getCountryDatabase()->getContainer(), "country",
                 [](const Country::Country& r) { return r.getCountryID(); });
        checkIds(mReport, *mFile.getFactionDatabase()->getContainer(), "faction",
                 [](const Faction::Faction& r) { return r.getFactionID(); });
        checkIds(mReport, *mFile.getItemDatabase()->getContainer(), "item",
                 [](const Item::Item& r) { return r.getItemID(); });

        // Two passes find both kinds of error. With castles 1 to 54 and 56, the first pass reports
        // 56 as outside the range and the second reports 55 as missing.
        std::set<int> castleIds;
        for (const Castle::Castle* c : castleList()) {
            castleIds.insert(c->getCastleID());
            if (c->getCastleID() < 1 || c->getCastleID() > kCastleCount) {
                mReport.add(castleName(*c), "castle ids must be 1 to " + str(kCastleCount) +
                                                " (the map's buttons \"Castle1\" to \"Castle" +
                                                str(kCastleCount) + "\")");
            }
        }
        for (int id = 1; id <= kCastleCount; ++id) {
            if (castleIds.count(id) == 0) {
                mReport.add("castle " + str(id),
                            "missing: the castle ids must be exactly 1 to " + str(kCastleCount));
            }
        }
        const int nations = static_cast<int>(nationList().size());
        if (nations < 10 || nations > 14) {
            mReport.add("nations", str(nations) + " nations, expected 10 to 14");
        }
        // Those born during play come on top.
        const int begin = mScenario.getBeginYear();
        // Someone born in the begin year itself counts, someone born a year later does not. With a
        // start in 1352, births up to 1352 are counted.
        const int officers =
            static_cast<int>(std::count_if(humans().begin(), humans().end(),
                                           [begin](const Human::Human* h) { return h->getBorn() <= begin; }));
        if (officers < 200 || officers > 300) {
            mReport.add("officers", str(officers) + " officers born by the start, expected 200 to 300");
        }
    }

    void officers() {
        const int begin = mScenario.getBeginYear();
        // The screens show first names: two officers whose lives overlap must not share one.
        std::map<std::string, std::vector<const Human::Human*>> byName;
        // Compares each officer with the earlier ones of the same first name. The tests are
        // strict, so lives from 1300 to 1340 and from 1340 to 1380 do not overlap, while 1300 to
        // 1341 and 1340 to 1380 do.
        for (const Human::Human* h : humans()) {
            for (const Human::Human* other : byName[h->getFirstName()]) {
                if (other->getBorn() < h->getDeath() && h->getBorn() < other->getDeath()) {
                    mReport.add(officerName(*h), "first name \"" + h->getFirstName() +
                                                     "\" is shown for officer " + str(other->getHumanID()) +
                                                     " too, and their lives overlap");
                    // One message for an officer is enough, even when several others share his
                    // name.
                    break;
                }
            }
            // Added after the comparison, so that an officer is not compared with himself.
            byName[h->getFirstName()].push_back(h);
        }
        for (const Human::Human* h : humans()) {
            const std::string w = officerName(*h);
            if (h->getHumanID() > kLastOfficerID) {
                mReport.add(w, "officer ids must be below " + str(kLastOfficerID + 1) +
                                   " (the vassal candidates take the ids from there)");
            }
            // 0 stands for a masterless officer and is allowed; another number must name a nation
            // of the file.
            if (h->getMasterID() != 0 && !nationExists(h->getMasterID())) {
                mReport.add(w, "masterID " + str(h->getMasterID()) + " names no nation");
            }
            // Unlike master, faction and parent, the castle has no 0 exception: a masterless
            // officer must stay somewhere too.
            if (!castleExists(h->getCastleID())) {
                mReport.add(w, "castleID " + str(h->getCastleID()) + " names no castle");
            }
            if (h->getFactionID() != 0 &&
                mFile.getFactionDatabase()->getFactionByID(h->getFactionID()) == nullptr) {
                mReport.add(w, "factionID " + str(h->getFactionID()) + " names no faction");
            }
            if (h->getParentID() != 0 && human(h->getParentID()) == nullptr) {
                mReport.add(w, "parentID " + str(h->getParentID()) + " names no officer");
            }
            const std::vector<int32_t> inventory = h->getInventory();
            for (int item : inventory) {
                if (!itemExists(item)) {
                    mReport.add(w, "item " + str(item) + " names no item");
                }
            }
            // Both slots follow the same rule. 0 is an empty slot; anything else must be a known
            // item and must also be among the items the officer carries, which gives two separate
            // messages.
            for (const auto& [key, item] : {std::pair<const char*, int>{"equipItem1", h->getEquipItem1()},
                                            std::pair<const char*, int>{"equipItem2", h->getEquipItem2()}}) {
                if (item == 0) {
                    continue;
                }
                if (!itemExists(item)) {
                    mReport.add(w, std::string(key) + " " + str(item) + " names no item");
                }
                if (std::find(inventory.begin(), inventory.end(), item) == inventory.end()) {
                    mReport.add(w, std::string(key) + " " + str(item) + " is not in the officer's items");
                }
            }
            // Skills are looked up in the loaded registry, because the raw reader goes through the
            // scenario file alone and the skills live in a file of their own.
            if (h->getSkill() != 0 && mLoaded.getSkillDatabase()->getSkillByID(h->getSkill()) == nullptr) {
                mReport.add(w, "skill " + str(h->getSkill()) + " is not in the skill file");
            }
            // Each range reports for itself, so an officer with three bad values gets three
            // messages.
            mReport.range(w, "power", h->getPower(), 0, 100);
            mReport.range(w, "diplomacy", h->getDiplomacy(), 0, 100);
            mReport.range(w, "intellect", h->getIntellect(), 0, 100);
            mReport.range(w, "economy", h->getEconomy(), 0, 100);
            mReport.range(w, "luck", h->getLuck(), 0, 100);
            mReport.range(w, "goodAndEvil", h->getGoodAndEvil(), 0, 100);
            mReport.range(w, "allegiance", h->getAllegiance(), 0, 100);
            mReport.range(w, "equipmentLevel", h->getEquipmentLevel(), 0, 100);
            mReport.range(w, "life", h->getLife(), 1, 1000);
            mReport.range(w, "militaryPower", h->getMilitaryPower(), 0, 10000);
            mReport.range(w, "equipment", h->getEquipment(), Human::EQUIP_0, Human::EQUIP_3);
            mReport.range(w, "face", h->getFace(), 1, 43);
            mReport.range(w, "money", h->getMoney(), 0, 999999);
            mReport.range(w, "officialPay", h->getOfficialPay(), 0, INT32_MAX);
            if (h->getBorn() >= h->getDeath()) {
                mReport.add(w, "born " + str(h->getBorn()) + " is not before death " + str(h->getDeath()));
            }
            if (h->getState() != Human::STATE_HEALTHY) {
                mReport.add(w, "state " + str(h->getState()) + ": officers start healthy (1)");
            }
            // Dying in the begin year already counts as starting dead: with a start in 1352, the
            // earliest death allowed is 1353.
            if (h->getDeath() <= begin) {
                mReport.add(w, "death " + str(h->getDeath()) + " is not after the first year " + str(begin) +
                                   ": starts dead");
            }
            // Together with the next test this ties post and master to each other: post 0 exactly
            // for the masterless, 1 (NORMAL) to 7 (DIPLO_MINISTER) for those who serve. MASTER
            // lies outside that range, so the file may not give it to anyone, not even a ruler.
            if (h->getMasterID() == 0 && h->getPost() != Human::NONE) {
                mReport.add(w, "post " + str(h->getPost()) + ": a masterless officer has post 0");
            }
            if (h->getMasterID() != 0 &&
                (h->getPost() < Human::NORMAL || h->getPost() > Human::DIPLO_MINISTER)) {
                mReport.add(w, "post " + str(h->getPost()) + ": a serving officer has post 1 to 7");
            }
            // An officer has one post, and mastering a castle makes it GUARDIAN. A file that gives
            // him both would lose the commander or minister post without notice.
            if (h->getPost() >= Human::GOV_COMMANDER && h->getPost() <= Human::DIPLO_MINISTER &&
                mastersCastle(h->getHumanID())) {
                mReport.add(w, "a commander or minister who masters a castle loses his post to GUARDIAN");
            }
        }
    }

    // The bond with the ruler must hold from both ends: the nation names him as its head and he
    // serves that nation. He may not master a castle, and the nation must hold at least one.
    void nations() {
        for (const Nation::Nation* n : nationList()) {
            const std::string w = nationName(*n);
            const Human::Human* head = human(n->getHeadID());
            if (head == nullptr) {
                mReport.add(w, "headID " + str(n->getHeadID()) + " names no officer");
            } else {
                if (head->getMasterID() != n->getNationID()) {
                    mReport.add(w, "ruler " + str(head->getHumanID()) + " does not serve the nation");
                }
                if (mastersCastle(head->getHumanID())) {
                    mReport.add(w, "ruler " + str(head->getHumanID()) + " masters a castle");
                }
            }
            mReport.range(w, "fame", n->getFame(), 0, 100);
            mReport.range(w, "money", n->getMoney(), 0, 9999999);
            mReport.range(w, "point", n->getPoint(), 0, INT32_MAX);
            if (std::none_of(castleList().begin(), castleList().end(),
                             [n](const Castle::Castle* c) { return c->getNationID() == n->getNationID(); })) {
                mReport.add(w, "holds no castle");
            }
        }
    }

    void castles() {
        // Counts the castles of each master across the loop, for the test after it.
        std::map<int, int> mastered;
        for (const Castle::Castle* c : castleList()) {
            const std::string w = castleName(*c);
            mReport.range(w, "town", c->getTown(), Castle::TOWN_NONE, Castle::TOWN_OTHER);
            mReport.range(w, "town2", c->getTown2(), Castle::TOWN_NONE, Castle::TOWN_OTHER);
            mReport.range(w, "town1Level", c->getTown1Level(), 1, INT32_MAX);
            mReport.range(w, "town2Level", c->getTown2Level(), 1, INT32_MAX);
            mReport.range(w, "taxRate", c->getTaxRate(), 0, 100);
            mReport.range(w, "dissatisfaction", c->getDissatisfaction(), 0,
                          Castle::Castle::MAX_DISSATISFACTION);
            mReport.range(w, "tradeItemCount", c->getTradeItemCount(), 0, Castle::Castle::MAX_TRADE_ITEM);
            mReport.range(w, "money", c->getMoney(), 0, Castle::Castle::MAX_MONEY);
            mReport.range(w, "population", c->getPopulation(), 0, INT32_MAX);
            // Tested apart from the ranges above, because the upper bound is the castle's own
            // maximum and not a constant.
            if (c->getDurability() < 0 || c->getDurability() > c->getMaxDurability()) {
                mReport.add(w, "durability " + str(c->getDurability()) + " outside 0..maxDurability " +
                                   str(c->getMaxDurability()));
            }
            if (mFile.getCountryDatabase()->getCountryByID(c->getCountryID()) == nullptr) {
                mReport.add(w, "countryID " + str(c->getCountryID()) + " names no country");
            }
            // A castle may belong to no nation, given as 0. It then cannot have a master either,
            // as the test below shows.
            if (c->getNationID() != 0 && !nationExists(c->getNationID())) {
                mReport.add(w, "nationID " + str(c->getNationID()) + " names no nation");
            }
            const int masterID = c->getCastleMasterID();
            if (masterID == 0) {
                // A castle without a master is complete at this point, and counting it would make
                // officer 0 look like the master of many castles.
                continue;
            }
            // Counted before the lookup, so an id that names nobody is still reported when several
            // castles use it.
            ++mastered[masterID];
            const Human::Human* master = human(masterID);
            if (master == nullptr) {
                mReport.add(w, "castleMasterID " + str(masterID) + " names no officer");
            } else if (c->getNationID() == 0 || master->getMasterID() != c->getNationID() ||
                       master->getCastleID() != c->getCastleID()) {
                mReport.add(w, "master " + str(masterID) +
                                   " must serve the castle's nation and stay at the castle");
            }
        }
        for (const auto& [masterID, count] : mastered) {
            if (count > 1) {
                mReport.add("officer " + str(masterID), "masters " + str(count) + " castles");
            }
        }
    }

    void roads() {
        // The records are tested as the file holds them, while the walk below uses the loaded
        // roads.
        CastlePathway::CastlePathwayDatabase* roads = mLoaded.getCastlePathwayDatabase();
        for (const CastlePathway::CastlePathway* r : *mFile.getCastlePathwayDatabase()->getContainer()) {
            const std::string w = "road " + str(r->getPathwayID());
            if (!castleExists(r->getCastleID()) || !castleExists(r->getCastleID2()) ||
                r->getCastleID() == r->getCastleID2()) {
                mReport.add(w, "must join two different existing castles (" + str(r->getCastleID()) + ", " +
                                   str(r->getCastleID2()) + ")");
            }
            // The file may not go past the limit that the game's own pathway database sets for the
            // cost of a road.
            mReport.range(w, "cost", r->getCost(), 0, kMaxRoadCost);
        }
        // Walked on the graph the game moves on.
        std::set<int> reached;
        // Depth-first walk from castle 1 with a list of castles still to visit. With roads 1-2 and
        // 2-3 it reaches 1, 2 and 3, and a castle 4 is then reported.
        std::vector<int> todo{1};
        while (!todo.empty()) {
            const int id = todo.back();
            todo.pop_back();
            // A castle may be put on the list by several neighbours. Only its first visit goes on,
            // which also ends the walk on roads that form a ring.
            if (!reached.insert(id).second) {
                continue;
            }
            std::vector<int32_t> next;
            roads->createNeighboringCastleIDList(&next, id);
            todo.insert(todo.end(), next.begin(), next.end());
        }
        for (const Castle::Castle* c : castleList()) {
            if (reached.count(c->getCastleID()) == 0) {
                mReport.add(castleName(*c), "not reachable by roads from castle 1");
            }
        }
    }

    void relations() {
        // The order inside a pair counts: (2, 5) and (5, 2) may both be listed, but (2, 5) may not
        // appear twice.
        std::set<std::pair<int, int>> pairs;
        bool alliance = false;
        bool enmity = false;
        const Diplomacy::DiplomacyDatabase* relations = mFile.getDiplomacyDatabase();
        for (const Diplomacy::Diplomacy* d : *relations->getContainer()) {
            const std::string w = "relation " + str(d->getDiplomacyID());
            if (!nationExists(d->getNationID()) || !nationExists(d->getNationID2()) ||
                d->getNationID() == d->getNationID2()) {
                mReport.add(w, "must link two different existing nations (" + str(d->getNationID()) + ", " +
                                   str(d->getNationID2()) + ")");
            }
            mReport.range(w, "value", d->getValue(), 0, 100);
            mReport.range(w, "diplomacyState", d->getDiplomacyState(), Diplomacy::DIPLOMACY_STATE_NONE,
                          Diplomacy::DIPLOMACY_STATE_ALIANCE);
            if (!pairs.insert({d->getNationID(), d->getNationID2()}).second) {
                mReport.add(w, "the pair is listed twice in the same order");
            }
            // One-way state lookups read (a, b) only, so an alliance is held by a record in each direction.
            if (d->getDiplomacyState() == Diplomacy::DIPLOMACY_STATE_ALIANCE &&
                relations->getStateByNationID(d->getNationID2(), d->getNationID(), true) !=
                    Diplomacy::DIPLOMACY_STATE_ALIANCE) {
                mReport.add(w, "an alliance needs its record in the other direction too");
            }
            // Gathered over all records and judged after the loops: the start needs at least one
            // alliance and one enmity somewhere.
            alliance |= d->getDiplomacyState() == Diplomacy::DIPLOMACY_STATE_ALIANCE;
            // This limit differs from the one for a feud further down. A value of 25 satisfies the
            // demand for an enmity; 26 to 29 does not, yet it still needs a common border.
            enmity |= d->getValue() <= 25;
        }
        // Only neighbours start allied or at feud: an alliance restrains a war only between them, and a
        // feud's texts speak of a border.
        std::set<std::pair<int, int>> neighbours;
        // Turns the roads between castles into pairs of nations. A road with an unknown end is
        // passed over here, as roads() has reported it.
        for (const CastlePathway::CastlePathway* r : *mFile.getCastlePathwayDatabase()->getContainer()) {
            const Castle::Castle* a = mFile.getCastleDatabase()->getCastleByID(r->getCastleID());
            const Castle::Castle* b = mFile.getCastleDatabase()->getCastleByID(r->getCastleID2());
            if (a != nullptr && b != nullptr && a->getNationID() != b->getNationID()) {
                // Entered in both orders, so the lookup below finds the pair whichever nation a
                // relation names first.
                neighbours.insert({a->getNationID(), b->getNationID()});
                neighbours.insert({b->getNationID(), a->getNationID()});
            }
        }
        for (const Diplomacy::Diplomacy* d : *relations->getContainer()) {
            // A relation has to be backed by a border if it is an alliance, whatever its value, or
            // if its value is below 30. A value of 30 without an alliance may join distant
            // nations.
            const bool bound =
                d->getDiplomacyState() == Diplomacy::DIPLOMACY_STATE_ALIANCE || d->getValue() < 30;
            if (bound && neighbours.count({d->getNationID(), d->getNationID2()}) == 0) {
                mReport.add("relation " + str(d->getDiplomacyID()),
                            std::string(d->getDiplomacyState() == Diplomacy::DIPLOMACY_STATE_ALIANCE
                                            ? "an alliance"
                                            : "a feud") +
                                " between nations " + str(d->getNationID()) + " and " +
                                str(d->getNationID2()) + ", whose castles share no road");
            }
        }
        if (!alliance) {
            mReport.add("relations", "no alliance");
        }
        if (!enmity) {
            mReport.add("relations", "no enmity (a value of 25 or less)");
        }
    }

    void countriesAndFactions() {
        for (const Country::Country* c : *mFile.getCountryDatabase()->getContainer()) {
            const std::string w = "country " + str(c->getCountryID()) + " (" + c->getName() + ")";
            mReport.range(w, "sea", c->getSea(), 0, 100);
            mReport.range(w, "mine", c->getMine(), 0, 100);
            mReport.range(w, "qualityOfSoldier", c->getQualityOfSoldier(), 0, 100);
        }
        for (const Faction::Faction* f : *mFile.getFactionDatabase()->getContainer()) {
            const std::string w = "faction " + str(f->getFactionID());
            // Membership must point both ways: the faction names its head, and the head's own
            // faction must be this one.
            const Human::Human* head = human(f->getHeadHumanID());
            if (head == nullptr) {
                mReport.add(w, "head " + str(f->getHeadHumanID()) + " names no officer");
            } else if (head->getFactionID() != f->getFactionID()) {
                mReport.add(w, "head " + str(f->getHeadHumanID()) + " does not belong to the faction");
            }
        }
    }

    void items() {
        // Collects the rarities in use, so that the loop at the end can name each of the five that
        // no item has.
        std::set<int> rarities;
        for (const Item::Item* it : *mFile.getItemDatabase()->getContainer()) {
            const std::string w = "item " + str(it->getItemID()) + " (" + it->getName() + ")";
            mReport.range(w, "rareRate", it->getRareRate(), 1, 5);
            rarities.insert(it->getRareRate());
            // 0 means there is no mixed item; another number must name an item of the file.
            if (it->getMixedID() != 0 && !itemExists(it->getMixedID())) {
                mReport.add(w, "mixedID " + str(it->getMixedID()) + " names no item");
            }
            mReport.range(w, "price", it->getPrice(), 0, INT32_MAX);
            mReport.range(w, "sellPrice", it->getSellPrice(), 0, INT32_MAX);
            mReport.range(w, "attack", it->getAttack(), 0, INT32_MAX);
            mReport.range(w, "defense", it->getDefense(), 0, INT32_MAX);
            mReport.range(w, "repair", it->getRepair(), 0, INT32_MAX);
            mReport.range(w, "plusAttack", it->getPlusAttack(), 0, INT32_MAX);
            mReport.range(w, "plusDefense", it->getPlusDefense(), 0, INT32_MAX);
            mReport.range(w, "plusRepair", it->getPlusRepair(), 0, INT32_MAX);
            // The three type values are switches that allow just 0 and 1, unlike the amounts above
            // them.
            mReport.range(w, "plusAttackType", it->getPlusAttackType(), 0, 1);
            mReport.range(w, "plusDefenseType", it->getPlusDefenseType(), 0, 1);
            mReport.range(w, "plusRepairType", it->getPlusRepairType(), 0, 1);
        }
        for (int rarity = 1; rarity <= 5; ++rarity) {
            if (rarities.count(rarity) == 0) {
                mReport.add("items", "no item of rarity " + str(rarity) + ": the shop needs every rarity");
            }
        }
    }

    // The world a new game starts from, after the loader has settled it.
    void settled() {
        // The one part that compares the two registries record by record: the raw file says what
        // was intended, the loaded world what a new game gets.
        Human::HumanDatabase* loaded = mLoaded.getHumanDatabase();
        for (const Human::Human* h : humans()) {
            const Human::Human* now = loaded->getHumanByID(h->getHumanID());
            // The sign is an officer who serves a nation in the file and nobody after the load.
            // Rulers are left out, and an officer whom the load has dropped altogether gives no
            // message here.
            if (h->getMasterID() != 0 && now != nullptr && now->getMasterID() == 0 &&
                !isRuler(h->getHumanID())) {
                mReport.add(officerName(*h), "serves nation " + str(h->getMasterID()) + " but is under " +
                                                 str(kComingOfAge) +
                                                 " at the start: the loader makes him masterless");
            }
        }
        for (int i = 0; i < Stream::ScenarioLoader::VASSAL_CANDIDATE_COUNT; ++i) {
            // The candidates are not in the file. The loader adds them under consecutive ids from
            // VASSAL_CANDIDATE_FIRST_ID, so they are looked up in the loaded registry.
            const int id = Stream::ScenarioLoader::VASSAL_CANDIDATE_FIRST_ID + i;
            const Human::Human* candidate = loaded->getHumanByID(id);
            if (candidate == nullptr || !candidate->isVassal()) {
                mReport.add("vassal candidate " + str(id), "missing after the load");
            } else if (candidate->getFirstName().empty()) {
                mReport.add("vassal candidate " + str(id),
                            "has no name: the value sheet's vassal name lists are empty");
            }
        }
    }

    // mFile holds the records before the loader settles them and mLoaded those after it. Confusing
    // the two would, for example, bring the added vassal candidates into the officer checks.
    Report& mReport;
    const Scenario::Scenario& mScenario;
    DatabasePipe& mFile;
    DatabasePipe& mLoaded;
};

// ---- skills ----------------------------------------------------------------------------------------------

// Targets that no rule reads: the siege never damages walls while a defender stands, and nothing reads the
// item rate.
bool unread(int target) {
    // Used in two ways by checkSkills(): a skill with such a target is reported, and the absence
    // of a skill for it is not.
    return target == Skill::DURABILITY_SAVE || target == Skill::ITEM_GET_RATE_UP;
}

void checkSkills(Report& report, const Skill::SkillDatabase& skills) {
    const std::vector<Skill::Skill*>& list = *skills.getContainer();
    // Stops here, or an unreadable file would also bring one message for each target without a
    // skill.
    if (list.empty()) {
        report.add(kSkillFile, "no skill read (missing, not JSON or without an array \"root\")");
        return;
    }
    checkIds(report, list, "skill", [](const Skill::Skill& s) { return s.getID(); });
    std::set<int> targets;
    bool vassal = false;
    for (const Skill::Skill* s : list) {
        const std::string w = "skill " + str(s->getID()) + " (" + s->getSkillName() + ")";
        if (s->getSkillType() == Skill::SKILL_TYPE_NONE) {
            report.add(w, "Type is neither NORMAL nor VASSAL");
        }
        if (s->getSkillTarget() == Skill::TARGET_NONE) {
            report.add(w, "Target is no target word");
        }
        if (s->getSkillName().empty() || s->getMessage().empty() || s->getShortMessage().empty()) {
            report.add(w, "Name, Message and ShortMessage must all be given");
        }
        // These lessen a loss by the value in percent: beyond 100 the loss would become a gain.
        const bool lessens =
            s->getSkillTarget() == Skill::HP_COST_DOWN || s->getSkillTarget() == Skill::ALALISYS_COST_DOWN ||
            s->getSkillTarget() == Skill::DURABILITY_SAVE ||
            s->getSkillTarget() == Skill::RPG_BATTLE_DEF_UP || s->getSkillTarget() == Skill::RPG_ALL_DEF_UP;
        report.range(w, "Value", s->getValue(), 0, lessens ? 100 : INT32_MAX);
        if (unread(s->getSkillTarget())) {
            report.add(w, "no rule applies its target " + str(s->getSkillTarget()) +
                              ": its promise is never kept");
        }
        // Noted even when the skill has other faults, so a target is reported as uncovered only if
        // no skill names it at all.
        targets.insert(s->getSkillTarget());
        vassal |= s->getSkillType() == Skill::VASSAL;
    }
    // Walks the target values by number, so the targets must stay consecutive, with WAR_ATTACK_UP
    // first and RPG_AVOID last. A target added after RPG_AVOID needs the upper end moved.
    for (int target = Skill::WAR_ATTACK_UP; target <= Skill::RPG_AVOID; ++target) {
        if (targets.count(target) == 0 && !unread(target)) {
            report.add("skills", "no skill for target " + str(target));
        }
    }
    if (!vassal) {
        report.add("skills", "no skill of Type \"VASSAL\"");
    }
}

// ---- events ----------------------------------------------------------------------------------------------

std::vector<EVENT_MESSAGE_OBJECT> pagesOf(GameEvent::GameEvent& e) {
    std::vector<EVENT_MESSAGE_OBJECT> pages;
    // The pages can be reached only through the event's own position, which is why the event is
    // not const. It is set back to the first page afterwards, so that the next user finds it as if
    // unread.
    for (e.seekFirstMessage(); !e.isEnd(); e.next()) {
        pages.push_back(e.getMessageObject());
    }
    e.seekFirstMessage();
    return pages;
}

// Choices the last page offers; 0 without a choice page.
int choicesOf(const std::vector<EVENT_MESSAGE_OBJECT>& pages) {
    // Looks at the last page alone; a choice on an earlier page is reported by page() and counts
    // as no choice here.
    if (pages.empty() || pages.back().type != EventMessageType::MESSAGE_WITH_SELECTABLE) {
        return 0;
    }
    return static_cast<int>(pages.back().selectors.size());
}

bool hasEffect(const EVENT_RESULT_ACTIONS& group, EventEffectType effect) {
    // Looks through all actions of the group, whatever choice they belong to.
    return std::any_of(group.actions.begin(), group.actions.end(),
                       [effect](const EVENT_RESULT_ACTION& a) { return a.effectType == effect; });
}

bool hasEffect(const std::vector<EVENT_RESULT_ACTIONS>& groups, EventEffectType effect) {
    // True as soon as one group has the effect. Where every group must have it, callers use all_of
    // with the single-group form above.
    return std::any_of(groups.begin(), groups.end(),
                       [effect](const EVENT_RESULT_ACTIONS& g) { return hasEffect(g, effect); });
}

bool hasParam(GameEvent::GameEvent& e, EventParamType type, int id) {
    const std::vector<PARAM>& params = *e.getParams();
    // The value must be -1, which marks a parameter the caller fills in when it shows the event. A
    // parameter with a fixed record does not count here, unlike in hasParamOf().
    return std::any_of(params.begin(), params.end(),
                       [type, id](const PARAM& p) { return p.type == type && p.id == id && p.value == -1; });
}

bool hasCondition(const GameEvent::GameEvent& e, HappenConditionType type) {
    const auto& conditions = e.getHappenConditions();
    return std::any_of(conditions.begin(), conditions.end(),
                       [type](const HAPPEN_CONDITION& c) { return c.type == type; });
}

// The condition of a running mission with that key.
bool waitsForMission(const GameEvent::GameEvent& e, const std::string& key) {
    const auto& conditions = e.getHappenConditions();
    return std::any_of(conditions.begin(), conditions.end(), [&key](const HAPPEN_CONDITION& c) {
        // The test of nowMission matters: the same condition type with false, which asks that the
        // mission is not running, must not count as waiting for it.
        return c.type == HappenConditionType::NOW_MISSION && c.nowMission && c.text == key;
    });
}

bool isPostCondition(const HAPPEN_CONDITION& c, Human::HumanPost post) {
    return c.type == HappenConditionType::POST && c.post == post;
}

const char* paramWord(EventParamType type) {
    switch (type) {
    case EventParamType::NATION:
        return "NATION";
    case EventParamType::CASTLE:
        return "CASTLE";
    case EventParamType::HUMAN:
        return "HUMAN";
    case EventParamType::ITEM:
        return "ITEM";
    default:
        return "NONE";
    }
}

// Checks the loaded events, first one by one and then for the duties that fixed ids have in the
// game. The mission keys found while checking the offers are kept for the check of the monthly
// events.
class EventCheck {
public:
    EventCheck(Report& report, DatabasePipe& pipe, std::map<int, std::string> fileOf)
        : mReport(report), mPipe(pipe), mEvents(*pipe.getGameEventDatabase()), mFileOf(std::move(fileOf)) {
        // An ordered set, so that fixedIds() can take the highest id from its end.
        for (const Nation::Nation* n : *pipe.getNationDatabase()->getContainer()) {
            mNationIds.insert(n->getNationID());
        }
    }

    // offersAndMissions() must run before monthly(), which goes through the mission keys collected
    // there; in the opposite order no mission would be tested for a completing event.
    void run() {
        std::map<int, int> seen;
        for (GameEvent::GameEvent* e : *mEvents.getContainer()) {
            // Compares with exactly 2, so an id used three times is still reported once. Each of
            // the duplicates goes through event() all the same.
            if (++seen[e->getGameEventID()] == 2) {
                mReport.add(where(e->getGameEventID()), "id defined more than once (the first one counts)");
            }
            event(*e);
        }
        fixedIds();
        opening();
        appliedWithoutChoice();
        commands();
        offersAndMissions();
        monthly();
        search();
    }

private:
    std::string where(int id) const {
        // Adds the name of the defining file when it is known, so that a message leads to the
        // place to edit.
        const auto file = mFileOf.find(id);
        return "event " + str(id) + (file != mFileOf.end() ? " (" + file->second + ")" : std::string());
    }
    // Null for an id without an event. The callers then simply go on, as fixedIds() has reported
    // the fixed ids that are absent.
    GameEvent::GameEvent* get(int id) const { return mEvents.getGameEventByID(id); }
    bool officerExists(int id) const { return mPipe.getHumanDatabase()->getHumanByID(id) != nullptr; }
    bool nationExists(int id) const { return mNationIds.count(id) != 0; }
    bool castleExists(int id) const { return mPipe.getCastleDatabase()->getCastleByID(id) != nullptr; }
    bool itemExists(int id) const { return mPipe.getItemDatabase()->getItemByID(id) != nullptr; }

    // Tests everything that can be judged from the event itself. The duties of certain ids are
    // tested later by the methods that know them.
    void event(GameEvent::GameEvent& e) {
        const std::string w = where(e.getGameEventID());
        if (e.getHappenRate() < 0) {
            mReport.add(w, "HappenRate must not be negative");
        }
        for (const PARAM& p : *e.getParams()) {
            param(w, p);
        }
        for (const HAPPEN_CONDITION& c : e.getHappenConditions()) {
            condition(w, c);
        }
        const std::vector<EVENT_MESSAGE_OBJECT> pages = pagesOf(e);
        if (pages.empty()) {
            mReport.add(w, "has no page");
        }
        for (size_t i = 0; i < pages.size(); ++i) {
            // The last argument tells page() whether this is the final page, the one place where a
            // choice is allowed.
            page(w + " page " + str(static_cast<int>(i)), e, pages[i], i + 1 == pages.size());
        }
        // The number of choices goes to each group, since actions and result lines are tied to the
        // choice they belong to.
        const int choices = choicesOf(pages);
        const std::vector<EVENT_RESULT_ACTIONS> groups = e.getFullResultActions();
        if (groups.empty()) {
            mReport.add(w, "has no result group (give one empty group for a message)");
        }
        for (size_t g = 0; g < groups.size(); ++g) {
            group(w + " group " + str(static_cast<int>(g)), e, groups[g], choices);
        }
        const bool drawn =
            e.getGameEventType() == GameEventType::TURN || isSearchSubType(e.getGameEventSubType());
        if (drawn) {
            // Needed only for events that come up by chance: the player does not start them, so no
            // cost check has compared the loss with his life.
            lifeGuard(w, e, groups);
        }
        // The game's own text filling without a world: what is left of "${" is unknown or unbound.
        for (const std::string& text : textsOf(pages, groups)) {
            // Called without a world and without options, so the result depends on the event's
            // parameters alone. What can be bound is replaced, and a "${" still standing marks a
            // wrong or unbound key.
            const std::string filled = GameEventUtil::convertStringWithParam(nullptr, nullptr, text, &e, {});
            if (filled.find("${") != std::string::npos) {
                mReport.add(w, "placeholder without a parameter or unknown in \"" + text + "\"");
            }
        }
    }

    // Gathers the texts a player may read: speaker names, both versions of the page text, the
    // choices and the result lines.
    static std::vector<std::string> textsOf(const std::vector<EVENT_MESSAGE_OBJECT>& pages,
                                            const std::vector<EVENT_RESULT_ACTIONS>& groups) {
        std::vector<std::string> texts;
        for (const EVENT_MESSAGE_OBJECT& p : pages) {
            texts.insert(texts.end(), {p.name, p.text, p.femaleText});
            texts.insert(texts.end(), p.selectors.begin(), p.selectors.end());
        }
        for (const EVENT_RESULT_ACTIONS& g : groups) {
            for (const EVENT_RESULT_ACTION& a : g.actions) {
                texts.push_back(a.resultTemplate);
                // The value text is shown to the player for a history entry. For other effects it
                // is a key or a word for the game, and is not tested for placeholders.
                if (a.effectType == EventEffectType::HISTORY_LOG) {
                    texts.push_back(a.valueText);
                }
            }
        }
        return texts;
    }

    void param(const std::string& w, const PARAM& p) {
        if (p.type == EventParamType::NONE || p.id < 1) {
            mReport.add(w, "parameter " + std::string(paramWord(p.type)) + " " + str(p.id) + " " +
                               str(p.value) + ": needs a kind and a number from 1");
            // Without a kind and a number there is no record to look for, so one message is
            // enough.
            return;
        }
        // -1 is filled in by the caller when the event is shown, so there is no record to look up
        // now.
        if (p.value == -1) {
            return;
        }
        // Picks the table by the kind. NONE has returned above, so the last branch is the one for
        // items.
        const bool exists = p.type == EventParamType::NATION   ? nationExists(p.value)
                            : p.type == EventParamType::CASTLE ? castleExists(p.value)
                            : p.type == EventParamType::HUMAN  ? officerExists(p.value)
                                                               : itemExists(p.value);
        if (!exists) {
            mReport.add(w, "parameter " + std::string(paramWord(p.type)) + " " + str(p.id) +
                               " names no record " + str(p.value));
        }
    }

    void condition(const std::string& w, const HAPPEN_CONDITION& c) {
        // Covers the conditions that can name something that does not exist or that cannot hold.
        // Types without a case need no test here.
        switch (c.type) {
        case HappenConditionType::STAY_CASTLE:
            mReport.add(w, "StayCastle never holds; do not use it");
            break;
        case HappenConditionType::DATE:
            if (c.beginYear != c.endYear) {
                mReport.add(w, "date window " + str(c.beginYear) + "/" + str(c.beginMonth) + " to " +
                                   str(c.endYear) + "/" + str(c.endMonth) +
                                   " spans several years: it holds in no month of its first and last year");
            }
            // Months run from 1 to 4. The chain accepts 2 to 2 and 1 to 4, and refuses 3 to 2 as
            // well as 0 to 4.
            if (!(1 <= c.beginMonth && c.beginMonth <= c.endMonth && c.endMonth <= 4)) {
                mReport.add(w, "date window months " + str(c.beginMonth) + " to " + str(c.endMonth) +
                                   " must be 1 to 4, in order");
            }
            break;
        case HappenConditionType::STATUS:
            if (c.statusType == HappenStatusType::NONE) {
                mReport.add(w, "status condition names no status");
            }
            break;
        case HappenConditionType::EMPTY_POST:
            // Starts one past the first word, because GUARDIAN can be granted but is not a post
            // this condition can test.
            if (!oneOf(c.text, std::begin(kGrantablePosts) + 1, std::end(kGrantablePosts))) {
                mReport.add(w,
                            "EmptyPost \"" + c.text + "\" always holds; name a commander or minister post");
            }
            // No exception for -1 here: the nation must be given as a fixed number.
            if (!nationExists(c.value)) {
                mReport.add(w, "EmptyPost needs a fixed existing nation id, not " + str(c.value));
            }
            break;
        case HappenConditionType::LIVE_HUMAN:
            // -1 stands for no fixed officer and is accepted; another number must be an officer of
            // the loaded world.
            if (c.value != -1 && !officerExists(c.value)) {
                mReport.add(w, "LiveHuman " + str(c.value) + " names no officer");
            }
            break;
        case HappenConditionType::LIVE_NATION:
            if (c.value != -1 && !nationExists(c.value)) {
                mReport.add(w, "LiveNation " + str(c.value) + " names no nation");
            }
            break;
        case HappenConditionType::CONTROL_CASTLE:
            // The castle has to be a fixed one, while the nation below may be -1.
            if (!castleExists(c.castleID)) {
                mReport.add(w, "ControlCastle " + str(c.castleID) + " names no castle");
            }
            if (c.value != -1 && !nationExists(c.value)) {
                mReport.add(w, "ControlCastle nation " + str(c.value) + " names no nation");
            }
            break;
        case HappenConditionType::MEMBER_OF_NATION:
            if (c.humanID != -1 && !officerExists(c.humanID)) {
                mReport.add(w, "MemberOfNation " + str(c.humanID) + " names no officer");
            }
            if (c.value != -1 && !nationExists(c.value)) {
                mReport.add(w,
                            "MemberOfNation nation " + str(c.value) + " names no nation, so it never holds");
            }
            break;
        default:
            break;
        }
    }

    void page(const std::string& w, GameEvent::GameEvent& e, const EVENT_MESSAGE_OBJECT& p, bool last) {
        if (p.type == EventMessageType::NONE) {
            mReport.add(w, "Type is no page type");
        }
        // Faces below -1 point to HUMAN parameters, and the number comes from -face - 1: face -2
        // needs HUMAN 1, and face -3 needs HUMAN 2. -1 itself is left out of the rule.
        if (p.face < -1 && !hasParamOf(e, EventParamType::HUMAN, -p.face - 1)) {
            mReport.add(w, "Face " + str(p.face) +
                               " shows an officer of the option list; give a HUMAN parameter " +
                               str(-p.face - 1));
        }
        if (p.type == EventMessageType::MESSAGE_WITH_SELECTABLE) {
            if (p.selectors.size() < 2 || p.selectors.size() > 3) {
                mReport.add(w, "a choice page needs two or three selectors");
            }
            if (!last) {
                mReport.add(w, "only the last page may offer a choice");
            }
        }
    }

    // Accepts a parameter with any value, fixed or -1, since a face can be drawn for either.
    // hasParam() is the strict form.
    static bool hasParamOf(GameEvent::GameEvent& e, EventParamType type, int id) {
        const std::vector<PARAM>& params = *e.getParams();
        return std::any_of(params.begin(), params.end(),
                           [type, id](const PARAM& p) { return p.type == type && p.id == id; });
    }

    void group(const std::string& w, GameEvent::GameEvent& e, const EVENT_RESULT_ACTIONS& g, int choices) {
        if (g.happenRate < 0) {
            mReport.add(w, "group weight must not be negative");
        }
        // The search starts the battle and never commits: the vassal would be recorded and not bound.
        if (isSearchSubType(e.getGameEventSubType()) && hasEffect(g, EventEffectType::BATTLE) &&
            hasEffect(g, EventEffectType::JOIN_VASSAL)) {
            mReport.add(w, "a search group holds BATTLE or JOIN_VASSAL, not both");
        }
        // One counter for each select type: index 0 for lines shown with every choice, 1 to 3 for
        // the lines of a single choice.
        int lines[4] = {0, 0, 0, 0};
        for (const EVENT_RESULT_ACTION& a : g.actions) {
            action(w, e, a, choices);
            // Only an action with a template takes up a line of the result.
            if (!a.resultTemplate.empty()) {
                ++lines[static_cast<int>(a.selectType)];
            }
        }
        for (int s = 0; s <= choices && s < 4; ++s) {
            // Index 0 is not added to itself. With counters 2, 1, 3, 0 and two choices, the sums
            // are 2, 3 and 5, so choice 2 is reported for passing the limit of 4.
            const int shown = lines[0] + (s != 0 ? lines[s] : 0);
            if (shown > kMaxResultLines) {
                mReport.add(w, str(shown) + " result lines for choice " + str(s) + "; at most " +
                                   str(kMaxResultLines) + " are shown");
            }
        }
    }

    void action(const std::string& w, GameEvent::GameEvent& e, const EVENT_RESULT_ACTION& a, int choices) {
        const int select = static_cast<int>(a.selectType);
        // A plain negative life or money value in a COMMAND event is read as a cost, not as the
        // result of a choice, so its select type is not held against the choices offered. For the
        // commands that are charged, commands() tests the select type itself.
        const bool costMarker =
            e.getGameEventType() == GameEventType::COMMAND &&
            (a.effectType == EventEffectType::HP || a.effectType == EventEffectType::MONEY) &&
            a.valueText.empty() && a.value < 0;
        if (select > choices && !costMarker) {
            mReport.add(w, "an action of choice " + str(select) + ", which the last page does not offer");
        }
        // An action with a template but no effect is allowed: it only adds a line of text to the
        // result.
        if (a.effectType == EventEffectType::NONE && a.resultTemplate.empty()) {
            mReport.add(w, "an action without an effect word or a template does nothing");
        }
        switch (a.effectType) {
        case EventEffectType::DEATH:
            // The target must be a fixed officer no higher than kLastOfficerID. His existence
            // alone would not do, since the loaded registry also holds the vassal candidates.
            if (a.effectRange != EventEffectRange::TARGET) {
                mReport.add(w, "DEATH on a range that can hold the player's officer");
            } else if (!officerExists(a.targetID) || a.targetID > kLastOfficerID) {
                mReport.add(w, "DEATH must target a fixed officer of the scenario, not " + str(a.targetID));
            }
            break;
        case EventEffectType::GRANT_ITEM:
        case EventEffectType::GRANT_CUSTOM_ITEM:
            // The item id is a plain number. Text in the value means the number was not given as
            // one, and what `a.value` holds is then not to be relied on.
            if (!a.valueText.empty() || !itemExists(a.value)) {
                mReport.add(w, "the item action names no item (" + str(a.value) + ")");
            }
            break;
        case EventEffectType::GRANT_POST:
            if (!oneOf(a.valueText, std::begin(kGrantablePosts), std::end(kGrantablePosts))) {
                mReport.add(w, "GRANT_POST \"" + a.valueText + "\" grants nothing");
            }
            break;
        case EventEffectType::FLG_ON:
        case EventEffectType::FLG_OFF:
            // A flag is named by its number, so a value given as text cannot say which flag is
            // meant.
            if (!a.valueText.empty()) {
                mReport.add(w, "a flag action needs a flag number in Value");
            }
            break;
        case EventEffectType::START_MISSION:
            if (a.valueText.empty()) {
                mReport.add(w, "START_MISSION needs the mission key in Value");
            }
            break;
        case EventEffectType::REBELLION: {
            std::vector<std::string> names;
            Util::Utility::split(&names, a.valueText, ",");
            const bool blank = std::any_of(names.begin(), names.end(), [](const std::string& n) {
                return n.find_first_not_of(" ") == std::string::npos;
            });
            // An empty value is caught by the first two tests, as no name or as a blank one,
            // before back() would be called on an empty string. The comma at the end is looked for
            // in the text itself, so it is found whether or not split() yields a last empty name.
            if (names.empty() || blank || a.valueText.back() == ',') {
                mReport.add(w, "REBELLION needs non-empty nation names in Value");
            }
            break;
        }
        case EventEffectType::HISTORY_LOG:
            if (a.valueText.empty() || a.value2Text.empty()) {
                mReport.add(w, "HISTORY_LOG needs the text in Value and the entry type in Value2");
            }
            break;
        case EventEffectType::MOVE:
            if (!a.valueText.empty() || !castleExists(a.value)) {
                mReport.add(w, "MOVE " + str(a.value) + " names no castle");
            }
            break;
        case EventEffectType::MOVE_RANDOM_OTHER_NATION:
        case EventEffectType::MOVE_RANDOM_SELF_NATION:
            if (!a.valueText.empty() || !nationExists(a.value)) {
                mReport.add(w, "the random move's nation " + str(a.value) + " names no nation");
            }
            break;
        case EventEffectType::BATTLE:
            // 0 asks the game to derive the level. The highest fixed level is 127, since enemies
            // may reach twice the level: 2 x 127 = 254 still fits in 8 bits, and 2 x 128 = 256
            // does not.
            if (!a.valueText.empty() || a.value < 0) {
                mReport.add(w, "BATTLE needs the enemy level (0 = derive it) in Value");
            } else if (a.value > kMaxBattleLevel) {
                mReport.add(w, "BATTLE level " + str(a.value) + " above " + str(kMaxBattleLevel) +
                                   ": the enemies' values are 8-bit");
            }
            break;
        default:
            break;
        }
        // Joining needs a free place, so the event should come up only while there is one;
        // otherwise the new vassal could not be taken in.
        if (a.effectType == EventEffectType::JOIN_VASSAL &&
            !hasCondition(e, HappenConditionType::EMPTY_VASSAL)) {
            mReport.add(w, "a JOIN_VASSAL event should carry {\"EmptyVassal\": 0}");
        }
        // Outside a search nobody carries out these two effects, so elsewhere they would be text
        // without a result.
        if ((a.effectType == EventEffectType::JOIN_VASSAL || a.effectType == EventEffectType::BATTLE) &&
            !isSearchSubType(e.getGameEventSubType())) {
            mReport.add(w, "JOIN_VASSAL and BATTLE work only in search events");
        }
    }

    // A monthly or search event is applied without a cost check: a life loss must be guarded by a life
    // condition above it, or it can end the game.
    void lifeGuard(const std::string& w, const GameEvent::GameEvent& e,
                   const std::vector<EVENT_RESULT_ACTIONS>& groups) {
        if (hasEffect(groups, EventEffectType::BATTLE)) {
            // Events with a fight are held to limits of their own in search().
            return;
        }
        int worst[4] = {0, 0, 0, 0};
        for (const EVENT_RESULT_ACTIONS& g : groups) {
            for (const EVENT_RESULT_ACTION& a : g.actions) {
                // Only losses given as plain numbers can be compared here. The slot of a select
                // type keeps the largest of them over all groups, because it is not known
                // beforehand which group will be drawn.
                if (a.effectType == EventEffectType::HP && a.valueText.empty() && a.value < 0) {
                    int& slot = worst[static_cast<int>(a.selectType)];
                    slot = std::max(slot, -a.value);
                }
            }
        }
        // The loss that applies to every choice comes on top of that of the chosen one, and the
        // worst choice is assumed. Slots 30, 0, 50 and 20 give 30 + 50 = 80.
        const int loss = worst[0] + std::max({worst[1], worst[2], worst[3]});
        if (loss == 0) {
            return;
        }
        int guard = 0;
        for (const HAPPEN_CONDITION& c : e.getHappenConditions()) {
            if (c.type == HappenConditionType::STATUS && c.statusType == HappenStatusType::HP_UPPER) {
                // With several such conditions, the highest limit counts.
                guard = std::max(guard, c.value);
            }
        }
        // The limit must be above the loss, not equal to it: a loss of 80 with HP_UPPER 80 is
        // still reported, and 81 passes.
        if (guard <= loss) {
            mReport.add(w,
                        "a life loss of " + str(loss) + " needs the condition HP_UPPER above " + str(loss));
        }
    }

    void fixedIds() {
        std::vector<int> fixed(std::begin(kSystemEvents), std::end(kSystemEvents));
        fixed.insert(fixed.end(), std::begin(kCommandEvents), std::end(kCommandEvents));
        // The opening events: 0 and one for each nation, under the nation's own id. A nation
        // without its event is therefore reported as a missing fixed event.
        fixed.push_back(0);
        fixed.insert(fixed.end(), mNationIds.begin(), mNationIds.end());
        for (int id : fixed) {
            GameEvent::GameEvent* e = get(id);
            if (e == nullptr) {
                mReport.add("event " + str(id), "fixed event missing");
            } else if (e->getGameEventType() == GameEventType::TURN ||
                       isSearchSubType(e->getGameEventSubType())) {
                mReport.add(where(id), "a fixed event must not be drawn as a monthly or search event");
            }
        }
        // Nothing looks up other ids, and only TURN events and NORMAL events of a search subtype are drawn:
        // an event that is none of these (a misspelt type or subtype, say) is never shown.
        const std::set<int> lookedUp(fixed.begin(), fixed.end());
        for (const GameEvent::GameEvent* e : *mEvents.getContainer()) {
            // The two ways to come up by chance: as a TURN event, or as a NORMAL event with a
            // search subtype. A COMMAND event with a search subtype is not drawn, so it needs a
            // fixed id.
            const bool drawn =
                e->getGameEventType() == GameEventType::TURN ||
                (e->getGameEventType() == GameEventType::NORMAL && isSearchSubType(e->getGameEventSubType()));
            if (!drawn && lookedUp.count(e->getGameEventID()) == 0) {
                mReport.add(where(e->getGameEventID()),
                            "is never shown: neither a fixed event nor a TURN or search event");
            }
        }
        // A nation born of a rebellion takes the id after the highest one. With nations 1 to 12
        // that is 13, and an ordinary event 13 would then open the game for it.
        const int nextRebel = mNationIds.empty() ? 1 : *mNationIds.rbegin() + 1;
        std::set<int> reported;
        for (const GameEvent::GameEvent* e : *mEvents.getContainer()) {
            const int id = e->getGameEventID();
            // Each id is looked at once, even when several events share it.
            if (!reported.insert(id).second) {
                continue;
            }
            if (id >= 1 && id <= 999 && !nationExists(id)) {
                mReport.add(where(id), "ids 1 to 999 are kept for opening events (nation ids)");
            }
            if (id == nextRebel) {
                mReport.add(where(id),
                            "id of the next rebel nation: it would become that nation's opening event");
            }
        }
    }

    // Shown after every continue while its conditions hold, so a flag it sets must stop it.
    void opening() {
        // Event 0 and the nations' own events, the same ids that fixedIds() demands.
        std::vector<int> ids{0};
        ids.insert(ids.end(), mNationIds.begin(), mNationIds.end());
        for (int id : ids) {
            GameEvent::GameEvent* e = get(id);
            if (e == nullptr) {
                continue;
            }
            if (e->getGameEventType() == GameEventType::TURN) {
                mReport.add(where(id), "an opening event must not be a TURN event");
            }
            std::set<int> sets;
            const std::vector<EVENT_RESULT_ACTIONS> groups = e->getFullResultActions();
            if (!groups.empty()) {
                // Counts flags set by the first group and by actions without a choice, because an
                // opening event is applied with option 0.
                for (const EVENT_RESULT_ACTION& a : groups.front().actions) {
                    if (a.effectType == EventEffectType::FLG_ON &&
                        a.selectType == EventResultSelectType::NORMAL) {
                        sets.insert(a.value);
                    }
                }
            }
            // The guard is a condition that one of those flags is still off. An event that turns
            // on flag 7 and asks for flag 7 to be off is shown once; after that its own flag keeps
            // it away.
            const auto& conditions = e->getHappenConditions();
            if (std::none_of(conditions.begin(), conditions.end(), [&sets](const HAPPEN_CONDITION& c) {
                    return c.type == HappenConditionType::FLAG && !c.needState && sets.count(c.flagID) != 0;
                })) {
                mReport.add(
                    where(id),
                    "an opening event must be guarded by a flag it sets (shown after every continue)");
            }
        }
    }

    // Applied at once with option 0 (opening events, the war withdrawal, the skirmish reward, searches): a
    // choice would be shown and then ignored.
    void appliedWithoutChoice() {
        // Starts from the ids with a fixed place in the game and adds the search events, which are
        // known by their subtype.
        std::vector<int> ids{0, kWarWithdrawal, kSkirmishReward};
        ids.insert(ids.end(), mNationIds.begin(), mNationIds.end());
        for (GameEvent::GameEvent* e : *mEvents.getContainer()) {
            if (isSearchSubType(e->getGameEventSubType())) {
                ids.push_back(e->getGameEventID());
            }
        }
        for (int id : ids) {
            GameEvent::GameEvent* e = get(id);
            if (e != nullptr && choicesOf(pagesOf(*e)) != 0) {
                mReport.add(where(id), "is applied with option 0; a choice page offers nothing");
            }
        }
    }

    void commands() {
        for (int id : kCommandEvents) {
            GameEvent::GameEvent* e = get(id);
            if (e == nullptr) {
                // Reported by fixedIds() already.
                continue;
            }
            const std::string w = where(id);
            if (e->getGameEventType() != GameEventType::COMMAND) {
                mReport.add(w, "a command event has Type COMMAND");
            }
            if (choicesOf(pagesOf(*e)) != 0) {
                mReport.add(w, "a command applies choice 0 only; no choice pages");
            }
            const std::vector<EVENT_RESULT_ACTIONS> groups = e->getFullResultActions();
            if (id == kAnalysis) {
                for (const EVENT_RESULT_ACTIONS& g : groups) {
                    for (const EVENT_RESULT_ACTION& a : g.actions) {
                        if (a.effectType == EventEffectType::MONEY &&
                            a.selectType == GameEvent::EventResultSelectType::NORMAL) {
                            mReport.add(w, "the analysis books its money itself; a MONEY action of select "
                                           "type NORMAL would be charged twice");
                        }
                    }
                }
            }
            if (id == kRebellion) {
                // The position of the groups carries meaning, as the outcome picks one by index.
                // The count is tested first, so that groups[0] exists when it is read.
                if (groups.size() != 2) {
                    mReport.add(w, "the rebellion needs exactly two groups: 0 success, 1 failure");
                } else if (!hasEffect(groups[0], EventEffectType::REBELLION)) {
                    mReport.add(w, "group 0 of the rebellion needs a REBELLION action");
                }
                // The pages are shown after the outcome: the lord and his office holders are then the
                // rebel's own, or nobody.
                for (const EVENT_MESSAGE_OBJECT& page : pagesOf(*e)) {
                    // The names and the choices can hold placeholders too, so they are searched
                    // along with the two page texts.
                    std::vector<std::string> texts = {page.name, page.text, page.femaleText};
                    texts.insert(texts.end(), page.selectors.begin(), page.selectors.end());
                    for (const char* key : kRebellionStaleKeys) {
                        if (std::any_of(texts.begin(), texts.end(), [key](const std::string& t) {
                                return t.find(key) != std::string::npos;
                            })) {
                            mReport.add(w, std::string("the rebellion's pages come after the outcome; \"") +
                                               key + "\" names nobody then");
                        }
                    }
                }
            }
            if (std::find(std::begin(kChargedCommands), std::end(kChargedCommands), id) !=
                std::end(kChargedCommands)) {
                for (const EVENT_RESULT_ACTIONS& g : groups) {
                    for (const EVENT_RESULT_ACTION& a : g.actions) {
                        // Any negative life or money value is a cost here. Since the commit
                        // applies choice 0, a cost tied to another choice would not be taken from
                        // the player.
                        const bool cost =
                            (a.effectType == EventEffectType::HP || a.effectType == EventEffectType::MONEY) &&
                            a.value < 0;
                        if (cost && a.selectType != EventResultSelectType::NORMAL) {
                            mReport.add(w, "a command charges choice 0 only; its costs are NORMAL actions");
                        }
                    }
                }
            }
            if (id == kMove && !e->getHappenConditions().empty()) {
                mReport.add(w,
                            "the move event is tested for computer moves with the player's officer; keep no "
                            "conditions");
            }
            // The effect without which the command would change nothing. It must be in every
            // group, as any of them may be drawn. An event without groups passes here, because
            // event() has reported it.
            const std::map<int, std::pair<EventEffectType, const char*>> needs = {
                {50020, {EventEffectType::APPOINTMENT, "APPOINTMENT"}},
                {50021, {EventEffectType::DISMISSAL, "DISMISSAL"}},
                {50022, {EventEffectType::GRANT_POST, "GRANT_POST"}},
                {50023, {EventEffectType::GRANT_POST, "GRANT_POST"}},
                {50024, {EventEffectType::GRANT_POST, "GRANT_POST"}},
            };
            const auto need = needs.find(id);
            if (need != needs.end() &&
                !std::all_of(groups.begin(), groups.end(), [&need](const EVENT_RESULT_ACTIONS& g) {
                    return hasEffect(g, need->second.first);
                })) {
                mReport.add(w, std::string("every group needs a ") + need->second.second + " action");
            }
        }
    }

    void twoWayChoice(int id) {
        GameEvent::GameEvent* e = get(id);
        // An event that does not exist gives no message here; fixedIds() has one for it.
        if (e != nullptr && choicesOf(pagesOf(*e)) != 2) {
            mReport.add(where(id), "must end with a choice of two (option 1 = accept)");
        }
    }

    // Asks for parameters that the caller fills in, so each must be there with the value -1. The
    // kind and the number must both match.
    void needParams(int id, std::initializer_list<std::pair<EventParamType, int>> params) {
        GameEvent::GameEvent* e = get(id);
        if (e == nullptr) {
            return;
        }
        for (const auto& [type, number] : params) {
            if (!hasParam(*e, type, number)) {
                mReport.add(where(id), "needs the parameter " + std::string(paramWord(type)) + " " +
                                           str(number) + " -1");
            }
        }
    }

    // The posts of the officers each caller offers its event to; a post condition outside them never holds.
    void postConditions() {
        using namespace Human;
        // The posts left over for event 30004 once the other offers have taken NORMAL, GUARDIAN
        // and GOV_COMMANDER.
        const std::set<int> others = {NONE,         MIL_COMMANDER,  GOV_MINISTER,
                                      MIL_MINISTER, DIPLO_MINISTER, MASTER};
        const std::map<int, std::set<int>> offeredTo = {
            {30000, {NORMAL}},        {30001, {GUARDIAN}}, {30002, {GUARDIAN}},
            {30003, {GOV_COMMANDER}}, {30004, others},     {30005, {GOV_COMMANDER}},
            {30100, {NORMAL}},        {30101, {NORMAL}},   {kGuardianOrder, {GUARDIAN}},
        };
        for (const auto& [id, posts] : offeredTo) {
            const GameEvent::GameEvent* e = get(id);
            if (e == nullptr) {
                continue;
            }
            for (const HAPPEN_CONDITION& c : e->getHappenConditions()) {
                // A condition can fail for good in two ways: it asks for a post the caller does
                // not offer the event to, or it excludes the only one. For 30100, offered to
                // NORMAL, both "post GUARDIAN" and "not NORMAL" are reported. For 30004 excluding
                // one post is fine, since five remain.
                const bool never =
                    (c.type == HappenConditionType::POST && posts.count(c.post) == 0) ||
                    (c.type == HappenConditionType::NOT_POST && posts == std::set<int>{c.post});
                if (never) {
                    mReport.add(where(id), "its post condition (post " + str(c.post) +
                                               ") never holds for the officers its caller offers it to");
                }
            }
        }
    }

    // What the player's officer holds after accepting a group of an offer: the last post granted by the
    // actions of option 1, or his post before.
    static int postAfterAccepting(const EVENT_RESULT_ACTIONS& group, int before) {
        int post = before;
        for (const EVENT_RESULT_ACTION& a : group.actions) {
            if (a.effectType != EventEffectType::GRANT_POST ||
                a.selectType == EventResultSelectType::SELECT2 ||
                a.selectType == EventResultSelectType::SELECT3) {
                // Actions of the second and third choice do not happen when the offer is accepted;
                // those of the first choice and those for every choice do.
                continue;
            }
            for (size_t i = 0; i < std::size(kGrantablePosts); ++i) {
                if (a.valueText == kGrantablePosts[i]) {
                    // Turns the position in the word list into a post, which works only while the
                    // list keeps the order of the posts from GUARDIAN: position 1 gives GUARDIAN +
                    // 1, GOV_COMMANDER. A later grant replaces an earlier one.
                    post = Human::GUARDIAN + static_cast<int>(i);
                }
            }
        }
        return post;
    }

    // Achievement 12 wants an accepted offer that leaves him NORMAL, achievement 13 one that makes him a
    // commander.
    void offerAchievements() {
        bool stays = false;
        bool commander = false;
        for (int id : kPostOffers) {
            const GameEvent::GameEvent* e = get(id);
            if (e == nullptr) {
                // Without all the offers it cannot be said whether an achievement is out of reach,
                // and fixedIds() has reported the gap.
                return;
            }
            // Only 30000 goes to one post; for the others only what they grant is counted.
            const int before = id == 30000 ? Human::NORMAL : Human::NONE;
            for (const EVENT_RESULT_ACTIONS& g : e->getFullResultActions()) {
                // Looks at each group by itself: one group that leads to the wanted post is enough
                // to make the achievement reachable.
                const int after = postAfterAccepting(g, before);
                stays |= id == 30000 && after == Human::NORMAL;
                commander |= after == Human::GOV_COMMANDER || after == Human::MIL_COMMANDER;
            }
        }
        if (!stays) {
            mReport.add("achievement 12",
                        "no group of event 30000 leaves the officer NORMAL when he accepts");
        }
        if (!commander) {
            mReport.add("achievement 13", "no post offer makes the officer a commander when he accepts");
        }
    }

    void offersAndMissions() {
        // The two checks that look at the post offers as a whole come first; after them the events
        // are taken one by one.
        postConditions();
        offerAchievements();
        for (int id : kPostOffers) {
            twoWayChoice(id);
        }
        // The invitation is answered like a post offer, and its text needs the inviting nation,
        // which the caller fills in.
        twoWayChoice(kInvitation);
        needParams(kInvitation, {{EventParamType::NATION, 1}});
        for (int id : kMissions) {
            needParams(id, {{EventParamType::HUMAN, 1}, {EventParamType::CASTLE, 1}});
            GameEvent::GameEvent* e = get(id);
            if (e == nullptr) {
                continue;
            }
            if (choicesOf(pagesOf(*e)) != 0) {
                mReport.add(where(id), "the mission starts whatever is chosen; offer no choice");
            }
            const std::vector<EVENT_RESULT_ACTIONS> groups = e->getFullResultActions();
            for (size_t g = 0; g < groups.size(); ++g) {
                // Each group needs a key of its own, because whichever group is drawn has to start
                // a mission.
                const std::string key = missionKey(groups[g]);
                if (key.empty()) {
                    mReport.add(where(id) + " group " + str(static_cast<int>(g)),
                                "needs a START_MISSION action with the mission key");
                } else {
                    // Kept for monthly(), which looks for a TURN event that completes each of
                    // these missions.
                    mMissionKeys.insert(key);
                }
            }
        }
        needParams(kGuardianOrder, {{EventParamType::CASTLE, 1}});
        if (GameEvent::GameEvent* e = get(kGuardianOrder)) {
            const std::vector<EVENT_RESULT_ACTIONS> groups = e->getFullResultActions();
            for (size_t g = 0; g < groups.size(); ++g) {
                // These keys are not added to mMissionKeys: monthly() goes through kGuardianKeys
                // itself, and guardian orders are settled by events of their own subtype. An empty
                // key fails this test too.
                if (!isGuardianKey(missionKey(groups[g]))) {
                    mReport.add(where(kGuardianOrder) + " group " + str(static_cast<int>(g)),
                                "needs START_MISSION with a guardian order key");
                }
            }
        }
        // Who has died, who follows and in which nation is known only when the event is shown, so
        // all three must be open parameters.
        needParams(kRulerDeath,
                   {{EventParamType::NATION, 1}, {EventParamType::HUMAN, 1}, {EventParamType::HUMAN, 2}});
        needParams(30050,
                   {{EventParamType::NATION, 1}, {EventParamType::NATION, 2}, {EventParamType::CASTLE, 1}});
        needParams(30051,
                   {{EventParamType::NATION, 1}, {EventParamType::NATION, 2}, {EventParamType::CASTLE, 1}});
        needParams(30052, {{EventParamType::NATION, 1}});
        for (int id : kNeverApplied) {
            GameEvent::GameEvent* e = get(id);
            // An absent event counts as one without groups, and so gives no message here.
            const std::vector<EVENT_RESULT_ACTIONS> groups =
                e != nullptr ? e->getFullResultActions() : std::vector<EVENT_RESULT_ACTIONS>();
            if (std::any_of(groups.begin(), groups.end(), [](const EVENT_RESULT_ACTIONS& g) {
                    return std::any_of(g.actions.begin(), g.actions.end(), [](const EVENT_RESULT_ACTION& a) {
                        // Lines of text without an effect are allowed, and only the effects would
                        // be lost.
                        return a.effectType != EventEffectType::NONE;
                    });
                })) {
                mReport.add(where(id), "its actions are never applied; give it text only");
            }
        }
        needParams(kSkirmishReward, {{EventParamType::ITEM, 1}});
        if (GameEvent::GameEvent* e = get(kSkirmishReward)) {
            const std::vector<EVENT_RESULT_ACTIONS> groups = e->getFullResultActions();
            for (size_t g = 0; g < groups.size(); ++g) {
                // The empty test stands before back(), so a group without actions is reported
                // instead of being read past its end.
                const auto& actions = groups[g].actions;
                // The dialog looks the item up by the id the last action returns.
                if (actions.empty() || (actions.back().effectType != EventEffectType::GRANT_ITEM &&
                                        actions.back().effectType != EventEffectType::GRANT_CUSTOM_ITEM)) {
                    mReport.add(where(kSkirmishReward) + " group " + str(static_cast<int>(g)),
                                "the item action must be the last action");
                }
            }
        }
    }

    // The key of the group's first "START_MISSION" action, "" without one.
    static std::string missionKey(const EVENT_RESULT_ACTIONS& group) {
        // Returns the key of the first such action; callers treat "" as no mission, which also
        // covers an action whose key was left empty.
        for (const EVENT_RESULT_ACTION& a : group.actions) {
            if (a.effectType == EventEffectType::START_MISSION) {
                return a.valueText;
            }
        }
        return "";
    }

    void monthly() {
        std::vector<GameEvent::GameEvent*> turns;
        for (GameEvent::GameEvent* e : *mEvents.getContainer()) {
            if (e->getGameEventType() == GameEventType::TURN) {
                turns.push_back(e);
            }
        }
        if (static_cast<int>(turns.size()) < kMinTurnEvents) {
            mReport.add("events", str(static_cast<int>(turns.size())) + " TURN events, expected at least " +
                                      str(kMinTurnEvents));
        }
        for (const std::string& key : mMissionKeys) {
            if (std::none_of(turns.begin(), turns.end(), [&key](const GameEvent::GameEvent* e) {
                    // One and the same event must both wait for the mission and end it. An event
                    // that merely mentions the key would leave the mission running.
                    return waitsForMission(*e, key) &&
                           hasEffect(e->getFullResultActions(), EventEffectType::END_MISSION);
                })) {
                mReport.add("mission " + key,
                            "no TURN event completes it (NowMission TRUE, MissionType, END_MISSION)");
            }
        }
        std::vector<GameEvent::GameEvent*> guardian;
        std::copy_if(
            turns.begin(), turns.end(), std::back_inserter(guardian),
            [](const GameEvent::GameEvent* e) { return e->getGameEventSubType() == kGuardianMission; });
        for (const char* key : kGuardianKeys) {
            // Each of the two orders needs an event that waits for it; otherwise a guardian given
            // that order could not finish it.
            if (std::none_of(guardian.begin(), guardian.end(),
                             [key](const GameEvent::GameEvent* e) { return waitsForMission(*e, key); })) {
                mReport.add(std::string("guardian order ") + key, "no GUARDIAN_MISSION event settles it");
            }
        }
        for (const GameEvent::GameEvent* e : guardian) {
            const std::string w = where(e->getGameEventID());
            const std::vector<EVENT_RESULT_ACTIONS> groups = e->getFullResultActions();
            if (groups.size() != 2) {
                mReport.add(w, "a GUARDIAN_MISSION event needs exactly two groups: 0 success, 1 failure");
            } else if (hasEffect(groups[1], EventEffectType::END_MISSION)) {
                mReport.add(w,
                            "END_MISSION in the failure group would count an unfulfilled order as cleared");
            }
            const auto& conditions = e->getHappenConditions();
            if (std::none_of(conditions.begin(), conditions.end(),
                             [](const HAPPEN_CONDITION& c) { return isPostCondition(c, Human::GUARDIAN); })) {
                mReport.add(w, "a GUARDIAN_MISSION event needs {\"Post\": \"GUARDIAN\"}");
            }
            // The event must wait for one of the two orders by name. With neither, it could come
            // up for a guardian who has no order to settle.
            if (std::none_of(std::begin(kGuardianKeys), std::end(kGuardianKeys),
                             [e](const char* key) { return waitsForMission(*e, key); })) {
                mReport.add(w, "a GUARDIAN_MISSION event needs NowMission TRUE with a guardian order key");
            }
        }
    }

    // Each search draws among the events of its subtype; one must always be there to draw.
    void search() {
        // A lost skirmish ends the officer's life: the common fights are modest and wait for a rested
        // officer; one at his own level (0) is rare and waits for a strong one.
        for (GameEvent::GameEvent* e : *mEvents.getContainer()) {
            if (!isSearchSubType(e->getGameEventSubType())) {
                continue;
            }
            int guard = 0;
            for (const HAPPEN_CONDITION& c : e->getHappenConditions()) {
                if (c.type == HappenConditionType::STATUS &&
                    c.statusType == GameEvent::HappenStatusType::HP_UPPER) {
                    // The highest life limit counts, as in lifeGuard(); without such a condition
                    // it stays 0 and a fight is reported.
                    guard = std::max(guard, c.value);
                }
            }
            for (const EVENT_RESULT_ACTIONS& group : e->getFullResultActions()) {
                for (const GameEvent::EVENT_RESULT_ACTION& a : group.actions) {
                    if (a.effectType != EventEffectType::BATTLE) {
                        continue;
                    }
                    const std::string w =
                        "event " + str(e->getGameEventID()) + " (" + mFileOf[e->getGameEventID()] + ")";
                    // Level 0 matches the enemy to the officer, so it takes a life limit of at
                    // least 800 and a rate of at most 5: 800 with a rate of 5 passes, and 799 or a
                    // rate of 6 does not.
                    if (a.value == 0 &&
                        (guard < kMatchedFightLife || e->getHappenRate() > kMatchedFightRate)) {
                        mReport.add(w, "a fight at the officer's own level needs HP_UPPER " +
                                           str(kMatchedFightLife) + " and a HappenRate of at most 5");
                    } else if (a.value != 0 &&
                               (a.value < 1 || a.value > kMaxFightLevel || guard < kFightLife)) {
                        mReport.add(w, "a search fight has a level of 1 to " + str(kMaxFightLevel) +
                                           " and needs HP_UPPER " + str(kFightLife) +
                                           ": a lost fight ends the officer's life");
                    }
                }
            }
        }
        for (const char* subType : kSearchSubTypes) {
            const auto& all = *mEvents.getContainer();
            // The fallback for a draw must come up in any situation: the right type, no conditions
            // and a rate above 0. An event in which a vassal joins does not count, because it
            // depends on a free place.
            if (std::none_of(all.begin(), all.end(), [subType](const GameEvent::GameEvent* e) {
                    return e->getGameEventType() == GameEventType::NORMAL &&
                           e->getGameEventSubType() == subType && e->getHappenConditions().empty() &&
                           e->getHappenRate() > 0 &&
                           !hasEffect(e->getFullResultActions(), EventEffectType::JOIN_VASSAL);
                })) {
                mReport.add(std::string("search ") + subType, "no event of this subtype can always happen");
            }
        }
    }

    Report& mReport;
    DatabasePipe& mPipe;
    // Not const, because reading an event's pages moves the event's own position.
    GameEventDatabase& mEvents;
    std::map<int, std::string> mFileOf;
    std::set<int> mNationIds;
    // Filled by offersAndMissions() and read by monthly().
    std::set<std::string> mMissionKeys;
};

// Which file defines each event id (the first one), read file by file with the game's reader; unreadable
// files are reported.
std::map<int, std::string> eventFiles(Report& report) {
    std::map<int, std::string> fileOf;
    for (const char* path : GameEventReader::kFiles) {
        // A fresh database for each file, so its events can be told apart from those of the files
        // before.
        GameEventDatabase scratch;
        const std::string name = fs::path(path).filename().string();
        if (!GameEventReader::read(&scratch, path, false)) {
            report.add(path, "cannot be read (missing, not JSON or without an array \"root\")");
            // Goes on with the other files, so one that is broken does not hide the origin of the
            // rest.
            continue;
        }
        for (const GameEvent::GameEvent* e : *scratch.getContainer()) {
            // emplace() leaves an entry that is already there, so for an id in two files the first
            // one is named, in line with the rule that the first definition counts.
            fileOf.emplace(e->getGameEventID(), name);
        }
    }
    return fileOf;
}

// ---- the value sheet -------------------------------------------------------------------------------------

// The "%d" and "%s" marks of a template, in order ("%d%s").
std::string marksOf(const std::string& text) {
    std::string marks;
    // Stops one character early, since a mark needs two. The extra step inside the loop skips the
    // letter of a mark just found. "Age %d, %s" gives "%d%s".
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '%' && (text[i + 1] == 'd' || text[i + 1] == 's')) {
            marks += text.substr(i, 2);
            ++i;
        }
    }
    return marks;
}

void checkValues(Report& report) {
    stage::Node* values = Util::WidgetUtility::loadUI(CSB_VALUES);
    if (values == nullptr) {
        report.add(CSB_VALUES, "cannot be loaded");
        return;
    }
    // Held for the whole check and given back on the last line. The early return above comes
    // before this, so it has nothing to release.
    values->retain();
    // The minimum lengths: one entry for every value of what indexes the list.
    const std::pair<const char*, int> lengths[] = {
        {"HumanAvgStatus", Human::RANK_6 + 1},
        {"HumanEquip", Human::EQUIP_3 + 1},
        {"HumanPost", Human::MASTER + 1},
        {"Build", Castle::TOWN_OTHER + 1},
        {"CommandError", 8},        // error codes 0 to 7
        {"CommandDescription", 26}, // sub-menu ids 0 to 25
        {"ConnectErrorDescription", 2},
        {"PurchaseDescription", 3},
        {"NotificationName", Stream::NOTIFICATION_TYPE_MISSION + 1},
        {"MissionDescription", 4},
        {"AchivementName", Achievement::LIFE_FINISHED + 1},
        {"AchivementDescription", Achievement::LIFE_FINISHED + 1},
        {"WarPolicy", 4},
        {"TradeDescription", 2},
        {"DiplomacyTemplate", 5},
        {"AlianceLimitTemplate", 2},
        {"HistoryDescription", 4},
        {"CastleDetailIconName", 10},
        {"VassalMaleName", Stream::ScenarioLoader::VASSAL_CANDIDATE_COUNT},
        {"VassalFeMaleName", Stream::ScenarioLoader::VASSAL_CANDIDATE_COUNT},
    };
    std::map<std::string, std::vector<std::string>> lists;
    for (const auto& [name, length] : lengths) {
        const stage::Node* node = values->child(name);
        const std::string where = std::string("value sheet \"") + name + "\"";
        if (node == nullptr) {
            report.add(where, "missing");
            // The list gets no entry in `lists`, so the test of its single entries below has
            // nothing to do.
            continue;
        }
        std::vector<std::string> entries;
        Util::WidgetUtility::getUserDataContainer(node, &entries, ",");
        // A minimum: longer lists are accepted, because the entries are read by index and extra
        // ones stay unused.
        if (static_cast<int>(entries.size()) < length) {
            report.add(where, str(static_cast<int>(entries.size())) + " entries, needs " + str(length));
        }
        // The raw text is looked at as well as the entries, so an empty last entry after a final
        // comma is found whether or not the splitting keeps it.
        if (std::any_of(entries.begin(), entries.end(), [](const std::string& e) { return e.empty(); }) ||
            Util::WidgetUtility::getUserData(node).empty() ||
            Util::WidgetUtility::getUserData(node).back() == ',') {
            report.add(where, "an empty entry");
        }
        // Moved, not copied: `entries` is not used after this, and the placeholder test below
        // reads the list from here.
        lists[name] = std::move(entries);
    }
    const std::pair<const char*, const char*> templates[] = {
        {"AgeTemplate", "%d%d"},
        {"AchieveGetDescription", "%s"},
        {"TweetDescription", "%s%d%d%d%d%d%d%d"},
    };
    // The marks must agree in number, kind and order, since the values are filled in by position:
    // a "%s" where a number is passed would read it as text.
    for (const auto& [name, marks] : templates) {
        const stage::Node* node = values->child(name);
        const std::string where = std::string("value sheet \"") + name + "\"";
        if (node == nullptr) {
            report.add(where, "missing");
        } else if (marksOf(Util::WidgetUtility::getUserData(node)) != marks) {
            report.add(where, "placeholders \"" + marksOf(Util::WidgetUtility::getUserData(node)) +
                                  "\", needs \"" + marks + "\"");
        }
    }
    const std::pair<const char*, std::vector<const char*>> perEntry[] = {
        {"MissionDescription", {"%d%d%s", "%d%d%s", "", ""}},
        {"TradeDescription", {"%d", "%d"}},
        {"AlianceLimitTemplate", {"%d", "%d%d"}},
        {"HistoryDescription", {"%s", "", "", ""}},
        {"CastleDetailIconName", std::vector<const char*>(10, "%d")},
    };
    for (const auto& [name, wanted] : perEntry) {
        // For a name that was not found above, this creates an empty list, and the loop ends at
        // once.
        const std::vector<std::string>& entries = lists[name];
        for (size_t i = 0; i < wanted.size() && i < entries.size(); ++i) {
            // An empty wish is a rule too: that entry may have no mark at all, as no value is
            // passed for it.
            if (marksOf(entries[i]) != wanted[i]) {
                report.add(std::string("value sheet \"") + name + "\"[" + str(static_cast<int>(i)) + "]",
                           "placeholders \"" + marksOf(entries[i]) + "\", needs \"" + wanted[i] + "\"");
            }
        }
    }
    values->release();
}

// The command menu of the main screen: the ids its opening buttons offer by post, and one command button per
// sub-menu id in each sub-menu button.
void checkMenu(Report& report) {
    constexpr const char* kMainLayout = "res/Scene/MainScene.csb";
    constexpr int kSubMenuIds = 26;
    constexpr int kPosts = Human::MASTER + 1;
    stage::Node* root = Util::WidgetUtility::loadUI(kMainLayout);
    if (root == nullptr) {
        report.add(kMainLayout, "cannot be loaded");
        return;
    }
    // Held until the release at the end; the buttons and panels found below belong to this tree.
    root->retain();
    std::map<int, std::set<int>> postsOffered; // id -> posts
    for (const char* name : {"MenuButton1", "MenuButton3", "MenuButton4"}) {
        const std::string where = std::string("menu button \"") + name + "\"";
        const stage::Node* button = Util::WidgetUtility::find(root, std::string("Main/Menu/") + name);
        if (button == nullptr) {
            report.add(where, "missing");
            continue;
        }
        std::vector<std::string> entries;
        Util::WidgetUtility::getUserDataContainer(button, &entries, ",");
        // Must be exact, because the position of an entry decides which post it belongs to.
        if (static_cast<int>(entries.size()) != 4 * kPosts) {
            report.add(where, str(static_cast<int>(entries.size())) + " ids, needs " + str(4 * kPosts) +
                                  " (four for each post)");
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            char* end = nullptr;
            const long id = std::strtol(entries[i].c_str(), &end, 10);
            // The whole entry must be a number: strtol() stops at the first character it cannot
            // use, so "7x" leaves *end at 'x' and is refused. The empty entry is tested
            // separately, since strtol() would return 0 for it with nothing left over.
            if (entries[i].empty() || *end != '\0' || id < 0 || id >= kSubMenuIds) {
                report.add(where, "entry " + str(static_cast<int>(i)) + " \"" + entries[i] +
                                      "\" is no sub-menu id 0 to " + str(kSubMenuIds - 1));
                continue;
            }
            // Four entries in a row belong to one post, so the position divided by 4 gives the
            // post: entry 9 is the second of post 2, the guardian.
            postsOffered[static_cast<int>(id)].insert(static_cast<int>(i) / 4);
        }
    }
    // Starts at 1, so id 0 need not be offered. Each other id must be reachable for at least one
    // post, or its command could not be chosen.
    for (int id = 1; id < kSubMenuIds; ++id) {
        if (postsOffered[id].empty()) {
            report.add("sub-menu id " + str(id), "offered to no post");
        }
    }
    // Castle commands need a castle of one's own; the rebellion is not a ruler's.
    for (int id : {9, 12, 17}) {
        // These three ids are allowed for a guardian alone, and each other post that offers one
        // gets its own message.
        for (int post : postsOffered[id]) {
            if (post != Human::GUARDIAN) {
                report.add("sub-menu id " + str(id), "offered to post " + str(post) + ", only a guardian's");
            }
        }
    }
    if (postsOffered[7].count(Human::MASTER) != 0) {
        report.add("sub-menu id 7", "offered to the ruler");
    }
    for (int n = 0; n < 4; ++n) {
        const std::string path = "Main/SubMenu/SubMenuButton" + str(n) + "/Panel";
        // Each of the four sub-menu buttons holds a full set of command buttons, so all four
        // panels are tested alike.
        stage::Node* panel = Util::WidgetUtility::find(root, path);
        if (panel == nullptr) {
            report.add(path, "missing");
            continue;
        }
        for (int id = 0; id < kSubMenuIds; ++id) {
            // The child's position must equal the id in its name, so that a lookup by position and
            // one by name give the same button. Past the last child the pointer stays null and is
            // reported below instead of being read.
            const stage::Node* button = id < panel->childCount() ? panel->childAt(id) : nullptr;
            if (button == nullptr || button->getName() != "Command" + str(id) ||
                dynamic_cast<const stage::PushButton*>(button) == nullptr) {
                report.add(path, "child " + str(id) + " must be the button \"Command" + str(id) + "\"");
            }
        }
        // Finds surplus children, which the loop over the 26 ids does not look at.
        if (panel->childCount() != kSubMenuIds) {
            report.add(path, str(panel->childCount()) + " buttons, needs " + str(kSubMenuIds));
        }
    }
    root->release();
}

// ---- the online screens ----------------------------------------------------------------------------------

// A node of a layout that must be of a widget class; reports it missing or of another kind.
template <class T>
T* need(Report& report, const std::string& where, stage::Node* from, const std::string& path,
        const char* kind) {
    stage::Node* node = Util::WidgetUtility::find(from, path);
    // A dynamic_cast of null gives null, so both failures end up here. The message tells them
    // apart by `node`: null means missing, otherwise the node is of another class.
    T* widget = dynamic_cast<T*>(node);
    if (widget == nullptr) {
        report.add(where, "\"" + path + "\" " + (node == nullptr ? "missing" : "is no ") +
                              (node == nullptr ? "" : kind));
    }
    return widget;
}

void needClips(Report& report, const char* file) {
    stage::Timeline* timeline = Util::WidgetUtility::loadAnimation(file);
    for (const char* clip : {"in", "out"}) {
        // A layout without a timeline is reported once for each of the two clips.
        if (timeline == nullptr || !timeline->hasClip(clip)) {
            report.add(file, std::string("no timeline clip \"") + clip + "\"");
        }
    }
}

// The store as both screens resolve it: twelve tiers "Button1" to "Button12", each titled after its product,
// "Payment", the texts and the bought mark, which the dialog only ever shows.
void checkStore(Report& report, stage::Node* layout, const char* file, const std::string& path) {
    const std::string where = std::string("store ") + file + " " + path;
    stage::Node* store = Util::WidgetUtility::find(layout, path);
    if (store == nullptr) {
        report.add(where, "missing");
        return;
    }
    stage::Node* background = need<stage::Node>(report, where, store, "Panel/Background", "node");
    need<stage::PushButton>(report, where, store, "Panel/CloseButton", "button");
    // Already reported by need(), and everything below is looked up inside it.
    if (background == nullptr) {
        return;
    }
    // Listed in the order of the tiers: the entry at index 0 belongs to "Button1", the one at
    // index 11 to "Button12". A changed order would demand the wrong titles.
    const char* const products[] = {PRODUCT_ID_FREE, PRODUCT_ID_120,  PRODUCT_ID_250,  PRODUCT_ID_400,
                                    PRODUCT_ID_600,  PRODUCT_ID_960,  PRODUCT_ID_1080, PRODUCT_ID_1600,
                                    PRODUCT_ID_2200, PRODUCT_ID_5000, PRODUCT_ID_7400, PRODUCT_ID_9800};
    const std::string prefix = "qel_content";
    for (int tier = 1; tier <= 12; ++tier) {
        const std::string name = "Button" + str(tier);
        auto* button = need<stage::PushButton>(report, where, background, name, "button");
        // Adding the length to the pointer skips the first 11 characters of the product id, so the
        // expected title is the part after the prefix. It relies on each id starting with that
        // prefix.
        const std::string title = products[tier - 1] + prefix.size();
        if (button != nullptr && button->getTitle() != title) {
            report.add(where,
                       "\"" + name + "\" titled \"" + button->getTitle() + "\", sells \"" + title + "\"");
        }
    }
    for (stage::Node* child : background->children()) {
        const std::string& name = child->getName();
        // Only "Button" followed by nothing but digits counts as a tier, so other children that
        // share the beginning of the name are left alone.
        const bool numbered = name.rfind("Button", 0) == 0 && name.size() > 6 &&
                              name.find_first_not_of("0123456789", 6) == std::string::npos;
        // The length is tested before the number is read, so a long row of digits never reaches
        // atoi(). "Button13" and "Button0" are reported, and "Button7" is fine.
        if (numbered &&
            (name.size() > 8 || std::atoi(name.c_str() + 6) < 1 || std::atoi(name.c_str() + 6) > 12)) {
            report.add(where, "\"" + name + "\" is no tier of 1 to 12");
        }
    }
    need<stage::PushButton>(report, where, background, "Payment", "button");
    need<stage::ScrollBox>(report, where, background, "ScrollView", "scroll view");
    need<stage::TextLabel>(report, where, background, "Text", "text");
    // The mark must exist but be hidden in the layout: since the dialog only ever shows it, one
    // that starts visible would claim a purchase nobody made.
    if (auto* mark = need<stage::TextLabel>(report, where, background, "BuyText", "text")) {
        if (mark->isVisible()) {
            report.add(where, "\"BuyText\" shown before anything was bought");
        }
    }
}

// The loading overlay and the message box that the screen base finds under "Panel".
void checkScreenBase(Report& report, const std::string& where, stage::Node* panel) {
    // Paths start at the screen's "Panel", so the caller passes that node and not the root of the
    // layout.
    need<stage::TextLabel>(report, where, panel, "Loading/Panel/ConnectText", "text");
    need<stage::TextLabel>(report, where, panel, "Loading/Panel/LoadingText", "text");
    for (const char* button : {"OKButton", "YesButton", "NoButton"}) {
        need<stage::PushButton>(report, where, panel, std::string("MessageBox/") + button, "button");
    }
}

void checkOnlineLayouts(Report& report) {
    constexpr const char* kTitle = "res/Scene/TitleScene.csb";
    constexpr const char* kMain = "res/Scene/MainScene.csb";
    constexpr const char* kRanking = "res/Scene/RankingScene.csb";
    // The same store sits in two layouts at different places, so both are held to the same rules.
    checkStore(report, Util::WidgetUtility::loadUI(kTitle), kTitle, "Panel/Purchase");
    checkStore(report, Util::WidgetUtility::loadUI(kMain), kMain, "Purchase");
    needClips(report, CSB_PURCHASE);

    stage::Node* ranking = Util::WidgetUtility::loadUI(kRanking);
    // The widgets below hang under this node. Without it, need() has reported the one cause and
    // the rest is left out.
    if (auto* panel = need<stage::Node>(report, kRanking, ranking, "Panel", "node")) {
        need<stage::ListBox>(report, kRanking, panel, "ListView", "list view");
        need<stage::PushButton>(report, kRanking, panel, "Back", "button");
        need<stage::PushButton>(report, kRanking, panel, "TweetButton", "button");
        checkScreenBase(report, kRanking, panel);
    }
    needClips(report, kRanking);

    stage::Node* plate = Util::WidgetUtility::loadUI(CSB_RANKING_PLATE);
    if (auto* panel = need<stage::Node>(report, CSB_RANKING_PLATE, plate, "Panel", "node")) {
        // The face icon shows the pictures of its first child.
        stage::Node* face = need<stage::Node>(report, CSB_RANKING_PLATE, panel, "Face", "node");
        // The node may be there and still be of no use, because the icon has only its children to
        // show.
        if (face != nullptr && face->childCount() == 0) {
            report.add(CSB_RANKING_PLATE, "\"Face\" holds no pictures");
        }
        need<stage::TextLabel>(report, CSB_RANKING_PLATE, panel, "NameText", "text");
        need<stage::TextLabel>(report, CSB_RANKING_PLATE, panel, "ScoreText", "text");
    }
}

} // namespace

bool DataCheck::readRecords(const std::string& path, Scenario::Scenario* scenario, DatabasePipe* pipe,
                            bool* cut) {
    // Gives callers outside this file the raw read without the RecordReader class. As there, `cut`
    // is set only when the result is true.
    RecordReader reader;
    return reader.read(path, scenario, pipe, cut);
}

// The screens' layouts against the data they show: a background picture for every event page, pages for
// every tutorial, and one map button for every castle.
void checkLayouts(Report& report, const DatabasePipe& pipe) {
    using Util::Utility;
    using Util::WidgetUtility;
    stage::Node* eventLayout = WidgetUtility::loadUI(CSB_EVENT_MESSAGE);
    stage::Node* backgrounds = WidgetUtility::find(eventLayout, "Panel/ImagePanel/EventImageLayer");
    if (backgrounds == nullptr) {
        report.add(CSB_EVENT_MESSAGE, "cannot be loaded or has no Panel/ImagePanel/EventImageLayer");
    } else {
        // Remembers the backgrounds already reported, so one that many pages use is named once,
        // under the first event that needs it.
        std::set<int> reported;
        for (GameEvent::GameEvent* event : *pipe.getGameEventDatabase()->getContainer()) {
            // Walks with the event's own position and leaves it at the end, so another walk must
            // begin with seekFirstMessage(), as pagesOf() does.
            for (event->seekFirstMessage(); !event->isEnd(); event->next()) {
                const int back = event->getMessageObject().back;
                // The order of the two tests matters: a number goes into the set only once its
                // picture was not found.
                if (backgrounds->child(Utility::format("EventBg%d", back)) == nullptr &&
                    reported.insert(back).second) {
                    report.add(
                        "event " + std::to_string(event->getGameEventID()),
                        Utility::format("background %d has no EventBg%d in the event dialog", back, back));
                }
            }
        }
    }

    stage::Node* tutorial = WidgetUtility::find(WidgetUtility::loadUI(CSB_TUTORIAL), "Panel/Background");
    for (int n : {1, 3, 4, 5, 7, 8}) {
        stage::Node* pages = WidgetUtility::find(tutorial, Utility::format("Tutorial%d", n));
        // The cast comes first, so a missing or different node is reported before childCount()
        // would be called on null.
        if (dynamic_cast<stage::Pager*>(pages) == nullptr || pages->childCount() == 0) {
            report.add("tutorial " + std::to_string(n), "no page view with pages in the tutorial dialog");
        }
    }

    stage::Node* map =
        WidgetUtility::find(WidgetUtility::loadUI("res/Scene/MainScene.csb"), "MapLayer/ScrollView");
    if (map == nullptr) {
        report.add("res/Scene/MainScene.csb", "cannot be loaded or has no MapLayer/ScrollView");
        return;
    }
    std::set<int> buttons;
    for (stage::Node* child : map->children()) {
        const std::string& name = child->getName();
        // Takes "Castle" followed by digits alone. Other children of the map that merely begin
        // with the word are not castle buttons and are passed over.
        if (name.rfind("Castle", 0) == 0 && name.size() > 6 &&
            name.find_first_not_of("0123456789", 6) == std::string::npos) {
            buttons.insert(std::stoi(name.substr(6)));
        }
    }
    std::set<int> castles;
    for (Castle::Castle* castle : *pipe.getCastleDatabase()->getContainer()) {
        castles.insert(castle->getCastleID());
    }
    // First direction: each castle id from 1 to 55 needs its button, or the castle could not be
    // chosen on the map.
    for (int id = 1; id <= 55; ++id) {
        if (buttons.count(id) == 0) {
            report.add("castle " + std::to_string(id), "no map button Castle" + std::to_string(id));
        }
    }
    // Second direction: each button must lead to a castle that exists. A "Castle56" fails on the
    // range, and a "Castle12" fails if the loaded world has no castle 12.
    for (int id : buttons) {
        if (id < 1 || id > 55 || castles.count(id) == 0) {
            report.add("map button Castle" + std::to_string(id), "names no castle of 1 to 55");
        }
    }
}

std::vector<std::string> DataCheck::run(const std::string& resFolder) {
    Report report;
    std::error_code error;
    const fs::path res = fs::absolute(resFolder, error).lexically_normal();
    // The name has to be "res", because the fixed paths begin with it and are resolved from the
    // parent folder.
    if (error || !fs::is_directory(res, error) || res.filename() != "res") {
        report.add(resFolder, "not a data folder named res");
        return report.take();
    }
    // Made after the folder test, when nothing has been changed yet, and before the first change.
    // From here on each return restores the file search. As it was declared before the registries,
    // they are released first.
    SearchGuard guard;
    // Reset before the new root is set, so that no layout loaded from another folder is taken for
    // one of this folder.
    stage::LayoutLoader::instance().reset();
    // The root is the parent folder, which makes "res/Data/..." resolve; the folder itself is
    // added for paths given without "res".
    stage::Files::instance().setDataRoot(res.parent_path().string());
    stage::Files::instance().addSearchPath("res");

    // Two separate registries: this one stays as the file has it, the one below goes through the
    // game's loader. A shared one would mix raw records with settled ones.
    Registry file;
    Scenario::Scenario fileScenario;
    bool cut = false;
    if (!readRecords(kScenarioFile, &fileScenario, file.pipe, &cut)) {
        report.add(kScenarioFile, "cannot be read");
        return report.take();
    }
    // Not a reason to stop: the records before the cut are still checked, so more can be learned
    // from the same run.
    if (cut) {
        report.add(kScenarioFile, "ends inside a section: the records after the cut are lost");
    }

    Registry loaded;
    // The checks below need this world, so a refusal ends the run with what has been found so far.
    if (!loaded.pipe->load(kScenarioFile)) {
        report.add(kScenarioFile, "the game's loader refuses it");
        return report.take();
    }
    checkSkills(report, *loaded.pipe->getSkillDatabase());
    ScenarioCheck(report, fileScenario, *file.pipe, *loaded.pipe).run();
    // The files are read while the arguments are formed, so messages about unreadable event files
    // come before those about single events.
    EventCheck(report, *loaded.pipe, eventFiles(report)).run();
    checkValues(report);
    checkLayouts(report, *loaded.pipe);
    // This check and the next read the layouts alone and do not use the loaded world.
    checkMenu(report);
    checkOnlineLayouts(report);
    return report.take();
}

} // namespace Holvaren::Qel::Test
