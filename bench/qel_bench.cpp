// Benchmarks of the data paths, each measured beside its floor (the least any implementation must do: read
// the same bytes and parse the same JSON, or write the same bytes with one buffered write) and printed with
// its target. Times on a shared machine vary; the ratio to the floor is the figure that counts.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <valgrind/callgrind.h>

#include "command/Aliance.h"
#include "command/AppointmentAndDismissal.h"
#include "command/AttackAdvise.h"
#include "command/AttackOrder.h"
#include "command/ChangeMaster.h"
#include "command/Diplomacy.h"
#include "command/Move.h"
#include "gameevent/GameEvent.h"
#include "gameevent/GameEventDatabase.h"
#include "gameevent/GameEventReader.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/castlepathway/CastlePathwayDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "model/scenario/Scenario.h"
#include "model/war/WarDatabase.h"
#include "shell/MainScene.h"
#include "stage/scene/Node.h"
#include "stage/scene/ReleasePool.h"
#include "stage/system/Files.h"
#include "stage/system/Log.h"
#include "stream/SaveDataLoader.h"
#include "stream/SaveDataWriter.h"
#include "turn/ComTurn.h"
#include "turn/TurnManager.h"
#include "ui/CustomScene.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

// POSIX leaves this declaration to the program. launchMeasured hands the array on unchanged;
// runChild copies its entries behind the extra ones.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace Holvaren::Qel;

// The loads take these names relative to the data root that setUpWorld sets; the floors open the
// same files through sourcePath.
constexpr const char* kScenario = "res/Data/scenario1.qel";
constexpr const char* kSkill = "res/Data/Skill.json";
// Only the new game's floor reads this file; the continue floor leaves it out.
constexpr const char* kValues = "res/Objects/Values.layout.json";

// ---- The game the benchmarks work on: a new game serving nation 1, as the screens start one. ----

struct World {
    // A fresh temporary folder for every file the bench writes under its own name; main removes it
    // with all its contents at the end.
    std::string home;
    // Written once by setUpWorld, rewritten by writeSave from the same world and read by
    // continueGame, so "continue" has a file to load whatever order the benchmarks run in.
    std::string savePath;
    CustomScene* scene = nullptr;
    // The main screen built on its shipped layout over the same world, for the map's redraw.
    CustomScene* mapScene = nullptr;
    // Not retained on its own: main releases the scene built around it, and the screen is used
    // only before that.
    Scene::MainScene* mapScreen = nullptr;
    // Shared by both screens and by most benchmarks, so a benchmark that puts another pipe in its
    // place must put this one back before it returns to the loop.
    DatabasePipe* pipe = nullptr;
    // Borrowed from the first screen and neither retained nor released here. officerRules
    // overwrites its player ID, year and month, and restores them in every iteration.
    PlayerAttribute* attribute = nullptr;
    // The size of the save in bytes, so that the write floor writes exactly as many.
    size_t saveBytes = 0;
};
// Global because a benchmark function is handed little more than its State. setUpWorld must have
// succeeded before anything reads it.
World gWorld;
// The automatic save of a year of autoplay from new-game --seed 7 --nation 1.
std::string gYearSave;

// Needs a pipe whose scenario is already loaded: the ruler, the highest ID and the begin date are
// all read from it. It also points the attribute at the new player and sets the date to the
// scenario's start, so a caller that shares the attribute must save those values first.
void addPlayer(DatabasePipe* pipe, PlayerAttribute* attribute) {
    Human::HumanDatabase* humans = pipe->getHumanDatabase();
    const Nation::Nation* nation = pipe->getNationDatabase()->getNationByID(1);
    // With no nation 1 or no ruler found, the player is still added, with 0 for the missing master
    // or castle.
    const Human::Human* ruler = nation != nullptr ? humans->getHumanByID(nation->getHeadID()) : nullptr;
    auto player = std::make_unique<Human::Human>();
    player->setFirstName("Player");
    // One above the highest ID in use, read before the player joins the database, so it cannot
    // clash with an officer of the scenario.
    player->setHumanID(humans->getMaxID() + 1);
    player->setPower(16);
    player->setIntellect(16);
    player->setDiplomacy(16);
    player->setEconomy(16);
    player->setLuck(16);
    player->setLife(500);
    player->setMilitaryPower(500);
    player->setMoney(100);
    player->setGoodAndEvil(50);
    player->setState(Human::STATE_HEALTHY);
    player->setPost(Human::NORMAL);
    player->setMasterID(nation != nullptr ? nation->getNationID() : 0);
    player->setCastleID(ruler != nullptr ? ruler->getCastleID() : 0);
    const int beginYear = pipe->getScenario()->getBeginYear();
    // The player starts at 16 with 50 years ahead: a begin year of 200 gives a birth in 184 and a
    // death in 250.
    player->setBorn(static_cast<int16_t>(beginYear - 16));
    player->setDeath(static_cast<int16_t>(beginYear + 50));
    // Read now because release() below empties the pointer, and going through it afterwards would
    // dereference null.
    const int id = player->getHumanID();
    // Ownership leaves this function here; the object is handed over as a raw pointer.
    humans->add(player.release());
    attribute->setSelfHumanID(id);
    attribute->setYear(beginYear);
    attribute->setMonth(pipe->getScenario()->getBeginMonth());
}

// Builds everything in gWorld, in an order that matters: the data root and writable path come
// before the load, the running scene before the pipe, the player before the save, and the save
// before its size is taken. False means the bench cannot go on.
bool setUpWorld() {
    stage::Log::instance().setEcho(false);
    stage::Files& files = stage::Files::instance();
    files.setDataRoot(QEL_SOURCE_DIR);
    std::string home = (fs::temp_directory_path() / "qel-bench-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer;
    // afterwards home holds the real folder name.
    if (mkdtemp(home.data()) == nullptr) {
        return false;
    }
    gWorld.home = home;
    files.setWritablePath(home);
    gWorld.savePath = home + "/auto_savedata.qls";

    // A fixed seed gives the drand48 family the same sequence in every run, so runs can be
    // compared.
    srand48(7);
    // This screen stands on an empty root, without a layout. It carries the world for the data
    // benchmarks; the one drawn on the shipped layout is made further down.
    stage::Node* root = stage::Node::create();
    Scene::MainScene* screen = Scene::MainScene::create(root);
    gWorld.scene = CustomScene::createWith(screen, root);
    // The retain keeps the scene alive when the release pool is drained, which the benchmarks do
    // after nearly every iteration. main gives the matching release.
    gWorld.scene->retain();
    Holvaren::Util::Utility::setRunningScene(gWorld.scene);
    gWorld.pipe = DatabasePipe::create();
    gWorld.pipe->retain();
    if (!gWorld.pipe->load(kScenario)) {
        std::fprintf(stderr, "qel_bench: cannot load %s\n", kScenario);
        return false;
    }
    screen->setDatabasePipe(gWorld.pipe);
    gWorld.attribute = screen->getPlayerAttr();
    if (gWorld.attribute == nullptr) {
        std::fprintf(stderr, "qel_bench: the main screen made no player attributes\n");
        return false;
    }
    addPlayer(gWorld.pipe, gWorld.attribute);
    Stream::SaveDataWriter writer;
    // Nothing here depends on the file surviving a crash, so the set-up does not wait for the
    // disk.
    writer.setSync(false);
    if (!writer.write(gWorld.savePath, gWorld.attribute, gWorld.pipe)) {
        std::fprintf(stderr, "qel_bench: cannot write the save\n");
        return false;
    }
    gWorld.saveBytes = fs::file_size(gWorld.savePath);

    stage::Node* layout = Holvaren::Util::WidgetUtility::loadUI("res/Scene/MainScene.csb");
    gWorld.mapScreen = Scene::MainScene::create(layout);
    gWorld.mapScene = CustomScene::createWith(gWorld.mapScreen, layout);
    if (gWorld.mapScene == nullptr) {
        std::fprintf(stderr, "qel_bench: cannot build the main screen\n");
        return false;
    }
    gWorld.mapScene->retain();
    // The second screen gets the same pipe and player as the first, and its entry is completed
    // before updateMap is measured on it.
    gWorld.mapScreen->setDatabasePipe(gWorld.pipe);
    gWorld.mapScreen->setPlayerHumanID(gWorld.attribute->getSelfHumanID());
    gWorld.mapScreen->onEntryFinished();
    // Lets go of what set-up left in the pool, so that it does not burden the first benchmark that
    // drains.
    stage::ReleasePool::instance().drain();

    return true;
}

// ---- Floors ----

std::vector<char> readWhole(const std::string& path) {
    // The result is empty when the file cannot be opened or is read short, just as for an empty
    // file; a caller cannot tell these apart. No terminating zero is added.
    std::vector<char> bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        // The size comes from the position at the end of the file, so the buffer is allocated once
        // and filled by a single read.
        std::fseek(file, 0, SEEK_END);
        bytes.resize(static_cast<size_t>(std::ftell(file)));
        std::fseek(file, 0, SEEK_SET);
        if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
            bytes.clear();
        }
        std::fclose(file);
    }
    return bytes;
}

std::string sourcePath(const std::string& relative) {
    return std::string(QEL_SOURCE_DIR) + "/" + relative;
}

// Reads the binary file and every JSON file a load reads, and parses the JSON into documents. The readers
// themselves parse iteratively (no recursion, whatever the nesting of a damaged file), which costs more than
// the default recursive parse: both floors are measured.
template <unsigned Flags>
void readAndParse(benchmark::State& state, const std::string& binary, const std::vector<std::string>& json) {
    for (auto _ : state) {
        // The binary file is only read, never interpreted, since its format is the loaders' own
        // work and no part of the floor.
        std::vector<char> bytes = readWhole(binary);
        benchmark::DoNotOptimize(bytes.data());
        for (const std::string& path : json) {
            std::vector<char> text = readWhole(path);
            // A new document for each file puts its allocation and its freeing into the floor's
            // time. It is declared after the text and so destroyed before it.
            rapidjson::Document document;
            // The length is passed because readWhole gives no terminating zero.
            document.Parse<Flags>(text.data(), text.size());
            benchmark::DoNotOptimize(document.IsObject());
        }
    }
}

// Shared by the floors of the new game and of continuing, which both build the list before their
// timed loop, so joining paths is not measured.
std::vector<std::string> eventAndSkillFiles() {
    std::vector<std::string> files;
    for (const char* event : GameEvent::GameEventReader::kFiles) {
        files.push_back(sourcePath(event));
    }
    files.push_back(sourcePath(kSkill));
    return files;
}

void writeBytes(benchmark::State& state, bool sync) {
    // The contents do not matter, only the count. The buffer and the path are made once, outside
    // the loop, which leaves opening, writing and closing as the measured work.
    const std::vector<char> bytes(gWorld.saveBytes, 'q');
    const std::string path = gWorld.home + "/floor.bin";
    for (auto _ : state) {
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        // fsync covers only what the kernel already has, so the bytes must leave the stdio buffer
        // first; without this a synced floor could sync an empty file.
        std::fflush(file);
        if (sync) {
            ::fsync(::fileno(file));
        }
        std::fclose(file);
    }
}

// ---- The measured paths ----

void newGame(benchmark::State& state) {
    for (auto _ : state) {
        DatabasePipe* pipe = DatabasePipe::create();
        const bool loaded = pipe->load(kScenario);
        benchmark::DoNotOptimize(loaded);
        // Only creating and loading are timed. Destroying the pipe happens in the drain, which is
        // paused, yet must take place in each iteration or the loaded databases would pile up.
        state.PauseTiming();
        stage::ReleasePool::instance().drain();
        state.ResumeTiming();
    }
}

template <unsigned Flags>
void newGameFloor(benchmark::State& state) {
    std::vector<std::string> json = eventAndSkillFiles();
    // A new game reads the value sheet besides the event and skill files, so its floor has one
    // JSON file more than the floor of continuing.
    json.push_back(sourcePath(kValues));
    readAndParse<Flags>(state, sourcePath(kScenario), json);
}

void writeSave(benchmark::State& state, bool sync) {
    Stream::SaveDataWriter writer;
    writer.setSync(sync);
    for (auto _ : state) {
        if (!writer.write(gWorld.savePath, gWorld.attribute, gWorld.pipe)) {
            // The library requires the loop to be left after SkipWithError; the run is then marked
            // as failed and Recorder ignores it, which shows as NOT MEASURED.
            state.SkipWithError("the save could not be written");
            break;
        }
    }
}

void continueGame(benchmark::State& state) {
    for (auto _ : state) {
        DatabasePipe* pipe = DatabasePipe::create();
        // The attribute is made for this pipe, and both are new in each iteration, so a load never
        // starts from data left by the one before.
        PlayerAttribute* attribute = PlayerAttribute::create(pipe);
        const bool loaded = Stream::SaveDataLoader().load(gWorld.savePath, attribute, pipe);
        benchmark::DoNotOptimize(loaded);
        state.PauseTiming();
        stage::ReleasePool::instance().drain();
        state.ResumeTiming();
    }
}

template <unsigned Flags>
void continueFloor(benchmark::State& state) {
    // The save takes the scenario's place as the binary file.
    readAndParse<Flags>(state, gWorld.savePath, eventAndSkillFiles());
}

void choiceEvent(benchmark::State& state) {
    GameEvent::GameEventDatabase* events = gWorld.pipe->getGameEventDatabase();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            events->choiceEvent(gWorld.attribute, gWorld.pipe, GameEvent::GameEventType::TURN, "ALL"));
    }
}

// The redraw of the map's marks at each month's set-up: the player's marker, 55 masterless marks, the wars.
void updateMap(benchmark::State& state) {
    // Printed beside the time, because the redraw's work depends on how many wars the world holds.
    state.counters["wars"] = static_cast<double>(gWorld.pipe->getWarDatabase()->getCount());
    for (auto _ : state) {
        gWorld.mapScreen->updateMap();
    }
}

// The IDs are gathered before the loop, so only generateCost is measured. Every ordered pair is
// asked, including a castle with itself: 40 castles make 1,600 calls per iteration.
void roadCosts(benchmark::State& state) {
    Castle::CastleDatabase* castles = gWorld.pipe->getCastleDatabase();
    CastlePathway::CastlePathwayDatabase* roads = gWorld.pipe->getCastlePathwayDatabase();
    std::vector<int32_t> ids;
    for (int i = 0; i < castles->getCount(); ++i) {
        ids.push_back(castles->getCastle(static_cast<unsigned>(i))->getCastleID());
    }
    state.counters["castles"] = static_cast<double>(ids.size());
    for (auto _ : state) {
        // 64 bits wide, so that adding thousands of costs cannot overflow. Handing the sum to
        // DoNotOptimize keeps the calls from being dropped as unused.
        int64_t sum = 0;
        for (int32_t from : ids) {
            for (int32_t to : ids) {
                sum += roads->generateCost(castles, from, to);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

// ---- The month: every computer turn and the month's end, on the world after a year of autoplay ----

struct MonthWorld {
    // loadMonthWorld retains the scene, the manager and the computer turn, and dropMonthWorld
    // releases those three; the screen, pipe and attributes are not retained by this struct.
    CustomScene* scene = nullptr;
    Scene::MainScene* screen = nullptr;
    DatabasePipe* pipe = nullptr;
    PlayerAttribute* attributes = nullptr;
    Turn::TurnManager* manager = nullptr;
    Turn::ComTurn* comTurn = nullptr;
};

// A fresh copy of the world after the year, on a running (unbuilt) main screen.
bool loadMonthWorld(MonthWorld& world) {
    stage::Node* root = stage::Node::create();
    world.screen = Scene::MainScene::create(root);
    world.scene = CustomScene::createWith(world.screen, root);
    world.scene->retain();
    world.pipe = DatabasePipe::create();
    world.attributes = PlayerAttribute::create(world.pipe);
    // The save is loaded before the pipe and attributes are given to the screen, so the screen
    // never receives a half-filled world.
    if (!Stream::SaveDataLoader().load(gYearSave, world.attributes, world.pipe)) {
        return false;
    }
    world.screen->setPlayerAttribute(world.attributes);
    world.screen->setDatabasePipe(world.pipe);
    world.screen->attach(world.attributes);
    world.screen->attach(world.pipe);
    // The manager and the computer turn get no world as an argument, so this scene is made the
    // running one before they are created and used.
    Holvaren::Util::Utility::setRunningScene(world.scene);
    world.manager = Turn::TurnManager::create();
    world.manager->retain();
    world.comTurn = Turn::ComTurn::create();
    world.comTurn->retain();
    return true;
}

// Puts the bench's own scene back as the running one before releasing the month's, so the running
// scene is never one that has been let go. The other benchmarks and the next load start from
// there.
void dropMonthWorld(MonthWorld& world) {
    Holvaren::Util::Utility::setRunningScene(gWorld.scene);
    world.comTurn->release();
    world.manager->release();
    world.scene->release();
    stage::ReleasePool::instance().drain();
    // Clears the pointers, which no longer lead to objects this struct may use.
    world = MonthWorld();
}

// What the turn manager does in one month but the player's turn: the order, every enabled computer officer's
// turn, the eight steps of the month's end, the monthly event's choice.
void playMonth(MonthWorld& world) {
    // Must come first: the turn order walked below is fetched from the manager after this call.
    world.manager->initTurnManager();
    const int player = world.attributes->getSelfHumanID();
    for (Human::Human* human : world.manager->getTurnOrder()) {
        // Asked when the officer's place in the order comes up, not beforehand, so what earlier
        // turns did to the officer counts. The player is skipped because nobody is there to give
        // commands.
        if (human->isEnableHuman() && human->getHumanID() != player) {
            world.comTurn->initTurn(human);
        }
    }
    // The month's end runs once, after the last officer's turn, on the databases those turns have
    // changed.
    world.manager->executeHumanDeath();
    world.manager->incomeAndPaymentCastle();
    world.manager->payHumanCost();
    world.manager->plusSoldier();
    world.manager->decAlianceLimit();
    world.manager->incomeTrade();
    world.manager->updateBuildLevel();
    world.manager->executeWar();
    benchmark::DoNotOptimize(world.pipe->getGameEventDatabase()->choiceEvent(
        world.attributes, world.pipe, GameEvent::GameEventType::TURN, "ALL"));
}

void month(benchmark::State& state) {
    for (auto _ : state) {
        // A month changes its world, so each iteration needs a fresh copy. Loading and dropping it
        // are paused, which makes this benchmark take far longer on the clock than its figure
        // suggests.
        state.PauseTiming();
        MonthWorld world;
        if (!loadMonthWorld(world)) {
            state.SkipWithError("the year's save cannot be loaded");
            break;
        }
        // Seeded after the load, so numbers drawn while loading cannot shift the month: every
        // iteration plays from the same world with the same sequence.
        srand48(7);
        state.ResumeTiming();
        playMonth(world);
        state.PauseTiming();
        dropMonthWorld(world);
        state.ResumeTiming();
    }
}

// The computer rules of the military, move, personnel and diplomatic commands that the post scripts run, for
// every computer officer of a new game, each called as the computer turn calls it.
void runOfficerRules(DatabasePipe* pipe, int playerID) {
    Human::HumanDatabase* humans = pipe->getHumanDatabase();
    // The officers are copied into a list first, so that the walk does not index the database
    // while commands act on it.
    std::vector<Human::Human*> officers;
    for (int i = 0; i < humans->getCount(); ++i) {
        officers.push_back(humans->getHuman(i));
    }
    for (Human::Human* human : officers) {
        if (human->getHumanID() == playerID || !human->isEnableHuman()) {
            continue;
        }
        // The officer is set before getError is asked, since the check is made for a command that
        // already has its officer. A null command or any error other than NONE means that rule is
        // passed over and the next is tried.
        auto run = [human](Command::Command* command) {
            if (command == nullptr) {
                return;
            }
            command->setHuman(human);
            if (command->getError() == Command::COMMAND_ERROR_NONE) {
                command->executeAI();
            }
        };
        // Read once, before any command runs: an appointment carried out just below does not
        // change which branch of the switch this officer takes.
        const Human::HumanPost post = human->getPost();
        // A comparison by rank, which relies on the order of the HumanPost values; inserting or
        // moving a post there changes who may appoint.
        if (post >= Human::GUARDIAN) {
            run(Command::AppointmentAndDismissal::create(Command::AppointmentAndDismissalType::APPOINTMENT));
        }
        // Each post adds its own rules between the appointment and the move. A master, for
        // example, runs the change of ministers, then the attack order, then the move; a post not
        // listed goes straight to the move.
        switch (post) {
        case Human::GOV_COMMANDER:
        case Human::MIL_COMMANDER:
            run(Command::ChangeMaster::create(Command::ChangeMasterType::CASTLE_MASTER));
            break;
        case Human::GOV_MINISTER:
            run(Command::ChangeMaster::create(Command::ChangeMasterType::COMMANDER));
            break;
        case Human::MIL_MINISTER:
            run(Command::ChangeMaster::create(Command::ChangeMasterType::COMMANDER));
            run(Command::AttackAdvise::create());
            break;
        case Human::DIPLO_MINISTER:
            run(Command::ChangeMaster::create(Command::ChangeMasterType::COMMANDER));
            run(Command::Diplomacy::create());
            break;
        case Human::MASTER:
            run(Command::ChangeMaster::create(Command::ChangeMasterType::MINISTER));
            run(Command::AttackOrder::create());
            break;
        default:
            break;
        }
        // Every officer who was not skipped ends with this, whatever the post.
        run(Command::Move::create());
    }
}

void officerRules(benchmark::State& state) {
    // The scene of gWorld, made the running one by setUpWorld and again by each dropMonthWorld.
    // The rules are run with this screen's pipe exchanged for a new game's.
    Scene::MainScene* screen = Holvaren::Util::Utility::runningMainScene();
    // addPlayer writes these three into the shared attribute, so they are kept here and put back
    // after each iteration; the other benchmarks, which may run in between, then find the same
    // player and date.
    const int playerID = gWorld.attribute->getSelfHumanID();
    const int year = gWorld.attribute->getYear();
    const int monthOfYear = gWorld.attribute->getMonth();
    for (auto _ : state) {
        state.PauseTiming();
        DatabasePipe* pipe = DatabasePipe::create();
        // Held by this function until the matching release, on the failure path too.
        pipe->retain();
        if (screen == nullptr || !pipe->load(kScenario)) {
            pipe->release();
            state.SkipWithError("the new game cannot be made");
            break;
        }
        // The screen must show the new pipe before the rules run, because they act on the running
        // game and receive only the officer.
        screen->setDatabasePipe(pipe);
        addPlayer(pipe, gWorld.attribute);
        srand48(7);
        state.ResumeTiming();
        runOfficerRules(pipe, gWorld.attribute->getSelfHumanID());
        state.PauseTiming();
        // The shared pipe goes back to the screen before the temporary one is released, so the
        // screen is not left with a pipe that is gone.
        screen->setDatabasePipe(gWorld.pipe);
        gWorld.attribute->setSelfHumanID(playerID);
        gWorld.attribute->setYear(year);
        gWorld.attribute->setMonth(monthOfYear);
        pipe->release();
        stage::ReleasePool::instance().drain();
        state.ResumeTiming();
    }
}

// The month once, between callgrind's client requests (the bench run under callgrind with --month-once).
int monthOnce() {
    // The return value becomes the exit status of the process, and anything but 0 makes
    // monthInstructions give -1.
    MonthWorld world;
    if (!loadMonthWorld(world)) {
        return 1;
    }
    srand48(7);
    // The parent starts callgrind with instrumentation and collection both off, so both are
    // switched on here and off again after the month; set-up, loading and seeding stay out of the
    // count. Outside valgrind these requests do nothing.
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_TOGGLE_COLLECT;
    playMonth(world);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_STOP_INSTRUMENTATION;
    dropMonthWorld(world);
    return 0;
}

// Runs a program and waits for it; its wall time in seconds and peak resident memory in megabytes.
struct ChildRun {
    // True only when the program exited with status 0. The two figures are filled whenever a
    // report was read, so they can hold values while this is false; -1 means there was none.
    bool ok = false;
    double seconds = -1;
    double megabytes = -1;
};

// Spawns the program with the environment and the standard output given (standard error goes nowhere),
// waits for it and gives its exit status and peak resident kilobytes; false if it could not be run.
bool spawnAndWait(char** argv, char** envp, const char* stdoutPath, int* status, long* peakKilobytes) {
    // A null stdoutPath leaves the standard output as inherited. The status is the raw wait
    // status, to be read with WIFEXITED and WEXITSTATUS, and neither output may be used when the
    // result is false.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutPath != nullptr) {
        posix_spawn_file_actions_addopen(&actions, 1, stdoutPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // posix_spawn makes no search through PATH, so the program's first word must be a path that
    // can be opened as it stands.
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    rusage usage{};
    // wait4 rather than waitpid, because it also gives the resource usage of this one child, and
    // it reaps the child at the same time.
    if (spawned != 0 || wait4(child, status, 0, &usage) != child) {
        return false;
    }
    *peakKilobytes = usage.ru_maxrss; // kilobytes on Linux
    return true;
}

// The launcher (`qel_bench --peak-of REPORT PROGRAM ARGS...`): runs the program and writes its exit status,
// wall time in seconds and peak resident kilobytes to REPORT. A child takes over the peak of the process that
// spawned it (the kernel keeps the larger of the two at exec), so the bench, grown by its worlds, spawns this
// small process, which spawns the program.
int launchMeasured(int argc, char** argv) {
    // Gives 2 for missing words, 1 when the program could not be run or the report not written,
    // and 0 once a measurement stands in the report, even if the program itself failed: its status
    // travels in the report.
    if (argc < 4) {
        return 2;
    }
    int status = 0;
    long peak = -1;
    const auto started = std::chrono::steady_clock::now();
    // argv + 3 is the program with its own arguments, already ended by argv's closing null. No
    // output path is given, so the program writes to whatever runChild opened for the launcher.
    if (!spawnAndWait(argv + 3, environ, nullptr, &status, &peak)) {
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    FILE* report = std::fopen(argv[2], "w");
    if (report == nullptr) {
        return 1;
    }
    // One line such as "0 0.812345678 9216": exit status, seconds, kilobytes. A program ended by a
    // signal has no exit status and is written as -1.
    std::fprintf(report, "%d %.9f %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1, seconds, peak);
    // Buffered text may reach the file only at the close, so a failed write can first show here.
    return std::fclose(report) == 0 ? 0 : 1;
}

ChildRun runChild(std::vector<std::string> words, const std::vector<std::string>& extraEnvironment,
                  const std::string& stdoutPath = "/dev/null") {
    std::error_code noLink;
    // One name for all children, so they must run one after another. An older report is not
    // mistaken for a new one: the file is read only after the launcher exits with 0, which it does
    // after writing it anew.
    const std::string report = gWorld.home + "/peak.txt";
    // The bench starts itself as the launcher, through the path of its own executable. The words
    // become: bench, --peak-of, report, program, arguments.
    words.insert(words.begin(), {fs::read_symlink("/proc/self/exe", noLink).string(), "--peak-of", report});
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // The extra entries come first because getenv commonly returns the first match: a TMPDIR given
    // here then wins over an inherited one.
    std::vector<std::string> environment(extraEnvironment);
    for (char** at = environ; *at != nullptr; ++at) {
        environment.emplace_back(*at);
    }
    std::vector<char*> envp;
    // Pointers are taken only once the list is complete, since adding entries could move the
    // strings they point into.
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    ChildRun run;
    int status = 0;
    long launcherPeak = 0;
    // This status is the launcher's, not the program's, and launcherPeak is dropped for the same
    // reason: it measures the small process in between.
    if (!spawnAndWait(argv.data(), envp.data(), stdoutPath.c_str(), &status, &launcherPeak) ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return run;
    }
    int exitCode = -1;
    double seconds = -1;
    long peak = -1;
    FILE* in = std::fopen(report.c_str(), "r");
    // All three fields must be read; a file that is missing or cut short leaves the run as not
    // measured.
    const bool read = in != nullptr && std::fscanf(in, "%d %lf %ld", &exitCode, &seconds, &peak) == 3;
    if (in != nullptr) {
        std::fclose(in);
    }
    if (!read) {
        return run;
    }
    run.seconds = seconds;
    // 9216 kilobytes become 9.0 megabytes.
    run.megabytes = static_cast<double>(peak) / 1024.0;
    run.ok = exitCode == 0;
    return run;
}

// Peak resident memory of `qel-tool new-game`, in megabytes (-1 when it could not be run).
double newGamePeakMegabytes() {
    const ChildRun run = runChild({QEL_TOOL_PATH, "new-game", "--seed", "7", "--nation", "1", "--out",
                                   gWorld.home + "/tool.qls", "--res", sourcePath("res")},
                                  {});
    return run.ok ? run.megabytes : -1;
}

// The world a year of autoplay leaves: the automatic save of new-game --seed 7 --nation 1 after a year.
bool makeYearSave() {
    // Needs gWorld.home, so it must follow setUpWorld. It must also succeed before any month is
    // played, since loadMonthWorld reads this file.
    gYearSave = gWorld.home + "/year.qls";
    const std::string tmp = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
    if (!runChild({QEL_TOOL_PATH, "autoplay", "--seed", "7", "--nation", "1", "--years", "1", "--out",
                   gYearSave, "--res", sourcePath("res")},
                  {"TMPDIR=" + tmp})
             .ok) {
        std::fprintf(stderr, "qel_bench: a year of autoplay could not be played\n");
        return false;
    }
    return true;
}

// Instructions of one month, from a run of this bench under callgrind (-1 without valgrind).
double monthInstructions(const char* self) {
    const std::string out = gWorld.home + "/callgrind.out";
    // The chain is bench, launcher, valgrind, then the bench again with --month-once. That last
    // process sets up a world and plays a year of its own before its one counted month.
    const ChildRun run =
        runChild({"/usr/bin/valgrind", "--tool=callgrind", "--instr-atstart=no", "--collect-atstart=no",
                  "--callgrind-out-file=" + out, self, "--month-once"},
                 {});
    if (!run.ok) {
        return -1;
    }
    FILE* file = std::fopen(out.c_str(), "r");
    if (file == nullptr) {
        return -1;
    }
    char line[512];
    double total = -1;
    while (std::fgets(line, sizeof line, file) != nullptr) {
        // The total stands behind "summary:" or "totals:", whose lengths of 8 and 7 give the place
        // where the number starts. With "totals: 912345", strtod skips the blank and gives 912345.
        // If both lines occur the later one counts; with neither the result stays -1.
        if (std::strncmp(line, "summary:", 8) == 0 || std::strncmp(line, "totals:", 7) == 0) {
            total = std::strtod(line + (line[0] == 's' ? 8 : 7), nullptr);
        }
    }
    std::fclose(file);
    return total;
}

// One automatic save as the game writes it (synced), into the folder; the mean of a few, in seconds.
double saveSecondsIn(const std::string& folder) {
    // Twenty saves to the same path, so all but the first replace an existing file. If they take
    // 10 ms together, the result is 0.5 ms; one failed save gives -1.
    constexpr int kSaves = 20;
    const std::string path = folder + "/qel-bench-save.qls";
    Stream::SaveDataWriter writer;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < kSaves; ++i) {
        if (!writer.write(path, gWorld.attribute, gWorld.pipe)) {
            return -1;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::error_code ignored;
    // The error code form does not throw, so a file that cannot be removed does not lose the
    // measurement.
    fs::remove(path, ignored);
    return seconds / kSaves;
}

// The soak's century of autoplay, its saves on a memory file system.
struct Century {
    ChildRun run;
    int saves = 0; // the player's turns and commands, each of which writes the automatic save
};

Century playCentury() {
    Century century;
    const std::string out = gWorld.home + "/century.json";
    const std::string tmp = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
    // The tool's standard output goes to the file read below, since the counts of turns and
    // commands are taken from what it prints.
    century.run = runChild({QEL_TOOL_PATH, "autoplay", "--seed", "11", "--nation", "0", "--choice", "2",
                            "--ageless", "--years", "100", "--check", "--res", sourcePath("res")},
                           {"TMPDIR=" + tmp}, out);
    std::vector<char> text = readWhole(out);
    // This form of Parse takes no length and stops at the zero, which readWhole does not add. For
    // a missing file the text is then just empty, the parse fails and the century counts as not
    // measured.
    text.push_back('\0');
    rapidjson::Document report;
    report.Parse(text.data());
    if (report.IsObject() && report.HasMember("playerTurns") && report.HasMember("playerCommands")) {
        // 1,200 turns and 300 commands, for example, make 1,500 saves.
        century.saves = report["playerTurns"].GetInt() + report["playerCommands"].GetInt();
    } else {
        century.run.ok = false;
    }
    return century;
}

// ---- Report ----

// Keeps the median time per iteration of each benchmark (over its repetitions), in seconds, besides the
// console output. The median, because other work on a shared machine only ever adds time.
class Recorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // With aggregates only, the mean, median and deviation arrive here and just the median
            // is kept. A plain iteration run is accepted too, so a benchmark that yields no
            // aggregates still has a figure.
            if (!run.error_occurred && (median || run.run_type == Run::RT_Iteration)) {
                // The key is the registered name without the repetition suffix, which is what the
                // report looks up. The time is in the run's own unit: 1,500 microseconds divided
                // by 1e6 give 0.0015 seconds.
                seconds[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
    }
    std::map<std::string, double> seconds;
};

// Loads and saves may cost at most this much more than their floor.
constexpr double kRatioTarget = 1.5;

// Repetitions of each benchmark; more for the loads, saves and their floors, whose ratio is a target.
constexpr int kRepetitions = 5;
// Odd, as the count above is, so the median is one of the measured values and not the mean of two.
constexpr int kPairedRepetitions = 11;

// One row of the report. A ratio is judged only where a row has both a floor and a target; a row
// with target 0 is shown for information, though a missing measurement still counts against it.
struct Figure {
    const char* label;
    const char* name;
    const char* floor; // nullptr: no floor
    double target;     // seconds; 0: no target
};

// A negative time means not measured and gives a dash. Below a millisecond it is shown in
// microseconds: 0.0005 gives "500.00 us", while 0.002 gives "2.000 ms".
std::string showTime(double seconds) {
    char text[32];
    if (seconds < 0) {
        return "-";
    }
    if (seconds < 1e-3) {
        std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
    } else {
        std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    }
    return text;
}

// Runs after the benchmarks but before gWorld is released, because it starts further children and
// writes more saves of that world. The result is the number of figures that missed.
int report(const Recorder& recorder, const char* self) {
    // The second and third columns must match the names registered in main letter for letter; a
    // name that is not found is reported as not measured.
    const Figure figures[] = {
        {"new game (scenario, 5 event files, skills, value sheet)", "new_game", "new_game/floor", 2e-3},
        {"  the same beside the floor with an iterative parse", "new_game", "new_game/floor_iterative", 0},
        {"autosave of a new game, no fsync", "autosave", "autosave/floor", 0.5e-3},
        {"autosave of a new game, fsync'd", "autosave_fsync", "autosave_fsync/floor", 0},
        {"continue (load the autosave)", "continue", "continue/floor", 1.5e-3},
        {"  the same beside the floor with an iterative parse", "continue", "continue/floor_iterative", 0},
        {"monthly event choice (TURN, \"ALL\")", "choice_event", nullptr, 20e-6},
        {"road costs, every pair of castles", "road_costs", nullptr, 2e-3},
        {"map redraw (marker, masterless marks, battle marks)", "update_map", nullptr, 100e-6},
        {"a month: every computer turn, the month's end, the event choice", "month", nullptr, 1e-3},
        {"attack, move, personnel and diplomacy rules of a month's officers", "officer_rules", nullptr,
         0.5e-3},
    };
    // A null or unknown name gives -1, which the rows below show as a dash.
    auto find = [&](const char* name) {
        const auto found = name != nullptr ? recorder.seconds.find(name) : recorder.seconds.end();
        return found != recorder.seconds.end() ? found->second : -1.0;
    };
    int missed = 0;
    std::printf("\n%-58s %12s %12s %12s %7s %8s  %s\n", "figure", "measured", "target", "floor", "ratio",
                "target", "verdict");
    for (const Figure& figure : figures) {
        const double measured = find(figure.name);
        const double floor = find(figure.floor);
        // Without both times the ratio is -1, which can never exceed the ratio target.
        const double ratio = measured > 0 && floor > 0 ? measured / floor : -1;
        std::vector<std::string> faults;
        if (measured < 0) {
            faults.push_back("NOT MEASURED");
        } else if (figure.target > 0 && measured > figure.target) {
            faults.push_back("MISSED target");
        }
        const bool ratioTarget = figure.target > 0 && figure.floor != nullptr;
        if (ratioTarget && ratio > kRatioTarget) {
            faults.push_back("ratio above its target");
        }
        // With 2.5 ms measured against a target of 2 ms and a floor of 1 ms, both tests fail: the
        // verdict reads "MISSED target, ratio above its target", yet the row adds only one to the
        // misses.
        std::string verdict = faults.empty() ? (figure.target > 0 ? "ok" : "") : faults[0];
        for (size_t i = 1; i < faults.size(); ++i) {
            verdict += ", " + faults[i];
        }
        missed += faults.empty() ? 0 : 1;
        char ratioText[16] = "-";
        if (ratio > 0) {
            std::snprintf(ratioText, sizeof ratioText, "%.2f", ratio);
        }
        char ratioTargetText[16] = "-";
        if (ratioTarget) {
            std::snprintf(ratioTargetText, sizeof ratioTargetText, "<= %.2f", kRatioTarget);
        }
        std::printf("%-58s %12s %12s %12s %7s %8s  %s\n", figure.label, showTime(measured).c_str(),
                    figure.target > 0 ? ("<= " + showTime(figure.target)).c_str() : "-",
                    showTime(floor).c_str(), ratioText, ratioTargetText, verdict.c_str());
    }
    const double megabytes = newGamePeakMegabytes();
    // The lower bound rules out the -1 of a run that failed, which would otherwise pass as little
    // memory.
    const bool memoryOk = megabytes > 0 && megabytes <= 16.0;
    std::printf("%-58s %9.1f MB %12s %12s %7s %8s  %s\n", "peak memory of qel-tool new-game (resident)",
                megabytes, "<= 16 MB", "-", "-", "-", memoryOk ? "ok" : "MISSED target");
    // For information only: a machine without valgrind gets a dash and no miss.
    const double instructions = monthInstructions(self);
    if (instructions > 0) {
        std::printf("%-58s %9.2f M  (callgrind, one month)\n", "  the same in instructions",
                    instructions / 1e6);
    } else {
        std::printf("%-58s %12s  (valgrind not available)\n", "  the same in instructions", "-");
    }
    const Century century = playCentury();
    // Measured in the same kind of place as the century's temporary folder, so that the time of
    // one save fits the saves made there.
    const double oneSave = saveSecondsIn(fs::is_directory("/dev/shm") ? "/dev/shm" : gWorld.home);
    // An estimate, not a measurement: 1,500 saves at 0.2 ms make 300 ms, shown as 50% of a century
    // that took 0.6 s.
    const double saveSeconds = oneSave > 0 ? century.saves * oneSave : -1;
    const bool centuryOk = century.run.ok && century.run.seconds <= 1.0;
    std::printf("%-58s %12s %12s %12s %7s %8s  %s\n",
                "100 years of the soak's autoplay, saves on a memory disk",
                century.run.ok ? showTime(century.run.seconds).c_str() : "-", "<= 1.000 s", "-", "-", "-",
                centuryOk ? "ok" : (century.run.ok ? "MISSED target" : "NOT MEASURED"));
    if (century.run.ok && saveSeconds > 0) {
        std::printf("%-58s %12s %12s %12s %7s %8s  (%d saves at a save's time there, %.0f%%)\n",
                    "  of which the automatic saves", showTime(saveSeconds).c_str(), "-", "-", "-", "-",
                    century.saves, 100.0 * saveSeconds / century.run.seconds);
    }
    const bool centuryMemoryOk = century.run.ok && century.run.megabytes <= 16.0;
    std::printf("%-58s %9.1f MB %12s %12s %7s %8s  %s\n", "peak memory of the century (resident)",
                century.run.megabytes, "<= 16 MB", "-", "-", "-", centuryMemoryOk ? "ok" : "MISSED target");
    std::printf("(ratio = measured / floor, measured in the same run; save of %zu bytes)\n",
                gWorld.saveBytes);
    return missed + (memoryOk ? 0 : 1) + (centuryOk ? 0 : 1) + (centuryMemoryOk ? 0 : 1);
}

} // namespace

int main(int argc, char** argv) {
    // Tested before any set-up, because the launcher has to stay small: a world built here would
    // raise the peak that the measured program takes over.
    if (argc > 1 && std::strcmp(argv[1], "--peak-of") == 0) {
        return launchMeasured(argc, argv);
    }
    const bool monthOnly = argc > 1 && std::strcmp(argv[1], "--month-once") == 0;
    if (!setUpWorld() || !makeYearSave()) {
        return 1;
    }
    if (monthOnly) {
        // Run by the parent under callgrind: only the month, between the client requests.
        const int failed = monthOnce();
        std::error_code ignored;
        // This process made a temporary folder of its own, so removing it leaves the parent's
        // alone.
        fs::remove_all(gWorld.home, ignored);
        return failed;
    }
    // The pack holds the benchmark function followed by its extra arguments, which the library
    // passes after the State: writeSave with false is called as writeSave(state, false).
    auto add = [](int repetitions, const char* name, auto&&... function) {
        benchmark::RegisterBenchmark(name, function...)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(repetitions)
            ->ReportAggregatesOnly(true);
    };
    add(kPairedRepetitions, "new_game", newGame);
    add(kPairedRepetitions, "new_game/floor", newGameFloor<rapidjson::kParseDefaultFlags>);
    add(kPairedRepetitions, "new_game/floor_iterative", newGameFloor<rapidjson::kParseIterativeFlag>);
    add(kPairedRepetitions, "autosave", writeSave, false);
    add(kPairedRepetitions, "autosave/floor", writeBytes, false);
    add(kPairedRepetitions, "autosave_fsync", writeSave, true);
    add(kPairedRepetitions, "autosave_fsync/floor", writeBytes, true);
    add(kPairedRepetitions, "continue", continueGame);
    add(kPairedRepetitions, "continue/floor", continueFloor<rapidjson::kParseDefaultFlags>);
    add(kPairedRepetitions, "continue/floor_iterative", continueFloor<rapidjson::kParseIterativeFlag>);
    add(kRepetitions, "choice_event", choiceEvent);
    add(kRepetitions, "road_costs", roadCosts);
    add(kRepetitions, "update_map", updateMap);
    add(kRepetitions, "month", month);
    add(kRepetitions, "officer_rules", officerRules);

    // A figure and its floor are compared by their medians: their repetitions run interleaved in random
    // order (unless the command line says otherwise), so a slow spell of the machine falls on both alike.
    std::vector<char*> arguments(argv, argv + argc);
    // An array rather than a literal, since argv holds pointers to writable characters. It lives
    // until main returns, as long as the list that points to it.
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    // 38 is the length of the flag's name, so any value given with it, true or false, counts as a
    // choice and is left alone.
    const bool chosen = std::any_of(arguments.begin(), arguments.end(), [](const char* argument) {
        return std::strncmp(argument, "--benchmark_enable_random_interleaving", 38) == 0;
    });
    if (!chosen) {
        // Placed right after the program's name, in front of the caller's own arguments.
        arguments.insert(arguments.begin() + 1, interleave);
    }
    // Counted before the closing null is added, which argc must not include. The data pointer is
    // taken after that last addition, since growing the list may move it.
    argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    std::error_code noLink;
    // The full path of this executable, needed because monthInstructions starts it again under
    // valgrind, where argv[0] might not lead to it.
    const std::string self = fs::read_symlink("/proc/self/exe", noLink).string();
    const int missed = report(recorder, self.c_str());

    // Cleared first, so that the running scene is not one being released. The three releases
    // answer the retains in setUpWorld, and the drain then lets go of what is left in the pool.
    Holvaren::Util::Utility::setRunningScene(nullptr);
    gWorld.mapScene->release();
    gWorld.pipe->release();
    gWorld.scene->release();
    stage::ReleasePool::instance().drain();
    std::error_code ignored;
    fs::remove_all(gWorld.home, ignored);
    // Missed targets are reported, not failed: times on a shared machine vary.
    std::printf("%d figure(s) missed their target\n", missed);
    return 0;
}
