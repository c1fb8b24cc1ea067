// stage_play: the game in a terminal. See tools/README.md.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "FakeService.h"
#include "online/Syndrel.h"
#include "shell/AppDelegate.h"
#include "stage-play/GameSide.h"
#include "stage/loop/Runtime.h"
#include "stage/loop/TouchRouter.h"
#include "stage/net/HttpClient.h"
#include "stage/play/Session.h"
#include "stage/store/PurchaseStore.h"
#include "stage/system/CalendarClock.h"
#include "stage/system/Files.h"
#include "stage/system/Settings.h"

namespace {

// Printed for --help and after each refused option. The accepted values are enforced in main's
// option loop, so both must change together.
constexpr const char* kUsage =
    "usage: stage_play [--data DIR] [--home DIR] [--seed S] [--script FILE|-]\n"
    "                  [--fake-service | --service URL] [--purchases ok|cancel|fail]\n"
    "                  [--autoplay [--nation K] [--choice C]]\n";

int badOptions(const std::string& why) {
    std::cerr << "stage_play: " << why << "\n" << kUsage;
    return 1;
}

// Leaves value untouched when the text is refused, so the caller's default survives. Blanks, a
// plus sign and a decimal point are all refused.
bool wholeNumber(const std::string& text, long long* value) {
    if (text.empty() || text.find_first_not_of("-0123456789") != std::string::npos) {
        return false;
    }
    *value = std::atoll(text.c_str());
    return true;
}

// The address's form is the build setting's: http or https, a path ending in "/api/", plain http only to this
// machine (the login's body carries the player credential). "" when it may be used, else why not.
std::string serviceProblem(const std::string& url) {
    const std::string api = "/api/";
    const size_t host = url.find("://");
    const bool apiPath =
        url.size() >= api.size() && url.compare(url.size() - api.size(), api.size(), api) == 0;
    if (host == std::string::npos || !apiPath || url.find('/', host + 3) == host + 3) {
        return "--service takes an http or https address whose path ends in /api/: " + url;
    }
    // The rules on scheme and machine are left to the HTTP client, whose empty answer means that
    // it accepts the address.
    const std::string refused = stage::HttpClient::checkAddress(url);
    return refused.empty() ? "" : "--service " + url + ": " + refused;
}

} // namespace

// Reads and checks the options, prepares the home, clock and service, then runs the application
// and its session in an inner block. Only after that block are the settings closed and a temporary
// home deleted.
int main(int argc, char** argv) {
    std::string data = QEL_SOURCE_DIR;
    std::string home;
    std::string script;
    bool seeded = false;
    long long seed = 0;
    bool autoplay = false;
    long long nation = 0;
    long long choice = 1;
    bool fakeService = false;
    std::string serviceUrl;
    std::string purchases;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Moves i on to the option's value. At the end of the line it returns false, so the chain
        // below falls through to the "bad option" answer.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) {
                return false;
            }
            *out = argv[++i];
            return true;
        };
        std::string text;
        if (option == "--help" || option == "-h") {
            std::cout << kUsage;
            // The conditions of this chain do the storing, which is why some bodies are empty. A
            // value that fails its check makes the branch false, and the last else then reports
            // the option by name.
            return 0;
        } else if (option == "--data" && value(&data)) {
        } else if (option == "--home" && value(&home)) {
        } else if (option == "--script" && value(&script)) {
        } else if (option == "--seed" && value(&text) && wholeNumber(text, &seed)) {
            // Kept apart from the number because 0 is a valid seed.
            seeded = true;
        } else if (option == "--fake-service") {
            fakeService = true;
        } else if (option == "--service" && value(&serviceUrl)) {
            const std::string problem = serviceProblem(serviceUrl);
            if (!problem.empty()) {
                return badOptions(problem);
            }
        } else if (option == "--purchases" && value(&purchases) &&
                   (purchases == "ok" || purchases == "cancel" || purchases == "fail")) {
        } else if (option == "--autoplay") {
            autoplay = true;
        } else if (option == "--nation" && value(&text) && wholeNumber(text, &nation) && nation >= 0) {
        } else if (option == "--choice" && value(&text) && wholeNumber(text, &choice) && choice >= 1 &&
                   choice <= 3) {
        } else {
            return badOptions("bad option " + option);
        }
    }
    if (autoplay && !script.empty()) {
        return badOptions("--autoplay plays its own commands: no --script");
    }
    if (fakeService && !serviceUrl.empty()) {
        return badOptions("--fake-service and --service name two services: give one");
    }
    // Runs after the conflict check above, so --autoplay together with --service uses the given
    // address and starts no local service.
    if (autoplay && serviceUrl.empty()) {
        fakeService = true; // the title logs in, as qel-tool autoplay's world expects
    }
    if (!std::filesystem::is_directory(std::filesystem::path(data) / "res")) {
        return badOptions("no res folder in " + data);
    }
    if (!script.empty() && script != "-" && !std::ifstream(script)) {
        return badOptions("cannot read " + script);
    }
    // Piped input counts as a script too. Such runs get a throwaway home unless --home names one,
    // while a session typed at a terminal keeps the default writable folder.
    const bool fromScript = autoplay || !script.empty() || !isatty(STDIN_FILENO);
    std::string temporary;
    if (home.empty() && fromScript) {
        // Must be a writable array, because mkdtemp replaces the X characters in place with the
        // name it created.
        char pattern[] = "/tmp/stage-play-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            return badOptions("cannot make a temporary home");
        }
        // temporary stays empty for a home the user chose, and that is what keeps such a folder
        // from being deleted at the end.
        home = temporary = pattern;
    }

    stage::Files& files = stage::Files::instance();
    // The folders and the clock are set before the application launches, so its start already sees
    // them.
    files.setDataRoot(data);
    if (!home.empty()) {
        files.setWritablePath(home);
    }
    if (seeded) {
        stage::CalendarClock::instance().set(seed);
    }
    // The local fake of the web service, in this process on a free loopback port, its state in the home.
    std::unique_ptr<QelFake::FakeService> service;
    if (fakeService) {
        QelFake::FakeService::Options options;
        options.appCode = Holvaren::BuildSettings::APPLICATION_CODE;
        // Read after setWritablePath, so the state lands in the chosen home and disappears with a
        // temporary one.
        options.stateFile = files.writablePath() + "fake-service.json";
        service = std::make_unique<QelFake::FakeService>(options);
        // A negative result means failure. The port actually used is asked from the service later,
        // when the game is given its address.
        if (service->start(0) < 0) {
            return badOptions(service->error());
        }
    }
    int code = 0;
    std::string summary;
    {
        // The application's lifetime is this block. code and summary are declared outside it
        // because they are needed after the session has run or ended.
        AppDelegate app;
        app.requestContextAttributes();
        app.onLaunchFinished();
        if (service) {
            Holvaren::Syndrel::Syndrel::setUrl("http://127.0.0.1:" + std::to_string(service->port()));
        } else if (!serviceUrl.empty()) {
            // setUrl adds "/api/" itself.
            Holvaren::Syndrel::Syndrel::setUrl(serviceUrl.substr(0, serviceUrl.size() - 4));
        }
        using Answer = stage::PurchaseStore::Answer;
        // Without --purchases the store keeps its own default answer. Only "fail" comes with a
        // message.
        if (!purchases.empty()) {
            stage::PurchaseStore::instance().setAnswer(purchases == "ok"       ? Answer::Ok
                                                       : purchases == "cancel" ? Answer::Cancel
                                                                               : Answer::Fail,
                                                       purchases == "fail" ? "declined (--purchases fail)"
                                                                           : "");
        }
        // The automatic player gets the same seed, nation and choice as the command line, writes
        // its month lines to stdout and leaves its summary in the string above.
        stage::play::Session session(
            StagePlay::gameSide(), {StagePlay::copyLastSave,
                                    StagePlay::autoPlayer({static_cast<long>(seed), static_cast<int>(nation),
                                                           static_cast<int>(choice), false},
                                                          &std::cout, &summary)});
        // Tests lower the settling bound to reach it in a few frames.
        if (const char* bound = std::getenv("STAGE_PLAY_BOUND_SECONDS")) {
            const float seconds = std::strtof(bound, nullptr);
            // strtof gives 0 for text that isn't a number, so a bad or negative setting leaves the
            // session's own bound in place.
            if (seconds > 0.0f) {
                session.setBoundSeconds(seconds);
            }
        }
        if (autoplay) {
            std::istringstream commands(StagePlay::autoplayScript(static_cast<int>(nation)));
            code = session.run(commands, std::cout, false);
            // Still empty if the life didn't come to its end, in which case nothing is added to
            // the output.
            std::cout << summary;
        } else if (script.empty() || script == "-") {
            // The last argument is true only for a person typing at a terminal. "--script -" reads
            // the same stream but counts as a script.
            code = session.run(std::cin, std::cout, !fromScript);
        } else {
            std::ifstream in(script);
            code = session.run(in, std::cout, false);
        }
        // The scenes and everything they run go before the application object.
        stage::Runtime::instance().reset();
        stage::TouchRouter::instance().reset();
    }
    // Closed before the home is removed, so no settings are still open in a folder that is being
    // deleted.
    stage::Settings::instance().close();
    if (!temporary.empty()) {
        std::error_code error;
        // With the error code form a failed cleanup neither throws nor changes the session's exit
        // code.
        std::filesystem::remove_all(temporary, error);
    }
    return code;
}
