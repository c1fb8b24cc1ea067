/*
 * Puts the layer's shared singletons back one after another, then points file access at the roots
 * the caller passes. The state lives in the singletons themselves, so the function returns nothing
 * and can be called again before each run.
 */
#include "stage/testkit/LayerReset.h"

#include "stage/layout/LayoutLoader.h"
#include "stage/loop/Runtime.h"
#include "stage/loop/TouchRouter.h"
#include "stage/net/HttpClient.h"
#include "stage/store/PurchaseStore.h"
#include "stage/system/ADGConnectionForAndroid.h"
#include "stage/system/AudioPlayer.h"
#include "stage/system/CalendarClock.h"
#include "stage/system/Files.h"
#include "stage/system/Jni.h"
#include "stage/system/Log.h"
#include "stage/system/Settings.h"
#include "stage/system/UrlSink.h"

namespace stage::testkit {

void resetLayer(const std::string& dataRoot, const std::string& writablePath) {
    // Scenes first: their exit hooks may still play sounds or write settings.
    Runtime::instance().reset();
    TouchRouter::instance().reset();
    AudioPlayer::instance().reset();
    UrlSink::instance().reset();
    ADGConnectionForAndroid::instance().reset();
    Jni::instance().reset();
    CalendarClock::instance().reset();
    LayoutLoader::instance().reset();
    HttpClient::instance().reset();
    PurchaseStore::instance().reset();
    Log::instance().clear();
    Settings::instance().close();
    Files& files = Files::instance();
    files.reset();
    // The roots go in after the reset, so the values passed here are the ones that stand.
    files.setDataRoot(dataRoot);
    // An empty path sets nothing, and the writable path stays as files.reset() left it.
    if (!writablePath.empty()) {
        files.setWritablePath(writablePath);
    }
}

} // namespace stage::testkit
