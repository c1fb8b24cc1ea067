/*
 * Connects the terminal front end to the running game: it finds the current screen in the scene
 * tree, tells which nodes are dialogs and when turns run by themselves, and plays the player's
 * turns by rule. The lookups start from the active scene on each call, because a frame may replace
 * the screen. The automatic player keeps its rule, last seen turn and summary between commands, so
 * several commands continue one life. The autoplay script drives the screens up to the game, hands
 * over to that player, and then visits the screens that follow.
 */
#include "stage-play/GameSide.h"

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include "model/PlayerAttribute.h"
#include "qel-tool/AutoplaySummary.h"
#include "qel-tool/PlayerRule.h"
#include "shell/MainScene.h"
#include "stage/loop/Runtime.h"
#include "stage/scene/LayerNode.h"
#include "stage/scene/SceneRoot.h"
#include "stream/SaveData.h"
#include "turn/TurnManager.h"
#include "util/Utility.h"

#include <climits>
#include <ostream>

namespace StagePlay {

namespace {

// The screen is the scene's second child. The result is null when no scene is active, and callers
// must allow for that.
stage::Node* screenLayer() {
    stage::SceneRoot* scene = stage::Runtime::instance().activeScene();
    return scene != nullptr ? scene->childAt(1) : nullptr;
}

// Uses the object's runtime type and cuts everything up to the last "::", so
// Holvaren::Qel::Scene::MainScene becomes "MainScene". If demangling fails, the raw type name is
// used.
std::string className(const stage::Node* node) {
    if (node == nullptr) {
        return "none";
    }
    int status = 0;
    // __cxa_demangle returns a malloc buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(*node).name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? name.get() : typeid(*node).name();
    const size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

// The nodes of the layouts that lie over a screen: its dialogs, box and overlay.
const std::set<std::string>& groupNames() {
    // Built once on first use. The entries are compared with getName(), so a renamed layout node
    // has to be renamed here too.
    static const std::set<std::string> names = {
        "SelectCastle", "SelectNation", "SelectHuman",   "ChangeHuman",   "SelectVassal", "TaxSetting",
        "Government",   "CastleBuild",  "Trade",         "WarReserve",    "Battle",       "RPGBattle",
        "CastleDetail", "HumanDetail",  "ItemInventory", "EventMessage",  "Tutorial",     "Config",
        "Help",         "Purchase",     "Info",          "HistoryDetail", "MessageBox",   "Loading"};
    return names;
}

} // namespace

stage::play::GameSide gameSide() {
    stage::play::GameSide side;
    side.root = []() -> stage::Node* {
        stage::Node* layer = screenLayer();
        auto* screen = dynamic_cast<stage::LayerNode*>(layer);
        stage::Node* root = screen != nullptr ? screen->layoutRoot() : nullptr;
        // A layer without a layout of its own serves as its own root.
        return root != nullptr ? root : layer;
    };
    side.screenName = [] { return className(screenLayer()); };
    // Only the layout's own dialog nodes and the screen panel's box and overlay: a dialog's inner parts may
    // bear the same names.
    side.opensGroup = [root = side.root](const stage::Node* node) {
        // The captured function is called anew for each node, so the test follows screen changes.
        const stage::Node* top = root();
        const stage::Node* parent = node->parent();
        // Two places count: directly under the root, or one level down inside a node named "Panel"
        // that itself sits directly under the root.
        const bool placed =
            parent == top || (parent != nullptr && parent->parent() == top && parent->getName() == "Panel");
        return placed && groupNames().count(node->getName()) != 0;
    };
    side.busy = [] {
        auto* main = dynamic_cast<Holvaren::Qel::Scene::MainScene*>(screenLayer());
        Holvaren::Qel::Turn::TurnManager* manager = main != nullptr ? main->getTurnManager() : nullptr;
        // A manager can only be set if main is, so main isn't dereferenced on other screens. Those
        // screens, and a game that is over, count as not busy.
        if (manager == nullptr || main->isGameOver()) {
            return false;
        }
        const auto phase = manager->getTurnPhase();
        return phase != Holvaren::Qel::Turn::PlayerWait && phase != Holvaren::Qel::Turn::Wait;
    };
    return side;
}

std::string copyLastSave(const std::string& file) {
    const std::string save = Holvaren::Qel::Stream::SaveData::getAutoSaveFullFilename();
    std::error_code error;
    if (!std::filesystem::exists(save, error)) {
        return "no automatic save yet";
    }
    // Replaces an existing target. Failures arrive through the error code, and its text goes into
    // the returned message instead of an exception.
    std::filesystem::copy_file(save, file, std::filesystem::copy_options::overwrite_existing, error);
    return error ? "cannot write " + file + ": " + error.message() : "";
}

// The returned function owns its state through shared pointers, so copies of it share one state.
// run is copied, but log and summary are plain pointers that must outlive the function.
std::function<std::string(const std::string&)> autoPlayer(const QelTool::AutoplaySummary::Run& run,
                                                          std::ostream* log, std::string* summary) {
    auto rule = std::make_shared<QelTool::PlayerRule>(run.choice);
    auto seenTurns = std::make_shared<int>(-1);
    auto counted = std::make_shared<QelTool::AutoplaySummary>();
    return [rule, seenTurns, counted, run, log, summary](const std::string& count) -> std::string {
        const bool toEnd = count == "end";
        const int wanted = toEnd ? INT_MAX : std::atoi(count.c_str());
        if (!toEnd && (wanted <= 0 || count.find_first_not_of("0123456789") != std::string::npos)) {
            return "auto takes a number of turns or end";
        }
        constexpr long kMonthFrames = 20000;
        int turns = 0;
        int month = -1;
        long frames = 0;
        for (;;) {
            auto* main = dynamic_cast<Holvaren::Qel::Scene::MainScene*>(screenLayer());
            if (main == nullptr) {
                // Only the first pass of a command can find both still at their start values. A
                // main screen that disappears later means the life ended, which is a success.
                if (turns == 0 && month < 0) {
                    return "auto plays the main screen only";
                }
                return ""; // the life is over: another screen runs
            }
            // seenTurns is -1 until the first pass has stored a turn count, so a later command
            // goes on with the same summary instead of beginning a new one.
            if (*seenTurns < 0 && main->getPipe() != nullptr) {
                counted->begin(main);
            }
            if (summary != nullptr && main->getPipe() != nullptr &&
                (main->isGameOver() || main->getNextScene() != Holvaren::Qel::Scene::NEXT_SCENE_NONE)) {
                *summary = counted->json(run, main); // the life as it ended, before its screen goes
            }
            Holvaren::Qel::PlayerAttribute* attributes = main->getPlayerAttr();
            const int turnCount = attributes->getCount(Holvaren::Qel::PlayerAttribute::TURN_COUNT);
            if (turnCount != *seenTurns) {
                // The first count ever seen is only a starting point. If a fresh "auto 1" begins
                // at count 5, turns stays 0 there and becomes 1 at count 6, where the command
                // returns before acting in that turn.
                if (*seenTurns >= 0) {
                    ++turns;
                }
                *seenTurns = turnCount;
                rule->newTurn();
                if (turns >= wanted) {
                    return "";
                }
            }
            // Numbers the months in one sequence. Month 4 of year 10 and month 0 of year 11 both
            // give 44, and month 1 of year 11 gives 45.
            const int now = attributes->getYear() * 4 + attributes->getMonth();
            if (now != month) {
                // The calendar passes month 0 at the turn of a year; the months are 1 to 4.
                if (month >= 0 && log != nullptr && attributes->getMonth() >= 1) {
                    *log << Holvaren::Util::Utility::format("month: year %d month %d\n",
                                                            attributes->getYear(), attributes->getMonth());
                }
                month = now;
                frames = 0;
            }
            // Stops a game that no longer advances. The count restarts whenever the month number
            // changes, so a long life isn't limited as a whole.
            if (++frames > kMonthFrames) {
                return "a month took more than 20000 frames";
            }
            // The rule acts first, the frame then carries the game on, and the summary observes
            // the result. The screen is looked up again for that because the frame may have
            // replaced it.
            counted->count(rule->act(main));
            stage::Runtime::instance().frame();
            if (auto* shown = dynamic_cast<Holvaren::Qel::Scene::MainScene*>(screenLayer())) {
                counted->observe(shown);
            }
        }
    };
}

std::string autoplayScript(int nation) {
    std::string script =
        "tap Panel\ntap Panel/Purchase/Panel/CloseButton\nwait 20\ntap Panel\ntap Panel/Panel/Button1\n"
        "type Panel/BackPanel/NamePanel/PlayerName Player\n";
    // Five taps on each of five statuses make 25 in all.
    for (const char* status : {"Power", "Intellect", "Diplomacy", "Economy", "Luck"}) {
        for (int i = 0; i < 5; ++i) {
            script += std::string("tap Panel/BackPanel/StatusPanel/") + status + "Panel/Button_2\n";
        }
    }
    script += "tap Panel/Submit\n";
    // One tap moves the choice on by one, so nation 0 keeps the entry shown first.
    for (int i = 0; i < nation; ++i) {
        script += "tap Panel/BackPanel/NextButton\n";
    }
    script += "tap Panel/Submit\nauto end\ntap Panel\ntap Panel\ntap Panel/Panel/Button3\ntap Panel/Back\n"
              "tap Panel\ntap Panel/Panel/Button4\n";
    return script;
}

} // namespace StagePlay
