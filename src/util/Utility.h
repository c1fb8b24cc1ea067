#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "stage/scene/Watch.h"

namespace stage {
class Node;
class LayerNode;
class SceneRoot;
} // namespace stage

namespace Holvaren::Qel::Scene {
class SceneBase;
class MainScene;
} // namespace Holvaren::Qel::Scene

namespace Holvaren::Util {

// The game's toolbox of static functions. Never instantiated.
//
// Random numbers: random() is the only random source of the whole game (C library lrand48); nothing else may
// draw from or reseed that generator.
//
// Running screen: changeScene() remembers the scene it switches to; getRunningScene() returns it. The screen
// layer is the scene's child at position 1 (after the default camera). Prefer the checked helpers
// runningSceneBase() and runningMainScene(), which give null when there is no running scene, when child 1 is
// missing, or when it is of another class (the story screen, a fade).
//
// Tests of other areas install a running screen like this (MyScreen has the usual static create(root);
// Scene::SceneBase itself serves for a plain layout):
//     CustomScene* scene = Scene::SceneBase::createSceneFrom<MyScreen>("res/Scene/X.csb"); // or
//     CustomScene* scene = CustomScene::createWith(MyScreen::create(root), root);           // any tree
//     Util::Utility::changeScene(scene, false); // runs it (first scene) or replaces the running one
//     stage::Runtime::instance().frame();       // it enters; its entry hook makes the message box
// When only the lookups matter, Util::Utility::setRunningScene(scene) remembers a scene without running it
// (the scene is not retained: keep a count on it while the test needs it).
class Utility {
public:
    Utility() = delete;

    // Seeds the generator with the calendar time in whole seconds.
    static void initSeed();
    // 0 to n-1 (0 to |n|-1 for a negative n). n == 0 gives 0 without drawing; any other n draws exactly once.
    static int random(int n);

    // Replaces *out with the pieces of text between any of the separator characters. An empty text gives no
    // pieces; empty pieces between separators stay; a single trailing separator adds no empty piece.
    static void split(std::vector<std::string>* out, std::string text, std::string separators);
    // Every non-overlapping occurrence, left to right; inserted text is not searched again. An empty search
    // text returns the text unchanged.
    static std::string replace(std::string text, std::string search, std::string replacement);

    // The game's own formatter: "%d" inserts the next value as a decimal integer, "%s" the next value as
    // text. A value of the other kind is inserted as its text; a conversion with no value left inserts
    // nothing; "%" followed by any other character keeps the "%" and drops that character; a final "%" is
    // kept. Output stops at kFormatLimit characters. Values: integers (and enums), or texts (std::string,
    // string_view, const char*; a null const char* is empty). The template is never handed to a printf-family
    // call.
    template <class... Args>
    static std::string format(std::string_view templ, const Args&... values);
    static constexpr std::size_t kFormatLimit = 102399;

    // Appends the form-urlencoded bytes of source to target: letters, digits and ".-_*" as they are, a space
    // as "+", every other byte as "%XX" (upper case). A null source appends nothing.
    static void urlEncode(const char* source, std::string& target);

    // Position of the first element equal to value, or 0xFFFFFFFF when none (or when list is null).
    template <class T, class U>
    static unsigned int indexOf(const std::vector<T>* list, const U& value);
    template <class T, class U>
    static unsigned int indexOf(const std::vector<T>& list, const U& value) {
        return indexOf(&list, value);
    }

    // The item at position, or "" outside the list. Every pick of a list item by position goes through it.
    static std::string itemAt(const std::vector<std::string>& list, int position);

    // Replaces the running scene with scene and remembers it: with a 0.7 s fade named "Fade" when fade is
    // true, directly otherwise. When nothing runs yet, the scene is simply run. A switch the runtime refuses
    // (another already requested, or scene already running) changes nothing.
    static void changeScene(stage::SceneRoot* scene, bool fade);
    // The scene last given to changeScene (null before the first; null once that scene has been destroyed).
    static stage::SceneRoot* getRunningScene();
    // For tests only: remember scene without switching to it. The start-up must not call it: the running
    // scene stays null until the story screen hands over through changeScene.
    static void setRunningScene(stage::SceneRoot* scene);

    // Child 1 of the running scene, or null.
    static stage::Node* getRunningScreenNode();
    // Rises whenever getRunningScreenNode may answer differently: with every scene remembered and every
    // change of any node's children (the scene's own, or their end with the scene).
    static uint64_t runningScreenKey();
    // The running screen as T, or null when there is none or it is of another class. The computer turns ask
    // many times a frame, so the cast is made again only when the key has changed.
    template <class T>
    static T* runningScreen() {
        static uint64_t seenKey = 0;
        static T* seen = nullptr;
        const uint64_t key = runningScreenKey();
        if (key != seenKey) {
            seen = dynamic_cast<T*>(getRunningScreenNode());
            seenKey = key;
        }
        return seen;
    }
    static Qel::Scene::SceneBase* runningSceneBase();
    // A template only so that this header needs no main-screen header; call it as runningMainScene().
    template <class M = Qel::Scene::MainScene>
    static M* runningMainScene() {
        return runningScreen<M>();
    }

    // Not called by the game; kept so that the class is complete.
    static double calcDirection(double x1, double y1, double x2, double y2);
    static double calcDistance(int x1, int y1, int x2, int y2);
    // The back key (shared with escape) calls onBack with the layer, or ends the application when onBack is
    // empty.
    static void addEventPushBackKeyEnd(stage::LayerNode* layer, std::function<void(stage::Node*)> onBack);
    static void sendMail();
    // Character-set stubs: no conversion is performed anywhere.
    static bool convertSjis(const unsigned char* source, unsigned char* destination, std::size_t* length);
    static std::string sjisToString(const unsigned char* source);
    static std::string sjisToString(const std::string& source);

    static constexpr float kFadeSeconds = 0.7f;

private:
    struct FormatValue {
        enum class Kind { Signed, Unsigned, Text };
        Kind kind;
        long long signedValue;
        unsigned long long unsignedValue;
        std::string_view text;
    };

    template <class V>
    static FormatValue makeFormatValue(const V& value);
    static std::string formatValues(std::string_view templ, const FormatValue* values, std::size_t count);

    // Not owned: the engine owns running scenes. Reads null once the scene is gone.
    static stage::Watch<stage::SceneRoot> mNowScene;
    // Scenes remembered so far, counted from 1 so that no key is 0.
    static uint64_t mSceneSets;
};

template <class V>
Utility::FormatValue Utility::makeFormatValue(const V& value) {
    using D = std::decay_t<V>;
    if constexpr (std::is_enum_v<D>) {
        return makeFormatValue(static_cast<std::underlying_type_t<D>>(value));
    } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
        return {FormatValue::Kind::Signed, static_cast<long long>(value), 0, {}};
    } else if constexpr (std::is_integral_v<D>) {
        return {FormatValue::Kind::Unsigned, 0, static_cast<unsigned long long>(value), {}};
    } else if constexpr (std::is_array_v<V>) {
        return {FormatValue::Kind::Text, 0, 0, std::string_view(value)};
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        return {FormatValue::Kind::Text, 0, 0, value ? std::string_view(value) : std::string_view()};
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        return {FormatValue::Kind::Text, 0, 0, std::string_view(value)};
    } else {
        static_assert(std::is_integral_v<D>, "format takes integers and texts only");
        return {};
    }
}

template <class... Args>
std::string Utility::format(std::string_view templ, const Args&... values) {
    if constexpr (sizeof...(Args) == 0) {
        return formatValues(templ, nullptr, 0);
    } else {
        const FormatValue list[] = {makeFormatValue(values)...};
        return formatValues(templ, list, sizeof...(Args));
    }
}

template <class T, class U>
unsigned int Utility::indexOf(const std::vector<T>* list, const U& value) {
    if (list == nullptr) {
        return static_cast<unsigned int>(-1);
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i] == value) {
            return static_cast<unsigned int>(i);
        }
    }
    return static_cast<unsigned int>(-1);
}

} // namespace Holvaren::Util
