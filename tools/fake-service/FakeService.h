#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace QelFake {

// A local stand-in for the player-data web service, on a loopback address only (127.0.0.1 by default). It
// answers every path of the client under "/api/" with the service's envelope {"error":{"code":N},"data":...},
// keeps what the game writes (players with their messages, counters, scores, items and save data; notices;
// the application record), and can be told to misbehave. Its codes are listed in
// tools/fake-service/README.md.
//
// Thread-safe: the server answers on its own threads; every public call may come from any thread.
class FakeService {
public:
    struct Options {
        std::string appCode = "00000000000000000000000000000000";
        int loginSeconds = 1800;
        // JSON state file, replaced atomically after every change; "" keeps the state in memory.
        std::string stateFile;
        // The address it listens on: 127.x.x.x or ::1, nothing another machine reaches.
        std::string host = "127.0.0.1";
    };

    // One request as it arrived (for tests).
    struct Request {
        std::string method;
        std::string path; // after "/api/"
        std::string body;
        std::string contentType;
        bool withSession = false; // it carried a live login cookie
        std::string cookie;       // the Cookie header as it came
    };

    enum class FaultKind {
        Slow,       // answers normally after `slowMs`
        Malformed,  // a body that is not JSON
        WrongTypes, // the normal reply with every text a number and every number a text
        Status500,  // HTTP 500
        Cut,        // the connection closes inside the reply
        Code,       // error `code`, no data
        NeedLogin,  // error -1 (with count -1: after every re-login too)
        Reply,      // HTTP `status` with `body` as it stands
    };
    struct Fault {
        Fault(FaultKind kind = FaultKind::Code, int count = 1, int code = 0, int slowMs = 3000,
              int status = 200, std::string body = "")
            : kind(kind), count(count), code(code), slowMs(slowMs), status(status), body(std::move(body)) {}
        FaultKind kind;
        int count; // requests it applies to; -1 for all that follow
        int code;
        int slowMs;
        int status;
        std::string body;
    };

    // A player entry for tests.
    struct PlayerSeed {
        std::string name;
        int32_t score = 0;
        int32_t score2 = 0;
        std::string message;
        int32_t counter = 0;
    };

    explicit FakeService(Options options);
    FakeService() : FakeService(Options()) {}
    ~FakeService();
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    // Binds the host's port (0 picks a free one) and serves on a thread of its own. The port, or -1 when it
    // cannot bind (the reason in error()).
    int start(int port = 0);
    void stop();
    int port() const { return mPort; }
    // "http://127.0.0.1:PORT/api/" (the host, an IPv6 one in brackets)
    std::string baseUrl() const;
    std::string error() const;

    // Misbehaviour of the next requests of a path ("players/info", registration and login without their
    // code; "*" for every path). Faults of a path go before those of every path.
    void addFault(const std::string& path, Fault fault);
    // "PATH=KIND[:N]", KIND one of slow, malformed, wrong-types, http500, cut, code-N, need-login; false when
    // it cannot be read.
    bool addFault(const std::string& spec);
    void clearFaults();
    // Every login given so far stops being valid.
    void expireLogins();

    std::vector<Request> requests() const;
    void clearRequests();
    // Its own log: method, path (without the application code) and the code answered; never a body, a
    // cookie or a credential.
    std::vector<std::string> logLines() const;

    // State for tests.
    void setVersion(int32_t versionCode);
    void addNotice(const std::string& title, const std::string& description);
    // A player who registered elsewhere; returns the credential.
    std::string addPlayer(const PlayerSeed& seed);
    // The players, in registration order (credential, and the record as the service would send it, as JSON).
    std::vector<std::pair<std::string, std::string>> players() const;
    // A registered credential's items, counted by "items/buy".
    std::map<std::string, int32_t> itemsOf(const std::string& credential) const;

private:
    struct Player {
        uint32_t number = 0;
        std::string credential;
        std::string name;
        int32_t lv = 0, exp = 0, score = 0, score2 = 0, gold = 0, point = 0;
        int32_t counter[3] = {0, 0, 0};
        std::string message[2];
        std::map<std::string, int32_t> items;
        std::map<int32_t, std::pair<std::string, std::string>> saves; // slot -> name, base64
        std::string created;
        std::string modified;
        std::string changeKey;
    };
    struct Session {
        std::string credential;
        int64_t expires = 0;
    };
    struct Notice {
        uint32_t id = 0;
        std::string title;
        std::string description;
        std::string created;
    };
    struct Mail {
        uint32_t id = 0;
        uint32_t from = 0;
        uint32_t to = 0;
        std::string title;
        std::string message;
        std::string created;
    };
    struct Answer {
        int code = 0;
        std::string data = "null"; // JSON text
        std::string setCookie;
    };

    void handle(const httplib::Request& request, httplib::Response& response);
    Answer answer(const std::string& path, const std::map<std::string, std::string>& params, Player* player,
                  bool& needsLogin);
    bool takeFault(const std::string& path, Fault* fault);
    Player* sessionPlayer(const std::string& cookieHeader, bool* withSession);
    std::string newToken(size_t length);
    std::string credentialText();
    std::string now() const;
    std::string playerJson(const Player& player) const;
    void log(const std::string& line);
    void load();
    void save();

    Options mOptions;
    std::unique_ptr<httplib::Server> mServer;
    std::thread mThread;
    std::atomic<int> mPort{-1};
    std::atomic<bool> mStopping{false};

    mutable std::mutex mMutex;
    std::string mError;
    std::mt19937_64 mRandom;
    std::vector<Player> mPlayers;
    std::map<std::string, Session> mSessions;
    std::vector<Notice> mNotices;
    std::vector<Mail> mMails;
    std::vector<std::string> mSupport; // messages the player wrote
    int32_t mVersion = 3;
    int32_t mAppCounter[3] = {0, 0, 0};
    std::map<std::string, std::vector<Fault>> mFaults;
    std::vector<Request> mRequests;
    std::vector<std::string> mLog;
};

} // namespace QelFake
