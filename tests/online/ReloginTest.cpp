/*
 * Checks how the client recovers when the service says that a login has run out: it logs in by
 * itself, repeats the refused request unchanged and gives the caller one answer. The fixture logs
 * in first, then a test expires the logins or plants a fault on a path and sends its request.
 * Answers arrive through callbacks, so settle() has to run before results or recorded requests are
 * read. Login and registration requests are outside this recovery, and so are connection errors.
 */
#include "OnlineTestSupport.h"

namespace Holvaren::Syndrel::test {
namespace {

using Kind = QelFake::FakeService::FaultKind;

class ReloginTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // Kept so that tests can look for it where it belongs, in the login body, and where it
        // must not appear, in the logs.
        credential = logIn();
    }
    std::string credential;
};

TEST_F(ReloginTest, ExpiredLoginIsRenewedOnceAndTheSameRequestRepeated) {
    fake.expireLogins();
    Calls<std::string> message;
    client.connectSetPlayerMessage(1, "a&b", message.callback());
    settle();
    EXPECT_EQ(message.error(), ERROR_NONE);
    const auto requests = fake.requests();
    // The three are the refused request, the login and the repeat. ASSERT is used because the
    // indexes below would run past the end of a shorter list.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, "players/setmessage");
    EXPECT_EQ(requests[1].path, "players/login/" + code);
    // The renewal uses the credential from SetUp(), so the device stays the same player and does
    // not register anew.
    EXPECT_EQ(requests[1].body, "param1=" + credential + "&param2=3&param3=0");
    EXPECT_EQ(requests[2].path, requests[0].path);
    EXPECT_EQ(requests[2].body, requests[0].body);
    EXPECT_TRUE(requests[2].withSession);
}

TEST_F(ReloginTest, RepeatOfEveryKindKeepsItsArguments) {
    // The entries differ in what the client has to keep for a repeat: flags and sort orders, a
    // byte buffer, a GET, an optional-looking text and a number above the signed range.
    const struct {
        const char* what;
        std::function<void(Syndrel&, std::vector<Error>&)> send;
    } cases[] = {
        {"own ranking",
         [](Syndrel& c, auto& e) {
             c.connectRankingList(
                 Sort::ASC, Sort::DESC, 5, [&e](std::vector<Player>, Error x) { e.push_back(x); }, true);
         }},
        {"save write",
         [](Syndrel& c, auto& e) {
             std::vector<uint8_t> bytes = {1, 2, 3};
             c.connectSendSaveData(2, "n", bytes.data(), 3, [&e](std::string, Error x) { e.push_back(x); });
             // Overwriting the bytes before they are freed makes a kept pointer show up: the
             // repeat would then carry other bytes than 1, 2, 3.
             bytes.assign(3, 0); // the caller's buffer is gone before the repeat
         }},
        {"items, a GET",
         [](Syndrel& c, auto& e) {
             c.connectItemList([&e](std::vector<Item>, Error x) { e.push_back(x); });
         }},
        {"term change",
         [](Syndrel& c, auto& e) {
             c.connectChangeTerm(12, "k", [&e](std::string, Error x) { e.push_back(x); });
         }},
        {"mail",
         [](Syndrel& c, auto& e) {
             // 3000000000 is above 2147483647, the largest signed 32-bit value, so the number has
             // to stay unsigned all the way.
             c.connectSendMail(3000000000u, "t", "m", [&e](std::string, Error x) { e.push_back(x); });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake.clearRequests();
        fake.expireLogins();
        // The callbacks hold a reference to this vector, so settle() has to finish them before the
        // loop body ends.
        std::vector<Error> errors;
        c.send(client, errors);
        settle();
        // A single element also proves that the refused first attempt was not reported to the
        // caller.
        EXPECT_EQ(errors, std::vector<Error>{ERROR_NONE});
        const auto requests = fake.requests();
        ASSERT_EQ(requests.size(), 3u);
        EXPECT_EQ(requests[1].path, "players/login/" + code);
        EXPECT_EQ(requests[2].method, requests[0].method);
        EXPECT_EQ(requests[2].path, requests[0].path);
        EXPECT_EQ(requests[2].body, requests[0].body);
    }
}

TEST_F(ReloginTest, FailedReloginAnswersOnceWithItsCode) {
    fake.addFault("players/info", {Kind::NeedLogin, 1});
    fake.addFault("players/login", {Kind::Code, 1, 2});
    Calls<Player> info;
    client.connectPlayerInfo(info.callback());
    settle();
    // The caller gets the login's code 2 and not the refusal that led to it. As the path list
    // shows, the request is not repeated after a failed login.
    EXPECT_EQ(info.error(), static_cast<Error>(2));
    EXPECT_EQ(info.only(), Player{});
    EXPECT_EQ(paths(), (std::vector<std::string>{"players/info", "players/login/" + code}));

    fake.clearRequests();
    fake.addFault("app/info", {Kind::NeedLogin, 1});
    // A login cut off on the way has no service code to pass on, so the waiting request ends with
    // the connection error.
    fake.addFault("players/login", {Kind::Cut, 1});
    Calls<Application> app;
    client.connectAppInfo(app.callback());
    settle();
    EXPECT_EQ(app.error(), ERROR_CONNECTION);
}

TEST_F(ReloginTest, RepeatAnsweredNeedLoginAgainAnswersOnceWithIt) {
    // The count of -1 keeps the fault in place, so the repeat is refused just like the first
    // attempt.
    fake.addFault("players/setscore", {Kind::NeedLogin, -1});
    Calls<std::string> score;
    client.connectSetPlayerScore(1, 5, score.callback());
    settle();
    EXPECT_EQ(score.error(), ERROR_NEED_LOGIN);
    // There is no second login after the second refusal. Without that limit a service that keeps
    // refusing would keep the client going round.
    EXPECT_EQ(paths(),
              (std::vector<std::string>{"players/setscore", "players/login/" + code, "players/setscore"}));
}

TEST_F(ReloginTest, RegistrationAndLoginPassNeedLoginOn) {
    fake.addFault("players/login", {Kind::NeedLogin, 1});
    fake.addFault("players/regist", {Kind::NeedLogin, 1});
    Calls<std::string> login;
    client.connectPlayerLogin(login.callback(), true);
    Calls<std::string> regist;
    client.connectPlayerRegist("n", true, regist.callback());
    settle();
    EXPECT_EQ(login.error(), ERROR_NEED_LOGIN);
    EXPECT_EQ(regist.error(), ERROR_NEED_LOGIN);
    EXPECT_EQ(regist.only(), "");
    // One request each and no more: if a refused login set off another login, this count would be
    // higher.
    EXPECT_EQ(fake.requests().size(), 2u);
}

TEST_F(ReloginTest, ConnectionErrorIsNotRetried) {
    // The fault covers one request only, so a hidden retry would succeed and turn the expected
    // error into ERROR_NONE.
    fake.addFault("players/info", {Kind::Status500, 1});
    Calls<Player> info;
    client.connectPlayerInfo(info.callback());
    settle();
    EXPECT_EQ(info.error(), ERROR_CONNECTION);
    EXPECT_EQ(paths(), std::vector<std::string>{"players/info"});
}

TEST_F(ReloginTest, TwoExpiredRequestsEachLogIn) {
    // Both requests are sent before either answer is in, and each is refused once. They do not
    // share a login, which the count of 2 below pins down.
    fake.addFault("players/info", {Kind::NeedLogin, 1});
    fake.addFault("app/info", {Kind::NeedLogin, 1});
    Calls<Player> first;
    Calls<Application> second;
    client.connectPlayerInfo(first.callback());
    client.connectAppInfo(second.callback());
    settle();
    EXPECT_EQ(first.error(), ERROR_NONE);
    EXPECT_EQ(second.error(), ERROR_NONE);
    int logins = 0;
    for (const std::string& path : paths()) {
        logins += path == "players/login/" + code ? 1 : 0;
    }
    EXPECT_EQ(logins, 2);
}

// Log lines name the operation and the code only.
TEST_F(ReloginTest, NoLogLineHoldsTheCredentialCookieOrCode) {
    fake.expireLogins();
    // Makes the first renewal fail, so the log also covers the error path; the second call below
    // goes through a login without this fault.
    fake.addFault("players/login", {Kind::Code, 1, 2});
    client.connectPlayerInfo({});
    settle();
    client.connectPlayerInfo({});
    settle();
    // Shows that the log holds something at all. With an empty log the checks below would pass
    // without meaning.
    EXPECT_TRUE(driver.log().contains("players/info"));
    for (const std::string& secret : {credential, code, std::string("QELSESSION")}) {
        EXPECT_FALSE(driver.log().contains(secret)) << secret;
        for (const std::string& line : fake.logLines()) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

} // namespace
} // namespace Holvaren::Syndrel::test
