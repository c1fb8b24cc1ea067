#pragma once

#include "online/Syndrel.h"
#include "stage/loop/AppHost.h"

// The application object: the engine starts, pauses and resumes the game through it.
class AppDelegate : public stage::AppHost {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    void requestContextAttributes() override;
    // The window when none exists, design size, frame rate, search path, the web service's shared state, the
    // story screen as the first scene, and the banner.
    bool onLaunchFinished() override;
    void onEnterBackground() override;
    void onEnterForeground() override;

private:
    Holvaren::Syndrel::Syndrel mSyndrel;
};
