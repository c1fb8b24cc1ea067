/*
 * Provides the game's shared helpers for random numbers, text, scene switching, the back key and
 * the mail call. Formatting starts in the header's format template, which wraps the arguments as
 * FormatValue records, and ends in formatValues, which writes them through BoundedText. Scene
 * switching shares two statics, the remembered scene and a counter; both change together, since
 * runningScreen reuses its last cast until the key built from that counter moves.
 */
#include "util/Utility.h"

#include <cmath>
#include <cstdlib>

#include "stage/loop/KeyListener.h"
#include "stage/loop/Runtime.h"
#include "stage/scene/LayerNode.h"
#include "stage/scene/SceneRoot.h"
#include "stage/system/CalendarClock.h"
#include "stage/system/Jni.h"
#include "stage/system/Log.h"
#include "ui/SceneBase.h"

namespace Holvaren::Util {

namespace {
// Written with slashes, the form in which JNI names classes.
constexpr const char* kActivityClass = "org/holvaren/qel/QelActivity";
} // namespace

void Utility::initSeed() {
    // Without a seed lrand48 repeats the same sequence in every run, so this belongs before the
    // first draw. Two starts within one second still draw alike.
    srand48(static_cast<long>(stage::CalendarClock::instance().seconds()));
}

int Utility::random(int n) {
    if (n == 0) {
        return 0;
    }
    // lrand48 is non-negative, so the remainder lies in 0..|n|-1 (computed in long: no overflow for INT_MIN).
    const long v = lrand48();
    return static_cast<int>(v % static_cast<long>(n));
}

void Utility::split(std::vector<std::string>* out, std::string text, std::string separators) {
    if (out == nullptr) {
        return;
    }
    // text is a copy, so a caller may pass an element of *out itself; clearing the list does not
    // harm it.
    out->clear();
    std::size_t start = 0;
    // With "," as separator "a,,b," gives "a", "" and "b": after the last comma start is 5, the
    // size, and the loop ends. Without a final separator start ends one past the size, so the test
    // must be "less than".
    while (start < text.size()) {
        std::size_t end = text.find_first_of(separators, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        out->push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string Utility::replace(std::string text, std::string search, std::string replacement) {
    // find matches an empty text at every position, so the loop below would keep inserting without
    // end.
    if (search.empty()) {
        return text;
    }
    std::size_t pos = 0;
    while ((pos = text.find(search, pos)) != std::string::npos) {
        text.replace(pos, search.size(), replacement);
        // Stepping over the inserted text keeps a replacement that contains the search text, such
        // as "aa" for "a", from being matched again forever.
        pos += replacement.size();
    }
    return text;
}

namespace {

// Bounded output: appends stop silently at the limit.
class BoundedText {
public:
    explicit BoundedText(std::size_t limit) : mLimit(limit) {}

    bool put(char c) {
        if (mText.size() >= mLimit) {
            return false;
        }
        mText.push_back(c);
        return true;
    }
    void put(std::string_view text) {
        // Cannot wrap below zero, since neither put lets the text grow past the limit.
        const std::size_t room = mLimit - mText.size();
        mText.append(text.substr(0, room));
    }
    // Needs a non-empty text; formatValues calls it only right after a put that succeeded.
    void dropLast() { mText.pop_back(); }
    std::string take() { return std::move(mText); }

private:
    std::size_t mLimit;
    std::string mText;
};

} // namespace

std::string Utility::formatValues(std::string_view templ, const FormatValue* values, std::size_t count) {
    BoundedText out(kFormatLimit);
    std::size_t next = 0;
    const std::size_t length = templ.size();
    for (std::size_t i = 0; i < length; ++i) {
        const char c = templ[i];
        // Every character is written first, even a "%", and taken back once a conversion is
        // recognised. So "a%d" with 5 goes from "a%" to "a" to "a5", while "100%%" ends as "100%".
        const bool written = out.put(c);
        if (i + 1 == length) {
            break;
        }
        if (c != '%') {
            continue;
        }
        ++i;
        const char conversion = templ[i];
        if (conversion != 'd' && conversion != 's') {
            continue; // the "%" stays, the letter is dropped, no value is taken
        }
        // At the limit the "%" was never stored, and dropping a character would remove one that
        // belongs to the text before it.
        if (written) {
            out.dropLast();
        }
        if (next >= count) {
            continue;
        }
        const FormatValue& value = values[next++];
        switch (value.kind) {
        case FormatValue::Kind::Signed:
            out.put(std::to_string(value.signedValue));
            break;
        case FormatValue::Kind::Unsigned:
            out.put(std::to_string(value.unsignedValue));
            break;
        case FormatValue::Kind::Text:
            out.put(value.text);
            break;
        }
    }
    return out.take();
}

void Utility::urlEncode(const char* source, std::string& target) {
    if (source == nullptr) {
        return;
    }
    static const char kHex[] = "0123456789ABCDEF";
    for (const char* p = source; *p != '\0'; ++p) {
        // Unsigned, because a byte from 0x80 up could be negative as a char and the shift below
        // would then index outside kHex. The UTF-8 bytes C3 A9 become "%C3%A9".
        const auto byte = static_cast<unsigned char>(*p);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '.' || byte == '-' || byte == '_' ||
                           byte == '*';
        if (plain) {
            target.push_back(static_cast<char>(byte));
        } else if (byte == ' ') {
            target.push_back('+');
        } else {
            target.push_back('%');
            target.push_back(kHex[byte >> 4]);
            target.push_back(kHex[byte & 0x0F]);
        }
    }
}

std::string Utility::itemAt(const std::vector<std::string>& list, int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= list.size()) {
        return "";
    }
    return list[static_cast<std::size_t>(position)];
}

stage::Watch<stage::SceneRoot> Utility::mNowScene;
uint64_t Utility::mSceneSets = 1;

void Utility::changeScene(stage::SceneRoot* scene, bool fade) {
    if (scene == nullptr) {
        stage::Log::debug("Utility: changeScene without a scene");
        return;
    }
    stage::Runtime& runtime = stage::Runtime::instance();
    bool accepted = false;
    if (runtime.activeScene() == nullptr) {
        accepted = runtime.runScene(scene);
    } else if (fade) {
        accepted = runtime.replaceSceneWithFade(scene, kFadeSeconds, "Fade");
    } else {
        accepted = runtime.replaceScene(scene);
    }
    // A refused switch must leave both statics alone, or the lookups would answer with a scene
    // that is not being shown.
    if (accepted) {
        mNowScene = stage::Watch<stage::SceneRoot>(scene);
        ++mSceneSets;
    }
}

stage::SceneRoot* Utility::getRunningScene() {
    return mNowScene.get();
}

void Utility::setRunningScene(stage::SceneRoot* scene) {
    mNowScene = stage::Watch<stage::SceneRoot>(scene);
    // Raised even for null or the same scene, so that runningScreen makes its cast again.
    ++mSceneSets;
}

stage::Node* Utility::getRunningScreenNode() {
    stage::SceneRoot* scene = getRunningScene();
    return scene == nullptr ? nullptr : scene->childAt(1);
}

uint64_t Utility::runningScreenKey() {
    // Both counts only rise, so their sum changes whenever either does. The scene's end is seen through its
    // children: a scene with a child 1 empties its list as it goes, and one without has no screen to keep.
    return mSceneSets + stage::Node::childListChanges();
}

Qel::Scene::SceneBase* Utility::runningSceneBase() {
    return runningScreen<Qel::Scene::SceneBase>();
}

void Utility::addEventPushBackKeyEnd(stage::LayerNode* layer, std::function<void(stage::Node*)> onBack) {
    if (layer == nullptr) {
        return;
    }
    // A watch, not a raw pointer, because the handler may outlive the layer; onBack then receives
    // null and has to cope with it.
    stage::Watch<stage::LayerNode> target(layer);
    stage::KeyListener::bind(layer, [target, onBack = std::move(onBack)](stage::KeyCode code) {
        if (code != stage::KeyCode::Back) {
            return;
        }
        if (onBack) {
            onBack(target.get());
        } else {
            stage::Runtime::instance().end();
        }
    });
}

double Utility::calcDirection(double x1, double y1, double x2, double y2) {
    // In radians from -pi to pi, measured from the positive x axis: from (0, 0) to (0, 1) it is
    // pi/2.
    return std::atan2(y2 - y1, x2 - x1);
}

double Utility::calcDistance(int x1, int y1, int x2, int y2) {
    // Differences in 64 bits: far-apart points would overflow 32-bit arithmetic.
    const auto dx = static_cast<double>(static_cast<int64_t>(x2) - x1);
    const auto dy = static_cast<double>(static_cast<int64_t>(y2) - y1);
    return std::sqrt(dx * dx + dy * dy);
}

void Utility::sendMail() {
    auto method = stage::Jni::instance().findStaticMethod(kActivityClass, "sendMail", "()V");
    // Does nothing when the lookup yields no method or no callable; "()V" is the JNI signature for
    // no arguments and no result.
    if (method && method->call) {
        method->call();
    }
}

bool Utility::convertSjis(const unsigned char* /*source*/, unsigned char* /*destination*/,
                          std::size_t* /*length*/) {
    // Reports success although neither the buffer nor the length was touched, so the caller must
    // not read the destination as a result.
    return true;
}

std::string Utility::sjisToString(const unsigned char* /*source*/) {
    // This overload drops its input, while the string overload hands its input back unchanged.
    return "";
}

std::string Utility::sjisToString(const std::string& source) {
    return source;
}

} // namespace Holvaren::Util
