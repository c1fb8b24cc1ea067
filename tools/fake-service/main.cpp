// qel-fake-service: the local stand-in for the player-data web service (see README.md).
#include "FakeService.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The handler only sets this flag, since little else is allowed inside a signal handler; the loop
// in main() polls it and does the real shutdown.
volatile std::sig_atomic_t gStop = 0;

void onSignal(int) {
    gStop = 1;
}

// Gives back 2 so that a caller can write "return usage(...)"; --help passes an empty reason,
// ignores the result and exits with 0.
int usage(const std::string& why) {
    if (!why.empty()) {
        std::cerr << "qel-fake-service: " << why << "\n";
    }
    std::cerr
        << "usage: qel-fake-service [--host ADDRESS] [--port N] [--state FILE] [--app-code CODE]\n"
           "                        [--login-seconds N] [--max-seconds N] [--fault PATH=KIND[:N]]...\n"
           "  KIND: slow, malformed, wrong-types, http500, cut, code-N, need-login; PATH \"*\" for all\n";
    return 2;
}

// Accepts a decimal number only when the whole text is used up and lies within low to high, both
// included; otherwise *out keeps its old value. For --port, "80x" stops at the x and fails, and
// "70000" is above 65535. An empty text needs its own test, because strtol leaves end on the
// terminator there.
bool number(const std::string& text, long low, long high, long* out) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < low || value > high) {
        return false;
    }
    *out = value;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QelFake::FakeService::Options options;
    // From the environment, the code stays out of the process list.
    if (const char* code = std::getenv("QEL_FAKE_APP_CODE"); code != nullptr && *code != '\0') {
        // Only the default is set here; an --app-code option, read later, replaces it.
        options.appCode = code;
    }
    long port = 8080;
    long maxSeconds = 0;
    std::vector<std::string> faults;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage("");
            return 0;
        }
        // Every option but help takes a value, so this one test serves them all and the ++i below
        // cannot run past argv.
        if (i + 1 >= argc) {
            return usage("option " + arg + " needs a value");
        }
        const std::string value = argv[++i];
        long n = 0;
        if (arg == "--port") {
            if (!number(value, 0, 65535, &port)) {
                return usage("--port takes 0 to 65535");
            }
        } else if (arg == "--host") {
            options.host = value;
        } else if (arg == "--state") {
            options.stateFile = value;
        } else if (arg == "--app-code") {
            options.appCode = value;
        } else if (arg == "--login-seconds") {
            if (!number(value, 1, 100000000, &n)) {
                return usage("--login-seconds takes a positive number");
            }
            options.loginSeconds = static_cast<int>(n);
        } else if (arg == "--max-seconds") {
            if (!number(value, 1, 100000000, &maxSeconds)) {
                return usage("--max-seconds takes a positive number");
            }
        } else if (arg == "--fault") {
            faults.push_back(value);
        } else {
            return usage("unknown option " + arg);
        }
    }

    QelFake::FakeService service(options);
    for (const std::string& fault : faults) {
        // Faults wait until the service exists, which needs the finished options, and are in place
        // before the first request can arrive.
        if (!service.addFault(fault)) {
            return usage("cannot read the fault " + fault);
        }
    }
    // Installed before start(), so a signal during start-up is kept in gStop and the loop ends at
    // its first test.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    if (service.start(static_cast<int>(port)) < 0) {
        std::cerr << "qel-fake-service: " << service.error() << "\n";
        return 1;
    }
    // With --port 0 this line is how a caller learns the port; endl flushes it at once, also into
    // a pipe.
    std::cout << "listening on " << service.baseUrl() << std::endl;
    // start() can succeed and still leave a message; it is shown as a warning and the service goes
    // on.
    if (!service.error().empty()) {
        std::cerr << "qel-fake-service: " << service.error() << "\n";
    }

    const auto started = std::chrono::steady_clock::now();
    // logLines() returns the whole log each time, so this counts the lines already written: with 5
    // printed and 7 returned, only the last two follow.
    size_t printed = 0;
    while (gStop == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::vector<std::string> lines = service.logLines();
        for (; printed < lines.size(); ++printed) {
            std::cerr << lines[printed] << "\n";
        }
        if (maxSeconds > 0 &&
            std::chrono::steady_clock::now() - started >= std::chrono::seconds(maxSeconds)) {
            break;
        }
    }
    service.stop();
    return 0;
}
