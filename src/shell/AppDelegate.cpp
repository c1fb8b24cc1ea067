/*
 * Sets up the engine and the game's services, then starts the first scene. The launch step
 * prepares the view, search path, purchases and web service before it creates the story scene. The
 * background and foreground handlers mirror each other, halting and resuming both drawing and
 * music.
 */
#include "shell/AppDelegate.h"

#include "BuildSettings.h"
#include "shell/StoryScene.h"
#include "stage/loop/ContextAttributes.h"
#include "stage/loop/Runtime.h"
#include "stage/loop/View.h"
#include "stage/system/ADGConnectionForAndroid.h"
#include "stage/system/AudioPlayer.h"
#include "stage/system/Files.h"
#include "ui/CustomScene.h"
#include "util/Purchase.h"
#include "util/ResourceConstants.h"

void AppDelegate::requestContextAttributes() {
    stage::ContextAttributes attributes;
    attributes.red = 8;
    attributes.green = 8;
    attributes.blue = 8;
    attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    stage::Runtime::instance().setContextAttributes(attributes);
}

bool AppDelegate::onLaunchFinished() {
    stage::Runtime& runtime = stage::Runtime::instance();
    // A view that already exists is kept, so the 550 by 900 window is made only where none was
    // supplied.
    if (!runtime.hasView()) {
        runtime.setView(stage::View::createWindowed("Qel", stage::Rect{0.0f, 0.0f, 550.0f, 900.0f}, 1.0f));
    }
    // Layouts work in units of 1080 by 1920 whatever the view's size. The window above has other
    // proportions, 11:18 against 9:16, so the fit policy matters there too.
    runtime.view()->setDesignResolution(stage::Size{1080.0f, 1920.0f}, stage::FitPolicy::ShowAll);
    runtime.setFrameInterval(1.0f / 30.0f);
    stage::Files::instance().addSearchPath("res");
    Holvaren::Util::Purchase::Purchase::init();
    mSyndrel.init(Holvaren::APPLICATION_CODE);
    // Run, not a change: the running scene stays unknown until the story hands over to the title.
    runtime.runScene(Holvaren::Qel::Scene::StoryScene::createScene());
    stage::ADGConnectionForAndroid::initADG(Holvaren::BuildSettings::AD_LOCATION_ID, "SP", "CENTER",
                                            "BOTTOM");
    return true;
}

void AppDelegate::onEnterBackground() {
    stage::Runtime::instance().stopAnimation();
    stage::AudioPlayer::instance().pauseMusic();
}

void AppDelegate::onEnterForeground() {
    stage::Runtime::instance().startAnimation();
    stage::AudioPlayer::instance().resumeMusic();
}
