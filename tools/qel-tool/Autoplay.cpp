/*
 * Plays one seeded game of the scenario through the real main screen, frame by frame, and prints a
 * JSON summary at the end. A session first builds the world and the screen, then loops over frames
 * until the years are up, the game asks for another scene or something fails, and last copies out
 * the files the game wrote. In each pass the summary observes the screen before the player's rule
 * acts on it. The world is checked from a listener of the turn manager, which only stores what it
 * finds; the loop reports it and ends the run.
 */
#include "qel-tool/Autoplay.h"

#include "qel-tool/AutoplaySummary.h"
#include "qel-tool/PlayerRule.h"
#include "qel-tool/ScenarioCheck.h"
#include "qel-tool/StartingOfficer.h"

#include "command/Command.h"
#include "command/Menu.h"
#include "dialog/EventMessageDialog.h"
#include "dialog/RPGBattleDialog.h"
#include "gameevent/GameEvent.h"
#include "history/History.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/diplomacy/Diplomacy.h"
#include "model/diplomacy/DiplomacyDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "model/scenario/Scenario.h"
#include "model/war/War.h"
#include "model/war/WarDatabase.h"
#include "shell/MainScene.h"
#include "shell/NewGame.h"
#include "stage/loop/Runtime.h"
#include "stage/loop/TouchRouter.h"
#include "stage/scene/NodePath.h"
#include "stage/scene/ReleasePool.h"
#include "stage/scene/Watch.h"
#include "stage/system/Files.h"
#include "stage/widgets/Control.h"
#include "stream/SaveData.h"
#include "turn/PlayerTurn.h"
#include "turn/TurnManager.h"
#include "ui/CustomScene.h"
#include "util/Utility.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace QelTool {

namespace {

using namespace Holvaren::Qel;
using Holvaren::Util::Utility;

constexpr const char* kScenario = "res/Data/scenario1.qel";

// Overwrites an existing target. The error_code overload turns a failed copy into false instead of
// an exception, so run() can name the file in its message.
bool copyFile(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    return !error;
}

// One game, played frame by frame.
class Session {
public:
    explicit Session(const Autoplay::Options& options) : mOptions(options) {}

    int run();

private:
    int start();
    int play();
    void act();
    std::string check();
    void traceMonth();

    // Null once the screen is gone; find() hands that null on to NodePath as its starting point.
    stage::Node* root() const { return mScreen.get() != nullptr ? mScreen->getScene() : nullptr; }
    stage::Node* find(const std::string& path) const { return stage::NodePath::find(root(), path); }
    bool shown(const std::string& path) const;
    std::string onShow() const;
    DatabasePipe* pipe() const { return mScreen->getPipe(); }
    PlayerAttribute* attributes() const { return mScreen->getPlayerAttr(); }

    // A reference, not a copy: the caller's options must outlive the session.
    const Autoplay::Options& mOptions;
    stage::Watch<Scene::MainScene> mScreen;
    std::ofstream mTrace;

    AutoplaySummary mSummary;
    // Frames since the month last moved; play() compares it with the limit that marks a game as
    // stuck.
    long mMonthFrames = 0;
    // The phase seen in the previous pass, kept so that play() can act on the change of phase and
    // not on every frame of it.
    Turn::TurnPhase mPhase = Turn::StartEvent;
    PlayerRule mRule{mOptions.choice};
    // Nations alive when the month's end began: a war may outlive its attacker for the rest of that month.
    std::set<int> mNationsAtMonthEnd;
    // Set once the check is registered, so that later passes do not register it again.
    bool mListening = false;
    std::string mBroken; // the first invariant found broken
};

// A node counts as shown only if it and all its ancestors are visible: a visible button in a
// hidden panel gives false, as does a path that finds nothing.
bool Session::shown(const std::string& path) const {
    const stage::Node* node = find(path);
    if (node == nullptr) {
        return false;
    }
    for (const stage::Node* at = node; at != nullptr; at = at->parent()) {
        if (!at->isVisible()) {
            return false;
        }
    }
    return true;
}

// Names what may be holding the game up, for the message about a stuck month. An event in the
// message dialog is named before the tutorial.
std::string Session::onShow() const {
    if (const Dialog::EventMessageDialog* dialog = mScreen->getMessageDialog()) {
        if (const GameEvent::GameEvent* event = dialog->getCurrentEvent()) {
            return "event " + std::to_string(event->getGameEventID());
        }
    }
    if (shown("Tutorial/Panel/Background/CloseButton")) {
        return "the tutorial";
    }
    return "nothing";
}

// Builds the game in a fixed order: seed, officer, scenario, screen, first turn. Returns 0 when
// the game is ready to run frames, or 1 after writing the reason to stderr.
int Session::start() {
    ::srand48(mOptions.seed);
    // The title's login at start-up draws the two numbers of a registration name first.
    Holvaren::Util::Utility::random(1000000);
    // Both results are dropped; the calls only move the random sequence on, so removing one would
    // shift the draws that come after it.
    Holvaren::Util::Utility::random(1000000);
    std::unique_ptr<Human::Human> player = StartingOfficer::create();
    std::string error;
    if (!ScenarioCheck::check(kScenario, error)) {
        std::cerr << "qel-tool: " << error << "\n";
        return 1;
    }
    DatabasePipe* pipe = DatabasePipe::create();
    if (pipe == nullptr || !pipe->load(kScenario) || pipe->getScenario() == nullptr) {
        std::cerr << "qel-tool: cannot load " << kScenario << "\n";
        return 1;
    }
    // Holds the pipe while the screen is being built; each failure from here to attach() has to
    // release it before returning.
    pipe->retain();
    // The start values go in now because placeOfficer() takes the officer over; from then on the
    // officer is reached by the id it fills in.
    Scene::NewGame::setStartValues(player.get());
    int id = 0;
    const Scene::NewGame::PlaceResult placed =
        Scene::NewGame::placeOfficer(pipe, std::move(player), mOptions.nation, &id);
    if (placed != Scene::NewGame::PlaceResult::PLACED) {
        pipe->release();
        std::cerr << "qel-tool: "
                  << (placed == Scene::NewGame::PlaceResult::NO_NATION
                          ? "no nation " + std::to_string(mOptions.nation) + " in the scenario"
                          : "nation " + std::to_string(mOptions.nation) + " cannot take the player's officer")
                  << "\n";
        return 1;
    }
    CustomScene* container = Scene::MainScene::createScene();
    // The main screen is expected as the container's second child; a missing container or a child
    // of another type both end in the error below.
    auto* screen = container != nullptr ? dynamic_cast<Scene::MainScene*>(container->childAt(1)) : nullptr;
    if (screen == nullptr) {
        pipe->release();
        std::cerr << "qel-tool: the main screen cannot be built from res/Scene/MainScene.csb\n";
        return 1;
    }
    // Attached before the release, so the hold taken above is given up only after the screen has
    // the pipe.
    screen->attach(pipe);
    pipe->release();
    screen->setDatabasePipe(pipe);
    Scene::NewGame::startGame(screen->getPlayerAttr(), pipe, id);
    // Has to come before the ageless branch, which reads the starting year from the summary.
    // Starting in year 200 with 10 years to play, that branch sets the death to 212.
    mSummary.begin(screen);
    if (mOptions.ageless) {
        // Past the run's last year: only a spent life or a fall can end it.
        pipe->getHumanDatabase()->getHumanByID(id)->setDeath(
            static_cast<int16_t>(mSummary.year() + mOptions.years + 2));
    }
    mScreen.reset(screen);
    stage::Runtime::instance().setFrameInterval(1.0f / 30.0f);
    Utility::changeScene(container, true);
    if (!mOptions.trace.empty()) {
        mTrace.open(mOptions.trace, std::ios::binary | std::ios::trunc);
        if (!mTrace) {
            std::cerr << "qel-tool: cannot write " << mOptions.trace << "\n";
            return 1;
        }
    }
    return 0;
}

void Session::act() {
    mSummary.count(mRule.act(mScreen.get()));
}

// Returns the first broken rule as text beginning with its code (I1 to I6), or an empty string
// when all hold. It only reads the world, so running it does not change the course of the game.
std::string Session::check() {
    DatabasePipe* world = pipe();
    PlayerAttribute* attrs = attributes();
    Castle::CastleDatabase* castles = world->getCastleDatabase();
    Nation::NationDatabase* nations = world->getNationDatabase();
    const int playerID = attrs->getSelfHumanID();
    const auto officer = [](const Human::Human* h) { return "officer " + std::to_string(h->getHumanID()); };
    for (const Human::Human* h : world->getHumanDatabase()->getRecords()) {
        // Vassal candidates wait outside play without a castle.
        if (h->getState() != Human::STATE_NOT_IN_PLAY &&
            castles->getCastleByID(h->getCastleID()) == nullptr) {
            return "I1 " + officer(h) + ": castle " + std::to_string(h->getCastleID()) + " does not exist";
        }
        const int master = h->getMasterID();
        // Three masters pass: 0, an existing nation, and the player's own officer number, which
        // need not be a nation's. Officers for whom isEnableHuman() is false are not held to this.
        if (h->isEnableHuman() && master != 0 && nations->getNationByID(master) == nullptr &&
            master != playerID) {
            return "I2 " + officer(h) + ": master " + std::to_string(master) + " is no nation";
        }
        // Both ends are allowed: a life of 1000 passes and 1001 is reported.
        const auto within = [](int v, int low, int high) { return v >= low && v <= high; };
        if (!within(h->getLife(), 0, 1000) || !within(h->getPower(), 0, 100) ||
            !within(h->getIntellect(), 0, 100) || !within(h->getDiplomacy(), 0, 100) ||
            !within(h->getEconomy(), 0, 100) || !within(h->getLuck(), 0, 100) ||
            !within(h->getAllegiance(), 0, 100) || !within(h->getGoodAndEvil(), 0, 100) ||
            !within(h->getMoney(), 0, 999999) || !within(h->getMilitaryPower(), 0, 10000) ||
            !within(h->getJobExp(), 0, 10000)) {
            return "I5 " + officer(h) + ": a value out of its range (life " + std::to_string(h->getLife()) +
                   ", money " + std::to_string(h->getMoney()) + ", soldiers " +
                   std::to_string(h->getMilitaryPower()) + ", job experience " +
                   std::to_string(h->getJobExp()) + ")";
        }
    }
    for (const Nation::Nation* n : *nations->getContainer()) {
        // A nation that has lost its last castle must already be out of the database when the
        // check runs.
        if (castles->getCountByNationID(n->getNationID()) == 0) {
            return "I3 nation " + std::to_string(n->getNationID()) + ": holds no castle";
        }
        if (n->getMoney() < 0) {
            return "I5 nation " + std::to_string(n->getNationID()) + ": money " +
                   std::to_string(n->getMoney());
        }
    }
    for (const Castle::Castle* c : *castles->getContainer()) {
        const std::string name = "castle " + std::to_string(c->getCastleID());
        // Nation 0 marks a castle without an owner, so it is not looked up.
        if (c->getNationID() != 0 && nations->getNationByID(c->getNationID()) == nullptr) {
            return "I3 " + name + ": nation " + std::to_string(c->getNationID()) + " does not exist";
        }
        // Durability is measured against the castle's own maximum, not a fixed number: with a
        // maximum of 80, a value of 80 passes and 81 is reported.
        if (c->getMoney() < 0 || c->getMoney() > 999999 || c->getDissatisfaction() > 100 ||
            c->getTaxRate() > 100 || c->getTradeItemCount() > 100 || c->getDurability() < 0 ||
            c->getDurability() > c->getMaxDurability()) {
            return "I5 " + name + ": a value out of its range";
        }
    }
    for (const War::War* w : *world->getWarDatabase()->getContainer()) {
        const std::string name = "war " + std::to_string(w->getWarID());
        // Only wars still being fought may be in the database, so one that has ended but was not
        // removed is a breach too.
        if (w->getWarStatus() != War::WAR_STATUS_FIGHTING ||
            castles->getCastleByID(w->getCastleID()) == nullptr) {
            return "I4 " + name + ": not in progress or without its castle";
        }
        for (const std::vector<int32_t>* side : {w->getAttacker(), w->getDefender()}) {
            for (int32_t id : *side) {
                if (world->getHumanDatabase()->getHumanByID(id) == nullptr) {
                    return "I4 " + name + ": officer " + std::to_string(id) + " does not exist";
                }
            }
        }
        // A missing attacker is excused while the last month-end snapshot holds it. If nation 4
        // falls during a month's end, its war passes until the next month's end takes a new
        // snapshot without 4; after that it is reported.
        if (nations->getNationByID(w->getAttackerNationID()) == nullptr &&
            mNationsAtMonthEnd.count(w->getAttackerNationID()) == 0) {
            return "I4 " + name + ": attacker nation " + std::to_string(w->getAttackerNationID()) +
                   " does not exist";
        }
    }
    Diplomacy::DiplomacyDatabase* relations = world->getDiplomacyDatabase();
    for (int i = 0; i < relations->getCount(); ++i) {
        const Diplomacy::Diplomacy* r = relations->getAliance(static_cast<unsigned>(i));
        // An index may give no relation, which is skipped; for the others, -1 and 36 are the
        // outermost limits allowed.
        if (r != nullptr && (r->getLimit() < -1 || r->getLimit() > 36)) {
            return "I5 relation " + std::to_string(r->getDiplomacyID()) + ": alliance limit " +
                   std::to_string(r->getLimit());
        }
    }
    const int month = attrs->getMonth();
    const int index = attrs->getTurnIndex();
    // A year has four months here. The year may not fall behind the one the summary holds, and the
    // turn index may equal the number of officers: with 50 officers, 50 passes and 51 does not.
    if (month < 1 || month > 4 || attrs->getYear() < mSummary.year() || index < 0 ||
        index > world->getHumanDatabase()->getCount()) {
        return "I6 calendar " + std::to_string(attrs->getYear()) + "/" + std::to_string(month) +
               ", turn index " + std::to_string(index);
    }
    return "";
}

// Writes one line for a month, such as "200/2 castles 0:3 1:5 wars 1 deaths 2": three castles
// without an owner and five of nation 1. The player's life, money and post follow only while the
// player's officer exists.
void Session::traceMonth() {
    if (!mTrace) {
        return;
    }
    DatabasePipe* world = pipe();
    // An ordered map, so the nations come out by rising number and traces of two runs can be
    // compared line by line. Nations without a castle do not appear.
    std::map<int, int> owned;
    for (const Castle::Castle* castle : *world->getCastleDatabase()->getContainer()) {
        ++owned[castle->getNationID()];
    }
    const Human::Human* player = attributes()->getSelfHuman();
    mTrace << mSummary.year() << "/" << mSummary.month() << " castles";
    for (const auto& [nation, count] : owned) {
        mTrace << " " << nation << ":" << count;
    }
    mTrace << " wars " << world->getWarDatabase()->getCount() << " deaths " << mSummary.takeMonthDeaths();
    if (player != nullptr) {
        mTrace << " life " << player->getLife() << " money " << player->getMoney() << " post "
               << player->getPost();
    }
    mTrace << "\n";
}

// Each pass runs one frame, observes, reports, tests for an end and only then acts, so the rule
// never acts on a game already found broken, finished or stuck. Returns 0 for a normal end,
// otherwise the code of the failure.
int Session::play() {
    stage::Runtime& runtime = stage::Runtime::instance();
    while (true) {
        runtime.frame();
        ++mMonthFrames;
        // The frame may have taken the screen away, so this test must come before anything uses
        // it.
        if (mScreen.get() == nullptr) {
            std::cerr << "qel-tool: the main screen was left\n";
            return 1;
        }
        const AutoplaySummary::Change change = mSummary.observe(mScreen.get());
        // What follows reads the world through the pipe, so without one the pass ends here.
        if (mScreen->getPipe() == nullptr) {
            continue;
        }
        // The rule hears of the new turn before act() is called in this same pass.
        if (change.newTurn) {
            mRule.newTurn();
        }
        // Comes before the test that ends the run, so the last year gets its report as well.
        if (change.yearEnded && mOptions.onYearEnd) {
            mOptions.onYearEnd({change.endedYear, pipe(), mSummary.castlesTaken(),
                                attributes()->getCount(PlayerAttribute::RPG_BATTLE_WIN_COUNT),
                                mSummary.fightsLost()});
        }
        if (change.monthMoved) {
            traceMonth();
            // Starting again at 0 makes the frame limit hold for each month, not for the whole
            // game.
            mMonthFrames = 0;
        }
        Turn::TurnManager* manager = mScreen->getTurnManager();
        // Until there is a turn manager the phase counts as StartEvent, the same value mPhase
        // begins with, so no change is seen.
        const Turn::TurnPhase phase = manager != nullptr ? manager->getTurnPhase() : Turn::StartEvent;
        if (phase != mPhase) {
            // The snapshot is taken only on entering the month's end. Taken on every frame, it
            // would lose a nation as soon as it fell, and check() would report that nation's war.
            if (phase == Turn::MonthEnd) {
                mNationsAtMonthEnd.clear();
                for (const Nation::Nation* n : *pipe()->getNationDatabase()->getContainer()) {
                    mNationsAtMonthEnd.insert(n->getNationID());
                }
            }
            mPhase = phase;
        }
        // Reported before the test for a normal end, so a game that breaks a rule and finishes in
        // the same pass still fails.
        if (!mBroken.empty()) {
            std::cerr << "qel-tool: invariant " << mBroken << " (" << mSummary.year() << "/"
                      << mSummary.month() << ")\n";
            return Autoplay::EXIT_INVARIANT;
        }
        // The manager may not exist in the first passes, so the listener is set on the first pass
        // that finds one.
        if (manager != nullptr && mOptions.check && !mListening) {
            mListening = true;
            manager->setPrepareListener([this] {
                // Once something is broken the check stops, so the message names the first breach
                // and not one that follows from it.
                if (mBroken.empty()) {
                    mBroken = check();
                }
            });
        }
        // Two normal ends: the game wants to leave for another scene, or the wanted number of
        // years has ended.
        if (mScreen->getNextScene() != Scene::NEXT_SCENE_NONE || mSummary.yearEnds() >= mOptions.years) {
            return 0;
        }
        if (mMonthFrames > Autoplay::MAX_FRAMES_PER_MONTH) {
            std::cerr << "qel-tool: stuck: more than " << Autoplay::MAX_FRAMES_PER_MONTH << " frames in "
                      << mSummary.year() << "/" << mSummary.month() << ", phase " << static_cast<int>(phase)
                      << ", showing " << onShow() << "\n";
            return Autoplay::EXIT_STUCK;
        }
        act();
    }
}

// Runs the game, then deals with its files. The JSON goes to stdout as the last step, so a run
// that fails on the way writes only its error to stderr and no summary.
int Session::run() {
    if (const int failed = start()) {
        return failed;
    }
    const int played = play();
    if (played != 0) {
        return played;
    }
    // Every play history of this run (the writable folder starts empty).
    std::vector<std::string> histories;
    // Tries the numbers 1 to 16 and does not stop at a gap, so histories under 1 and 3 are both
    // found. The lowest number comes first and is the one copied out below.
    for (int n = 1; n <= 16; ++n) {
        const std::string path = History::History::getSaveFullFileName(n);
        if (std::filesystem::exists(path)) {
            histories.push_back(path);
        }
    }
    // One game may leave one play history at most. None at all passes here and is an error only
    // when a history file was asked for.
    if (mOptions.check && histories.size() > 1) {
        std::cerr << "qel-tool: invariant I7: " << histories.size() << " play histories\n";
        return Autoplay::EXIT_INVARIANT;
    }
    // The copy is the autosave as the game last wrote it; nothing is saved anew at this point.
    if (!mOptions.out.empty() && !copyFile(Stream::SaveData::getAutoSaveFullFilename(), mOptions.out)) {
        std::cerr << "qel-tool: cannot write " << mOptions.out << "\n";
        return 1;
    }
    if (!mOptions.history.empty()) {
        if (histories.empty() || !copyFile(histories.front(), mOptions.history)) {
            std::cerr << "qel-tool: no play history to write to " << mOptions.history << "\n";
            return 1;
        }
    }
    std::cout << mSummary.json({mOptions.seed, mOptions.nation, mOptions.choice, mOptions.ageless},
                               mScreen.get());
    return 0;
}

} // namespace

int Autoplay::run(const Options& options) {
    int code = 0;
    {
        // The block ends the session, with its watch on the screen and its trace file, before the
        // scenes are torn down below.
        Session session(options);
        code = session.run();
    }
    // The scenes go before the process ends, the next screen that the game over made among them.
    stage::Runtime::instance().reset();
    stage::TouchRouter::instance().reset();
    return code;
}

} // namespace QelTool
