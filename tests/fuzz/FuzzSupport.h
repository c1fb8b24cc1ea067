#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/ModelForward.h"

// Shared set-up of the fuzz targets. Every target runs its inputs in one process, so whatever global state an
// input can touch is put back before the next one: the file utilities point at a private temporary folder,
// the debug log, the release pool, the layout cache, the event flags and the random generator are reset.
namespace QelFuzz {

// The temporary folder that serves as data root (and, under "home/", as writable directory). Created on
// first use, removed at exit.
const std::string& sandboxRoot();

// Writes bytes to a file below the sandbox root, creating folders; returns the full path.
std::string writeSandboxFile(const std::string& relativePath, std::string_view bytes);
std::string writeSandboxFile(const std::string& relativePath, const uint8_t* data, size_t size);

// Serves bytes from memory under the name (see stage::Files::setMemoryFile) until the input ends. The world
// loaders read their input so, with no disk access.
void serveFile(const std::string& name, const uint8_t* data, size_t size);

// Copies a file of the source tree (relative to its root) into the sandbox under the same name.
void copyFromSource(const std::string& relativePath);

// The companions a load of a scenario or save reads besides the file under test, served for each input
// (after its reset; no input writes them; with Layouts::Keep they stay served from one input to the next): by
// default small, well-formed ones from memory (empty event and skill lists, a value sheet holding only the
// names of the vassal candidates) so that an input costs what its own bytes cost; with QEL_FUZZ_SHIPPED_DATA
// set, the shipped event, skill and value files, copied into the sandbox once, for a short run over the full
// path. The JSON and layout readers have fuzz targets of their own.
void serveGameData();

// Saves the game as the autosave does and gives the bytes; a refused save breaks the property. By default
// the save is built in memory (no file: the file round has tests of its own); with QEL_FUZZ_SHIPPED_DATA it
// also goes through the writer's temporary file and rename at `path`, and must match the memory image.
std::string saveGame(Holvaren::Qel::PlayerAttribute* attribute, Holvaren::Qel::DatabasePipe* pipe,
                     const std::string& path);

// Reads a file whole ("" when it cannot be read).
std::string readFile(const std::string& path);

// What becomes of the layout cache and the game data between inputs. The world loaders read only the value
// sheet, the same file for every input, so they keep its parsed document; and they keep the game data that
// serveGameData() served (no input changes it), while the files served by serveFile() go.
enum class Layouts { Reset, Keep };

// Puts every shared state back as described above.
void resetGlobals(Layouts layouts = Layouts::Reset);

// Releases what the input left in the release pool (an end of frame).
void endFrame();

// An input's start: resetGlobals() unless the previous input's end just did it, with as much reset.
void beginInput(Layouts layouts);

// One input's run: shared state is reset when it starts and again when it ends, so that an input frees
// everything it allocated (libFuzzer takes an input that ends with more allocations than frees for a
// suspected leak and re-runs it under the leak checker, which is slow). The start skips the reset when the
// previous input's end just did it.
class Input {
public:
    explicit Input(Layouts layouts = Layouts::Reset) : mLayouts(layouts) { beginInput(mLayouts); }
    ~Input() { resetGlobals(mLayouts); }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

private:
    Layouts mLayouts;
};

// Splits fuzz input into pieces at each zero byte (a text seed with no zero byte is one piece).
std::vector<std::string> splitInput(const uint8_t* data, size_t size);

// Stops the process with a message: how a target reports a broken property to the fuzzer.
[[noreturn]] void fail(const std::string& what);

} // namespace QelFuzz
