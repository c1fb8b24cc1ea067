/*
 * Checks that one reset call clears what the layer's shared services hold. The test resets once
 * for a known start, leaves a trace in one service after another, resets again with a different
 * data root and home, and then looks for the traces. The order matters, because a check after the
 * second reset means something only if its trace was really left before it. A layout file
 * rewritten between the two shows whether the loader's cache is dropped too.
 */
#include "stage/testkit/LayerReset.h"

#include "stage/layout/LayoutLoader.h"
#include "stage/loop/Runtime.h"
#include "stage/loop/TouchRouter.h"
#include "stage/scene/SceneRoot.h"
#include "stage/system/ADGConnectionForAndroid.h"
#include "stage/system/AudioPlayer.h"
#include "stage/system/CalendarClock.h"
#include "stage/system/Files.h"
#include "stage/system/Jni.h"
#include "stage/system/Log.h"
#include "stage/system/Settings.h"
#include "stage/system/UrlSink.h"
#include "stage/widgets/PushButton.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace stage;

const char* kFixtures = QEL_TESTS_DIR "/platform/fixtures/layouts";

// Replaces any file already at the path. The temporary stream closes at the end of the statement,
// so the file is complete before it is loaded. The name goes into the JSON unescaped and must hold
// no quotes or backslashes.
void writeLayout(const std::string& path, const std::string& rootName) {
    std::ofstream(path) << R"({ "layout": 1, "root": { "kind": "node", "name": ")" << rootName << R"(" } })";
}

TEST(LayerResetTest, EveryServiceStartsAfresh) {
    const std::string home = std::string(QEL_BINARY_DIR) + "/test-home/layer-reset";
    // Clears what an interrupted earlier run may have left, such as stored settings.
    std::filesystem::remove_all(home);
    testkit::resetLayer(kFixtures, home);

    // Leave a trace in every service.
    SceneRoot* scene = SceneRoot::create();
    PushButton* button = PushButton::create();
    button->setTouchListener([](Node*, TouchPhase) {});
    scene->attach(button);
    Runtime::instance().runScene(scene);
    // Differs from the 1/60 expected after the reset, so an interval left alone would be noticed.
    Runtime::instance().setFrameInterval(1.0f / 30.0f);
    Runtime::instance().frame();
    // Asserted because the later check for no pressed widget would prove nothing if this press had
    // not taken hold.
    ASSERT_TRUE(TouchRouter::instance().press(button));
    // Posted after the frame, so no frame runs it and it is still waiting when the reset comes.
    Runtime::instance().post([] {});
    AudioPlayer::instance().playMusic("res/Sounds/BGM.mp3");
    AudioPlayer::instance().playEffect("res/Sounds/SE.mp3");
    Runtime::instance().openUrl("https://example.org/");
    ADGConnectionForAndroid::showBanner();
    Jni::instance().findStaticMethod("org/example/App", "rate", "()V");
    CalendarClock::instance().set(42);
    Log::debug("left behind");
    Settings::instance().setBool("Tutorial1", true);
    Files::instance().addSearchPath("res/Objects");
    const std::string layout = home + "/Cached.layout.json";
    writeLayout(layout, "Before");
    // Loading puts the "Before" tree in the cache. The file is then rewritten without the loader
    // being told, so a cache that survived would still answer "Before".
    ASSERT_NE(LayoutLoader::instance().loadTree(layout), nullptr);
    writeLayout(layout, "After");

    const std::string otherHome = home + "/other";
    // The new home lies inside the old one, so the removal at the end takes both.
    testkit::resetLayer("/nowhere", otherHome);

    EXPECT_EQ(Runtime::instance().activeScene(), nullptr);
    EXPECT_EQ(Runtime::instance().pendingTasks(), 0u);
    EXPECT_FLOAT_EQ(Runtime::instance().frameInterval(), 1.0f / 60.0f);
    EXPECT_EQ(TouchRouter::instance().pressed(), nullptr);
    EXPECT_TRUE(AudioPlayer::instance().calls().empty());
    EXPECT_FALSE(AudioPlayer::instance().isMusicPlaying());
    EXPECT_TRUE(UrlSink::instance().opened().empty());
    EXPECT_FALSE(ADGConnectionForAndroid::instance().isShown());
    EXPECT_TRUE(Jni::instance().lookups().empty());
    EXPECT_FALSE(CalendarClock::instance().isFixed());
    EXPECT_FALSE(Log::instance().contains("left behind"));
    EXPECT_EQ(Files::instance().searchPaths(), std::vector<std::string>{"/nowhere/"});
    EXPECT_EQ(Files::instance().writablePath(), otherHome + "/");
    // The store opens afresh in the new writable directory: the old key is not there.
    EXPECT_FALSE(Settings::instance().has("Tutorial1"));
    EXPECT_EQ(Settings::instance().filePath().rfind(otherHome, 0), 0u) << Settings::instance().filePath();
    // The layout is read again, not taken from the cache.
    Node* reread = LayoutLoader::instance().loadTree(layout);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->getName(), "After");

    testkit::resetLayer(kFixtures, home);
    // The store's file lies under home, so the store is closed before the folder is deleted.
    Settings::instance().close();
    std::filesystem::remove_all(home);
}

} // namespace
