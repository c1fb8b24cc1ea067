// Benchmarks of the data paths, each measured beside its floor (the least any implementation must do: read
// the same bytes and parse the same JSON, or write the same bytes with one buffered write) and printed with
// its target. Times on a shared machine vary; the ratio to the floor is the figure that counts.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "shell/MainScene.h"
#include "stage/scene/Node.h"
#include "stage/scene/ReleasePool.h"
#include "stage/system/Files.h"
#include "stage/system/Log.h"
#include "stream/SaveDataLoader.h"
#include "stream/SaveDataWriter.h"
#include "ui/CustomScene.h"
#include "util/Utility.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace Holvaren::Qel;

constexpr const char* kScenario = "res/Data/scenario1.qel";
constexpr const char* kSkill = "res/Data/Skill.json";
constexpr const char* kValues = "res/Objects/Values.layout.json";

// ---- The game the benchmarks work on: a new game serving nation 1, as the screens start one. ----

struct World {
    std::string home;
    std::string savePath;
    CustomScene* scene = nullptr;
    DatabasePipe* pipe = nullptr;
    PlayerAttribute* attribute = nullptr;
    size_t saveBytes = 0;
};
World gWorld;

void addPlayer(DatabasePipe* pipe, PlayerAttribute* attribute) {
    Human::HumanDatabase* humans = pipe->getHumanDatabase();
    const Nation::Nation* nation = pipe->getNationDatabase()->getNationByID(1);
    const Human::Human* ruler = nation != nullptr ? humans->getHumanByID(nation->getHeadID()) : nullptr;
    auto player = std::make_unique<Human::Human>();
    player->setFirstName("Player");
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
    player->setBorn(static_cast<int16_t>(beginYear - 16));
    player->setDeath(static_cast<int16_t>(beginYear + 50));
    const int id = player->getHumanID();
    humans->add(player.release());
    attribute->setSelfHumanID(id);
    attribute->setYear(beginYear);
    attribute->setMonth(pipe->getScenario()->getBeginMonth());
}

bool setUpWorld() {
    stage::Log::instance().setEcho(false);
    stage::Files& files = stage::Files::instance();
    files.setDataRoot(QEL_SOURCE_DIR);
    std::string home = (fs::temp_directory_path() / "qel-bench-XXXXXX").string();
    if (mkdtemp(home.data()) == nullptr) {
        return false;
    }
    gWorld.home = home;
    files.setWritablePath(home);
    gWorld.savePath = home + "/auto_savedata.qls";

    srand48(7);
    stage::Node* root = stage::Node::create();
    Scene::MainScene* screen = Scene::MainScene::create(root);
    gWorld.scene = CustomScene::createWith(screen, root);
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
    writer.setSync(false);
    if (!writer.write(gWorld.savePath, gWorld.attribute, gWorld.pipe)) {
        std::fprintf(stderr, "qel_bench: cannot write the save\n");
        return false;
    }
    gWorld.saveBytes = fs::file_size(gWorld.savePath);
    stage::ReleasePool::instance().drain();
    return true;
}

// ---- Floors ----

std::vector<char> readWhole(const std::string& path) {
    std::vector<char> bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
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
        std::vector<char> bytes = readWhole(binary);
        benchmark::DoNotOptimize(bytes.data());
        for (const std::string& path : json) {
            std::vector<char> text = readWhole(path);
            rapidjson::Document document;
            document.Parse<Flags>(text.data(), text.size());
            benchmark::DoNotOptimize(document.IsObject());
        }
    }
}

std::vector<std::string> eventAndSkillFiles() {
    std::vector<std::string> files;
    for (const char* event : GameEvent::GameEventReader::kFiles) {
        files.push_back(sourcePath(event));
    }
    files.push_back(sourcePath(kSkill));
    return files;
}

void writeBytes(benchmark::State& state, bool sync) {
    const std::vector<char> bytes(gWorld.saveBytes, 'q');
    const std::string path = gWorld.home + "/floor.bin";
    for (auto _ : state) {
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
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
        state.PauseTiming();
        stage::ReleasePool::instance().drain();
        state.ResumeTiming();
    }
}

template <unsigned Flags>
void newGameFloor(benchmark::State& state) {
    std::vector<std::string> json = eventAndSkillFiles();
    json.push_back(sourcePath(kValues));
    readAndParse<Flags>(state, sourcePath(kScenario), json);
}

void writeSave(benchmark::State& state, bool sync) {
    Stream::SaveDataWriter writer;
    writer.setSync(sync);
    for (auto _ : state) {
        if (!writer.write(gWorld.savePath, gWorld.attribute, gWorld.pipe)) {
            state.SkipWithError("the save could not be written");
            break;
        }
    }
}

void continueGame(benchmark::State& state) {
    for (auto _ : state) {
        DatabasePipe* pipe = DatabasePipe::create();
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
    readAndParse<Flags>(state, gWorld.savePath, eventAndSkillFiles());
}

void choiceEvent(benchmark::State& state) {
    GameEvent::GameEventDatabase* events = gWorld.pipe->getGameEventDatabase();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            events->choiceEvent(gWorld.attribute, gWorld.pipe, GameEvent::GameEventType::TURN, "ALL"));
    }
}

void roadCosts(benchmark::State& state) {
    Castle::CastleDatabase* castles = gWorld.pipe->getCastleDatabase();
    CastlePathway::CastlePathwayDatabase* roads = gWorld.pipe->getCastlePathwayDatabase();
    std::vector<int32_t> ids;
    for (int i = 0; i < castles->getCount(); ++i) {
        ids.push_back(castles->getCastle(static_cast<unsigned>(i))->getCastleID());
    }
    state.counters["castles"] = static_cast<double>(ids.size());
    for (auto _ : state) {
        int64_t sum = 0;
        for (int32_t from : ids) {
            for (int32_t to : ids) {
                sum += roads->generateCost(castles, from, to);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

// Peak resident memory of `qel-tool new-game`, in megabytes (-1 when it could not be run).
double newGamePeakMegabytes() {
    const std::string out = gWorld.home + "/tool.qls";
    std::vector<std::string> words = {QEL_TOOL_PATH, "new-game", "--seed", "7",     "--nation",
                                      "1",           "--out",    out,      "--res", sourcePath("res")};
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, QEL_TOOL_PATH, nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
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
            if (!run.error_occurred && (median || run.run_type == Run::RT_Iteration)) {
                seconds[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
    }
    std::map<std::string, double> seconds;
};

// Loads and saves may cost at most this much more than their floor.
constexpr double kRatioTarget = 1.5;

struct Figure {
    const char* label;
    const char* name;
    const char* floor; // nullptr: no floor
    double target;     // seconds; 0: no target
};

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

int report(const Recorder& recorder) {
    const Figure figures[] = {
        {"new game (scenario, 5 event files, skills, value sheet)", "new_game", "new_game/floor", 2e-3},
        {"  the same beside the floor with an iterative parse", "new_game", "new_game/floor_iterative", 0},
        {"autosave of a new game, no fsync", "autosave", "autosave/floor", 0.5e-3},
        {"autosave of a new game, fsync'd", "autosave_fsync", "autosave_fsync/floor", 0},
        {"continue (load the autosave)", "continue", "continue/floor", 1.5e-3},
        {"  the same beside the floor with an iterative parse", "continue", "continue/floor_iterative", 0},
        {"monthly event choice (TURN, \"ALL\")", "choice_event", nullptr, 20e-6},
        {"road costs, every pair of castles", "road_costs", nullptr, 2e-3},
    };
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
    const bool memoryOk = megabytes > 0 && megabytes <= 16.0;
    std::printf("%-58s %9.1f MB %12s %12s %7s %8s  %s\n", "peak memory of qel-tool new-game (resident)",
                megabytes, "<= 16 MB", "-", "-", "-", memoryOk ? "ok" : "MISSED target");
    std::printf("(ratio = measured / floor, measured in the same run; save of %zu bytes)\n",
                gWorld.saveBytes);
    return missed + (memoryOk ? 0 : 1);
}

} // namespace

int main(int argc, char** argv) {
    if (!setUpWorld()) {
        return 1;
    }
    benchmark::RegisterBenchmark("new_game", newGame)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("new_game/floor", newGameFloor<rapidjson::kParseDefaultFlags>)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("new_game/floor_iterative", newGameFloor<rapidjson::kParseIterativeFlag>)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("autosave", writeSave, false)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("autosave/floor", writeBytes, false)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("autosave_fsync", writeSave, true)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("autosave_fsync/floor", writeBytes, true)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("continue", continueGame)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("continue/floor", continueFloor<rapidjson::kParseDefaultFlags>)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("continue/floor_iterative", continueFloor<rapidjson::kParseIterativeFlag>)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("choice_event", choiceEvent)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("road_costs", roadCosts)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);

    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    const int missed = report(recorder);

    Holvaren::Util::Utility::setRunningScene(nullptr);
    gWorld.pipe->release();
    gWorld.scene->release();
    stage::ReleasePool::instance().drain();
    std::error_code ignored;
    fs::remove_all(gWorld.home, ignored);
    // Missed targets are reported, not failed: times on a shared machine vary.
    std::printf("%d figure(s) missed their target\n", missed);
    return 0;
}
