/*
 * Gives the framework's tests a clean set of shared services and a simple screen to work on. SetUp
 * resets the layer and opens an empty settings file, showScreen builds a TestScreen from a fixture
 * layout and runs one frame, and the helpers then find controls, tap them and read the played
 * effects. The services are singletons shared by the whole test program, so TearDown resets them
 * again; a derived fixture that overrides SetUp must call this one first.
 */
#pragma once

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "stage/layout/LayoutLoader.h"
#include "stage/loop/Runtime.h"
#include "stage/loop/TouchRouter.h"
#include "stage/system/AudioPlayer.h"
#include "stage/system/Files.h"
#include "stage/system/Log.h"
#include "stage/system/Settings.h"
#include "stage/testkit/LayerReset.h"
#include "stage/widgets/Control.h"
#include "ui/CustomScene.h"
#include "ui/SceneBase.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace uitest {

// A plain screen for the framework's tests.
class TestScreen : public Holvaren::Qel::Scene::SceneBase {
public:
    static TestScreen* create(stage::Node* root) {
        auto* screen = new TestScreen();
        if (screen->init(root)) {
            screen->autorelease();
            return screen;
        }
        delete screen;
        return nullptr;
    }
    // The parent is read before the base init runs, so the flag tells whether the caller had
    // already attached the root by then.
    bool init(stage::Node* node) override {
        rootAttachedDuringInit = node != nullptr && node->parent() != nullptr;
        return SceneBase::init(node);
    }
    bool rootAttachedDuringInit = false;
};

// Fresh layer services, the framework's fixture data as data root, frames of 1/30 s.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::testkit::resetLayer(std::string(QEL_TESTS_DIR) + "/ui/fixtures",
                                   std::string(QEL_BINARY_DIR) + "/test-home/ui");
        // Read after resetLayer, which is given the home folder for the test.
        const std::string settings = stage::Files::instance().writablePath() + "ui-settings.json";
        // Drops settings left by an earlier test; the result is ignored because the file may not
        // exist.
        std::remove(settings.c_str());
        stage::Settings::instance().open(settings);
        stage::Runtime::instance().setFrameInterval(1.0f / 30.0f);
        Holvaren::Util::Utility::setRunningScene(nullptr);
    }
    void TearDown() override {
        Holvaren::Util::Utility::setRunningScene(nullptr);
        stage::Runtime::instance().reset();
        stage::TouchRouter::instance().reset();
        stage::Settings::instance().close();
    }

    // Advances the loop by whole frames without waiting for real time; 30 frames stand for one
    // second.
    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            stage::Runtime::instance().frame();
        }
    }
    // Builds a test screen on a fixture layout, switches to it and lets its entry hook run.
    static TestScreen* showScreen(const std::string& layout) {
        CustomScene* scene = Holvaren::Qel::Scene::SceneBase::createSceneFrom<TestScreen>(layout);
        if (scene == nullptr) {
            return nullptr;
        }
        Holvaren::Util::Utility::changeScene(scene, false);
        frames(1);
        // The cast gives null if the base layer is not a TestScreen, so callers check the result
        // in either case.
        return dynamic_cast<TestScreen*>(scene->getBaseLayer());
    }
    // Null when the path leads nowhere or to a node of another type; tap hands that result to the
    // router unchanged.
    static stage::Control* control(stage::Node* from, const std::string& path) {
        return Holvaren::Util::WidgetUtility::findAs<stage::Control>(from, path);
    }
    static stage::Delivery tap(stage::Node* from, const std::string& path) {
        return stage::TouchRouter::instance().tap(control(from, path));
    }
    static std::vector<std::string> effects() { return stage::AudioPlayer::instance().effectsPlayed(); }
};

} // namespace uitest
