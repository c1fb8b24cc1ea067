#pragma once

#include <gtest/gtest.h>

#include <string>

#include "BuildSettings.h"
#include "FakeService.h"
#include "online/Syndrel.h"

namespace qeltest {

// The local fake of the web service on a free loopback port, for tests that play the application: after
// launch<AppDelegate>() (whose start-up sets the build's address), pointClient() sends the client there.
class LocalService {
public:
    LocalService() : fake(options()) { EXPECT_GT(fake.start(0), 0) << fake.error(); }

    void pointClient() {
        Holvaren::Syndrel::Syndrel::setUrl("http://127.0.0.1:" + std::to_string(fake.port()));
    }

    QelFake::FakeService fake;

private:
    static QelFake::FakeService::Options options() {
        QelFake::FakeService::Options out;
        out.appCode = Holvaren::BuildSettings::APPLICATION_CODE;
        return out;
    }
};

} // namespace qeltest
