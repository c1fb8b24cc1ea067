#include "stage-play/GameSide.h"

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include "shell/MainScene.h"
#include "stage/loop/Runtime.h"
#include "stage/scene/LayerNode.h"
#include "stage/scene/SceneRoot.h"
#include "stream/SaveData.h"
#include "turn/TurnManager.h"

namespace StagePlay {

namespace {

stage::Node* screenLayer() {
    stage::SceneRoot* scene = stage::Runtime::instance().activeScene();
    return scene != nullptr ? scene->childAt(1) : nullptr;
}

std::string className(const stage::Node* node) {
    if (node == nullptr) {
        return "none";
    }
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(*node).name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? name.get() : typeid(*node).name();
    const size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

// The nodes of the layouts that lie over a screen: its dialogs, box and overlay.
const std::set<std::string>& groupNames() {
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
        return root != nullptr ? root : layer;
    };
    side.screenName = [] { return className(screenLayer()); };
    // Only the layout's own dialog nodes and the screen panel's box and overlay: a dialog's inner parts may
    // bear the same names.
    side.opensGroup = [root = side.root](const stage::Node* node) {
        const stage::Node* top = root();
        const stage::Node* parent = node->parent();
        const bool placed =
            parent == top || (parent != nullptr && parent->parent() == top && parent->getName() == "Panel");
        return placed && groupNames().count(node->getName()) != 0;
    };
    side.busy = [] {
        auto* main = dynamic_cast<Holvaren::Qel::Scene::MainScene*>(screenLayer());
        Holvaren::Qel::Turn::TurnManager* manager = main != nullptr ? main->getTurnManager() : nullptr;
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
    std::filesystem::copy_file(save, file, std::filesystem::copy_options::overwrite_existing, error);
    return error ? "cannot write " + file + ": " + error.message() : "";
}

} // namespace StagePlay
