/*
 * Checks HttpClient against real servers on this machine, over plain HTTP and over TLS. A sent
 * request is carried out on a worker thread, but its callback waits as a task until a frame runs,
 * so the tests have to step the Driver to receive an answer. The server handlers run on other
 * threads and record what arrived in Seen, which both sides access under its mutex. A restart of
 * the Driver forgets cookies and drops requests in flight, and several tests depend on that
 * boundary.
 */
#include "stage/net/HttpClient.h"
#include "stage/loop/Runtime.h"
#include "stage/scene/Watch.h"
#include "stage/testkit/Driver.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using stage::HttpClient;
using stage::HttpRequest;
using stage::HttpResponse;

// A loopback server on a thread of its own.
template <class Server>
class Loopback {
public:
    // Passes the arguments on, so one template serves both the plain server, which takes none, and
    // the TLS server, which needs certificate and key paths.
    template <class... Args>
    explicit Loopback(Args&&... args) : server(std::forward<Args>(args)...) {}
    // The thread must be joined before it is destroyed; destroying a joinable std::thread ends the
    // program.
    ~Loopback() { stop(); }

    int start() {
        server.set_keep_alive_max_count(1); // stopping then need not wait for idle connections
        // Binding happens before the thread starts, so the port is known to the caller and already
        // reserved when start() returns.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() does nothing to a server that has not started listening yet.
        while (!server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return port;
    }
    // May be called twice: after the first join the thread is no longer joinable, so the
    // destructor can follow an explicit stop.
    void stop() {
        server.stop();
        if (thread.joinable()) {
            thread.join();
        }
    }
    std::string url(const std::string& scheme, const std::string& path,
                    const std::string& host = "127.0.0.1") {
        return scheme + "://" + host + ":" + std::to_string(port) + path;
    }

    Server server;
    int port = 0;
    std::thread thread;
};

// Holds what the handlers saw of the last request. Tests must take the mutex to read it, and must
// release it before the next exchange, since the handlers lock it too.
struct Seen {
    std::mutex mutex;
    std::string body;
    std::string contentLength;
    std::string contentType;
    std::string method;
    std::string cookie;
    int targetHits = 0;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = local.server;
        s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(seen.mutex);
            seen.method = req.method;
            seen.body = req.body;
            seen.contentLength = req.get_header_value("Content-Length");
            seen.contentType = req.get_header_value("Content-Type");
            seen.cookie = req.get_header_value("Cookie");
            res.set_content("echo", "text/plain");
        });
        s.Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(seen.mutex);
            seen.method = req.method;
            seen.cookie = req.get_header_value("Cookie");
            res.set_content("got", "text/plain");
        });
        s.Get("/login", [](const httplib::Request&, httplib::Response& res) {
            // The path covers the whole server, so the cookie set by /login also applies to /echo.
            res.set_header("Set-Cookie", "SESSION=abc123; Path=/");
            res.set_content("in", "text/plain");
        });
        s.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "/target");
        });
        s.Get("/target", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(seen.mutex);
            ++seen.targetHits;
            res.set_content("target", "text/plain");
        });
        // The number in the path is the delay in milliseconds and comes back as the body, so a
        // test can tell which of several answers arrived.
        s.Get(R"(/wait/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.matches[1])));
            res.set_content(std::string(req.matches[1]), "text/plain");
        });
        s.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            // Announces 100 bytes, delivers 4 and then gives up, so the client sees the connection
            // end in the middle of the body.
            res.set_content_provider(100, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset == 0) {
                    sink.write("half", 4);
                    return true;
                }
                return false;
            });
        });
        // Started only after the routes are registered, so the table is not changed while the
        // server thread reads it.
        ASSERT_GT(local.start(), 0);
    }

    // Sends and steps frames (in real time) until the callback ran; the response it got.
    HttpResponse exchange(HttpRequest::Method method, const std::string& url, const std::string& body = "",
                          const std::string& type = "") {
        HttpRequest* request = HttpRequest::create();
        request->setMethod(method);
        request->setUrl(url);
        request->setBody(body);
        request->setContentType(type);
        // Shared with the callback because the wait below can give up; an answer arriving after
        // that would otherwise write into a vector that no longer exists.
        auto got = std::make_shared<std::vector<HttpResponse>>();
        request->setCallback([got](const HttpResponse& response) { got->push_back(response); });
        HttpClient::instance().send(request);
        waitUntil([&] { return !got->empty(); });
        // Catches a second callback as well as a missing one. After a timeout the test goes on
        // with a default response.
        EXPECT_EQ(got->size(), 1u);
        return got->empty() ? HttpResponse{} : got->front();
    }

    // Returns without a word when the time is up, so the caller has to check the condition again.
    // The short sleep gives the worker and server threads time between frames.
    void waitUntil(const std::function<bool()>& done, double seconds = 20.0) {
        const auto start = std::chrono::steady_clock::now();
        while (!done() && std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            driver.step();
        }
    }

    // The order of these members matters: they are destroyed in reverse, so the server stops
    // first, while the Seen that its handlers write to still exists.
    stage::testkit::Driver driver;
    Seen seen;
    Loopback<httplib::Server> local;
};

TEST_F(HttpClientTest, BodyGoesOutByteForByteWithItsLengthAndType) {
    // Joined from single characters because a literal would end at the zero byte. The percent
    // signs and pluses show that the client does not encode the body again.
    const std::string body = std::string("param1=a%26b&x=") + '\x01' + '\0' + '\xff' + "+=%";
    const HttpResponse response = exchange(HttpRequest::Method::Post, local.url("http", "/echo"), body,
                                           "application/x-www-form-urlencoded");
    ASSERT_TRUE(response.completed) << response.error;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "echo");
    std::lock_guard<std::mutex> lock(seen.mutex);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, body);
    // The length counts raw bytes, including the zero byte and 0xff.
    EXPECT_EQ(seen.contentLength, std::to_string(body.size()));
    EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
}

TEST_F(HttpClientTest, EmptyPostAndGetCarryNoBody) {
    EXPECT_TRUE(exchange(HttpRequest::Method::Post, local.url("http", "/echo"), "", "text/plain").completed);
    {
        // The lock ends with this block; held across the next exchange, it would leave the handler
        // waiting and the request unanswered.
        std::lock_guard<std::mutex> lock(seen.mutex);
        EXPECT_EQ(seen.body, "");
        // A POST without a body still has to state its length, as zero.
        EXPECT_EQ(seen.contentLength, "0");
    }
    EXPECT_EQ(exchange(HttpRequest::Method::Get, local.url("http", "/echo")).body, "got");
    std::lock_guard<std::mutex> lock(seen.mutex);
    EXPECT_EQ(seen.method, "GET");
}

TEST_F(HttpClientTest, RedirectIsNotFollowed) {
    const HttpResponse response = exchange(HttpRequest::Method::Get, local.url("http", "/moved"));
    EXPECT_TRUE(response.completed);
    // A redirect counts as a completed exchange: completed says that a response arrived, not that
    // its status means success.
    EXPECT_EQ(response.status, 302);
    std::lock_guard<std::mutex> lock(seen.mutex);
    EXPECT_EQ(seen.targetHits, 0);
}

TEST_F(HttpClientTest, CookieComesBackUntilRestart) {
    exchange(HttpRequest::Method::Get, local.url("http", "/login"));
    exchange(HttpRequest::Method::Get, local.url("http", "/echo"));
    {
        std::lock_guard<std::mutex> lock(seen.mutex);
        // Only the name and value go back to the server, not the Path attribute.
        EXPECT_EQ(seen.cookie, "SESSION=abc123");
    }
    // The cookie does not outlive a restart, so the next request carries none.
    driver.restart();
    exchange(HttpRequest::Method::Get, local.url("http", "/echo"));
    std::lock_guard<std::mutex> lock(seen.mutex);
    EXPECT_EQ(seen.cookie, "");
}

TEST_F(HttpClientTest, RepliesArriveOnlyInAFrameNeverInsideSend) {
    HttpRequest* request = HttpRequest::create();
    request->setUrl(local.url("http", "/echo"));
    int calls = 0;
    std::thread::id caller;
    request->setCallback([&](const HttpResponse&) {
        ++calls;
        caller = std::this_thread::get_id();
    });
    HttpClient::instance().send(request);
    EXPECT_EQ(calls, 0);
    // The exchange finishes on the worker meanwhile, but nothing arrives until a frame runs its tasks.
    const auto start = std::chrono::steady_clock::now();
    // Waits without stepping a frame. A pending task shows that the worker is done and that the
    // answer is queued but not delivered.
    while (stage::Runtime::instance().pendingTasks() == 0 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(calls, 0);
    // A request counts as in flight until its callback has run, not just until the network part is
    // over.
    EXPECT_EQ(HttpClient::instance().inFlight(), 1u);
    driver.step();
    EXPECT_EQ(calls, 1);
    // The callback runs on the thread that steps the frames, so it needs no locking of its own.
    EXPECT_EQ(caller, std::this_thread::get_id());
    EXPECT_EQ(HttpClient::instance().inFlight(), 0u);
}

TEST_F(HttpClientTest, ExchangesRunAtOnceAndAnswerInTheOrderTheyFinish) {
    std::vector<std::string> order;
    // Sent with the longest delay first, so the order of finishing is the reverse of the order of
    // sending.
    for (const char* wait : {"900", "450", "0"}) {
        HttpRequest* request = HttpRequest::create();
        request->setUrl(local.url("http", std::string("/wait/") + wait));
        request->setCallback([&order](const HttpResponse& response) { order.push_back(response.body); });
        HttpClient::instance().send(request);
    }
    const auto start = std::chrono::steady_clock::now();
    waitUntil([&] { return order.size() == 3; });
    EXPECT_EQ(order, (std::vector<std::string>{"0", "450", "900"}));
    // One after the other the delays would add up to 900 + 450 + 0 = 1350 ms. Staying below 1300
    // is possible only if they overlap.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1300));
}

TEST_F(HttpClientTest, TimeOutAndCutConnectionFailWithoutStatus) {
    // The 700 ms answer outlasts both limits, whichever of them applies to the wait.
    HttpClient::instance().setTimeouts(200, 400);
    const HttpResponse slow = exchange(HttpRequest::Method::Get, local.url("http", "/wait/700"));
    EXPECT_FALSE(slow.completed);
    EXPECT_EQ(slow.status, 0);
    const HttpResponse cut = exchange(HttpRequest::Method::Get, local.url("http", "/cut"));
    EXPECT_FALSE(cut.completed);
    // The status line had already arrived, yet a reply cut short reports neither its status nor
    // the four bytes received.
    EXPECT_EQ(cut.status, 0);
    EXPECT_EQ(cut.body, "");
}

TEST_F(HttpClientTest, NoServerFails) {
    // The port number is kept after the stop, so the URL below points to a port where this server
    // no longer listens.
    local.stop();
    const HttpResponse response = exchange(HttpRequest::Method::Get, local.url("http", "/echo"));
    EXPECT_FALSE(response.completed);
}

TEST_F(HttpClientTest, DroppedRequestIsStillAnsweredAndThenReleased) {
    stage::Watch<HttpRequest> watch;
    bool called = false;
    {
        HttpRequest* request = HttpRequest::create();
        // The watch observes the request without keeping it alive, so get() gives null once the
        // last count is gone.
        watch.reset(request);
        request->setUrl(local.url("http", "/wait/100"));
        request->setCallback([&called](const HttpResponse&) { called = true; });
        HttpClient::instance().send(request);
    }
    driver.step(); // the release pool gives back the creator's count
    // The request survives because the client holds a count of its own while the exchange runs;
    // the test kept no pointer.
    EXPECT_TRUE(watch.get() != nullptr);
    waitUntil([&] { return called; });
    EXPECT_TRUE(called);
    // One more frame lets the remaining count go after the callback has run.
    driver.step();
    EXPECT_EQ(watch.get(), nullptr);
}

TEST_F(HttpClientTest, RestartDropsRequestsInFlightWithoutCallingBack) {
    HttpRequest* request = HttpRequest::create();
    request->setUrl(local.url("http", "/wait/300"));
    stage::Watch<HttpRequest> watch(request);
    bool called = false;
    request->setCallback([&called](const HttpResponse&) { called = true; });
    HttpClient::instance().send(request);
    // Restarting while the server is still waiting drops the request at once, so the count in
    // flight is zero without any answer.
    driver.restart();
    EXPECT_EQ(HttpClient::instance().inFlight(), 0u);
    // Sleeps well past the 300 ms of the server, so a late reply would be queued by now and the
    // frames below would deliver it.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    driver.frames(3);
    EXPECT_FALSE(called);
    EXPECT_EQ(watch.get(), nullptr);
}

// Covers both sides of the rule: https may go to any host in the table, plain http only to
// loopback, which is the whole 127 block, localhost and the IPv6 form. A host name that merely
// begins with loopback digits is refused, as are other schemes and text that is no address.
TEST(HttpAddressTest, PlainHttpOnlyToThisMachine) {
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"http://127.0.0.1:8080/api/", true},   {"http://127.1.2.3/api/", true},
        {"http://localhost:9/api/", true},      {"http://[::1]:9/api/", true},
        {"https://example.invalid/api/", true}, {"http://example.invalid/api/", false},
        {"http://10.0.0.1/api/", false},        {"http://127.0.0.1.example.invalid/api/", false},
        {"http://128.0.0.1/api/", false},       {"ftp://127.0.0.1/api/", false},
        {"file:///etc/passwd", false},          {"not an address", false},
    };
    for (const auto& c : cases) {
        // checkAddress returns an empty string for an allowed address and some text for a refused
        // one.
        EXPECT_EQ(HttpClient::checkAddress(c.url).empty(), c.allowed) << c.url;
    }
}

TEST_F(HttpClientTest, RefusedAddressFailsInALaterFrameWithoutConnecting) {
    HttpRequest* request = HttpRequest::create();
    // The address lies in a range reserved for documentation, so a client that did try to connect
    // would not get an answer within one frame.
    request->setUrl("http://192.0.2.1:9/api/players/login/x");
    int calls = 0;
    HttpResponse got;
    request->setCallback([&](const HttpResponse& response) {
        ++calls;
        got = response;
    });
    HttpClient::instance().send(request);
    // Even an immediate refusal must not call back from inside send, so callers can rely on the
    // same order as for a real reply.
    EXPECT_EQ(calls, 0);
    driver.step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(got.completed);
}

// TLS with throwaway certificates made by the openssl tool.
class HttpsTest : public ::testing::Test {
protected:
    // Makes a self-signed certificate valid for one day, with its unencrypted key beside it under
    // the same base name. Returns the path of the certificate, or an empty string if the openssl
    // tool fails.
    static std::string makeCertificate(const std::string& dir, const std::string& name,
                                       const std::string& san) {
        const std::string cert = dir + "/" + name + ".pem";
        const std::string key = dir + "/" + name + ".key";
        const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=" + name +
                                    " -addext subjectAltName=" + san + " -keyout " + key + " -out " + cert +
                                    " >/dev/null 2>&1";
        return std::system(command.c_str()) == 0 ? cert : std::string();
    }

    // Waits in the same way as the exchange of the plain fixture, for tests that start their own
    // TLS servers. On a timeout it returns a default response.
    HttpResponse get(const std::string& url) {
        HttpRequest* request = HttpRequest::create();
        request->setUrl(url);
        auto got = std::make_shared<std::vector<HttpResponse>>();
        request->setCallback([got](const HttpResponse& response) { got->push_back(response); });
        HttpClient::instance().send(request);
        const auto start = std::chrono::steady_clock::now();
        while (got->empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            driver.step();
        }
        return got->empty() ? HttpResponse{} : got->front();
    }

    stage::testkit::Driver driver;
};

TEST_F(HttpsTest, PeerAndHostNameAreVerified) {
    // The URLs name the loopback IP address, so it is the IP entry of this certificate that has to
    // match; the common name alone would not do.
    const std::string mine = makeCertificate(driver.home(), "localhost", "IP:127.0.0.1,DNS:localhost");
    const std::string other = makeCertificate(driver.home(), "other", "DNS:other.invalid");
    ASSERT_FALSE(mine.empty()) << "the openssl tool is needed";
    ASSERT_FALSE(other.empty());
    auto serve = [](const std::string& cert) {
        // Kept on the heap because the listening thread holds a pointer to the object, which must
        // not move. The key path comes from swapping the four characters ".pem" for ".key".
        auto server = std::make_unique<Loopback<httplib::SSLServer>>(
            cert.c_str(), (cert.substr(0, cert.size() - 4) + ".key").c_str());
        server->server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        server->start();
        return server;
    };

    auto good = serve(mine);
    EXPECT_FALSE(get(good->url("https", "/hello")).completed) << "a certificate nobody trusts";
    // The server stays the same, so the change from failure to success comes from the added trust
    // alone.
    HttpClient::instance().setExtraTrustedCertificate(mine);
    const HttpResponse trusted = get(good->url("https", "/hello"));
    EXPECT_TRUE(trusted.completed) << trusted.error;
    EXPECT_EQ(trusted.body, "hello");

    auto wrongName = serve(other);
    // With the second certificate trusted too, only its name, which is not the host in the URL, is
    // left as a reason to fail.
    HttpClient::instance().setExtraTrustedCertificate(other);
    EXPECT_FALSE(get(wrongName->url("https", "/hello")).completed)
        << "a trusted certificate for another name";
}

} // namespace
