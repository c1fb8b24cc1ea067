#pragma once

namespace stage {

// Base of the application delegate: the one application object of the process. Its callbacks run on the
// main thread, in the order the host (device or test driver) gives them.
class AppHost {
public:
    AppHost();
    virtual ~AppHost();
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    // The application object alive now, null when none.
    static AppHost* instance();

    // Before the view is made: request the drawing context's attributes (`Runtime::setContextAttributes`).
    virtual void requestContextAttributes() {}
    // Start-up; false aborts it.
    virtual bool onLaunchFinished() = 0;
    virtual void onEnterBackground() {}
    virtual void onEnterForeground() {}
};

} // namespace stage
