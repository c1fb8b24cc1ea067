// Runs fuzz inputs once each, without libFuzzer: the seed corpora and the kept regression inputs become a
// plain test of every build (also the gcc and sanitizer builds, where libFuzzer is not linked).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Defined by the fuzz target linked with this main, which gathers files from its arguments and
// passes each one's bytes through this call, timing it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Weak, so a target without an initializer still links; the address is then null, which main tests
// before calling.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr double kSecondsPerInput = 4.0; // the sanitizers slow everything down
#else
constexpr double kSecondsPerInput = 1.0;
#endif

// Names starting with a dot are skipped only while walking a folder; a file given directly is
// taken whatever its name.
void collect(const fs::path& path, std::vector<fs::path>& inputs) {
    if (fs::is_directory(path)) {
        for (const auto& entry : fs::recursive_directory_iterator(path)) {
            if (entry.is_regular_file() && entry.path().filename().string().front() != '.') {
                inputs.push_back(entry.path());
            }
        }
    } else if (fs::is_regular_file(path)) {
        inputs.push_back(path);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize != nullptr) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        collect(argv[i], inputs);
    }
    // Directory iteration has no specified order, so sorting keeps the replay order the same from
    // run to run.
    std::sort(inputs.begin(), inputs.end());
    int slow = 0;
    for (const fs::path& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Printed before the call: if the target aborts, the last such line names the input that
        // did it.
        std::fprintf(stderr, "input %s (%zu bytes)\n", path.c_str(), bytes.size());
        const auto start = std::chrono::steady_clock::now();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Slowness is only counted, so the remaining inputs still run and the exit code reports it
        // at the end. An input taking 1.2 s is too slow at the limit of 1.0 but passes at 4.0.
        if (seconds > kSecondsPerInput) {
            std::fprintf(stderr, "too slow: %s took %.2f s\n", path.c_str(), seconds);
            ++slow;
        }
    }
    std::printf("%zu inputs replayed, %d too slow\n", inputs.size(), slow);
    return slow == 0 ? 0 : 1;
}
