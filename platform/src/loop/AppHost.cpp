/*
 * Keeps one global pointer to the latest constructed host; destroying an older host leaves it
 * alone.
 */
#include "stage/loop/AppHost.h"

namespace stage {

namespace {
AppHost* gApplication = nullptr;
}

AppHost::AppHost() {
    gApplication = this;
}

AppHost::~AppHost() {
    if (gApplication == this) {
        gApplication = nullptr;
    }
}

AppHost* AppHost::instance() {
    return gApplication;
}

} // namespace stage
