// qel-tool: compiles the readable scenario source and inspects, starts and rewrites games from the shell.
#include "qel-tool/Autoplay.h"
#include "qel-tool/ScenarioCheck.h"
#include "qel-tool/ScenarioCompiler.h"
#include "qel-tool/StartingOfficer.h"
#include "qel-tool/ToolSession.h"
#include "qel-tool/WorldReport.h"
#include "qel-tool/WorldStats.h"

#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/castle/Castle.h"
#include "model/castle/CastleDatabase.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "model/scenario/Scenario.h"
#include "shell/NewGame.h"
#include "stream/SaveDataLoader.h"
#include "stream/SaveDataWriter.h"
#include "stream/ScenarioWriter.h"
#include "util/Utility.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Holvaren::Qel;

// The command table in main and each command's own usage message repeat parts of this text, so a
// new option has to be added in all three places. It goes to stdout for help and for a call
// without arguments, and to stderr after an unknown command.
constexpr const char* kUsage = R"(usage: qel-tool COMMAND ...

  compile-scenario SOURCE.json OUT.qel
      Writes a scenario file from the readable source (tools/README.md).
  scenario-info FILE.qel [--res DIR]
      Loads a scenario as a new game does and prints its counts as JSON.
  new-game --seed N --nation ID --out SAVE.qls [--res DIR]
      Starts a new game serving nation ID (0: no lord) and writes its automatic save.
  autoplay --seed S --years N [--nation K] [--choice C] [--ageless] [--check] [--out SAVE]
           [--history FILE] [--trace FILE] [--res DIR]
      Plays the new game of new-game --seed S --nation K (K default 0) for N years on the real main screen,
      the player's officer deciding by fixed rules, and prints what became of the world as JSON.
  world-stats --seeds A-B --years N [--nation K] [--ageless] [--res DIR]
      Runs the autoplay of every seed from A to B and prints, per year end, the officers alive and active,
      the nations, the castles taken and the player's skirmishes won and lost, as JSON.
  save-info SAVE.qls [--res DIR]
      Loads a save as "continue" does and prints its counts, calendar and player as JSON.
  resave IN.qls OUT.qls [--res DIR]
      Loads a save and writes it again.

DIR is the game's data folder "res" (default: res).
)";

// The constant 1 lets a command end with "return fail(...)", so a message on stderr and a failing
// exit code go together.
int fail(const std::string& message) {
    std::cerr << "qel-tool: " << message << "\n";
    return 1;
}

// Releases a counted object the tool holds for the whole command.
struct Held {
    // Takes its own reference and gives it back in the destructor, so an early return from a
    // command still releases the object. Null is accepted and skipped at both ends. Where a
    // command holds two objects, the one declared later is released first: the attributes go
    // before the pipe they were created with.
    explicit Held(stage::Counted* object) : object(object) {
        if (object != nullptr) {
            object->retain();
        }
    }
    ~Held() {
        if (object != nullptr) {
            object->release();
        }
    }
    // A copy would release the object a second time without having retained it.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    stage::Counted* object;
};

// Options that take no value.
const std::set<std::string> kFlags = {"--ageless", "--check"};

// The words after the command name, sorted by parse. Flags are stored in options with an empty
// value, so callers must test whether the key is present and not look at its text.
struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    bool help = false;
};

// Sorts the words from index first onward and returns nothing, with error filled, when an option
// is repeated or lacks its value. It doesn't know which options a command has: main checks that
// afterwards. Only two leading dashes make an option, so "-5" on its own is a positional word.
std::optional<Arguments> parse(int argc, char** argv, int first, std::string& error) {
    Arguments arguments;
    for (int i = first; i < argc; ++i) {
        const std::string word = argv[i];
        // Seen only where an option could stand. In "--out --help" the second word is already
        // taken as the value of --out.
        if (word == "--help" || word == "-h") {
            arguments.help = true;
            continue;
        }
        if (kFlags.count(word) != 0) {
            // emplace doesn't overwrite an existing key, so its false result is what reveals a
            // repeated option.
            if (!arguments.options.emplace(word, "").second) {
                error = "option " + word + " is given twice";
                return std::nullopt;
            }
            continue;
        }
        if (word.rfind("--", 0) == 0) {
            if (i + 1 >= argc) {
                error = "option " + word + " needs a value";
                return std::nullopt;
            }
            // The next word is taken whatever it looks like, which is how negative numbers get
            // through, and ++i keeps the loop from reading it again.
            if (!arguments.options.emplace(word, argv[++i]).second) {
                error = "option " + word + " is given twice";
                return std::nullopt;
            }
        } else {
            arguments.positional.push_back(word);
        }
    }
    return arguments;
}

// Resolves a path against the current directory and folds "." and ".." by text alone: with /w as
// the current directory, "a/../b.qls" becomes "/w/b.qls". The file need not exist, which output
// paths rely on. The error code overload is used so that a failure doesn't throw.
std::string absolute(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::absolute(path, ignored).lexically_normal().string();
}

// Accepts a decimal number only if it fills the text to its end and fits 32 bits: "12" gives 12,
// while "12x", "" and "3000000000" give nothing. The empty text needs its own test because strtol
// leaves end at the terminator there too.
std::optional<int> integer(const std::string& text) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// The compiler fills both the scenario and the pipe from the JSON text, and the writer then needs
// the two together. Nothing is written unless the compile succeeds, so a faulty source leaves an
// existing output file as it was.
int compileScenario(const Arguments& arguments) {
    if (arguments.positional.size() != 2) {
        return fail("usage: qel-tool compile-scenario SOURCE.json OUT.qel");
    }
    const std::string& source = arguments.positional[0];
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        return fail("cannot read " + source);
    }
    std::stringstream text;
    text << in.rdbuf();
    DatabasePipe* pipe = DatabasePipe::create();
    Held holdPipe(pipe);
    Scenario::Scenario scenario;
    std::string error;
    if (!QelTool::ScenarioCompiler::compile(text.str(), scenario, *pipe, error)) {
        return fail(source + ": " + error);
    }
    if (!Stream::ScenarioWriter::write(absolute(arguments.positional[1]), scenario, *pipe)) {
        return fail("cannot write " + arguments.positional[1]);
    }
    return 0;
}

int scenarioInfo(const Arguments& arguments) {
    if (arguments.positional.size() != 1) {
        return fail("usage: qel-tool scenario-info FILE.qel [--res DIR]");
    }
    const std::string path = absolute(arguments.positional[0]);
    std::string error;
    // The check runs before the load because it supplies a message of its own, whereas a failed
    // load yields only a bool.
    if (!QelTool::ScenarioCheck::check(path, error)) {
        return fail(error);
    }
    DatabasePipe* pipe = DatabasePipe::create();
    Held holdPipe(pipe);
    if (!pipe->load(path)) {
        return fail("cannot load the scenario " + arguments.positional[0]);
    }
    std::cout << QelTool::WorldReport::scenario(*pipe) << "\n";
    return 0;
}

// A new game as the screens start it after the application's start, with their draws in their order: the
// title's login, character creation's face, the world's load, the start values with their equipment, the
// officer placed in it (a castle drawn for no lord), the calendar, then the years of birth and death.
int newGame(const Arguments& arguments) {
    const auto seedText = arguments.options.find("--seed");
    const auto nationText = arguments.options.find("--nation");
    const auto out = arguments.options.find("--out");
    // All three options are required, nation included: a game without a lord has to be asked for
    // with --nation 0.
    if (!arguments.positional.empty() || seedText == arguments.options.end() ||
        nationText == arguments.options.end() || out == arguments.options.end()) {
        return fail("usage: qel-tool new-game --seed N --nation ID --out SAVE.qls [--res DIR]");
    }
    const auto seed = integer(seedText->second);
    const auto nationID = integer(nationText->second);
    // This tests whether the texts parsed, not whether the numbers are nonzero, so seed 0 and
    // nation 0 both pass.
    if (!seed || !nationID) {
        return fail("--seed and --nation take whole numbers");
    }
    ::srand48(*seed);
    // The title's login at start-up draws the two numbers of a registration name first.
    Holvaren::Util::Utility::random(1000000);
    // Both results are dropped. The calls matter because they advance the random sequence: without
    // them the same seed would give a different officer and world.
    Holvaren::Util::Utility::random(1000000);
    // The officer is created before the scenario is loaded because his draws come first in the
    // sequence. Moving this below the load would change the game a seed produces.
    std::unique_ptr<Human::Human> player = QelTool::StartingOfficer::create();

    constexpr const char* kScenario = "res/Data/scenario1.qel";
    std::string error;
    if (!QelTool::ScenarioCheck::check(kScenario, error)) {
        return fail(error);
    }
    DatabasePipe* pipe = DatabasePipe::create();
    Held holdPipe(pipe);
    if (!pipe->load(kScenario) || pipe->getScenario() == nullptr) {
        return fail(std::string("cannot load ") + kScenario);
    }
    // The start values must be set while player still owns the officer, since placeOfficer below
    // takes him over and leaves this pointer empty.
    Scene::NewGame::setStartValues(player.get());
    int id = 0;
    // On PLACED, id identifies the officer for startGame. The other results end the command before
    // any save is written.
    switch (Scene::NewGame::placeOfficer(pipe, std::move(player), *nationID, &id)) {
    case Scene::NewGame::PlaceResult::PLACED:
        break;
    case Scene::NewGame::PlaceResult::NO_NATION:
        return fail("no nation " + nationText->second + " in the scenario");
    case Scene::NewGame::PlaceResult::NO_RULER_CASTLE:
        return fail("nation " + nationText->second + " has no ruler at a castle of the scenario");
    case Scene::NewGame::PlaceResult::NO_CASTLE:
        return fail("the scenario has no castle for an officer without a lord");
    }

    PlayerAttribute* attribute = PlayerAttribute::create(pipe);
    Held holdAttribute(attribute);
    // Comes after the placing because it needs the officer's id, and before the writer so that the
    // save holds the started game.
    Scene::NewGame::startGame(attribute, pipe, id);

    Stream::SaveDataWriter writer;
    if (!writer.write(absolute(out->second), attribute, pipe)) {
        return fail("cannot write " + out->second);
    }
    return 0;
}

// Turns the command line into Autoplay::Options and passes the run's result on as the exit code.
// The numbers are checked before the options are filled, so no simulation starts on a bad command
// line.
int autoplay(const Arguments& arguments) {
    const auto option = [&arguments](const char* name) -> std::optional<std::string> {
        const auto found = arguments.options.find(name);
        return found != arguments.options.end() ? std::optional<std::string>(found->second) : std::nullopt;
    };
    const char* usage = "usage: qel-tool autoplay --seed S --years N [--nation K] [--choice C] [--ageless] "
                        "[--check] [--out SAVE] [--history FILE] [--trace FILE] [--res DIR]";
    if (!arguments.positional.empty() || !option("--seed") || !option("--years")) {
        return fail(usage);
    }
    QelTool::Autoplay::Options options;
    const auto seed = integer(*option("--seed"));
    const auto years = integer(*option("--years"));
    // The default goes through the same parser as a given value, so an empty result can only mean
    // that the user's text was bad.
    const auto nation = integer(option("--nation").value_or("0"));
    const auto choice = integer(option("--choice").value_or("1"));
    if (!seed || !years || *years < 0 || !nation || !choice) {
        return fail("--seed, --years, --nation and --choice take whole numbers (--years not below 0)");
    }
    if (*choice < 1 || *choice > 3) {
        return fail("--choice takes 1, 2 or 3");
    }
    options.seed = *seed;
    options.years = *years;
    options.nation = *nation;
    options.choice = *choice;
    // The stored value of a flag is empty, so its presence alone switches the behaviour on.
    options.ageless = option("--ageless").has_value();
    options.check = option("--check").has_value();
    // An option that wasn't given is passed on as an empty path.
    options.out = option("--out") ? absolute(*option("--out")) : "";
    options.history = option("--history") ? absolute(*option("--history")) : "";
    options.trace = option("--trace") ? absolute(*option("--trace")) : "";
    return QelTool::Autoplay::run(options);
}

int worldStats(const Arguments& arguments) {
    const auto option = [&arguments](const char* name) -> std::optional<std::string> {
        const auto found = arguments.options.find(name);
        return found != arguments.options.end() ? std::optional<std::string>(found->second) : std::nullopt;
    };
    const char* usage =
        "usage: qel-tool world-stats --seeds A-B --years N [--nation K] [--ageless] [--res DIR]";
    if (!arguments.positional.empty() || !option("--seeds") || !option("--years")) {
        return fail(usage);
    }
    const std::string seeds = *option("--seeds");
    // The search starts at index 1 so that a minus sign in front of the first seed isn't taken for
    // the range's dash. "3-8" splits into 3 and 8, and "-5-3" splits at index 2 into -5 and 3.
    const size_t dash = seeds.find('-', 1);
    const auto first = integer(seeds.substr(0, dash));
    // Without a dash the range is a single seed: for "7" the substr above takes the whole text,
    // and last becomes 7 as well. A range may also end in a negative number, as in "-5--2".
    const auto last = dash == std::string::npos ? first : integer(seeds.substr(dash + 1));
    const auto years = integer(*option("--years"));
    const auto nation = integer(option("--nation").value_or("0"));
    if (!first || !last || *last < *first || !years || *years < 0 || !nation) {
        return fail(
            "--seeds takes a seed or a range A-B (A not above B), --years and --nation whole numbers");
    }
    QelTool::WorldStats::Options options;
    options.firstSeed = *first;
    options.lastSeed = *last;
    options.years = *years;
    options.nation = *nation;
    options.ageless = option("--ageless").has_value();
    return QelTool::WorldStats::run(options);
}

// Loads a save into a fresh registry and attributes, as "continue" does.
int withSave(const std::string& path, const std::function<int(DatabasePipe&, PlayerAttribute&)>& use) {
    DatabasePipe* pipe = DatabasePipe::create();
    Held holdPipe(pipe);
    PlayerAttribute* attribute = PlayerAttribute::create(pipe);
    Held holdAttribute(attribute);
    Stream::SaveDataLoader loader;
    if (!loader.load(absolute(path), attribute, pipe)) {
        return fail("cannot load the save " + path + ": the file is missing or damaged");
    }
    return use(*pipe, *attribute);
}

int saveInfo(const Arguments& arguments) {
    if (arguments.positional.size() != 1) {
        return fail("usage: qel-tool save-info SAVE.qls [--res DIR]");
    }
    return withSave(arguments.positional[0], [](DatabasePipe& pipe, PlayerAttribute& attribute) {
        std::cout << QelTool::WorldReport::save(pipe, attribute) << "\n";
        return 0;
    });
}

int resave(const Arguments& arguments) {
    if (arguments.positional.size() != 2) {
        return fail("usage: qel-tool resave IN.qls OUT.qls [--res DIR]");
    }
    const std::string target = absolute(arguments.positional[1]);
    // Capturing by reference works because withSave calls the function before it returns. Writing
    // starts only after a successful load, so a damaged input never touches the target.
    return withSave(arguments.positional[0], [&](DatabasePipe& pipe, PlayerAttribute& attribute) {
        Stream::SaveDataWriter writer;
        return writer.write(target, &attribute, &pipe) ? 0 : fail("cannot write " + arguments.positional[1]);
    });
}

} // namespace

// Exit code 2 means that no command or an unknown one was given, and 1 that options were refused
// or a command failed. The order is: find the command, parse its words, answer a help request,
// check the options, open the session, run.
int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::cout << kUsage;
        return argc < 2 ? 2 : 0;
    }
    const std::string command = argv[1];
    struct Command {
        int (*run)(const Arguments&);
        std::set<std::string> options;
    };
    // Ties each command name to its function and to the options it accepts. Required options and
    // values are checked in the functions themselves.
    const std::map<std::string, Command> commands = {
        {"compile-scenario", {compileScenario, {}}},
        {"scenario-info", {scenarioInfo, {"--res"}}},
        {"new-game", {newGame, {"--seed", "--nation", "--out", "--res"}}},
        {"autoplay",
         {autoplay,
          {"--seed", "--years", "--nation", "--choice", "--ageless", "--check", "--out", "--history",
           "--trace", "--res"}}},
        {"world-stats", {worldStats, {"--seeds", "--years", "--nation", "--ageless", "--res"}}},
        {"save-info", {saveInfo, {"--res"}}},
        {"resave", {resave, {"--res"}}},
    };
    const auto found = commands.find(command);
    if (found == commands.end()) {
        std::cerr << "qel-tool: unknown command " << command << "\n" << kUsage;
        return 2;
    }
    std::string error;
    const auto arguments = parse(argc, argv, 2, error);
    if (!arguments) {
        return fail(error);
    }
    // Help comes after parsing, so a malformed line reports its error instead, but before the
    // check below, so it works next to options that don't apply.
    if (arguments->help) {
        std::cout << kUsage;
        return 0;
    }
    // Catches what parse lets through. In "autoplay --fast --seed 1", --fast swallows "--seed" as
    // its value and 1 becomes positional, and the line is then refused here because of --fast.
    for (const auto& [option, value] : arguments->options) {
        if (found->second.options.count(option) == 0) {
            return fail("option " + option + " does not apply to " + command);
        }
    }
    // Compiling reads no game data; every other command loads the world from the data folder.
    QelTool::ToolSession session;
    const auto res = arguments->options.find("--res");
    const std::string resFolder =
        command == "compile-scenario" ? "" : (res != arguments->options.end() ? res->second : "res");
    // The session is opened before the command runs and stays in scope until its result has been
    // returned.
    if (!session.open(resFolder, error)) {
        return fail(error);
    }
    return found->second.run(*arguments);
}
