#include "stage/system/ADGConnectionForAndroid.h"

namespace stage {

ADGConnectionForAndroid& ADGConnectionForAndroid::instance() {
    static ADGConnectionForAndroid plugin;
    return plugin;
}

void ADGConnectionForAndroid::initADG(const std::string& locationId, const std::string& adKind,
                                      const std::string& horizontal, const std::string& vertical) {
    ADGConnectionForAndroid& self = instance();
    self.mInits.push_back({locationId, adKind, horizontal, vertical});
    self.mCalls.push_back("init");
}

void ADGConnectionForAndroid::showBanner() {
    instance().mShown = true;
    instance().mCalls.push_back("show");
}

void ADGConnectionForAndroid::hideBanner() {
    instance().mShown = false;
    instance().mCalls.push_back("hide");
}

} // namespace stage
