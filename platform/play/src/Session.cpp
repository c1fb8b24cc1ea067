/*
 * Drives a running game from text commands read line by line and writes the resulting screen as
 * text. run lets the game settle, prints it, then for each command calls execute, settles again
 * and prints again, so a command acts on a screen at rest. execute finds its target through
 * widgetOf, by number or by path, and hands the gesture to the touch router, whose refusal becomes
 * the message in why. Outcomes double as exit codes, so a script stops at its first failure while
 * an interactive session carries on.
 */
#include "stage/play/Session.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

#include "stage/layout/Timeline.h"
#include "stage/loop/KeyListener.h"
#include "stage/loop/Runtime.h"
#include "stage/loop/Scheduler.h"
#include "stage/loop/TouchRouter.h"
#include "stage/net/HttpClient.h"
#include "stage/scene/Node.h"
#include "stage/store/PurchaseStore.h"
#include "stage/widgets/Control.h"
#include "stage/widgets/Pager.h"
#include "stage/widgets/PercentSlider.h"
#include "stage/widgets/ScrollBox.h"
#include "stage/widgets/TextInput.h"

namespace stage::play {

namespace {

constexpr const char* kHelp =
    "commands: tap N|PATH, type [N|PATH] TEXT (\\xNN, \\\\), slide N|PATH P, swipe N|PATH next|prev,\n"
    "  scroll N|PATH H V, back, wait N (frames), auto N|end, expect TEXT, print, save FILE,\n"
    "  store ok|cancel|fail TEXT|restore (the purchase package's answer), quit, help\n";

// Takes the first word off the front of *rest. Leading spaces are skipped, but just one space
// after the word is dropped, so "3  hi" gives "3" and leaves " hi": further spaces belong to the
// text of type or expect. A blank string gives "" and is cleared.
std::string firstWord(std::string* rest) {
    size_t start = rest->find_first_not_of(' ');
    if (start == std::string::npos) {
        rest->clear();
        return "";
    }
    size_t end = rest->find(' ', start);
    std::string word = rest->substr(start, end == std::string::npos ? std::string::npos : end - start);
    *rest = end == std::string::npos ? "" : rest->substr(end + 1);
    return word;
}

// At most seven digits, so atoi can't overflow on a word that passes. A sign or a decimal point
// fails, and a longer run of digits is taken for a path.
bool isNumber(const std::string& word) {
    return !word.empty() && word.size() < 8 && word.find_first_not_of("0123456789") == std::string::npos;
}

std::string refusalOf(const Delivery& delivery, const Control* widget, const Screen& screen) {
    if (delivery.refusal == Refusal::Covered) {
        const Control* cover = TouchRouter::instance().coverOf(widget);
        // The cover is looked up afresh after the refusal, so it may come back null; then "?"
        // stands in for its path.
        return std::string("covered by \"") + (cover != nullptr ? screen.pathOf(cover) : std::string("?")) +
               "\"";
    }
    return std::string("refused: ") + refusalName(delivery.refusal);
}

} // namespace

Session::Session(GameSide side, Hooks hooks) : mScreen(std::move(side)), mHooks(std::move(hooks)) {}

std::string Session::unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
            out += static_cast<char>(std::strtol(text.substr(i + 2, 2).c_str(), nullptr, 16));
            // Exactly two hex digits are consumed; with the loop's own ++i this passes all four
            // characters, so \x414 becomes "A4".
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Returns null with the reason in *why. Digits are tried as a number first, so a node whose whole
// path is a short number can't be reached by that path here.
Control* Session::widgetOf(const std::string& token, std::string* why) {
    if (isNumber(token)) {
        Control* control = mScreen.numbered(std::atoi(token.c_str()));
        if (control == nullptr) {
            *why = "no widget numbered " + token + " in the last print";
        }
        return control;
    }
    Node* node = mScreen.find(token, why);
    if (node == nullptr) {
        return nullptr;
    }
    // A path may lead to a plain node, which can't take a gesture, so it is turned down here and
    // not in every command.
    auto* control = dynamic_cast<Control*>(node);
    if (control == nullptr) {
        *why = "\"" + token + "\" is not a widget";
    }
    return control;
}

// Runs frames until the game is at rest and returns false if a bound is reached first. Rest means
// ten frames in a row with nothing pending and an unchanged print; an ended or paused runtime
// counts as settled at once.
bool Session::settle() {
    Runtime& runtime = Runtime::instance();
    const float dt = runtime.frameInterval();
    std::string last = mScreen.print();
    int still = 0;
    // While HTTP replies are awaited the frames follow real time, which alone counts against its own bound.
    const auto waitStart = std::chrono::steady_clock::now();
    // elapsed is game time and grows just on frames with no HTTP request in flight, so a slow
    // reply doesn't use up the game's bound. With a frame of 0.02 s and a bound of 10 s, about 500
    // such frames run.
    for (double elapsed = 0.0; elapsed < mBoundSeconds;) {
        if (runtime.hasEnded() || !runtime.isAnimating()) {
            return true;
        }
        const bool awaiting = HttpClient::instance().inFlight() > 0;
        if (awaiting) {
            // Measured from the start of settle, not from the start of the request, and tested
            // only while a reply is awaited.
            if (std::chrono::steady_clock::now() - waitStart > std::chrono::seconds(kNetworkBoundSeconds)) {
                return false;
            }
            // Without the pause the loop would spin through frames at full speed while the network
            // needs real time.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } else {
            elapsed += dt;
        }
        runtime.frame(dt);
        std::string now = mScreen.print();
        const GameSide& side = mScreen.side();
        // An unchanged print isn't enough: a delayed task or a reply still on its way can change
        // the screen later, so either of them holds off the count.
        const bool moving = runtime.isTransitioning() || runtime.pendingTasks() > 0 ||
                            runtime.scheduler().timedActionCount() > 0 || Timeline::playingOnceCount() > 0 ||
                            HttpClient::instance().inFlight() > 0 || (side.busy && side.busy());
        // One moving or differing frame starts the count again from zero. A print that changes on
        // every frame therefore runs into the bound.
        still = (!moving && now == last) ? still + 1 : 0;
        if (still >= 10) {
            return true;
        }
        last = std::move(now);
    }
    return false;
}

// Carries out one line without settling or printing, which is left to run. *why holds the reason
// on Failed and Unmet, but may also carry a note on Done, as help and back do.
Session::Outcome Session::execute(const std::string& line, std::string* why) {
    std::string rest = line;
    const std::string command = firstWord(&rest);
    TouchRouter& router = TouchRouter::instance();
    auto delivered = [&](const Delivery& delivery, const Control* widget) {
        if (delivery.delivered()) {
            return Outcome::Done;
        }
        *why = refusalOf(delivery, widget, mScreen);
        return Outcome::Failed;
    };
    if (command.empty() || command[0] == '#') {
        return Outcome::Done;
    }
    if (command == "quit") {
        return Outcome::Quit;
    }
    if (command == "help") {
        *why = kHelp;
        return Outcome::Done;
    }
    // Nothing to do, since run prints the screen after each command that passes.
    if (command == "print") {
        return Outcome::Done;
    }
    if (command == "wait") {
        const std::string count = firstWord(&rest);
        if (!isNumber(count)) {
            *why = "wait takes a number of frames";
            return Outcome::Failed;
        }
        // These frames run whether or not the game is at rest; run still settles afterwards, so
        // the printed screen may be later than N frames.
        for (int i = 0; i < std::atoi(count.c_str()); ++i) {
            Runtime::instance().frame();
        }
        return Outcome::Done;
    }
    if (command == "back") {
        const Delivery delivery = router.key(KeyCode::Back);
        // A back key that no one takes is a note and not a failure, so a script goes on past it.
        if (!delivery.delivered()) {
            *why = "no screen listens for the back key";
        }
        return Outcome::Done;
    }
    if (command == "expect") {
        // rest is used whole, with trailing spaces. The text must lie within a single visible
        // string; words split over two labels don't match.
        const std::string wanted = unescape(rest);
        for (const std::string& text : mScreen.visibleStrings()) {
            if (text.find(wanted) != std::string::npos) {
                return Outcome::Done;
            }
        }
        *why = "no visible text holds \"" + Screen::escape(wanted) + "\"";
        // Unmet is kept apart from Failed so that the exit code tells a false expectation from a
        // command that couldn't be carried out.
        return Outcome::Unmet;
    }
    if (command == "save" || command == "auto") {
        const std::string argument = firstWord(&rest);
        const auto& hook = command == "save" ? mHooks.save : mHooks.autoPlay;
        if (argument.empty()) {
            *why = command + " takes an argument";
            return Outcome::Failed;
        }
        *why = hook ? hook(argument) : command + " is not available";
        return why->empty() ? Outcome::Done : Outcome::Failed;
    }
    if (command == "store") {
        // The purchase package's answer to the purchase waiting for one, else to the next; or a restore.
        std::string message = rest;
        const std::string answer = firstWord(&message);
        using Answer = PurchaseStore::Answer;
        const Answer kind = answer == "ok"        ? Answer::Ok
                            : answer == "cancel"  ? Answer::Cancel
                            : answer == "fail"    ? Answer::Fail
                            : answer == "restore" ? Answer::Restore
                                                  : Answer::None;
        // Text is accepted after fail alone: "store ok now" is refused, while "store fail" with no
        // text passes with an empty message.
        if (kind == Answer::None || (kind != Answer::Fail && !message.empty())) {
            *why = "store takes ok, cancel, fail TEXT or restore";
            return Outcome::Failed;
        }
        PurchaseStore::instance().answerOnce(kind, kind == Answer::Fail ? unescape(message) : "");
        return Outcome::Done;
    }
    if (command == "tap" || command == "slide" || command == "swipe" || command == "scroll") {
        const std::string target = firstWord(&rest);
        Control* widget = widgetOf(target, why);
        if (widget == nullptr) {
            return Outcome::Failed;
        }
        if (command == "tap") {
            return delivered(router.tap(widget), widget);
        }
        if (command == "slide") {
            auto* slider = dynamic_cast<PercentSlider*>(widget);
            const std::string percent = firstWord(&rest);
            if (slider == nullptr || !isNumber(percent)) {
                *why = "slide takes a slider and a percent";
                return Outcome::Failed;
            }
            // isNumber has ruled out signs and fractions but not values above 100; those go to the
            // router as they are.
            return delivered(router.slide(slider, std::atoi(percent.c_str())), widget);
        }
        if (command == "swipe") {
            auto* pager = dynamic_cast<Pager*>(widget);
            const std::string direction = firstWord(&rest);
            if (pager == nullptr || (direction != "next" && direction != "prev")) {
                *why = "swipe takes a page view and next or prev";
                return Outcome::Failed;
            }
            return delivered(router.swipe(pager, direction == "next" ? 1 : -1), widget);
        }
        auto* box = dynamic_cast<ScrollBox*>(widget);
        const std::string horizontal = firstWord(&rest);
        const std::string vertical = firstWord(&rest);
        if (box == nullptr || horizontal.empty() || vertical.empty()) {
            *why = "scroll takes a scroll view and two percents";
            return Outcome::Failed;
        }
        // Read as floats, so unlike slide these percents may have a fraction or a sign.
        return delivered(router.scroll(box, std::strtof(horizontal.c_str(), nullptr),
                                       std::strtof(vertical.c_str(), nullptr)),
                         widget);
    }
    if (command == "type") {
        // "type N TEXT", "type PATH TEXT", or "type TEXT" into the only field of the last print.
        std::string text = rest;
        const std::string target = firstWord(&text);
        std::string ignored;
        Control* widget = nullptr;
        // The first word is a target only if it names something on the screen. In "type hello
        // world" with no node "hello", the whole "hello world" is the text. The failed search
        // writes to ignored, because falling back is no error.
        if (!target.empty() && (isNumber(target) ? mScreen.numbered(std::atoi(target.c_str())) != nullptr
                                                 : mScreen.find(target, &ignored) != nullptr)) {
            widget = widgetOf(target, why);
        } else {
            text = rest;
            // Numbers are tried from 1 up to the first gap, and the first text field found is
            // used.
            for (int n = 1; mScreen.numbered(n) != nullptr; ++n) {
                if (dynamic_cast<TextInput*>(mScreen.numbered(n)) != nullptr) {
                    widget = mScreen.numbered(n);
                    break;
                }
            }
        }
        // The cast gives null for a null widget as well, so one message covers no match, a plain
        // node and a widget of another kind.
        auto* field = dynamic_cast<TextInput*>(widget);
        if (field == nullptr) {
            *why = "type needs a text field";
            return Outcome::Failed;
        }
        return delivered(router.type(field, unescape(text)), widget);
    }
    *why = "unknown command \"" + command + "\" (help lists them)";
    return Outcome::Failed;
}

// Returns 0 on quit or at the end of input, else the Outcome that ended the run. In interactive
// mode only the first settle can end it with an error; later failures are printed and the loop
// goes on.
int Session::run(std::istream& in, std::ostream& out, bool interactive) {
    std::string line;
    int number = 0;
    if (!settle()) {
        out << "the game did not settle within " << mBoundSeconds << " s\n";
        return static_cast<int>(Outcome::Bound);
    }
    out << mScreen.print();
    if (interactive) {
        out << "> " << std::flush;
    }
    while (std::getline(in, line)) {
        // Blank lines and comments are counted too, so the number in a message matches the line of
        // the script.
        ++number;
        if (!interactive) {
            // Echoes the command behind a prompt, so a script's output reads like an interactive
            // session.
            out << "> " << line << "\n";
        }
        std::string why;
        const Outcome outcome = execute(line, &why);
        const std::string first = line.substr(0, line.find(' '));
        // Skips the settle and the print, so blank lines and comments run no frames.
        if (line.find_first_not_of(' ') == std::string::npos || first[0] == '#') {
            if (interactive) {
                out << "> " << std::flush;
            }
            continue;
        }
        if (outcome == Outcome::Quit) {
            return 0;
        }
        if (!why.empty() && (outcome == Outcome::Done)) {
            // help ends its text with a newline and the other notes don't, so one is added only
            // where it is missing.
            out << why << (why.back() == '\n' ? "" : "\n");
        }
        if (outcome == Outcome::Failed || outcome == Outcome::Unmet) {
            out << "line " << number << ": " << why << "\n";
            if (!interactive) {
                return static_cast<int>(outcome);
            }
        }
        // Reached after a failed command too when interactive, so the next prompt again follows a
        // settled screen.
        if (!settle()) {
            out << "line " << number << ": the game did not settle within " << mBoundSeconds << " s\n";
            if (!interactive) {
                return static_cast<int>(Outcome::Bound);
            }
        }
        out << mScreen.print();
        if (interactive) {
            out << "> " << std::flush;
        }
    }
    return 0;
}

} // namespace stage::play
