/*
 * Drives the real client against a fake service and compares both ends: what arrived on the wire
 * and what the callbacks were given. A test using the fixture starts one or more calls, runs
 * settle() so that they finish, and then reads the fake's requests or the collected results;
 * reading before settle() would find nothing. The last two tests need no service, as they check
 * the base address and the form encoding directly. The base address and the credential are static
 * state of Syndrel, shared by the tests, so a test that depends on a particular value sets it
 * first.
 */
#include "OnlineTestSupport.h"

#include "stage/net/HttpClient.h"

#include <functional>

namespace Holvaren::Syndrel::test {
namespace {

using Send = std::function<void(Syndrel&, std::vector<Error>&)>;

// T appears in no parameter, so it can't be deduced and callers have to name it, as in
// note<Player>(e). The result itself is dropped; what counts here is how often the callback ran
// and with which error.
template <class T>
Syndrel::Callback<T> note(std::vector<Error>& errors) {
    // The vector is captured by reference and must outlive the request. The loop below keeps to
    // this by calling settle() before its vector goes out of scope.
    return [&errors](T, Error error) { errors.push_back(error); };
}

// One row of the table: how to start the call, then what the fake must have received. The text in
// what names the row in failure output.
struct Shape {
    const char* what;
    Send send;
    const char* method;
    std::string path;
    std::string body;
};

class ClientRequestTest : public OnlineTest {};

// Every operation's method, path and form body on the wire, each answered once with 0 by the fake.
TEST_F(ClientRequestTest, EveryOperationSendsItsPathAndFormBody) {
    // The log-in comes before the table is built, because the login row expects this credential in
    // its form body.
    const std::string credential = logIn();
    // Three bytes give four base64 characters without padding, here +/8+, which contains both
    // characters that a form body must escape. The expected text is therefore %2B%2F8%2B; a plain
    // + would be read back as a space.
    const uint8_t bytes[] = {0xfb, 0xff, 0x3e};
    const Shape shapes[] = {
        {"app info", [](Syndrel& c, auto& e) { c.connectAppInfo(note<Application>(e)); }, "POST", "app/info",
         ""},
        {"app counter", [](Syndrel& c, auto& e) { c.connectSetAppCounter(3, -5, note<std::string>(e)); },
         "POST", "app/setcounter", "param1=3&param2=-5"},
        {"login", [](Syndrel& c, auto& e) { c.connectPlayerLogin(note<std::string>(e), true); }, "POST",
         "players/login/" + code, "param1=" + credential + "&param2=3&param3=1"},
        {"player info", [](Syndrel& c, auto& e) { c.connectPlayerInfo(note<Player>(e)); }, "POST",
         "players/info", ""},
        {"counter", [](Syndrel& c, auto& e) { c.connectSetPlayerCounter(1, 7, note<std::string>(e)); },
         "POST", "players/setcounter", "param1=1&param2=7"},
        {"level", [](Syndrel& c, auto& e) { c.connectSetPlayerLevel(2, 3, note<std::string>(e)); }, "POST",
         "players/setlevel", "param1=2&param2=3"},
        {"message",
         [](Syndrel& c, auto& e) { c.connectSetPlayerMessage(1, "7 a&b=c", note<std::string>(e)); }, "POST",
         "players/setmessage", "param1=1&param2=7+a%26b%3Dc"},
        {"score", [](Syndrel& c, auto& e) { c.connectSetPlayerScore(1, 500, note<std::string>(e)); }, "POST",
         "players/setscore", "param1=1&param2=500"},
        {"gold", [](Syndrel& c, auto& e) { c.connectSetPlayerGold(5, note<std::string>(e)); }, "POST",
         "players/setgold", "param1=5"},
        {"notices", [](Syndrel& c, auto& e) { c.connectGetInformation(note<std::vector<Information>>(e)); },
         "POST", "information/list", ""},
        {"term key", [](Syndrel& c, auto& e) { c.connectRequestChangeTermKey(note<std::string>(e)); }, "POST",
         "term/createkey", ""},
        {"term change", [](Syndrel& c, auto& e) { c.connectChangeTerm(12, "k+y", note<std::string>(e)); },
         "POST", "term/change", "param1=12&param2=k%2By"},
        {"trophies", [](Syndrel& c, auto& e) { c.connectTrophyList(note<std::vector<Trophy>>(e)); }, "POST",
         "trophies/list", ""},
        {"trophy get", [](Syndrel& c, auto& e) { c.connectGetTrophy(-4, note<std::string>(e)); }, "POST",
         "trophies/get", "param1=-4"},
        {"trophies had",
         [](Syndrel& c, auto& e) { c.connectHaveTrophyList(note<std::vector<HaveTrophy>>(e)); }, "POST",
         "trophies/have", ""},
        {"resource", [](Syndrel& c, auto& e) { c.connectResourceData(3, note<ResourceStorage>(e)); }, "POST",
         "resources/data", "param1=3"},
        {"resource get", [](Syndrel& c, auto& e) { c.connectGetResource(3, note<std::string>(e)); }, "POST",
         "resources/get", "param1=3"},
        {"ranking",
         [](Syndrel& c, auto& e) {
             // The final flag picks the path: false goes to rankings/list, true to
             // rankings/selflist. It is not sent as a parameter.
             c.connectRankingList(Sort::DESC, Sort::DESC, 20, note<std::vector<Player>>(e), false);
         },
         "POST", "rankings/list", "param1=DESC&param2=DESC&param3=20"},
        {"own ranking, one order unknown",
         [](Syndrel& c, auto& e) {
             // A value outside the enum has no text to send, so its parameter is left out while
             // the later ones keep their numbers: the body goes from param1 straight to param3.
             // Renumbering would make the service take the count for an order.
             c.connectRankingList(Sort::ASC, static_cast<Sort>(2), -1, note<std::vector<Player>>(e), true);
         },
         "POST", "rankings/selflist", "param1=ASC&param3=-1"},
        {"ranking, no order known",
         [](Syndrel& c, auto& e) {
             c.connectRankingList(static_cast<Sort>(5), static_cast<Sort>(-1), 20,
                                  note<std::vector<Player>>(e), false);
         },
         "POST", "rankings/list", "param3=20"},
        {"save write",
         [&bytes](Syndrel& c, auto& e) {
             // The count of 3 covers the whole array. The next row passes the same array with a
             // count of 0 and expects an empty param3, so the count decides what is sent, and the
             // parameter stays present even when there is nothing in it.
             c.connectSendSaveData(2, "slot a", bytes, 3, note<std::string>(e));
         },
         "POST", "savedata/write", "param1=2&param2=slot+a&param3=%2B%2F8%2B"},
        {"save write, no bytes",
         [&bytes](Syndrel& c, auto& e) { c.connectSendSaveData(-1, "", bytes, 0, note<std::string>(e)); },
         "POST", "savedata/write", "param1=-1&param2=&param3="},
        {"save read", [](Syndrel& c, auto& e) { c.connectGetSaveData(2, note<SaveDataStorage>(e)); }, "POST",
         "savedata/read", "param1=2"},
        {"save list",
         [](Syndrel& c, auto& e) { c.connectGetListSaveData(note<std::vector<SaveDataStorage>>(e)); }, "POST",
         "savedata/list", ""},
        {"time", [](Syndrel& c, auto& e) { c.connectGetTime(note<DateTime>(e)); }, "POST", "utils/time", ""},
        {"points", [](Syndrel& c, auto& e) { c.connectPointTransaction("t 1", note<std::string>(e)); },
         "POST", "points/transaction", "param1=t+1"},
        {"points commit", [](Syndrel& c, auto& e) { c.connectPointCommit("t", note<std::string>(e)); },
         "POST", "points/commit", "param1=t"},
        {"items", [](Syndrel& c, auto& e) { c.connectItemList(note<std::vector<Item>>(e)); }, "GET",
         "items/list", ""},
        {"buy, gold",
         [](Syndrel& c, auto& e) {
             c.connectItemBuy("qel_contentFree", PurchaseType::GOLD, note<std::string>(e));
         },
         "POST", "items/buy", "param1=qel_contentFree&param2=GOLD"},
        {"buy, points",
         [](Syndrel& c, auto& e) {
             c.connectItemBuy("qel_content120", PurchaseType::POINT, note<std::string>(e));
         },
         "POST", "items/buy", "param1=qel_content120&param2=POINT"},
        {"buy, unknown currency",
         [](Syndrel& c, auto& e) {
             // As with the orders, an unknown currency drops param2 instead of sending a made-up
             // word or number.
             c.connectItemBuy("x", static_cast<PurchaseType>(5), note<std::string>(e));
         },
         "POST", "items/buy", "param1=x"},
        {"use", [](Syndrel& c, auto& e) { c.connectItemUse("x", note<std::string>(e)); }, "POST", "items/use",
         "param1=x"},
        {"support", [](Syndrel& c, auto& e) { c.connectGetSupportList(note<std::vector<Support>>(e)); },
         "POST", "supports/list", ""},
        {"support write",
         [](Syndrel& c, auto& e) { c.connectSendMessageToSupport("hi %", note<std::string>(e)); }, "POST",
         "supports/write", "param1=hi+%25"},
        {"mails received",
         [](Syndrel& c, auto& e) {
             // This callback takes three arguments, the mails, a number and the error, so note()
             // does not fit and the lambda records the error itself.
             c.connectGetMailList(MailType::RECV, 2, [&e](std::vector<PlayerMail>, int32_t, Error error) {
                 e.push_back(error);
             });
         },
         "POST", "mails/list", "param1=RECV&param2=2"},
        {"mails, unknown box",
         [](Syndrel& c, auto& e) {
             c.connectGetMailList(
                 static_cast<MailType>(7), 2,
                 [&e](std::vector<PlayerMail>, int32_t, Error error) { e.push_back(error); });
         },
         "POST", "mails/list", "param2=2"},
        {"mail write",
         [](Syndrel& c, auto& e) { c.connectSendMail(2147483648u, "t", "m", note<std::string>(e)); }, "POST",
         "mails/write", "param1=2147483648&param2=t&param3=m"},
    };
    // An ASSERT that fails in this loop ends the whole test, so the rows after it are not run; a
    // failed EXPECT lets them go on.
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        // Drops the requests of the log-in and of the previous row, so that the count of one and
        // requests[0] below speak for this row alone.
        fake.clearRequests();
        std::vector<Error> errors;
        shape.send(client, errors);
        EXPECT_TRUE(errors.empty()) << "no callback inside the call";
        settle();
        const auto requests = fake.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, shape.method);
        EXPECT_EQ(requests[0].path, shape.path);
        EXPECT_EQ(requests[0].body, shape.body);
        // The GET row has no form body, so its content type is left unchecked. The conversion to
        // std::string makes this compare the text and not two pointers.
        if (std::string(shape.method) == "POST") {
            EXPECT_EQ(requests[0].contentType, "application/x-www-form-urlencoded");
        }
        // Comparing the whole vector checks two things at once: the callback ran exactly once, and
        // it reported no error.
        EXPECT_EQ(errors, std::vector<Error>{ERROR_NONE});
    }
}

// The application code travels in the path, the name and the flag in the body, with true written
// as 1. The credential handed to the callback has to be the very one under which the fake filed
// the player, since later logins identify the player by it.
TEST_F(ClientRequestTest, RegistrationSendsNameAndFlagAndGivesTheCredential) {
    Calls<std::string> registered;
    client.connectPlayerRegist("QelPlayer_5_77", true, registered.callback());
    settle();
    ASSERT_EQ(fake.requests().size(), 1u);
    EXPECT_EQ(fake.requests()[0].path, "players/regist/" + code);
    EXPECT_EQ(fake.requests()[0].body, "param1=QelPlayer_5_77&param2=1");
    EXPECT_EQ(registered.error(), ERROR_NONE);
    EXPECT_EQ(registered.only().size(), 36u);
    ASSERT_EQ(fake.players().size(), 1u);
    EXPECT_EQ(fake.players()[0].first, registered.only());
}

// What the service keeps comes back through the readers, byte for byte.
TEST_F(ClientRequestTest, WrittenValuesComeBack) {
    logIn();
    // The name mixes the separators of a form body, a space, a three-byte UTF-8 character and a
    // lone 0xff, which is not valid UTF-8. It survives only if both directions treat text as plain
    // bytes.
    const std::string name = std::string("a&b=c%d+e \xe5\x9f\x8e ") + '\xff';
    // The writes pass an empty callback, which the client has to accept. Whether they worked shows
    // in the values read back below.
    client.connectSetPlayerMessage(1, name, {});
    client.connectSetPlayerScore(1, 500, {});
    client.connectSetPlayerCounter(1, 17, {});
    client.connectSetPlayerGold(5, {});
    client.connectItemBuy("qel_content120", PurchaseType::GOLD, {});
    settle();
    // A second purchase of the same product has to raise its count to 2 instead of replacing the
    // entry. It also leaves the gold at 5, so buying with GOLD does not lower the player's stored
    // amount here.
    client.connectItemBuy("qel_content120", PurchaseType::GOLD, {});
    const uint8_t bytes[] = {0, 1, 0xff};
    client.connectSendSaveData(4, "s", bytes, 3, {});
    // The readers must not start until the writes are done; otherwise they could be answered with
    // the old values.
    settle();

    Calls<Player> info;
    client.connectPlayerInfo(info.callback());
    Calls<SaveDataStorage> save;
    client.connectGetSaveData(4, save.callback());
    Calls<std::vector<Player>> ranking;
    client.connectRankingList(Sort::DESC, Sort::DESC, 20, ranking.callback(), false);
    settle();
    const Player& player = info.only();
    EXPECT_EQ(player.message, name);
    EXPECT_EQ(player.score, 500);
    EXPECT_EQ(player.counter, 17);
    EXPECT_EQ(player.gold, 5);
    EXPECT_EQ(player.item, (std::map<std::string, int32_t>{{"qel_content120", 2}}));
    EXPECT_TRUE(player.status);
    EXPECT_EQ(save.only().data, (std::vector<uint8_t>{0, 1, 0xff}));
    ASSERT_EQ(ranking.only().size(), 1u);
    // The player is the only one on the service, so the ranking holds a single entry, and it must
    // equal the record from players/info in every compared field.
    EXPECT_EQ(ranking.only()[0], player);
}

// The first order sorts by score and the second settles ties: third and first both have 500, and
// descending puts 3 before 1. The logged-in player is a fourth entry, cut off by the count of 3 in
// the descending list but leading the ascending one, where the count of 2 leaves room for second
// alone.
TEST_F(ClientRequestTest, RankingFollowsTheOrdersAndTheCount) {
    fake.addPlayer({"first", 500, 1, "", 0});
    fake.addPlayer({"second", 300, 2, "", 0});
    fake.addPlayer({"third", 500, 3, "", 0});
    logIn();
    Calls<std::vector<Player>> desc;
    client.connectRankingList(Sort::DESC, Sort::DESC, 3, desc.callback(), false);
    Calls<std::vector<Player>> asc;
    client.connectRankingList(Sort::ASC, Sort::ASC, 2, asc.callback(), false);
    settle();
    std::vector<std::string> names;
    for (const Player& p : desc.only()) {
        names.push_back(p.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"third", "first", "second"}));
    names.clear();
    for (const Player& p : asc.only()) {
        names.push_back(p.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"QelPlayer_1_2", "second"}));
}

TEST_F(ClientRequestTest, NoticesArriveInOrder) {
    fake.addNotice("one", "first notice");
    fake.addNotice("two", "second notice");
    logIn();
    Calls<std::vector<Information>> notices;
    client.connectGetInformation(notices.callback());
    settle();
    ASSERT_EQ(notices.only().size(), 2u);
    EXPECT_EQ(notices.only()[0].title, "one");
    EXPECT_EQ(notices.only()[1].description, "second notice");
    // The second notice added carries id 2, so the ids follow the order of adding just as the list
    // does.
    EXPECT_EQ(notices.only()[1].id, 2u);
}

// Transport failures and the service's own answers, through the real client.
TEST_F(ClientRequestTest, FailuresGiveTheDefaultResultAndOneCallback) {
    logIn();
    using Kind = QelFake::FakeService::FaultKind;
    struct Case {
        const char* what;
        QelFake::FakeService::Fault fault;
        Error expected;
    };
    // The body alone would pass for a success, as its code is 0. The HTTP status has to win, which
    // gives ERROR_CONNECTION.
    QelFake::FakeService::Fault notFound{Kind::Reply, 1, 0, 0, 404, "{\"error\":{\"code\":0},\"data\":null}"};
    // A code from the service is handed on unchanged, so the callback gets 12 even though it is
    // cast into Error here.
    QelFake::FakeService::Fault code12{Kind::Code, 1, 12};
    QelFake::FakeService::Fault status500{Kind::Status500};
    QelFake::FakeService::Fault malformed{Kind::Malformed};
    QelFake::FakeService::Fault wrongTypes{Kind::WrongTypes};
    QelFake::FakeService::Fault cut{Kind::Cut};
    // The same body as in the 404 case, but with status 200: this one counts as a success without
    // data.
    QelFake::FakeService::Fault nullData{Kind::Reply, 1, 0, 0, 200, "{\"error\":{\"code\":0},\"data\":null}"};
    const Case cases[] = {
        {"404", notFound, ERROR_CONNECTION},           {"code 12", code12, static_cast<Error>(12)},
        {"500", status500, ERROR_CONNECTION},          {"malformed", malformed, ERROR_CONNECTION},
        {"wrong types", wrongTypes, ERROR_CONNECTION}, {"cut", cut, ERROR_CONNECTION},
    };
    // The three calls stand for the three kinds of result, a record, a list and a text. Whatever
    // the failure, each must come back as its empty default and not half filled from the reply.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.addFault("players/info", c.fault);
        fake.addFault("rankings/list", c.fault);
        fake.addFault("players/setscore", c.fault);
        Calls<Player> info;
        client.connectPlayerInfo(info.callback());
        Calls<std::vector<Player>> ranking;
        client.connectRankingList(Sort::DESC, Sort::DESC, 20, ranking.callback(), false);
        Calls<std::string> score;
        client.connectSetPlayerScore(1, 9, score.callback());
        settle();
        EXPECT_EQ(info.error(), c.expected);
        EXPECT_EQ(info.only(), Player{});
        EXPECT_EQ(ranking.error(), c.expected);
        EXPECT_TRUE(ranking.only().empty());
        EXPECT_EQ(score.error(), c.expected);
        EXPECT_EQ(score.only(), "");
    }

    // Null data is not a failure: the error stays ERROR_NONE, and the list is empty and the record
    // a default one. A caller can't tell this from a real empty answer by the error.
    fake.addFault("rankings/list", nullData);
    fake.addFault("players/info", nullData);
    Calls<std::vector<Player>> ranking;
    client.connectRankingList(Sort::DESC, Sort::DESC, 20, ranking.callback(), false);
    Calls<Player> info;
    client.connectPlayerInfo(info.callback());
    settle();
    EXPECT_EQ(ranking.error(), ERROR_NONE);
    EXPECT_TRUE(ranking.only().empty());
    EXPECT_EQ(info.error(), ERROR_NONE);
    EXPECT_EQ(info.only(), Player{});
}

TEST_F(ClientRequestTest, NoServerAndTimeOutGiveConnectionError) {
    logIn();
    fake.addFault("players/info", {QelFake::FakeService::FaultKind::Slow, 1, 0, 2000});
    // The reply is held back for 2000 ms, well past both limits, so the call ends by time-out. The
    // limits are lowered after the log-in, which keeps them from affecting it.
    driver.http().setTimeouts(200, 500);
    Calls<Player> slow;
    client.connectPlayerInfo(slow.callback());
    settle();
    EXPECT_EQ(slow.error(), ERROR_CONNECTION);

    fake.stop();
    Calls<Application> none;
    client.connectAppInfo(none.callback());
    settle();
    EXPECT_EQ(none.error(), ERROR_CONNECTION);
    EXPECT_EQ(none.only(), Application{});
}

// Plain http elsewhere than this machine fails before connecting: the login's body carries the credential.
TEST_F(ClientRequestTest, PlainHttpToAnotherHostFailsWithoutSending) {
    Syndrel::setUrl("http://192.0.2.1:8080");
    EXPECT_EQ(Syndrel::getBaseUrl(), "http://192.0.2.1:8080/api/");
    // Passing false keeps this credential out of the settings.
    Syndrel::setUUID("secret-credential", false);
    Calls<std::string> login;
    client.connectPlayerLogin(login.callback(), true);
    settle();
    EXPECT_EQ(login.error(), ERROR_CONNECTION);
    // A failed request may be logged, but the log must not show the credential from its body.
    EXPECT_FALSE(driver.log().contains("secret-credential"));
}

TEST(SyndrelStateTest, BaseAddressAndVersion) {
    EXPECT_EQ(Syndrel::getVersion(), "1.1.0");
    // init() puts the base address back to the service's own, whatever address an earlier test
    // left in the static state.
    Syndrel::init("abc");
    EXPECT_EQ(Syndrel::getBaseUrl(), BuildSettings::SERVICE_URL);
    Syndrel::setDebug();
    EXPECT_EQ(Syndrel::getBaseUrl(), BuildSettings::SERVICE_DEBUG_URL);
    Syndrel::setUrl("http://127.0.0.1:5000");
    EXPECT_EQ(Syndrel::getBaseUrl(), "http://127.0.0.1:5000/api/");
    // An address that already ends in a slash gets no second one: both spellings lead to the same
    // base address.
    Syndrel::setUrl("http://127.0.0.1:5000/");
    EXPECT_EQ(Syndrel::getBaseUrl(), "http://127.0.0.1:5000/api/");
    EXPECT_EQ(Syndrel::getVersion(), "1.1.0");
}

TEST(ConnectorTest, ParametersAreFormEncodedInTheirTypes) {
    Syndrel::Connector connector;
    EXPECT_FALSE(connector.connect("http://127.0.0.1:9/")) << "no request before init";
    connector.addParam("param1", 7);
    // A string literal converts to bool more readily than to std::string, so without an overload
    // for const char* this would be sent as param2=1.
    connector.addParam("param2", "a&b");
    EXPECT_EQ(connector.body(), "param1=7&param2=a%26b");
    Syndrel::Connector types;
    types.addParam("i", -5);
    types.addParam("l", -6L);
    // The largest 32-bit unsigned value; passed through a signed 32-bit integer it would come out
    // as -1.
    types.addParam("u", 4294967295UL);
    types.addParam("b", true);
    types.addParam("f", false);
    types.addParam("d", 0.1);
    // Numbers are escaped like text: 1e+10 contains a plus sign, which becomes %2B.
    types.addParam("e", 1e10);
    // The characters . - _ * stay as they are, the space becomes +, and ~ and the byte 0xe5 turn
    // into %7E and %E5.
    types.addParam("s", std::string(".-_* ~\xe5"));
    // Names are encoded too, and an empty value still keeps its equals sign.
    types.addParam("a b", "");
    EXPECT_EQ(types.body(), "i=-5&l=-6&u=4294967295&b=1&f=0&d=0.1&e=1e%2B10&s=.-_*+%7E%E5&a+b=");
}

} // namespace
} // namespace Holvaren::Syndrel::test
