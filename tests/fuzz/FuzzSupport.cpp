#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "gameevent/GameEvent.h"
#include "gameevent/GameEventReader.h"
#include "stage/layout/LayoutLoader.h"
#include "stage/scene/ReleasePool.h"
#include "stage/system/Files.h"
#include "stage/system/Log.h"

namespace QelFuzz {

namespace fs = std::filesystem;

namespace {

const std::string* makeSandbox() {
    // Memory-backed when the machine has it: the writers sync their files.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "qel-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        fail("cannot create the sandbox folder");
    }
    fs::create_directories(fs::path(pattern) / "home");
    // Kept alive past the static destructors, for the clean-up at exit.
    static const std::string* root = new std::string(pattern);
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(*root, ignored);
    });
    return root;
}

} // namespace

const std::string& sandboxRoot() {
    static const std::string* root = makeSandbox();
    return *root;
}

std::string writeSandboxFile(const std::string& relativePath, std::string_view bytes) {
    const fs::path path = fs::path(sandboxRoot()) / relativePath;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        fail("cannot write " + path.string());
    }
    return path.string();
}

std::string writeSandboxFile(const std::string& relativePath, const uint8_t* data, size_t size) {
    return writeSandboxFile(relativePath, std::string_view(reinterpret_cast<const char*>(data), size));
}

void copyFromSource(const std::string& relativePath) {
    std::ifstream in(fs::path(QEL_SOURCE_DIR) / relativePath, std::ios::binary);
    if (!in) {
        fail("missing source file " + relativePath);
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    writeSandboxFile(relativePath, bytes);
}

namespace {

void writeSmallGameData() {
    writeSandboxFile("res/Data/GameEventStory.json", R"({"root":[{"ID":1,"Type":"TURN","Happen":[{"Flg":7,
        "NeedState":"ON"}],"Message":[{"Type":"MESSAGE","Value":"${player}","Face":0}],"Result":[[{"EffectType":
        "FLG_ON","TargetID":8}]]}]})");
    for (const char* name : {"GameEvent", "GameEventSystem", "GameEventCommand", "GameEventNation"}) {
        writeSandboxFile(std::string("res/Data/") + name + ".json", R"({"root":[]})");
    }
    writeSandboxFile("res/Data/Skill.json", R"({"root":[{"ID":1,"Name":"a","Type":"NORMAL","Target":
        "RPG_AVOID","Message":"m","ShortMessage":"s","Value":5}]})");
}

} // namespace

void serveGameData() {
    static bool served = false;
    if (served) {
        return;
    }
    if (std::getenv("QEL_FUZZ_SHIPPED_DATA") != nullptr) {
        for (const char* file : Holvaren::Qel::GameEvent::GameEventReader::kFiles) {
            copyFromSource(file);
        }
        copyFromSource("res/Data/Skill.json");
    } else {
        writeSmallGameData();
    }
    copyFromSource("res/Objects/Values.layout.json");
    served = true;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void resetGlobals() {
    stage::Files& files = stage::Files::instance();
    files.reset();
    files.setDataRoot(sandboxRoot());
    files.setWritablePath(sandboxRoot() + "/home");
    stage::Log::instance().setEcho(false);
    stage::Log::instance().clear();
    stage::LayoutLoader::instance().reset();
    stage::ReleasePool::instance().drain();
    Holvaren::Qel::GameEvent::GameEvent::resetSharedState();
    srand48(1);
}

void endFrame() {
    stage::ReleasePool::instance().drain();
}

std::vector<std::string> splitInput(const uint8_t* data, size_t size) {
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            pieces.emplace_back();
        } else {
            pieces.back().push_back(static_cast<char>(data[i]));
        }
    }
    return pieces;
}

void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz property broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace QelFuzz
