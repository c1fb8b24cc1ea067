#pragma once

#include "BuildSettings.h"
#include "FakeService.h"
#include "online/Syndrel.h"
#include "stage/system/Log.h"
#include "stage/testkit/Driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Holvaren::Syndrel::test {

// What one callback received, every call in order.
template <class T>
struct Calls {
    std::vector<std::pair<T, Error>> got;

    Syndrel::Callback<T> callback() {
        return [this](T result, Error error) { got.emplace_back(std::move(result), error); };
    }
    // The one call's result; a test failure when there was not exactly one.
    const T& only() const {
        static const T none{};
        EXPECT_EQ(got.size(), 1u);
        return got.empty() ? none : got.front().first;
    }
    Error error() const {
        EXPECT_EQ(got.size(), 1u);
        return got.empty() ? ERROR_NONE : got.front().second;
    }
};

// A fresh layer (driver), the fake service on a free loopback port, and the client pointed at it.
class OnlineTest : public ::testing::Test {
protected:
    static QelFake::FakeService::Options fakeOptions() {
        QelFake::FakeService::Options options;
        options.appCode = BuildSettings::APPLICATION_CODE;
        return options;
    }

    void SetUp() override {
        ASSERT_GT(fake.start(0), 0) << fake.error();
        Syndrel::init(BuildSettings::APPLICATION_CODE);
        Syndrel::setUrl("http://127.0.0.1:" + std::to_string(fake.port()));
    }

    // Runs frames until every request in flight has been answered.
    void settle() { ASSERT_TRUE(driver.settle()); }

    // The text is on screen.
    bool shows(const std::string& text) const {
        const std::vector<std::string> shown = driver.visibleStrings();
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    }
    bool boxShown() const { return driver.exists("Panel/MessageBox") && driver.isShown("Panel/MessageBox"); }

    // A registered and logged-in player; returns the credential.
    std::string logIn(const std::string& name = "QelPlayer_1_2") {
        Calls<std::string> registered;
        client.connectPlayerRegist(name, true, registered.callback());
        settle();
        const std::string credential = registered.only();
        Syndrel::setUUID(credential, false);
        Calls<std::string> login;
        client.connectPlayerLogin(login.callback(), true);
        settle();
        EXPECT_EQ(login.error(), ERROR_NONE);
        fake.clearRequests();
        return credential;
    }

    // The paths the fake saw, in order.
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (const auto& request : fake.requests()) {
            out.push_back(request.path);
        }
        return out;
    }

    stage::testkit::Driver driver;
    QelFake::FakeService fake{fakeOptions()};
    Syndrel client;
    const std::string code = BuildSettings::APPLICATION_CODE;
};

} // namespace Holvaren::Syndrel::test
