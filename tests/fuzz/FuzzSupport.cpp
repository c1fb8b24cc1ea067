#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

#include "gameevent/GameEvent.h"
#include "gameevent/GameEventReader.h"
#include "stage/layout/LayoutLoader.h"
#include "stage/scene/ReleasePool.h"
#include "stage/system/Files.h"
#include "stage/system/Log.h"
#include "stream/SaveDataWriter.h"

namespace QelFuzz {

namespace fs = std::filesystem;

namespace {

bool shippedData() {
    static const bool shipped = std::getenv("QEL_FUZZ_SHIPPED_DATA") != nullptr;
    return shipped;
}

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
    // Once per input: one open and one write, folders made only the first time.
    const std::string path = sandboxRoot() + "/" + relativePath;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        fs::create_directories(fs::path(path).parent_path());
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }
    size_t written = 0;
    while (fd >= 0 && written < bytes.size()) {
        const ssize_t got = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (got <= 0) {
            break;
        }
        written += static_cast<size_t>(got);
    }
    if (fd < 0 || ::close(fd) != 0 || written != bytes.size()) {
        fail("cannot write " + path);
    }
    return path;
}

std::string writeSandboxFile(const std::string& relativePath, const uint8_t* data, size_t size) {
    return writeSandboxFile(relativePath, std::string_view(reinterpret_cast<const char*>(data), size));
}

namespace {
// The names serveFile() served since the last reset; the strings are reused, so noting one allocates nothing
// once the longest name has been seen.
std::vector<std::string> gServedNames;
size_t gServedCount = 0;
// Whether the game data of serveGameData() is served from memory now (a full reset forgets it).
bool gGameDataInMemory = false;
// Whether a full reset has pointed the file utilities at the sandbox.
bool gFilesSetUp = false;
} // namespace

void serveFile(const std::string& name, const uint8_t* data, size_t size) {
    stage::Files::instance().setMemoryFile(name, std::string(reinterpret_cast<const char*>(data), size));
    if (gServedCount == gServedNames.size()) {
        gServedNames.emplace_back();
    }
    gServedNames[gServedCount++].assign(name);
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

// Served from memory: a reset forgets them, so they are set again for every input (no disk access).
void serveSmallGameData() {
    stage::Files& files = stage::Files::instance();
    // Empty lists: every line of code an input runs costs the fuzzer on each input, and these readers are
    // fuzzed on their own.
    for (const char* file : Holvaren::Qel::GameEvent::GameEventReader::kFiles) {
        files.setMemoryFile(file, R"({"root":[]})");
    }
    files.setMemoryFile("res/Data/Skill.json", R"({"root":[]})");
    // Only the lists a new game reads: the shipped sheet's other nodes would be built for every input.
    files.setMemoryFile("res/Objects/Values.layout.json",
                        R"({"layout":1,"root":{"kind":"node","name":"Values",
        "children":[{"kind":"node","name":"VassalMaleName","userData":"Abel,Bryce,Cadell"},{"kind":"node",
        "name":"VassalFeMaleName","userData":"Aine,Bryn,Cerys"}]}})");
}

} // namespace

void serveGameData() {
    const bool shipped = shippedData();
    static bool written = false;
    if (!written) {
        if (shipped) {
            for (const char* file : Holvaren::Qel::GameEvent::GameEventReader::kFiles) {
                copyFromSource(file);
            }
            copyFromSource("res/Data/Skill.json");
            copyFromSource("res/Objects/Values.layout.json");
        }
        written = true;
    }
    if (!shipped && !gGameDataInMemory) {
        serveSmallGameData();
        gGameDataInMemory = true;
    }
}

std::string saveGame(Holvaren::Qel::PlayerAttribute* attribute, Holvaren::Qel::DatabasePipe* pipe,
                     const std::string& path) {
    Holvaren::Qel::Stream::SaveDataWriter writer;
    std::string bytes;
    if (!writer.writeToMemory(&bytes, attribute, pipe)) {
        fail("a loaded game could not be saved");
    }
    if (shippedData()) {
        writer.setSync(false);
        if (!writer.write(path, attribute, pipe)) {
            fail("a loaded game could not be saved to a file");
        }
        if (readFile(path) != bytes) {
            fail("the saved file differs from the save built in memory");
        }
    }
    return bytes;
}

std::string readFile(const std::string& path) {
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return bytes;
    }
    char block[65536];
    ssize_t got = 0;
    while ((got = ::read(fd, block, sizeof block)) > 0) {
        bytes.append(block, static_cast<size_t>(got));
    }
    ::close(fd);
    return bytes;
}

namespace {
// Set by a reset, cleared when an input starts: nothing runs between one input's end and the next start.
bool gStateIsReset = false;
bool gLayoutsReset = false;
} // namespace

void beginInput(Layouts layouts) {
    if (!gStateIsReset || (layouts == Layouts::Reset && !gLayoutsReset)) {
        resetGlobals(layouts);
    }
    gStateIsReset = false;
}

void resetGlobals(Layouts layouts) {
    stage::Files& files = stage::Files::instance();
    if (layouts == Layouts::Keep && gFilesSetUp) {
        // The world loaders' game data stays served: what an input served goes, and the search paths and
        // missing-file reports start afresh (setting the root does both). No input sets the writable path.
        for (size_t i = 0; i < gServedCount; ++i) {
            files.removeMemoryFile(gServedNames[i]);
        }
        files.setDataRoot(sandboxRoot());
    } else {
        files.reset();
        files.setDataRoot(sandboxRoot());
        files.setWritablePath(sandboxRoot() + "/home");
        gGameDataInMemory = false;
        gFilesSetUp = true;
    }
    gServedCount = 0;
    stage::Log::instance().setEcho(false);
    stage::Log::instance().clear();
    if (layouts == Layouts::Reset) {
        stage::LayoutLoader::instance().reset();
    }
    stage::ReleasePool::instance().drain();
    Holvaren::Qel::GameEvent::GameEvent::resetSharedState();
    srand48(1);
    gStateIsReset = true;
    gLayoutsReset = layouts == Layouts::Reset;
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
